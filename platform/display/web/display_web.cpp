// The browser display: the 640x480 screen on the page's canvas, the page's
// mouse and keys fed into the input services, the browser's clock, the
// speaker through Web Audio (web/kirv_library.js is the page side).
//
//   Yielding - the program's polls and delays sleep through Asyncify, so
//              the design's modal loops run unchanged while the page stays
//              alive: an idle poll sleeps as the window's rules say
//              (IdleWaitMs: short waits, long ones only in runs of input
//              reads), and any input ends the sleep at once; a busy
//              program still gives the page a turn every kBusyYieldMs.
//   Present  - at a poll (a command is none) when the screen changed, at
//              most two frames in any two frame times, never more than one
//              late; text mode's 640x400 sits in the middle of the canvas.
//   Input    - the page's handlers call the kirv_web_* exports below at
//              once (also while the program sleeps), as the window's event
//              pump feeds the services.
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/sdl/sdl.h"   // IdleWaitMs: the window's idle rules
#include "platform/display/web/web.h"
#include "platform/display/window_title.h"
#include "platform/graphics/graphics.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"

extern "C" {
// web/kirv_library.js
int kirv_web_open();
void kirv_web_present(const uint8_t* rgba, int width, int height);
void kirv_web_wait(int ms);   // sleeps (Asyncify); input ends it early
double kirv_web_now();
double kirv_web_time_of_day();
void kirv_web_tone(int frequency);
void kirv_web_title(const char* title);
void kirv_web_ended();
}

namespace {

constexpr int64_t kFrameMs = 8;
constexpr int64_t kBusyYieldMs = 16;

struct WebState {
  bool started = false;
  double startMs = 0;
  bool open = false;
  std::vector<uint8_t> rgb;      // text mode's picture
  std::vector<uint32_t> rgba;    // the canvas's pixels
  bool presented = false;
  uint64_t shownGeneration = 0;
  uint64_t pollGeneration = 0;
  int64_t lastPresentMs = 0, presentBeforeMs = -1000;
  int64_t lastActivityMs = 0;
  int64_t lastYieldMs = 0;
  int64_t inputRunStartMs = -1;
  int inputSinceYield = 0;        // input the page fed since the program last looked
  bool toneOn = false;
};
WebState web;

int64_t NowMs() { return static_cast<int64_t>(kirv_web_now() - web.startMs); }

void Sleep(int ms) {
  kirv_web_wait(ms);
  web.lastYieldMs = NowMs();
}

// ---- Presenting ---------------------------------------------------------------------

// The canvas's pixels as RGBA words: in graphics mode straight from the
// framebuffer through the 16 colours' registers (the colours a snapshot
// shows), in text mode from its 640x400 picture in the canvas's middle.
void Present() {
  constexpr size_t kPixels = static_cast<size_t>(kScreenWidth) * kScreenHeight;
  web.rgba.resize(kPixels);
  uint32_t* out = web.rgba.data();
  auto word = [](const uint8_t* c) {
    return uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | 0xFF000000u;   // little-endian
  };
  if (!InTextMode()) {
    uint32_t colour[16];
    for (int i = 0; i < 16; ++i) {
      uint8_t rgb[3];
      VisibleColour(i, rgb);
      colour[i] = word(rgb);
    }
    const uint8_t* in = FramebufferData();
    for (size_t i = 0; i < kPixels; ++i) out[i] = colour[in[i] & 15];
  } else {
    int w = 0, h = 0;
    RenderVisible(web.rgb, w, h);
    std::fill(out, out + kPixels, 0xFF000000u);
    int top = std::max(0, (kScreenHeight - h) / 2);
    for (int y = 0; y < h && top + y < kScreenHeight; ++y)
      for (int x = 0; x < w && x < kScreenWidth; ++x)
        out[static_cast<size_t>(top + y) * kScreenWidth + x] = word(&web.rgb[(static_cast<size_t>(y) * w + x) * 3]);
  }
  kirv_web_present(reinterpret_cast<const uint8_t*>(out), kScreenWidth, kScreenHeight);
  web.presented = true;
  web.presentBeforeMs = web.lastPresentMs;
  web.lastPresentMs = NowMs();
}

int64_t FrameWaitMs(int64_t now) {
  if (!web.presented) return 0;
  return std::max<int64_t>(0, std::min(web.lastPresentMs + kFrameMs, web.presentBeforeMs + 2 * kFrameMs) - now);
}

// True when a frame is still owed to the screen.
bool PresentIfDue() {
  if (!web.open) return false;
  uint64_t generation = ScreenGeneration();
  if (generation == web.shownGeneration && web.presented) return false;
  int64_t now = NowMs();
  web.lastActivityMs = now;
  if (FrameWaitMs(now) > 0) return true;
  web.shownGeneration = generation;
  Present();
  return false;
}

// ---- The backend --------------------------------------------------------------------

void Start() {
  if (web.started) return;
  web.started = true;
  web.startMs = kirv_web_now();
  SetMousePresent(true);
}

bool OpenDisplay(std::string& error) {
  if (!kirv_web_open()) {
    error = "the page has no canvas with the id \"screen\"";
    return false;
  }
  web.open = true;
  web.presented = false;
  web.lastActivityMs = NowMs();
  return true;
}

void CloseDisplay() { web.open = false; }

int TakeInput() {
  int n = web.inputSinceYield;
  web.inputSinceYield = 0;
  return n;
}

void Poll(PollKind kind, int64_t dueInMs) {
  if (kind == PollKind::Command) return;
  const int64_t start = NowMs();
  if (kind == PollKind::ClockReading) web.inputRunStartMs = -1;
  else if (kind == PollKind::InputRead && web.inputRunStartMs < 0) web.inputRunStartMs = start;
  bool owed = PresentIfDue();
  int64_t now = NowMs();
  int input = TakeInput();
  if (input > 0) web.lastActivityMs = now;
  uint64_t generation = ScreenGeneration();
  bool drew = generation != web.pollGeneration;
  web.pollGeneration = generation;
  PollFacts facts;
  facts.kind = kind;
  facts.news = input > 0 || drew;
  facts.quietMs = now - web.lastActivityMs;
  facts.inputRunMs = web.inputRunStartMs < 0 ? -1 : now - web.inputRunStartMs;
  facts.hostWakes = true;
  facts.toneOn = web.toneOn;
  facts.clockDueMs = dueInMs < 0 ? -1 : std::max<int64_t>(0, dueInMs - (now - start));
  facts.frameDueMs = owed ? FrameWaitMs(now) : -1;
  if (int wait = IdleWaitMs(facts); wait > 0) Sleep(wait);
  else if (now - web.lastYieldMs >= kBusyYieldMs) Sleep(0);   // the page's turn
}

void Delay(int ms) {
  web.inputRunStartMs = -1;
  int64_t end = NowMs() + ms;
  for (;;) {
    bool owed = PresentIfDue();
    int64_t now = NowMs();
    if (TakeInput() > 0) web.lastActivityMs = now;
    int64_t left = end - now;
    if (left <= 0) return;
    if (owed) left = std::min<int64_t>(left, std::max<int64_t>(1, FrameWaitMs(now)));
    Sleep(static_cast<int>(left));
  }
}

int64_t TimeOfDayMs() { return static_cast<int64_t>(kirv_web_time_of_day()); }

void Tone(int frequency) {
  web.toneOn = frequency > 0;
  kirv_web_tone(frequency);
}

void Shutdown() {
  if (web.open) Present();   // the last screen, whatever the frame rule says
  kirv_web_tone(0);
  kirv_web_ended();
}

void SetTitle(const std::string& title) { kirv_web_title(title.c_str()); }

}  // namespace

