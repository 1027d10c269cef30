// The headless display: no window, virtual time, input from the script of
// KIRV_SCRIPT, snapshots as PNG files. Nothing here waits for real time.
//
// The script is read and checked when the program starts (PlatformStart),
// so a malformed line stops the program before it does anything, and
// relative snap files name places in the start directory.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/display/headless/headless.h"
#include "platform/display/headless/script.h"
#include "platform/graphics/graphics.h"
#include "platform/input/input.h"

namespace {

constexpr int64_t kDayMs = 86400000;
constexpr int64_t kScriptGraceMs = 10000;   // after the last command, then exit 3

struct HeadlessState {
  bool started = false;
  int64_t nowMs = 0;
  int64_t startOfDayMs = 12 * 3600000LL;
  bool hasScript = false;
  Script script;
  size_t next = 0;       // the first event still to come
  bool applying = false;
};
HeadlessState headless;

[[noreturn]] void StopBeforeStart(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(2);
}

void Apply(const ScriptEvent& e) {
  switch (e.action) {
    case ScriptAction::Move: FeedMouseAbsolute(e.x, e.y); break;
    case ScriptAction::MoveBy: FeedMouseMotion(e.x, e.y); break;
    case ScriptAction::ButtonDown: FeedMouseButton(e.button, true); break;
    case ScriptAction::ButtonUp: FeedMouseButton(e.button, false); break;
    case ScriptAction::Key: FeedKey(e.key.character, e.key.scanCode); break;
    case ScriptAction::Snap: {
      std::string error;
      if (!WriteScreenPng(e.file, error))
        std::fprintf(stderr, "script line %d: snap %s: %s\n", e.line, e.file.c_str(), error.c_str());
      break;
    }
    case ScriptAction::End: EndProgramFromBackend(0);
  }
}

void RunDueEvents() {
  if (headless.applying || !headless.hasScript) return;
  headless.applying = true;
  const std::vector<ScriptEvent>& events = headless.script.events;
  while (headless.next < events.size() && events[headless.next].atMs <= headless.nowMs)
    Apply(events[headless.next++]);
  headless.applying = false;
  if (headless.next >= events.size() && headless.nowMs >= headless.script.endMs + kScriptGraceMs) {
    std::fprintf(stderr, "script ended\n");
    EndProgramFromBackend(3);
  }
}

void Start() {
  if (headless.started) return;
  headless.started = true;
  if (const char* clock = std::getenv("KIRV_CLOCK"); clock && *clock) {
    if (!ParseClockSetting(clock, headless.startOfDayMs))
      StopBeforeStart(std::string("KIRV_CLOCK: \"") + clock + "\" is not HH:MM:SS.CC");
  }
  const char* path = std::getenv("KIRV_SCRIPT");
  if (!path || !*path) {
    SetMousePresent(false);
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) StopBeforeStart(std::string("KIRV_SCRIPT: cannot read ") + path + ": " + std::strerror(errno));
  std::stringstream text;
  text << in.rdbuf();
  char cwd[PATH_MAX];
  std::string baseDir = getcwd(cwd, sizeof cwd) ? cwd : ".";
  int line = 0;
  std::string error;
  if (!ParseScript(text.str(), baseDir, headless.script, line, error))
    StopBeforeStart(std::string(path) + " line " + std::to_string(line) + ": " + error);
  headless.hasScript = true;
  SetMousePresent(true);
}

bool OpenDisplay(std::string&) { return true; }
void CloseDisplay() {}

// Every kind of tick is 1 ms of virtual time; nothing waits for its due time.
void Poll(PollKind, int64_t) {
  headless.nowMs += 1;
  RunDueEvents();
}

int64_t NowMs() { return headless.nowMs; }
int64_t TimeOfDayMs() { return (headless.startOfDayMs + headless.nowMs) % kDayMs; }

void Delay(int ms) {
  headless.nowMs += ms;
  RunDueEvents();
}

void Tone(int) {}   // the tone log is all a headless speaker gives
void Shutdown() {}

}  // namespace

const DisplayBackend kHeadlessBackend = {
    .name = "headless",
    .start = Start,
    .openDisplay = OpenDisplay,
    .closeDisplay = CloseDisplay,
    .poll = Poll,
    .nowMs = NowMs,
    .timeOfDayMs = TimeOfDayMs,
    .delayMs = Delay,
    .tone = Tone,
    .shutdown = Shutdown,
    // No host pointer to move; the title is only logged (window_title.h).
    .pointerPlaced = nullptr,
    .setTitle = nullptr,
};

void ResetHeadless(int64_t startOfDayMs, const Script* script) {
  headless.started = true;
  headless.nowMs = 0;
  headless.startOfDayMs = startOfDayMs;
  headless.hasScript = script != nullptr;
  headless.script = script ? *script : Script{};
  headless.next = 0;
  headless.applying = false;
}

int64_t HeadlessNowMs() { return headless.nowMs; }
