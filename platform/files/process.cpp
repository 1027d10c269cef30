// Environment, memory and processes of the host.
#include "platform/files/process.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display/backend.h"
#include "platform/printer/printer_port.h"
#include "platform/textscreen/text_screen.h"

std::string GetSetting(const char* name, const std::string& fallback) {
  const char* value = getenv(name);
  return value ? std::string(value) : fallback;
}

int64_t FreeMemoryBytes() {
  int64_t available = -1;
  if (FILE* f = fopen("/proc/meminfo", "re")) {
    char line[256];
    while (fgets(line, sizeof line, f)) {
      long long kb;
      if (sscanf(line, "MemAvailable: %lld kB", &kb) == 1) {
        available = int64_t(kb) * 1024;
        break;
      }
    }
    fclose(f);
  }
  if (available < 0) {
    long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    available = pages > 0 && size > 0 ? int64_t(pages) * size : 0;
  }
  // An address-space limit caps what this process can still take.
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    int64_t used = 0;
    if (FILE* f = fopen("/proc/self/statm", "re")) {
      long long pages;
      if (fscanf(f, "%lld", &pages) == 1) used = int64_t(pages) * sysconf(_SC_PAGESIZE);
      fclose(f);
    }
    int64_t room = int64_t(limit.rlim_cur) - used;
    if (room < 0) room = 0;
    if (room < available) available = room;
  }
  return available;
}

void IgnoreWriteSignals() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

int ReplaceProcess(const std::string& program, const std::vector<std::string>& args,
                   const std::string& hostDir) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  char previous[4096];
  bool havePrevious = getcwd(previous, sizeof previous) != nullptr;
  if (!hostDir.empty() && chdir(hostDir.c_str()) != 0) return errno;
  // The new program gets the terminal as it was, and sees every byte sent so far.
  TextScreenRestore();
  fflush(nullptr);
  // An ignored signal stays ignored across exec: the new program starts
  // with the dispositions any program expects.
  struct sigaction defaults{}, pipeBefore{}, sizeBefore{};
  defaults.sa_handler = SIG_DFL;
  sigaction(SIGPIPE, &defaults, &pipeBefore);
  sigaction(SIGXFSZ, &defaults, &sizeBefore);
  execv(program.c_str(), argv.data());
  int error = errno;
  sigaction(SIGPIPE, &pipeBefore, nullptr);
  sigaction(SIGXFSZ, &sizeBefore, nullptr);
  if (havePrevious && !hostDir.empty() && chdir(previous) != 0) {
    // Staying in hostDir is all that is left; the failure to report is the exec's.
  }
  return error;
}

void EndProgram(int exitCode) {
  DisplayBackend& backend = Backend();
  if (backend.shutdown) backend.shutdown();
  PrinterPortClose();
  TextScreenRestore();
  std::exit(exitCode);
}
