/*
 * Checks the fixed-column text records that describe a drawing's elements: how symbols, texts and
 * lines are encoded, and how the kind and the symbol name are read back from the columns. The last
 * test fills the shared `schematic` table, so it resets that state before and after itself.
 */
#include <gtest/gtest.h>

#include "editor/schematic/element_records.h"
#include "editor/schematic/schematic.h"

namespace {

TEST(Records, SymbolPlacementColumns) {
  EXPECT_EQ(SymbolRecord("RES", 'u', 40, 36).Str(), "RES      u  40  36");
  EXPECT_EQ(SymbolRecord("OPAMP741", 'R', 636, 476).Str(), "OPAMP741 R 636 476");
}

TEST(Records, TextStoresYMinusThreeAndPadsTheText) {
  const Element e = TextRecord(100, 200, "AB");
  EXPECT_EQ(e.Str(), "T 100 197 AB          ");
  // Ten columns of letter and coordinates plus a text field of 12 make 22, for "AB" and for the
  // full twelve characters alike.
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
  // T, H and V name a kind when a space follows, so TR and HV are symbols; a leading space or an
  // empty record means erased.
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

TEST(Records, AppendRefusesTheFiveHundredAndFirst) {
  ResetSchematicState();
  for (int i = 1; i <= kMaxElements; ++i) ASSERT_TRUE(AppendElement(LineRecord('H', i, 40, 1)));
  EXPECT_FALSE(AppendElement(Element("T   4  33 ONE TOO MANY")));
  EXPECT_EQ(schematic.count, kMaxElements);
  // Elements are numbered from 1, so the last accepted record is at kMaxElements itself and must
  // survive the refused append.
  EXPECT_EQ(schematic.elements[kMaxElements].Str(), LineRecord('H', 500, 40, 1).Str());
  ResetSchematicState();
}

}  // namespace
