// Bevelled boxes, the click wait, the choice menu with its Yes/No form, the
// message box and the progress box. The text prompt is in text_prompt.cpp.
#include "editor/ui/dialogs.h"

#include <algorithm>
#include <cstdlib>

#include "editor/ui/command_bar.h"
#include "editor/ui/pointer.h"
#include "platform/graphics/graphics.h"

// Draws modal boxes straight onto the screen and runs their input loops. ChoiceMenu and MessageBox
// hide the pointer, copy the screen beneath, draw with BevelBox, wait, then put the copy back.
// ChoiceMenu takes its texts from the shared ChoiceMenuItems, which must be filled first, and
// reads the click from the shared pointer state that WaitForClick leaves behind. The progress box
// saves nothing, so restoring the screen is left to its caller.
ShortString<25> ChoiceMenuItems[11];
Picture dialogSaveArea;

void ResetDialogs() {
  for (ShortString<25>& item : ChoiceMenuItems) item.Clear();
  dialogSaveArea = Picture();
}

// The far edges lie at x + w and y + h, so the box covers w + 1 by h + 1 pixels. Passing the dark
// shade as lightColour and the light one as darkColour makes the box look sunken, as the inner
// panels do.
void BevelBox(int x, int y, int w, int h, int lightColour, int faceColour, int darkColour,
              bool framed) {
  SetLineThickness(1);
  SetFillColour(faceColour);
  Bar(x, y, x + w, y + h);
  if (framed) {
    // One pixel of black on the left, right and bottom, two on top.
    SetColour(0);
    Rectangle(x - 1, y - 1, x + w + 1, y + h + 1);
    Rectangle(x - 1, y - 2, x + w + 1, y + h + 1);
  }
  SetColour(lightColour);
  Line(x, y, x + w, y);
  Line(x, y + 1, x + w - 1, y + 1);
  Line(x, y, x, y + h);
  Line(x + 1, y, x + 1, y + h - 1);
  SetColour(darkColour);
  Line(x + w, y, x + w, y + h);
  Line(x + w - 1, y + 1, x + w - 1, y + h - 1);
  Line(x + 1, y + h, x + w, y + h);
  Line(x + 2, y + h - 1, x + w, y + h - 1);
}

void WaitForClick(int x, int y, bool showReadout, void (*pointerAt)(int x, int y)) {
  // ShowPointer saves and draws at spriteX, spriteY, so these must be set before it runs.
  pointer.spriteX = static_cast<int16_t>(x);
  pointer.spriteY = static_cast<int16_t>(y);
  SetMousePosition(x, y);
  ShowPointer(PointerShape::Arrow);
  if (pointerAt) pointerAt(x, y);
  int lastX = x, lastY = y;
  WaitRelease(20);   // the press that opened the dialog is not its first click
  pointer.buttonState = 0;
  while (pointer.buttonState == 0) {
    int16_t mx = static_cast<int16_t>(lastX), my = static_cast<int16_t>(lastY);
    ReadMouse(pointer.buttonState, mx, my);
    // Smaller moves are ignored and larger ones snap down to a multiple of 4: from 100, a reading
    // of 103 does nothing and 107 gives 107 / 4 * 4 = 104.
    if (std::abs(mx - lastX) > 3 || std::abs(my - lastY) > 3) {
      int16_t snappedX = static_cast<int16_t>(mx / 4 * 4), snappedY = static_cast<int16_t>(my / 4 * 4);
      pointer.pointerX = snappedX;
      pointer.pointerY = snappedY;
      lastX = snappedX;
      lastY = snappedY;
      if (showReadout) ShowCoordinates(snappedX, snappedY);
      MovePointer(snappedX, snappedY, pointer.spriteX, pointer.spriteY, PointerShape::Arrow);
      pointer.spriteX = snappedX;
      pointer.spriteY = snappedY;
      if (pointerAt) pointerAt(snappedX, snappedY);
    }
  }
  // Hiding leaves spriteX, spriteY and buttonState as they were; ChoiceMenu reads the click from
  // them.
  HidePointer();
  WaitRelease(20);
}

