/*
 * Checks the fixed-column text records a drawing is made of, in both directions: the writers'
 * exact columns, then the decoders' fields. The kind of a record is settled from its first
 * characters, and that decides which columns hold the numbers. The erasers have their own readings
 * of the same records, tested apart from the common decoder. The last test fills the global list
 * to its limit.
 */
#include <gtest/gtest.h>

#include "editor/model/records.h"
#include "editor/model/schematic_table.h"

namespace {

TEST(Records, SymbolPlacementColumns) {
  // The name fills columns 1-8, the orientation stands in column 10, x in 12-14 and y in 16-18,
  // the numbers set to the right.
  EXPECT_EQ(SymbolRecord("RES", 'u', 40, 36).Str(), "RES      u  40  36");
  EXPECT_EQ(SymbolRecord("OPAMP741", 'R', 636, 476).Str(), "OPAMP741 R 636 476");
}

TEST(Records, TextStoresYMinusThreeAndPadsTheText) {
  const Element e = TextRecord(100, 200, "AB");
  EXPECT_EQ(e.Str(), "T 100 197 AB          ");
  EXPECT_EQ(e.Length(), 22);
  EXPECT_EQ(TextRecord(4, 36, "TWELVE CHARS").Str(), "T   4  33 TWELVE CHARS");
}

TEST(Records, LineColumns) {
  EXPECT_EQ(LineRecord('H', 100, 100, 100).Str(), "H  100 100 100");
  EXPECT_EQ(LineRecord('V', 200, 40, 60).Str(), "V  200  40  60");
  EXPECT_EQ(LineRecord('H', 4, 36, 0).Str(), "H    4  36   0");
}

TEST(Records, KindTable) {
  struct Case { const char* record; ElementKindValue kind; };
  // A blank first column, or no characters at all, means erased. T, H and V count as text or line
  // only with a blank after them, so TR and HV are symbols, and so is a lower-case t.
  const Case cases[] = {
      {"  ERASED", ElementKindValue::Erased},
      {"", ElementKindValue::Erased},
      {" anything", ElementKindValue::Erased},
      {"T 100 197 AB          ", ElementKindValue::Text},
      {"H  100 100 100", ElementKindValue::Line},
      {"V  200  40  60", ElementKindValue::Line},
      {"RES      u  40  36", ElementKindValue::Symbol},
      {"TR       R  40  36", ElementKindValue::Symbol},
      {"HV       R  40  36", ElementKindValue::Symbol},
      {"t 100 197 lower", ElementKindValue::Symbol},
  };
  for (const Case& c : cases) EXPECT_EQ(ElementKind(Element(c.record)), c.kind) << '"' << c.record << '"';
}

TEST(Records, SymbolNameIsColumnsOneToEightWithoutSpaces) {
  EXPECT_EQ(RecordSymbolName(Element("RES      u  40  36")).Str(), "RES");
  EXPECT_EQ(RecordSymbolName(Element("OPAMP741 R 636 476")).Str(), "OPAMP741");
}

// The decoder on records a file may hold: every field as the redraw, the
// print job and the erasers read it, malformed numbers as 0.
TEST(Records, DecoderTable) {
  using K = ElementKindValue;
  struct Case {
    const char* record;
    K kind;
    int x, y, length;
    char direction, orientation;
    const char* name;
    const char* text;
  };
  // Spaces inside a number's columns drop out: in "T 1 2 3 4 5" x is columns 3-5, "1 2", giving
  // 12, y is columns 7-9, giving 34, and the text starts at column 11. A bad number spoils its own
  // field alone, so "x4" gives y 0 while the length after it is still 12. Columns past the end of
  // a record read as 0, '\0' or empty.
  const Case cases[] = {
      {"RES      u  40  36", K::Symbol, 40, 36, 0, '\0', 'u', "RES", ""},
      {"OPAMP741 R 636 476", K::Symbol, 636, 476, 0, '\0', 'R', "OPAMP741", ""},
      {"R E S    R  40  36", K::Symbol, 40, 36, 0, '\0', 'R', "RES", ""},
      {"RES      R1000  36", K::Symbol, 0, 36, 0, '\0', 'R', "RES", ""},   // x is columns 12-14
      {"RES      R  -4 4x6", K::Symbol, -4, 0, 0, '\0', 'R', "RES", ""},
      {"RES", K::Symbol, 0, 0, 0, '\0', '\0', "RES", ""},
      {"T12345678", K::Symbol, 0, 0, 0, '\0', '\0', "T1234567", ""},
      {"T 100 197 AB          ", K::Text, 100, 197, 0, '\0', '\0', "", "AB"},
      {"T   4  33 A B   ", K::Text, 4, 33, 0, '\0', '\0', "", "A B"},
      {"T 100", K::Text, 100, 0, 0, '\0', '\0', "", ""},
      {"T 1 2 3 4 5", K::Text, 12, 34, 0, '\0', '\0', "", "5"},
      {"H  100 100 100", K::Line, 100, 100, 100, 'H', '\0', "", ""},
      {"V 1000 100  20", K::Line, 1000, 100, 20, 'V', '\0', "", ""},
      {"H 5", K::Line, 5, 0, 0, 'H', '\0', "", ""},
      {"V  -8  x4  12", K::Line, -8, 0, 12, 'V', '\0', "", ""},
      {"  ERASED", K::Erased, 0, 0, 0, '\0', '\0', "", ""},
      {"", K::Erased, 0, 0, 0, '\0', '\0', "", ""},
  };
  for (const Case& c : cases) {
    const ElementFields f = DecodeElement(Element(c.record));
    EXPECT_EQ(f.kind, c.kind) << '"' << c.record << '"';
    EXPECT_EQ(f.x, c.x) << '"' << c.record << '"';
    EXPECT_EQ(f.y, c.y) << '"' << c.record << '"';
    EXPECT_EQ(f.length, c.length) << '"' << c.record << '"';
    EXPECT_EQ(f.direction, c.direction) << '"' << c.record << '"';
    EXPECT_EQ(f.orientation, c.orientation) << '"' << c.record << '"';
    EXPECT_EQ(f.symbolName.Str(), c.name) << '"' << c.record << '"';
    EXPECT_EQ(f.text.Str(), c.text) << '"' << c.record << '"';
  }
}

// The right-click eraser reads every record that is not a text as a symbol
// placement; the line eraser reads a line's last three digits of each number.
TEST(Records, TheErasersReadings) {
  struct Case { const char* record; const char* name; char orientation; int x, y; };
  // The symbol's columns laid over a line: "H  100 100 100" has "H  100 1" in columns 1-8, which
  // is H1001 without spaces, a 0 in column 10, and its length in columns 12-14 taken for x. The
  // record ends there, so y is 0.
  const Case asSymbol[] = {
      {"  ERASED", "ERASED", '\0', 0, 0},
      {"H  100 100 100", "H1001", '0', 100, 0},
      {"V  200  40  60", "V200", '0', 60, 0},
  };
  for (const Case& c : asSymbol) {
    const ElementFields f = DecodeAsSymbol(Element(c.record));
    EXPECT_EQ(f.symbolName.Str(), c.name) << c.record;
    EXPECT_EQ(f.orientation, c.orientation) << c.record;
    EXPECT_EQ(f.x, c.x) << c.record;
    EXPECT_EQ(f.y, c.y) << c.record;
  }
  const ElementFields wide = DecodeLineForEraser(Element("V 1000 100  20"));
  EXPECT_EQ(wide.kind, ElementKindValue::Line);
  EXPECT_EQ(wide.direction, 'V');
  // Columns 4-6 of "V 1000 100  20" are "000", so x is 0 here, where DecodeElement gives 1000.
  EXPECT_EQ(wide.x, 0);
  EXPECT_EQ(wide.y, 100);
  EXPECT_EQ(wide.length, 20);
  const ElementFields written = DecodeLineForEraser(LineRecord('H', 636, 476, 999));
  EXPECT_EQ(written.x, 636);
  EXPECT_EQ(written.y, 476);
  EXPECT_EQ(written.length, 999);
  EXPECT_EQ(DecodeLineForEraser(Element("HV       R  40  36")).kind, ElementKindValue::Symbol);
}

TEST(Records, TextCornerIsTwoAboveTheClick) {
  int x = 0, y = 0;
  TextCorner(DecodeElement(TextRecord(100, 200, "AB")), x, y);
  // The record stores y as 197 for a click at 200. The corner lies 3 to the right of the stored x
  // and 1 below the stored y: 103 and 198.
  EXPECT_EQ(x, 103);
  EXPECT_EQ(y, 198);
}

TEST(Records, AppendRefusesTheFiveHundredAndFirst) {
  ResetSchematicTable();
  // Each record carries its own number as x, so the check of the last slot can tell that the
  // refused record did not overwrite number 500.
  for (int i = 1; i <= kMaxElements; ++i) ASSERT_TRUE(AppendElement(LineRecord('H', i, 40, 1)));
  EXPECT_FALSE(AppendElement(Element("T   4  33 ONE TOO MANY")));
  EXPECT_EQ(schematic.count, kMaxElements);
  EXPECT_EQ(schematic.elements[kMaxElements].Str(), LineRecord('H', 500, 40, 1).Str());
  // The list is global, so it is emptied again for whatever test runs next.
  ResetSchematicTable();
}

}  // namespace
