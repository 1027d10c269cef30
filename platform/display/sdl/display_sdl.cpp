// The SDL display: a window showing the screen at an integer scale, host
// mouse motion and keys fed into the mouse service and the keyboard buffer,
// real time, and the speaker through SDL audio.
//
//   Timing  - real ms since start, local time of day, delays that keep the
//             window alive.
//   Present - the screen is shown when its generation changed, at most
//             ~120 times a second, never more than one frame late.
//   Events  - relative mouse motion while focused, keys, Alt+Enter full
//             screen, the close button ends the program.
//   Idle    - a poll that found nothing new (no input, no drawing since the
//             previous poll) sleeps 1 ms, growing to 10 ms while nothing
//             changes; the quiet poll itself is one poll() on the X socket.
//   Tracing - KIRV_FIRST_FRAME_LOG=FILE (first frame, start-up complete) and
//             KIRV_TRACE_FRAMES=1 (every present on stderr), for bench/.
#include <SDL.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/display/sdl/sdl.h"
#include "platform/display/sdl/sdl_internal.h"
#include "platform/graphics/graphics.h"
#include "platform/input/input.h"

namespace {

constexpr int64_t kFrameMs = 8;        // ~120 presents a second at most
constexpr int kMaxIdleSleepMs = 10;
constexpr int64_t kIdleGrowMs = 50;    // one more ms of sleep per 50 ms of quiet

int64_t MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

double EpochMs() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

struct SdlState {
  bool started = false;
  int64_t startMs = 0;           // the monotonic clock when the backend started
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureW = 0, textureH = 0;
  int scale = 2;
  bool fullscreen = false;
  bool focused = false;
  bool presented = false;        // at least one frame shown
  bool needPresent = true;       // exposed or resized: show again even without a change
  uint64_t shownGeneration = 0;
  int64_t lastPresentMs = 0;
  double lastPresentEpochMs = 0;
  int64_t lastActivityMs = 0;    // last input or screen change
  double motionX = 0, motionY = 0;   // fractions of a screen pixel not yet fed
  bool frameLogDone = false, readyLogDone = false;
  // An idle poll asks SDL for events only when the X connection has data:
  // the quiet poll is then a single system call.
  int hostFd = -1;               // the X connection, when there is one
  bool pumpOwed = true;          // SDL talked to the host since the last pump
  int64_t lastPumpMs = 0;
  int64_t frames = 0;
  uint64_t pollGeneration = 0;   // the screen at the previous poll
  bool traceFrames = false;      // KIRV_TRACE_FRAMES: every present on stderr
  bool toneOn = false;           // a sounding tone keeps the sleeps short, so it ends on time
  std::vector<uint8_t> rgb;
};
SdlState sdl;

int64_t NowMs() { return MonotonicMs() - sdl.startMs; }

// KIRV_FIRST_FRAME_LOG=FILE: "present EPOCH_MS START_MS" for the first frame
// shown, and "ready EPOCH_MS START_MS" for the last frame before the program
// first sat idle for kReadyQuietMs (the start-up screen complete). EPOCH_MS
// is wall-clock time, so a script can measure from before the exec.
constexpr int64_t kReadyQuietMs = 250;

void LogFrameEvent(const char* what, double epochMs, int64_t startMs) {
  const char* path = std::getenv("KIRV_FIRST_FRAME_LOG");
  if (!path || !*path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s %.3f %lld\n", what, epochMs, static_cast<long long>(startMs));
    std::fclose(f);
  }
}

// Integer scaling unless the window is too small for a whole multiple to
// fill most of it; then the largest letterboxed scale that keeps the aspect.
void ChooseScaling(int logicalW, int logicalH) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl.renderer, &w, &h);
  double fit = std::min(static_cast<double>(w) / logicalW, static_cast<double>(h) / logicalH);
  bool integer = fit >= 1 && std::floor(fit) / fit >= 0.75;
  SDL_RenderSetIntegerScale(sdl.renderer, integer ? SDL_TRUE : SDL_FALSE);
  SDL_RenderSetLogicalSize(sdl.renderer, logicalW, logicalH);
}

void Present() {
  int w = 0, h = 0;
  RenderVisible(sdl.rgb, w, h);
  if (!sdl.texture || w != sdl.textureW || h != sdl.textureH) {
    if (sdl.texture) SDL_DestroyTexture(sdl.texture);
    sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, w, h);
    sdl.textureW = w;
    sdl.textureH = h;
    ChooseScaling(w, h);
  }
  if (!sdl.texture) return;
  SDL_UpdateTexture(sdl.texture, nullptr, sdl.rgb.data(), w * 3);
  SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
  SDL_RenderClear(sdl.renderer);
  SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr);
  SDL_RenderPresent(sdl.renderer);
  sdl.presented = true;
  sdl.needPresent = false;
  sdl.lastPresentMs = NowMs();
  sdl.pumpOwed = true;   // the present may have read events into Xlib's queue
  ++sdl.frames;
  if (sdl.traceFrames)
    std::fprintf(stderr, "frame %lld at %lld ms\n", static_cast<long long>(sdl.frames),
                 static_cast<long long>(sdl.lastPresentMs));
  sdl.lastPresentEpochMs = EpochMs();
  if (!sdl.frameLogDone) {
    sdl.frameLogDone = true;
    LogFrameEvent("present", sdl.lastPresentEpochMs, sdl.lastPresentMs);
  }
}