const DisplayBackend kWebBackend = {
    .name = "web",
    .start = Start,
    .openDisplay = OpenDisplay,
    .closeDisplay = CloseDisplay,
    .poll = Poll,
    .nowMs = NowMs,
    .timeOfDayMs = TimeOfDayMs,
    .delayMs = Delay,
    .tone = Tone,
    .shutdown = Shutdown,
    // The page cannot move the host pointer: without pointer lock the next
    // move over the canvas brings the program's pointer back under it.
    .pointerPlaced = nullptr,
    .setTitle = SetTitle,
};

// ---- The page's input (called from web/kirv_library.js) --------------------------------

extern "C" {

// A key press by its KeyboardEvent.code and the modifiers of key_codes.h
// (Shift 1, Ctrl 2, Alt 4, Caps Lock 8, Num Lock 16). 1 when the PC has
// the key (the page then keeps the browser from acting on it).
EMSCRIPTEN_KEEPALIVE int kirv_web_key(const char* code, int modifiers) {
  KeyStroke k;
  if (!StrokeForPhysicalKey(PhysicalKeyOfCode(code), modifiers, k)) return 0;
  FeedKey(k.character, k.scanCode);
  ++web.inputSinceYield;
  return 1;
}

EMSCRIPTEN_KEEPALIVE void kirv_web_move_to(int x, int y) {
  FeedMouseAbsolute(x, y);
  ++web.inputSinceYield;
}

EMSCRIPTEN_KEEPALIVE void kirv_web_move_by(int dx, int dy) {
  FeedMouseMotion(dx, dy);
  ++web.inputSinceYield;
}

// Button 0 left, 1 right, 2 middle.
EMSCRIPTEN_KEEPALIVE void kirv_web_button(int button, int down) {
  FeedMouseButton(button, down != 0);
  ++web.inputSinceYield;
}

// The canvas was cleared or resized: the next poll shows the screen again.
EMSCRIPTEN_KEEPALIVE void kirv_web_exposed() {
  web.presented = false;
  ++web.inputSinceYield;
}

}
