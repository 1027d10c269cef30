// Runs a piece of a test in a child process, for what changes process-wide
// state (standard output, the terminal, the display backend).
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

// The child's exit code, or -1 when it did not exit normally.
inline int RunInChild(const std::function<void()>& body) {
  fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    body();
    fflush(nullptr);
    _exit(0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
