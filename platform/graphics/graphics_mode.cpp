// Opening and closing the graphics screen on the display backend.
#include <string>

#include "platform/display/backend.h"
#include "platform/graphics/graphics_internal.h"

namespace {
// Remembers whether the display is open and why the last attempt failed. Opening an open display
// skips the backend but still blanks the pixels and restores the default colour registers.
struct ModeState {
  bool open = false;
  std::string error;
};
ModeState gMode;
}  // namespace

bool OpenGraphics() {
  gMode.error.clear();
  if (!gMode.open && !Backend().openDisplay(gMode.error)) {
    if (gMode.error.empty()) gMode.error = "the display could not be opened";
    return false;
  }
  gMode.open = true;
  SetGraphicsMode();
  return true;
}

// The pointer is good only until the next OpenGraphics(), which clears the string.
const char* GraphicsError() { return gMode.error.c_str(); }

bool GraphicsOpen() { return gMode.open; }

void CloseGraphics() {
  SetTextMode();
  if (gMode.open) Backend().closeDisplay();
  gMode.open = false;
}
