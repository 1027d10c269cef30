// The text screen of the text-mode programs (SYMRAST, install): 80x25 cells
// with colour attributes. On a terminal: ANSI cursor positions and colours;
// when standard output is not a terminal: the same messages as plain lines.
// With KIRV_DISPLAY=sdl (or headless, for snapshots) the graphics device's
// text mode shows the same cells as well; its keys are then the window's
// (or the script's; a headless run without one reads standard input).
#pragma once
#include <cstdint>
#include <string_view>

void TextScreenInit();
void TextScreenClear();
void TextScreenWrite(int column, int row, uint8_t attribute, std::string_view text);
void TextScreenGotoXY(int column, int row);
// Plain output at the cursor (usage text, "Runtime error N"), written as it
// stands: '\n' ends a line.
void TextScreenPrint(std::string_view text);
// Reads one key without echo: its character, or 0 for a key without one
// (taken whole, so no second code is left for the next read); the end of
// input reads as Esc (27).
int TextScreenReadKey();
// Discards keys typed but not yet read (on a terminal: its unread input).
void TextScreenFlushKeys();
// Gives the terminal back as it was (also done at exit and on a fatal signal).
void TextScreenRestore();
// For tests: forget the choice of screen, so the next use chooses again.
void TextScreenReset();
