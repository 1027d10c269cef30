// The line tool (crosshair, rubber-band preview, chained horizontal and
// vertical segments) and the line eraser.
#include "editor/schematic/line_tool.h"

#include <cmath>
#include <cstdlib>

#include "editor/model/records.h"
#include "editor/schematic/schematic.h"
#include "editor/ui/command_bar.h"
#include "editor/ui/dialogs.h"
#include "editor/ui/pointer.h"
#include "editor/ui/window_title.h"
#include "platform/graphics/graphics.h"

namespace {

constexpr int kMaxTrail = 1000;
constexpr int kCrossTop = 32;   // the vertical crosshair line runs from here down

struct TrailPoint { int16_t x, y; uint8_t colour; };

// x and y are the snapped pointer; sx and sy, the start point, count only while started is true.
// previousX and previousY tell where the pixels under the visible cross were saved from.
struct LineToolState {
  int x = 0, y = 0, previousX = 0, previousY = 0;
  bool started = false;
  int sx = 0, sy = 0;
  Picture rowUnder, columnUnder, crossRow, crossColumn;
  TrailPoint trail[kMaxTrail];
  int trailLength = 0;
};

LineToolState tool;

void SaveCrossArea() {
  GetImage(0, tool.y, kScreenWidth - 1, tool.y, tool.rowUnder);
  GetImage(tool.x, kCrossTop, tool.x, kScreenHeight - 1, tool.columnUnder);
}

void RestoreCrossArea(int x, int y) {
  PutImage(0, y, tool.rowUnder, PutMode::Copy);
  PutImage(x, kCrossTop, tool.columnUnder, PutMode::Copy);
}

// Or mode lets the drawing show through: the cross has colour 1, so it turns 12 into 13 and leaves
// 15 as it is. SaveCrossArea must run first, or the cross would be saved as part of the drawing.
void DrawCross() {
  PutImage(0, tool.y, tool.crossRow, PutMode::Or);
  PutImage(tool.x, kCrossTop, tool.crossColumn, PutMode::Or);
}

void RestoreTrail() {
  for (int i = tool.trailLength - 1; i >= 0; --i)
    PutPixel(tool.trail[i].x, tool.trail[i].y, tool.trail[i].colour);
}

void DrawTrailAgain() {
  for (int i = 0; i < tool.trailLength; ++i) PutPixel(tool.trail[i].x, tool.trail[i].y, 15);
}

// Reads the old colour before writing. When the trail is full the pixel is not drawn at all, so
// nothing appears that RestoreTrail could not remove.
void PutTrailPixel(int x, int y) {
  if (tool.trailLength >= kMaxTrail) return;
  tool.trail[tool.trailLength++] = {static_cast<int16_t>(x), static_cast<int16_t>(y),
                                    static_cast<uint8_t>(GetPixel(x, y))};
  PutPixel(x, y, 15);
}

// The rubber band from the pointer to the start point, both ends included;
// coordinates are rounded to the nearest integer, halves to the even one.
void DrawPreview() {
  tool.trailLength = 0;
  // The slope 10000 marks an upright line and avoids a division by zero; over the height of the
  // screen the x offset then rounds to 0.
  const double slope = tool.x == tool.sx ? 10000.0 : double(tool.y - tool.sy) / double(tool.x - tool.sx);
  // Steps along the longer axis, one pixel a step, so the band has no gaps. From (100, 100) to a
  // start at (108, 104) the slope is 0.5: x = 101 gives 100.5, rounded to 100, and x = 103 gives
  // 101.5, rounded to 102.
  if (std::fabs(slope) <= 1.0) {
    const int step = tool.sx >= tool.x ? 1 : -1;
    for (int xi = tool.x;; xi += step) {
      PutTrailPixel(xi, static_cast<int>(std::nearbyint(tool.y + slope * (xi - tool.x))));
      if (xi == tool.sx) break;
    }
  } else {
    const int step = tool.sy >= tool.y ? 1 : -1;
    for (int yi = tool.y;; yi += step) {
      PutTrailPixel(static_cast<int>(std::nearbyint(tool.x + (yi - tool.y) / slope)), yi);
      if (yi == tool.sy) break;
    }
  }
}

void ShowPrompt(int face, int labelColour, const char* leftText, int rightX, const char* rightText) {
  SetFillColour(face);
  Bar(50, 0, kScreenWidth - 1, 29);
  SetFont(Font::Bitmap8x8, 1);
  SetColour(labelColour);
  OutTextXY(60, 10, "LEFT BUTT:");
  OutTextXY(rightX, 10, "RIGHT BUTT:");
  SetColour(14);
  OutTextXY(148, 10, leftText);
  OutTextXY(rightX + 96, 10, rightText);
}

void StartPrompt() { ShowPrompt(1, 11, "Selects Start Point", 480, "Exits"); }
void EndPrompt() { ShowPrompt(2, 15, "Selects End Point", 440, "Redo Start"); }

// The order matters: the cross comes off first, then the old preview, then the new preview goes
// on, and only then is the area under the new cross saved. That way the trail does not record
// cross pixels, and lifting the cross later leaves the preview intact.
void MoveCrosshair(int rawX, int rawY) {
  tool.x = rawX / 4 * 4;
  tool.y = rawY / 4 * 4;
  RestoreCrossArea(tool.previousX, tool.previousY);
  if (tool.started) {
    RestoreTrail();
    DrawPreview();
  }
  SaveCrossArea();
  DrawCross();
  ShowCoordinates(static_cast<int16_t>(tool.x), static_cast<int16_t>(tool.y));
  tool.previousX = tool.x;
  tool.previousY = tool.y;
}

// Follows the mouse until the left or the right button alone is down.
int PollCrosshair() {
  for (;;) {
    int16_t buttons = 0, rawX = static_cast<int16_t>(tool.previousX), rawY = static_cast<int16_t>(tool.previousY);
    ReadMouse(buttons, rawX, rawY);
    // Measured from the snapped position: with the cross at x = 320, raw values 317 to 323 leave
    // it alone, and 316 or 324 moves it.
    if (std::abs(rawX - tool.previousX) > 3 || std::abs(rawY - tool.previousY) > 3) MoveCrosshair(rawX, rawY);
    if (buttons == 1 || buttons == 2) return buttons;
  }
}

// Stores the segment from the start point to the pointer; false (with the
// error beep) when the drawing already holds 500 records.
bool AcceptSegment() {
  if (schematic.count >= kMaxElements) {
    ErrorBeep();
    return false;
  }
  Line(tool.sx, tool.sy, tool.x, tool.y);
  ErrorBeep();
  // The record holds the left or top end whichever way the segment was drawn: from (400, 200) to
  // (320, 200) it is H at (320, 200) with length 80.
  if (tool.y == tool.sy)
    AppendElement(LineRecord('H', tool.x > tool.sx ? tool.sx : tool.x, tool.sy, std::abs(tool.x - tool.sx)));
  else
    AppendElement(LineRecord('V', tool.sx, tool.y > tool.sy ? tool.sy : tool.y, std::abs(tool.y - tool.sy)));
  // started stays true, so the next segment begins where this one ended.
  tool.sx = tool.x;
  tool.sy = tool.y;
  schematic.modified = true;
  SetTitleModified(true);
  return true;
}

}  // namespace

