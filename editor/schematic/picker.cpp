// The symbol picker (pages of 80 cells), the rotation dialog with its eight
// orientation cells and the capture of the placement cursor's picture, and
// the text-mode listing of the drawing's records.
#include "editor/schematic/picker.h"

#include <string>

#include "common/text_utils.h"
#include "editor/render/outline.h"
#include "editor/schematic/schematic.h"
#include "editor/schematic/symbol_library.h"
#include "editor/ui/command_bar.h"
#include "editor/ui/dialogs.h"
#include "editor/ui/pointer.h"
#include "editor/ui/window_title.h"
#include "platform/graphics/graphics.h"

// ---- Picker ------------------------------------------------------------------------

constexpr int kCellsPerPage = 80;

static int shownPage = 0;   // the page the picker shows, for the title

// The symbol of the cell at (x, y) on the page shown, as a click there would
// pick it; 0 for an empty cell or the band on the right.
static int SymbolOfCell(int page, int x, int y) {
  if (x >= 601) return 0;
  // x = 600 is the last column's right edge, not a cell of its own.
  const int column = x / 60 < 9 ? x / 60 : 9;
  // On page 1 at (130, 70) this is 80 + 10 * 1 + 2 + 1 = symbol 93. The mouse limits set by
  // ShowPickerPage keep y at 464 or less, so the row is at most 7.
  const int n = kCellsPerPage * page + 10 * (y / 60) + column + 1;
  return n <= symbolIndex.count ? n : 0;
}

// Handed to WaitForClick, this receives only a position; the page therefore has to come from
// shownPage.
static void TitleOfCellUnderPointer(int x, int y) {
  const int n = SymbolOfCell(shownPage, x, y);
  SetTitleSymbol(n, n > 0 ? SymbolNameOf(static_cast<int16_t>(n)).Str() : std::string());
}

static void WriteDownwards(int x, int firstY, int pitch, std::string_view letters) {
  for (size_t k = 0; k < letters.size(); ++k)
    OutTextXY(x, firstY + pitch * static_cast<int>(k), letters.substr(k, 1));
}

// usable only changes the label's colour; SymbolPicker repeats the same test before it turns the
// page.
static void PageButton(int y, std::string_view label, bool usable) {
  BevelBox(608, y, 25, 80, 10, 2, 8, true);
  SetFont(Font::Bitmap8x8, 1);
  SetColour(usable ? 15 : 8);
  WriteDownwards(617, y + 7, 10, label);
}

static void ShowPickerPage(int page) {
  SetFillColour(0);
  Bar(0, 0, 600, kScreenHeight - 1);
  SetLineThickness(1);
  SetColour(1);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 10; ++c) Rectangle(60 * c, 60 * r, 60 * c + 60, 60 * r + 60);
  SetColour(15);
  for (int n = kCellsPerPage * page + 1; n <= symbolIndex.count; ++n) {
    const int cell = n - kCellsPerPage * page - 1;
    // The override of 29 puts the origin at 60 * column + 30, the middle of the cell, whatever the
    // symbol's header says.
    DrawSymbol(60 * (cell % 10) + 1, 60 * (cell / 10) + 1, static_cast<int16_t>(n), 'R', 29);
    SetColour(15);
    SetLineThickness(1);
    if (n % kCellsPerPage == 0) break;
  }
  PageButton(260, "PREV PG", page > 0);
  // With exactly 80 symbols page 0 is the last one: 80 > 80 is false.
  PageButton(360, "NEXT PG", symbolIndex.count > kCellsPerPage * (page + 1));
  SetMouseLimits(0, 628, 0, 464);
  shownPage = page;
}

// The picker has painted over the whole screen, so its exits come through here to bring back the
// bar and the drawing. The pointer is centred only after a complete redraw.
static DrawingResult LeavePicker() {
  SetTitleSymbol(0, {});
  DrawCommandBar();
  if (const DrawingResult drawn = RedrawSchematic(); !drawn.complete) return drawn;
  CentrePointer();
  return {};
}

