// The mouse service and the BIOS keyboard buffer. The backends feed them;
// the programs read them. Every call first ticks the platform, so time moves
// on (virtually when headless); the reads tick as input reads, so that a
// loop of reads yields the processor. Where the program puts the pointer,
// the backend is told, so that a window's host pointer goes there too.
#include "platform/input/input.h"

#include <algorithm>

#include "platform/display/backend.h"

namespace {

constexpr int kKeyBufferSize = 15;

struct InputState {
  bool present = false;
  int x = 320, y = 240;
  int minX = 0, maxX = 639, minY = 0, maxY = 479;
  int buttons = 0;        // what a read reports
  int held = 0;           // what the buttons are now
  int unread = 0;         // pressed since the last read
  int presses[3] = {0, 0, 0};
  KeyStroke keys[kKeyBufferSize];
  int keyCount = 0;
};
InputState input;

void KeepInLimits() {
  input.x = std::clamp(input.x, input.minX, input.maxX);
  input.y = std::clamp(input.y, input.minY, input.maxY);
}

void TellBackendWherePointerIs() {
  if (const auto placed = Backend().pointerPlaced) placed(input.x, input.y);
}

}  // namespace

// ---- Mouse service -------------------------------------------------------------

bool MouseReset() {
  PlatformTick(PollKind::Command);
  input.minX = 0; input.maxX = 639;
  input.minY = 0; input.maxY = 479;
  input.x = 320; input.y = 240;
  for (int& p : input.presses) p = 0;
  TellBackendWherePointerIs();
  return input.present;
}

void MouseRead(int& buttons, int& x, int& y) {
  PlatformTick(PollKind::InputRead);
  buttons = input.buttons;
  x = input.x;
  y = input.y;
  input.unread = 0;
  input.buttons = input.held;
}

void MouseSetPosition(int x, int y) {
  PlatformTick(PollKind::Command);
  input.x = x;
  input.y = y;
  KeepInLimits();
  TellBackendWherePointerIs();
}

// The driver swaps a reversed range and moves the pointer inside the new one.
void MouseSetLimitsX(int minX, int maxX) {
  PlatformTick(PollKind::Command);
  input.minX = std::min(minX, maxX);
  input.maxX = std::max(minX, maxX);
  KeepInLimits();
  TellBackendWherePointerIs();
}

void MouseSetLimitsY(int minY, int maxY) {
  PlatformTick(PollKind::Command);
  input.minY = std::min(minY, maxY);
  input.maxY = std::max(minY, maxY);
  KeepInLimits();
  TellBackendWherePointerIs();
}

int MousePressCount(int button) {
  PlatformTick(PollKind::InputRead);
  if (button < 0 || button > 2) return 0;
  int n = input.presses[button];
  input.presses[button] = 0;
  return n;
}

// ---- Keyboard ------------------------------------------------------------------

bool KeyWaiting() {
  PlatformTick(PollKind::InputRead);
  return input.keyCount > 0;
}

KeyStroke ReadKeyStroke() {
  for (;;) {
    PlatformTick(PollKind::InputRead);
    if (input.keyCount > 0) {
      KeyStroke k = input.keys[0];
      std::copy(input.keys + 1, input.keys + input.keyCount, input.keys);
      --input.keyCount;
      return k;
    }
  }
}

int ReadKey() { return ReadKeyStroke().character; }

void KeyboardFlush() {
  PlatformTick(PollKind::Command);
  input.keyCount = 0;
}

// ---- Feeding -------------------------------------------------------------------

void FeedMouseMotion(int dx, int dy) {
  input.x += dx;
  input.y += dy;
  KeepInLimits();
}

void FeedMouseAbsolute(int x, int y) {
  input.x = x;
  input.y = y;
  KeepInLimits();
}

void MousePosition(int& x, int& y) {
  x = input.x;
  y = input.y;
}

// A press stays visible until one read has seen it, so a click shorter
// than a poll is never lost.
void FeedMouseButton(int button, bool down) {
  if (button < 0 || button > 2) return;
  int bit = 1 << button;
  if (down) {
    if (!(input.held & bit)) ++input.presses[button];
    input.held |= bit;
    input.buttons |= bit;
    input.unread |= bit;
  } else {
    input.held &= ~bit;
    if (!(input.unread & bit)) input.buttons &= ~bit;
  }
}

void FeedKey(uint8_t character, uint8_t scanCode) {
  if (input.keyCount >= kKeyBufferSize) return;  // the BIOS drops it too
  input.keys[input.keyCount++] = {character, scanCode};
}

void SetMousePresent(bool present) { input.present = present; }

// Presence is the backend's answer and survives the reset.
void ResetInputState() {
  bool present = input.present;
  input = InputState{};
  input.present = present;
}
