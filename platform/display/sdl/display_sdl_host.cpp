// The file descriptor of the window system connection behind an SDL window
// (X11 only), so that an idle poll can see that nothing has arrived without
// asking SDL. Apart from display_sdl.cpp: the X11 headers name a type Font.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/display/sdl/sdl_internal.h"

int SdlHostFd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}