// True when a frame is still owed to the screen.
bool PresentIfDue() {
  if (!sdl.window) return false;
  uint64_t generation = ScreenGeneration();
  bool changed = generation != sdl.shownGeneration || !sdl.presented;
  if (!changed && !sdl.needPresent) return false;
  int64_t now = NowMs();
  if (changed) sdl.lastActivityMs = now;
  if (sdl.presented && now - sdl.lastPresentMs < kFrameMs) return true;
  sdl.shownGeneration = generation;
  Present();
  return false;
}

void SetFocus(bool focused) {
  sdl.focused = focused;
  SDL_SetRelativeMouseMode(focused ? SDL_TRUE : SDL_FALSE);
  sdl.motionX = sdl.motionY = 0;
}

void FeedMotion(int xrel, int yrel) {
  if (!sdl.focused) return;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(sdl.renderer, &sx, &sy);
  if (sx <= 0 || sy <= 0) sx = sy = 1;
  sdl.motionX += xrel / sx;
  sdl.motionY += yrel / sy;
  int dx = static_cast<int>(sdl.motionX);   // whole pixels; the rest waits
  int dy = static_cast<int>(sdl.motionY);
  sdl.motionX -= dx;
  sdl.motionY -= dy;
  if (dx != 0 || dy != 0) FeedMouseMotion(dx, dy);
}

int ButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// Returns 1 when the event was input for the program.
int HandleEvent(const SDL_Event& e) {
  int input = 0;
  {
    switch (e.type) {
      case SDL_QUIT:
        EndProgramFromBackend(0);
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocus(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: SetFocus(false); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (sdl.textureW > 0) ChooseScaling(sdl.textureW, sdl.textureH);
            sdl.needPresent = true;
            break;
          case SDL_WINDOWEVENT_EXPOSED: sdl.needPresent = true; break;
          default: break;
        }
        break;
      case SDL_MOUSEMOTION:
        FeedMotion(e.motion.xrel, e.motion.yrel);
        ++input;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (!sdl.focused && e.type == SDL_MOUSEBUTTONDOWN) {
          SetFocus(true);   // the click that gives the focus back is not the program's
          break;
        }
        int b = ButtonIndex(e.button.button);
        if (b >= 0) FeedMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        ++input;
        break;
      }
      case SDL_KEYDOWN: {
        const SDL_Keysym& k = e.key.keysym;
        if ((k.mod & KMOD_ALT) && (k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER)) {
          if (!e.key.repeat) {
            sdl.fullscreen = !sdl.fullscreen;
            SDL_SetWindowFullscreen(sdl.window, sdl.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            sdl.needPresent = true;
          }
          break;
        }
        KeyStroke stroke;
        if (StrokeForSdlKey(k.scancode, k.mod, stroke)) FeedKey(stroke.character, stroke.scanCode);
        ++input;
        break;
      }
      default: break;
    }
  }
  return input;
}

// False only when nothing can be waiting: no data on the X connection, no
// SDL call since the last pump, and a pump less than 100 ms ago (SDL keeps
// the screen saver off from inside the pump).
bool HostMayHaveNews(int64_t now) {
  if (sdl.hostFd < 0 || sdl.pumpOwed || now - sdl.lastPumpMs >= 100) return true;
  pollfd p{sdl.hostFd, POLLIN, 0};
  return poll(&p, 1, 0) != 0;
}

// Returns the number of events that were input for the program.
int PumpEvents() {
  int64_t now = NowMs();
  if (!HostMayHaveNews(now)) return 0;
  int input = 0, handled = 0;
  SDL_Event e;
  SDL_PumpEvents();   // once: SDL_PollEvent would ask the X server again for every event
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    input += HandleEvent(e);
    ++handled;
  }
  sdl.pumpOwed = handled > 0;   // handling may have called SDL (focus, full screen)
  sdl.lastPumpMs = now;
  return input;
}

void Sleep(int ms) { SDL_Delay(static_cast<Uint32>(ms)); }

