// Text on the graphics screen: the 8x8 bitmap font (scaled by its size),
// the stroked font at sizes 4, 5 and 6, the console and the 8x16 cells.
//
// Stroked sizes: the design grid of 5 x 9 points, two rows down, is spread over
//   size 4: 5 x 9 pixels, advance 6, rows 9
//   size 5: 6 x 11 pixels, advance 7, rows 11
//   size 6: 7 x 13 pixels, advance 8, rows 13
// Strokes are always one pixel wide, whatever the line thickness.
#include <cstring>

#include "platform/graphics/graphics_internal.h"

namespace {

int StrokedSize() {
  const int s = gGraphics.fontSize;
  return s < 4 ? 4 : (s > 6 ? 6 : s);
}

// Design point to pixel offset: u * size / 4, halves rounded up.
int Scale(int u, int size) { return (2 * u * size + 4) / 8; }

// A stroked character's ink starts two design rows below the point it is
// written at: the editor's layouts count on that space above the letters
// (the text prompt's cursor picture starts 2 rows below the text it
// captures, and the field's dashes must fall below it; the readout's wipe
// starts a row below its numbers).
constexpr int kStrokedTopRows = 2;

// Calls line(x1, y1, x2, y2) for every stroke of one glyph.
template <typename LineFn>
void ForEachStroke(int x, int y, unsigned char code, int size, LineFn line) {
  const char* s = StrokedGlyph(code);
  while (*s) {
    while (*s == ' ') ++s;
    int px = 0, py = 0;
    bool first = true;
    while (s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9') {
      const int nx = x + Scale(s[0] - '0', size), ny = y + Scale(s[1] - '0' + kStrokedTopRows, size);
      if (first) line(nx, ny, nx, ny);
      else line(px, py, nx, ny);
      px = nx;
      py = ny;
      first = false;
      s += 2;
    }
    if (*s && *s != ' ') break;  // malformed data ends the glyph
  }
}

void DrawStrokedGlyph(int x, int y, unsigned char code, int size) {
  const int saved = gGraphics.thickness;
  gGraphics.thickness = 1;
  ForEachStroke(x, y, code, size, [](int x1, int y1, int x2, int y2) { Line(x1, y1, x2, y2); });
  gGraphics.thickness = saved;
}

void DrawBitmapGlyph(int x, int y, unsigned char code, int scale, uint8_t fg) {
  const uint8_t* rows = Glyph8x8(code);
  if (scale == 1 && OnScreen(x, y) && OnScreen(x + 7, y + 7)) {   // the common case: no clipping
    for (int r = 0; r < 8; ++r) {
      if (!rows[r]) continue;
      uint8_t* row = &RawPixel(x, y + r);
      for (int c = 0; c < 8; ++c)
        if (rows[r] & (0x80 >> c)) row[c] = fg;
    }
    return;
  }
  for (int r = 0; r < 8; ++r) {
    if (!rows[r]) continue;
    for (int c = 0; c < 8; ++c) {
      if (!(rows[r] & (0x80 >> c))) continue;
      for (int dy = 0; dy < scale; ++dy)
        FillSpanClipped(x + c * scale, x + c * scale + scale - 1, y + r * scale + dy, fg);
    }
  }
}

}  // namespace

void DrawGlyphRow(int x, int y, uint8_t bits, uint8_t fg, int bg) {
  for (int c = 0; c < 8; ++c) {
    if (bits & (0x80 >> c)) PlotClipped(x + c, y, fg);
    else if (bg >= 0) PlotClipped(x + c, y, static_cast<uint8_t>(bg));
  }
}

void SetFont(Font font, int size) {
  gGraphics.font = font;
  gGraphics.fontSize = size < 1 ? 1 : size;
}

