// SDL key presses as the PC keyboard reports them: SDL's scancodes are the
// USB usages of the physical keys, which the input services' table of
// physical keys (shared with the browser) turns into keystrokes.
#include <SDL.h>

#include "platform/display/sdl/sdl.h"
#include "platform/input/key_codes.h"

static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_ESCAPE == 41 && SDL_SCANCODE_F1 == 58 &&
                  SDL_SCANCODE_KP_1 == 89 && SDL_SCANCODE_KP_PERIOD == 99,
              "SDL's scancodes are the USB usages");

bool StrokeForSdlKey(int sc, int sdlMod, KeyStroke& out) {
  int modifiers = 0;
  if (sdlMod & KMOD_SHIFT) modifiers |= kKeyShift;
  if (sdlMod & KMOD_CTRL) modifiers |= kKeyCtrl;
  if (sdlMod & KMOD_ALT) modifiers |= kKeyAlt;
  if (sdlMod & KMOD_CAPS) modifiers |= kKeyCapsLock;
  if (sdlMod & KMOD_NUM) modifiers |= kKeyNumLock;
  return StrokeForPhysicalKey(sc, modifiers, out);
}
