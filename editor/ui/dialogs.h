// The building blocks of every dialog: bevelled boxes, the click wait, the
// choice menu, the Yes/No box, the one-line text prompt, the message box
// and the colour registers.
#pragma once
#include <cstdint>
#include <string_view>
#include "common/short_string.h"

void BevelBox(int x, int y, int width, int height, int lightColour, int faceColour,
              int darkColour, bool framed);
void WaitForClick(int x, int y, bool showReadout);

extern ShortString<25> ChoiceMenuItems[11];   // 0 title, 1..10 choices
int16_t ChoiceMenu(int x, int y, int count);
bool ConfirmBox(std::string_view question);
// True when it was left with Enter, false with Esc.
bool TextPrompt(int limit, std::string_view initialText);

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

void SetColourRegister(int reg, int red, int green, int blue);
void ReadColourRegister(int reg, int& red, int& green, int& blue);
