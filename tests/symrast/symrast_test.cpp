// The raster builder run as a user runs it: in a directory holding an
// index and symbol files, with arguments, reading the files it writes.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>
#include "editor/model/symbol_file.h"
#include "editor/render/outline.h"
#include "platform/graphics/graphics.h"
#include "symrast/raster_builder.h"
#include "tests/support/paths.h"
#include "tests/support/png_image.h"
#include "tests/support/program_runner.h"

namespace {

std::string Crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// An index line: a 4-character label, then the name.
std::string IndexLine(const std::string& name) { return "S   " + name; }

// Plain lines on standard output; keys from standard input (its end is Esc).
RunResult RunSymrast(const std::vector<std::string>& args, const std::vector<RunFile>& files,
                     const std::string& input = "") {
  RunRequest r;
  r.program = BinPath("SYMRAST");
  r.args = args;
  r.files = files;
  r.env = {{"KIRV_DISPLAY", ""}};
  r.stdinText = input;
  return RunProgram(r);
}

// Bit `position` (1-based, from the first byte's bit 7) of 1-based line n.
int RasterBit(const std::string& file, int bytesPerLine, int n, int position) {
  size_t at = size_t(n - 1) * size_t(bytesPerLine + 2) + size_t((position - 1) / 8);
  return (static_cast<uint8_t>(file.at(at)) >> (7 - (position - 1) % 8)) & 1;
}

// Three small symbols: a 10 x 5 box outline, a point and a bar.
const std::vector<RunFile> kThree = {
    {"sym_scr.idx", Crlf({IndexLine("BOX"), IndexLine("PT"), IndexLine("BAR")})},
    {"BOX.scr", Crlf({"10  5", "L-10 -5 10 -5", "L 10 -5 10  5", "L 10  5-10  5", "L-10  5-10 -5"})},
    {"PT.scr", Crlf({" 0  0", "L  0  0  0  0"})},
    {"BAR.scr", Crlf({" 8  4", "L -8  0  8  0"})},
};

TEST(RasterGeometry, WorkedExamples) {
  RasterGeometry a = RasterGeometryFor(10, 5);
  EXPECT_EQ(a.lines, 63);
  EXPECT_EQ(a.bytesPerLine, 5);
  RasterGeometry b = RasterGeometryFor(0, 0);
  EXPECT_EQ(b.lines, 3);
  EXPECT_EQ(b.bytesPerLine, 1);
  EXPECT_EQ(b.right, 201);
  EXPECT_EQ(b.left, 199);
  EXPECT_EQ(b.top, 199);
}

TEST(Symrast, RasterFilesHoldTheSymbolTurnedAsTheFormatSays) {
  RunResult run = RunSymrast({"ALL"}, kThree);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  std::string box = run.ReadFile("BOX.ptr");
  ASSERT_EQ(box.size(), 63u * 7u);   // 63 lines of 5 bytes and CR LF
  for (int n = 1; n <= 63; ++n) {
    EXPECT_EQ(box[size_t(n) * 7 - 2], '\r');
    EXPECT_EQ(box[size_t(n) * 7 - 1], '\n');
  }
  // Symbol point (X, Y) is at line 3W - 3X + 1 and bit 3H + 3Y + 1, both counted from 0.
  auto bit = [&](int x, int y) { return RasterBit(box, 5, 30 - 3 * x + 2, 15 + 3 * y + 2); };
  for (int x = -10; x <= 10; ++x) {
    EXPECT_EQ(bit(x, -5), 1) << "top edge at X " << x;
    EXPECT_EQ(bit(x, 5), 1) << "bottom edge at X " << x;
  }
  for (int y = -5; y <= 5; ++y) {
    EXPECT_EQ(bit(10, y), 1) << "right edge (line 1) at Y " << y;
    EXPECT_EQ(bit(-10, y), 1) << "left edge at Y " << y;
  }
  EXPECT_EQ(bit(0, 0), 0);
  // W = H = 0: columns 201, 200, 199 and rows 199..206; the origin is line 2, bit 2.
  std::string pt = run.ReadFile("PT.ptr");
  ASSERT_EQ(pt.size(), 9u);
  EXPECT_EQ(RasterBit(pt, 1, 2, 2), 1);
}

// The header as the editor reads it: "1 2" is W 12 (columns 1-3) and a
// blank H, "    5" a blank W and H 5. A header never draws, even one that
// begins like an outline line.
TEST(Symrast, HeadersAreReadByTheEditorsColumns) {
  RunResult run = RunSymrast({"ALL"}, {{"sym_scr.idx", Crlf({IndexLine("WIDE"), IndexLine("TALL"), IndexLine("LHEAD")})},
                                       {"WIDE.scr", Crlf({"1 2", "L-12  0 12  0"})},
                                       {"TALL.scr", Crlf({"    5", "L  0 -5  0  5"})},
                                       {"LHEAD.scr", Crlf({"L  0  0  0  0", "C  9  9  1"})}});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  std::string wide = run.ReadFile("WIDE.ptr"), tall = run.ReadFile("TALL.ptr");
  ASSERT_EQ(wide.size(), 75u * 3u);   // 6W + 3 lines of one byte
  ASSERT_EQ(tall.size(), 3u * 7u);    // 3 lines of (6H + 2) div 8 + 1 bytes
  for (int x = -12; x <= 12; ++x) EXPECT_EQ(RasterBit(wide, 1, 36 - 3 * x + 2, 2), 1) << "X " << x;
  for (int y = -5; y <= 5; ++y) EXPECT_EQ(RasterBit(tall, 5, 2, 15 + 3 * y + 2), 1) << "Y " << y;
  EXPECT_EQ(run.ReadFile("LHEAD.ptr"), std::string("\0\r\n\0\r\n\0\r\n", 9));
}

struct ArgumentCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<bool> made;   // BOX, PT, BAR
};

