/*
 * Tests how the global list of records and the screen follow each other: placing appends a record
 * and draws the cursor's picture, erasing overwrites a slot, undo lowers the count, and a redraw
 * builds the picture from the records. Most tests set up currentItem first, act, then compare the
 * records' text or the whole screen with one drawn by hand. The second fixture checks that a
 * redraw which may reuse the last picture equals one drawn afresh, whatever changed in between.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "editor/model/records.h"
#include "editor/model/symbol_file.h"
#include "editor/render/draw_target.h"
#include "editor/render/outline.h"
#include "editor/render/schematic_drawing.h"
#include "editor/schematic/schematic.h"
#include "tests/editor_schematic/schematic_fixture.h"

namespace {

class DrawingTest : public SchematicTest {
 protected:
  void SetUp() override {
    SchematicTest::SetUp();
    // The order gives the numbers the tests use: RES is symbol 1 and CAP symbol 2.
    LoadLibrary({{"RES", {"08  4", "L -8  0  8  0", "L  0 -4  0  4"}},
                 {"CAP", {"04  4", "L -4 -4 -4  4", "L  4 -4  4  4"}}});
  }
  // Makes a symbol the current item without the rotation dialog. The cursor's picture is left
  // alone, so a test that looks at the placed picture captures one itself.
  static void Choose(int16_t k, char o) {
    currentItem.symbolNumber = k;
    currentItem.symbolName = SymbolNameOf(k);
    currentItem.orientation = o;
    currentItem.placementActive = true;
  }
  static void ChooseText(const char* text) {
    // Symbol number 0 makes the current item a text.
    currentItem.symbolNumber = 0;
    currentItem.itemText = text;
    currentItem.placementActive = true;
  }
  static std::vector<std::string> Records() {
    std::vector<std::string> r;
    // Stops at the count, so records that undo left in later slots do not show up here.
    for (int i = 1; i <= schematic.count; ++i) r.push_back(schematic.elements[i].Str());
    return r;
  }
};

TEST_F(DrawingTest, PlacingAppendsTheRecordOfTheCurrentItem) {
  Choose(1, 'u');
  PlaceCurrentItem(40, 36);
  ChooseText("HELLO");
  PlaceCurrentItem(100, 200);
  EXPECT_EQ(Records(), (std::vector<std::string>{"RES      u  40  36", "T 100 197 HELLO       "}));
  EXPECT_TRUE(schematic.modified);
}

TEST_F(DrawingTest, PlacingOrDrawsTheCursorPicture) {
  ResetGraphicsState();
  SetColour(15);
  Line(0, 0, 4, 0);
  // The picture is five pixels of colour 15, x 0 to 4, taken from row 0. Placed at 100 it covers
  // 100..104, so the seven pixels read from 99 show one of background at each end.
  GetImage(0, 0, 4, 0, currentItem.cursorImage);
  ClearDrawingArea();
  Choose(1, 'R');
  PlaceCurrentItem(100, 100);
  EXPECT_EQ(Area(99, 100, 7, 1), "cfffffc\n");   // 15 | 12 is 15; 0 | 12 stays 12
}

TEST_F(DrawingTest, RedrawPutsTextTwoPixelsAboveTheClick) {
  ChooseText("AB");
  PlaceCurrentItem(100, 200);
  ResetGraphicsState();
  SetFillColour(12);
  Bar(0, 31, 639, 479);
  SetFont(Font::Stroked, 4);
  SetColour(15);
  // The click was at (100, 200): x moves 3 to the right and y 2 up.
  OutTextXY(103, 198, "AB");
  const std::vector<uint8_t> expected = Screen();
  // Clears the hand-drawn picture and its colours and font, so the redraw has to set up all of
  // them itself.
  ResetGraphicsState();
  EXPECT_TRUE(RedrawSchematic().complete);
  EXPECT_TRUE(Screen() == expected);
}

TEST_F(DrawingTest, RedrawDrawsLinesAndSymbolsFromTheirRecords) {
  AppendElement(LineRecord('H', 100, 100, 100));
  AppendElement(LineRecord('V', 200, 40, 60));
  AppendElement(SymbolRecord("CAP", 'U', 300, 300));
  // An erased record stays in the list and must draw nothing; the expected picture has no
  // counterpart for it.
  AppendElement(Element(kErasedRecord));
  ResetGraphicsState();
  SetFillColour(12);
  Bar(0, 31, 639, 479);
  SetColour(15);
  Line(100, 100, 200, 100);
  // The third number is a length and not an end point: 40 + 60 ends at y 100, as the H line's 100
  // + 100 ends at x 200.
  Line(200, 40, 200, 100);
  DrawSymbol(300, 300, 2, 'U', 0);
  const std::vector<uint8_t> expected = Screen();
  ResetGraphicsState();
  EXPECT_TRUE(RedrawSchematic().complete);
  EXPECT_TRUE(Screen() == expected);
  EXPECT_EQ(GetPixel(0, 30), 0);    // above the drawing area: untouched
  EXPECT_EQ(GetPixel(0, 31), 12);
}

TEST_F(DrawingTest, RightClickWithAnEmptyListDoesNothing) {
  EXPECT_TRUE(EraseAtPointer(100, 100).complete);
  EXPECT_FALSE(schematic.modified);
  EXPECT_EQ(schematic.count, 0);
}

TEST_F(DrawingTest, RightClickWithoutAMatchOnlyMarksModified) {
  Choose(1, 'R');
  AppendElement(SymbolRecord("RES", 'R', 100, 100));
  // Four pixels beside the symbol's position is no match. The drawing is marked modified all the
  // same, unlike with an empty list, where the flag stays false.
  EXPECT_TRUE(EraseAtPointer(104, 100).complete);
  EXPECT_TRUE(schematic.modified);
  EXPECT_EQ(Records(), std::vector<std::string>{"RES      R 100 100"});
}

TEST_F(DrawingTest, ErasesTextsAnywhereAndSymbolsOnlyOfTheCurrentSymbol) {
  AppendElement(SymbolRecord("CAP", 'R', 100, 100));
  AppendElement(SymbolRecord("RES", 'd', 100, 100));   // another orientation
  AppendElement(TextRecord(100, 100, "X"));
  AppendElement(TextRecord(100, 100, "X"));
  Choose(1, 'R');
  // One click erases one record, the first in the list that matches. The orientation is not
  // compared, so the RES placed as 'd' goes although 'R' is current.
  EXPECT_TRUE(EraseAtPointer(100, 100).complete);   // RES: the CAP before it stays
  EXPECT_EQ(schematic.elements[1].Str(), "CAP      R 100 100");
  EXPECT_EQ(schematic.elements[2].Str(), "  ERASED");
  EXPECT_TRUE(EraseAtPointer(100, 100).complete);   // the earlier text
  EXPECT_EQ(schematic.elements[3].Str(), "  ERASED");
  EXPECT_EQ(schematic.elements[4].Str(), "T 100  97 X           ");
  EXPECT_TRUE(EraseAtPointer(100, 100).complete);
  EXPECT_EQ(schematic.elements[4].Str(), "  ERASED");
  EXPECT_EQ(schematic.elements[1].Str(), "CAP      R 100 100");
  // Erasing writes the erased record into the slot and never shortens the list, so the numbers of
  // the other records hold.
  EXPECT_EQ(schematic.count, 4);
}

TEST_F(DrawingTest, UndoWalksBackAndLeavesOldRecordsInTheirSlots) {
  EXPECT_TRUE(UndoLast().complete);   // empty: nothing changes
  EXPECT_EQ(schematic.count, 0);
  EXPECT_FALSE(schematic.modified);
  Choose(1, 'R');
  PlaceCurrentItem(100, 100);
  PlaceCurrentItem(200, 200);
  EXPECT_TRUE(EraseAtPointer(100, 100).complete);
  // Cleared by hand because placing and erasing set it; the check below then shows that undo does
  // not set it again.
  schematic.modified = false;
  EXPECT_TRUE(UndoLast().complete);   // takes the last record, not the erased one
  EXPECT_EQ(Records(), std::vector<std::string>{"  ERASED"});
  // Undo only lowers the count. The old record stays in slot 2 until the next placing writes over
  // it.
  EXPECT_EQ(schematic.elements[2].Str(), "RES      R 200 200");
  EXPECT_FALSE(schematic.modified);
  PlaceCurrentItem(300, 300);
  EXPECT_EQ(Records(), (std::vector<std::string>{"  ERASED", "RES      R 300 300"}));
}

TEST_F(DrawingTest, PlacingIntoAFullListIsRefused) {
  for (int i = 0; i < kMaxElements; ++i) AppendElement(LineRecord('H', 4, 40, 4));
  Choose(1, 'R');
  ResetGraphicsState();
  GetImage(0, 0, 20, 20, currentItem.cursorImage);
  const std::vector<uint8_t> before = Screen();
  PlaceCurrentItem(100, 100);
  EXPECT_EQ(schematic.count, kMaxElements);
  // The list was filled through AppendElement, which does not set the flag, so it would be true
  // only if the refused placing had set it.
  EXPECT_FALSE(schematic.modified);
  EXPECT_TRUE(Screen() == before);
}

// A redraw of a drawing unchanged since the last one puts back the picture
// that one drew; these compare it with the same redraw drawn afresh, through
// a copy of the framebuffer target (a redraw through any other target is
// never kept), after each kind of change, and what a later bar and text
// come out as (the fill colour and font the redraw left).
class RedrawAgainTest : public SchematicTest {
 protected:
  void SetUp() override {
    SchematicTest::SetUp();
    // BOX is a closed square that holds its fill. CUP has no line along its top, from (-6,-6) to
    // (6,-6), so its fill runs out over the screen. In BOWL the two literals join into one line,
    // with the arc's angles 180 and 360 followed by the radius 10.
    LoadLibrary({{"BOX", {"06  6", "L -6 -6  6 -6", "L  6 -6  6  6", "L  6  6 -6  6", "L -6  6 -6 -6", "F  0  0"}},
                 {"CUP", {"06  6", "L -6 -6 -6  6", "L -6  6  6  6", "L  6  6  6 -6", "F  0  0"}},
                 {"BOWL", {"10 10", "A  0  0180360" "10", "C  0  0  3"}}});
  }
  static std::vector<uint8_t> Redraw(void (*rowsAbove)(), bool afresh) {
    ResetGraphicsState();
    rowsAbove();
    DrawTarget fresh = kFramebufferTarget;
    if (afresh) SetDrawTarget(&fresh);
    EXPECT_TRUE(DrawSchematic().complete);
    // The target is a local variable, so the global pointer to it must be dropped before this
    // function returns; the bar and text then go to the ordinary framebuffer.
    SetDrawTarget(nullptr);
    Bar(600, 5, 602, 7);
    OutTextXY(560, 5, "Ag");
    return Screen();
  }
};

TEST_F(RedrawAgainTest, IsTheRedrawDrawnAfreshWhateverChanged) {
  // One drawing whose cup spills its fill over the whole screen up to the
  // lines of colour 15, one that stays below the rows above the area.
  const std::vector<std::vector<Element>> kDrawings = {
      {SymbolRecord("CUP", 'R', 300, 40), SymbolRecord("BOX", 'R', 100, 300)},
      {SymbolRecord("BOWL", 'R', 100, 24), SymbolRecord("BOX", 'L', 300, 300), TextRecord(20, 40, "AB"),
       LineRecord('H', 10, 100, 50)},
  };
  auto rows = [] {
    SetFillColour(6);
    Bar(0, 0, 639, 30);
    SetColour(15);
    Line(0, 10, 639, 10);
  };
  // The line of colour 15 lies at row 20 instead of 10. A fill that spills upwards stops at
  // another place, so a kept picture may not be reused when only these rows have changed.
  auto otherRows = [] {
    SetFillColour(3);
    Bar(0, 0, 639, 30);
    SetColour(15);
    Line(0, 20, 639, 20);
  };
  struct Change {
    const char* what;
    // Plain function pointers: the lambdas convert to them because they capture nothing and reach
    // the drawing and the library through globals.
    void (*change)();
    void (*rowsAbove)();
  };
  const Change kChanges[] = {
      {"nothing", [] {}, rows},
      {"the rows above", [] {}, otherRows},
      {"a record", [] { schematic.elements[2] = SymbolRecord("BOX", 'R', 200, 200); }, rows},
      {"a symbol's line", [] { outlineTable->lines[SymbolFirstLine(1) + 1] = OutlineLine("L -6 -6  6  6"); }, rows},
      {"the library's index", [] { std::swap(symbolIndex.entries[1], symbolIndex.entries[3]); }, rows},
  };
  for (const std::vector<Element>& drawing : kDrawings)
    for (const Change& c : kChanges) {
      // Two of the changes alter the loaded library, so it is read again for every pair of drawing
      // and change.
      ASSERT_EQ(Load(), "");
      ResetSchematicTable();
      for (const Element& e : drawing) AppendElement(e);
      // The result is not needed: this redraw is there to leave a picture that the next one could
      // put back.
      Redraw(rows, false);
      c.change();
      const std::vector<uint8_t> again = Redraw(c.rowsAbove, false);
      EXPECT_TRUE(again == Redraw(c.rowsAbove, true)) << c.what << " with " << drawing[0].Str();
      // Once more without a further change, now that the changed drawing has been redrawn and its
      // own picture may be the one put back.
      EXPECT_TRUE(Redraw(c.rowsAbove, false) == Redraw(c.rowsAbove, true)) << c.what << ", twice";
    }
}

}  // namespace
