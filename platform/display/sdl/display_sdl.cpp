// The SDL display: a window showing the screen at an integer scale, host
// mouse and keys fed into the mouse service and the keyboard buffer, real
// time, and the speaker through SDL audio.
//
//   Timing  - real ms since start, local time of day, delays that keep the
//             window alive.
//   Present - the screen is drawn straight into the window's surface when
//             its generation changed (only the rows that changed), at a
//             poll (a command is none), at most two frames in any two frame
//             times (~120 a second), never more than one frame late.
//   Mouse   - by default the editor's pointer sits under the hidden host
//             pointer (its position through the view), and where the
//             program puts its pointer (position, limits) the host pointer
//             is moved to. KIRV_MOUSE=captured: relative motion, the moves
//             of the host pointer confined to the window while focused (so
//             touchpads and fast mice move as on the desktop); Ctrl+Alt
//             releases it, a click captures it again, the title says so.
//   Events  - keys, Alt+Enter full screen, the close button ends the program.
//   Idle    - a poll that finds nothing waits for the window system (input
//             ends the wait at once) as IdleWaitMs says: short waits, and
//             long ones only in runs of input reads; the quiet check of
//             the X connection is one poll() on its socket.
//   Start   - no input method, compose table or session bus is opened for
//             the window: keys come from their physical codes. The window's
//             surface is made and its memory taken on a thread of its own
//             while the program goes on drawing its first screen; until it
//             is there the program's polls leave SDL alone, and a poll that
//             waits wakes when it is. The host pointer is hidden right
//             after the first frame: nothing was there to see before.
//   Tracing - KIRV_FIRST_FRAME_LOG=FILE (first frame, start-up complete) and
//             KIRV_TRACE_FRAMES=1 (every present on stderr, with its
//             wall-clock ms), for bench/.
#include <SDL.h>
#include <poll.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/sdl/sdl.h"
#include "platform/display/sdl/sdl_internal.h"
#include "platform/display/window_title.h"
#include "platform/graphics/graphics.h"
#include "platform/input/input.h"

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

constexpr int64_t kFrameMs = 8;          // ~120 presents a second at most
constexpr int64_t kWarpEchoMs = 200;     // how long motion may still predate a warp
constexpr const char* kCapturedNote = " (Ctrl+Alt releases the mouse)";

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
  std::thread surfaceMaker;      // the window's first surface, while the program starts
  std::atomic<bool> surfaceMade{false};
  std::mutex surfaceLock;        // with surfaceDone: an idle poll wakes when the surface is there
  std::condition_variable surfaceDone;
  bool hideHostPointerOwed = false;  // hidden after the first frame, which waits for nothing then
  bool placedOwed = false;       // the program placed its pointer while SDL was busy
  int placedX = 0, placedY = 0;
  int scale = 2;
  bool fullscreen = false;
  bool focused = false;
  std::string title = "KIRV";    // the program's; the window may add kCapturedNote
  // The mouse.
  bool captureMode = false;      // KIRV_MOUSE=captured
  bool captured = false;         // relative motion now
  double motionX = 0, motionY = 0;   // fractions of a screen pixel not yet fed
  bool warpPending = false;      // a warp's own event is still to come
  int warpX = 0, warpY = 0;      // where the warp put the host pointer
  int64_t warpMs = 0;
  int baseX = 0, baseY = 0;      // captured: where the last motion left the host pointer
  // The picture: the screen of logicalW x logicalH shown in `view`.
  int logicalW = kScreenWidth, logicalH = kScreenHeight;
  ScreenView view;
  int viewForW = 0, viewForH = 0;    // the window size the view is for
  bool surfaceStale = true;      // a new or resized surface: draw it all
  std::vector<uint8_t> rgb, shown;
  bool rendered = false;         // rgb shows the screen of renderedGeneration
  uint64_t renderedGeneration = 0;
  int renderedW = 0, renderedH = 0;
  std::vector<int> columnOf;     // the screen column of every window column of the view
  std::vector<uint32_t> line;    // one screen row in the surface's pixel values
  // Presenting.
  bool presented = false;        // at least one frame shown
  bool needPresent = true;       // exposed or resized: show again even without a change
  uint64_t shownGeneration = 0;
  int64_t lastPresentMs = 0;
  int64_t presentBeforeMs = -1000;   // the one before it
  double lastPresentEpochMs = 0;
  int64_t lastActivityMs = 0;    // last input or screen change
  bool frameLogDone = false, readyLogDone = false;
  // An idle poll asks SDL for events only when the X connection has data:
  // the quiet poll is then a single system call.
  int hostFd = -1;               // the X connection, when there is one
  bool pumpOwed = true;          // SDL talked to the host since the last pump
  int64_t lastPumpMs = 0;
  int64_t frames = 0;
  uint64_t pollGeneration = 0;   // the screen at the previous poll
  int64_t inputRunStartMs = -1;  // the input reads since a clock reading or delay began
  bool traceFrames = false;      // KIRV_TRACE_FRAMES: every present on stderr
  bool toneOn = false;           // a sounding tone keeps the waits short, so it ends on time
  ~SdlState() {                  // an end while the surface is being made
    if (surfaceMaker.joinable()) surfaceMaker.join();
  }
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