class SymrastArguments : public testing::TestWithParam<ArgumentCase> {};

TEST_P(SymrastArguments, MakeWhatTheCommandLineAsks) {
  const ArgumentCase& c = GetParam();
  RunResult run = RunSymrast(c.args, kThree);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  const char* names[] = {"BOX.ptr", "PT.ptr", "BAR.ptr"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(run.Exists(names[i]), c.made[size_t(i)]) << names[i];
}

INSTANTIATE_TEST_SUITE_P(
    Table, SymrastArguments,
    testing::Values(ArgumentCase{"ALL", {"ALL"}, {true, true, true}},
                    ArgumentCase{"all_in_lower_case", {"all"}, {true, true, true}},
                    ArgumentCase{"one_number", {"2"}, {false, true, false}},
                    ArgumentCase{"a_range", {"2", "3"}, {false, true, true}},
                    ArgumentCase{"max_below_min", {"3", "2"}, {false, false, false}},
                    ArgumentCase{"three_arguments", {"1", "2", "3"}, {false, false, false}},
                    ArgumentCase{"not_a_number_is_0", {"x"}, {false, false, false}},
                    ArgumentCase{"range_past_the_end_is_cut", {"2", "9"}, {false, true, true}}),
    [](const testing::TestParamInfo<ArgumentCase>& i) { return std::string(i.param.name); });

TEST(Symrast, WithoutArgumentsShowsTheUsageAndMakesNothing) {
  for (const char* input : {"", "x"}) {   // end of input acts as Esc; any other key goes on
    RunResult run = RunSymrast({}, kThree, input);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("Command Line Syntax is -- SYMRAST [min] [max]"), std::string::npos);
    EXPECT_NE(run.out.find("           or leave missing to make only one PTR"), std::string::npos);
    EXPECT_NE(run.out.find("Any Key to Continue..."), std::string::npos);
    EXPECT_FALSE(run.Exists("BOX.ptr"));
  }
}

TEST(Symrast, NumbersOutsideTheIndexAreNamedAsTyped) {
  RunResult run = RunSymrast({"99999"}, kThree);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("PTR numbers run from 1 to 3: 99999 is outside them"), std::string::npos) << run.out;
  EXPECT_FALSE(run.Exists("BOX.ptr"));
}

TEST(Symrast, MissingIndexStops) {
  RunResult run = RunSymrast({"ALL"}, {}, "x");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("No SYM_SCR.IDX file"), std::string::npos);
  EXPECT_NE(run.out.find("Can NOT Continue - Please Correct"), std::string::npos);
}

