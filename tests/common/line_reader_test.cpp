#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/file_utils.h"

static std::vector<std::string> Lines(const std::string& content, int width) {
  std::vector<uint8_t> bytes(content.begin(), content.end());
  TextLineReader reader;
  StartTextLines(reader, bytes);
  std::vector<std::string> out;
  ShortString<255> line;
  while (NextTextLine(reader, width, line)) out.push_back(line.Str());
  return out;
}

struct LineCase { std::string content; int width; std::vector<std::string> expected; };

TEST(LineReader, LineEndsWidthsAndCtrlZ) {
  using V = std::vector<std::string>;
  const LineCase cases[] = {
      {"", 10, V{}},
      {"A\r\nB\r\n", 10, V{"A", "B"}},
      {"A\nB\n", 10, V{"A", "B"}},
      {"A\rB\r", 10, V{"A", "B"}},
      {"A\r\rB", 10, V{"A", "", "B"}},      // CR alone twice: an empty line between
      {"A\n\rB", 10, V{"A", "", "B"}},
      {"last line", 10, V{"last line"}},     // no line end at the end
      {"A\r\n\x1a" "B\r\n", 10, V{"A"}},     // Ctrl-Z ends the file
      {"AB\x1a" "CD\r\n", 10, V{"AB"}},      // also in the middle of a line
      {"\x1a", 10, V{}},
      {"ABCDEFGH\r\nIJ\r\n", 3, V{"ABC", "IJ"}},  // the rest of a long line is skipped
      {"ABCDEFGH\rIJ", 3, V{"ABC", "IJ"}},
      {std::string("A\0B\r\n", 5), 10, V{std::string("A\0B", 3)}},
      {"AB\r\nC", 0, V{"", ""}},             // no width keeps nothing of a line
      {"AB\r\nC\x1a", -1, V{"", ""}},
      {"ABC\x1a\r\n", 2, V{"AB"}},
      {"\t\x0b\x19\x1b\x7f\xff\x0c\r\nD", 10, V{"\t\x0b\x19\x1b\x7f\xff\x0c", "D"}},   // other controls are text
  };
  for (const LineCase& c : cases) EXPECT_EQ(Lines(c.content, c.width), c.expected) << c.content;
}

TEST(LineReader, VeryLongLineNeverOverflows) {
  std::string content(100000, 'x');
  content += "\nok\n";
  EXPECT_EQ(Lines(content, 255), (std::vector<std::string>{std::string(255, 'x'), "ok"}));
  EXPECT_EQ(Lines(content, 1000)[0].size(), 255u);
}

// The lines as a byte at a time finds them: a line ends at CR, LF or CR LF,
// Ctrl-Z ends the file, the rest of a long line is skipped.
static std::vector<std::string> LinesByteAtATime(const std::string& content, int width) {
  std::vector<std::string> out;
  size_t p = 0;
  while (p < content.size() && content[p] != 26) {
    std::string line;
    for (; p < content.size() && content[p] != '\r' && content[p] != '\n' && content[p] != 26; ++p)
      if (int(line.size()) < std::min(width, 255)) line += content[p];
    out.push_back(line);
    if (p < content.size() && content[p] == 26) break;
    if (p < content.size() && content[p++] == '\r' && p < content.size() && content[p] == '\n') ++p;
  }
  return out;
}

// Line ends and other low controls at every place of the words a line is
// passed in, among the bytes just above and far above the line ends.
TEST(LineReader, LineEndsAtEveryPlaceOfALongLine) {
  const char kText[] = {'A', '\x1b', '\x9b', '\xff', '\x80', '\x7f', ' ', '\x9a'};
  const char kControls[] = {'\r', '\n', '\x1a', '\0', '\t', '\x19', '\x01'};
  for (size_t at = 0; at < 24; ++at)
    for (const char control : kControls)
      for (size_t tail = 0; tail < 10; tail += 3) {
        std::string content;
        for (size_t i = 0; i < at; ++i) content += kText[(i * 5 + at) % sizeof kText];
        content += control;
        for (size_t i = 0; i < tail; ++i) content += kText[(i * 3) % sizeof kText];
        for (const int width : {4, 255})
          EXPECT_EQ(Lines(content, width), LinesByteAtATime(content, width)) << at << ' ' << int(control);
      }
}
