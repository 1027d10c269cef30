// Inside platform/ only: the display backend behind the graphics device,
// the input services and the clock. One small table, two implementations
// (sdl, headless), chosen by KIRV_DISPLAY when the platform first needs it.
#pragma once
#include <cstdint>
#include <string>

struct DisplayBackend {
  const char* name;
  bool (*openDisplay)(std::string& error);  // show the screen (window or nothing)
  void (*closeDisplay)();
  // Pumps host events into the input services, runs due script events,
  // presents the screen when it changed; `idle` asks it to yield the processor.
  void (*poll)(bool idle);
  int64_t (*nowMs)();                      // ms since start (virtual when headless)
  void (*delayMs)(int ms);
  void (*tone)(int frequency);             // 0 = silence
  void (*shutdown)();                      // at program end
};

DisplayBackend& Backend();
// Called by every clock, mouse and keyboard read: advances virtual time by
// 1 ms when headless and polls the backend (idle when nothing changed).
void PlatformTick(bool idle);
