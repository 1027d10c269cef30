// The help text is data with a layout the viewer takes on trust: fixed line
// numbers for the menu and the ten pages, 69 usable characters, and y
// positions that follow from each line's third character. These tests read
// data/help.doc and place every line as the viewer does.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/paths.h"

namespace {

struct HelpPage {
  int clickTop, clickBottom;  // pointer y range on the menu that opens it
  int first, last;            // line numbers
  int x, startY;
};

// The viewer's page table; the step is 12 on every page.
const HelpPage kPages[] = {
    {80, 99, 19, 42, 50, 28},     {100, 129, 44, 75, 46, 28},   {130, 159, 77, 106, 46, 28},
    {160, 179, 108, 132, 46, 38}, {180, 199, 134, 163, 46, 28}, {200, 219, 165, 178, 46, 48},
    {220, 239, 180, 212, 46, 28}, {240, 279, 214, 235, 46, 38}, {280, 299, 236, 264, 46, 38},
    {300, 360, 266, 280, 46, 48},
};
const int kPageStep = 12;
const int kMenuX = 100, kMenuStartY = 28, kMenuStep = 20, kMenuLines = 18;
const int kUsableChars = 69;
const int kPanelRight = 600;    // the sunken panel spans x 40..600
const int kLastTextTop = 428;   // the footer line is drawn at y 440
const int kGlyph = 8;

std::string ReadHelpFile() {
  std::ifstream in(SourcePath("data/help.doc"), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines 1..n as stored (index 0 unused), split at CR LF.
std::vector<std::string> HelpLines() {
  std::string text = ReadHelpFile();
  std::vector<std::string> lines(1);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

bool ThirdIsDash(const std::string& line) { return line.size() >= 3 && line[2] == '-'; }
bool StartsUpper(const std::string& line) { return !line.empty() && line[0] >= 'A' && line[0] <= 'Z'; }

// Top y of each line first..last, placed as the viewer places it.
std::vector<int> LineTops(const std::vector<std::string>& lines, int first, int last, int startY, int step) {
  std::vector<int> tops;
  int y = startY;
  for (int k = first; k <= last; ++k) {
    y += step;
    if (ThirdIsDash(lines[k])) y += 8;
    tops.push_back(y);
  }
  return tops;
}

TEST(HelpDoc, EveryLineEndsWithCrLf) {
  std::string text = ReadHelpFile();
  ASSERT_FALSE(text.empty()) << "data/help.doc is missing or empty";
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
    }
    if (text[i] == '\r') {
      EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at byte " << i;
    }
  }
}

TEST(HelpDoc, HasEveryPageAndStaysWithinTheViewersLimit) {
  std::vector<std::string> lines = HelpLines();
  int count = static_cast<int>(lines.size()) - 1;
  EXPECT_GE(count, 281);
  EXPECT_LE(count, 600);
}

TEST(HelpDoc, LinesArePrintableAndFitTheViewer) {
  std::vector<std::string> lines = HelpLines();
  for (size_t k = 1; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    EXPECT_LE(line.size(), static_cast<size_t>(kUsableChars)) << "line " << k;
    for (char c : line) {
      unsigned char u = static_cast<unsigned char>(c);
      EXPECT_TRUE(u >= 32 && u <= 126) << "line " << k << " holds byte " << int(u);
    }
  }
}

TEST(HelpDoc, ShownLinesStayInsideThePanel) {
  std::vector<std::string> lines = HelpLines();
  ASSERT_GE(lines.size(), 281u);
  for (int k = 1; k <= kMenuLines; ++k)
    EXPECT_LE(kMenuX + kGlyph * static_cast<int>(lines[k].size()), kPanelRight) << "menu line " << k;
  for (const HelpPage& page : kPages)
    for (int k = page.first; k <= page.last; ++k)
      EXPECT_LE(page.x + kGlyph * static_cast<int>(lines[k].size()), kPanelRight) << "line " << k;
}

// Each topic's name (a yellow line, upper-case first) must sit wholly in its
// click range, and no yellow menu line may sit outside every range.
TEST(HelpDoc, EachTopicNameLiesInItsClickRange) {
  std::vector<std::string> lines = HelpLines();
  ASSERT_GE(lines.size(), 281u);
  ASSERT_FALSE(lines[1].empty()) << "the menu needs a title";
  std::vector<int> tops = LineTops(lines, 1, kMenuLines, kMenuStartY, kMenuStep);
  std::vector<int> namesInRange(std::size(kPages), 0);
  for (int k = 2; k <= kMenuLines; ++k) {
    if (!StartsUpper(lines[k])) continue;
    int top = tops[k - 1], bottom = top + kGlyph - 1;
    bool placed = false;
    for (size_t p = 0; p < std::size(kPages); ++p) {
      if (top >= kPages[p].clickTop && bottom <= kPages[p].clickBottom) {
        ++namesInRange[p];
        placed = true;
      }
    }
    EXPECT_TRUE(placed) << "menu line " << k << " (y " << top << ") opens no topic: " << lines[k];
  }
  for (size_t p = 0; p < std::size(kPages); ++p)
    EXPECT_EQ(namesInRange[p], 1) << "topic " << p + 1 << " (pointer y " << kPages[p].clickTop << "-"
                                  << kPages[p].clickBottom << ")";
}

TEST(HelpDoc, TopicPagesEndAboveTheFooter) {
  std::vector<std::string> lines = HelpLines();
  ASSERT_GE(lines.size(), 281u);
  for (const HelpPage& page : kPages) {
    EXPECT_FALSE(lines[page.first].empty()) << "page at line " << page.first << " has no heading";
    std::vector<int> tops = LineTops(lines, page.first, page.last, page.startY, kPageStep);
    EXPECT_LE(tops.back(), kLastTextTop) << "page " << page.first << "-" << page.last;
  }
}

}  // namespace