DrawingResult SymbolPicker(void (*reprogramColours)()) {
  ClearScreen(0);
  SetFillColour(4);
  Bar(601, 0, 639, kScreenHeight - 1);
  SetFont(Font::Bitmap8x8, 1);
  SetColour(11);
  WriteDownwards(608, 35, 15, "SYMBOL");
  WriteDownwards(627, 42, 15, "SELECT");

  int page = 0;
  ShowPickerPage(page);
  int startX = 300, startY = 230;
  // A break leads to LeavePicker, a continue follows a page change, and a click that fits no case
  // falls through to the beep and another wait.
  for (;;) {
    WaitForClick(startX, startY, false, TitleOfCellUnderPointer);
    const int x = pointer.spriteX, y = pointer.spriteY;
    startX = x;
    startY = y;
    const bool followingPage = symbolIndex.count > kCellsPerPage * (page + 1);
    if (pointer.buttonState == 2) {
      // A right click in the top pixel row past x = 608 shows the listing before the picker
      // closes.
      if (y == 0 && x > 608) ElementListing(reprogramColours);
      break;
    }
    if (pointer.buttonState == 1 && x < 601) {
      const int n = SymbolOfCell(page, x, y);
      // A click on an empty cell drops the current symbol and leaves the picker.
      if (n == 0) {
        currentItem.symbolNumber = 0;
        currentItem.placementActive = false;
        break;
      }
      currentItem.symbolNumber = static_cast<int16_t>(n);
      // Provisional: RotationDialog turns it off again after a right click or when the chosen cell
      // shows nothing.
      currentItem.placementActive = true;
      BevelBox(0, 0, 639, 29, 1, 1, 1, false);
      SetColour(0);
      Line(0, 30, 639, 30);
      SetFont(Font::Bitmap8x8, 1);
      SetColour(11);
      OutTextXY(150, 10, "SELECT SYMBOL ROTATION OR FLIP HORIZ");
      currentItem.symbolName = SymbolNameOf(currentItem.symbolNumber);
      HidePointer();
      ClearDrawingArea();
      RotationDialog();
      break;
    }
    if (pointer.buttonState == 1 && x > 608 && y >= 260 && y <= 340 && page > 0) {
      ShowPickerPage(--page);
      startX = 300;
      startY = 230;
      continue;
    }
    if (pointer.buttonState == 1 && x > 608 && y >= 360 && y <= 440 && followingPage) {
      ShowPickerPage(++page);
      startX = 300;
      startY = 230;
      continue;
    }
    ClickBeep();
  }
  return LeavePicker();
}

// ---- Rotation dialog -----------------------------------------------------------------

static const char kCellOrientations[8] = {'R', 'r', 'U', 'u', 'L', 'l', 'D', 'd'};

// Even indexes of kCellOrientations go in the left column and odd ones, the mirrored letters, in
// the right, with a row every 85 pixels: u has index 3 and gets (320, 185). An unknown letter gets
// R's cell.
void RotationCellOf(char orientation, int& x0, int& y0) {
  x0 = 230;
  y0 = 100;
  for (int i = 0; i < 8; ++i) {
    if (kCellOrientations[i] != orientation) continue;
    x0 = i % 2 == 0 ? 230 : 320;
    y0 = 100 + 85 * (i / 2);
  }
}

static char OrientationOfCell(int x0, int y0) {
  const int row = (y0 - 100) / 85, column = x0 == 320 ? 1 : 0;
  if (row < 0 || row > 3) return 'R';
  return kCellOrientations[2 * row + column];
}

void DrawRotationCells() {
  BevelBox(210, 55, 185, 375, 15, 7, 8, false);
  BevelBox(225, 62, 65, 20, 8, 4, 15, false);
  BevelBox(315, 62, 65, 20, 8, 2, 15, false);
  SetFont(Font::Bitmap8x8, 1);
  SetColour(11);
  OutTextXY(235, 69, "ROTATE");
  OutTextXY(325, 69, "FLIP H");
  for (char o : kCellOrientations) {
    int x0, y0;
    RotationCellOf(o, x0, y0);
    BevelBox(x0 - 10, y0 - 10, 75, 75, 8, 0, 15, false);
  }
  SetFont(Font::Bitmap8x8, 1);
  SetColour(11);
  OutTextXY(260, 455, "Symbol # " + IntToText(currentItem.symbolNumber).Str());
  for (char o : kCellOrientations) {
    int x0, y0;
    RotationCellOf(o, x0, y0);
    SetColour(15);
    SetLineThickness(1);
    // The origin falls on (x0 + 28, y0 + 28), the centre that CaptureRotationCell measures from;
    // the two must change together.
    DrawSymbol(x0 - 1, y0 - 1, currentItem.symbolNumber, o, 29);
  }
}

static bool ColumnLit(int x, int top, int bottom) {
  for (int y = top; y <= bottom; ++y)
    if (GetPixel(x, y) != 0) return true;
  return false;
}

static bool RowLit(int y, int left, int right) {
  for (int x = left; x <= right; ++x)
    if (GetPixel(x, y) != 0) return true;
  return false;
}

// Widens a side so that its distance from the centre is a multiple of 4.
static int Widen(int distance) { return distance % 4 > 0 ? distance + 4 - distance % 4 : distance; }