void OutTextXY(int x, int y, std::string_view text) {
  const uint8_t fg = static_cast<uint8_t>(gGraphics.colour);
  if (gGraphics.font == Font::Stroked) {
    const int size = StrokedSize();
    const int advance = size + 2;
    for (char ch : text) {
      DrawStrokedGlyph(x, y, static_cast<unsigned char>(ch), size);
      x += advance;
    }
  } else {
    const int scale = gGraphics.fontSize;
    for (char ch : text) {
      DrawBitmapGlyph(x, y, static_cast<unsigned char>(ch), scale, fg);
      x += 8 * scale;
    }
  }
  ScreenChanged();
}

void StrokedTextStrokes(int x, int y, std::string_view text, int size, std::vector<Stroke>& strokes) {
  size = size < 4 ? 4 : (size > 6 ? 6 : size);
  for (char ch : text) {
    ForEachStroke(x, y, static_cast<unsigned char>(ch), size,
                  [&](int x1, int y1, int x2, int y2) { strokes.push_back({x1, y1, x2, y2}); });
    x += size + 2;
  }
}

int TextWidth(std::string_view text) {
  const int advance = gGraphics.font == Font::Stroked ? StrokedSize() + 2 : 8 * gGraphics.fontSize;
  return advance * static_cast<int>(text.size());
}

int TextHeight() {
  return gGraphics.font == Font::Stroked ? 2 * StrokedSize() + 1 : 8 * gGraphics.fontSize;
}

// ---- Console -------------------------------------------------------------------
// 80 x 60 cells of 8 x 8; a character overwrites its whole cell (background 0);
// writing past the last row scrolls the screen up by one cell.

namespace {

constexpr int kConsoleRows = kScreenHeight / 8;

void ConsoleScroll() {
  std::memmove(gGraphics.pixels, gGraphics.pixels + 8 * kScreenWidth,
               static_cast<size_t>(kScreenWidth) * (kScreenHeight - 8));
  std::memset(gGraphics.pixels + static_cast<size_t>(kScreenWidth) * (kScreenHeight - 8), 0,
              static_cast<size_t>(kScreenWidth) * 8);
}

void ConsoleNewLine() {
  gGraphics.consoleColumn = 1;
  if (++gGraphics.consoleRow > kConsoleRows) {
    ConsoleScroll();
    gGraphics.consoleRow = kConsoleRows;
  }
}

}  // namespace

void ConsoleGotoXY(int column, int row) {
  gGraphics.consoleColumn = column < 1 ? 1 : (column > kTextColumns ? kTextColumns : column);
  gGraphics.consoleRow = row < 1 ? 1 : (row > kConsoleRows ? kConsoleRows : row);
}

void ConsoleWrite(std::string_view text) {
  const uint8_t fg = static_cast<uint8_t>(gGraphics.colour);
  for (char ch : text) {
    if (ch == '\n') {
      ConsoleNewLine();
      continue;
    }
    if (ch == '\r') {
      gGraphics.consoleColumn = 1;
      continue;
    }
    const int x = 8 * (gGraphics.consoleColumn - 1), y = 8 * (gGraphics.consoleRow - 1);
    const uint8_t* rows = Glyph8x8(static_cast<unsigned char>(ch));
    for (int r = 0; r < 8; ++r) DrawGlyphRow(x, y + r, rows[r], fg, 0);
    if (++gGraphics.consoleColumn > kTextColumns) ConsoleNewLine();
  }
  ScreenChanged();
}

void ConsoleClear() {
  std::memset(gGraphics.pixels, 0, sizeof gGraphics.pixels);
  gGraphics.consoleColumn = gGraphics.consoleRow = 1;
  ScreenChanged();
}

void WriteGraphicsCell(int column, int row, char ch, int foreground, int background) {
  const int x = 8 * (column - 1), y = 16 * (row - 1);
  const uint8_t* rows = Glyph8x16(static_cast<unsigned char>(ch));
  for (int r = 0; r < 16; ++r)
    DrawGlyphRow(x, y + r, rows[r], static_cast<uint8_t>(foreground & 15), background & 15);
  ScreenChanged();
}