// ---- The window in use ----------------------------------------------------------

void PointerPlaced(int x, int y);
void ShowTitle();

// True when the window is there and SDL is the program's thread's again
// (the surface maker has finished); what waited for that is done then.
bool WindowReady(bool wait = false) {
  if (!sdl.window) return false;
  if (!sdl.surfaceMaker.joinable()) return true;
  if (!wait && !sdl.surfaceMade.load(std::memory_order_acquire)) return false;
  sdl.surfaceMaker.join();
  ShowTitle();
  if (sdl.placedOwed) {
    sdl.placedOwed = false;
    PointerPlaced(sdl.placedX, sdl.placedY);
  }
  return true;
}

// ---- The title ------------------------------------------------------------------

std::string WindowTitleNow() { return sdl.captured ? sdl.title + kCapturedNote : sdl.title; }

void ShowTitle() {
  if (!WindowReady()) return;   // shown when it is
  SDL_SetWindowTitle(sdl.window, WindowTitleNow().c_str());
  sdl.pumpOwed = true;
}

void SetTitle(const std::string& title) {
  sdl.title = title;
  ShowTitle();
}

// ---- The picture ----------------------------------------------------------------

// The view for a window (or surface) of w x h.
void UpdateViewFor(int w, int h) {
  sdl.view = ViewInWindow(w, h, sdl.logicalW, sdl.logicalH);
  sdl.viewForW = w;
  sdl.viewForH = h;
  sdl.columnOf.resize(static_cast<size_t>(std::max(sdl.view.w, 0)));
  for (int i = 0; i < sdl.view.w; ++i)
    sdl.columnOf[i] = PixelAt(sdl.view.x + i, sdl.view.x, sdl.view.w, sdl.logicalW);
  sdl.surfaceStale = true;
}

void UpdateView() {
  int w = 0, h = 0;
  if (sdl.window) SDL_GetWindowSize(sdl.window, &w, &h);
  UpdateViewFor(w, h);
}

uint32_t PixelValue(const SDL_PixelFormat* f, const uint8_t* rgb) {
  if (f->BytesPerPixel == 1) return SDL_MapRGB(f, rgb[0], rgb[1], rgb[2]);
  return (static_cast<uint32_t>(rgb[0] >> f->Rloss) << f->Rshift) |
         (static_cast<uint32_t>(rgb[1] >> f->Gloss) << f->Gshift) |
         (static_cast<uint32_t>(rgb[2] >> f->Bloss) << f->Bshift) | f->Amask;
}

