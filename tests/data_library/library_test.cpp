// The bundled symbol library is data that the editor, the raster builder and
// the printer take on trust: every index name must have its outline file,
// every file must keep to the fixed columns, and every symbol must stay in
// the box that the printer raster covers and that the placement grid and the
// rotation dialog's box search assume. These tests read data/ directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/support/paths.h"

namespace {

const int kMaxLineTotal = 3500;    // the editor warns above this many outline lines
const int kMinSymbols = 60;
const int kMaxHalfWidth = 29;      // the printer's raster matrix limits
const int kMaxHalfHeight = 30;
const int kCellReach = 28;         // the rotation dialog scans 28 pixels about the origin
const int kGrid = 4;
const double kPi = 3.14159265358979323846;

struct Loaded {
  bool ok = false;
  std::string problem;
  std::vector<std::string> lines;  // without their CR LF
};

// Reads a text file that must consist of CR LF terminated lines and nothing else.
Loaded ReadCrLfFile(const std::string& path) {
  Loaded r;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.problem = "cannot open " + path;
    return r;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      r.problem = path + ": text after the last CR LF";
      return r;
    }
    std::string line = text.substr(start, end - start);
    if (line.find_first_of("\r\n\x1a") != std::string::npos) {
      r.problem = path + ": stray CR, LF or Ctrl-Z in line " + std::to_string(r.lines.size() + 1);
      return r;
    }
    r.lines.push_back(line);
    start = end + 2;
  }
  r.ok = true;
  return r;
}

// A number field as the programs read it: the columns with spaces removed;
// false when what is left is not a plain (optionally negative) integer.
bool Field(const std::string& line, int firstColumn, int width, int& value) {
  std::string digits;
  for (int c = firstColumn; c < firstColumn + width; ++c) {
    if (c <= int(line.size()) && line[c - 1] != ' ') digits += line[c - 1];
  }
  if (digits.empty() || digits == "-") return false;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (!(std::isdigit(static_cast<unsigned char>(digits[i])) || (i == 0 && digits[i] == '-'))) return false;
  }
  value = std::atoi(digits.c_str());
  return true;
}

std::string NameOf(const std::string& indexLine) {
  std::string name;
  for (size_t c = 4; c < 12 && c < indexLine.size(); ++c) {
    if (indexLine[c] != ' ') name += indexLine[c];
  }
  return name;
}

std::vector<std::string> IndexNames() {
  Loaded idx = ReadCrLfFile(SourcePath("data/sym_scr.idx"));
  std::vector<std::string> names;
  for (const std::string& l : idx.lines) names.push_back(NameOf(l));
  return names;
}

struct Extent {
  int maxX = 0, maxY = 0;  // largest |X| and |Y| reached by the outline
  void Add(int x, int y) {
    maxX = std::max(maxX, std::abs(x));
    maxY = std::max(maxY, std::abs(y));
  }
};

// Checks one outline line against the box |X| <= w, |Y| <= h and widens the extent.
std::string CheckPrimitive(const std::string& l, int w, int h, Extent& e) {
  auto inside = [&](int x, int y) { return std::abs(x) <= w && std::abs(y) <= h; };
  int x = 0, y = 0, a = 0, b = 0, r = 0, x2 = 0, y2 = 0;
  switch (l[0]) {
    case 'L':
      if (!Field(l, 2, 3, x) || !Field(l, 5, 3, y) || !Field(l, 8, 3, x2) || !Field(l, 11, 3, y2))
        return "malformed line";
      if (!inside(x, y) || !inside(x2, y2)) return "line leaves the box";
      e.Add(x, y);
      e.Add(x2, y2);
      return "";
    case 'C':
      if (!Field(l, 2, 3, x) || !Field(l, 5, 3, y) || !Field(l, 8, 3, r) || r < 0) return "malformed circle";
      if (std::abs(x) + r > w || std::abs(y) + r > h) return "circle leaves the box";
      e.Add(std::abs(x) + r, std::abs(y) + r);
      return "";
    case 'A': {
      if (!Field(l, 2, 3, x) || !Field(l, 5, 3, y) || !Field(l, 8, 3, a) || !Field(l, 11, 3, b) ||
          !Field(l, 14, 2, r) || r < 0)
        return "malformed arc";
      if (a < 0 || a > 360 || b < 0 || b > 360) return "arc angle outside 0..360";
      int span = b - a;
      if (span < 0) span += 360;
      // Half-degree steps: every pixel of a radius below 100 is within reach.
      for (int i = 0; i <= 2 * span; ++i) {
        double t = (a + i * 0.5) * kPi / 180.0;
        int px = x + int(std::lround(r * std::cos(t)));
        int py = y - int(std::lround(r * std::sin(t)));
        if (!inside(px, py)) return "arc leaves the box";
        e.Add(px, py);
      }
      return "";
    }
    case 'F':
      if (!Field(l, 2, 3, x) || !Field(l, 5, 3, y)) return "malformed fill";
      if (std::abs(x) >= w || std::abs(y) >= h) return "fill seed not inside the box";
      return "";
    default:
      return "not an outline primitive";
  }
}