TEST(Symrast, MissingSymbolFileStopsWithTheErrorAndKeepsEarlierRasters) {
  std::vector<RunFile> files = kThree;
  files[2] = {"PT.txt", ""};   // PT.scr is missing
  RunResult run = RunSymrast({"ALL"}, files);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE((run.out + run.err).find("Runtime error 2"), std::string::npos);
  EXPECT_TRUE(run.Exists("BOX.ptr"));
  EXPECT_FALSE(run.Exists("BAR.ptr"));
}

TEST(Symrast, RasterThatCannotBeWrittenStops) {
  std::vector<RunFile> files = kThree;
  files.push_back({"PT.ptr/keep", ""});   // a directory stands where the raster goes
  RunResult run = RunSymrast({"ALL"}, files);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE((run.out + run.err).find("Runtime error "), std::string::npos);
  EXPECT_TRUE(run.Exists("BOX.ptr"));
  EXPECT_FALSE(run.Exists("BAR.ptr"));
}

TEST(Symrast, ReadOnlyDirectoryTakesNoRaster) {
  RunRequest holder;
  holder.program = "/bin/true";
  holder.files = kThree;
  RunResult place = RunProgram(holder);
  ASSERT_EQ(chmod(place.dir.c_str(), 0555), 0);
  RunRequest r;
  r.program = BinPath("SYMRAST");
  r.args = {"ALL"};
  r.env = {{"KIRV_DISPLAY", ""}};
  r.inDir = place.dir;
  RunResult run = RunProgram(r);
  chmod(place.dir.c_str(), 0755);
  EXPECT_EQ(run.exitCode, 13);   // EACCES, also for the superuser
  EXPECT_NE((run.out + run.err).find("Runtime error 13"), std::string::npos);
  EXPECT_FALSE(place.Exists("BOX.ptr"));
}

TEST(Symrast, DamagedLibraryEntriesAreReportedAndSkipped) {
  std::vector<std::string> longFile = {" 4  4"};
  for (int i = 0; i < 2000; ++i) longFile.push_back("L  0  0  1  1");
  std::vector<RunFile> files = {
      {"sym_scr.idx", Crlf({IndexLine("../EVIL"), IndexLine("LONG"), IndexLine("EMPTY"),
                            IndexLine("NEG"), IndexLine("BAR")})},
      {"LONG.scr", Crlf(longFile)},
      {"EMPTY.scr", ""},
      {"NEG.scr", Crlf({" 8 -4", "L -8  0  8  0"})},
      {"BAR.scr", Crlf({" 8  4", "L -8  0  8  0"})},
  };
  RunResult run = RunSymrast({"ALL"}, files);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("not a plain file name"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("LONG.SCR has more than 1999 lines"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("EMPTY.SCR is empty - not made"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("NEG.SCR has a negative W or H in its first line - not made"), std::string::npos)
      << run.out;
  EXPECT_FALSE(run.Exists("NEG.ptr"));
  EXPECT_TRUE(run.Exists("BAR.ptr"));
  EXPECT_FALSE(run.Exists("LONG.ptr"));
  EXPECT_FALSE(run.Exists("../EVIL.ptr"));
}

TEST(Symrast, IndexOfMoreThan400EntriesIsCut) {
  std::vector<std::string> index;
  for (int i = 0; i < 401; ++i) index.push_back(IndexLine("BAR"));
  RunResult run = RunSymrast({"401"}, {{"sym_scr.idx", Crlf(index)},
                                       {"BAR.scr", Crlf({" 8  4", "L -8  0  8  0"})}});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("more than 400 entries"), std::string::npos) << run.out;
  EXPECT_FALSE(run.Exists("BAR.ptr"));   // 401 is past the 400 read
}

// Under KIRV_DISPLAY=headless without a script the text screen is still
// standard output, as plain lines through a pipe, and keys come from
// standard input.
TEST(Symrast, HeadlessMessagesReachAPipe) {
  struct Case { std::vector<std::string> args; std::vector<RunFile> files; std::vector<std::string> lines; };
  const Case cases[] = {
      {{"?"}, kThree, {"S   BOX", "S   PT", "S   BAR"}},
      {{"ALL"}, {}, {"No SYM_SCR.IDX file", "Can NOT Continue - Please Correct", "Any Key to Return to DOS"}},
      {{}, kThree, {"Command Line Syntax is -- SYMRAST [min] [max]", "Any Key to Continue..."}},
      {{"9"}, kThree, {"PTR numbers run from 1 to 3: 9 is outside them"}},
  };
  for (const Case& c : cases) {
    RunRequest r;
    r.program = BinPath("SYMRAST");
    r.args = c.args;
    r.files = c.files;
    r.stdinText = "x";
    RunResult run = RunProgram(r);   // KIRV_DISPLAY=headless, no KIRV_SCRIPT
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const std::string& line : c.lines) EXPECT_NE(run.out.find(line + "\n"), std::string::npos) << line << "\n" << run.out;
  }
}

