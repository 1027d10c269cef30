// Symbol rasters: the cursor and the rows of all eight orientations from a
// raster file of the test's own, checked bit by bit against where each
// orientation takes a file's cells, and the files that do not fit.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/printing/symbol_raster.h"
#include "tests/printing/printing_fixture.h"

namespace {

using printing_test::CaptureTest;
using printing_test::PclItem;
using printing_test::SplitPcl;

// A raster file in the layout the printing code reads. The two sizes must agree with data, since
// Bit checks its bounds against them alone, and the line ends exist only in Bytes: 63 lines of 5
// bytes make 63 * 7 = 441 bytes.
struct RasterFile {
  int lines = 0, bytesPerLine = 0;
  std::vector<std::vector<uint8_t>> data;
  std::string Bytes() const {
    std::string s;
    for (const auto& line : data) {
      s.append(line.begin(), line.end());
      s += "\r\n";
    }
    return s;
  }
  // Bit `pos` (1 = bit 7 of the first byte) of file line `line`, 0 outside.
  int Bit(int line, int pos) const {
    // Turned rows are padded to whole bytes: with 63 lines a row has 64 bits, and bit 64 falls
    // outside the file. Answering 0 there makes the comparison demand blank padding.
    if (line < 1 || line > lines || pos < 1 || pos > 8 * bytesPerLine) return 0;
    // For pos 10, (10 - 1) / 8 picks the second byte, and the shift of 7 - 1 = 6 its second bit
    // from the left.
    return (data[line - 1][(pos - 1) / 8] >> (7 - (pos - 1) % 8)) & 1;
  }
};

// The sizes follow from the half sizes: 10 by 5 gives 6 * 10 + 3 = 63 lines of (30 + 2) / 8 + 1 =
// 5 bytes. The same seed gives the same bytes, so a failure can be repeated.
RasterFile RandomRaster(int halfWidth, int halfHeight, uint32_t seed) {
  RasterFile f;
  f.lines = 6 * halfWidth + 3;
  f.bytesPerLine = (6 * halfHeight + 2) / 8 + 1;
  for (int i = 0; i < f.lines; ++i) {
    std::vector<uint8_t> line;
    for (int b = 0; b < f.bytesPerLine; ++b) {
      seed = seed * 1103515245u + 12345u;
      line.push_back(static_cast<uint8_t>(seed >> 16));
    }
    f.data.push_back(line);
  }
  return f;
}

// The cell that bit j of row k (both from 1) shows in each orientation.
int ExpectedBit(const RasterFile& f, char o, int k, int j) {
  int L = f.lines, W = 8 * f.bytesPerLine;
  switch (o) {
    case 'R': return f.Bit(k, j);
    case 'r': return f.Bit(L + 1 - k, j);
    case 'l': return f.Bit(k, W + 1 - j);
    case 'L': return f.Bit(L + 1 - k, W + 1 - j);
    case 'u': return f.Bit(j, k);
    case 'U': return f.Bit(j, W + 1 - k);
    case 'D': return f.Bit(L + 1 - j, k);
    case 'd': return f.Bit(L + 1 - j, W + 1 - k);
  }
  return -1;
}

struct Sent {
  std::string cursorX, cursorY;
  std::vector<std::string> rows;
  bool framed = false;   // *r1A first, *rB last
};

// Expects cursor X, cursor Y, *r1A, the rows and *rB in this order. Fewer than four items cannot
// hold that frame and give an empty Sent with framed still false.
Sent ReadRaster(const std::string& bytes) {
  Sent s;
  std::vector<PclItem> items = SplitPcl(bytes);
  if (items.size() < 4) return s;
  s.cursorX = items[0].command;
  s.cursorY = items[1].command;
  s.framed = items[2].command == "*r1A" && items.back().command == "*rB";
  for (size_t i = 3; i + 1 < items.size(); ++i) {
    EXPECT_EQ(items[i].command, "*b" + std::to_string(items[i].data.size()) + "W");
    s.rows.push_back(items[i].data);
  }
  return s;
}

class SymbolRasterTest : public CaptureTest {
 protected:
  // Captured flushes the channel before it reads, so the size taken first covers all earlier
  // prints and the cut leaves this print alone. SYM and its raster file must already be in place.
  std::string PrintOne(int x, int y, char o) {
    size_t before = Captured().size();
    std::string problem;
    EXPECT_TRUE(PrintSymbolRaster(static_cast<int16_t>(x), static_cast<int16_t>(y), "SYM", o, problem))
        << problem;
    return Captured().substr(before);
  }
};

struct Shape { int halfWidth, halfHeight; };

TEST_F(SymbolRasterTest, EveryOrientationSendsTheCellsWhereItTakesThem) {
  for (Shape shape : {Shape{10, 5}, Shape{1, 0}, Shape{29, 30}}) {
    // Without this the previous shape's SYM entry would stay in the index beside the new one.
    ResetSymbolLibrary();
    AddSymbol("SYM", shape.halfWidth, shape.halfHeight);
    RasterFile f = RandomRaster(shape.halfWidth, shape.halfHeight, 77u + static_cast<uint32_t>(shape.halfWidth));
    MakeFile("SYM.ptr", f.Bytes());
    for (char o : std::string("RrlLuUDd")) {
      SCOPED_TRACE(std::string("orientation ") + o + ", halfWidth " + std::to_string(shape.halfWidth));
      Sent s = ReadRaster(PrintOne(100, 200, o));
      EXPECT_TRUE(s.framed);
      bool alongLines = o == 'R' || o == 'r' || o == 'l' || o == 'L';
      ASSERT_EQ(s.rows.size(), static_cast<size_t>(alongLines ? f.lines : 8 * f.bytesPerLine));
      int wrong = 0;
      for (size_t k = 0; k < s.rows.size(); ++k) {
        for (size_t byte = 0; byte < s.rows[k].size(); ++byte) {
          for (int bit = 0; bit < 8; ++bit) {
            int j = static_cast<int>(8 * byte) + bit + 1;
            int got = (static_cast<uint8_t>(s.rows[k][byte]) >> (7 - bit)) & 1;
            wrong += got != ExpectedBit(f, o, static_cast<int>(k) + 1, j);
          }
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

// A job makes a symbol's rows in an orientation once: printed again, at
// another place, it sends what a print outside a job sends there; the next
// job reads the file again.
TEST_F(SymbolRasterTest, WithinAJobASymbolPrintedAgainSendsWhatAPrintOutsideAJobSends) {
  AddSymbol("SYM", 10, 5);
  // The second round replaces SYM.ptr. A job that still used rows kept from the first would send
  // the bits of seed 5 and differ from the expected output, which is printed anew from seed 6.
  for (uint32_t seed : {5u, 6u}) {
    MakeFile("SYM.ptr", RandomRaster(10, 5, seed).Bytes());
    const std::string orientations = "RrlLuUDd";
    std::vector<std::string> alone;
    for (int place = 0; place < 2; ++place)
      for (char o : orientations) alone.push_back(PrintOne(100 + 7 * place, 200 - 3 * place, o));
    StartRasterJob();
    // The loops below visit places and orientations in the same nesting as those that filled the
    // expected output, so i finds the match. Place 0 prints each orientation for the first time in
    // the job, and place 1 repeats it.
    size_t i = 0;
    for (int place = 0; place < 2; ++place) {
      for (char o : orientations) {
        EXPECT_EQ(PrintOne(100 + 7 * place, 200 - 3 * place, o), alone[i]) << o << " at place " << place;
        ++i;
      }
    }
    EndRasterJob();
  }
}

TEST_F(SymbolRasterTest, TenByFiveRowsAndCursors) {
  AddSymbol("SYM", 10, 5);
  RasterFile f = RandomRaster(10, 5, 5u);
  ASSERT_EQ(f.lines, 63);
  ASSERT_EQ(f.bytesPerLine, 5);
  MakeFile("SYM.ptr", f.Bytes());
  struct Case { char o; size_t rows, bytes; const char* x; const char* y; };
  const Case cases[] = {
      {'R', 63, 5, "*p989X", "*p931Y"},   // (310, 310): 3X + 59, 3Y + 1
      {'r', 63, 5, "*p989X", "*p931Y"},
      {'l', 63, 5, "*p989X", "*p926Y"},   // five dots higher
      {'L', 63, 5, "*p989X", "*p926Y"},
      {'u', 40, 8, "*p959X", "*p931Y"},   // 3X + 29: the turned box is 2 x halfHeight wide
      {'U', 40, 8, "*p964X", "*p931Y"},   // 3X + 34, five dots further right
      {'D', 40, 8, "*p959X", "*p931Y"},
      {'d', 40, 8, "*p964X", "*p931Y"},
  };
  for (const Case& c : cases) {
    Sent s = ReadRaster(PrintOne(310, 310, c.o));
    EXPECT_EQ(s.cursorX, c.x) << c.o;
    EXPECT_EQ(s.cursorY, c.y) << c.o;
    ASSERT_EQ(s.rows.size(), c.rows) << c.o;
    for (const std::string& row : s.rows) EXPECT_EQ(row.size(), c.bytes) << c.o;
  }
  // D reads its lines from the last: bit 7 of every row's first byte is line 63.
  Sent d = ReadRaster(PrintOne(310, 310, 'D'));
  for (int p = 1; p <= 40; ++p) {
    EXPECT_EQ((static_cast<uint8_t>(d.rows[p - 1][0]) >> 7) & 1, f.Bit(63, p)) << p;
  }
}

TEST_F(SymbolRasterTest, SmallestSymbolTurnedHasTwoBytesWithTheNinthLineInTheSecond) {
  AddSymbol("SYM", 1, 0);
  RasterFile f;
  f.lines = 9;
  f.bytesPerLine = 1;
  for (int i = 0; i < 9; ++i) f.data.push_back({static_cast<uint8_t>(i == 8 ? 0x80 : 0x00)});
  MakeFile("SYM.ptr", f.Bytes());
  for (char o : std::string("uU")) {
    Sent s = ReadRaster(PrintOne(0, 0, o));
    ASSERT_EQ(s.rows.size(), 8u) << o;
    EXPECT_EQ(s.rows[o == 'u' ? 0 : 7], std::string("\x00\x80", 2)) << o;
  }
  for (char o : std::string("Rr")) {
    Sent s = ReadRaster(PrintOne(0, 0, o));
    ASSERT_EQ(s.rows.size(), 9u);
    for (const std::string& row : s.rows) EXPECT_EQ(row.size(), 1u);
  }
}

// B is (6 * 2 + 2) / 8 + 1 = 2. Lines have to be cut by length: the first holds 0D 1A and the
// second 0A 0D, where a search for line ends or an end-of-file mark would stop too early.
TEST_F(SymbolRasterTest, LineEndsAndEndOfFileBytesInsideALineAreData) {
  AddSymbol("SYM", 1, 2);   // B = 2
  std::string file;
  for (int i = 0; i < 9; ++i) file += std::string(i == 0 ? "\x0d\x1a" : (i == 1 ? "\x0a\x0d" : "\x80\x00"), 2) + "\r\n";
  MakeFile("SYM.ptr", file);
  Sent r = ReadRaster(PrintOne(0, 0, 'R'));
  ASSERT_EQ(r.rows.size(), 9u);
  EXPECT_EQ(r.rows[0], "\x0d\x1a");
  EXPECT_EQ(r.rows[1], "\x0a\x0d");
  Sent l = ReadRaster(PrintOne(0, 0, 'l'));   // bits reversed, from the line's last byte
  EXPECT_EQ(l.rows[2], std::string("\x00\x01", 2));
}

// The sizes narrow down the reason: WIDE has exactly nine lines of 24 + 2 bytes, and the 537 bytes
// of LONG divide evenly by 3, so neither is refused for a remainder. ODD is one byte past nine
// lines.
TEST_F(SymbolRasterTest, FilesThatDoNotFitAreRefusedAndNothingIsSent) {
  struct Case { const char* name; int halfWidth, halfHeight; std::string file; };
  const Case cases[] = {
      {"WIDE", 1, 31, std::string(9 * 26, '\0')},         // 24 bytes a line: more than 23
      {"LONG", 30, 0, std::string(179 * 3, '\0')},        // 179 lines: more than 178
      {"ODD", 1, 0, std::string(9 * 3 + 1, '\0')},        // not whole lines of B + 2 bytes
  };
  for (const Case& c : cases) {
    ResetSymbolLibrary();
    AddSymbol(c.name, c.halfWidth, c.halfHeight);
    MakeFile(std::string(c.name) + ".ptr", c.file);
    std::string problem;
    EXPECT_FALSE(PrintSymbolRaster(10, 10, c.name, 'R', problem)) << c.name;
    EXPECT_NE(problem.find(std::string(c.name) + ".ptr"), std::string::npos) << problem;
  }
  ResetSymbolLibrary();
  AddSymbol("GONE", 1, 0);
  std::string problem;
  EXPECT_FALSE(PrintSymbolRaster(10, 10, "GONE", 'R', problem));
  EXPECT_NE(problem.find("GONE.ptr"), std::string::npos) << problem;
  EXPECT_FALSE(PrintSymbolRaster(10, 10, "NOSUCH", 'R', problem));
  EXPECT_NE(problem.find("NOSUCH"), std::string::npos) << problem;
  // Covers every refusal above, cursor commands included: a file has to be judged before the first
  // byte goes out.
  EXPECT_EQ(Captured(), "");
}

// What a print says of each kind of raster file it cannot use, and that a
// file is found by its DOS name whatever the host's case. A pipe is never
// waited for.
TEST_F(SymbolRasterTest, EachFileThatCannotBeUsedIsToldAsFindFirstAndAReadTellIt) {
  const std::string dot = RandomRaster(1, 0, 5u).Bytes();
  AddSymbol("LOW", 1, 0);
  MakeFile("low.ptr", dot);
  AddSymbol("BIG", 1, 0);
  MakeFile("BIG.ptr", std::string(1 << 20, '\0'));
  AddSymbol("DIR", 1, 0);
  MakeDir("DIR.ptr");
  AddSymbol("PIPE", 1, 0);
  ASSERT_EQ(mkfifo(Host("PIPE.ptr").c_str(), 0666), 0);
  AddSymbol("LINK", 1, 0);
  ASSERT_EQ(symlink("nowhere", Host("LINK.ptr").c_str()), 0);
  AddSymbol("GONE", 1, 0);
  // The wording tells the stage: "Cannot open" where the lookup finds no file, which includes the
  // directory DIR.ptr, and "Cannot read" where the name is found but yields no contents, as with
  // the link to a missing target.
  const struct { const char* name; const char* problem; } kCases[] = {
      {"LOW", ""},
      {"BIG", "The raster file BIG.ptr does not fit the symbol."},
      {"DIR", "Cannot open the raster file DIR.ptr: No such file or directory"},
      {"PIPE", "Cannot read the raster file PIPE.ptr: Permission denied"},
      {"LINK", "Cannot read the raster file LINK.ptr: No such file or directory"},
      {"GONE", "Cannot open the raster file GONE.ptr: No such file or directory"},
  };
  for (bool inJob : {false, true}) {
    if (inJob) StartRasterJob();
    for (const auto& c : kCases) {
      std::string problem;
      const size_t before = Captured().size();
      EXPECT_EQ(PrintSymbolRaster(10, 10, c.name, 'R', problem), *c.problem == '\0') << c.name;
      EXPECT_EQ(problem, c.problem);
      EXPECT_EQ(Captured().size() > before, *c.problem == '\0') << c.name;
    }
    EndRasterJob();
  }
}

// Turned, 23 bytes a line give 8 * 23 = 184 rows. An orientation letter outside the eight counts
// as success, and the size taken before the last call shows that 'q' sends nothing.
TEST_F(SymbolRasterTest, LargestFittingFileAndAnUnknownOrientation) {
  AddSymbol("SYM", 29, 30);   // 177 lines of 23 bytes
  MakeFile("SYM.ptr", RandomRaster(29, 30, 9u).Bytes());
  Sent s = ReadRaster(PrintOne(0, 0, 'd'));
  EXPECT_EQ(s.rows.size(), 184u);
  std::string problem;
  EXPECT_TRUE(PrintSymbolRaster(0, 0, "SYM", 'X', problem));
  size_t before = Captured().size();
  EXPECT_TRUE(PrintSymbolRaster(0, 0, "SYM", 'q', problem));
  EXPECT_EQ(Captured().size(), before);
}

}  // namespace