TEST(SymbolLibrary, IndexIsCrLfTextWithEnoughSymbols) {
  Loaded idx = ReadCrLfFile(SourcePath("data/sym_scr.idx"));
  ASSERT_TRUE(idx.ok) << idx.problem;
  EXPECT_GE(int(idx.lines.size()), kMinSymbols);
  for (const std::string& l : idx.lines) {
    EXPECT_GE(l.size(), 5u) << "index line without a name: '" << l << "'";
    EXPECT_LE(l.size(), 12u) << "index line longer than label and name: '" << l << "'";
  }
}

TEST(SymbolLibrary, NamesAreValidAndUnique) {
  std::set<std::string> seen;
  for (const std::string& name : IndexNames()) {
    EXPECT_GE(name.size(), 2u) << name;  // one letter could read back as a text or line record
    EXPECT_LE(name.size(), 8u) << name;
    EXPECT_TRUE(name != "T" && name != "H" && name != "V") << name;
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(name[0] >= 'A' && name[0] <= 'Z') << name;
    for (char c : name) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << name;
    EXPECT_TRUE(seen.insert(name).second) << "duplicate name " << name;
  }
}

TEST(SymbolLibrary, EveryIndexNameHasAWellFormedFile) {
  int total = 0;
  for (const std::string& name : IndexNames()) {
    SCOPED_TRACE(name);
    Loaded f = ReadCrLfFile(SourcePath("data/" + name + ".scr"));
    ASSERT_TRUE(f.ok) << f.problem;
    ASSERT_GE(f.lines.size(), 2u) << "a header and at least one outline line";
    total += int(f.lines.size());

    const std::string& header = f.lines[0];
    int w = -1, h = -1;
    ASSERT_TRUE(header.size() == 5 && header[2] == ' ') << "header '" << header << "'";
    ASSERT_TRUE(Field(header, 1, 2, w) && Field(header, 4, 2, h)) << "header '" << header << "'";
    EXPECT_LE(w, kMaxHalfWidth);
    EXPECT_LE(h, kMaxHalfHeight);
    // Lead ends on the placement grid in every orientation, and the symbol
    // fits the 56-pixel reach of the rotation dialog's cells.
    EXPECT_EQ(w % kGrid, 0) << "halfWidth " << w;
    EXPECT_EQ(h % kGrid, 0) << "halfHeight " << h;
    EXPECT_LE(w, kCellReach);
    EXPECT_LE(h, kCellReach);

    Extent e;
    for (size_t i = 1; i < f.lines.size(); ++i) {
      const std::string& l = f.lines[i];
      EXPECT_LE(l.size(), 15u) << "line " << i + 1 << " '" << l << "'";
      ASSERT_FALSE(l.empty()) << "line " << i + 1;
      std::string problem = CheckPrimitive(l, w, h, e);
      EXPECT_EQ(problem, "") << "line " << i + 1 << " '" << l << "'";
    }
    // The rotation dialog widens the drawn extent to the next multiple of 4;
    // the placed picture only lines up with the redrawn symbol when that is W and H.
    EXPECT_GT(e.maxX, w - kGrid) << "drawn half-width " << e.maxX << " for W " << w;
    EXPECT_GT(e.maxY, h - kGrid) << "drawn half-height " << e.maxY << " for H " << h;
  }
  EXPECT_LT(total, kMaxLineTotal) << "outline lines in all symbol files";
}

TEST(SymbolLibrary, FillsComeAfterAnOutline) {
  for (const std::string& name : IndexNames()) {
    Loaded f = ReadCrLfFile(SourcePath("data/" + name + ".scr"));
    ASSERT_TRUE(f.ok) << f.problem;
    bool outlineSeen = false;
    for (size_t i = 1; i < f.lines.size(); ++i) {
      if (f.lines[i].empty()) continue;
      char k = f.lines[i][0];
      if (k == 'F') {
        EXPECT_TRUE(outlineSeen) << name << " fills before drawing anything";
      }
      if (k == 'L' || k == 'A' || k == 'C') outlineSeen = true;
    }
  }
}

}  // namespace
