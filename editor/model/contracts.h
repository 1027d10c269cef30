// Numbers that two programs or two parts of the editor must agree on, in
// one place: each says who relies on it.
#pragma once
#include <string_view>

// Printer dots to a screen pixel (300 dots to the inch). The print job
// places texts, lines and symbols by it, the raster builder draws a symbol
// at this scale for its raster, and the soft font's glyphs are the
// screen's at this scale.
constexpr int kDotsPerPixel = 3;

// The print job moves the drawing this many screen pixels right and down
// on the landscape page: the screen's (0, 0) lands at dot (630, 330).
constexpr int kPageShiftX = 210;
constexpr int kPageShiftY = 110;

// A printed text's cursor lies this many dots left of and below the dot of
// the top-left corner of the text's letters on screen (TextCorner in
// editor/model/records.h). The soft font's glyph cells start as far right
// of and above the cursor, so the printed letters cover the screen's.
constexpr int kTextCursorLeft = 5;
constexpr int kTextCursorDown = 30;

// The soft font: the download gives it this ID and the print job selects
// it by the ID, after selecting the font's symbol set and its pitch and
// height, which the font's header declares: 8U (Roman-8), an 18-dot advance
// (the screen's 6-pixel advance at 3 dots a pixel, 16.66 characters to the
// inch) and 8.5 points.
constexpr int kSoftFontId = 1060;
constexpr int kSoftFontAdvanceDots = 18;
constexpr std::string_view kSoftFontSymbolSet = "(8U";
constexpr std::string_view kSoftFontPitchAndHeight = "(s0p16.66h8.5v0s0b0T";
