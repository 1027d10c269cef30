// The pointer service: mouse calls that do nothing without a mouse, the
// sprite drawn pixel by pixel over a saved background, and the small input
// routines every dialog uses.
#include "editor/ui/pointer.h"

#include "common/beeps.h"
#include "editor/ui/timed_wait.h"
#include "platform/input/input.h"
#include "platform/clock/timer.h"

// Keeps one mouse sprite on the screen and turns mouse and keyboard input into waits and key
// codes. The state is shared in `pointer`: ResetMouse sets mousePresent, which the mouse service
// and the sprite operations check. ShowPointer, MovePointer and HidePointer hand one saved
// background along, so it must always belong to the spot where the sprite stands. ReadKeyOrMouse
// works apart from this, with its own flag from InitKeyOrMouseReader and direct mouse calls.
PointerState pointer;

void ResetPointerState() { pointer = PointerState(); }

// ---- Sprites ----------------------------------------------------------------
// '.' transparent; '1', '7', '8' those palette indexes; 'F' index 15.
static const char* const kArrowRows[kSpriteHeight] = {
    "88..........",
    "8F8.........",
    "8FF8........",
    ".8FF8.......",
    "..8FF8......",
    "..88FF8.....",
    ".8FF8FF8....",
    "8F7F1FFF8...",
    "88871FFFF8..",
    "8FF1FF77F8..",
    ".8FFF777778.",
    "..8777777718",
    "...887777118",
    ".....8888118",
    "......88778.",
    ".......888..",
};

static const char* const kHandRows[kSpriteHeight] = {
    "...88888....",
    "..8F8F8F8...",
    "..87878788..",
    "..8F8F8F8F8.",
    "..878787878.",
    ".88F8F8F8F8.",
    "8F878787878.",
    "878FF7FFF78.",
    "87887777778.",
    "877FF777F78.",
    "8777FFFFF78.",
    ".8777F8F778.",
    "..87778778..",
    "...8888788..",
    "..87FFFFFF..",
    "...8888888..",
};

// Positions outside the grid count as transparent. Since 0 means transparent, a sprite cannot
// contain palette index 0.
uint8_t SpritePixel(PointerShape shape, int row, int column) {
  if (row < 0 || row >= kSpriteHeight || column < 0 || column >= kSpriteWidth) return 0;
  char c = (shape == PointerShape::Hand ? kHandRows : kArrowRows)[row][column];
  if (c == '.') return 0;
  if (c == 'F') return 15;
  return static_cast<uint8_t>(c - '0');
}

static void DrawSprite(int x, int y, PointerShape shape) {
  for (int i = 0; i < kSpriteHeight; ++i)
    for (int j = 0; j < kSpriteWidth; ++j) {
      uint8_t v = SpritePixel(shape, i, j);
      if (v != 0) PutPixel(x + j, y + i, v);
    }
}

static void SaveUnderSprite(int x, int y) {
  // Both corners are included, hence the - 1: x = 100 saves columns 100 to 111, exactly 12.
  GetImage(x, y, x + kSpriteWidth - 1, y + kSpriteHeight - 1, pointer.background);
}

// ---- Mouse service ----------------------------------------------------------

bool ResetMouse() {
  pointer.mousePresent = MouseReset();
  return pointer.mousePresent;
}

// Without a mouse the arguments keep their values, so callers set them beforehand. WaitRelease
// relies on this to see no button and end its loop.
void ReadMouse(int16_t& buttons, int16_t& x, int16_t& y) {
  if (!pointer.mousePresent) return;
  int b = 0, mx = 0, my = 0;
  MouseRead(b, mx, my);
  buttons = static_cast<int16_t>(b);
  x = static_cast<int16_t>(mx);
  y = static_cast<int16_t>(my);
}

void SetMousePosition(int x, int y) {
  if (pointer.mousePresent) MouseSetPosition(x, y);
}

void SetMouseLimits(int xMin, int xMax, int yMin, int yMax) {
  if (!pointer.mousePresent) return;
  MouseSetLimitsX(xMin, xMax);
  MouseSetLimitsY(yMin, yMax);
}

// ---- Sprite operations ------------------------------------------------------

void MovePointer(int newX, int newY, int oldX, int oldY, PointerShape shape) {
  if (!pointer.mousePresent) return;
  // The old background goes back first, so overlapping positions leave no trace.
  PutImage(oldX, oldY, pointer.background, PutMode::Copy);
  // The save falls between erasing the old sprite and drawing the new one; in any other order
  // sprite pixels would get into the background. The caller must then store the new position in
  // spriteX and spriteY, because HidePointer restores there.
  SaveUnderSprite(newX, newY);
  DrawSprite(newX, newY, shape);
}

void ShowPointer(PointerShape shape) {
  if (!pointer.mousePresent) return;
  // Saving again while the sprite is shown would take the sprite itself as background. A different
  // shape therefore has no effect until the pointer has been hidden.
  if (!pointer.pointerShown) {
    SaveUnderSprite(pointer.spriteX, pointer.spriteY);
    DrawSprite(pointer.spriteX, pointer.spriteY, shape);
  }
  pointer.pointerShown = true;
}

void HidePointer() {
  if (!pointer.mousePresent) return;
  // The check makes repeated calls harmless: an old background is not pasted over what was drawn
  // since.
  if (pointer.pointerShown) PutImage(pointer.spriteX, pointer.spriteY, pointer.background, PutMode::Copy);
  pointer.pointerShown = false;
}

