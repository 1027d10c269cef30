// The file chooser of "Load" through the real editor: the rows it lists,
// their order and columns, paging, drives, and which row a click opens.
#include <sys/time.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "platform/files/dos_files.h"
#include "tests/support/editor_harness.h"

using namespace editor_run;
namespace fs = std::filesystem;

namespace {

const Rgb kTimeColour = kEdge;   // index 13 (the buttons' edge role)

std::string Lines(std::initializer_list<std::string> lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// A text record naming the file it came from.
std::string Marked(const std::string& mark) { return Lines({"T  10  50 " + mark}); }

std::string OpenRow(int row) { return ChooserRow(row) + ChooserRow(row); }
std::string Chooser() { return FileMenu(kLoad); }
// A snap with the pointer parked beside the list, below the buttons.
std::string SnapAside(const std::string& name) { return MoveTo(kChooserAside) + "wait 200\n" + Snap(name); }

// The chooser's panel above the free-space bar (the free space of a drive
// changes while other programs write).
bool SamePanel(const PngImage& a, const PngImage& b, std::string* why) {
  for (int y = 0; y < 460; ++y)
    for (int x = 150; x <= 500; ++x)
      if (!(PixelAt(a, x, y) == PixelAt(b, x, y))) {
        *why = "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        return false;
      }
  return true;
}

// Columns 1-9 of row r, in yellow, or black on the highlight bar.
void ExpectRow(const PngImage& shot, int r, const std::string& columns1to9, bool highlighted = false) {
  SCOPED_TRACE("row " + std::to_string(r));
  EXPECT_TEXT(shot, 175, RowY(r), columns1to9, highlighted ? kBlack : kYellow);
  EXPECT_EQ(PixelAt(shot, 173, RowY(r) + 2), highlighted ? kCyan : kRed);
}

void ExpectRowEmpty(const PngImage& shot, int r) {
  EXPECT_EQ(CountColour(shot, 175, RowY(r), 427, RowY(r) + 7, kRed), 253 * 8) << "row " << r;
}

// What the path box shows of a path: 28 characters, the end of a longer one.
std::string PathBox(const std::string& path) {
  std::string text = path + "\\*.KRV";
  return text.size() <= 28 ? text : ".." + text.substr(text.size() - 26);
}
#define EXPECT_PATH(shot, path) EXPECT_TEXT(shot, 187, 22, PathBox(path) + "    ", kLightCyan)

// The DOS form of a host directory below / (drive D:).
std::string DosForm(const std::string& hostDir) {
  std::string s = "D:";
  for (char c : hostDir) s += c == '/' ? '\\' : (c >= 'a' && c <= 'z') ? char(c - 32) : c;
  return s;
}

void SetModified(const std::string& path, int year, int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = -1;
  timeval times[2] = {{std::mktime(&t), 0}, {std::mktime(&t), 0}};
  ASSERT_EQ(utimes(path.c_str(), times), 0) << path;
}

TEST(FileChooser, RowsShowNameSizeDateAndTime) {
  auto ws = MakeWorkspace({{"AMP.krv", Marked("AMP")}, {"WORK/x.krv", Marked("X")},
                           {"HUGE.KRV", std::string(123456, 'x')}});
  SetModified(ws->path + "/AMP.krv", 1991, 7, 4, 13, 5);
  SetModified(ws->path + "/WORK", 2003, 12, 31, 0, 9);
  RunResult run = RunKirv(Chooser() + SnapAside("list.png") + CancelButton(), {}, {}, ws->path);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage shot = Shot(run, "list.png");
  EXPECT_TEXT(shot, 175, 55, "  Name   Size     Date    Time", kWhite);
  EXPECT_PATH(shot, DosForm(ws->path));
  ExpectRow(shot, 1, "\\..      ", true);
  ExpectRow(shot, 2, "\\WORK    ");
  EXPECT_TEXT(shot, 175 + 73, RowY(2), "<DIR>", kLightCyan);
  EXPECT_TEXT(shot, 175 + 124, RowY(2), "12-31-03", kLightGreen);
  EXPECT_TEXT(shot, 175 + 200, RowY(2), "00:09", kTimeColour);
  EXPECT_TEXT(shot, 175 + 243, RowY(2), "A", kGrey);
  ExpectRow(shot, 3, "AMP      ");
  // Six digits of size reach into the name's columns.
  ExpectRow(shot, 4, "HUGE    1");
  EXPECT_TEXT(shot, 175 + 73, RowY(4), "23456", kLightCyan);
  EXPECT_TEXT(shot, 175 + 73, RowY(3), "   15", kLightCyan);   // 15 bytes
  EXPECT_TEXT(shot, 175 + 124, RowY(3), "07-04-91", kLightGreen);
  EXPECT_TEXT(shot, 175 + 200, RowY(3), "01:05", kTimeColour);
  EXPECT_TEXT(shot, 175 + 243, RowY(3), "P", kGrey);
  ExpectRowEmpty(shot, 5);
  // The arrows are filled in blue; the free-space bar is flat grey.
  constexpr Rgb kBlue(0, 0, 170);
  EXPECT_EQ(PixelAt(shot, 466, 240), kBlue);
  EXPECT_EQ(PixelAt(shot, 466, 298), kBlue);
  EXPECT_EQ(PixelAt(shot, 452, 225), kGrey);
  EXPECT_EQ(PixelAt(shot, 174, 474), kGrey);
}

// Directories first (the parent first among them), then files, each sorted
// by name; a file named with "!" first sorts among the directories; a
// directory with an extension is listed by its name part.
TEST(FileChooser, DirectoriesComeFirstSortedByName) {
  RunResult run = RunKirv(Chooser() + OpenRow(2) + SnapAside("sorted.png") + OpenRow(4) + SnapAside("back.png") +
                          CancelButton(),
                          {{"SORT/ZED/a.krv", ""},
                           {"SORT/ALPHA/a.krv", ""},
                           {"SORT/OLD.DIR/a.krv", ""},
                           {"SORT/BETA.KRV", Marked("B")},
                           {"SORT/aaa.krv", Marked("A")},
                           {"SORT/!BANG.KRV", Marked("!")},
                           {"SORT/NOTES.TXT", "not listed"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage shot = Shot(run, "sorted.png");
  ExpectRow(shot, 1, "\\..      ", true);
  ExpectRow(shot, 2, "\\ALPHA   ");
  ExpectRow(shot, 3, "\\BANG    ");
  ExpectRow(shot, 4, "\\OLD     ");
  ExpectRow(shot, 5, "\\ZED     ");
  ExpectRow(shot, 6, "AAA      ");
  ExpectRow(shot, 7, "BETA     ");
  ExpectRowEmpty(shot, 8);
  // OLD fails the "*.*" test: the two-tone beep, and back at the start.
  EXPECT_EQ(CountTones(run, 800), 1);
  EXPECT_EQ(CountTones(run, 600), 1);
  PngImage back = Shot(run, "back.png");
  EXPECT_PATH(back, DosForm(run.dir));
  ExpectRow(back, 2, "\\SORT    ");
}

TEST(FileChooser, PagesOfTwentySixRows) {
  std::vector<RunFile> files;
  for (int i = 1; i <= 26; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%02d", i);
    files.push_back({std::string("BIG/") + name + ".krv", Marked(name)});
    if (i <= 25) files.push_back({std::string("FULL/") + name + ".krv", Marked(name)});
  }
  // BIG holds 27 entries with its parent, FULL 26.
  RunResult run = RunKirv(Chooser() + OpenRow(2) + SnapAside("page1.png") + DownArrow() + SnapAside("page2.png") +
                              UpArrow() + SnapAside("again.png") + DownArrow() + ChooserRow(1) +
                              SaveAs(8, "out") +
                              Chooser() + ChooserRow(1) + OpenRow(3) + SnapAside("full.png") +
                              DownArrow() + SnapAside("fulldown.png") + CancelButton(),
                          files);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage page1 = Shot(run, "page1.png");
  ExpectRow(page1, 1, "\\..      ", true);
  ExpectRow(page1, 2, "F01      ");
  ExpectRow(page1, 26, "F25      ");
  PngImage page2 = Shot(run, "page2.png");
  ExpectRow(page2, 1, "F26      ", true);
  ExpectRowEmpty(page2, 2);
  ExpectRowEmpty(page2, 26);
  std::string why;
  PngImage again = Shot(run, "again.png");
  EXPECT_TRUE(SamePanel(page1, again, &why)) << why;
  // The first click on the first row opened F26 at once.
  EXPECT_EQ(run.ReadFile("OUT.krv"), Marked("F26"));
  // With 26 entries the down arrow changes nothing.
  PngImage full = Shot(run, "full.png");
  ExpectRow(full, 26, "F25      ");
  EXPECT_TRUE(SamePanel(full, Shot(run, "fulldown.png"), &why)) << why;
}

// The highlight moves to a row on the first click and opens it on the
// second; a click below the last entry opens the highlighted row.
TEST(FileChooser, WhichRowAClickOpens) {
  const std::vector<RunFile> files = {{"AAA.krv", Marked("A")}, {"BBB.krv", Marked("B")}};
  struct Case { const char* what; std::string clicks; const char* loaded; };
  const Case cases[] = {
      {"second click on a row", ChooserRow(3) + ChooserRow(3), "B"},
      {"a click below the last entry", ChooserRow(3) + ChooserRow(12), "B"},
      {"the middle button only highlights", Click(ChooserRowPlace(2), "middle") + Click(ChooserRowPlace(2), "middle") +
                                                 ChooserRow(2), "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunResult run = RunKirv(Chooser() + c.clicks + "wait 300\n" + SaveAs(8, "out"), files);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.ReadFile("OUT.krv"), Marked(c.loaded));
  }
  // The highlight after a click below the entries stays where it was.
  RunResult run = RunKirv(Chooser() + ChooserRow(3) + Click(ChooserRowPlace(12), "middle") + SnapAside("stay.png") +
                              Click(ChooserRowPlace(1).x, RowY(1) - 5) + SnapAside("top.png") + CancelButton(),
                          files);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage stay = Shot(run, "stay.png");
  ExpectRow(stay, 1, "\\..      ");
  ExpectRow(stay, 3, "BBB      ", true);
  EXPECT_EQ(PixelAt(stay, 200, RowY(12) + 2), kRed);
  PngImage top = Shot(run, "top.png");
  ExpectRow(top, 1, "\\..      ", true);
  ExpectRow(top, 3, "BBB      ");
  EXPECT_TEXT(top, 175, 55, "  Name   Size     Date    Time", kWhite);
}

// A size of six digits reaches into the name's ninth column, yet the row
// opens its own file; a size past six digits shows its kilobytes.
TEST(FileChooser, BigFilesKeepTheirNamesAndTrueSizes) {
  std::string big;
  for (int i = 0; i < 400; ++i) big += "T  10  50 BIG" + std::string(250, 'x') + "\r\n";   // cut to 22 on load
  const std::vector<RunFile> files = {{"BIG.krv", big}, {"MEG.krv", std::string(1234567, 'x')}};
  RunResult run = RunKirv(Chooser() + SnapAside("list.png") + OpenRow(2) + "wait 300\n" + SaveAs(8, "out"), files);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage shot = Shot(run, "list.png");
  ExpectRow(shot, 2, "BIG     1");
  EXPECT_TEXT(shot, 175 + 73, RowY(2), "06000", kLightCyan);
  ExpectRow(shot, 3, "MEG      ");
  EXPECT_TEXT(shot, 175 + 73, RowY(3), "1205K", kLightCyan);
  std::string line = std::string("T  10  50 BIGxxxxxxxxx") + "\r\n";
  std::string expected;
  for (int i = 0; i < 400; ++i) expected += line;
  EXPECT_EQ(run.ReadFile("OUT.krv"), expected);
}

// The names the DOS view gives the entries of a directory (the chooser's
// rows must show these), sorted.
std::vector<std::string> DosNames(const std::string& dosPattern, uint8_t attributes) {
  std::vector<DosDirEntry> found;
  EXPECT_TRUE(DosFindAll(dosPattern, attributes, found)) << dosPattern;
  std::vector<std::string> names;
  for (const DosDirEntry& e : found)
    if (e.name != "." && e.name != ".." && (e.attributes & kAttrDirectory) == (attributes & kAttrDirectory))
      names.push_back(e.name);
  std::sort(names.begin(), names.end());
  return names;
}

std::string NamePart(const std::string& dosName) { return dosName.substr(0, dosName.find('.')); }

// Long host names, spaces and mixed case are listed by their short forms,
// and those forms open the directory and load the file.
TEST(FileChooser, LongNamesByTheirShortForms) {
  auto ws = MakeWorkspace({{"Long Dir Name/My Drawing.krv", Marked("LONG")},
                           {"Long Dir Name/mixedCase.KRV", Marked("MIXED")}});
  DosFilesInit();
  const std::string start = DosForm(ws->path);
  std::vector<std::string> dirs = DosNames(start + "\\*.*", kAttrDirectory);
  ASSERT_EQ(dirs.size(), 1u);
  std::vector<std::string> files = DosNames(start + "\\" + dirs[0] + "\\*.KRV", 0);
  ASSERT_EQ(files.size(), 2u);
  for (const std::string& f : files) EXPECT_LE(NamePart(f).size(), 8u) << f;

  RunResult run = RunKirv(Chooser() + OpenRow(2) + SnapAside("long.png") + OpenRow(2) + SaveAs(8, "out"),
                          {}, {}, ws->path);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage shot = Shot(run, "long.png");
  EXPECT_PATH(shot, start + "\\" + dirs[0]);
  auto padded = [](const std::string& name) { return name + std::string(9 - name.size(), ' '); };
  ExpectRow(shot, 2, padded(NamePart(files[0])));
  ExpectRow(shot, 3, padded(NamePart(files[1])));
  // Row 2 is the first by its short form; it loads what its host file holds.
  std::string loaded = run.ReadFile("OUT.krv");
  EXPECT_TRUE(loaded == Marked("LONG") || loaded == Marked("MIXED")) << loaded;
  EXPECT_EQ(loaded, ReadWholeFile(ws->path + "/Long Dir Name/" +
                                  (loaded == Marked("LONG") ? "My Drawing.krv" : "mixedCase.KRV")));
}

TEST(FileChooser, DriveList) {
  auto other = MakeWorkspace({});   // a second directory for drive E:
  WriteWholeFile(other->path + "/ON_E.KRV", Marked("E"));
  RunResult run = RunKirv(Chooser() + DriveButton() + SnapAside("drives.png") + DownArrow() + SnapAside("down.png") +
                              OpenRow(5) + SnapAside("e.png") + ChooserRow(1) + SaveAs(8, "out") +
                              Chooser() + SnapAside("kept.png") + DriveButton() + OpenRow(7) + SnapAside("g.png") +
                              CancelButton(),
                          {}, {{"KIRV_DRIVES", "E=" + other->path}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage drives = Shot(run, "drives.png");
  EXPECT_TEXT(drives, 175, 55, "Drive Choices", kTimeColour);
  ExpectRow(drives, 1, "A:", true);
  const char* letters = "ABCDEFGHIJKLMN";
  for (int j = 2; j <= 14; ++j) ExpectRow(drives, j, std::string(1, letters[j - 1]) + ":");
  ExpectRowEmpty(drives, 15);
  // 14 rows: the arrows do nothing.
  std::string why;
  EXPECT_TRUE(SamePanel(drives, Shot(run, "down.png"), &why)) << why;
  // E: opens at its root, without a parent row; its file loads.
  PngImage e = Shot(run, "e.png");
  EXPECT_PATH(e, "E:");
  ExpectRow(e, 1, "ON_E     ", true);
  EXPECT_EQ(run.ReadFile("OUT.krv"), Marked("E"));
  // The chooser opens again where it was left.
  EXPECT_PATH(Shot(run, "kept.png"), "E:");
  // G: has no directory behind it: an empty list and no free space.
  PngImage g = Shot(run, "g.png");
  EXPECT_PATH(g, "G:");
  ExpectRowEmpty(g, 2);
  EXPECT_TEXT(g, 310 - 4 * 14, 465, "Free Space: 0k", kBlack);
}

// A click in an empty list opens nothing: the error beep, and the chooser waits on.
TEST(FileChooser, EmptyListRefusesAClick) {
  RunResult run = RunKirv(Chooser() + DriveButton() + OpenRow(7) + ChooserRow(1) + SnapAside("g.png") +
                          CancelButton());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(CountTones(run, 1500), 1);
  EXPECT_PATH(Shot(run, "g.png"), "G:");
}

TEST(FileChooser, CancelAndRightButtonKeepThePath) {
  RunResult run = RunKirv(Chooser() + OpenRow(2) + CancelButton() + Chooser() + SnapAside("cancelled.png") +
                              OpenRow(2) + Click(kAnywhere, "right") + Chooser() + SnapAside("right.png") +
                              ChooserRow(1) + SnapAside("parent.png") + CancelButton(),
                          {{"SUB/INNER/a.krv", ""}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string start = DosForm(run.dir);
  EXPECT_PATH(Shot(run, "cancelled.png"), start + "\\SUB");
  EXPECT_PATH(Shot(run, "right.png"), start + "\\SUB\\INNER");
  PngImage parent = Shot(run, "parent.png");
  EXPECT_PATH(parent, start + "\\SUB");
  ExpectRow(parent, 2, "\\INNER   ");
}

// The table holds 300 entries: more are cut, and a message says so.
TEST(FileChooser, MoreThan300EntriesAreCut) {
  std::vector<RunFile> files;
  for (int i = 1; i <= 305; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "MANY/N%03d.krv", i);
    files.push_back({name, Marked(name + 5)});
  }
  std::string pages;
  for (int i = 0; i < 11; ++i) pages += DownArrow();
  RunResult run = RunKirv(Chooser() + OpenRow(2) + "wait 500\n" + SnapAside("message.png") + "key space\nwait 500\n" +
                              pages + SnapAside("last.png") + DownArrow() + SnapAside("still.png") + CancelButton(),
                          files);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(MessageBoxShown(Shot(run, "message.png")));
  // Entries 287..300 on the twelfth page: the parent and N001..N299 fill the table.
  PngImage last = Shot(run, "last.png");
  ExpectRow(last, 1, "N286     ", true);
  ExpectRow(last, 14, "N299     ");
  ExpectRowEmpty(last, 15);
  std::string why;
  EXPECT_TRUE(SamePanel(last, Shot(run, "still.png"), &why)) << why;
}

// currentPath holds 79 characters: a directory that would make it longer
// is refused with the two-tone beep, and the chooser stays where it is.
TEST(FileChooser, PathsLongerThan79AreRefused) {
  auto ws = MakeWorkspace({});
  std::string dir = ws->path, dos = DosForm(ws->path);
  std::string walk = Chooser();
  int levels = 0;
  while (dos.size() + 9 <= 79) {
    std::string name = "D" + std::to_string(1000000 + levels);
    dir += "/" + name;
    dos += "\\" + name;
    walk += OpenRow(2);
    ++levels;
  }
  fs::create_directories(dir + "/TOOLONG1");
  RunResult run = RunKirv(walk + SnapAside("deepest.png") + OpenRow(2) + SnapAside("refused.png") + CancelButton(),
                          {}, {}, ws->path);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_GT(levels, 0);
  EXPECT_EQ(CountTones(run, 800), 1);
  EXPECT_EQ(CountTones(run, 600), 1);
  PngImage refused = Shot(run, "refused.png");
  ExpectRow(refused, 2, "\\TOOLONG1");
  std::string why;
  EXPECT_TRUE(SamePanel(Shot(run, "deepest.png"), refused, &why)) << why;
}

}  // namespace
