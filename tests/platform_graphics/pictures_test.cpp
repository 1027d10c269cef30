/*
 * Copies rectangles of the framebuffer out and back, as whole Pictures and as packed rows of two
 * colours. Each test paints a known scene, takes it with a Get call, puts it back and compares the
 * screen through Area, Drawn or CountColour. The edge cases are rectangles partly or far off the
 * screen, storage that is used again, and rows holding a colour that one bit a pixel can't
 * express.
 */
#include "tests/platform_graphics/canvas.h"

namespace {

TEST_F(Canvas, GetAndPutImageCopy) {
  SetColour(3);
  Line(10, 10, 13, 10);
  PutPixel(10, 11, 9);
  Picture p;
  // Both corners belong to the picture: 13 - 10 + 1 = 4 columns and 2 rows.
  GetImage(10, 10, 13, 11, p);
  EXPECT_EQ(p.width, 4);
  EXPECT_EQ(p.height, 2);
  PutImage(20, 20, p, PutMode::Copy);
  EXPECT_EQ(Area(20, 20, 5, 3),
            "33330\n"
            "90000\n"
            "00000\n");
}

TEST_F(Canvas, PutImageOrCombinesBits) {
  PutPixel(0, 0, 9);
  PutPixel(1, 0, 6);
  Picture p;
  GetImage(0, 0, 1, 0, p);
  PutPixel(10, 0, 6);
  PutPixel(11, 0, 9);
  // 9 and 6 share no bits, so both pixels become 15, shown as f.
  PutImage(10, 0, p, PutMode::Or);
  EXPECT_EQ(Area(10, 0, 2, 1), "ff\n");
  PutImage(10, 0, p, PutMode::Copy);
  EXPECT_EQ(Area(10, 0, 2, 1), "96\n");
}

TEST_F(Canvas, GetImageBelowLastRowReadsZeroAndPutSkipsOffScreen) {
  SetFillColour(5);
  Bar(600, 470, 639, 479);
  Picture p;
  GetImage(630, 475, 645, 490, p);   // 16 x 16, most of it off the screen
  ASSERT_EQ(p.width, 16);
  ASSERT_EQ(p.height, 16);
  EXPECT_EQ(p.pixels[0], 5);                 // (630, 475)
  EXPECT_EQ(p.pixels[9], 5);                 // (639, 475)
  EXPECT_EQ(p.pixels[10], 0);                // (640, 475)
  EXPECT_EQ(p.pixels[5 * 16], 0);            // (630, 480)
  ClearScreen(0);
  PutImage(630, 475, p, PutMode::Copy);
  // Only columns 630 to 639 and rows 475 to 479 held colour, and only they land on the screen.
  EXPECT_EQ(CountColour(5), 10 * 5);
  ClearScreen(0);
  // Picture pixel (6, 2) lands on (0, 0), which leaves coloured columns 6 to 9 and rows 2 to 4.
  PutImage(-6, -2, p, PutMode::Copy);        // the top-left corner clips too
  EXPECT_EQ(Drawn(0, 0, 5, 4),
            "55550\n"
            "55550\n"
            "55550\n"
            "00000\n");
}

TEST_F(Canvas, GetImageReusesReservedPicture) {
  Picture p;
  ReservePicture(p, 105, 105);
  const size_t capacity = p.pixels.capacity();
  const uint8_t* storage = p.pixels.data();
  ASSERT_GE(capacity, 105u * 105u);
  for (int i = 0; i < 3; ++i) GetImage(i * 100, 0, i * 100 + 104, 104, p);
  GetImage(0, 0, 9, 9, p);
  EXPECT_EQ(p.pixels.capacity(), capacity);
  if (storage) {
    EXPECT_EQ(p.pixels.data(), storage);
  }
}

}  // namespace

namespace {

TEST_F(Canvas, OversizedRectangleGivesEmptyPictureAndFarPutsAreSkipped) {
  Picture p;
  GetImage(-100000, 0, 100000, 3, p);
  EXPECT_EQ(p.width, 0);
  EXPECT_TRUE(p.pixels.empty());
  PutImage(0, 0, p, PutMode::Copy);
  GetImage(0, 0, 9, 9, p);
  const uint64_t before = ScreenGeneration();
  PutImage(2147483000, 2147483000, p, PutMode::Or);
  PutImage(-2147483000, 5, p, PutMode::Copy);
  EXPECT_EQ(CountColour(0), kScreenWidth * kScreenHeight);
  EXPECT_GE(ScreenGeneration(), before);
}

}  // namespace

namespace {

TEST_F(Canvas, TwoColourRowsComeBackAsTheyWereAndRefuseAThirdColour) {
  // Lines in 15 on 12, pixel by pixel as they were; the other rows untouched.
  auto draw = [] {
    ClearScreen(3);
    SetFillColour(12);
    Bar(0, 31, 639, 479);
    SetColour(15);
    for (int i = 0; i < 40; ++i) Line(i * 16, 31, 639 - i * 7, 479);
    Circle(320, 240, 100);
  };
  draw();
  const std::string drawn = Area(0, 0, kScreenWidth, kScreenHeight);
  TwoColourRows rows;
  ASSERT_TRUE(GetTwoColourRows(31, 479, 12, 15, rows));
  // 479 - 31 + 1 = 449 rows, each 640 / 8 = 80 bytes at one bit a pixel.
  EXPECT_EQ(rows.bits.size(), 449u * 80u);
  ClearScreen(12);
  SetFillColour(3);
  Bar(0, 0, 639, 30);
  PutTwoColourRows(rows);
  EXPECT_EQ(Area(0, 0, kScreenWidth, kScreenHeight), drawn);
  // Any other colour anywhere in the rows, even one sharing bits with both.
  for (const int other : {0, 13, 14, 7}) {
    for (const int x : {0, 333, 639}) {
      draw();
      PutPixel(x, 300, other);
      EXPECT_FALSE(GetTwoColourRows(31, 479, 12, 15, rows)) << other << " at " << x;
      // The earlier success filled rows, so a refusal has to empty it.
      EXPECT_TRUE(rows.bits.empty());
    }
  }
  EXPECT_FALSE(GetTwoColourRows(0, 30, 12, 15, rows));   // the rows above are 3
  EXPECT_FALSE(GetTwoColourRows(31, 479, 12, 12, rows));
  EXPECT_FALSE(GetTwoColourRows(400, 480, 12, 15, rows));
}

}  // namespace