// A fresh surface is memory the kernel has not given yet: asking for it in
// one call costs less than a fault for every page of the first frame.
void Prefault(SDL_Surface* s) {
  long page = sysconf(_SC_PAGESIZE);
  if (page <= 0 || !s->pixels) return;
  uintptr_t begin = reinterpret_cast<uintptr_t>(s->pixels) & ~static_cast<uintptr_t>(page - 1);
  uintptr_t end = reinterpret_cast<uintptr_t>(s->pixels) + static_cast<uintptr_t>(s->pitch) * s->h;
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);   // older kernels: faults
}

// Black around the view.
void ClearBorders(SDL_Surface* s) {
  const ScreenView& v = sdl.view;
  uint8_t black[3] = {0, 0, 0};
  uint32_t colour = PixelValue(s->format, black);
  SDL_Rect bands[4] = {{0, 0, s->w, v.y},
                       {0, v.y + v.h, s->w, s->h - v.y - v.h},
                       {0, v.y, v.x, v.h},
                       {v.x + v.w, v.y, s->w - v.x - v.w, v.h}};
  for (const SDL_Rect& r : bands)
    if (r.w > 0 && r.h > 0) SDL_FillRect(s, &r, colour);
}

void WriteRow(uint8_t* out, int bpp) {
  const int* col = sdl.columnOf.data();
  const uint32_t* in = sdl.line.data();
  int n = sdl.view.w;
  switch (bpp) {
    case 4: {
      uint32_t* o = reinterpret_cast<uint32_t*>(out);
      for (int i = 0; i < n; ++i) o[i] = in[col[i]];
      break;
    }
    case 2: {
      uint16_t* o = reinterpret_cast<uint16_t*>(out);
      for (int i = 0; i < n; ++i) o[i] = static_cast<uint16_t>(in[col[i]]);
      break;
    }
    case 3:
      for (int i = 0; i < n; ++i) std::memcpy(out + 3 * i, &in[col[i]], 3);   // little-endian hosts
      break;
    default:
      for (int i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(in[col[i]]);
      break;
  }
}

// Draws the window rows that show screen rows first..last; returns the
// window rows drawn as [top, bottom), empty when none.
std::pair<int, int> DrawRows(SDL_Surface* s, int first, int last) {
  const ScreenView& v = sdl.view;
  int bpp = s->format->BytesPerPixel;
  sdl.line.resize(static_cast<size_t>(sdl.logicalW));
  int top = -1, bottom = -1, previous = -1;
  uint8_t* previousOut = nullptr;
  size_t rowBytes = static_cast<size_t>(v.w) * bpp;
  for (int wy = std::max(0, -v.y); wy < v.h && v.y + wy < s->h; ++wy) {
    int row = PixelAt(v.y + wy, v.y, v.h, sdl.logicalH);
    if (row < first || row > last) continue;
    uint8_t* out = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(v.y + wy) * s->pitch +
                   static_cast<size_t>(v.x) * bpp;
    if (row == previous) {
      std::memcpy(out, previousOut, rowBytes);
    } else {
      const uint8_t* in = sdl.rgb.data() + static_cast<size_t>(row) * sdl.logicalW * 3;
      const uint8_t* last = nullptr;   // runs of one colour are the rule
      uint32_t value = 0;
      for (int x = 0; x < sdl.logicalW; ++x, in += 3) {
        if (!last || std::memcmp(in, last, 3) != 0) value = PixelValue(s->format, last = in);
        sdl.line[x] = value;
      }
      WriteRow(out, bpp);
    }
    previous = row;
    previousOut = out;
    if (top < 0) top = v.y + wy;
    bottom = v.y + wy + 1;
  }
  return {top, bottom};
}

void NotePresented() {
  sdl.presented = true;
  sdl.presentBeforeMs = sdl.lastPresentMs;
  sdl.lastPresentMs = NowMs();
  sdl.pumpOwed = true;   // the present may have read events into Xlib's queue
  ++sdl.frames;
  sdl.lastPresentEpochMs = EpochMs();
  if (sdl.traceFrames)
    std::fprintf(stderr, "frame %lld at %lld ms (%.3f)\n", static_cast<long long>(sdl.frames),
                 static_cast<long long>(sdl.lastPresentMs), sdl.lastPresentEpochMs);
  if (!sdl.frameLogDone) {
    sdl.frameLogDone = true;
    LogFrameEvent("present", sdl.lastPresentEpochMs, sdl.lastPresentMs);
  }
}

// The screen rows that differ from what the window shows: [first, last],
// empty when first > last.
std::pair<int, int> ChangedRows(int w, int h) {
  size_t rowBytes = static_cast<size_t>(w) * 3;
  int first = 0, last = h - 1;
  while (first < h && std::memcmp(&sdl.rgb[first * rowBytes], &sdl.shown[first * rowBytes], rowBytes) == 0) ++first;
  while (last >= first && std::memcmp(&sdl.rgb[last * rowBytes], &sdl.shown[last * rowBytes], rowBytes) == 0) --last;
  return {first, last};
}

// What a person is to see, in sdl.rgb: worked out once for each state of
// the screen, and for the first frame while its surface is being made.
void RenderScreen() {
  uint64_t generation = ScreenGeneration();
  if (sdl.rendered && generation == sdl.renderedGeneration) return;
  RenderVisible(sdl.rgb, sdl.renderedW, sdl.renderedH);
  sdl.rendered = true;
  sdl.renderedGeneration = generation;
}

void Present() {
  RenderScreen();
  const int w = sdl.renderedW, h = sdl.renderedH;
  if (w != sdl.logicalW || h != sdl.logicalH) {
    sdl.logicalW = w;
    sdl.logicalH = h;
    sdl.surfaceStale = true;
  }
  SDL_Surface* s = SDL_GetWindowSurface(sdl.window);
  if (!s || !s->pixels) return;
  if (sdl.surfaceStale || s->w != sdl.viewForW || s->h != sdl.viewForH) UpdateViewFor(s->w, s->h);
  bool whole = sdl.surfaceStale || sdl.shown.size() != sdl.rgb.size();
  auto [first, last] = whole ? std::pair<int, int>{0, h - 1} : ChangedRows(w, h);
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  if (whole) ClearBorders(s);
  auto [top, bottom] = first <= last ? DrawRows(s, first, last) : std::pair<int, int>{-1, -1};
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (whole || top < 0) {
    SDL_UpdateWindowSurface(sdl.window);   // all of it, also when only exposed again
  } else {
    SDL_Rect band{sdl.view.x, top, sdl.view.w, bottom - top};
    SDL_UpdateWindowSurfaceRects(sdl.window, &band, 1);
  }
  sdl.surfaceStale = false;
  sdl.shown = sdl.rgb;
  sdl.needPresent = false;
  NotePresented();
  if (sdl.hideHostPointerOwed) {
    sdl.hideHostPointerOwed = false;
    SDL_ShowCursor(SDL_DISABLE);
  }
}

// The ms until a frame may be shown: two in any 2 * kFrameMs, so that the
// frame that follows a quiet one (a pointer drawn on a new screen) is not
// held back.
int64_t FrameWaitMs(int64_t now) {
  if (!sdl.presented) return 0;
  return std::max<int64_t>(0, std::min(sdl.lastPresentMs + kFrameMs, sdl.presentBeforeMs + 2 * kFrameMs) - now);
}

// True when a frame is still owed to the screen.
bool PresentIfDue() {
  if (!WindowReady()) return false;
  uint64_t generation = ScreenGeneration();
  bool changed = generation != sdl.shownGeneration || !sdl.presented;
  if (!changed && !sdl.needPresent) return false;
  int64_t now = NowMs();
  if (changed) sdl.lastActivityMs = now;
  if (FrameWaitMs(now) > 0) return true;
  sdl.shownGeneration = generation;
  Present();
  return false;
}

// ---- The mouse ------------------------------------------------------------------

// The mouse service's pixel under a host position in the window.
int MouseXAt(int wx) { return PixelAt(wx, sdl.view.x, sdl.view.w, kScreenWidth); }
int MouseYAt(int wy) { return PixelAt(wy, sdl.view.y, sdl.view.h, kScreenHeight); }

void WarpHostTo(int x, int y) {
  int hx = WindowPosOf(x, sdl.view.x, sdl.view.w, kScreenWidth);
  int hy = WindowPosOf(y, sdl.view.y, sdl.view.h, kScreenHeight);
  SDL_WarpMouseInWindow(sdl.window, hx, hy);
  sdl.warpPending = true;
  sdl.warpX = hx;
  sdl.warpY = hy;
  sdl.warpMs = NowMs();
  sdl.pumpOwed = true;
}

bool HostPointerOverWindow() { return SDL_GetMouseFocus() == sdl.window; }

// Whether the host pointer is over the window, asked of the window system
// (its event may not have come yet, as right after the window opened).
bool HostPointerReallyOverWindow() {
  int gx = 0, gy = 0, x = 0, y = 0, w = 0, h = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition(sdl.window, &x, &y);
  SDL_GetWindowSize(sdl.window, &w, &h);
  return gx >= x && gx < x + w && gy >= y && gy < y + h;
}

// The program put its pointer at (x, y): the host pointer goes there, when
// it is ours to move (over the window or the window has the focus).
void PointerPlaced(int x, int y) {
  if (!sdl.window || sdl.captureMode) return;
  if (!WindowReady()) {
    sdl.placedOwed = true;
    sdl.placedX = x;
    sdl.placedY = y;
    return;
  }
  bool over = HostPointerOverWindow();
  if (!sdl.focused && !over && !HostPointerReallyOverWindow()) return;
  int hx = 0, hy = 0;
  SDL_GetMouseState(&hx, &hy);
  if (over && !sdl.warpPending && MouseXAt(hx) == x && MouseYAt(hy) == y) return;
  if (sdl.warpPending && MouseXAt(sdl.warpX) == x && MouseYAt(sdl.warpY) == y) return;
  WarpHostTo(x, y);
}

// The host pointer at (wx, wy) in the window. Motion that SDL reports after
// a warp but that happened before it is dropped until the warp's own event.
void FeedHostPosition(int wx, int wy) {
  if (sdl.warpPending) {
    bool echo = wx == sdl.warpX && wy == sdl.warpY;
    if (echo || NowMs() - sdl.warpMs > kWarpEchoMs) sdl.warpPending = false;
    if (sdl.warpPending || echo) return;
  }
  int x = MouseXAt(wx), y = MouseYAt(wy);
  FeedMouseAbsolute(x, y);
  int kx = 0, ky = 0;
  MousePosition(kx, ky);
  // Outside the program's limits the host pointer is held at them too.
  if ((kx != x || ky != y) && sdl.focused) WarpHostTo(kx, ky);
}

void FeedRelativeMotion(int xrel, int yrel) {
  double sx = sdl.view.w > 0 ? static_cast<double>(sdl.view.w) / kScreenWidth : 1;
  double sy = sdl.view.h > 0 ? static_cast<double>(sdl.view.h) / kScreenHeight : 1;
  sdl.motionX += xrel / sx;
  sdl.motionY += yrel / sy;
  int dx = static_cast<int>(sdl.motionX);   // whole pixels; the rest waits
  int dy = static_cast<int>(sdl.motionY);
  sdl.motionX -= dx;
  sdl.motionY -= dy;
  if (dx != 0 || dy != 0) FeedMouseMotion(dx, dy);
}

// Captured, the host pointer is confined to the window and brought back to
// its middle when it strays; its moves between are the motion. The warp's
// own event only sets the new starting point, so no move is lost.
void WarpToMiddle() {
  int w = 0, h = 0;
  SDL_GetWindowSize(sdl.window, &w, &h);
  sdl.warpX = w / 2;
  sdl.warpY = h / 2;
  SDL_WarpMouseInWindow(sdl.window, sdl.warpX, sdl.warpY);
  sdl.warpPending = true;
  sdl.warpMs = NowMs();
  sdl.pumpOwed = true;
}

void FeedCapturedMotion(int wx, int wy) {
  if (sdl.warpPending && wx == sdl.warpX && wy == sdl.warpY) {
    sdl.warpPending = false;
  } else {
    FeedRelativeMotion(wx - sdl.baseX, wy - sdl.baseY);
  }
  sdl.baseX = wx;
  sdl.baseY = wy;
  int w = 0, h = 0;
  SDL_GetWindowSize(sdl.window, &w, &h);
  if (!sdl.warpPending && (std::abs(wx - w / 2) > w / 4 || std::abs(wy - h / 2) > h / 4)) WarpToMiddle();
}

void Capture(bool on) {
  if (!sdl.captureMode || !sdl.window || sdl.captured == on) return;
  sdl.captured = on;
  SDL_SetWindowGrab(sdl.window, on ? SDL_TRUE : SDL_FALSE);
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);   // released: the host pointer is seen
  sdl.hideHostPointerOwed = false;
  sdl.motionX = sdl.motionY = 0;
  if (on) {
    SDL_GetMouseState(&sdl.baseX, &sdl.baseY);
    WarpToMiddle();
  }
  ShowTitle();
}

