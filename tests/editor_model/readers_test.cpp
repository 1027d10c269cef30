// The readers of the files' bytes, without a screen or a file: what each
// takes, what it refuses and with which message, and the writers' bytes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "editor/model/colour_config.h"
#include "editor/model/help_text.h"
#include "editor/model/raster_file.h"
#include "editor/model/schematic_file.h"
#include "editor/model/soft_font.h"
#include "editor/model/symbol_library.h"

namespace {

// The length comes from the string_view, so a plain literal given here ends at its first zero
// byte.
std::vector<uint8_t> Bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Every line ends in CR LF, the last one too, so Lines(500, ...) gives 500 lines with nothing
// after them.
std::string Lines(int n, std::string_view line) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::string(line) + "\r\n";
  return s;
}

// A library of RES alone, read from its bytes.
struct OneSymbol {
  SymbolIndex index;
  OutlineTable table;
  OneSymbol() {
    EXPECT_EQ(ParseSymbolIndex(Bytes("0001RES\r\n"), index).message, "");
    // The outline comes second because it is read against the index: the 1 picks the entry it
    // belongs to, and reading it rewrites that entry with its first line and line count.
    EXPECT_EQ(ParseSymbolOutline(Bytes("05 10\r\nL  0 -10  0 10\r\n"), index, 1, table).message, "");
  }
};

TEST(SymbolLibraryBytes, TheEntryGetsItsFirstLineAndCount) {
  static OneSymbol library;
  EXPECT_EQ(library.index.entries[1].Str(), "0001RES         1    2");
  EXPECT_EQ(library.table.total, 2);
  EXPECT_EQ(FindSymbolByName(library.index, "RES"), 1);
  // Entries are numbered from 1, which leaves 0 free to mean that no entry has the name.
  EXPECT_EQ(FindSymbolByName(library.index, "CAP"), 0);
}

// A name is found in columns 5-12 of an entry without their spaces,
// wherever the spaces stand, in entries as read and as rewritten, of any
// length; the first of two entries of one name is the one found.
TEST(SymbolLibraryBytes, NamesAreFoundWhereverTheirSpacesStand) {
  static SymbolIndex index;
  const char* kEntries[] = {
      "0001RES         1    2", "0002R ES", "0003 CAP        3    4", "0004NAND3",
      "0005NAND    ", "0006NAND3       9    9", "0007ABCDEFGH   11   12", "0008ABCDEFGHIJ",
      "0009 D I O D", "0010", "0011X", "0012  Q     ", "0013 R  E S      5    6",
  };
  index.count = 0;
  // The increment comes before the store, so the first string lands in slot 1 and the count ends
  // at 13. The numbers expected below are these slots.
  for (const char* e : kEntries) index.entries[++index.count] = SymbolIndexEntry(e);
  // Only the entry loses its spaces, not the name asked for: "0002R ES" reads as RES, yet asking
  // for "R ES" finds 0. Entries 7 and 8 both read as ABCDEFGH in columns 5-12 and the first wins,
  // while the nine letters of ABCDEFGHI can equal no entry. The empty name matches entry 10, whose
  // name columns are empty, and case counts.
  const struct { const char* name; int16_t found; } kLookups[] = {
      {"RES", 1}, {"CAP", 3}, {"NAND3", 4}, {"NAND", 5}, {"ABCDEFGH", 7}, {"ABCDEFG", 0},
      {"ABCDEFGHI", 0}, {"DIOD", 9}, {"X", 11}, {"Q", 12}, {"", 10}, {"R ES", 0}, {"RE", 0},
      {"C", 0}, {"NAND33", 0}, {"res", 0},
  };
  for (const auto& l : kLookups) EXPECT_EQ(FindSymbolByName(index, l.name), l.found) << l.name;
  index.entries[2] = SymbolIndexEntry("0002CAP         7    8");   // CAP now twice: the first is found
  EXPECT_EQ(FindSymbolByName(index, "CAP"), 2);
  index.entries[1] = SymbolIndexEntry("0001            1    2");
  // Slots 1 and 2 no longer read as RES, so the search goes on to "0013 R  E S". Slot 1 now has
  // blank name columns and comes before slot 10, so it answers the empty name.
  EXPECT_EQ(FindSymbolByName(index, "RES"), 13);
  EXPECT_EQ(FindSymbolByName(index, ""), 1);
}

