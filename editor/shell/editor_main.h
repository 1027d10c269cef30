// The top of the editor: start-up, the main loop, the command table, the
// exit and the one reset of the whole editor's state.
#pragma once

// The editor as a program (its main): the platform's start, on a window
// unless KIRV_DISPLAY names another display, then RunEditor.
int EditorProgram();
// Runs the editor: start-up, then the main loop; never returns normally.
int RunEditor();
[[noreturn]] void ExitEditor();

// Every module's state as at program start, with the pictures that the
// start-up reserves for the whole run reserved (tests, benchmarks and fuzz
// targets start from here). The display and the input services are the
// platform's own to reset.
void ResetEditor();

// Follows the mouse and runs the commands; it has no exit of its own.
void MainLoop();

// The command that a press at (x, y) in the command bar selects, with the
// buttons of that press (the click ranges are fixed numbers).
void RunCommandBarCommand(int x, int y, int buttons);
