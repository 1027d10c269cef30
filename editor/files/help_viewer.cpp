// The help viewer: the main menu page of "help.doc" and its ten topic pages.
#include "editor/files/help_viewer.h"
#include <cstring>
#include <string>
#include <vector>
#include "common/file_utils.h"
#include "editor/model/help_text.h"
#include "editor/render/schematic_drawing.h"
#include "editor/ui/colours.h"
#include "editor/ui/command_bar.h"
#include "editor/ui/dialogs.h"
#include "editor/ui/pointer.h"
#include "platform/graphics/graphics.h"

namespace {

HelpText help;

struct HelpSection { int yFrom, yTo, first, last, x, startY, step; };
const HelpSection kHelpSectionTable[] = {
    {80, 99, 19, 42, 50, 28, 12},     {100, 129, 44, 75, 46, 28, 12},
    {130, 159, 77, 106, 46, 28, 12},  {160, 179, 108, 132, 46, 38, 12},
    {180, 199, 134, 163, 46, 28, 12}, {200, 219, 165, 178, 46, 48, 12},
    {220, 239, 180, 212, 46, 28, 12}, {240, 279, 214, 235, 46, 38, 12},
    {280, 299, 236, 264, 46, 38, 12}, {300, 360, 266, 280, 46, 48, 12},
};

void ShowHelpPage(int first, int last, int x, int y, int step) {
  BevelBox(40, 28, 560, 430, 8, 2, 15, false);
  SetFont(Font::Bitmap8x8, 1);
  SetColour(14);
  for (int k = first; k <= last; ++k) {
    const ShortString<69>& line = help.lines[k];
    y += step;
    // The extra 8 pixels stay in y, so the rest of the page moves down too.
    if (line.Column(3) == '-') y += 8;
    if (line.Column(1) >= 'A' && line.Column(1) <= 'Z') SetColour(14);
    OutTextXY(x, y, line.View());
    // Colour 14 thus lasts for one line: the page's first, or one that starts with a capital.
    SetColour(11);
  }
  SetColour(10);
  if (first == 1)
    OutTextXY(80, 440, "Left Button Selects                Right Button Cancels Help");
  else
    OutTextXY(180, 440, "Right Button Returns to Main Help Menu");
}

}  // namespace

DrawingResult HelpViewer() {
  help = HelpText();
  std::vector<uint8_t> bytes;
  if (int e = ReadTextFileBytes("help.doc", bytes); e != 0) {
    MessageBox("No help: HELP.DOC could not be read", std::strerror(e));
    return {};
  }
  ReadHelpText(bytes, help);
  int red, green, blue;
  ReadColourRegister(2, red, green, blue);
  SetColourRegister(2, 10, 22, 10);
  SetMouseLimits(80, 560, 80, 360);
  for (;;) {
    BevelBox(30, 18, 580, 450, 15, 7, 8, false);
    ShowHelpPage(1, 18, 100, 28, 20);
    pointer.spriteX = 80;
    pointer.spriteY = 200;
    WaitForClick(pointer.spriteX, pointer.spriteY, false);
    if (pointer.buttonState & 2) break;
    int y = pointer.spriteY;
    for (const HelpSection& s : kHelpSectionTable) {
      if (y < s.yFrom || y > s.yTo) continue;
      ShowHelpPage(s.first, s.last, s.x, s.startY, s.step);
      WaitKeyOrClick();
      break;
    }
  }
  ResetScreen();
  if (const DrawingResult drawn = DrawSchematic(); !drawn.complete) return drawn;
  SetColourRegister(2, red, green, blue);
  return {};
}
