/*
 * Checks the text screen: cells written by column and row, counted from 1, are rendered through 8
 * by 16 glyphs and the palette into 640 by 400 pixels. The cells are kept apart from the
 * framebuffer and outlast a change of mode.
 */
#include "tests/platform_graphics/canvas.h"

#include <vector>

namespace {

TEST_F(Canvas, TextModeRendersEightyByTwentyFiveCells) {
  SetTextMode();
  ClearTextScreen(0x07);
  // The low four bits are the foreground, 14, and the next ones the background, 1.
  WriteTextCell(1, 1, 'W', 0x1E);    // yellow on blue
  WriteTextCell(80, 25, ' ', 0x40);  // red background
  EXPECT_EQ(ReadTextCell(1, 1).ch, 'W');
  EXPECT_EQ(ReadTextCell(1, 1).attribute, 0x1E);
  EXPECT_EQ(ReadTextCell(81, 1).ch, ' ');   // outside reads as blank
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  RenderVisible(rgb, w, h);
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 400);
  ASSERT_EQ(rgb.size(), 640u * 400u * 3u);
  auto at = [&](int x, int y) { return rgb.data() + (static_cast<size_t>(y) * 640 + x) * 3; };
  const uint8_t* g = Glyph8x16('W');
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 8; ++c) {
      const uint8_t* p = at(c, r);
      if (g[r] & (0x80 >> c)) EXPECT_EQ(p[0] * 65536 + p[1] * 256 + p[2], 0xFFFF55);
      else EXPECT_EQ(p[0] * 65536 + p[1] * 256 + p[2], 0x0000AA);
    }
  // The last pixel of cell (80, 25), which covers columns 632 to 639 and rows 384 to 399.
  const uint8_t* corner = at(639, 399);
  EXPECT_EQ(corner[0] * 65536 + corner[1] * 256 + corner[2], 0xAA0000);
  // The text colours go through the same registers.
  SetDacRegister(PaletteRegister(4), 0, 0, 63);
  RenderVisible(rgb, w, h);
  // Fetched again because rendering may have moved the vector's storage.
  corner = at(639, 399);
  EXPECT_EQ(corner[0] * 65536 + corner[1] * 256 + corner[2], 0x0000FF);
}

TEST_F(Canvas, TextScreenIsIndependentOfFramebuffer) {
  PutPixel(0, 0, 15);
  SetTextMode();
  WriteTextCell(1, 1, ' ', 0x00);
  SetGraphicsMode();
  EXPECT_EQ(ReadTextCell(1, 1).attribute, 0x00);
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  RenderVisible(rgb, w, h);
  EXPECT_EQ(h, 480);
}

}  // namespace