bool OpenDisplay(std::string& error) {
  if (sdl.window) return true;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");   // pixels stay exact
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // A 640x480 picture needs no GPU, and a GL context costs a start-up delay
  // and threads; SDL_RENDER_DRIVER in the environment still chooses another.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // Without a window system SDL would settle for its invisible "offscreen"
  // driver and the program would run where nobody sees it. SDL_VIDEODRIVER
  // still picks any driver on purpose.
  bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!driverChosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    error = "no window system (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
  // Only the window system that is there: a failing probe of the other one
  // costs time and prints complaints.
  if (!driverChosen && !std::getenv("WAYLAND_DISPLAY"))
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT);
  else if (!driverChosen && !std::getenv("DISPLAY"))
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "wayland", SDL_HINT_DEFAULT);
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const char* display = std::getenv("DISPLAY");
    error = display && !driverChosen
                ? std::string("cannot reach the display ") + display + " (" + SDL_GetError() + ")"
                : std::string(SDL_GetError());
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driverChosen && driver &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no window system could be reached";
    return false;
  }
  sdl.scale = 2;
  if (const char* s = std::getenv("KIRV_SCALE"); s && *s) {
    int v = std::atoi(s);
    if (v >= 1 && v <= 8) sdl.scale = v;
  }
  sdl.window = SDL_CreateWindow("KIRV", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kScreenWidth * sdl.scale, kScreenHeight * sdl.scale,
                                SDL_WINDOW_RESIZABLE);
  if (!sdl.window) {
    error = SDL_GetError();
    return false;
  }
  sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
  if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl.renderer) {
    error = SDL_GetError();
    SDL_DestroyWindow(sdl.window);
    sdl.window = nullptr;
    return false;
  }
  SDL_SetWindowMinimumSize(sdl.window, kScreenWidth / 2, kScreenHeight / 2);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StopTextInput();   // keys come from the key events; no input method needed
  sdl.presented = false;
  sdl.needPresent = true;
  sdl.lastActivityMs = NowMs();
  if (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_INPUT_FOCUS) SetFocus(true);
  sdl.hostFd = SdlHostFd(sdl.window);
  const char* trace = std::getenv("KIRV_TRACE_FRAMES");
  sdl.traceFrames = trace && *trace && std::strcmp(trace, "0") != 0;
  sdl.pumpOwed = true;
  return true;
}

void CloseDisplay() {
  if (!sdl.window) return;
  SDL_SetRelativeMouseMode(SDL_FALSE);
  if (sdl.texture) SDL_DestroyTexture(sdl.texture);
  SDL_DestroyRenderer(sdl.renderer);
  SDL_DestroyWindow(sdl.window);
  sdl.texture = nullptr;
  sdl.renderer = nullptr;
  sdl.window = nullptr;
  sdl.textureW = sdl.textureH = 0;
  sdl.focused = false;
  sdl.hostFd = -1;
}

// A poll is idle when it brings no input and the program has not drawn
// since the previous poll (a program that draws is busy, not waiting).
void Poll(bool idle) {
  int input = 0;
  bool owed = false;
  if (sdl.window) {
    input = PumpEvents();
    owed = PresentIfDue();
  }
  int64_t now = NowMs();
  if (input > 0) sdl.lastActivityMs = now;
  uint64_t generation = ScreenGeneration();
  bool drew = generation != sdl.pollGeneration;
  sdl.pollGeneration = generation;
  if (!idle || input > 0 || drew) return;
  if (sdl.window && sdl.presented && !owed && !sdl.readyLogDone &&
      now - sdl.lastActivityMs >= kReadyQuietMs) {
    sdl.readyLogDone = true;
    LogFrameEvent("ready", sdl.lastPresentEpochMs, sdl.lastPresentMs);
  }
  int64_t quiet = now - sdl.lastActivityMs;
  int sleep = static_cast<int>(std::min<int64_t>(1 + quiet / kIdleGrowMs, kMaxIdleSleepMs));
  if (sdl.toneOn) sleep = 1;
  if (owed) sleep = static_cast<int>(std::clamp<int64_t>(kFrameMs - (now - sdl.lastPresentMs), 1, sleep));
  Sleep(sleep);
}

void Delay(int ms) {
  int64_t end = NowMs() + ms;
  for (;;) {
    if (sdl.window) {
      if (PumpEvents() > 0) sdl.lastActivityMs = NowMs();
      PresentIfDue();
    }
    int64_t left = end - NowMs();
    if (left <= 0) return;
    Sleep(static_cast<int>(std::min<int64_t>(left, sdl.window ? 4 : left)));
  }
}

int64_t TimeOfDayMs() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local;
  localtime_r(&ts.tv_sec, &local);
  return ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 1000 + ts.tv_nsec / 1000000;
}

void Tone(int frequency) {
  sdl.toneOn = frequency > 0;
  SdlAudioTone(frequency);
}

void Shutdown() {
  CloseDisplay();
  SdlAudioClose();
  if (SDL_WasInit(0)) SDL_Quit();
}

// The program's clock starts with the backend, at the program's start.
void Start() {
  if (sdl.started) return;
  sdl.started = true;
  sdl.startMs = MonotonicMs();
  SetMousePresent(true);
}

}  // namespace

const DisplayBackend kSdlBackend = {
    .name = "sdl",
    .start = Start,
    .openDisplay = OpenDisplay,
    .closeDisplay = CloseDisplay,
    .poll = Poll,
    .nowMs = NowMs,
    .timeOfDayMs = TimeOfDayMs,
    .delayMs = Delay,
    .tone = Tone,
    .shutdown = Shutdown,
};
