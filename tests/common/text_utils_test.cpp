/*
 * Pins down the text helpers with tables of cases: padding, upper-casing, stripping, number
 * conversion both ways, fixed-column fields and the capacity of short strings, then the text
 * screen's attribute and centring sums. A number field combines several of them: its columns are
 * cut from the record, lose their spaces and are read as TextToInt reads them.
 */
#include "common/text_utils.h"

#include <gtest/gtest.h>

struct JustifyCase { const char* text; int width; char fill; bool right; const char* expected; };

TEST(TextUtils, Justify) {
  // Text longer than the width loses its right end even when right-justified: "12345" in 4 gives
  // "1234", not "2345".
  const JustifyCase cases[] = {
      {"12345", 4, ' ', true, "1234"},
      {"7", 4, ' ', true, "   7"},
      {"", 3, '0', true, "000"},
      {"ABC", 3, ' ', true, "ABC"},
      {"AB", 0, ' ', false, ""},
      {"AB", 5, '.', false, "AB..."},
      {"ABCDEF", 3, '.', false, "ABC"},
  };
  for (const JustifyCase& c : cases) {
    Text got = c.right ? RightJustify(c.text, c.width, c.fill) : LeftJustify(c.text, c.width, c.fill);
    EXPECT_EQ(got.Str(), c.expected) << c.text << " width " << c.width;
  }
  EXPECT_EQ(LeftJustify("X", 255, ' ').Length(), 255);
}

TEST(TextUtils, UpperCaseOnlyLetters) {
  EXPECT_EQ(UpperCase("abz AZ09_{}~ä").Str(), "ABZ AZ09_{}~ä");
}

struct StripCase { char mode; char ch; const char* text; const char* expected; };

TEST(TextUtils, StripCharModes) {
  // The mode letter works in either case: A strips everywhere, B at both ends, L and R at one end.
  // An unknown mode such as 'x' returns the text unchanged.
  const StripCase cases[] = {
      {'A', ' ', "  A B  ", "AB"},
      {'a', ' ', "  A B  ", "AB"},
      {'B', ' ', "   ", ""},
      {'b', ' ', "  A B  ", "A B"},
      {'L', ' ', "  A B  ", "A B  "},
      {'R', ' ', "  A B  ", "  A B"},
      {'r', '0', "1000", "1"},
      {'x', ' ', "  A  ", "  A  "},
      {'A', 'a', "aaa", ""},
      {'L', ' ', "", ""},
  };
  for (const StripCase& c : cases)
    EXPECT_EQ(StripChar(c.mode, c.ch, c.text).Str(), c.expected) << c.mode << " '" << c.text << "'";
}

TEST(TextUtils, IntToText) {
  EXPECT_EQ(IntToText(0).Str(), "0");
  EXPECT_EQ(IntToText(-5).Str(), "-5");
  EXPECT_EQ(IntToText(123456).Str(), "123456");
  // The smallest value has no positive counterpart in 32 bits, so a conversion that merely negates
  // it would overflow.
  EXPECT_EQ(IntToText(INT32_MIN).Str(), "-2147483648");
  EXPECT_EQ(IntToText(INT32_MAX).Str(), "2147483647");
}

struct NumberCase { const char* text; int expected; };

