// Chooses the display backend by KIRV_DISPLAY (or the program's default)
// the first time the platform
// needs it, and ticks it for every clock, mouse and keyboard read.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display/backend.h"
#include "platform/display/display_choice.h"

namespace {
DisplayBackend* chosen = nullptr;   // zero before any constructor runs
}

DisplayBackend& Backend() {
  if (!chosen) {
    const char* name = ChosenDisplay();   // KIRV_DISPLAY, or the program's default
    if (std::strcmp(name, "sdl") == 0) {
      chosen = &SdlBackend();
    } else if (std::strcmp(name, "headless") == 0) {
      chosen = &HeadlessBackend();
    } else {
      std::fprintf(stderr, "KIRV_DISPLAY: unknown display \"%s\" (sdl or headless)\n", name);
      std::exit(2);
    }
  }
  return *chosen;
}

void SelectBackend(const char* name) {
  chosen = std::strcmp(name, "headless") == 0 ? &HeadlessBackend() : &SdlBackend();
}

void PlatformTick(bool idle) { Backend().poll(idle); }