// Finds the symbol by reading the screen, so the cells must still be on display. Columns, then
// rows, are tested in pairs from the edges inwards, and the first lit one on either side stops
// both.
bool CaptureRotationCell(int x0, int y0) {
  const int xc = x0 + 28, yc = y0 + 28;
  // The box is symmetric about the centre; the search stops at the centre
  // line, so a symbol that leaves its cell empty cannot run it off.
  int k = 0;
  while (k <= 28 && !ColumnLit(x0 + k, y0, y0 + 55) && !ColumnLit(x0 + 56 - k, y0, y0 + 55)) ++k;
  // k = 28 is the centre column itself; getting past it means that no column was lit.
  if (k > 28) return false;
  int left = x0 + k, right = x0 + 56 - k;
  int j = 0;
  while (j < 28 && !RowLit(y0 + j, left, right - 1) && !RowLit(y0 + 56 - j, left, right - 1)) ++j;
  int top = y0 + j, bottom = y0 + 56 - j;
  // With k = 5 the left side is 23 from the centre and widens to 24, so left becomes x0 + 4. The
  // largest distance, 28, is already a multiple of 4, so the box stays inside the cell.
  left = xc - Widen(xc - left);
  right = xc + Widen(right - xc);
  top = yc - Widen(yc - top);
  bottom = yc + Widen(bottom - yc);
  GetImage(left, top, right, bottom, currentItem.cursorImage);
  currentItem.orientation = OrientationOfCell(x0, y0);
  // Both halves are equal multiples of 4, so right - left is a multiple of 8 and the widths raised
  // to 12 are 0 and 8. The picture itself keeps its size.
  currentItem.cursorWidth = static_cast<int16_t>(right - left < 10 ? 12 : right - left);
  currentItem.placementActive = true;
  return true;
}

void RotationDialog() {
  HidePointer();
  if (currentItem.symbolNumber < 1) {
    ErrorBeep();
    return;
  }
  DrawRotationCells();
  SetMouseLimits(230, 385, 100, 415);
  // Every cell shows the one symbol: the title names it while the dialog waits.
  SetTitleSymbol(currentItem.symbolNumber, SymbolNameOf(currentItem.symbolNumber).Str());
  WaitForClick(275, 125, false);
  SetTitleSymbol(0, {});
  WaitRelease(50);
  if (pointer.buttonState == 2) {
    currentItem.placementActive = false;
    return;
  }
  const int x = pointer.spriteX, y = pointer.spriteY;
  // Rounds the click down to a cell corner: (340, 200) gives 2 * 90 + 140 = 320 and 2 * 85 + 15 =
  // 185, the u cell. Within the mouse limits set above the result is one of the eight corners, and
  // a gap belongs to the cell on its left or above it.
  const int x0 = ((x - 140) / 90) * 90 + 140;
  const int y0 = ((y - 15) / 85) * 85 + 15;
  if (!CaptureRotationCell(x0, y0)) {
    // cursorImage was not replaced, so placement must not go on with it.
    currentItem.placementActive = false;
    MessageBox("Symbol " + SymbolNameOf(currentItem.symbolNumber).Str() + " draws nothing in its cell.",
               "Its outline needs mending.");
  }
}

// ---- Element listing -----------------------------------------------------------------

// A console of the text screen: cells row after row, scrolling up at the end.
struct ListingConsole { int column = 1, row = 1; };

// Rows are copied from the top down, so each is read before it is overwritten.
static void ScrollTextScreenUp() {
  for (int r = 2; r <= kTextRows; ++r)
    for (int c = 1; c <= kTextColumns; ++c) {
      const TextCell cell = ReadTextCell(c, r);
      WriteTextCell(c, r - 1, static_cast<char>(cell.ch), cell.attribute);
    }
  for (int c = 1; c <= kTextColumns; ++c) WriteTextCell(c, kTextRows, ' ', 7);
}

static void ListingNewLine(ListingConsole& console) {
  console.column = 1;
  if (console.row == kTextRows) ScrollTextScreenUp();
  else ++console.row;
}

static void ListingWrite(ListingConsole& console, std::string_view text) {
  for (char ch : text) {
    // The wrap waits for the next character, so filling a row to its last column does not scroll
    // the screen by itself.
    if (console.column > kTextColumns) ListingNewLine(console);
    WriteTextCell(console.column++, console.row, ch, 7);
  }
}

void ElementListing(void (*reprogramColours)()) {
  SetTextMode();
  ClearTextScreen(7);
  ListingConsole console;
  for (int i = 1; i <= schematic.count; ++i) {
    ListingWrite(console, LeftJustify(Text(schematic.elements[i].View()), 26, ' ').View());
    // Three records padded to 26 characters make a row of 78 columns.
    if (i % 3 == 0) ListingNewLine(console);
  }
  SetTextCursor(console.column, console.row);
  WaitKeyOrClick();
  SetGraphicsMode();
  currentItem.placementActive = false;
  // Must follow SetGraphicsMode, since setting a video mode loads the default palette. The
  // picker's picture is gone by now, which is why SymbolPicker leaves after this call.
  reprogramColours();
}
