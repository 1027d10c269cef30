// The SDL2 display: a window showing the screen at an integer scale
// (KIRV_SCALE), host mouse and keys fed into the input services, real time,
// and the speaker through SDL audio. This header stays free of SDL.
#pragma once
#include "platform/display/backend.h"
#include "platform/input/input.h"

extern const DisplayBackend kSdlBackend;

// The keystroke of an SDL key press (SDL_Scancode, SDL_Keymod as ints).
// False for keys the PC does not report.
bool StrokeForSdlKey(int scancode, int modifiers, KeyStroke& out);
