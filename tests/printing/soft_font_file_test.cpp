// The shipped soft font read byte by byte as a PCL 5 printer reads it: the
// font descriptor's fields at their offsets, then one character code and
// one character descriptor with its dots for every printable character.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "tests/support/paths.h"
#include "tests/support/program_runner.h"

namespace {

int U16(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) << 8 | static_cast<uint8_t>(s[at + 1]);
}
int S16(const std::string& s, size_t at) { return static_cast<int16_t>(U16(s, at)); }

struct Command {
  std::string name;   // e.g. ")sW", "*cE"
  int value = 0;
  std::string data;   // the bytes a W command carries
};

// Esc, parameterized and group characters, a number, the upper-case
// terminator; a W command is followed by its count of bytes.
bool NextCommand(const std::string& s, size_t& i, Command& c) {
  if (i + 3 > s.size() || s[i] != '\x1b') return false;
  c = Command();
  c.name = s.substr(i + 1, 2);
  size_t j = i + 3;
  while (j < s.size() && s[j] >= '0' && s[j] <= '9') c.value = c.value * 10 + (s[j++] - '0');
  if (j >= s.size() || s[j] < 'A' || s[j] > 'Z') return false;
  c.name += s[j++];
  if (c.name.back() == 'W') {
    if (j + static_cast<size_t>(c.value) > s.size()) return false;
    c.data = s.substr(j, static_cast<size_t>(c.value));
    j += static_cast<size_t>(c.value);
  }
  i = j;
  return true;
}

TEST(SoftFontFile, IsALandscapeBitmapFontOfEighteenDotPitchInRoman8) {
  std::string font = ReadWholeFile(DistPath("cour07f0.sfl"));
  ASSERT_FALSE(font.empty());
  size_t i = 0;
  Command c;
  ASSERT_TRUE(NextCommand(font, i, c));
  ASSERT_EQ(c.name, ")sW") << "the file begins with the font descriptor";
  const std::string h = c.data;
  ASSERT_EQ(h.size(), 64u);
  EXPECT_EQ(U16(h, 0), 64);    // descriptor size
  EXPECT_EQ(h[2], 0);          // header format: PCL bitmap
  EXPECT_EQ(h[3], 0);          // font type: 7-bit, codes 32..127
  EXPECT_GT(U16(h, 10), U16(h, 6));   // the baseline lies inside the cell
  EXPECT_EQ(h[12], 1);         // landscape
  EXPECT_EQ(h[13], 0);         // fixed spacing
  EXPECT_EQ(U16(h, 14), 277);  // symbol set 8U
  EXPECT_EQ(U16(h, 16), 72);   // pitch: 18 dots in quarter dots, 16.66 to the inch
  EXPECT_EQ(U16(h, 18), 142);  // height: 8.5 points in quarter dots
  EXPECT_EQ(h[23], 0);         // style: upright
  EXPECT_EQ(h[24], 0);         // stroke weight: medium
  EXPECT_EQ(h[25], 0);         // typeface 0
  EXPECT_EQ(h[26], 0);
  EXPECT_EQ(U16(h, 36), 32);   // first code: the space
  EXPECT_EQ(U16(h, 38), 126);  // last code

  std::map<int, std::string> characters;
  int code = -1;
  while (i < font.size()) {
    ASSERT_TRUE(NextCommand(font, i, c)) << "at byte " << i;
    if (c.name == "*cE") {
      code = c.value;
      continue;
    }
    ASSERT_EQ(c.name, "(sW") << "only character codes and character data follow the descriptor";
    ASSERT_GE(c.data.size(), 16u);
    const std::string& d = c.data;
    SCOPED_TRACE("character " + std::to_string(code));
    EXPECT_EQ(d[0], 4);        // format: LaserJet
    EXPECT_EQ(d[1], 0);        // not a continuation
    EXPECT_EQ(d[2], 14);       // descriptor size
    EXPECT_EQ(d[3], 1);        // class: uncompressed bitmap
    EXPECT_EQ(d[4], 1);        // landscape, as the font
    int width = U16(d, 10), height = U16(d, 12);
    EXPECT_GE(width, 1);
    EXPECT_GE(height, 1);
    EXPECT_EQ(S16(d, 14), 72);  // delta X: the pitch
    EXPECT_EQ(d.size(), 16u + static_cast<size_t>((width + 7) / 8 * height));
    // On the landscape page a character's rows run down the text line: its
    // width lies within the cell above and below the baseline, its height
    // (across the line) within the 18-dot advance, right of the cursor.
    int left = S16(d, 6), top = S16(d, 8);
    EXPECT_LE(-U16(h, 6), left);
    EXPECT_LE(left + width, U16(h, 10) - U16(h, 6));
    EXPECT_LE(height, 18);
    EXPECT_GE(top - height + 1, 0);
    characters[code] = d;
  }
  for (int k = 32; k <= 126; ++k) EXPECT_EQ(characters.count(k), 1u) << "character " << k;
  EXPECT_EQ(characters.size(), 95u);
}

// A printer that does not move over an undefined code still spaces the
// text: the space is a character, blank, advancing by the pitch.
TEST(SoftFontFile, TheSpaceIsABlankCharacterOfThePitch) {
  std::string font = ReadWholeFile(DistPath("cour07f0.sfl"));
  size_t i = 0;
  Command c;
  std::string space;
  bool coded = false;
  while (NextCommand(font, i, c)) {
    if (coded && c.name == "(sW") space = c.data;
    coded = c.name == "*cE" && c.value == 32;
  }
  ASSERT_EQ(i, font.size()) << "the file reads to its end";
  ASSERT_EQ(space.size(), 17u);
  EXPECT_EQ(space[0], 4);       // format: LaserJet
  EXPECT_EQ(space[1], 0);       // not a continuation
  EXPECT_EQ(space[2], 14);      // descriptor size
  EXPECT_EQ(space[3], 1);       // class: uncompressed bitmap
  EXPECT_EQ(space[4], 1);       // landscape
  EXPECT_EQ(S16(space, 6), 0);  // left offset
  EXPECT_EQ(S16(space, 8), 0);  // top offset
  EXPECT_EQ(U16(space, 10), 1); // width: one dot
  EXPECT_EQ(U16(space, 12), 1); // height: one dot
  EXPECT_EQ(S16(space, 14), 72);   // delta X: the pitch, 18 dots
  EXPECT_EQ(space[16], 0);      // the dot is blank
}

}  // namespace
