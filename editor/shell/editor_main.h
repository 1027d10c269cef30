// The editor's frame: start-up, the main loop, the timed wait and the exit.
#pragma once
#include <cstdint>
#include "common/short_string.h"
#include "platform/graphics/graphics.h"

struct EditorFrame {
  ShortString<79> startDirectory;
  int16_t cursorX = 0, cursorY = 0;
  Picture cursorBackground;     // room for 105x105
  Picture dialogSaveArea;       // room for the Info panel, 261x171
  bool running = false;         // start-up is over: failures now show a message box
};
extern EditorFrame frame;
void ResetEditorFrame();        // as at program start (tests)

// Runs the editor: start-up, then the main loop; never returns normally.
int RunEditor();
void TimedWait(int16_t milliseconds);
[[noreturn]] void ExitEditor();

// Follows the mouse and runs the commands; it has no exit of its own.
void MainLoop();

// The command that a press at (x, y) in the command bar selects, with the
// buttons of that press (the click ranges are fixed numbers).
void RunCommandBarCommand(int x, int y, int buttons);
