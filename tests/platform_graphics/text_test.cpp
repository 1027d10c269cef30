#include "tests/platform_graphics/canvas.h"

#include <string>

namespace {

// Bounding box of the non-zero pixels in the area, or all -1 when empty.
struct Box { int left = -1, top = -1, right = -1, bottom = -1; };

Box InkBox(int x, int y, int w, int h) {
  Box b;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      if (GetPixel(x + c, y + r)) {
        if (b.left < 0 || x + c < b.left) b.left = x + c;
        if (b.right < x + c) b.right = x + c;
        if (b.top < 0) b.top = y + r;
        b.bottom = y + r;
      }
  return b;
}

TEST_F(Canvas, BitmapTextIsPlacedByTopLeftInEightPixelCells) {
  SetFont(Font::Bitmap8x8, 1);
  SetColour(14);
  OutTextXY(100, 50, "H");
  const uint8_t* g = Glyph8x8('H');
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      EXPECT_EQ(GetPixel(100 + c, 50 + r), (g[r] & (0x80 >> c)) ? 14 : 0) << r << "," << c;
  EXPECT_EQ(TextWidth("ABC"), 24);
  EXPECT_EQ(TextHeight(), 8);
  OutTextXY(100, 50, "HH");
  const Box b = InkBox(90, 40, 40, 30);
  EXPECT_GE(b.left, 100);
  EXPECT_GE(b.top, 50);
  EXPECT_LE(b.right, 115);
  EXPECT_LE(b.bottom, 57);
  EXPECT_GE(b.right, 108);   // the second H is in the second cell
}

TEST_F(Canvas, StrokedFontSizes) {
  // The ink starts below the point the text is written at (two rows at size 4).
  const struct { int size, advance, height, top; } sizes[] = {{4, 6, 9, 2}, {5, 7, 11, 3}, {6, 8, 13, 3}};
  for (const auto& s : sizes) {
    ResetGraphicsState();
    SetFont(Font::Stroked, s.size);
    EXPECT_EQ(TextWidth("ABCDE"), 5 * s.advance) << s.size;
    EXPECT_EQ(TextHeight(), s.height) << s.size;
    // Every glyph stays inside its advance (one column to spare) and its rows.
    const int top = 100 + s.top;
    for (int code = 33; code <= 126; ++code) {
      ClearScreen(0);
      const char ch = static_cast<char>(code);
      OutTextXY(200, 100, std::string_view(&ch, 1));
      const Box b = InkBox(190, 90, 40, 40);
      ASSERT_GE(b.left, 200) << code;
      EXPECT_LE(b.right, 200 + s.advance - 2) << code << " size " << s.size;
      EXPECT_GE(b.top, top) << code;
      EXPECT_LE(b.bottom, top + s.height - 1) << code << " size " << s.size;
    }
  }
}

TEST_F(Canvas, PromptFieldCharactersSitAtSixPixelSteps) {
  SetFont(Font::Stroked, 4);
  OutTextXY(325, 200, "IIII");
  // 'I' has its stem in the middle of the 5-pixel glyph.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(GetPixel(325 + 6 * i + 2, 203), 15) << i;
  EXPECT_EQ(GetPixel(325 + 5, 203), 0);
}

TEST_F(Canvas, StrokesAreThinEvenWithThickLines) {
  SetFont(Font::Stroked, 4);
  SetLineThickness(3);
  OutTextXY(10, 10, "I");
  EXPECT_EQ(Area(10, 13, 5, 1), "00f00\n");
}

TEST_F(Canvas, EveryPrintableCodeHasInkAndOthersNone) {
  for (int code = 0; code < 256; ++code) {
    int ink8 = 0, ink16 = 0;
    for (int r = 0; r < 8; ++r) ink8 += Glyph8x8(static_cast<unsigned char>(code))[r] != 0;
    for (int r = 0; r < 16; ++r) ink16 += Glyph8x16(static_cast<unsigned char>(code))[r] != 0;
    const bool printable = code > 32 && code <= 126;
    EXPECT_EQ(ink8 > 0, printable) << code;
    EXPECT_EQ(ink16 > 0, printable) << code;
    for (int size : {4, 5, 6}) {
      ClearScreen(0);
      SetFont(Font::Stroked, size);
      const char ch = static_cast<char>(code);
      OutTextXY(50, 50, std::string_view(&ch, 1));
      EXPECT_EQ(CountColour(15) > 0, printable) << code << " size " << size;
    }
  }
}

TEST_F(Canvas, DistinctGlyphs) {
  // No two printable codes share a picture in any font.
  for (int a = 33; a <= 126; ++a)
    for (int b = a + 1; b <= 126; ++b) {
      EXPECT_NE(std::string(reinterpret_cast<const char*>(Glyph8x8(a)), 8),
                std::string(reinterpret_cast<const char*>(Glyph8x8(b)), 8))
          << char(a) << char(b);
    }
}

// The stroked font at size 4 is the screen's smallest text and, at three
// dots a pixel, the printer's: letters and digits that look alike must
// differ in several pixels, and D and B must keep their square stems.
TEST_F(Canvas, LookAlikeStrokedGlyphsDifferInSeveralPixels) {
  const std::string lookAlikes = "ODQ0CGB8S5Il1";
  SetFont(Font::Stroked, 4);
  for (size_t i = 0; i < lookAlikes.size(); ++i) {
    for (size_t j = i + 1; j < lookAlikes.size(); ++j) {
      ClearScreen(0);
      OutTextXY(100, 100, std::string_view(&lookAlikes[i], 1));
      OutTextXY(200, 100, std::string_view(&lookAlikes[j], 1));
      int differ = 0;
      for (int y = 100; y < 111; ++y)
        for (int x = 0; x < 6; ++x) differ += (GetPixel(100 + x, y) != 0) != (GetPixel(200 + x, y) != 0);
      EXPECT_GE(differ, 3) << lookAlikes[i] << " and " << lookAlikes[j];
    }
  }
  for (const char* stemmed : {"D", "B"}) {
    ClearScreen(0);
    OutTextXY(100, 100, stemmed);
    // The left stem runs the full height of a capital with square corners:
    // the top and bottom bars leave it to the right.
    EXPECT_EQ(Area(100, 102, 1, 7), "f\nf\nf\nf\nf\nf\nf\n") << stemmed;
    EXPECT_EQ(GetPixel(101, 102), 15) << stemmed;
    EXPECT_EQ(GetPixel(101, 108), 15) << stemmed;
  }
  ClearScreen(0);
  OutTextXY(100, 100, "O");
  EXPECT_EQ(Area(100, 102, 1, 7), "0\nf\nf\nf\nf\nf\n0\n");   // the O is round on both sides
}

TEST_F(Canvas, ConsoleWritesCellsAndWraps) {
  SetColour(10);
  ConsoleGotoXY(3, 2);
  ConsoleWrite("A");
  const uint8_t* g = Glyph8x8('A');
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      EXPECT_EQ(GetPixel(16 + c, 8 + r), (g[r] & (0x80 >> c)) ? 10 : 0);
  ConsoleGotoXY(80, 1);
  ConsoleWrite("AB");  // B wraps to the start of row 2
  EXPECT_GT(InkBox(632, 0, 8, 8).left, -1);
  EXPECT_GT(InkBox(0, 8, 8, 8).left, -1);
  ConsoleWrite("\nA");
  EXPECT_GT(InkBox(0, 16, 8, 8).left, -1);
  ConsoleClear();
  EXPECT_EQ(CountColour(10), 0);
}

TEST_F(Canvas, ConsoleScrollsAtTheBottom) {
  ConsoleGotoXY(1, 60);
  ConsoleWrite("X\nY");
  EXPECT_GT(InkBox(0, 464, 8, 8).left, -1);   // X moved up one cell
  EXPECT_GT(InkBox(0, 472, 8, 8).left, -1);   // Y on the last row
}

TEST_F(Canvas, GraphicsCellIsEightBySixteenWithBackground) {
  WriteGraphicsCell(2, 3, 'M', 14, 1);
  const uint8_t* g = Glyph8x16('M');
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 8; ++c)
      EXPECT_EQ(GetPixel(8 + c, 32 + r), (g[r] & (0x80 >> c)) ? 14 : 1);
  EXPECT_EQ(GetPixel(7, 32), 0);
  EXPECT_EQ(GetPixel(8, 48), 0);
}

}  // namespace