void SetFocus(bool focused) {
  sdl.focused = focused;
  Capture(focused);
}

int ButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

bool IsCtrl(SDL_Scancode sc) { return sc == SDL_SCANCODE_LCTRL || sc == SDL_SCANCODE_RCTRL; }
bool IsAlt(SDL_Scancode sc) { return sc == SDL_SCANCODE_LALT || sc == SDL_SCANCODE_RALT; }

// ---- Events ---------------------------------------------------------------------

// Returns 1 when the event was input for the program.
int HandleEvent(const SDL_Event& e) {
  int input = 0;
  switch (e.type) {
    case SDL_QUIT:
      EndProgramFromBackend(0);
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: SetFocus(false); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateView();
          sdl.needPresent = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED: sdl.needPresent = true; break;
        default: break;
      }
      break;
    case SDL_MOUSEMOTION:
      if (sdl.captured) FeedCapturedMotion(e.motion.x, e.motion.y);
      else if (!sdl.captureMode) FeedHostPosition(e.motion.x, e.motion.y);
      ++input;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (sdl.captureMode && !sdl.captured) {
        if (e.type == SDL_MOUSEBUTTONDOWN) Capture(true);   // the click that captures is not the program's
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
      if (sdl.captured && ((IsCtrl(k.scancode) && (k.mod & KMOD_ALT)) || (IsAlt(k.scancode) && (k.mod & KMOD_CTRL)))) {
        Capture(false);
        break;
      }
      KeyStroke stroke;
      if (StrokeForSdlKey(k.scancode, k.mod, stroke)) FeedKey(stroke.character, stroke.scanCode);
      ++input;
      break;
    }
    default: break;
  }
  return input;
}

