// The file chooser of "Load": a sorted, paged listing of one directory with
// its subdirectories, the drive list, and a row opened by a second click.
#include "editor/files/file_chooser.h"
#include <algorithm>
#include <string>
#include "common/beeps.h"
#include "common/file_utils.h"
#include "common/text_utils.h"
#include "editor/files/directory_listing.h"
#include "editor/files/schematic_file.h"
#include "editor/render/schematic_drawing.h"
#include "editor/ui/command_bar.h"
#include "editor/ui/dialogs.h"
#include "editor/ui/pointer.h"
#include "platform/files/dos_files.h"
#include "platform/graphics/graphics.h"

ShortString<79> startDirectory;
ShortString<79> currentPath;

void RecordStartDirectory() {
  // A drive's root is recorded as the letter and the colon alone.
  std::string dos = DosCurrentDirectory();
  if (dos.size() == 3 && dos[1] == ':' && dos[2] == '\\') dos.resize(2);
  startDirectory = dos;
  currentPath = startDirectory;
}

namespace {

constexpr int kRows = 26;
constexpr int kRowX = 175;
constexpr size_t kLongestPath = 79;

struct ChooserState {
  std::string pattern = "*.KRV";
  int top = 1;
  int chosen = 1;
  int highlightY = 70;
};
ChooserState chooser;
// Made when the program is built: the rows of a listing are memory that
// only the rows a directory fills ever touch.
constinit DirectoryListing listing;

int RowY(int r) { return 55 + 15 * r; }

std::string Columns(const ListingRow& row, int first, int last) {
  std::string s;
  for (int c = first; c <= last && c <= row.Length(); ++c) s += row.Column(c);
  return s;
}

void WriteText(int x, int y, int colour, const std::string& s) {
  SetColour(colour);
  OutTextXY(x, y, s);
}

// One row in its colours, or all in `only` when that is not negative.
void DrawRow(const ListingRow& row, int y, int only) {
  SetFont(Font::Bitmap8x8, 1);
  auto pick = [&](int c) { return only >= 0 ? only : c; };
  WriteText(kRowX, y, pick(14), Columns(row, 1, 9));
  WriteText(kRowX + 73, y, pick(11), Columns(row, 10, 14));
  WriteText(kRowX + 124, y, pick(10), Columns(row, 15, 22));
  WriteText(kRowX + 200, y, pick(13), Columns(row, 23, 27));
  WriteText(kRowX + 243, y, pick(7), Columns(row, 28, 28));
}

void Highlight(int n, int y) {
  if (chooser.highlightY != y && chooser.highlightY > 0) {
    int old = chooser.highlightY;
    BevelBox(172, old - 5, 256, 15, 4, 4, 4, false);
    int oldN = chooser.top - 1 + (old - 55) / 15;
    if (oldN >= 1 && oldN <= listing.count) DrawRow(listing.entries[oldN], old, -1);
  }
  BevelBox(172, y - 5, 256, 15, 3, 3, 3, false);
  if (n >= 1 && n <= listing.count) DrawRow(listing.entries[n], y, 0);
  chooser.chosen = n;
  chooser.highlightY = y;
}

std::string FreeSpaceText() {
  int64_t bytes = DosFreeSpace(currentPath.Empty() ? 'C' : currentPath.chars[0]);
  return "Free Space: " + std::to_string(bytes / 1024) + "k";
}

// The box holds 28 characters; a longer path shows its end, where the
// directories the user walked into are, and never runs past the box.
constexpr size_t kPathBoxCharacters = 28;
std::string PathBoxText() {
  std::string text = currentPath.Str() + "\\" + chooser.pattern;
  if (text.size() <= kPathBoxCharacters) return text;
  return ".." + text.substr(text.size() - (kPathBoxCharacters - 2));
}

void DrawPathAndList() {
  BevelBox(180, 15, 240, 20, 8, 2, 15, false);
  SetFont(Font::Bitmap8x8, 1);
  WriteText(187, 22, 11, PathBoxText());
  BevelBox(170, 50, 260, 407, 8, 4, 15, false);
}

void DrawArrow(const int (*points)[2], int seedX, int seedY) {
  SetColour(1);
  SetLineThickness(1);
  for (int i = 0; i < 7; ++i)
    Line(points[i][0], points[i][1], points[(i + 1) % 7][0], points[(i + 1) % 7][1]);
  SetFillColour(1);
  FloodFill(seedX, seedY, 1);
}

void DrawPanel() {
  BevelBox(150, 0, 350, 478, 15, 7, 8, false);
  DrawPathAndList();
  BevelBox(445, 155, 40, 40, 15, 7, 8, true);
  SetFont(Font::Stroked, 4);
  WriteText(458, 163, 11, "NEW");
  WriteText(453, 176, 11, "DRIVE");
  BevelBox(450, 223, 30, 30, 15, 7, 8, true);
  static const int up[7][2] = {{466, 229}, {476, 239}, {471, 239}, {471, 249},
                               {461, 249}, {461, 239}, {456, 239}};
  DrawArrow(up, 465, 238);
  BevelBox(450, 283, 30, 30, 15, 7, 8, true);
  static const int down[7][2] = {{466, 309}, {476, 299}, {471, 299}, {471, 289},
                                 {461, 289}, {461, 299}, {456, 299}};
  DrawArrow(down, 465, 298);
  BevelBox(440, 350, 50, 25, 15, 7, 8, true);
  SetFont(Font::Stroked, 4);
  WriteText(450, 357, 4, "Cancel");
}

void ShowPage() {
  BevelBox(172, 464, 300, 12, 7, 7, 7, false);
  std::string free = FreeSpaceText();
  SetFont(Font::Bitmap8x8, 1);
  WriteText(310 - 4 * int(free.size()), 465, 0, free);
  DrawPathAndList();
  WriteText(kRowX, 55, 15, "  Name   Size     Date    Time");
  for (int r = 1; r <= kRows; ++r) {
    int n = chooser.top + r - 1;
    if (n <= listing.count) DrawRow(listing.entries[n], RowY(r), -1);
  }
  chooser.highlightY = 0;
  Highlight(chooser.top, 70);
}

void ShowDriveList() {
  DrawPathAndList();
  ReadDriveList(listing);
  chooser.top = 1;
  SetFont(Font::Bitmap8x8, 1);
  for (int j = 1; j <= listing.count; ++j)
    WriteText(kRowX, 15 * j + 55, 14, listing.entries[j].Str());
  WriteText(kRowX, 55, 13, "Drive Choices");
  chooser.highlightY = 0;
  Highlight(1, 70);
}

// Reads currentPath with the hand shown, then shows the first page.
void ReadAndShow() {
  ShowPointer(PointerShape::Hand);
  ReadDirectory(listing, currentPath.Str(), chooser.pattern);
  HidePointer();
  chooser.top = 1;
  ShowPage();
  if (listing.truncated) {
    MessageBox("Only the first 300 entries are listed", "");
    ShowPage();
  }
}

std::string WithoutSpaces(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// Opens entry e; true when the chooser is done (a file was loaded or tried).
bool OpenEntry(int e) {
  if (e < 1 || e > listing.count) {
    ErrorBeep();   // an empty row
    return false;
  }
  const ListingRow& row = listing.entries[e];
  ShowPointer(PointerShape::Hand);
  if (row.Column(2) == '.') {
    std::string p = currentPath.Str();
    size_t cut = p.find_last_of('\\', p.size() >= 2 ? p.size() - 2 : 0);
    if (cut != std::string::npos && cut + 1 > 2) currentPath = p.substr(0, cut);
  } else if (row.Column(1) == '\\') {
    std::string next = currentPath.Str() + WithoutSpaces(Columns(row, 1, 9));
    if (next.size() > kLongestPath) {
      TwoToneBeep();   // the path would not fit: stay where we are
    } else if (!FileExists((next + "\\*.*").c_str())) {
      TwoToneBeep();
      currentPath = startDirectory;
    } else {
      currentPath = next;
    }
  } else if (row.Column(2) == ':') {
    char drive = row.Column(1);
    std::string dir = DosDriveCurrentDirectory(drive);
    if (dir.empty() || (dir.size() == 3 && dir[2] == '\\')) dir = std::string(1, drive) + ":";
    if (dir.size() > kLongestPath)
      TwoToneBeep();   // the path would not fit: stay where we are
    else
      currentPath = UpperCase(ShortString<255>(dir)).Str();
  } else {
    HidePointer();
    ShortString<255> previous = SchematicName;
    // The name is the row's first 8 columns: a size of six digits reaches
    // into the ninth, and the file must still be found by its own name.
    SchematicName = WithoutSpaces(Columns(row, 1, 8));
    if (!LoadSchematic(currentPath.Str() + "\\" + SchematicName.Str() + ".krv"))
      SchematicName = previous;
    return true;
  }
  ReadAndShow();
  return false;
}

}  // namespace

void ResetFileChooser() {
  startDirectory.Clear();
  currentPath.Clear();
  chooser = ChooserState();
  listing.count = 0;
  listing.truncated = false;
}

DrawingResult FileChooser(std::string_view pattern) {
  chooser.pattern = std::string(pattern);
  if (currentPath.Empty()) currentPath = startDirectory;
  // The directory shown last may have gone since: back to the start, as
  // when a directory cannot be opened.
  if (!FileExists((currentPath.Str() + "\\*.*").c_str())) {
    TwoToneBeep();
    currentPath = startDirectory;
  }
  pointer.spriteX = 320;
  pointer.spriteY = 100;
  SetMousePosition(320, 100);
  ShowPointer(PointerShape::Hand);
  ReadDirectory(listing, currentPath.Str(), chooser.pattern);
  HidePointer();
  DrawPanel();
  chooser.top = 1;
  pointer.spriteX = 300;
  pointer.spriteY = 145;
  SetMouseLimits(173, 466, 65, 453);
  ShowPage();
  if (listing.truncated) {
    MessageBox("Only the first 300 entries are listed", "");
    ShowPage();
  }
  for (;;) {
    WaitForClick(pointer.spriteX, pointer.spriteY, true);
    int px = pointer.spriteX, py = pointer.spriteY;
    int buttons = pointer.buttonState;
    if (buttons & 2) break;
    if (px < 430) {
      // The snapped pointer can sit at y 64, on row 1's bar but above its range.
      int r = std::clamp((py - 50) / 15, 1, kRows);
      int n = chooser.top - 1 + r;
      bool moved = false;
      if (n <= listing.count && RowY(r) != chooser.highlightY) {
        Highlight(n, RowY(r));
        moved = true;
      }
      if (!moved && (buttons & 1) && OpenEntry(chooser.chosen)) break;
    } else if (px > 445 && px < 487) {
      if (py >= 157 && py <= 194) {
        ShowDriveList();
      } else if (py >= 223 && py <= 252) {
        if (chooser.top > 1) {
          chooser.top -= kRows;
          ShowPage();
        }
      } else if (py >= 285 && py <= 312) {
        if (listing.count >= chooser.top + kRows) {
          chooser.top += kRows;
          ShowPage();
        }
      } else if (py >= 352 && py <= 374) {
        break;
      }
    }
  }
  ResetScreen();
  return DrawSchematic();
}