TEST(TextUtils, TextToInt) {
  // Leading spaces are accepted, trailing ones make the result 0. A number that fits 32 bits keeps
  // its low 16 bits as a signed value: 40000 - 65536 = -25536, and 2147483647 gives -1. One too
  // large for 32 bits, such as 99999999999, gives 0.
  const NumberCase cases[] = {
      {"", 0},          {" 12", 12},      {"12 ", 0},        {"-5", -5},
      {"+7", 7},        {"$1F", 31},      {"$1f", 31},       {"-$10", -16},
      {"40000", -25536}, {"65536", 0},     {"32767", 32767},  {"-32768", -32768},
      {"-", 0},         {"+", 0},         {"$", 0},          {"-$", 0},
      {"2147483647", -1}, {"2147483648", 0}, {"99999999999", 0}, {"$7FFFFFFF", -1},
      {"$80000000", 0},  {"1 2", 0},       {"12a", 0},        {"   ", 0},
      {"--5", 0},       {" -5", -5},      {"- 5", 0},        {"$G", 0},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(TextToInt(c.text), c.expected) << "'" << c.text << "'";
}

TEST(TextUtils, ReadNumberField) {
  //                 123456789012
  const Text record("AMP    12 -3");
  EXPECT_EQ(ReadNumberField(record, 5, 5), 12);
  EXPECT_EQ(ReadNumberField(record, 10, 3), -3);
  EXPECT_EQ(ReadNumberField(record, 10, 10), -3);  // fewer columns when the text is shorter
  EXPECT_EQ(ReadNumberField(record, 1, 3), 0);     // malformed
  EXPECT_EQ(ReadNumberField(record, 4, 3), 0);     // empty
  EXPECT_EQ(ReadNumberField(record, 20, 3), 0);    // past the end
  // TextToInt alone gives 0 for "1 2"; here the inner space goes first, which leaves "12".
  EXPECT_EQ(ReadNumberField(" 1 2 ", 1, 5), 12);   // every space removed
}

// On a view it reads as on the Text of the same characters, which is
// the columns, spaces removed, read as TextToInt reads them.
TEST(TextUtils, ReadNumberFieldOfAView) {
  // At 261 characters this goes beyond 255, so the fields at columns 255 and 256 compare the two
  // forms around that length.
  const std::string longer = std::string(260, '1') + "9";
  const struct {
    std::string text;
    int column, width;
  } cases[] = {{"AMP    12 -3", 5, 5}, {"AMP    12 -3", 10, 10}, {"AMP    12 -3", 1, 3}, {"AMP    12 -3", 4, 3},
               {"AMP    12 -3", 20, 3}, {"AMP    12 -3", 0, 3}, {"AMP    12 -3", 5, 0}, {" 1 2 ", 1, 5},
               {"L-16  0-12  0", 2, 3}, {"A  0  4  018010", 14, 2}, {"$ F", 1, 3}, {"- $1F", 1, 5},
               {"+ 7", 1, 3}, {"99999", 1, 5}, {"2147483648", 1, 10}, {"", 1, 1}, {longer, 255, 5}, {longer, 256, 5},
               {"5-", 1, 2}, {"--5", 1, 3}, {"+-5", 1, 3}, {"-", 1, 1}, {" + ", 1, 3}, {" - 5", 1, 4},
               {"1234567890", 1, 10}, {"-123456789", 1, 10}, {"000000000012", 1, 12}, {"99999999999", 1, 11},
               {"12.5", 1, 4}, {"7x", 1, 2}, {"$1F", 1, 3}, {"-32768", 1, 6}, {"65535", 1, 5}};
  for (const auto& c : cases) {
    const Text text(c.text);
    EXPECT_EQ(ReadNumberFieldOf(c.text, c.column, c.width), ReadNumberField(text, c.column, c.width)) << c.text;
    // These cases have no field to cut: column 0 would wrap to a huge start, and substr throws
    // when the start lies past the end.
    if (c.column < 1 || c.width <= 0 || c.column > text.Length()) continue;
    const Text field(text.View().substr(size_t(c.column - 1), size_t(c.width)));
    EXPECT_EQ(ReadNumberField(text, c.column, c.width), TextToInt(StripChar('A', ' ', field))) << c.text;
  }
}

TEST(TextUtils, ShortStringCutOnStore) {
  ShortString<4> s("ABCDEF");
  EXPECT_EQ(s.Str(), "ABCD");
  s.Append("XY");
  EXPECT_EQ(s.Str(), "ABCD");
  // The wider copy begins with the 4 characters that s kept, so only "1234" of the appended text
  // still fits.
  ShortString<8> t(s);
  t.Append("1234567");
  EXPECT_EQ(t.Str(), "ABCD1234");
}

#include "common/text_screen.h"

TEST(TextScreenUtils, AttributeAndCentredColumn) {
  // The second argument fills the high four bits: 1 * 16 + 14 = 0x1E.
  EXPECT_EQ(TextAttribute(14, 1), 0x1E);
  EXPECT_EQ(TextAttribute(15, 15), 0xFF);
  EXPECT_EQ(TextAttribute(1, 16), 0x01);  // kept to 8 bits
  // The column is 40 - length / 2, rounded down in the division and never below 1: 19 gives 40 - 9
  // = 31, while 80 would give 0 and is raised to 1.
  const struct { int length, column; } cases[] = {{19, 31}, {0, 40}, {1, 40}, {2, 39}, {51, 15},
                                                   {78, 1}, {79, 1}, {80, 1}};
  for (const auto& c : cases) EXPECT_EQ(CentredColumn(c.length), c.column) << c.length;
}
