// "|COMMAND": the bytes go to the standard input of a command the user
// configured, run by /bin/sh. A command that stops reading makes writes
// fail with EPIPE; SIGPIPE never ends the program.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/printer_sinks.h"

extern char** environ;

struct PipeSinkState {
  int fd = -1;
  pid_t child = -1;
};
static PipeSinkState pipeSink;

static bool PipeOpen(const std::string& command, int& errorCode) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    errorCode = errno;
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t child;
  int e = posix_spawn(&child, "/bin/sh", &actions, &attributes, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(ends[0]);
  if (e != 0) {
    close(ends[1]);
    errorCode = e;
    return false;
  }
  pipeSink.fd = ends[1];
  pipeSink.child = child;
  return true;
}

static bool PipeWrite(const uint8_t* bytes, size_t count, int& errorCode) {
  // SIGPIPE is held back during the write and a pending one discarded, so a
  // command that has ended shows as EPIPE.
  sigset_t block, previous;
  sigemptyset(&block);
  sigaddset(&block, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &block, &previous);
  errorCode = PrinterWriteAll(pipeSink.fd, bytes, count);
  if (errorCode == EPIPE) {
    timespec zero{0, 0};
    while (sigtimedwait(&block, nullptr, &zero) == SIGPIPE) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return errorCode == 0;
}

static uint8_t PipeStatus() { return 0x90; }

static void PipeClose() {
  if (pipeSink.fd >= 0) close(pipeSink.fd);
  if (pipeSink.child > 0) {
    int status;
    while (waitpid(pipeSink.child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  pipeSink = PipeSinkState();
}

const PrinterSink kPipeSink = {"|", PipeOpen, PipeWrite, PipeStatus, PipeClose};
