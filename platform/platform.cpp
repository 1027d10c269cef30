// Program start and end: the table of display backends, the choice by
// KIRV_DISPLAY, the process's signals, and the shut-down of every service.
#include "platform/platform.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display/backend.h"
#include "platform/display/headless/headless.h"
#if defined(KIRV_WEB)
#include <sys/stat.h>

#include "platform/display/web/web.h"
#elif !defined(KIRV_WITHOUT_WINDOW)
#include "platform/display/sdl/sdl.h"
#endif
#include "platform/printer/printer_port.h"
#include "platform/textscreen/text_screen.h"

namespace {

// A batch tool's copy of these files is built without the window
// (KIRV_WITHOUT_WINDOW), so it never loads the window system's libraries.
// In the browser (KIRV_WEB) the page is the window.
#if defined(KIRV_WEB)
const DisplayBackend* const kBackends[] = {&kWebBackend, &kHeadlessBackend};
const DisplayBackend& kWindowBackend = kWebBackend;
#elif !defined(KIRV_WITHOUT_WINDOW)
const DisplayBackend* const kBackends[] = {&kSdlBackend, &kHeadlessBackend};
const DisplayBackend& kWindowBackend = kSdlBackend;
#else
const DisplayBackend* const kBackends[] = {&kHeadlessBackend};
const DisplayBackend& kWindowBackend = kHeadlessBackend;
#endif

const DisplayBackend* FindBackend(const char* name) {
  for (const DisplayBackend* b : kBackends)
    if (std::strcmp(b->name, name) == 0) return b;
  return nullptr;
}

// What PlatformStart chose: null before (tests that only select a backend).
const char* chosenDisplay = nullptr;

bool Set(const char* value) { return value && *value; }

}  // namespace

void PlatformStart(const char* defaultDisplay) {
  const char* setting = std::getenv("KIRV_DISPLAY");
  const char* name = Set(setting) ? setting : defaultDisplay;
  const DisplayBackend* backend = FindBackend(name);
#if defined(KIRV_WEB)
  if (!backend && std::strcmp(name, "sdl") == 0) backend = &kWindowBackend;
#endif
  if (!backend) {
    std::fprintf(stderr, "KIRV_DISPLAY: unknown display \"%s\" (sdl or headless)\n", name);
    std::exit(2);
  }
  // A script named while no other display is named is read and checked
  // whichever display then runs, so a malformed one stops every program
  // before it starts.
  if (Set(std::getenv("KIRV_SCRIPT")) && (!Set(setting) || backend == &kHeadlessBackend))
    kHeadlessBackend.start();
  chosenDisplay = backend->name;
#if defined(KIRV_WEB)
  umask(022);   // Emscripten's file system starts with every permission masked
#endif
  NoteDisplayNamed(Set(setting));
  SetProgramEnd(EndProgram);
  UseBackend(*backend);
  // A failed write instead of SIGPIPE or SIGXFSZ: see the header.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

void SelectBackend(const char* name) {
  SetProgramEnd(EndProgram);
  UseBackend(std::strcmp(name, "headless") == 0 ? kHeadlessBackend : kWindowBackend);
}

void PlatformStartUnseen() {
  // No script of the run's own: the headless display has no input then.
  unsetenv("KIRV_SCRIPT");
  chosenDisplay = kHeadlessBackend.name;
  SetProgramEnd(EndProgram);
  UseBackend(kHeadlessBackend);
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

bool HeadlessWithoutScript() {
  return chosenDisplay && std::strcmp(chosenDisplay, "headless") == 0 && !Set(std::getenv("KIRV_SCRIPT"));
}

void EndProgram(int exitCode) {
  const DisplayBackend& backend = Backend();
  if (backend.shutdown) backend.shutdown();
  PrinterPortClose();
  TextScreenRestore();
  std::exit(exitCode);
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
