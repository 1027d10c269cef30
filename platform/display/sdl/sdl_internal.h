// Inside platform/display/sdl only: what the window's file asks of the
// speaker's and of the host connection's.
#pragma once

struct SDL_Window;

void SdlAudioTone(int frequency);   // display_sdl_audio.cpp
void SdlAudioClose();
int SdlHostFd(SDL_Window* window);  // display_sdl_host.cpp
