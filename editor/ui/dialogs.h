// The building blocks of every dialog: bevelled boxes, the click wait, the
// choice menu, the Yes/No box, the message box, the progress box and the
// save area of the panels that put the screen back when they close.
#pragma once
#include <cstdint>
#include <string_view>
#include "common/short_string.h"
#include "platform/graphics/graphics.h"

// The screen under an open panel (the Info panel, the text prompt, the
// printer status): room for 261x171, reserved at start-up.
extern Picture dialogSaveArea;
// The menu items and the save area as at program start (the room goes too).
void ResetDialogs();

void BevelBox(int x, int y, int width, int height, int lightColour, int faceColour,
              int darkColour, bool framed);
// Waits for a click with the arrow following the mouse on the 4-pixel grid
// from (x, y); `pointerAt` hears of every position it takes, the first too.
void WaitForClick(int x, int y, bool showReadout, void (*pointerAt)(int x, int y) = nullptr);

extern ShortString<25> ChoiceMenuItems[11];   // 0 title, 1..10 choices
int16_t ChoiceMenu(int x, int y, int count);
bool ConfirmBox(std::string_view question);

// A failure the editor survives: a panel with two lines (the second may be
// empty), the low beep, a wait for a key or a click, then the screen under
// the panel comes back. The pointer is left hidden. Lines are cut to fit.
void MessageBox(std::string_view line1, std::string_view line2);

// The progress box of the long jobs (the symbol table build, the print job):
// two bevelled boxes from (190, top), `height` high, the bar's trough and its
// 0%..100% marks; the caller adds its own texts. FillProgressBar fills the
// bar for item i of total in the current fill colour, reaching x = 417 with
// the last item.
void DrawProgressBox(int top, int height);
void FillProgressBar(int i, int total);
