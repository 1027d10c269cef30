// Driving the real editor through a headless script and reading back what a
// person gets. The one table of where the editor's buttons and dialogs are
// (every test that clicks takes its places from here), the script steps
// built on it, the runs, text checked cell by cell against the 8x8 font,
// the message box, the tones.
#pragma once
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/graphics.h"
#include "tests/support/paths.h"
#include "tests/support/png_image.h"
#include "tests/support/program_runner.h"

namespace editor_run {

// ---- Where things are: the one table ----------------------------------------------

struct Place { int x, y; };

// The command bar. The click ranges are fixed numbers, 46 pixels wide at a
// pitch of 55 from x = 70 (the drawn buttons stand at a pitch of 56 from
// 64); each place is inside its button's range.
enum class Bar { File, Text, Undo, Line, Sym, Rot, Print, Info, Help, Quit };
inline constexpr Place kBarButtons[] = {
    {90, 15}, {147, 15}, {200, 15}, {257, 15}, {312, 15}, {367, 15}, {430, 15}, {475, 15}, {530, 15}, {585, 15},
};
constexpr Place BarButton(Bar b) { return kBarButtons[static_cast<int>(b)]; }
inline constexpr Place kBarGap{120, 15};           // between File and Text: no button's range
inline constexpr Place kBarRest{560, 15};          // between Help and Quit: the pointer rests there for a snap
inline constexpr Place kColourEditorPixel{0, 0};   // the top-left pixel opens the colour editor

// The choice menus by their top-left corners. Choice k's square holds the
// pointer at (x + 25, y + 30k + 14); below it, on no square, lies a gap.
inline constexpr Place kFileMenu{60, 5};
inline constexpr Place kConfirmBox{270, 170};   // "Quit ?", "Clear ?", "Eject ?", "Continue?"
inline constexpr Place kQuitMenu{270, 170};     // "Save File?"
inline constexpr Place kPrintMenu{270, 160};
constexpr Place MenuRow(Place menu, int k) { return {menu.x + 25, menu.y + 30 * k + 14}; }
constexpr Place MenuGap(Place menu, int k) { return {menu.x + 25, menu.y + 30 * k + 26}; }
enum FileChoice { kLoad = 1, kSave = 2, kClear = 3, kCancel = 4 };
enum ConfirmChoice { kYes = 1, kNo = 2 };
enum QuitChoice { kSaveAndQuit = 1, kQuitWithoutSaving = 2, kDoNotQuit = 3 };
enum PrintChoice { kPrintDrawing = 1, kDownloadFont = 2, kPrintSymbols = 3, kPrintCancel = 4 };

// A panel that waits for any key or click (the message box, Info, a help
// topic, the element listing) is clicked here.
inline constexpr Place kAnywhere{320, 240};

// The symbol picker: cell n of a page (0..79, ten a row), its page buttons,
// and the corner whose right click lists the drawing's records.
constexpr Place PickerCell(int n) { return {60 * (n % 10) + 30, 60 * (n / 10) + 30}; }
inline constexpr Place kPickerPreviousPage{620, 300};
inline constexpr Place kPickerNextPage{620, 400};
inline constexpr Place kPickerListingCorner{628, 0};

// The rotation dialog: the centre of an orientation's cell, R r / U u /
// L l / D d row by row.
constexpr Place RotationCell(char o) {
  const std::string_view order = "RrUuLlDd";
  const int i = static_cast<int>(order.find(o));
  return {i % 2 == 0 ? 258 : 348, 128 + 85 * (i / 2)};
}

// The file chooser: row r of its list (1..26) and its buttons.
constexpr int RowY(int r) { return 55 + 15 * r; }
constexpr Place ChooserRowPlace(int r) { return {300, RowY(r)}; }
inline constexpr Place kChooserDrive{465, 175};
inline constexpr Place kChooserUp{465, 238};
inline constexpr Place kChooserDown{465, 298};
inline constexpr Place kChooserCancel{465, 362};
inline constexpr Place kChooserAside{440, 440};   // beside the list, below the buttons

// The help viewer's main menu: a topic is chosen by the pointer's y (its
// click ranges run from 80 to 360); a click anywhere else on a page.
constexpr Place HelpMenuAt(int y) { return {300, y}; }
inline constexpr Place kHelpAnywhere{300, 200};

// ---- Script lines ---------------------------------------------------------------

inline std::string At(Place p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
// The bare script commands at a place.
inline std::string MoveTo(Place p) { return "move " + At(p) + "\n"; }
inline std::string PressAt(Place p, const char* button = "left") {
  return "click " + std::string(button) + " " + At(p) + "\n";
}

// The pointer goes there first and rests, so a loop that follows it sees the
// move before the press.
inline std::string Click(Place p, const char* button = "left") {
  return MoveTo(p) + "wait 200\n" + PressAt(p, button) + "wait 300\n";
}
inline std::string Click(int x, int y, const char* button = "left") { return Click(Place{x, y}, button); }
inline std::string Snap(const std::string& name) { return "snap " + name + "\n"; }

inline std::string Press(Bar b, const char* button = "left") { return Click(BarButton(b), button); }
inline std::string FileButton() { return Press(Bar::File); }
inline std::string TextButton() { return Press(Bar::Text); }
inline std::string UndoButton() { return Press(Bar::Undo); }
inline std::string LineButton(const char* button = "left") { return Press(Bar::Line, button); }
inline std::string SymButton() { return Press(Bar::Sym); }
inline std::string PrintButton() { return Press(Bar::Print); }
inline std::string InfoButton() { return Press(Bar::Info); }
inline std::string HelpButton() { return Press(Bar::Help); }
inline std::string QuitButton() { return Press(Bar::Quit); }
inline std::string ColourEditorPixel() { return Click(kColourEditorPixel); }

inline std::string MenuChoice(Place menu, int k) { return Click(MenuRow(menu, k)); }
inline std::string FileMenu(int choice) { return FileButton() + MenuChoice(kFileMenu, choice); }
inline std::string Yes() { return MenuChoice(kConfirmBox, kYes); }
inline std::string No() { return MenuChoice(kConfirmBox, kNo); }
// "Quit ?" Yes, then the Quit menu's choice k.
inline std::string QuitThrough(int k) { return QuitButton() + Yes() + MenuChoice(kQuitMenu, k); }
// Quit of a drawing without changes: "Quit ?" Yes, and time to end.
inline std::string Quit() { return QuitButton() + Yes() + "wait 500\n"; }
inline std::string PrintChoice(int k) { return MenuChoice(kPrintMenu, k); }
// A message box (or any panel that waits) taken away, and time to go on.
inline std::string Dismiss() { return Click(kAnywhere) + "wait 300\n"; }
// The Info panel snapped as info.png, then taken away.
inline std::string Info() { return InfoButton() + Snap("info.png") + Dismiss(); }

// Keys into the prompt: `erase` backspaces, the text, Enter, then time for
// the prompt to take them all (each key costs a cursor blink or a beep).
inline std::string Answer(int erase, const std::string& text, const char* last = "Enter") {
  std::string s;
  for (int i = 0; i < erase; ++i) s += "key Backspace\n";
  if (!text.empty()) s += "type " + text + "\n";
  return s + "key " + last + "\nwait 2500\n";
}
inline std::string SaveAs(int erase, const std::string& name) { return FileMenu(kSave) + Answer(erase, name); }

// A text typed at the Text button and placed at (x, y).
inline std::string PlaceText(const std::string& text, int x, int y) {
  return TextButton() + Answer(0, text) + Click(x, y);
}

// File chooser: row r of the list, and its buttons.
inline std::string ChooserRow(int r) { return Click(ChooserRowPlace(r)); }
inline std::string DriveButton() { return Click(kChooserDrive); }
inline std::string UpArrow() { return Click(kChooserUp); }
inline std::string DownArrow() { return Click(kChooserDown); }
inline std::string CancelButton() { return Click(kChooserCancel); }
// The first file of the start directory (row 1 is its parent) opened.
inline std::string Load() { return FileMenu(kLoad) + ChooserRow(2) + ChooserRow(2); }

// ---- Runs -------------------------------------------------------------------------

using Env = std::vector<std::pair<std::string, std::string>>;

// Every run logs its tones here, in its own directory.
inline constexpr const char* kToneLog = "tones.log";

// The run's own directory, named as DOS names go (no short form), so that
// its DOS path keeps reaching it while other runs come and go beside it.
struct OwnDirectory {
  std::string path;
  ~OwnDirectory() {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
    const char* keep = std::getenv("KIRV_KEEP_TEST_DIRS");
    if (!(keep && *keep && std::string(keep) != "0")) std::filesystem::remove_all(path, ec);
  }
};

inline std::shared_ptr<OwnDirectory> MakeOwnDirectory() {
  static int counter = 0;
  auto own = std::make_shared<OwnDirectory>();
  std::filesystem::path parent = std::filesystem::temp_directory_path() / "KIRVFILE";
  std::error_code ec;
  std::filesystem::create_directories(parent, ec);
  for (;;) {
    char name[16];
    std::snprintf(name, sizeof name, "R%04d%03d", int(getpid() % 10000), ++counter % 1000);
    std::filesystem::path p = parent / name;
    if (std::filesystem::create_directory(p, ec)) {
      own->path = p.string();
      return own;
    }
    if (ec) return own;
  }
}

// A run's directory prepared before the start: the distribution and the
// test's files, to be changed further (dates, permissions) before the run.
inline std::shared_ptr<OwnDirectory> MakeWorkspace(const std::vector<RunFile>& files) {
  std::shared_ptr<OwnDirectory> own = MakeOwnDirectory();
  std::error_code ec;
  CopyDistribution(own->path);
  for (const RunFile& f : files) {
    std::filesystem::path p = std::filesystem::path(own->path) / f.name;
    std::filesystem::create_directories(p.parent_path(), ec);
    WriteWholeFile(p.string(), f.contents);
  }
  return own;
}

// Runs the editor on the script (an "end" is added) in a new workspace with
// `files`, or in the directory inDir as it is; fileSizeLimit as in RunRequest.
inline RunResult RunKirv(const std::string& script, const std::vector<RunFile>& files = {},
                         Env env = {}, const std::string& inDir = "", long long fileSizeLimit = 0) {
  RunRequest r;
  r.program = DistPath("kirvanto");
  std::shared_ptr<OwnDirectory> own;
  if (inDir.empty()) {
    own = MakeWorkspace(files);
    r.inDir = own->path;
  } else {
    r.inDir = inDir;
    r.files = files;
  }
  r.script = script + "end\n";
  r.env = {{"KIRV_TONE_LOG", kToneLog}};   // in the run's directory unless env says
  r.env.insert(r.env.end(), env.begin(), env.end());
  r.timeoutMs = 30000;
  r.fileSizeLimit = fileSizeLimit;
  RunResult run = RunProgram(r);
  if (own) {
    auto both = std::make_shared<std::pair<std::shared_ptr<void>, std::shared_ptr<OwnDirectory>>>(run.keep, own);
    run.keep = both;
  }
  return run;
}

// The editor alone (from the build directory) in a fresh directory that
// holds only `files`: no distribution, so the test's files are the whole
// library, or there is none. The script is run as it is, without an "end".
inline RunResult RunBareKirv(const std::string& script, const std::vector<RunFile>& files, Env env = {}) {
  RunRequest r;
  r.program = BinPath("kirvanto");
  r.script = script;
  r.files = files;
  r.env = {{"KIRV_TONE_LOG", kToneLog}};
  r.env.insert(r.env.end(), env.begin(), env.end());
  r.timeoutMs = 60000;
  return RunProgram(r);
}

// How many tones of a frequency a tone log (lines "MS FREQ") started.
inline int CountTonesIn(const std::string& log, int frequency) {
  std::istringstream in(log);
  long ms;
  int f, n = 0;
  while (in >> ms >> f) n += f == frequency;
  return n;
}
inline int CountTones(const RunResult& run, int frequency) {
  return CountTonesIn(run.ReadFile(kToneLog), frequency);
}

// ---- The screen -------------------------------------------------------------------

// What the palette indexes show with the standard registers.
constexpr Rgb kBlack(0, 0, 0), kRed(170, 0, 0), kCyan(0, 170, 170), kGrey(170, 170, 170);
constexpr Rgb kLightGreen(85, 255, 85), kLightCyan(85, 255, 255), kYellow(255, 255, 85);
constexpr Rgb kWhite(255, 255, 255);
constexpr Rgb kDrawingArea = RegisterRgb(22, 22, 20);   // index 12 by default
constexpr Rgb kEdge = RegisterRgb(27, 55, 63);          // index 13 by default

// True when text in the 8x8 font stands at (x, y) in colour c: every glyph
// pixel has it and no other pixel of the cells does.
inline bool TextShown(const PngImage& shot, int x, int y, std::string_view text, Rgb c,
                      std::string* why = nullptr) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* glyph = Glyph8x8(static_cast<unsigned char>(text[i]));
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        int px = x + 8 * int(i) + col, py = y + row;
        bool ink = (glyph[row] & (0x80 >> col)) != 0;
        if ((PixelAt(shot, px, py) == c) != ink) {
          if (why) {
            std::ostringstream s;
            s << "character " << i << " '" << text[i] << "' at (" << px << ", " << py << ") is "
              << PixelAt(shot, px, py);
            *why = s.str();
          }
          return false;
        }
      }
  }
  return true;
}