void LineTool() {
  const int columnHeight = kScreenHeight - kCrossTop;
  ReservePicture(tool.rowUnder, kScreenWidth, 1);
  ReservePicture(tool.columnUnder, 1, columnHeight);
  ReservePicture(tool.crossRow, kScreenWidth, 1);
  ReservePicture(tool.crossColumn, 1, columnHeight);
  WaitRelease(50);
  HidePointer();
  SetColour(15);
  tool.started = false;
  tool.trailLength = 0;

  tool.x = 320;
  tool.y = 230;
  SetMousePosition(tool.x, tool.y);
  SetMouseLimits(4, kScreenWidth - 1, 36, kScreenHeight - 1);
  SaveCrossArea();
  SetLineThickness(1);
  // The cross pictures are made on the screen itself: both lines are drawn over the saved area,
  // copied, and then covered again by the saved pixels.
  SetColour(1);
  Line(0, tool.y, kScreenWidth - 1, tool.y);
  Line(tool.x, kCrossTop, tool.x, kScreenHeight - 1);
  GetImage(0, tool.y, kScreenWidth - 1, tool.y, tool.crossRow);
  GetImage(tool.x, kCrossTop, tool.x, kScreenHeight - 1, tool.crossColumn);
  RestoreCrossArea(tool.x, tool.y);
  StartPrompt();

  bool leave = false;
  while (!leave) {
    tool.previousX = tool.x;
    tool.previousY = tool.y;
    SetColour(15);
    tool.trailLength = 0;
    for (;;) {
      SaveCrossArea();
      DrawCross();
      const int buttons = PollCrosshair();
      // The cross is lifted before the click is handled; otherwise the pixels saved under it would
      // later be put back over a new line.
      RestoreCrossArea(tool.x, tool.y);
      WaitRelease(30);
      SetLineThickness(1);
      if (buttons == 2) {
        if (!tool.started) {
          leave = true;
          break;
        }
        RestoreTrail();
        tool.started = false;
        tool.trailLength = 0;
        StartPrompt();
        continue;
      }
      if (!tool.started) {
        ErrorBeep();
        EndPrompt();
        tool.started = true;
        tool.sx = tool.x;
        tool.sy = tool.y;
        continue;
      }
      if (tool.trailLength == 0) {   // not moved since the start point was set
        LowBeep();
        continue;
      }
      // The preview must go before the segment is drawn, since restoring it afterwards would put
      // old colours into the new line. The trail's contents are kept for DrawTrailAgain.
      RestoreTrail();
      // EndPrompt left colour 14 set, and the segment is drawn in the current colour.
      SetColour(15);
      if (tool.y == tool.sy || tool.x == tool.sx) {
        AcceptSegment();
        break;
      }
      LowBeep();   // diagonal: the preview stays
      DrawTrailAgain();
    }
  }

  tool.rowUnder = tool.columnUnder = tool.crossRow = tool.crossColumn = Picture();
  DrawCommandBar();
  WaitRelease(50);
  pointer.spriteX = pointer.pointerX = static_cast<int16_t>(tool.x - 5);
  pointer.spriteY = pointer.pointerY = static_cast<int16_t>(tool.y);
  SetMousePosition(tool.x - 5, tool.y);
}

