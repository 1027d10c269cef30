// The editor's frame: start-up, the main loop, the timed wait and the exit.
#pragma once
#include <cstdint>
#include "common/short_string.h"
#include "platform/graphics.h"

struct EditorFrame {
  ShortString<79> startDirectory;
  int16_t cursorX = 0, cursorY = 0;
  Picture cursorBackground;     // room for 105x105
  Picture dialogSaveArea;       // room for the Info panel, 261x171
};
extern EditorFrame frame;

// Runs the editor: start-up, then the main loop; never returns normally.
int RunEditor();
void TimedWait(int16_t milliseconds);
[[noreturn]] void ExitEditor();