// The same listing on a terminal: ANSI cells at rows 1-20 of columns 1, 19,
// ...; the key read from the terminal ends it.
TEST(Symrast, HeadlessListingReachesATerminal) {
  std::vector<std::string> index;
  for (int i = 1; i <= 21; ++i) index.push_back(IndexLine("S" + std::to_string(i)));
  RunRequest holder;
  holder.program = "/bin/true";
  holder.files = {{"sym_scr.idx", Crlf(index)}};
  RunResult place = RunProgram(holder);
  const std::string program = BinPath("SYMRAST");
  int master = -1;
  fflush(nullptr);
  pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir(place.dir.c_str()) != 0) _exit(99);
    setenv("KIRV_DISPLAY", "headless", 1);
    unsetenv("KIRV_SCRIPT");
    execl(program.c_str(), "SYMRAST", "?", static_cast<char*>(nullptr));
    _exit(98);
  }
  std::string seen;
  const std::string last = "\x1b[1;19H\x1b[37;40mS   S21";
  char buffer[4096];
  bool keySent = false;
  for (int i = 0; i < 1000; ++i) {
    if (!keySent && seen.find(last) != std::string::npos) keySent = write(master, "x", 1) == 1;
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;   // the program has ended
    seen.append(buffer, size_t(n));
  }
  int status = 0;
  if (waitpid(child, &status, WNOHANG) == 0) kill(child, SIGKILL);
  waitpid(child, &status, 0);
  close(master);
  EXPECT_TRUE(keySent) << seen;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
  EXPECT_NE(seen.find("\x1b[1;1H\x1b[37;40mS   S1\x1b[0m"), std::string::npos) << seen;
  EXPECT_NE(seen.find("\x1b[20;1H\x1b[37;40mS   S20\x1b[0m"), std::string::npos) << seen;
}

TEST(Symrast, ListingFillsTwentyRowsAColumn) {
  std::vector<std::string> index;
  std::vector<RunFile> files;
  for (int i = 1; i <= 25; ++i) index.push_back(IndexLine("S" + std::to_string(i)));
  files.push_back({"sym_scr.idx", Crlf(index)});
  RunRequest r;
  r.program = BinPath("SYMRAST");
  r.args = {"?"};
  r.files = files;
  r.script = "wait 2000\nsnap list.png\nkey x\n";
  RunResult run = RunProgram(r);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  PngImage shot = ReadPng(run.Path("list.png"));
  ASSERT_TRUE(shot.ok()) << shot.error;
  ASSERT_EQ(shot.height, 400);   // text mode
  // Any lit pixel in the 8x16 cells of text column c, row r (both from 1), over `width` cells.
  auto lit = [&](int c, int row, int width) {
    for (int y = 16 * (row - 1); y < 16 * row; ++y)
      for (int x = 8 * (c - 1); x < 8 * (c - 1 + width); ++x)
        if (!(PixelAt(shot, x, y) == Rgb(0, 0, 0))) return true;
    return false;
  };
  EXPECT_TRUE(lit(1, 1, 12));
  EXPECT_TRUE(lit(1, 20, 12));
  EXPECT_TRUE(lit(19, 1, 12));    // entry 21
  EXPECT_TRUE(lit(19, 5, 12));    // entry 25
  EXPECT_FALSE(lit(19, 6, 12));
  EXPECT_FALSE(lit(37, 1, 12));
}

