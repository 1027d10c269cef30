// Inside platform/display/sdl only: what the window's file asks of the
// speaker's and of the host connection's.
#pragma once
#include <cstdint>

struct SDL_Window;

// display_sdl_audio.cpp. Times are the backend's ms since start.
void SdlAudioTone(int frequency, int64_t nowMs);
// Closes a device that has been silent for a rest; otherwise the ms until
// it will be (-1: nothing open or a tone sounding).
int64_t SdlAudioRest(int64_t nowMs);
void SdlAudioClose();
int SdlHostFd(SDL_Window* window);  // display_sdl_host.cpp
