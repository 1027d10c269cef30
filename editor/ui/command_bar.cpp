// The command bar with its ten buttons, the coordinate readout at its left
// end and the Info panel.
#include "editor/ui/command_bar.h"

#include <cstdint>
#include <string>

#include "common/text_utils.h"
#include "editor/ui/colours.h"
#include "editor/ui/dialogs.h"
#include "editor/ui/pointer.h"
#include "platform/files/process.h"
#include "platform/graphics/graphics.h"

static const char* const kButtonLabels[10] = {
    "File", "Text", "Undo", "Line", " Sym ", " Rot ", "Print", "Info", "Help", "Quit",
};

void DrawCommandBar() {
  BevelBox(0, 0, 639, 29, 6, 6, 6, false);
  SetFont(Font::Bitmap8x8, 1);
  SetColour(0);
  Line(0, 30, 639, 30);
  for (int i = 0; i < 10; ++i) {
    BevelBox(64 + 56 * i, 5, 50, 19, 13, 5, 8, true);
    std::string_view label = kButtonLabels[i];
    int centring = label.size() == 4 ? 4 : 0;
    SetColour(buttonTextColour);
    OutTextXY(70 + 56 * i + centring, 12, label);
  }
  SetFont(Font::Stroked, 4);
  SetColour(readoutColour);
  OutTextXY(10, 4, "X=");
  OutTextXY(10, 13, "Y=");
  ShowCoordinates(pointer.spriteX, pointer.spriteY);
}

void ResetScreen() {
  DrawCommandBar();
  // The drawing area empty, as a redraw of the drawing starts.
  HidePointer();
  SetFillColour(12);
  Bar(0, 31, kScreenWidth - 1, kScreenHeight - 1);
}

void ShowCoordinates(int16_t x, int16_t y) {
  SetFont(Font::Stroked, 4);
  // The small font leaves two rows above its letters: the wipe from row 5
  // takes the whole of both lines of digits.
  SetFillColour(6);
  Bar(21, 5, 45, 23);
  SetColour(readoutColour);
  OutTextXY(23, 4, RightJustify(IntToText(x), 4, ' ').View());
  OutTextXY(23, 13, RightJustify(IntToText(y), 4, ' ').View());
}

// The host's figure, whole, kept 8 pixels inside the panel's right edge
// (x 438) as the longest name is: in the 8x8 font up to eight digits, then in
// the small font (6-pixel advance, ink 5 wide, letters on the same rows),
// which fits eleven digits from the value column and twelve from just past
// the label's colon. A terabyte or more shows as the most that fits.
constexpr int kValueX = 365;
constexpr int kFigureEnd = 431;   // the small font's advance may reach this far
constexpr int64_t kLargestFigure = 999999999999;

static void ShowFreeMemory() {
  int64_t bytes = FreeMemoryBytes();
  std::string figure = std::to_string(bytes < 0 ? 0 : bytes > kLargestFigure ? kLargestFigure : bytes);
  if (figure.size() <= 8) {
    OutTextXY(kValueX, 270, figure);
    return;
  }
  SetFont(Font::Stroked, 4);
  int width = TextWidth(figure);
  OutTextXY(width > kFigureEnd - kValueX ? kFigureEnd - width : kValueX, 268, figure);
  SetFont(Font::Bitmap8x8, 1);
}

// Names are at most 8 characters; a longer one is cut where the panel's
// saved rectangle ends.
constexpr size_t kLongestShownName = 10;

void InfoScreen(std::string_view schematicName, int elementCount) {
  HidePointer();
  GetImage(190, 150, 450, 320, dialogSaveArea);
  BevelBox(190, 150, 259, 169, 15, 7, 8, false);
  BevelBox(200, 160, 239, 149, 8, 2, 15, false);
  SetFont(Font::Stroked, 6);
  SetColour(1);
  OutTextXY(228, 165, "KIRVANTO  ver : 1.1");
  SetFont(Font::Bitmap8x8, 1);
  SetColour(0);
  OutTextXY(230, 210, "Schematic Name : ");
  OutTextXY(230, 235, "# Symbols in    ");
  OutTextXY(230, 245, "     Schematic :");
  OutTextXY(230, 270, "Free Ram Memory:");
  SetColour(14);
  OutTextXY(kValueX, 210, schematicName.substr(0, kLongestShownName));
  OutTextXY(kValueX, 245, IntToText(elementCount).View());
  ShowFreeMemory();
  WaitKeyOrClick();
  SetLineThickness(1);
  PutImage(190, 150, dialogSaveArea, PutMode::Copy);
}