#define EXPECT_TEXT(shot, x, y, text, colour)                               \
  do {                                                                      \
    std::string why_;                                                       \
    EXPECT_TRUE(editor_run::TextShown(shot, x, y, text, colour, &why_))     \
        << "\"" << (text) << "\" at (" << (x) << ", " << (y) << "): " << why_; \
  } while (0)

// The message box of a failure the editor survives: grey body, red panel,
// its "(Any key or click)" line in light green at y 230.
inline bool MessageBoxShown(const PngImage& shot) {
  return PixelAt(shot, 320, 185) == kGrey && PixelAt(shot, 320, 191) == kRed &&
         CountColour(shot, 200, 230, 440, 234, kLightGreen) > 20;
}

// The message box with its two lines, where MessageBox lays them out.
inline void ExpectMessage(const PngImage& shot, const std::string& line1, const std::string& line2) {
  EXPECT_TRUE(MessageBoxShown(shot)) << line1;
  int width = std::max<int>(240, 8 * static_cast<int>(std::max(line1.size(), line2.size())) + 40);
  int x = (640 - width) / 2 + 20;
  EXPECT_TEXT(shot, x, 198, line1, kYellow);
  EXPECT_TEXT(shot, x, 212, line2, kYellow);
}

inline PngImage Shot(const RunResult& run, const std::string& name) {
  PngImage shot = ReadPng(run.Path(name));
  EXPECT_TRUE(shot.ok()) << name << ": " << shot.error << "\n" << run.err;
  return shot;
}

}  // namespace editor_run