// This moves the recorded position without redrawing, so the sprite must be hidden first;
// otherwise HidePointer would restore the background in the wrong place.
void CentrePointer() {
  pointer.spriteX = pointer.pointerX = 320;
  pointer.spriteY = pointer.pointerY = 240;
  pointer.buttonState = 0;
  SetMousePosition(320, 240);
}

// ---- Input routines ---------------------------------------------------------

void WaitRelease(int milliseconds) {
  int16_t buttons = 0, x = 0, y = 0;
  ReadMouse(buttons, x, y);
  // The mouse is put back here at the end, so movement while the button is held or during the
  // pause is dropped.
  int16_t heldX = x, heldY = y;
  do {
    buttons = 0;
    ReadMouse(buttons, x, y);
  } while (buttons != 0);
  TimedWait(static_cast<int16_t>(milliseconds));
  SetMousePosition(heldX, heldY);
}

static uint8_t UpperCaseKey(int k) {
  if (k >= 'a' && k <= 'z') k = k - 'a' + 'A';
  return static_cast<uint8_t>(k);
}

// Earlier keystrokes are flushed and a held button is waited out, so old input does not end the
// wait. The answer is left in pointer.lastKey: the key in upper case, or 0 for a click.
void WaitKeyOrClick() {
  FlushKeyboard();
  int16_t buttons = 0, x = 0, y = 0;
  ReadMouse(buttons, x, y);
  int16_t heldX = x, heldY = y;
  WaitRelease(20);
  pointer.lastKey = 0;
  buttons = 0;
  for (;;) {
    ReadMouse(buttons, x, y);
    // If a click and a key arrive together the click wins, and the key stays unread.
    if (buttons != 0 || KeyWaiting()) break;
  }
  // A key without a character is taken whole and leaves 0, as a click does.
  if (buttons == 0) pointer.lastKey = UpperCaseKey(ReadKey());
  WaitRelease(20);
  SetMousePosition(heldX, heldY);
}

static void Beep(int frequency, int milliseconds) {
  NoSound();
  Sound(frequency);
  TimedWait(static_cast<int16_t>(milliseconds));
  NoSound();
}

void ClickBeep() { Beep(2800, 50); }
void ErrorBeep() { Beep(1500, 100); }
void LowBeep() { Beep(500, 150); }

// ---- Key reader -------------------------------------------------------------
// Mouse motion and buttons become key codes: the mouse is put back in the
// middle of the screen at every call and a move of a few character cells
// away from there is one code.

enum : uint8_t {
  // ExtendedKeyCode gives nothing below 134, so these codes do not clash with its results.
  kKeyUp = 128, kKeyDown = 129, kKeyLeft = 130, kKeyRight = 131,
  kKeyRightButton = 132, kKeyLeftButton = 133,
};

void InitKeyOrMouseReader() { pointer.readerMousePresent = MouseReset(); }

static void DrainPresses(int button) {
  while (MousePressCount(button) != 0) {
  }
}

// Returns false and leaves result alone for a scan code without a mapping. For example, 59 becomes
// 187 and 133 becomes 139; 127 is the highest code that can take + 128 and still fit a byte.
static bool ExtendedKeyCode(int s, uint8_t& result) {
  bool plus128 = s == 15 || (s >= 16 && s <= 25) || (s >= 30 && s <= 38) || (s >= 44 && s <= 50) ||
                 (s >= 59 && s <= 68) || (s >= 71 && s <= 73) || s == 75 || s == 77 ||
                 (s >= 79 && s <= 127);
  if (plus128) {
    result = static_cast<uint8_t>(s + 128);
    return true;
  }
  if (s >= 128 && s <= 140) {
    result = static_cast<uint8_t>(s + 6);
    return true;
  }
  return false;
}

// The first loop polls until a mouse event or a waiting key. A mouse event returns at once and
// leaves any key for the next call; otherwise the second loop reads keys until one has a code.
uint8_t ReadKeyOrMouse() {
  uint8_t result = 0;
  bool got = false;
  if (pointer.readerMousePresent) MouseSetPosition(319, 103);
  // A mouse event of this poll comes before a key that is already waiting.
  do {
    // In a do-while, continue jumps to the condition, so without a mouse the loop still ends on a
    // key.
    if (!pointer.readerMousePresent) continue;
    int buttons = 0, x = 0, y = 0;
    MouseRead(buttons, x, y);
    int code = buttons & 3;
    int column = x / 8, row = y / 8;
    if (code == 1) {
      result = kKeyLeftButton;
      got = true;
      TimedWait(200);
      DrainPresses(0);
    } else if (code == 2) {
      result = kKeyRightButton;
      got = true;
      TimedWait(200);
      DrainPresses(1);
    }
    // Cells are 8 pixels and the mouse starts at (319, 103), cell (39, 12), while the tests
    // measure from (40, 13). Down therefore needs y of at least 120 and up at most 95; right needs
    // x of at least 336 and left at most 311. Vertical motion is tested first, and motion replaces
    // a button code from the same poll.
    if (row - 13 > 1) {
      result = kKeyDown;
      got = true;
    } else if (13 - row > 1) {
      result = kKeyUp;
      got = true;
    } else if (column - 40 > 1) {
      result = kKeyRight;
      got = true;
    } else if (40 - column > 1) {
      result = kKeyLeft;
      got = true;
    }
  } while (!KeyWaiting() && !got);
  while (!got) {
    while (!KeyWaiting()) {
    }
    got = true;
    KeyStroke k = ReadKeyStroke();
    if (k.character != 0) {
      result = k.character;
    } else if (!ExtendedKeyCode(k.scanCode, result)) {
      got = false;
    }
  }
  return result;
}
