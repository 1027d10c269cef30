#include <gtest/gtest.h>

#include "editor/model/symbol_file.h"
#include "editor/render/outline.h"
#include "tests/editor_schematic/schematic_fixture.h"

namespace {

using OutlineTest = SchematicTest;

struct MapCase { char orientation; int x1, y1, x2, y2; };

// L 10 20 30 40 of a symbol with W = 5 and H = 7, drawn at (100, 100).
TEST_F(OutlineTest, LineEndsInEveryOrientation) {
  LoadLibrary({{"LN", {"05 07", "L 10 20 30 40"}}});
  const MapCase cases[] = {
      {'R', 115, 127, 135, 147}, {'U', 127, 95, 147, 75},  {'L', 95, 87, 75, 67},
      {'D', 87, 115, 67, 135},   {'r', 95, 127, 75, 147},  {'u', 87, 95, 67, 75},
      {'l', 115, 87, 135, 67},   {'d', 127, 115, 147, 135},
  };
  for (const MapCase& c : cases) {
    ResetGraphicsState();
    Line(c.x1, c.y1, c.x2, c.y2);
    const std::vector<uint8_t> expected = Screen();
    ResetGraphicsState();
    DrawSymbol(100, 100, 1, c.orientation, 0);
    EXPECT_TRUE(Screen() == expected) << c.orientation;
    EXPECT_EQ(GetPixel(c.x1, c.y1), 15) << c.orientation;
    EXPECT_EQ(GetPixel(c.x2, c.y2), 15) << c.orientation;
  }
}

TEST_F(OutlineTest, OriginOverridePutsTheOriginAtTheGivenDistance) {
  LoadLibrary({{"DOT", {"05 07", "L  0  0  0  0"}}});
  for (char o : {'R', 'U', 'l', 'd'}) {
    ResetGraphicsState();
    DrawSymbol(60, 120, 1, o, 29);
    EXPECT_EQ(GetPixel(89, 149), 15) << o;
    EXPECT_EQ(CountNonZero(), 1) << o;
  }
}

struct ArcCase { char orientation; int a, b, start, end; };

TEST(ArcAngles, TurningAndMirroring) {
  const ArcCase cases[] = {
      {'R', 0, 90, 0, 90},     {'U', 0, 90, 90, 180},   {'L', 0, 90, 180, 270},
      {'D', 0, 90, 270, 0},    {'r', 0, 90, 90, 180},   {'u', 0, 90, 0, 90},
      {'l', 0, 90, 270, 360},  {'d', 0, 90, 180, 270},
      {'l', 270, 90, 270, 450},                      // the right half onto itself
      {'R', 270, 90, 270, 90}, {'U', 300, 30, 30, 120},
      {'r', 270, 360, 180, 270},
      // A whole circle stays whole in every orientation.
      {'R', 0, 360, 0, 360},   {'U', 0, 360, 90, 450},  {'D', 0, 360, 270, 630},
      {'r', 0, 360, 180, 540}, {'u', 0, 360, 90, 450},
      // Angles from a damaged file fold into 0..360.
      {'R', -90, 0, 270, 0},   {'R', 450, 540, 90, 180},
      // A damaged letter turns and mirrors nothing, as its points do.
      {'x', 0, 90, 0, 90},     {'?', 270, 360, 270, 360},
  };
  for (const ArcCase& c : cases) {
    int start = -1, end = -1;
    TurnArc(c.orientation, c.a, c.b, start, end);
    EXPECT_EQ(start, c.start) << c.orientation << ' ' << c.a << ".." << c.b;
    EXPECT_EQ(end, c.end) << c.orientation << ' ' << c.a << ".." << c.b;
  }
}

TEST_F(OutlineTest, ArcIsDrawnWithTheTurnedAngles) {
  // A quarter arc of radius 10 about the origin, upper right as drawn.
  LoadLibrary({{"ARC", {"12 12", "A  0  0  0 9010"}}});
  struct Case { char orientation; int start, end; };
  for (const Case& c : std::vector<Case>{{'R', 0, 90}, {'U', 90, 180}, {'r', 90, 180}, {'u', 0, 90},
                                         {'D', 270, 360}, {'d', 180, 270}}) {
    ResetGraphicsState();
    Arc(112, 112, c.start, c.end, 10);
    const std::vector<uint8_t> expected = Screen();
    ResetGraphicsState();
    DrawSymbol(100, 100, 1, c.orientation, 0);
    EXPECT_TRUE(Screen() == expected) << c.orientation;
  }
}

TEST_F(OutlineTest, CircleAndItsRadiusColumns) {
  LoadLibrary({{"CIR", {"20 20", "C  3 -2 12"}}});
  ResetGraphicsState();
  Circle(123, 118, 12);
  const std::vector<uint8_t> expected = Screen();
  ResetGraphicsState();
  DrawSymbol(100, 100, 1, 'R', 0);
  EXPECT_TRUE(Screen() == expected);
}

TEST_F(OutlineTest, FillIsSeededThenBoundedByColourFifteen) {
  // A square, filled from inside; and a square split by a line through its
  // middle, filled from a seed on that line: clearing the seed pixel first
  // lets that fill start, and it reaches both halves.
  const std::vector<std::string> square = {"08 08", "L -5 -5  5 -5", "L  5 -5  5  5", "L  5  5 -5  5",
                                           "L -5  5 -5 -5"};
  std::vector<std::string> inside = square, onLine = square;
  inside.push_back("F  2  2");
  onLine.push_back("L  0 -5  0  5");
  onLine.push_back("F  0  0");
  LoadLibrary({{"BOX", inside}, {"SPLIT", onLine}});
  for (int16_t k : {1, 2}) {
    ResetGraphicsState();
    SetFillColour(12);
    Bar(0, 0, 200, 200);
    SetColour(15);
    DrawSymbol(100, 100, k, 'R', 0);
    for (int x = 104; x <= 112; ++x)
      for (int y = 104; y <= 112; ++y) ASSERT_EQ(GetPixel(x, y), 15) << k << ' ' << x << ',' << y;
    EXPECT_EQ(GetPixel(102, 108), 12) << k;
    EXPECT_EQ(GetPixel(114, 108), 12) << k;
    EXPECT_EQ(GetPixel(108, 102), 12) << k;
    EXPECT_EQ(GetPixel(0, 0), 12) << k;
  }
}

TEST_F(OutlineTest, FillStopsAtAnyColourFifteenOnTheScreen) {
  LoadLibrary({{"SEED", {"08 08", "F  0  0"}}});
  ResetGraphicsState();
  SetColour(15);
  Rectangle(100, 100, 116, 116);   // not the symbol's own outline
  DrawSymbol(100, 100, 1, 'R', 0);
  EXPECT_EQ(GetPixel(101, 101), 15);
  EXPECT_EQ(GetPixel(115, 115), 15);
  EXPECT_EQ(GetPixel(99, 108), 0);
  EXPECT_EQ(GetPixel(117, 108), 0);
}

TEST_F(OutlineTest, OnlyUpperCaseLettersDraw) {
  LoadLibrary({{"NOTE", {"05 05", " L 1 1 3 3", "l  1  1  3  3", "* a note", "", "L  0  0  0  0"}}});
  ResetGraphicsState();
  DrawSymbol(100, 100, 1, 'R', 0);
  EXPECT_EQ(GetPixel(105, 105), 15);
  EXPECT_EQ(CountNonZero(), 1);
}

TEST_F(OutlineTest, DrawingNeverReadsPastTheSymbol) {
  LoadLibrary({{"ONE", {"05 05", "L  0  0  0  0"}}, {"TWO", {"05 05", "L  1  1  1  1"}}});
  ResetGraphicsState();
  DrawSymbol(100, 100, 1, 'R', 0);
  EXPECT_EQ(CountNonZero(), 1);
  DrawSymbol(100, 100, 0, 'R', 0);   // no symbol 0, no symbol 3: nothing
  DrawSymbol(100, 100, 3, 'R', 0);
  EXPECT_EQ(CountNonZero(), 1);
}

// A table line rewritten in its slot, longer, shorter over the old bytes
// or back as it was, draws as it reads now.
TEST_F(OutlineTest, ALineRewrittenInItsSlotDrawsAsItReadsNow) {
  LoadLibrary({{"ONE", {"05 05", "L  0  0  4  0"}}});
  const int slot = SymbolFirstLine(1) + 1;
  const char* kTexts[] = {"L  0  0  0  4", "L  0  0", "L  0  0  0  4", "C  0  0  3", "L  0  0  4  0"};
  for (const char* text : kTexts) {
    DrawSymbol(100, 100, 1, 'R', 0);
    outlineTable->lines[slot].Assign(text);   // over the old bytes, as a table is read
    ResetGraphicsState();
    DrawSymbol(100, 100, 1, 'R', 0);
    const std::vector<uint8_t> drawn = Screen();
    ResetGraphicsState();
    DrawOutlineLine(text, int(std::string_view(text).size()), OutlineDrawing{105, 105, 1, 'R'});
    EXPECT_TRUE(Screen() == drawn) << text;
  }
}

TEST(OutlineProblems, RadiiAndAngles) {
  EXPECT_EQ(OutlineLineProblem("A  0  0  0 9010"), nullptr);
  EXPECT_EQ(OutlineLineProblem("A  0  0  0 360 5"), nullptr);
  EXPECT_NE(OutlineLineProblem("A  0  0  0 90-1"), nullptr);
  EXPECT_NE(OutlineLineProblem("A  0  0-90 90 5"), nullptr);
  EXPECT_NE(OutlineLineProblem("A  0  0  0361 5"), nullptr);
  EXPECT_NE(OutlineLineProblem("C  0  0 -4"), nullptr);
  EXPECT_EQ(OutlineLineProblem("L -5 -5  5  5"), nullptr);
  EXPECT_EQ(OutlineLineProblem("F -1 -1"), nullptr);
  EXPECT_EQ(OutlineLineProblem("L  0  0-90-99-9"), nullptr);   // only arcs and circles have limits
  EXPECT_NE(OutlineLineProblem("A  0  0  0 90-1 and more"), nullptr);
  EXPECT_EQ(OutlineLineProblem("C  0  0  3-1"), nullptr);
  EXPECT_EQ(OutlineLineProblem(""), nullptr);
}

}  // namespace