// False only when nothing can be waiting: no data on the X connection, no
// SDL call since the last pump, and a pump less than kPumpAtLeastMs ago
// (SDL keeps the screen saver off from inside the pump, every 29 s).
constexpr int64_t kPumpAtLeastMs = 5000;

bool HostMayHaveNews(int64_t now) {
  if (sdl.hostFd < 0 || sdl.pumpOwed || now - sdl.lastPumpMs >= kPumpAtLeastMs) return true;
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
  sdl.pumpOwed = handled > 0;   // handling may have called SDL (focus, full screen, warps)
  sdl.lastPumpMs = now;
  return input;
}

// Waits up to `ms` for the window system; input ends the wait at once.
void WaitForHost(int ms) {
  if (!WindowReady()) {
    if (sdl.surfaceMaker.joinable()) {   // the surface ends the wait, so the first frame follows at once
      std::unique_lock<std::mutex> lock(sdl.surfaceLock);
      sdl.surfaceDone.wait_for(lock, std::chrono::milliseconds(ms),
                               [] { return sdl.surfaceMade.load(std::memory_order_acquire); });
    } else {
      SDL_Delay(static_cast<Uint32>(ms));
    }
    return;
  }
  if (sdl.pumpOwed && PumpEvents() > 0) {   // Xlib may hold events the socket no longer shows
    sdl.lastActivityMs = NowMs();
    return;
  }
  if (sdl.hostFd >= 0 && !sdl.pumpOwed) {
    pollfd p{sdl.hostFd, POLLIN, 0};
    poll(&p, 1, ms);
    return;
  }
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, ms) == 1 && HandleEvent(e) > 0) sdl.lastActivityMs = NowMs();
  sdl.pumpOwed = true;
}