TEST(SymbolLibraryBytes, Problems) {
  struct Case { const char* index; const char* file; const char* message; };
  // The first two cases stop at the index and the other three in the outline. In the last one the
  // arc's angles are 0 and 400, and the 400 is past 360.
  const Case cases[] = {
      {"", "", "SYM_SCR.IDX lists no symbols"},
      {"0001T\r\n", "", "SYM_SCR.IDX line 1: symbol name \"T\" is a text or line letter"},
      {"0001RES\r\n", "", "RES.SCR is empty"},
      {"0001RES\r\n", "05 -10\r\nL 0 0 1 1\r\n", "RES.SCR has a negative W or H in its first line"},
      {"0001RES\r\n", "05 10\r\nA  0  0  0400 5\r\n", "RES.SCR line 2: arc angle outside 0..360"},
  };
  for (const Case& c : cases) {
    static SymbolIndex index;
    static OutlineTable table;
    // The table is static and outlives a case, so its total goes back to 0 lest lines counted by
    // one case carry over into the next.
    table.total = 0;
    LibraryProblem p = ParseSymbolIndex(Bytes(c.index), index);
    // The outline is read only if the index gave no message, so p holds the first problem met.
    if (p.message.empty()) p = ParseSymbolOutline(Bytes(c.file), index, 1, table);
    EXPECT_EQ(p.message, c.message) << c.index << c.file;
    EXPECT_EQ(p.error, 0);
  }
}

TEST(SchematicFileBytes, ReadsTheRecordsAndWritesThemWithoutErasedSlots) {
  static OneSymbol library;
  static Schematic drawing;
  // Set beforehand so that the false expected below can only come from the reader clearing it.
  drawing.modified = true;
  const std::string file =
      "RES      R  40  36\r\nT 100 197 AB          and more\r\n  ERASED\r\nH  100 100 100\r\n";
  const ReadStatus read = ReadSchematicFile(Bytes(file), library.index, drawing);
  ASSERT_TRUE(read.ok) << read.line1;
  // The erased record takes a slot when read, hence 4. The writer leaves it out, so three lines
  // come back.
  ASSERT_EQ(drawing.count, 4);
  EXPECT_FALSE(drawing.modified);
  // The head "T 100 197 " takes 10 characters and the text 12, so "and more" is cut off and is
  // missing from the written bytes as well.
  EXPECT_EQ(drawing.elements[2].Str(), "T 100 197 AB          ");   // 22 characters of the line
  EXPECT_EQ(SchematicFileBytes(drawing),
            Bytes("RES      R  40  36\r\nT 100 197 AB          \r\nH  100 100 100\r\n"));
}

TEST(SchematicFileBytes, RefusedFilesLeaveTheDrawingAsItWas) {
  static OneSymbol library;
  struct Case { std::string file; bool ok; const char* line1; const char* line2; };
  // The list holds 500 records, so 500 lines pass and 501 are refused. In the last case the first
  // line is good and only the second names an unknown symbol; the drawing must still show nothing
  // of the first.
  const Case cases[] = {
      {Lines(500, "H    4  36   8"), true, "", ""},
      {Lines(501, "H    4  36   8"), false, "Not loaded: the file holds more than 500 lines",
       "The drawing is unchanged"},
      {"RES      R  40  36\r\nCAP      R  40  36\r\n", false, "Not loaded: unknown symbol CAP", "in line 2"},
  };
  for (const Case& c : cases) {
    static Schematic drawing;
    drawing = Schematic();
    drawing.elements[1] = "T   4  33 KEPT";
    drawing.count = 1;
    drawing.modified = true;
    const ReadStatus read = ReadSchematicFile(Bytes(c.file), library.index, drawing);
    EXPECT_EQ(read.ok, c.ok);
    EXPECT_EQ(read.line1, c.line1);
    EXPECT_EQ(read.line2, c.line2);
    // An accepted file replaces the drawing, so the checks that the old record and flag are still
    // there apply to refused files alone.
    if (c.ok) continue;
    EXPECT_EQ(drawing.count, 1);
    EXPECT_EQ(drawing.elements[1].Str(), "T   4  33 KEPT");
    EXPECT_TRUE(drawing.modified);
  }
}

