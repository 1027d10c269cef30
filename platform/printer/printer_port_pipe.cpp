// "|COMMAND": the bytes go to the standard input of a command the user
// configured, run by /bin/sh. Each printing job is one run of the command:
// the first write of a job starts it, the job's end closes its input and
// waits for it, so a spooler such as `lp -o raw` prints every job as it
// ends. A command that stops reading makes writes fail with EPIPE; SIGPIPE
// never ends the program.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/printer/printer_sinks.h"

extern char** environ;

struct PipeSinkState {
  std::string command;
  int fd = -1;       // the command's input while it runs
  pid_t child = -1;
};
static PipeSinkState pipeSink;

static bool PipeOpen(const std::string& command, int& errorCode) {
  if (command.find_first_not_of(" \t") == std::string::npos) {
    errorCode = EINVAL;   // "|" alone names no command
    return false;
  }
  pipeSink = PipeSinkState();
  pipeSink.command = command;
  return true;
}

static int StartCommand() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return errno;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The command starts with the signals the editor ignores as any program
  // expects them (PlatformStart ignores them).
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  const char* argv[] = {"sh", "-c", pipeSink.command.c_str(), nullptr};
  pid_t child;
  int e = posix_spawn(&child, "/bin/sh", &actions, &attributes, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(ends[0]);
  if (e != 0) {
    close(ends[1]);
    return e;
  }
  // Our end waits in PrinterWriteAll, where a kill signal can still send
  // what the channel holds.
  int flags = fcntl(ends[1], F_GETFL);
  if (flags >= 0) fcntl(ends[1], F_SETFL, flags | O_NONBLOCK);
  pipeSink.fd = ends[1];
  pipeSink.child = child;
  return 0;
}

static bool PipeWrite(const uint8_t* bytes, size_t count, int& errorCode) {
  if (pipeSink.child < 0) {
    errorCode = StartCommand();
    if (errorCode != 0) return false;
  }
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

// The command's input ends; its exit status is the job's outcome.
static PrinterJobEnd PipeEndJob(std::string& detail) {
  if (pipeSink.child < 0) return PrinterJobEnd::Done;   // nothing was sent
  close(pipeSink.fd);
  int status = 0;
  pid_t waited;
  while ((waited = waitpid(pipeSink.child, &status, 0)) < 0 && errno == EINTR) {
  }
  int waitError = errno;
  pipeSink.fd = -1;
  pipeSink.child = -1;
  if (waited < 0) {
    detail = std::string("cannot wait for the command: ") + strerror(waitError);
    return PrinterJobEnd::CommandFailed;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return PrinterJobEnd::Done;
  if (WIFEXITED(status)) {
    detail = "exit status " + std::to_string(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    detail = "ended by signal " + std::to_string(WTERMSIG(status));
    const char* name = strsignal(WTERMSIG(status));
    if (name) detail += std::string(" (") + name + ")";
  } else {
    detail = "ended abnormally";
  }
  return PrinterJobEnd::CommandFailed;
}

// The command runs from the job's first held byte, so a kill signal has
// somewhere to send them.
static int PipeSignalFd() {
  if (pipeSink.child < 0 && StartCommand() != 0) return -1;   // the write reports it
  return pipeSink.fd;
}

static void PipeClose() {
  std::string ignored;
  PipeEndJob(ignored);
  pipeSink = PipeSinkState();
}

const PrinterSink kPipeSink = {
    .prefix = "|",
    .open = PipeOpen,
    .write = PipeWrite,
    .status = PipeStatus,
    .endJob = PipeEndJob,
    .close = PipeClose,
    .freshEachJob = true,
    .signalFd = PipeSignalFd,
};
