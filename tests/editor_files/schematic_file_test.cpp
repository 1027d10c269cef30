// Schematic files through the real editor: what Save writes, what Load
// takes, and what a refused load or save leaves behind.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/editor_harness.h"

using namespace editor_run;
namespace fs = std::filesystem;

namespace {

const std::string kRes = "RES      R  40  36";         // a symbol placement, 18 characters
const std::string kHi200 = "T 200 297 HI          ";    // "HI" placed at (200, 300)

// Loads the file of chooser row `row` (row 1 is the parent), a first click
// to highlight it and a second to open it.
std::string LoadRow(int row) { return FileMenu(kLoad) + ChooserRow(row) + ChooserRow(row); }

std::string Lines(std::initializer_list<std::string> lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

TEST(SchematicFile, SaveLeavesOutTheErasedSlotAndReloadCloseItUp) {
  // A symbol, a text erased by a right click, a text: three records, two lines.
  RunResult first = RunKirv(LoadRow(2) + PlaceText("hi", 100, 200) + PlaceText("hi", 200, 300) +
                            Click(100, 200, "right") + SaveAs(3, "new"),
                        {{"AMP.krv", Lines({kRes})}});
  ASSERT_EQ(first.exitCode, 0) << first.err << first.out;
  EXPECT_EQ(first.ReadFile("NEW.krv"), Lines({kRes, kHi200}));
  EXPECT_EQ(first.ReadFile("AMP.krv"), Lines({kRes}));

  // Reloaded: the Info screen counts 2; undo takes the text, element 2, away.
  RunResult second = RunKirv(LoadRow(3) + InfoButton() + Snap("info.png") + Click(kAnywhere) +
                             UndoButton() + SaveAs(3, "one"),
                         {}, {}, first.dir);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  PngImage info = Shot(second, "info.png");
  EXPECT_TEXT(info, 365, 210, "NEW", kYellow);
  EXPECT_TEXT(info, 365, 245, "2", kYellow);
  EXPECT_EQ(second.ReadFile("ONE.krv"), Lines({kRes}));
}

TEST(SchematicFile, NeverNamedDrawingIsSavedUnderTheTypedName) {
  RunResult run = RunKirv(PlaceText("x", 100, 200) + FileMenu(kSave) + Snap("prompt.png") +
                          Answer(0, "lamp") + InfoButton() + Snap("info.png") + Click(kAnywhere),
                      {});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The prompt opens empty: nothing white in the field above its underline.
  EXPECT_EQ(CountColour(Shot(run, "prompt.png"), 325, 204, 427, 210, kWhite), 0);
  EXPECT_EQ(run.ReadFile("LAMP.krv"), Lines({"T 100 197 X           "}));
  EXPECT_FALSE(run.Exists("None.krv"));
  EXPECT_TEXT(Shot(run, "info.png"), 365, 210, "LAMP    ", kYellow);
}

TEST(SchematicFile, PromptOpensWithTheLoadedName) {
  RunResult run = RunKirv(LoadRow(2) + FileMenu(kSave) + Snap("prompt.png") + Answer(0, "", "Esc"),
                      {{"AMP.krv", Lines({kRes})}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_GT(CountColour(Shot(run, "prompt.png"), 325, 204, 427, 210, kWhite), 20);
}

TEST(SchematicFile, NoNameMeansNoFile) {
  struct Case { const char* what; std::string keys; bool message; };
  const Case cases[] = {
      {"Enter on the empty prompt", Answer(0, ""), true},
      {"Esc cancels the save", Answer(0, "", "Esc"), false},
      {"Esc after typing a name", Answer(0, "abc", "Esc"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The message box is up while the script waits in it; a key takes it away.
    std::string keys = c.keys;
    keys.insert(keys.rfind("wait 2500"), "wait 1500\nsnap after.png\n");
    RunResult run = RunKirv(PlaceText("x", 100, 200) + FileMenu(kSave) + keys + "key space\nwait 300\n" +
                        InfoButton() + Snap("info.png") + Click(kAnywhere));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> krv;
    for (const auto& e : fs::directory_iterator(run.dir))
      if (e.path().extension() == ".krv" || e.path().extension() == ".KRV") krv.push_back(e.path());
    EXPECT_TRUE(krv.empty()) << krv.front();
    EXPECT_EQ(MessageBoxShown(Shot(run, "after.png")), c.message);
    EXPECT_EQ(CountTones(run, 500) > 0, c.message);
    // The drawing is still there and still unnamed.
    PngImage info = Shot(run, "info.png");
    EXPECT_TEXT(info, 365, 210, "None", kYellow);
    EXPECT_TEXT(info, 365, 245, "1", kYellow);
  }
}

TEST(SchematicFile, ClearThenSaveWritesNothing) {
  RunResult run = RunKirv(LoadRow(2) + FileMenu(kClear) + Yes() + SaveAs(0, "") +
                          SaveAs(0, "kept") + InfoButton() + Snap("info.png") + Click(kAnywhere),
                      {{"AMP.krv", Lines({kRes})}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(run.Exists("None.krv"));
  EXPECT_FALSE(run.Exists("KEPT.krv"));
  EXPECT_EQ(run.ReadFile("AMP.krv"), Lines({kRes}));
  EXPECT_TEXT(Shot(run, "info.png"), 365, 210, "KEPT", kYellow);
  EXPECT_EQ(CountTones(run, 500), 0);
}

// "Save File & Quit" ends the editor only when the file was written.
TEST(SchematicFile, SaveAndQuitQuitsOnlyAfterWriting) {
  struct Case { const char* what; std::string keys; bool quits; const char* file; };
  const Case cases[] = {
      {"Esc in the prompt", Answer(0, "", "Esc"), false, nullptr},
      {"no name", Answer(0, "") + Click(kAnywhere), false, nullptr},
      {"named", Answer(0, "lamp"), true, "LAMP.krv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunResult run = RunKirv(PlaceText("x", 100, 200) + QuitThrough(kSaveAndQuit) + c.keys + "wait 500\n" + Snap("after.png"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Exists("after.png"), !c.quits);
    if (c.file) {
      EXPECT_EQ(run.ReadFile(c.file), Lines({"T 100 197 X           "}));
    }
  }
}

TEST(SchematicFile, QuitMenuChoices) {
  RunResult stay = RunKirv(PlaceText("x", 100, 200) + QuitThrough(kDoNotQuit) + Snap("after.png"));
  ASSERT_EQ(stay.exitCode, 0) << stay.err;
  EXPECT_TRUE(stay.Exists("after.png"));
  RunResult leave = RunKirv(PlaceText("x", 100, 200) + QuitThrough(kQuitWithoutSaving) + Snap("after.png"));
  ASSERT_EQ(leave.exitCode, 0) << leave.err;
  EXPECT_FALSE(leave.Exists("after.png"));
  // Without changes "Quit ?" answered yes ends at once.
  RunResult clean = RunKirv(QuitButton() + Yes() + Snap("after.png"));
  ASSERT_EQ(clean.exitCode, 0) << clean.err;
  EXPECT_FALSE(clean.Exists("after.png"));
}

// A drawing loaded from another directory is saved into the start directory.
TEST(SchematicFile, SaveGoesToTheStartDirectory) {
  RunResult run = RunKirv(FileMenu(kLoad) + ChooserRow(2) + ChooserRow(2) + ChooserRow(2) + ChooserRow(2) +
                              PlaceText("x", 100, 200) + SaveAs(0, ""),
                          {{"SUB/AMP.krv", Lines({kRes})}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.ReadFile("SUB/AMP.krv"), Lines({kRes}));
  EXPECT_EQ(run.ReadFile("AMP.krv"), Lines({kRes, "T 100 197 X           "}));
}

// A menu closed with the right button does nothing, whatever it was over.
TEST(SchematicFile, RightButtonClosesTheMenus) {
  RunResult run = RunKirv(PlaceText("x", 100, 200) + FileButton() + Click(MenuRow(kFileMenu, kSave), "right") + Snap("file.png") +
                              QuitButton() + Yes() + Click(MenuGap(kQuitMenu, 1), "right") +
                              Snap("quit.png") + InfoButton() + Snap("info.png") + Click(kAnywhere));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // No prompt after the right press on "Save"; the editor still runs after
  // the right press between the Quit menu's choices.
  EXPECT_EQ(PixelAt(Shot(run, "file.png"), 200, 200), kDrawingArea);
  EXPECT_EQ(PixelAt(Shot(run, "quit.png"), 300, 200), kDrawingArea);
  EXPECT_TEXT(Shot(run, "info.png"), 365, 245, "1", kYellow);
}

// What loading a file and saving it again writes: the records as read.
struct LoadCase {
  const char* what;
  std::string file;
  std::string saved;   // empty: the load is refused
};

std::string Repeat(const std::string& line, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line;
  return s;
}

TEST(SchematicFile, LoadTakesWhatTheFileHolds) {
  const std::string bytes = std::string("T  10  50 \x01\x07\x1b\x7f\xff\x80", 16) + "E\tZ\r\n";
  const LoadCase cases[] = {
      {"lines cut to 22", kRes + "ABCDEFGHIJKLMN\r\nT 100 197 LONGER THAN TWELVE\r\n",
       Lines({kRes + "ABCD", "T 100 197 LONGER THAN "})},
      {"CR-only line ends", kRes + "\rT  10  50 A\r", Lines({kRes, "T  10  50 A"})},
      {"LF-only line ends", kRes + "\nT  10  50 A\n", Lines({kRes, "T  10  50 A"})},
      {"no line end at the end", kRes + "\r\nT  10  50 A", Lines({kRes, "T  10  50 A"})},
      {"Ctrl-Z ends the file", kRes + "\r\nT  10  50 A\x1aT  20  60 B\r\n", Lines({kRes, "T  10  50 A"})},
      {"Ctrl-Z at a line start", kRes + "\r\n\x1a" + kRes + "\r\n", Lines({kRes})},
      {"binary bytes stay", bytes, bytes},
      {"erased slots close up", Lines({"  ERASED", kRes, "  ERASED"}), Lines({kRes})},
      {"500 lines", Repeat("T  10  50 A\r\n", 500), Repeat("T  10  50 A\r\n", 500)},
      {"501 lines", Repeat("T  10  50 A\r\n", 501), ""},
      {"an unknown symbol", Lines({kRes, "NOSUCH   R  40  36"}), ""},
      {"names are exact", Lines({"res      R  40  36"}), ""},
      {"one letter names a symbol", Lines({"Q"}), ""},
      {"T alone is no text", Lines({kRes, "T"}), ""},
      {"H alone is no line", Lines({"H"}), ""},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A drawing of its own first, then the case's file over it.
    const std::string before = Lines({kRes, "T 100 197 BEFORE      "});
    RunResult run = RunKirv(LoadRow(2) + LoadRow(3) + "wait 300\n" + Snap("load.png") + Click(kAnywhere) +
                            SaveAs(8, "out"),
                        {{"AAA.krv", before}, {"CASE.krv", c.file}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.ReadFile("CASE.krv"), c.file);
    if (c.saved.empty()) {
      EXPECT_TRUE(MessageBoxShown(Shot(run, "load.png")));
      EXPECT_GT(CountTones(run, 500), 0);
      EXPECT_EQ(run.ReadFile("OUT.krv"), before);   // the drawing stayed
    } else {
      EXPECT_EQ(run.ReadFile("OUT.krv"), c.saved);
      EXPECT_EQ(CountTones(run, 500), 0);
    }
  }
}

// Records damaged in every field still load, draw and save as they were.
TEST(SchematicFile, DamagedRecordsLoadAndDraw) {
  const std::string damaged = Lines({
      "T ", "T 9999-999 ", "T -99 XYZ  TEXT", "T  10  50 A\x01", "H ", "V ",
      "H 99999999-999", "V   10-999-999", "H   10  100-300", "V  abc  def  ghi",
      "RES", "RES      ", "RES      Q  40  36", "RES      R-99-99", "RES      R999999", "RES      r  ab  cd",
      "RES      R  40  36 and more text",
  });
  RunResult run = RunKirv(LoadRow(2) + Snap("drawn.png") + UndoButton() + UndoButton() +
                          Snap("undone.png") + SaveAs(8, "out"),
                      {{"DAMAGED.krv", damaged}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(MessageBoxShown(Shot(run, "drawn.png")));
  EXPECT_TRUE(Shot(run, "undone.png").ok());
  EXPECT_EQ(CountTones(run, 500), 0);
  // Two undos took the last two records; the rest comes back cut to 22.
  std::string expected = damaged.substr(0, damaged.rfind("RES      r"));
  EXPECT_EQ(run.ReadFile("OUT.krv"), expected);
}

// A save that cannot replace the old file leaves it and the drawing alone.
const std::string kRefusedSave = LoadRow(2) + PlaceText("x", 100, 200) + FileMenu(kSave) +
                                 "key Enter\nwait 1500\n" + Snap("refused.png") + Click(kAnywhere);

TEST(SchematicFile, ReadOnlyFileIsNotReplaced) {
  auto made = MakeWorkspace({{"AMP.krv", Lines({kRes})}});
  ASSERT_EQ(chmod((made->path + "/AMP.krv").c_str(), 0444), 0);
  RunResult run = RunKirv(kRefusedSave + SaveAs(3, "copy"), {}, {}, made->path);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(MessageBoxShown(Shot(run, "refused.png")));
  EXPECT_GT(CountTones(run, 500), 0);
  EXPECT_EQ(run.ReadFile("AMP.krv"), Lines({kRes}));
  EXPECT_EQ(run.ReadFile("COPY.krv"), Lines({kRes, "T 100 197 X           "}));
}

TEST(SchematicFile, ReadOnlyDirectoryTakesNoFile) {
  auto made = MakeWorkspace({{"AMP.krv", Lines({kRes})}});
  const std::string outside = made->path + ".out";
  fs::create_directory(outside);
  ASSERT_EQ(chmod(made->path.c_str(), 0555), 0);
  RunResult run = RunKirv(kRefusedSave + InfoButton() + Snap("info.png") + Click(kAnywhere),
                      {}, {{"KIRV_TONE_LOG", outside + "/tones.log"}, {"KIRV_PRINTER", outside + "/LPT1.PCL"}},
                      made->path);
  chmod(made->path.c_str(), 0755);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(MessageBoxShown(Shot(run, "refused.png")));
  EXPECT_GT(CountTonesIn(ReadWholeFile(outside + "/tones.log"), 500), 0);
  EXPECT_EQ(run.ReadFile("AMP.krv"), Lines({kRes}));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(made->path)) names.push_back(e.path().filename());
  fs::remove_all(outside);
  for (const std::string& n : names) EXPECT_EQ(n.find("kirv-save"), std::string::npos) << n;
  // The drawing is the loaded one and the placed text.
  EXPECT_TEXT(Shot(run, "info.png"), 365, 245, "2", kYellow);
}

}  // namespace

// A save that was killed leaves its temporary file; the next save into the
// directory removes those more than a minute old, and nothing else.
TEST(SchematicFile, ASaveRemovesTheTemporaryFilesThatKilledSavesLeft) {
  auto made = MakeWorkspace({});
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  const struct { const char* name; bool old, removed; } files[] = {
      {".kirv-save-a1B2c3", true, true},
      {".kirv-save-Zz9900", true, true},
      {".kirv-save-d4E5f6", false, false},   // another editor's save may be writing it
      {".kirv-save-abc", true, false},       // not a name a save gives
      {".kirv-save-abcdefg", true, false},
      {"kirv-save-a1B2c3", true, false},
      {".kirv-save-a1.2c3", true, false},
  };
  for (const auto& f : files) {
    const std::string path = made->path + "/" + f.name;
    WriteWholeFile(path, "AMP");
    if (f.old) fs::last_write_time(path, old);
  }
  fs::create_directory(made->path + "/.kirv-save-dir123");
  fs::last_write_time(made->path + "/.kirv-save-dir123", old);
  RunResult run = RunKirv(PlaceText("x", 100, 200) + SaveAs(0, "copy"), {}, {}, made->path);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.ReadFile("COPY.krv"), Lines({"T 100 197 X           "}));
  for (const auto& f : files) EXPECT_EQ(run.Exists(f.name), !f.removed) << f.name;
  EXPECT_TRUE(fs::is_directory(made->path + "/.kirv-save-dir123"));
}