DrawingResult LineEraser() {
  SetFillColour(4);
  Bar(50, 0, kScreenWidth - 1, 29);
  SetFont(Font::Bitmap8x8, 1);
  SetColour(11);
  OutTextXY(60, 10, "Point to a SINGLE Line -- Hit LEFT Butt to ERASE it");
  SetColour(10);
  OutTextXY(500, 10, "RIGHT BUTT: Exits");
  int startX = 320, startY = 240;
  for (;;) {
    WaitRelease(50);
    WaitForClick(startX, startY, true);
    const int px = pointer.spriteX, py = pointer.spriteY;
    startX = px;
    startY = py;
    if (pointer.buttonState == 2) break;
    if (pointer.buttonState != 1 || schematic.count <= 0) continue;
    for (int i = 1; i <= schematic.count; ++i) {
      const ElementFields f = DecodeLineForEraser(schematic.elements[i]);
      if (f.kind != ElementKindValue::Line) continue;
      const int x = f.x, y = f.y, length = f.length;
      // The hit must be exact across the line, and both ends count: H at (320, 200) with length 80
      // matches y = 200 and x from 320 to 400.
      const bool match = (f.direction == 'H' && y == py && x <= px && px <= x + length) ||
                         (f.direction == 'V' && x == px && y <= py && py <= y + length);
      if (!match) continue;
      ErrorBeep();
      // Overwritten in place, so the count and the numbers of the other records do not change.
      schematic.elements[i] = Element(kErasedRecord);
      schematic.modified = true;
      SetTitleModified(true);
      if (const DrawingResult drawn = RedrawSchematic(); !drawn.complete) return drawn;
      // One click erases at most one line, the match with the lowest record number.
      break;
    }
  }
  pointer.buttonState = 0;
  DrawCommandBar();
  if (const DrawingResult drawn = RedrawSchematic(); !drawn.complete) return drawn;
  WaitRelease(50);
  return {};
}
