// make_soft_font OUT.sfl: builds "cour07f0.sfl", the soft font that the
// editor downloads to the printer, from the screen's own small stroked font.
//
// Each character is the screen's size-4 stroked glyph (5 x 9 pixels in a
// 6-pixel advance) at three dots to a pixel, smoothed on its diagonals: an
// 18-dot advance, 16.66 characters to the inch at 300 dots. The characters
// sit where the print job's text cursor puts the screen's text: the cursor
// lies 5 dots left of and 30 dots below the dot of the text's top-left
// corner on screen (editor/model/contracts.h), so a glyph cell starts 5 dots
// right of and 30 dots above the cursor, and the printed text covers the
// dots of the screen's.
//
// The font is a PCL 5 bitmap font (header format 0, characters of format 4,
// class 1) in landscape orientation, the orientation of the print job's
// page: PCL 5 printers turn a font to the page's orientation, but earlier
// LaserJets select a bitmap font only when its orientation matches the
// page's, and a matching font costs a turning printer no memory for a
// turned copy. The file holds the font header and the characters only: the
// download gives it its ID and makes it permanent around the file.
//
// The space is a character of its own, one blank dot with the pitch as its
// advance: a printer need not move over a code its font leaves undefined.
#include <cstdio>
#include <string>
#include <vector>
#include "editor/model/contracts.h"
#include "platform/files/host_files.h"
#include "platform/graphics/graphics.h"
#include "platform/platform.h"

namespace {

constexpr int kGlyphWidth = 5, kGlyphHeight = 9;   // the stroked font at size 4
constexpr int kScale = kDotsPerPixel;
// The glyph cell from the print job's text cursor, in dots.
constexpr int kCellLeft = kTextCursorLeft, kCellTop = kTextCursorDown;
constexpr int kAdvance = kSoftFontAdvanceDots;     // 6 pixels
static_assert(kAdvance == 6 * kScale, "the font advances as the screen's size-4 stroked font does");
constexpr int kInkTop = 2;   // the stroked font's ink starts 2 rows below its corner
constexpr int kSpace = 32, kFirstCode = kSpace, kLastCode = 126;

using Bitmap = std::vector<std::vector<bool>>;      // [y][x]

Bitmap ScreenGlyph(unsigned char code) {
  ClearScreen(0);
  SetColour(15);
  SetLineThickness(1);
  SetFont(Font::Stroked, 4);
  char text[2] = {static_cast<char>(code), 0};
  OutTextXY(8, 8, text);
  Bitmap g(kGlyphHeight, std::vector<bool>(kGlyphWidth));
  for (int y = 0; y < kGlyphHeight; ++y) {
    for (int x = 0; x < kGlyphWidth; ++x) g[y][x] = GetPixel(8 + x, 8 + kInkTop + y) != 0;
  }
  return g;
}

// Three dots to a pixel; where two pixels touch only at a corner the
// corner dots between them are filled, so diagonals print as smooth strokes
// instead of stairs (the classic 3x pixel-art scaling rules, adding dots
// only: a pixel keeps all nine, so square corners stay square and D and B
// do not print as round as O and 8).
Bitmap ScaleBy3(const Bitmap& g) {
  int h = static_cast<int>(g.size()), w = static_cast<int>(g[0].size());
  auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && g[y][x]; };
  Bitmap out(h * 3, std::vector<bool>(w * 3));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool a = at(x - 1, y - 1), b = at(x, y - 1), c = at(x + 1, y - 1);
      bool d = at(x - 1, y), e = at(x, y), f = at(x + 1, y);
      bool gg = at(x - 1, y + 1), hh = at(x, y + 1), i = at(x + 1, y + 1);
      bool e0 = (d == b && d != hh && b != f) ? d : e;
      bool e1 = ((d == b && d != hh && b != f && e != c) || (b == f && b != d && f != hh && e != a)) ? b : e;
      bool e2 = (b == f && b != d && f != hh) ? f : e;
      bool e3 = ((d == b && d != hh && b != f && e != gg) || (d == hh && d != b && hh != f && e != a)) ? d : e;
      bool e5 = ((b == f && b != d && f != hh && e != i) || (hh == f && d != hh && b != f && e != c)) ? f : e;
      bool e6 = (d == hh && d != b && hh != f) ? d : e;
      bool e7 = ((d == hh && d != b && hh != f && e != i) || (hh == f && d != hh && b != f && e != gg)) ? hh : e;
      bool e8 = (hh == f && d != hh && b != f) ? f : e;
      bool block[3][3] = {{e || e0, e || e1, e || e2}, {e || e3, e, e || e5}, {e || e6, e || e7, e || e8}};
      for (int v = 0; v < 3; ++v) {
        for (int u = 0; u < 3; ++u) out[y * 3 + v][x * 3 + u] = block[v][u];
      }
    }
  }
  return out;
}

void Put16(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  out.push_back(static_cast<uint8_t>(v & 0xFF));
}

void PutText(std::vector<uint8_t>& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }

void PutCommand(std::vector<uint8_t>& out, const std::string& s) {
  out.push_back(27);
  PutText(out, s);
}

