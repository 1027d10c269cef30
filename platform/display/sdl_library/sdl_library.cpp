// SDL loaded when the window opens: the SDL functions the window backend
// calls, each of which takes the library's own function at its first call.
// The programs are linked without SDL, so a headless run, a batch tool or a
// test never loads SDL and the forty libraries behind it (the X and Wayland
// clients, the sound servers' clients), which would cost it a quarter of
// its start. A window backend that calls another SDL function adds its line
// to the table; the link names any that is missing.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

void* SdlFunction(const char* name) {
  static void* library = [] {
    void* l = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (l == nullptr) {
      std::fprintf(stderr, "The window needs SDL 2: %s\n", dlerror());
      std::exit(2);
    }
    return l;
  }();
  void* f = dlsym(library, name);
  if (f == nullptr) {
    std::fprintf(stderr, "The window needs SDL 2 with %s: %s\n", name, dlerror());
    std::exit(2);
  }
  return f;
}

}  // namespace

#define KIRV_SDL(R, NAME, PARAMS, ARGS)                                            \
  extern "C" R SDLCALL NAME PARAMS {                                               \
    static const auto real = reinterpret_cast<decltype(&NAME)>(SdlFunction(#NAME)); \
    return real ARGS;                                                              \
  }

KIRV_SDL(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID d), (d))
KIRV_SDL(SDL_Window*, SDL_CreateWindow, (const char* t, int x, int y, int w, int h, Uint32 f), (t, x, y, w, h, f))
KIRV_SDL(void, SDL_Delay, (Uint32 ms), (ms))
KIRV_SDL(void, SDL_DestroyWindow, (SDL_Window* w), (w))
KIRV_SDL(int, SDL_FillRect, (SDL_Surface* s, const SDL_Rect* r, Uint32 c), (s, r, c))
KIRV_SDL(const char*, SDL_GetCurrentVideoDriver, (void), ())
KIRV_SDL(const char*, SDL_GetError, (void), ())
KIRV_SDL(Uint32, SDL_GetGlobalMouseState, (int* x, int* y), (x, y))
KIRV_SDL(SDL_Window*, SDL_GetMouseFocus, (void), ())
KIRV_SDL(Uint32, SDL_GetMouseState, (int* x, int* y), (x, y))
KIRV_SDL(Uint32, SDL_GetWindowFlags, (SDL_Window* w), (w))
KIRV_SDL(void, SDL_GetWindowPosition, (SDL_Window* w, int* x, int* y), (w, x, y))
KIRV_SDL(void, SDL_GetWindowSize, (SDL_Window* w, int* x, int* y), (w, x, y))
KIRV_SDL(SDL_Surface*, SDL_GetWindowSurface, (SDL_Window* w), (w))
KIRV_SDL(SDL_bool, SDL_GetWindowWMInfo, (SDL_Window* w, SDL_SysWMinfo* i), (w, i))
KIRV_SDL(int, SDL_InitSubSystem, (Uint32 f), (f))
KIRV_SDL(int, SDL_LockSurface, (SDL_Surface* s), (s))
KIRV_SDL(Uint32, SDL_MapRGB, (const SDL_PixelFormat* f, Uint8 r, Uint8 g, Uint8 b), (f, r, g, b))
KIRV_SDL(SDL_AudioDeviceID, SDL_OpenAudioDevice,
         (const char* d, int c, const SDL_AudioSpec* want, SDL_AudioSpec* got, int a), (d, c, want, got, a))
KIRV_SDL(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID d, int p), (d, p))
KIRV_SDL(int, SDL_PeepEvents, (SDL_Event* e, int n, SDL_eventaction a, Uint32 lo, Uint32 hi), (e, n, a, lo, hi))
KIRV_SDL(void, SDL_PumpEvents, (void), ())
KIRV_SDL(void, SDL_Quit, (void), ())
KIRV_SDL(void, SDL_QuitSubSystem, (Uint32 f), (f))
KIRV_SDL(SDL_bool, SDL_SetHint, (const char* n, const char* v), (n, v))
KIRV_SDL(SDL_bool, SDL_SetHintWithPriority, (const char* n, const char* v, SDL_HintPriority p), (n, v, p))
KIRV_SDL(int, SDL_SetWindowFullscreen, (SDL_Window* w, Uint32 f), (w, f))
KIRV_SDL(void, SDL_SetWindowGrab, (SDL_Window* w, SDL_bool g), (w, g))
KIRV_SDL(void, SDL_SetWindowMinimumSize, (SDL_Window* w, int x, int y), (w, x, y))
KIRV_SDL(void, SDL_SetWindowTitle, (SDL_Window* w, const char* t), (w, t))
KIRV_SDL(int, SDL_ShowCursor, (int t), (t))
KIRV_SDL(void, SDL_StopTextInput, (void), ())
KIRV_SDL(void, SDL_UnlockSurface, (SDL_Surface* s), (s))
KIRV_SDL(int, SDL_UpdateWindowSurface, (SDL_Window* w), (w))
KIRV_SDL(int, SDL_UpdateWindowSurfaceRects, (SDL_Window* w, const SDL_Rect* r, int n), (w, r, n))
KIRV_SDL(int, SDL_WaitEventTimeout, (SDL_Event* e, int ms), (e, ms))
KIRV_SDL(void, SDL_WarpMouseInWindow, (SDL_Window* w, int x, int y), (w, x, y))
KIRV_SDL(Uint32, SDL_WasInit, (Uint32 f), (f))
