/*
 * Draws a symbol in its eight orientations, one to a cell, and captures a chosen cell as the
 * cursor picture that placement carries. The tests go from a small library to the symbol number,
 * the drawn cells and the capture, and read the outcome from the shared `currentItem`.
 */
#include <gtest/gtest.h>

#include "editor/schematic/picker.h"
#include "tests/editor_schematic/schematic_fixture.h"

namespace {

using RotationTest = SchematicTest;

void Capture(int16_t k, char o) {
  // The symbol number must be set before the cells are drawn, and the screen reset so that an
  // earlier symbol's pixels cannot enter the captured box.
  currentItem.symbolNumber = k;
  ResetGraphicsState();
  DrawRotationCells();
  int x0, y0;
  RotationCellOf(o, x0, y0);
  ASSERT_TRUE(CaptureRotationCell(x0, y0));
}

TEST_F(RotationTest, CellsOfTheLayout) {
  struct Case { char o; int x0, y0; };
  for (const Case& c : {Case{'R', 230, 100}, Case{'r', 320, 100}, Case{'U', 230, 185}, Case{'u', 320, 185},
                        Case{'L', 230, 270}, Case{'l', 320, 270}, Case{'D', 230, 355}, Case{'d', 320, 355}}) {
    int x0, y0;
    RotationCellOf(c.o, x0, y0);
    EXPECT_EQ(x0, c.x0) << c.o;
    EXPECT_EQ(y0, c.y0) << c.o;
  }
}

TEST_F(RotationTest, BoxIsWidenedToMultiplesOfFour) {
  // 10 pixels to either side of the origin: 12 after widening.
  LoadLibrary({{"BAR", {"12  4", "L-10  0 10  0", "L  0 -3  0  3"}}});
  Capture(1, 'R');
  // 12 on either side gives 24; the image includes both end columns and is 25 wide.
  EXPECT_EQ(currentItem.cursorWidth, 24);
  EXPECT_EQ(currentItem.cursorImage.width, 25);
  EXPECT_EQ(currentItem.cursorImage.height, 9);   // 3 above and below: 4 after widening
  EXPECT_EQ(currentItem.orientation, 'R');
  EXPECT_TRUE(currentItem.placementActive);
  Capture(1, 'D');
  EXPECT_EQ(currentItem.cursorImage.width, 9);
  EXPECT_EQ(currentItem.cursorImage.height, 25);
  EXPECT_EQ(currentItem.cursorWidth, 12);   // 8 is less than 10
  EXPECT_EQ(currentItem.orientation, 'D');
}

TEST_F(RotationTest, ASymbolThatLeavesItsCellEmptyIsNotCaptured) {
  LoadLibrary({{"FAR", {"04  4", "L 40 40 40 40"}}, {"NOTE", {"04  4", "* nothing to draw"}}});
  for (int16_t k : {1, 2}) {
    currentItem = CurrentItem();
    currentItem.symbolNumber = k;
    ResetGraphicsState();
    DrawRotationCells();
    EXPECT_FALSE(CaptureRotationCell(230, 100)) << k;
    EXPECT_FALSE(currentItem.placementActive) << k;
    EXPECT_EQ(currentItem.cursorWidth, 56) << k;
  }
}

TEST_F(RotationTest, RotWithATextCurrentItemOnlyBeeps) {
  LoadLibrary({{"BAR", {"12  4", "L-10  0 10  0"}}});
  currentItem.symbolNumber = 0;
  currentItem.placementActive = true;
  ResetGraphicsState();
  RotationDialog();
  // The reset screen is all zero, so a pixel drawn by the dialog would be counted.
  EXPECT_EQ(CountNonZero(), 0);
  EXPECT_TRUE(currentItem.placementActive);
}

}  // namespace
