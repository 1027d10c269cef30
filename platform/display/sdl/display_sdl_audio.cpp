// The PC speaker under SDL: a square wave from an SDL audio device, opened
// at the first tone. Without an audio device the speaker stays silent. A
// device that is open wakes its thread for every buffer even when it plays
// silence (and some drivers keep a thread of their own), so after a rest
// the device and the audio subsystem are closed; the next tone opens them
// again, as the first one did.
#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/display/sdl/sdl_internal.h"

namespace {

constexpr int kSampleRate = 44100;
constexpr int16_t kAmplitude = 2500;
constexpr int64_t kRestMs = 1000;   // longer than the pauses within one beep or message

struct SdlAudio {
  bool unavailable = false;     // no sound can exist, or the device did not open
  SDL_AudioDeviceID device = 0;
  int64_t silentSinceMs = -1;   // the device is open and silent since then
  std::atomic<int> frequency{0};
  double phase = 0;   // only the audio thread touches it
};
SdlAudio audio;

void FillSquareWave(void*, Uint8* stream, int length) {
  int16_t* samples = reinterpret_cast<int16_t*>(stream);
  int count = length / 2;
  int f = audio.frequency.load(std::memory_order_relaxed);
  double step = f > 0 ? static_cast<double>(f) / kSampleRate : 0;
  for (int i = 0; i < count; ++i) {
    if (f <= 0) {
      samples[i] = 0;
      continue;
    }
    samples[i] = audio.phase < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
    audio.phase += step;
    if (audio.phase >= 1) audio.phase -= 1;
  }
}

// Without a sound card and without a sound server SDL's attempts only
// print ALSA complaints and stall the first beep; don't make them.
bool SoundMayExist() {
  if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
  if (access("/dev/snd", F_OK) == 0) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime) return false;
  std::string dir(runtime);
  return access((dir + "/pulse/native").c_str(), F_OK) == 0 ||
         access((dir + "/pipewire-0").c_str(), F_OK) == 0;
}

void Open() {
  if (!SoundMayExist() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    audio.unavailable = true;
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = FillSquareWave;
  SDL_AudioSpec have{};
  audio.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio.device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio.unavailable = true;
    return;
  }
  audio.phase = 0;
  SDL_PauseAudioDevice(audio.device, 0);
}

}  // namespace

void SdlAudioTone(int frequency, int64_t nowMs) {
  if (frequency > 0 && audio.device == 0 && !audio.unavailable) Open();
  audio.frequency.store(frequency, std::memory_order_relaxed);
  audio.silentSinceMs = audio.device != 0 && frequency <= 0 ? nowMs : -1;
}

int64_t SdlAudioRest(int64_t nowMs) {
  if (audio.device == 0 || audio.silentSinceMs < 0) return -1;
  int64_t left = audio.silentSinceMs + kRestMs - nowMs;
  if (left > 0) return left;
  SdlAudioClose();
  return -1;
}

void SdlAudioClose() {
  if (audio.device != 0) {
    SDL_CloseAudioDevice(audio.device);
    audio.device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  audio.silentSinceMs = -1;
}
