// The window's title, for the programs: the window shows it (the window
// backend may add a note of its own, such as how to release a captured
// mouse); KIRV_TITLE_LOG=FILE appends "MS TITLE" for every change, on every
// display, so that a headless run shows what the title was when.
#pragma once
#include <string>

void SetWindowTitle(const std::string& title);
// The last title set ("KIRV" until one is).
const std::string& WindowTitle();
