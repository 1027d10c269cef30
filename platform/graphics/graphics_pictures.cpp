// Saving and restoring rectangles of the screen.
#include <algorithm>

#include "platform/graphics/graphics_internal.h"

namespace {
// A picture wider or higher than this is refused (left empty) rather than allocated.
constexpr long kMaxPictureSide = 4096;
}  // namespace

void ReservePicture(Picture& p, int w, int h) {
  if (w > 0 && h > 0) p.pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
}

void GetImage(int x1, int y1, int x2, int y2, Picture& into) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const long w = static_cast<long>(x2) - x1 + 1, h = static_cast<long>(y2) - y1 + 1;
  if (w > kMaxPictureSide || h > kMaxPictureSide) {
    into.width = into.height = 0;
    into.pixels.clear();
    return;
  }
  into.width = static_cast<int>(w);
  into.height = static_cast<int>(h);
  // Within the reserved capacity this does not allocate.
  into.pixels.assign(static_cast<size_t>(into.width) * static_cast<size_t>(into.height), 0);
  const int fromX = std::max(x1, 0), toX = std::min(x2, kScreenWidth - 1);
  if (fromX > toX) return;
  for (int y = std::max(y1, 0); y <= std::min(y2, kScreenHeight - 1); ++y) {
    const uint8_t* src = &RawPixel(fromX, y);
    std::copy(src, src + (toX - fromX + 1),
              into.pixels.begin() + static_cast<long>(y - y1) * into.width + (fromX - x1));
  }
}

void PutImage(int x, int y, const Picture& p, PutMode mode) {
  if (p.width <= 0 || p.height <= 0 ||
      p.pixels.size() < static_cast<size_t>(p.width) * static_cast<size_t>(p.height))
    return;
  const int fromX = std::max(x, 0);
  const int toX = static_cast<int>(std::min(static_cast<long>(x) + p.width - 1, kScreenWidth - 1L));
  const int fromY = std::max(y, 0);
  const int toY = static_cast<int>(std::min(static_cast<long>(y) + p.height - 1, kScreenHeight - 1L));
  for (int py = fromY; py <= toY; ++py) {
    const uint8_t* src = p.pixels.data() + static_cast<long>(py - y) * p.width + (fromX - x);
    for (int px = fromX; px <= toX; ++px, ++src) {
      uint8_t& dst = RawPixel(px, py);
      dst = static_cast<uint8_t>((mode == PutMode::Or ? dst | *src : *src) & 15);
    }
  }
  ScreenChanged();
}