// ---- Opening ----------------------------------------------------------------------

// Environment variables set for the video start-up only, and put back after.
struct EnvironmentForStartUp {
  struct Saved { const char* name; bool had; std::string value; };
  std::vector<Saved> saved;
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved.push_back({name, old != nullptr, old ? old : ""});
    setenv(name, value, 1);
  }
  ~EnvironmentForStartUp() {
    for (const Saved& s : saved) {
      if (s.had) setenv(s.name, s.value.c_str(), 1);
      else unsetenv(s.name);
    }
  }
};

bool SessionBusKnown() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

bool StartVideo(std::string& error, bool driverChosen) {
  // The keys are read by their physical codes and text input stays off, so
  // the window needs no input method: without one SDL neither contacts an
  // input method server nor reads the locale's compose table, which is
  // most of its start. Without a session bus SDL would have one started
  // for it (dbus-launch) only to keep the screen saver off; X does that.
  EnvironmentForStartUp environment;
  environment.Set("XMODIFIERS", "@im=none");
  environment.Set("XCOMPOSEFILE", "/dev/null");
  if (!SessionBusKnown()) environment.Set("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  if (SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  const char* display = std::getenv("DISPLAY");
  error = display && !driverChosen
              ? std::string("cannot reach the display ") + display + " (" + SDL_GetError() + ")"
              : std::string(SDL_GetError());
  return false;
}

bool OpenDisplay(std::string& error) {
  if (sdl.window) return true;
  // Its own surface, no renderer: a 640x480 picture needs no GPU, and a GL
  // context costs a start-up delay and threads.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  const char* mouse = std::getenv("KIRV_MOUSE");
  sdl.captureMode = mouse && std::strcmp(mouse, "captured") == 0;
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
  if (!StartVideo(error, driverChosen)) return false;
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
  sdl.title = WindowTitle();
  sdl.captured = false;
  sdl.window = SDL_CreateWindow(WindowTitleNow().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kScreenWidth * sdl.scale, kScreenHeight * sdl.scale, SDL_WINDOW_RESIZABLE);
  if (!sdl.window) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(sdl.window, kScreenWidth / 2, kScreenHeight / 2);
  sdl.hideHostPointerOwed = true;   // SDL's first hidden pointer takes it a millisecond
  SDL_StopTextInput();   // keys come from the key events; no input method needed
  sdl.logicalW = kScreenWidth;
  sdl.logicalH = kScreenHeight;
  UpdateView();
  sdl.shown.clear();
  sdl.presented = false;
  sdl.needPresent = true;
  sdl.warpPending = false;
  sdl.lastActivityMs = NowMs();
  sdl.focused = false;
  if (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_INPUT_FOCUS) SetFocus(true);
  sdl.hostFd = SdlHostFd(sdl.window);
  const char* trace = std::getenv("KIRV_TRACE_FRAMES");
  sdl.traceFrames = trace && *trace && std::strcmp(trace, "0") != 0;
  sdl.pumpOwed = true;
  // The last SDL call of this thread until the surface is made (WindowReady).
  sdl.surfaceMade = false;
  sdl.surfaceMaker = std::thread([] {
    if (SDL_Surface* surface = SDL_GetWindowSurface(sdl.window)) Prefault(surface);
    {
      std::lock_guard<std::mutex> lock(sdl.surfaceLock);
      sdl.surfaceMade.store(true, std::memory_order_release);
    }
    sdl.surfaceDone.notify_all();
  });
  return true;
}

void CloseDisplay() {
  if (!sdl.window) return;
  WindowReady(true);
  Capture(false);
  SDL_DestroyWindow(sdl.window);
  sdl.window = nullptr;
  sdl.focused = false;
  sdl.captured = false;
  sdl.hostFd = -1;
  sdl.shown.clear();
}

// ---- Polls, delays, the clock -------------------------------------------------------

// A command (the mouse set, the keys flushed) is no poll: the read that
// follows pumps and presents, so a program that draws, places its pointer
// and then waits is shown once, complete.
void Poll(PollKind kind, int64_t dueInMs) {
  if (kind == PollKind::Command) return;
  const int64_t start = NowMs();
  int64_t now = start;
  if (kind == PollKind::ClockReading) sdl.inputRunStartMs = -1;
  else if (kind == PollKind::InputRead && sdl.inputRunStartMs < 0) sdl.inputRunStartMs = now;
  int input = 0;
  bool owed = false;
  bool ready = WindowReady();
  if (ready) {
    input = PumpEvents();
    owed = PresentIfDue();
  } else if (sdl.surfaceMaker.joinable()) {
    RenderScreen();   // the first frame's picture, while the surface is made
  }
  now = NowMs();
  if (input > 0) sdl.lastActivityMs = now;
  uint64_t generation = ScreenGeneration();
  bool drew = generation != sdl.pollGeneration;   // a program that draws is busy, not waiting
  sdl.pollGeneration = generation;
  PollFacts facts;
  facts.kind = kind;
  facts.news = input > 0 || drew;
  facts.quietMs = now - sdl.lastActivityMs;
  facts.inputRunMs = sdl.inputRunStartMs < 0 ? -1 : now - sdl.inputRunStartMs;
  facts.hostWakes = ready;
  facts.toneOn = sdl.toneOn;
  facts.clockDueMs = dueInMs < 0 ? -1 : std::max<int64_t>(0, dueInMs - (now - start));
  facts.frameDueMs = owed ? FrameWaitMs(now) : -1;
  facts.ownDueMs = SdlAudioRest(now);
  if (!facts.news && ready && sdl.presented && !owed &&
      !sdl.readyLogDone && facts.quietMs >= kReadyQuietMs) {
    sdl.readyLogDone = true;
    LogFrameEvent("ready", sdl.lastPresentEpochMs, sdl.lastPresentMs);
  }
  if (int wait = IdleWaitMs(facts); wait > 0) WaitForHost(wait);
}

void Delay(int ms) {
  sdl.inputRunStartMs = -1;   // a timed wait
  int64_t end = NowMs() + ms;
  for (;;) {
    if (WindowReady()) {
      if (PumpEvents() > 0) sdl.lastActivityMs = NowMs();
      PresentIfDue();
    }
    int64_t left = end - NowMs();
    if (left <= 0) return;
    SDL_Delay(static_cast<Uint32>(std::min<int64_t>(left, sdl.window ? 4 : left)));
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
  WindowReady(true);   // SDL is one thread's at a time
  sdl.toneOn = frequency > 0;
  SdlAudioTone(frequency, NowMs());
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
    .pointerPlaced = PointerPlaced,
    .setTitle = SetTitle,
};
