// The window backend's rules that need no window: how long an idle poll
// waits, where the screen sits in the window, and which screen pixel a host
// position shows. Apart from display_sdl.cpp so that tests can check them.
#include <algorithm>
#include <cmath>

#include "platform/display/sdl/sdl.h"

namespace {

constexpr int kMaxShortWaitMs = 10;
constexpr int64_t kGrowMs = 50;   // one more ms of wait per 50 ms of quiet

}  // namespace

int IdleWaitMs(const PollFacts& f) {
  if (f.kind == PollKind::Command || f.news) return 0;
  bool longWait = f.kind == PollKind::InputRead && f.hostWakes && !f.toneOn &&
                  f.inputRunMs >= kLongWaitAfterMs && f.quietMs >= kLongWaitAfterMs;
  int wait = longWait ? kLongWaitMs
                      : static_cast<int>(std::min<int64_t>(1 + f.quietMs / kGrowMs, kMaxShortWaitMs));
  if (f.kind == PollKind::ClockReading && f.clockDueMs >= 0)
    wait = static_cast<int>(std::min<int64_t>(f.clockDueMs, kLongWaitMs));
  if (f.toneOn) wait = std::min(wait, 1);
  if (f.frameDueMs >= 0) wait = static_cast<int>(std::clamp<int64_t>(f.frameDueMs, 1, wait));
  if (f.ownDueMs >= 0) wait = static_cast<int>(std::clamp<int64_t>(f.ownDueMs, 1, wait));
  return wait;
}

// The same arithmetic as SDL's logical size, so that the picture sits where
// it always did.
ScreenView ViewInWindow(int windowW, int windowH, int logicalW, int logicalH) {
  ScreenView v;
  if (windowW <= 0 || windowH <= 0 || logicalW <= 0 || logicalH <= 0) return v;
  double fit = std::min(static_cast<double>(windowW) / logicalW, static_cast<double>(windowH) / logicalH);
  if (fit >= 1 && std::floor(fit) / fit >= 0.75) {
    int scale = static_cast<int>(std::floor(fit));
    v.w = logicalW * scale;
    v.h = logicalH * scale;
  } else {
    float want = static_cast<float>(logicalW) / logicalH;
    float real = static_cast<float>(windowW) / windowH;
    if (std::fabs(want - real) < 0.0001f) {
      v.w = windowW;
      v.h = windowH;
    } else if (want > real) {
      float scale = static_cast<float>(windowW) / logicalW;
      v.w = windowW;
      v.h = static_cast<int>(std::floor(logicalH * scale));
    } else {
      float scale = static_cast<float>(windowH) / logicalH;
      v.h = windowH;
      v.w = static_cast<int>(std::floor(logicalW * scale));
    }
  }
  v.x = (windowW - v.w) / 2;
  v.y = (windowH - v.h) / 2;
  return v;
}

// Window pixel i of the view shows source pixel (i * inc + inc / 2) >> 16,
// inc = (count << 16) / size: the nearest sampling of the drawing.
int PixelAt(int p, int start, int size, int count) {
  if (size <= 0 || count <= 0) return 0;
  int64_t i = std::clamp<int64_t>(p - start, 0, size - 1);
  int64_t inc = (static_cast<int64_t>(count) << 16) / size;
  return static_cast<int>(std::min<int64_t>((i * inc + inc / 2) >> 16, count - 1));
}

int WindowPosOf(int s, int start, int size, int count) {
  if (size <= 0 || count <= 0) return start;
  s = std::clamp(s, 0, count - 1);
  // The window pixels that show s run from the first i with PixelAt >= s;
  // the middle of that run.
  int64_t inc = (static_cast<int64_t>(count) << 16) / size;
  auto first = [&](int64_t pixel) {
    int64_t i = std::max<int64_t>(0, ((pixel << 16) - inc / 2 + inc - 1) / inc);
    while (i > 0 && ((i - 1) * inc + inc / 2) >> 16 >= pixel) --i;
    while (i < size && ((i * inc + inc / 2) >> 16) < pixel) ++i;
    return i;
  };
  int64_t a = first(s), b = first(s + 1);
  if (b <= a) b = a + 1;
  return start + static_cast<int>(std::min<int64_t>(a + (b - a) / 2, size - 1));
}
