// Inside platform/graphics only: the graphics device's state, shared by the
// graphics_*.cpp files. One record and the colour registers, both reset by
// ResetGraphicsState().
#pragma once
#include <array>
#include <cassert>
#include <cstdint>
#include <string_view>

#include "platform/graphics/graphics.h"

struct GraphicsState {
  uint8_t pixels[kScreenWidth * kScreenHeight];
  int colour = 15;
  int thickness = 1;
  int fillColour = 15;
  Font font = Font::Bitmap8x8;
  int fontSize = 1;
  bool textMode = false;
  TextCell cells[kTextRows][kTextColumns];
  int cursorColumn = 1, cursorRow = 1;           // text mode cursor
  int consoleColumn = 1, consoleRow = 1;         // console on the graphics screen
  uint64_t generation = 1;
};

extern GraphicsState gGraphics;

// The 256 colour registers, 6-bit red, green, blue. Apart from the record:
// they hold the VGA defaults from the program's first moment, as constant
// data, with no constructor to run.
using DacRegisters = std::array<std::array<uint8_t, 3>, 256>;
extern DacRegisters gDac;

inline bool OnScreen(int x, int y) {
  return static_cast<unsigned>(x) < static_cast<unsigned>(kScreenWidth) &&
         static_cast<unsigned>(y) < static_cast<unsigned>(kScreenHeight);
}

// Raw access: the caller has clipped already.
inline uint8_t& RawPixel(int x, int y) {
  assert(OnScreen(x, y));
  return gGraphics.pixels[y * kScreenWidth + x];
}

inline void ScreenChanged() { ++gGraphics.generation; }

// Sets one pixel when it is on the screen; no generation bump (callers bump once).
inline void PlotClipped(int x, int y, uint8_t colour) {
  if (OnScreen(x, y)) RawPixel(x, y) = colour;
}

// Fills the inclusive span x1..x2 of row y (already ordered), clipped.
void FillSpanClipped(int x1, int x2, int y, uint8_t colour);
// One glyph row byte pattern at (x, y): bit 7 leftmost, set bits in fg;
// clear bits in bg unless bg < 0.
void DrawGlyphRow(int x, int y, uint8_t bits, uint8_t fg, int bg);
// The polylines of one stroked glyph (see font_stroked.cpp); "" when none.
const char* StrokedGlyph(unsigned char code);
// Reads glyph pictures: a line "=C" starts code C, then one line of eight
// '.'/'#' per row. Fills table[code][row]. The fonts do it as they are
// compiled, so that no program reads them at run time.
template <int kRows>
constexpr void ParseGlyphArt(std::string_view art, uint8_t (&table)[256][kRows]) {
  int code = -1, row = 0;
  size_t pos = 0;
  while (pos < art.size()) {
    size_t end = art.find('\n', pos);
    if (end == std::string_view::npos) end = art.size();
    const std::string_view line = art.substr(pos, end - pos);
    pos = end + 1;
    if (line.size() == 2 && line[0] == '=') {
      code = static_cast<unsigned char>(line[1]);
      row = 0;
    } else if (line.size() == 8 && code >= 0 && row < kRows) {
      uint8_t bits = 0;
      for (int i = 0; i < 8; ++i)
        if (line[i] == '#') bits = static_cast<uint8_t>(bits | (0x80 >> i));
      table[code][row++] = bits;
    }
  }
}
