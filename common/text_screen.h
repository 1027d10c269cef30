// Direct output to the 80x25 text screen of the text-mode programs
// (SYMRAST, install), on top of platform/textscreen/text_screen.h.
#pragma once
#include <cstdint>

#include "common/short_string.h"

// Prepares the text screen once at program start.
void DetectTextDisplay();
// background * 16 + foreground, kept to 8 bits.
uint8_t TextAttribute(int foreground, int background);
// Writes text from cell (column, row), both from 1, in one attribute; a text
// running past column 80 goes on at the start of the next row. The cursor stays.
void WriteAt(int column, int row, uint8_t attribute, const ShortString<255>& text);
// Text cut to 80 characters, starting at column 40 - length/2 (and at least
// at column 1, so a full 80-character row shows whole).
void WriteCentred(int row, int foreground, int background, const ShortString<255>& text);
// The first column WriteCentred uses for a text of `length` characters.
int CentredColumn(int length);

// The text-mode programs' stop when "sym_scr.idx" is missing: the two-tone
// beep and three centred lines; the caller waits for the key.
void ShowNoIndexScreen();