// Returns 1 to count, or 0 when the right button is pressed outside every choice. The clamp to 10
// keeps k inside ChoiceMenuItems, whose entry 0 is the title.
int16_t ChoiceMenu(int x, int y, int count) {
  count = std::clamp(count, 1, 10);
  SetFont(Font::Bitmap8x8, 1);
  int longest = 0;
  for (int k = 0; k <= count; ++k) longest = std::max(longest, ChoiceMenuItems[k].Length());
  int width = 8 * longest + 55;
  int height = 30 * count + 43;

  // The pointer must be gone before GetImage, or its sprite would be saved and put back with the
  // screen.
  HidePointer();
  Picture saved;   // this call's own buffer, given back on return
  GetImage(x, y, x + width + 1, y + height + 1, saved);

  BevelBox(x, y, width, height, 15, 7, 8, false);
  BevelBox(x + 10, y + 25, width - 20, 30 * count + 8, 8, 1, 15, false);
  SetColour(4);
  OutTextXY(x + 14, y + 10, ChoiceMenuItems[0].View());
  for (int k = 1; k <= count; ++k) {
    BevelBox(x + 17, y + 30 * k + 6, 15, 15, 11, 3, 8, false);
    SetColour(14);
    OutTextXY(x + 38, y + 30 * k + 11, ChoiceMenuItems[k].View());
  }

  // A single column: the pointer only moves up and down over the squares.
  SetMouseLimits(x + 25, x + 25, y + 38, y + 30 * count + 21);
  // This start lies on the first square (d = 45 gives k = 1), so a click without moving picks
  // choice 1.
  pointer.spriteX = static_cast<int16_t>(x + 25);
  pointer.spriteY = static_cast<int16_t>(y + 45);
  int16_t result = 0;
  for (;;) {
    ClickBeep();
    WaitForClick(pointer.spriteX, pointer.spriteY, true);
    WaitRelease(50);
    int d = pointer.spriteY - y;
    // Rows are 30 pixels apart, and row k accepts d from 30k + 5 to 30k + 23. For example, d = 70
    // gives k = 2 and passes, while d = 84 also gives 2 but exceeds 83 and falls in the gap.
    int k = (d - 5) / 30;
    if (d >= 5 && k >= 1 && k <= count && d <= 30 * k + 23) {
      result = static_cast<int16_t>(k);
      break;
    }
    // WaitRelease polls into its own variables, so buttonState still holds the click. A left click
    // in a gap goes round again with another beep.
    if (pointer.buttonState & 2) break;   // the right button outside every choice
  }

  PutImage(x, y, saved, PutMode::Copy);
  SetMouseLimits(0, 628, 0, 464);
  return result;
}

// "No" and a right-button cancel (0) both give false. Entries 0 to 2 of ChoiceMenuItems are
// overwritten.
bool ConfirmBox(std::string_view question) {
  ChoiceMenuItems[0] = question;
  ChoiceMenuItems[1] = "Yes";
  ChoiceMenuItems[2] = "No";
  int16_t r = ChoiceMenu(270, 170, 2);
  WaitRelease(50);
  return r == 1;
}

void MessageBox(std::string_view line1, std::string_view line2) {
  constexpr size_t kLongestLine = 70;
  line1 = line1.substr(0, kLongestLine);
  line2 = line2.substr(0, kLongestLine);
  // Each character takes 8 pixels, plus a margin of 20 on both sides. Up to 25 characters fit the
  // minimum of 240, and the limit of 70 gives 600.
  int width = std::max<int>(240, 8 * static_cast<int>(std::max(line1.size(), line2.size())) + 40);
  int height = 75;
  int x = (kScreenWidth - width) / 2, y = 180;

  HidePointer();
  Picture saved;
  GetImage(x, y, x + width, y + height, saved);
  BevelBox(x, y, width, height, 15, 7, 8, false);
  BevelBox(x + 8, y + 8, width - 16, height - 16, 8, 4, 15, false);
  SetFont(Font::Bitmap8x8, 1);
  SetColour(14);
  OutTextXY(x + 20, y + 18, line1);
  OutTextXY(x + 20, y + 32, line2);
  SetColour(10);
  OutTextXY(x + 20, y + 50, "(Any key or click)");
  LowBeep();
  WaitKeyOrClick();
  PutImage(x, y, saved, PutMode::Copy);
}

// Only the two outer boxes follow top and height. The trough and its marks stay at fixed rows, so
// the caller must choose values that enclose them.
void DrawProgressBox(int top, int height) {
  BevelBox(190, top, 259, height, 15, 7, 8, false);
  BevelBox(200, top + 10, 239, height - 20, 8, 4, 15, false);
  BevelBox(218, 235, 200, 15, 8, 0, 7, false);
  SetFont(Font::Stroked, 4);
  SetColour(14);
  OutTextXY(214, 223, "0%");
  OutTextXY(264, 223, "25%");
  OutTextXY(314, 223, "50%");
  OutTextXY(364, 223, "75%");
  OutTextXY(408, 223, "100%");
}

void FillProgressBar(int i, int total) {
  if (total <= 0) return;
  // Multiplying before dividing keeps the fraction: item 250 of 500 gives 222 + 97 = 319.
  // DrawProgressBox leaves the fill colour at the trough's own 0, so the caller must set another
  // one first for the bar to show.
  Bar(220, 237, 222 + (195 * i) / total, 248);   // int holds 195 x 500
}
