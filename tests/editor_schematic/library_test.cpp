/*
 * Loads symbol libraries from small index and outline files written by each test, then checks the
 * tables that come out of them. A load fills two shared tables: the index entries, and one run of
 * outline lines in which the symbols stand one after another, each with its header first. The load
 * returns an empty string on success and otherwise the message for the user, so most tests compare
 * that text before looking at the tables. The remaining tests look at the screen, for the progress
 * box and for a symbol drawn from odd fields.
 */
#include <gtest/gtest.h>

#include "editor/model/symbol_file.h"
#include "editor/render/outline.h"
#include "editor/schematic/symbol_library.h"
#include "tests/editor_schematic/schematic_fixture.h"

namespace {

using LibraryTest = SchematicTest;

TEST_F(LibraryTest, EntriesAreRewrittenWithFirstLineAndCount) {
  MakeFile("sym_scr.idx", "0001RES     and a comment after column 12\r\n02  CAP\r\n");
  MakeFile("RES.scr", "05 05\r\nL -5  0  5  0\r\n");
  // The index says CAP, so this file is found only if case is ignored.
  MakeFile("cap.SCR", "04 06\r\nL -4  0  4  0\r\nL -4  2  4  2\r\n");
  ASSERT_EQ(Load(), "");
  ASSERT_EQ(symbolIndex.count, 2);
  EXPECT_EQ(symbolIndex.entries[1].Str(), "0001RES         1    2");
  EXPECT_EQ(symbolIndex.entries[2].Str(), "02  CAP         3    3");
  EXPECT_EQ(outlineTable->total, 5);
  EXPECT_EQ(outlineTable->lines[3].Str(), "04 06");
  EXPECT_EQ(SymbolFirstLine(2), 3);
  EXPECT_EQ(SymbolLineCount(2), 3);
  EXPECT_EQ(SymbolNameOf(2).Str(), "CAP");
}

// The progress box stays on the screen after the build: the bar is full
// (x 220..417 in colour 9) inside its trough, under the texts and the scale.
TEST_F(LibraryTest, BuildShowsTheProgressBoxAndLeavesTheLastName) {
  LoadLibrary({{"AAA", {"04 04", "L -4  0  4  0"}}, {"BBB", {"04 04", "L -4  0  4  0"}},
               {"CCC", {"04 04", "L -4  0  4  0"}}});
  // The second build starts from empty tables, so the entries and the name checked below are its
  // own work.
  ResetSymbolLibrary();
  EXPECT_FALSE(BuildSymbolTable().stop);
  EXPECT_EQ(currentItem.symbolName.Str(), "CCC");
  EXPECT_EQ(symbolIndex.entries[3].Str(), "0003CCC         5    2");
  for (int y = 237; y <= 248; ++y) {
    EXPECT_EQ(GetPixel(219, y), 8) << y;   // the trough's sunken edges
    EXPECT_EQ(GetPixel(418, y), 7) << y;
    for (int x = 220; x <= 417; ++x) ASSERT_EQ(GetPixel(x, y), 9) << x << "," << y;
  }
  // Counts pixels of one colour in a box, edges included. The texts are checked by amount of
  // colour only, so a change of wording would pass.
  auto count = [](int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += GetPixel(x, y) == colour;
    return n;
  };
  EXPECT_GT(count(212, 170, 438, 182, 11), 50);   // "   ....PLEASE WAIT...."
  EXPECT_GT(count(212, 195, 438, 207, 10), 50);   // "Building a symbol table"
  EXPECT_GT(count(214, 223, 226, 231, 14), 5);    // "0%"
  EXPECT_GT(count(408, 223, 432, 231, 14), 10);   // "100%"
  EXPECT_EQ(GetPixel(195, 155), 7);               // the outer box's face
  EXPECT_EQ(GetPixel(205, 165), 4);               // the inner panel
}

TEST_F(LibraryTest, NameIgnoresSpacesAndLinesAreCutToFifteen) {
  // The spaces inside the name drop out, leaving DIO for both the file name and the lookup.
  MakeFile("sym_scr.idx", "0001 D I O\r\n");
  MakeFile("DIO.scr", "05 05\r\nL -5  0  5  0 and more beyond column 15\r\n");
  ASSERT_EQ(Load(), "");
  EXPECT_EQ(SymbolNameOf(1).Str(), "DIO");
  EXPECT_EQ(FindSymbolByName("DIO"), 1);
  EXPECT_EQ(outlineTable->lines[2].Str(), "L -5  0  5  0 a");
}

TEST_F(LibraryTest, DuplicateNamesFindTheFirst) {
  MakeFile("sym_scr.idx", "0001RES\r\n0002CAP\r\n0003RES\r\n");
  MakeFile("RES.scr", "05 05\r\nL -5  0  5  0\r\n");
  MakeFile("CAP.scr", "05 05\r\nL -5  0  5  0\r\n");
  ASSERT_EQ(Load(), "");
  EXPECT_EQ(FindSymbolByName("RES"), 1);
  EXPECT_EQ(SymbolFirstLine(3), 5);
}

// The index literal is split after \x1a because a hex escape takes in every hex digit that follows
// it. CCC has no file, so reading past the Ctrl-Z would end in an error rather than a count of 2.
TEST_F(LibraryTest, OtherLineEndsAndCtrlZ) {
  // LF-only index, CR-only symbol file; a Ctrl-Z ends a file in mid-line.
  MakeFile("sym_scr.idx", "0001AAA\n0002BBB\n\x1a" "0003CCC\n");
  MakeFile("AAA.scr", "05 05\rL -5  0  5  0\rL  0 -5  0  5\r");
  MakeFile("BBB.scr", "05 05\r\nL -5  0  5  0\x1a\r\nL  0 -5  0  5\r\n");
  ASSERT_EQ(Load(), "");
  EXPECT_EQ(symbolIndex.count, 2);
  EXPECT_EQ(SymbolLineCount(1), 3);
  // The header and the line cut short by Ctrl-Z count; the line after it does not.
  EXPECT_EQ(SymbolLineCount(2), 2);
}

TEST_F(LibraryTest, FiveHundredSymbolsOfSevenLinesFit) {
  std::string index;
  for (int i = 1; i <= kMaxSymbols; ++i) {
    const std::string name = "S" + std::to_string(i);
    index += "0000" + name + "\r\n";
    MakeFile(name + ".scr", CrLf({"04 04", "L -4  0  4  0", "L  0 -4  0  4", "C  0  0  3", "L -4 -4  4  4",
                                  "L -4  4  4 -4", "A  0  0  0 90 2"}));
  }
  MakeFile("sym_scr.idx", index);
  ASSERT_EQ(Load(), "");
  EXPECT_EQ(outlineTable->total, 3500);
  // 499 symbols of 7 lines come before it: 499 * 7 + 1 = 3494.
  EXPECT_EQ(SymbolFirstLine(500), 3494);

  // The extra entry repeats a good name whose file exists, so only the number of entries can be at
  // fault.
  MakeFile("sym_scr.idx", index + "0000S1\r\n");
  EXPECT_EQ(Load(), "SYM_SCR.IDX lists more than 500 symbols");
  EXPECT_EQ(symbolIndex.count, kMaxSymbols);
}

// Each big symbol is a header and 1999 lines, so two of them fill the table exactly at 4000 and
// the header of ONE is the first line without a slot.
TEST_F(LibraryTest, MoreThanFourThousandLinesIsRefusedWithoutOverflow) {
  std::vector<std::string> big = {"04 04"};
  for (int i = 0; i < 1999; ++i) big.push_back("L -4  0  4  0");
  MakeLibrary({{"BIG1", big}, {"BIG2", big}, {"ONE", {"04 04", "L -4  0  4  0"}}});
  EXPECT_EQ(Load(), "More than 4000 outline lines, at ONE.SCR");
  EXPECT_EQ(outlineTable->total, kOutlineSlots);
}

// One damaged library: the index text, the contents of SYM.scr and the exact message expected. The
// label only tells the cases apart.
struct FaultCase { const char* what; std::string index; std::string file; std::string message; };

// The bad names have no outline file, yet the message is about the name, so names are checked
// before files are looked for.
TEST_F(LibraryTest, DamagedLibrariesAreNamed) {
  const FaultCase cases[] = {
      {"empty index", "", "", "SYM_SCR.IDX lists no symbols"},
      {"blank line", "0001\r\n", "", "SYM_SCR.IDX line 1: symbol name \"\" names no symbol"},
      {"letter T", "0001T\r\n", "", "SYM_SCR.IDX line 1: symbol name \"T\" is a text or line letter"},
      {"letter H", "0001   H\r\n", "", "SYM_SCR.IDX line 1: symbol name \"H\" is a text or line letter"},
      {"letter V", "0001V\r\n", "", "SYM_SCR.IDX line 1: symbol name \"V\" is a text or line letter"},
      {"slash", "0001A/B\r\n", "", "SYM_SCR.IDX line 1: symbol name \"A/B\" is not a plain file name"},
      {"backslash", "0001..\\X\r\n", "", "SYM_SCR.IDX line 1: symbol name \"..\\X\" is not a plain file name"},
      {"colon", "0001C:X\r\n", "", "SYM_SCR.IDX line 1: symbol name \"C:X\" is not a plain file name"},
      {"dots", "0001..X\r\n", "", "SYM_SCR.IDX line 1: symbol name \"..X\" is not a plain file name"},
      {"wildcard", "0001R*\r\n", "", "SYM_SCR.IDX line 1: symbol name \"R*\" is not a plain file name"},
      {"missing file", "0001NONE\r\n", "", "Can Not Find NONE.SCR"},
      {"empty file", "0001SYM\r\n", "", "SYM.SCR is empty"},
      {"negative W", "0001SYM\r\n", "-5 05\r\nL  0  0  1  1\r\n",
       "SYM.SCR has a negative W or H in its first line"},
      {"negative H", "0001SYM\r\n", " 5 -1\r\nL  0  0  1  1\r\n",
       "SYM.SCR has a negative W or H in its first line"},
      {"negative radius", "0001SYM\r\n", "05 05\r\nC  0  0 -3\r\n", "SYM.SCR line 2: negative circle radius"},
      {"bad angle", "0001SYM\r\n", "05 05\r\nL  0  0  1  1\r\nA  0  0  0400 3\r\n",
       "SYM.SCR line 3: arc angle outside 0..360"},
  };
  for (const FaultCase& c : cases) {
    ResetSymbolLibrary();
    MakeFile("sym_scr.idx", c.index);
    // One side must be a std::string, or the comparison would be of two pointers.
    if (c.what != std::string("missing file")) MakeFile("SYM.scr", c.file);
    EXPECT_EQ(Load(), c.message) << c.what;
  }
  // The missing-file message stands at column 28; the others are centred.
  MakeFile("sym_scr.idx", "0001NONE\r\n");
  // The index itself is sound and has to be loaded first, since the outline step takes the
  // symbol's name from it.
  ASSERT_TRUE(LoadSymbolIndex().message.empty());
  EXPECT_EQ(LoadSymbolOutline(1).column, 28);
}

// The header's numbers are columns 1-3 and 4-6 read as number fields, so a
// blank, shifted or malformed field is a number too and the symbol loads.
TEST_F(LibraryTest, HeaderFieldsAreReadByTheirColumns) {
  struct Case { const char* line; int w, h; };
  const Case cases[] = {
      {"05 05", 5, 5},   {"1 2", 12, 0},     {"    5", 0, 5},    {"", 0, 0},       {"     ", 0, 0},
      {"WW HH", 0, 0},   {" 18006", 18, 6},  {"12345", 123, 45}, {"L  3  4", 0, 3}, {" 7 -0", 7, 0},
  };
  // Each header is read twice, directly and through a full load. "1 2" closes up to 12 with a
  // blank H, "12345" splits into 123 and 45, and in "L  3  4" the 4 stands in column 7, outside
  // both fields.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("header \"") + c.line + "\"");
    const SymbolHeader header = ReadSymbolHeader(c.line);
    EXPECT_EQ(header.halfWidth, c.w);
    EXPECT_EQ(header.halfHeight, c.h);
    ResetSymbolLibrary();
    MakeFile("sym_scr.idx", "0001SYM\r\n");
    MakeFile("SYM.scr", std::string(c.line) + "\r\nL  0  0  1  1\r\n");
    EXPECT_EQ(Load(), "");
  }
  // A header alone draws an empty box: nothing stops the start for it.
  ResetSymbolLibrary();
  // The index file from the loop is still on disk; only the outline is replaced.
  MakeFile("SYM.scr", "05 05\r\n");
  EXPECT_EQ(Load(), "");
  EXPECT_EQ(SymbolLineCount(1), 1);
}

TEST_F(LibraryTest, NonNumericFieldsOfPrimitivesReadAsZero) {
  LoadLibrary({{"ODD", {"05 05", "L xx  0 yy  0", "C  0  0 zz"}}});
  ResetGraphicsState();
  // With W and H both 5, the origin falls at (105, 105).
  DrawSymbol(100, 100, 1, 'R', 0);
  // The line from (0,0) to (0,0) and a circle of radius 0: the origin alone.
  EXPECT_EQ(GetPixel(105, 105), 15);
  EXPECT_EQ(CountNonZero(), 1);
}

}  // namespace