TEST(ColourConfigBytes, ReadsTheColumnsAndWritesTheEditorsFile) {
  // The text already has the spacing and labels the writer uses, which is why reading and writing
  // it back can be compared byte for byte. The fifth line carries a single number, the button text
  // colour.
  const std::string file =
      "60  22  22  20  Screen - Pal_Num,R,G,B\r\n"
      " 5  23  36  42  Button - Pal_Num,R,G,B\r\n"
      "61  27  55  63  Butt Edge - Pal_Num,R,G,B\r\n"
      "20  58  31  27  Bar - Pal_Num,R,G,B\r\n"
      " 4              Button Text - Pal_num,R,G,B\r\n";
  const ColourConfig config = ReadColourConfig(Bytes(file));
  EXPECT_EQ(config.lines[0].reg, 60);
  EXPECT_EQ(config.lines[2].green, 55);
  EXPECT_EQ(config.lines[3].blue, 27);
  EXPECT_EQ(config.buttonTextColour, 4);
  EXPECT_EQ(ColourConfigFileBytes(config), Bytes(file));
}

TEST(ColourConfigBytes, MissingLinesAreBlankAndATextColourOutsideTheSixteenIsZero) {
  struct Case { const char* file; int reg2; int textColour; };
  // The number reg2 is looked for in the second line and the text colour in the fifth. In the
  // second case the file ends after two lines, so the colour is 0; 15 is the highest colour kept,
  // and 16 and -1 both become 0.
  const Case cases[] = {
      {"", 0, 0},
      {"60 1 2 3\r\n 2  9  9  9\r\n", 2, 0},
      {"\r\n\r\n\r\n\r\n15\r\n", 0, 15},
      {"\r\n\r\n\r\n\r\n16\r\n", 0, 0},
      {"\r\n\r\n\r\n\r\n-1\r\n", 0, 0},
      {"\r\n\r\n\r\n\r\n 1 2 comment\r\n", 0, 0},   // "12comment" is not a number
  };
  for (const Case& c : cases) {
    const ColourConfig config = ReadColourConfig(Bytes(c.file));
    EXPECT_EQ(config.lines[1].reg, c.reg2) << c.file;
    EXPECT_EQ(config.buttonTextColour, c.textColour) << c.file;
  }
}

TEST(HelpTextBytes, KeepsSixHundredLinesOfSixtyNineCharacters) {
  static HelpText help;
  // One line more than the capacity and 80 characters where 69 are kept, so both limits are passed
  // in one read. Lines are numbered from 1, which makes lines[600] the last.
  ReadHelpText(Bytes(Lines(601, std::string(80, 'x'))), help);
  EXPECT_EQ(help.count, kHelpCapacity);
  EXPECT_EQ(help.lines[600].Length(), 69);
  ReadHelpText(Bytes("one\r\ntwo"), help);
  EXPECT_EQ(help.count, 2);
  EXPECT_EQ(help.lines[2].Str(), "two");
  EXPECT_TRUE(help.lines[3].Empty());
}

// Ink where x equals y. 15 has bit 0 set and prints, 0 does not.
int Diagonal(int x, int y) { return x - 199 == y - 199 ? 15 : 0; }

TEST(RasterFileBytes, WrittenAndReadBack) {
  // A line of the file is a column of the box. Its 9 dots round up to 2 bytes and CR LF adds 2
  // more, so 9 lines make 36 bytes.
  const RasterGeometry g = RasterGeometryFor(1, 1);   // 9 columns of 9 dots: 2 bytes a line
  ASSERT_EQ(g.lines, 9);
  ASSERT_EQ(g.bytesPerLine, RasterBytesPerLine(1));
  const std::vector<uint8_t> bytes = RasterFileBytes(g, Diagonal);
  ASSERT_EQ(bytes.size(), size_t(9 * (2 + 2)));
  EXPECT_EQ(bytes[0], 0x00);   // the rightmost column: its dot is the last, in the second byte
  EXPECT_EQ(bytes[1], 0x80);
  static RasterMatrix matrix;
  int lines = 0;
  ASSERT_TRUE(ReadRasterFile(bytes, "X.ptr", 1, 8, matrix, lines).ok);
  EXPECT_EQ(lines, 9);
  for (int line = 1; line <= 9; ++line) EXPECT_EQ(matrix.cells[10 - line][8 + line], 1) << line;

  // Without its last byte the file has 35 bytes, which is no whole number of 4-byte lines.
  const std::vector<uint8_t> torn(bytes.begin(), bytes.end() - 1);
  const ReadStatus read = ReadRasterFile(torn, "X.ptr", 1, 0, matrix, lines);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.line1, "The raster file X.ptr does not fit the symbol.");
  EXPECT_FALSE(ReadRasterFile(bytes, "X.ptr", 31, 0, matrix, lines).ok);   // 24 bytes a line: past the grid
}

