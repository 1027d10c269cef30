// What the drawing tools show, through the editor itself: the line tool's
// and the line eraser's prompts, the rubber band's rounding, the picker's
// band and the rotation dialog's headings, and a placed text's picture.
#include "tests/support/editor_harness.h"

using namespace editor_run;

namespace {

TEST(Screens, LineToolPromptsAndTheEraserPrompt) {
  RunResult run = RunKirv(LineButton() + Snap("start.png") + Click(100, 100) + Snap("end.png") +
                          Click(100, 100, "right") + Click(100, 100, "right") + LineButton("right") +
                          Snap("eraser.png") + Click(300, 300, "right"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const PngImage start = Shot(run, "start.png"), end = Shot(run, "end.png"), eraser = Shot(run, "eraser.png");
  const Rgb blue(0, 0, 170), green(0, 170, 0);
  EXPECT_EQ(PixelAt(start, 52, 2), blue);
  EXPECT_EQ(PixelAt(start, 639, 29), blue);
  EXPECT_TEXT(start, 60, 10, "LEFT BUTT:", kLightCyan);
  EXPECT_TEXT(start, 148, 10, "Selects Start Point", kYellow);
  EXPECT_TEXT(start, 480, 10, "RIGHT BUTT:", kLightCyan);
  EXPECT_TEXT(start, 576, 10, "Exits", kYellow);
  EXPECT_EQ(PixelAt(end, 52, 2), green);
  EXPECT_TEXT(end, 60, 10, "LEFT BUTT:", kWhite);
  EXPECT_TEXT(end, 148, 10, "Selects End Point", kYellow);
  EXPECT_TEXT(end, 440, 10, "RIGHT BUTT:", kWhite);
  EXPECT_TEXT(end, 536, 10, "Redo Start", kYellow);
  EXPECT_EQ(PixelAt(eraser, 52, 2), kRed);
  EXPECT_TEXT(eraser, 60, 10, "Point to a SINGLE Line -- Hit LEFT Butt to ERASE it", kLightCyan);
  EXPECT_TEXT(eraser, 500, 10, "RIGHT BUTT: Exits", kLightGreen);
}

TEST(Screens, RubberBandRoundsHalvesToEven) {
  // From the pointer at (108, 104) to the start at (100, 100) the slope is
  // 1/2: x = 105 lands on 102.5 and x = 101 on 100.5, both taken down to
  // the even row.
  RunResult run = RunKirv(LineButton() + Click(100, 100) + "move 108 104\nwait 300\n" + Snap("band.png") +
                          Click(108, 104, "right") + Click(108, 104, "right"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const PngImage band = Shot(run, "band.png");
  const int rows[] = {100, 100, 101, 102, 102, 102, 103, 104, 104};   // x = 100..108
  for (int x = 100; x <= 107; ++x)
    for (int y = 99; y <= 103; ++y)
      EXPECT_EQ(PixelAt(band, x, y) == kWhite, y == rows[x - 100]) << x << "," << y;
}

TEST(Screens, PickerBandAndRotationDialogTexts) {
  RunResult run = RunKirv(SymButton() + Snap("picker.png") + Click(PickerCell(0)) + Snap("rotation.png") +
                          Click(RotationCell('R'), "right"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const PngImage picker = Shot(run, "picker.png"), rotation = Shot(run, "rotation.png");
  EXPECT_EQ(PixelAt(picker, 601, 0), kRed);
  EXPECT_EQ(PixelAt(picker, 639, 479), kRed);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_TEXT(picker, 608, 15 * k + 20, std::string(1, "SYMBOL"[k - 1]), kLightCyan);
    EXPECT_TEXT(picker, 627, 15 * k + 27, std::string(1, "SELECT"[k - 1]), kLightCyan);
  }
  EXPECT_TEXT(rotation, 150, 10, "SELECT SYMBOL ROTATION OR FLIP HORIZ", kLightCyan);
  EXPECT_TEXT(rotation, 235, 69, "ROTATE", kLightCyan);
  EXPECT_TEXT(rotation, 325, 69, "FLIP H", kLightCyan);
  EXPECT_TEXT(rotation, 260, 455, "Symbol # 1", kLightCyan);
  EXPECT_EQ(PixelAt(rotation, 230, 70), kRed);     // the ROTATE heading's face
  EXPECT_EQ(PixelAt(rotation, 320, 70), Rgb(0, 170, 0));
}

// The picture a placed text leaves is the text as the redraw draws it from
// its record, pixel for pixel.
TEST(Screens, PlacedTextCoincidesWithItsRedraw) {
  const std::string toBar = MoveTo(kBarRest) + "wait 300\n";
  RunResult run = RunKirv(PlaceText("ab12", 100, 200) + toBar + Snap("placed.png") + Click(300, 300) +
                          UndoButton() + toBar + Snap("redrawn.png"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const PngImage placed = Shot(run, "placed.png"), redrawn = Shot(run, "redrawn.png");
  int differ = 0;
  for (int y = 32; y < 480; ++y)
    for (int x = 0; x < 640; ++x) differ += !(PixelAt(placed, x, y) == PixelAt(redrawn, x, y));
  EXPECT_EQ(differ, 0);
  EXPECT_GT(CountColour(redrawn, 103, 198, 130, 206, kWhite), 30);
  EXPECT_EQ(CountColour(redrawn, 0, 32, 639, 197, kWhite), 0);
}

}  // namespace