// The bits of a raster file that differ from the symbol file's every line
// drawn at scale 3 with 3-pixel lines about (200, 200), turned as the
// format says; -1 when the file has not the symbol's size.
int WrongRasterBits(const std::string& scr, const std::string& ptr) {
  int w = std::stoi(scr.substr(0, 2)), h = std::stoi(scr.substr(3, 2));
  RasterGeometry g = RasterGeometryFor(w, h);
  if (ptr.size() != size_t(g.lines) * size_t(g.bytesPerLine + 2)) return -1;
  ClearScreen(0);
  SetLineThickness(3);
  SetColour(15);
  SetFillColour(15);
  size_t p = scr.find("\r\n") + 2;
  while (p < scr.size()) {
    size_t e = scr.find("\r\n", p);
    std::string l = scr.substr(p, e - p).substr(0, 15);
    p = e == std::string::npos ? scr.size() : e + 2;
    DrawOutlineLine(l.c_str(), int(l.size()), OutlineDrawing{200, 200, 3, 'R'});
  }
  int wrong = 0;
  for (int i = 0; i < g.lines; ++i)
    for (int bitPos = 0; bitPos < 8 * g.bytesPerLine; ++bitPos) {
      int expected = GetPixel(g.right - i, g.top + bitPos) & 1;
      if (g.top + bitPos == g.bottom + 1) continue;   // the shown box was wiped there
      wrong += RasterBit(ptr, g.bytesPerLine, i + 1, bitPos + 1) != expected;
    }
  return wrong;
}

// Every bundled raster, read back as a picture, is its symbol drawn.
TEST(Symrast, BundledRastersMatchTheSymbolsDrawnAtScaleThree) {
  std::string index = ReadWholeFile(DistPath("sym_scr.idx"));
  ASSERT_FALSE(index.empty());
  size_t start = 0;
  int checked = 0;
  while (start < index.size()) {
    size_t end = index.find('\n', start);
    std::string line = index.substr(start, end - start);
    start = end == std::string::npos ? index.size() : end + 1;
    std::string name;
    for (size_t c = 4; c < 12 && c < line.size(); ++c)
      if (line[c] != ' ' && line[c] != '\r') name += line[c];
    if (name.empty()) continue;
    std::string scr = ReadWholeFile(DistPath(name + ".scr"));
    ASSERT_FALSE(scr.empty()) << name;
    EXPECT_EQ(WrongRasterBits(scr, ReadWholeFile(DistPath(name + ".ptr"))), 0) << name;
    ++checked;
  }
  EXPECT_GE(checked, 30);
}

// Lines, arcs and circles drawn again, before and after fills, and fills
// again: the raster is the symbol with every one of its lines drawn.
TEST(Symrast, RepeatedOutlineLinesMakeTheRasterOfEveryLineDrawn) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> kSymbols = {
      {"RING", {"10 10", "C  0  0  8", "C  0  0  8", "F  0  0", "C  0  0  8", "L -9  0  9  0", "C  0  0  8"}},
      {"HALF", {"10 10", "A  0  0  0180 8", "L -8  0  8  0", "F  0 -3", "A  0  0  0180 8", "F  0 -3",
                "L -8  0  8  0", "A  0  0180360 8", "F  0  3", "A  0  0  0180 8"}},
      {"SPLIT", {" 9  9", "L -9 -9  9  9", "F  5 -5", "L -9 -9  9  9", "L -9  9  9 -9", "F -5  0",
                 "L -9  9  9 -9", "F  5 -5"}},
  };
  std::vector<RunFile> files = {{"sym_scr.idx", ""}};
  for (const auto& [name, lines] : kSymbols) {
    files[0].contents += IndexLine(name) + "\r\n";
    files.push_back({name + ".scr", Crlf(lines)});
  }
  RunResult run = RunSymrast({"ALL"}, files);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  for (const auto& [name, lines] : kSymbols)
    EXPECT_EQ(WrongRasterBits(Crlf(lines), run.ReadFile(name + ".ptr")), 0) << name;
}

}  // namespace