// Colours of every kind in an irregular pattern: only bit 0 is ink.
int Speckled(int x, int y) { return static_cast<int>((unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 9) & 15; }

TEST(RasterFileBytes, FromDotsReadAlreadyAsFromEachDot) {
  for (int halfWidth : {0, 1, 5, 31}) {
    const RasterGeometry g = RasterGeometryFor(halfWidth, halfWidth + 2);
    std::vector<uint8_t> dots;
    // The buffer is passed without a size, so it must have the layout the function expects: row by
    // row from the top, left to right with both edges included, and as many rows as the bytes of a
    // line have bits, which can be more than the box is high.
    for (int y = g.top; y < g.top + 8 * g.bytesPerLine; ++y)
      for (int x = g.left; x <= g.right; ++x) dots.push_back(static_cast<uint8_t>(Speckled(x, y)));
    EXPECT_EQ(RasterFileBytesOfDots(g, dots.data()), RasterFileBytes(g, Speckled)) << halfWidth;
  }
}

// The rows the grid gives: the file read into it, then sent cell by cell in
// the order each orientation reads the cells.
std::string RowsFromTheGrid(const std::vector<uint8_t>& bytes, int halfHeight, char o) {
  static RasterMatrix m;
  // Cells past the file's last line are read too and must be blank. With 9 lines, 'u' takes cells
  // 1..16 in two bytes, and 10..16 would otherwise still hold an earlier file.
  m = RasterMatrix();
  // D and d read the lines backwards in eights, so eight blank lines go in front to fill up the
  // last byte. With 9 lines H is 17: the bytes take 17..10 and 9..2, and the file's first line, at
  // 9, is still reached.
  const int top = (o == 'D' || o == 'd') ? 8 : 0;
  int L = 0;
  if (!ReadRasterFile(bytes, "X.ptr", halfHeight, top, m, L).ok) return "refused";
  const int H = top + L, W = 8 * RasterBytesPerLine(halfHeight);
  std::string rows;
  // The two lists run side by side, place in the line and line number. Their length must be a
  // multiple of 8, or the inner loop reads past their end; along gives 8 cells a byte and across
  // adds them in eights.
  auto row = [&](const std::vector<int>& p, const std::vector<int>& n) {   // the cells in order
    std::string bits;
    for (size_t i = 0; i < p.size(); i += 8) {
      int b = 0;
      for (size_t j = i; j < i + 8; ++j) b = b << 1 | m.cells[p[j]][n[j]];
      bits.push_back(static_cast<char>(b));
    }
    // The PCL raster transfer: ESC *b, the number of data bytes, W, then the bytes themselves, so
    // a two-byte row starts with ESC *b2W.
    rows += "\x1b*b" + std::to_string(bits.size()) + "W" + bits;
  };
  auto along = [&](int n, bool forward) {
    std::vector<int> p, line;
    for (int i = 1; i <= W; ++i) p.push_back(forward ? i : W + 1 - i), line.push_back(n);
    row(p, line);
  };
  // A row at right angles to the file's lines: the same place p taken from one line after another.
  auto across = [&](int p, bool forward) {
    std::vector<int> cell, n;
    if (forward) {
      for (int n0 = 1; n0 <= H; n0 += 8)
        for (int i = 0; i < 8; ++i) cell.push_back(p), n.push_back(n0 + i);
    } else {
      for (int n0 = H - 7;; n0 -= 8) {
        for (int i = 7; i >= 0; --i) cell.push_back(p), n.push_back(n0 + i);
        // The loop stops at the first start of 8 or less. The start before it was above 8, so no
        // index falls below 1; with no lines at all H is 8 and a single blank byte comes out.
        if (n0 <= 8) break;
      }
    }
    row(cell, n);
  };
  switch (o) {
    case 'R': for (int n = 1; n <= H; ++n) along(n, true); break;
    case 'r': for (int n = H; n >= 1; --n) along(n, true); break;
    case 'l': for (int n = 1; n <= H; ++n) along(n, false); break;
    case 'L': for (int n = H; n >= 1; --n) along(n, false); break;
    case 'u': for (int p = 1; p <= W; ++p) across(p, true); break;
    case 'U': for (int p = W; p >= 1; --p) across(p, true); break;
    case 'D': for (int p = 1; p <= W; ++p) across(p, false); break;
    case 'd': for (int p = W; p >= 1; --p) across(p, false); break;
    default: break;
  }
  return rows;
}

TEST(RasterFileBytes, RowsAreTheGridsInEveryOrientation) {
  // A fixed seed gives the same files in every run, so a failure can be repeated.
  uint32_t seed = 7;
  // Boxes from the smallest to the largest the grid takes, files of fewer
  // lines than the box (none at all too), sparse and dense bits.
  const struct { int halfWidth, halfHeight, lines, density; } kCases[] = {
      {0, 0, 3, 2}, {1, 1, 9, 1}, {2, 5, 0, 1}, {4, 2, 25, 3}, {29, 30, 178, 1}, {29, 30, 178, 8}, {10, 13, 7, 2}};
  for (const auto& c : kCases) {
    const int B = RasterBytesPerLine(c.halfHeight);
    std::vector<uint8_t> bytes;
    for (int i = 0; i < c.lines; ++i) {
      for (int b = 0; b < B; ++b) {
        seed = seed * 1103515245u + 12345u;
        // Density counts in eighths: at 1 about one byte in eight gets random bits and the rest
        // are 0, at 8 every byte does.
        bytes.push_back((seed >> 8) % 8 < uint32_t(c.density) ? static_cast<uint8_t>(seed >> 16) : 0);
      }
      bytes.push_back(13);
      bytes.push_back(10);
    }
    // X is no orientation: the call must succeed and add no rows, as the default branch of
    // RowsFromTheGrid does.
    for (char o : std::string_view("RULDruldX")) {
      std::string rows;
      ASSERT_TRUE(AppendRasterRows(bytes, "X.ptr", c.halfHeight, o, rows).ok);
      EXPECT_EQ(rows, RowsFromTheGrid(bytes, c.halfHeight, o)) << c.halfWidth << " " << c.halfHeight << " " << o;
    }
  }
  std::string rows = "kept";
  const ReadStatus torn = AppendRasterRows(Bytes("\x01\r\n\x02"), "T.ptr", 0, 'R', rows);
  EXPECT_EQ(torn.line1, "The raster file T.ptr does not fit the symbol.");
  // Lines of 24 bytes have the right length for this half height, so the refusal comes from the
  // size of the grid and not from a torn line.
  EXPECT_FALSE(AppendRasterRows(Bytes(Lines(2, std::string(24, 'x'))), "X.ptr", 31, 'R', rows).ok);
  EXPECT_EQ(rows, "kept");
}

TEST(SoftFontLimit, TwentyFiveThousandBytes) {
  EXPECT_TRUE(SoftFontSizeStatus(25000).ok);
  const ReadStatus large = SoftFontSizeStatus(25001);
  EXPECT_EQ(large.line1, "The font file cour07f0.sfl is too large:");
  EXPECT_EQ(large.line2, "25001 bytes, at most 25000.");
  // Zero bytes up to the limit are accepted, so size alone decides here. One byte more is refused
  // by both functions, each with its own first line.
  EXPECT_TRUE(ReadSoftFont(std::vector<uint8_t>(25000)).ok);
  EXPECT_EQ(ReadSoftFont(std::vector<uint8_t>(25001)).line1, "Cannot read the font file cour07f0.sfl:");
}

}  // namespace
