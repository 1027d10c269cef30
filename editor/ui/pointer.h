// The editor's own mouse pointer and its small input routines: the shared
// pointer state, the mouse service calls, the two sprites, the release and
// key-or-click waits, the beeps and the key reader that turns mouse motion
// into key codes.
#pragma once
#include <cstdint>
#include "platform/graphics/graphics.h"

enum class PointerShape { Arrow, Hand };

constexpr int kSpriteWidth = 12;
constexpr int kSpriteHeight = 16;

struct PointerState {
  int16_t pointerX = 0, pointerY = 0;   // last reading taken by a loop
  int16_t buttonState = 0;              // button bits of that reading
  int16_t spriteX = 0, spriteY = 0;     // where the sprite is (or will be) drawn
  bool pointerShown = false;
  uint8_t lastKey = 0;
  bool mousePresent = false;
  bool readerMousePresent = false;      // ReadKeyOrMouse's own flag
  Picture background;                   // the screen under the sprite, 12x16
};
extern PointerState pointer;
void ResetPointerState();   // as at program start (tests)

bool ResetMouse();
void ReadMouse(int16_t& buttons, int16_t& x, int16_t& y);
void SetMousePosition(int x, int y);
void SetMouseLimits(int xMin, int xMax, int yMin, int yMax);

// The sprite grid: 0 transparent, otherwise the palette index of the pixel.
uint8_t SpritePixel(PointerShape shape, int row, int column);
void MovePointer(int newX, int newY, int oldX, int oldY, PointerShape shape);
void ShowPointer(PointerShape shape);
void HidePointer();

// The pointer, its sprite and the mouse in the middle of the screen with no
// buttons down: where the Text, Sym and Rot commands leave them, so that the
// main loop goes straight on into the drawing area.
void CentrePointer();

void WaitRelease(int milliseconds);
void WaitKeyOrClick();
void ClickBeep();
void ErrorBeep();
void LowBeep();
// Resets the key reader's own mouse flag (done once at program start).
void InitKeyOrMouseReader();
uint8_t ReadKeyOrMouse();
