/*
 * Follows a colour index to the screen: PaletteRegister picks a DAC register, and RenderVisible
 * turns its 6-bit parts into 8-bit RGB. The tests draw through the canvas calls, read the picture
 * back with SeenAt and the stored index with GetPixel. ScreenGeneration is watched as well: it has
 * to move on a change and stay put on a read.
 */
#include "tests/platform_graphics/canvas.h"

#include <vector>

namespace {

struct Rgb { int r, g, b; };

// Renders the whole screen for one pixel, stored as rows of w pixels at three bytes each. Nothing
// checks x and y, so they must lie inside the picture.
Rgb SeenAt(int x, int y) {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  RenderVisible(rgb, w, h);
  const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * w + x) * 3;
  return {p[0], p[1], p[2]};
}

TEST_F(Canvas, SixteenIndexesMapToTheirRegisters) {
  // Index 6 goes to register 20 and 8 to 15 go to 56 to 63; the others keep their own number.
  const int expected[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(PaletteRegister(i), expected[i]);
}

TEST_F(Canvas, DefaultRegistersAreTheStandardColours) {
  // index, expected RGB as seen (6-bit * 255 / 63)
  const struct { int index; Rgb rgb; } cases[] = {
      {0, {0, 0, 0}},        {1, {0, 0, 170}},     {2, {0, 170, 0}},      {3, {0, 170, 170}},
      {4, {170, 0, 0}},      {5, {170, 0, 170}},   {6, {170, 85, 0}},     {7, {170, 170, 170}},
      {8, {85, 85, 85}},     {9, {85, 85, 255}},   {10, {85, 255, 85}},   {11, {85, 255, 255}},
      {12, {255, 85, 85}},   {13, {255, 85, 255}}, {14, {255, 255, 85}},  {15, {255, 255, 255}},
  };
  for (const auto& c : cases) {
    PutPixel(c.index, 0, c.index);
    const Rgb seen = SeenAt(c.index, 0);
    EXPECT_EQ(seen.r, c.rgb.r) << c.index;
    EXPECT_EQ(seen.g, c.rgb.g) << c.index;
    EXPECT_EQ(seen.b, c.rgb.b) << c.index;
  }
  int r, g, b;
  GetDacRegister(20, r, g, b);
  // Packs the parts two decimal digits each, so one comparison covers all three: 42, 21, 0 gives
  // 422100.
  EXPECT_EQ(r * 10000 + g * 100 + b, 42 * 10000 + 21 * 100 + 0);
  GetDacRegister(64, r, g, b);   // the 256-colour default hue ring past the EGA set
  EXPECT_EQ(r * 10000 + g * 100 + b, 63 * 10000 + 31 * 100 + 31);
  GetDacRegister(16, r, g, b);   // inside the EGA set: bit 4 = green 1/3
  EXPECT_EQ(r * 10000 + g * 100 + b, 0 * 10000 + 21 * 100 + 0);
}

TEST_F(Canvas, ReprogrammedRegisterRecoloursPixelsAtOnce) {
  SetFillColour(12);
  Bar(0, 0, 9, 9);
  EXPECT_EQ(SeenAt(5, 5).r, 255);
  // Read after the drawing, so only the register write can account for the rise.
  const uint64_t before = ScreenGeneration();
  SetDacRegister(PaletteRegister(12), 0, 63, 0);
  EXPECT_GT(ScreenGeneration(), before);
  const Rgb seen = SeenAt(5, 5);
  EXPECT_EQ(seen.r, 0);
  EXPECT_EQ(seen.g, 255);
  EXPECT_EQ(seen.b, 0);
  EXPECT_EQ(GetPixel(5, 5), 12);   // the framebuffer itself is unchanged
  ResetDacRegisters();
  EXPECT_EQ(SeenAt(5, 5).r, 255);
}

TEST_F(Canvas, GenerationMovesOnEveryKindOfChange) {
  uint64_t g = ScreenGeneration();
  auto moved = [&] {
    const uint64_t now = ScreenGeneration();
    const bool m = now != g;
    g = now;
    return m;
  };
  PutPixel(1, 1, 3);
  EXPECT_TRUE(moved());
  Line(0, 0, 5, 5);
  EXPECT_TRUE(moved());
  SetDacRegister(3, 1, 2, 3);
  EXPECT_TRUE(moved());
  SetTextMode();
  EXPECT_TRUE(moved());
  WriteTextCell(1, 1, 'A', 7);
  EXPECT_TRUE(moved());
  SetGraphicsMode();
  EXPECT_TRUE(moved());
  EXPECT_FALSE(moved());
  GetPixel(1, 1);
  EXPECT_FALSE(moved());
}

TEST_F(Canvas, SetGraphicsModeClearsAndRestoresRegisters) {
  PutPixel(3, 3, 9);
  SetDacRegister(1, 63, 63, 63);
  SetTextMode();
  EXPECT_TRUE(InTextMode());
  SetGraphicsMode();
  EXPECT_FALSE(InTextMode());
  EXPECT_EQ(GetPixel(3, 3), 0);
  int r, g, b;
  GetDacRegister(1, r, g, b);
  // Register 1 is back at 0, 0, 42; left at white the sum would be 189.
  EXPECT_EQ(r + g + b, 42);
}

}  // namespace