std::vector<uint8_t> FontHeader() {
  std::vector<uint8_t> h;
  Put16(h, 64);                  // descriptor size
  h.push_back(0);                // header format: PCL bitmap
  h.push_back(0);                // font type: codes 32..127 printable
  h.push_back(0);                // style MSB
  h.push_back(0);                // reserved
  Put16(h, kCellTop);            // baseline position, from the cell's top
  Put16(h, kAdvance);            // cell width
  Put16(h, kCellTop + 6);        // cell height
  h.push_back(1);                // orientation: landscape
  h.push_back(0);                // spacing: fixed
  Put16(h, 8 * 32 + ('U' - 64)); // symbol set 8U, Roman-8
  Put16(h, 4 * kAdvance);        // pitch, in quarter dots
  Put16(h, 142);                 // height: 8.5 points in quarter dots
  Put16(h, 5 * kScale * 4);      // x-height: small letters are 5 pixels high
  h.push_back(0);                // width type: normal
  h.push_back(0);                // style LSB: upright
  h.push_back(0);                // stroke weight: medium
  h.push_back(0);                // typeface LSB: 0, Line Printer
  h.push_back(0);                // typeface MSB
  h.push_back(0);                // serif style
  h.push_back(0);                // quality: data processing
  h.push_back(0);                // placement
  h.push_back(static_cast<uint8_t>(-1));   // underline distance from the baseline
  h.push_back(3);                // underline height
  Put16(h, 200);                 // text height: 6 lines to the inch
  Put16(h, 4 * kAdvance);        // text width
  Put16(h, kFirstCode);
  Put16(h, kLastCode);
  h.push_back(0);                // pitch extended
  h.push_back(0);                // height extended
  Put16(h, 0);                   // cap height
  for (int i = 0; i < 4; ++i) h.push_back(0);   // font number
  std::string name = "KIRV LinePrinter";
  name.resize(16, ' ');
  PutText(h, name);
  return h;
}

// The character descriptor of format 4, class 1, landscape: offsets and
// size on the paper, and the pitch as the advance.
std::vector<uint8_t> CharacterDescriptor(int leftOffset, int topOffset, int width, int height) {
  std::vector<uint8_t> c;
  c.push_back(4);                // format: LaserJet bitmap
  c.push_back(0);                // not a continuation
  c.push_back(14);               // descriptor size
  c.push_back(1);                // class: bitmap
  c.push_back(1);                // orientation: landscape
  c.push_back(0);                // reserved
  Put16(c, leftOffset);          // left offset (on the paper)
  Put16(c, topOffset);           // top offset
  Put16(c, width);
  Put16(c, height);
  Put16(c, 4 * kAdvance);        // delta X
  return c;
}

// One landscape character. The glyph's column x (of the scaled cell) lies
// at x + kCellLeft right of the cursor and its row y at y - kCellTop below
// it; on the paper of a landscape page the logical right is up and down is
// to the right, so the character's rows are the glyph's columns from the
// right, each running down the glyph.
std::vector<uint8_t> Character(const Bitmap& cell) {
  int gw = static_cast<int>(cell[0].size()), gh = static_cast<int>(cell.size());
  int width = gh, height = gw, stride = (width + 7) / 8;
  std::vector<uint8_t> c = CharacterDescriptor(-(kCellTop - kScale * kInkTop), kCellLeft + gw - 1, width, height);
  for (int row = 0; row < height; ++row) {
    int x = gw - 1 - row;
    std::vector<uint8_t> bytes(static_cast<size_t>(stride), 0);
    for (int y = 0; y < gh; ++y) {
      if (cell[y][x]) bytes[y >> 3] |= static_cast<uint8_t>(0x80 >> (y & 7));
    }
    c.insert(c.end(), bytes.begin(), bytes.end());
  }
  return c;
}

// Not every printer takes a character of no size: the space is one blank dot.
std::vector<uint8_t> SpaceCharacter() {
  std::vector<uint8_t> c = CharacterDescriptor(0, 0, 1, 1);
  c.push_back(0);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  PlatformStart("headless");
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_soft_font OUT.sfl\n");
    return 2;
  }
  std::vector<uint8_t> out;
  std::vector<uint8_t> header = FontHeader();
  PutCommand(out, ")s" + std::to_string(header.size()) + "W");
  out.insert(out.end(), header.begin(), header.end());
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    Bitmap glyph = ScreenGlyph(static_cast<unsigned char>(code));
    bool ink = false;
    for (const auto& row : glyph) {
      for (bool b : row) ink = ink || b;
    }
    if (!ink && code != kSpace) continue;
    std::vector<uint8_t> data = ink ? Character(ScaleBy3(glyph)) : SpaceCharacter();
    PutCommand(out, "*c" + std::to_string(code) + "E");
    PutCommand(out, "(s" + std::to_string(data.size()) + "W");
    out.insert(out.end(), data.begin(), data.end());
  }
  std::string error;
  if (!WriteHostFile(argv[1], out, error)) {
    std::fprintf(stderr, "make_soft_font: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
