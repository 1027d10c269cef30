// Saving and restoring rectangles of the screen.
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/graphics/graphics_internal.h"

namespace {
// A picture wider or higher than this is refused (left empty) rather than allocated.
constexpr long kMaxPictureSide = 4096;

// One row of a picture onto the screen, eight pixels a step: each pixel the
// picture's (ORed with the screen's), kept to the 16 palette indexes.
template <bool kOr>
void PutRow(uint8_t* dst, const uint8_t* src, int n) {
  constexpr uint64_t kLowNibbles = 0x0F0F0F0F0F0F0F0Full;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t s, d = 0;
    std::memcpy(&s, src + i, 8);
    if constexpr (kOr) std::memcpy(&d, dst + i, 8);
    const uint64_t v = (s | d) & kLowNibbles;
    std::memcpy(dst + i, &v, 8);
  }
  for (; i < n; ++i) dst[i] = static_cast<uint8_t>((kOr ? dst[i] | src[i] : src[i]) & 15);
}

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
  // Within the reserved capacity neither way allocates.
  if (OnScreen(x1, y1) && OnScreen(x2, y2)) {   // row after row of the screen, nothing to pad
    into.pixels.clear();
    into.pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = y1; y <= y2; ++y) into.pixels.insert(into.pixels.end(), &RawPixel(x1, y), &RawPixel(x1, y) + w);
    return;
  }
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
  if (fromX > toX) {
    ScreenChanged();
    return;
  }
  const int n = toX - fromX + 1;
  for (int py = fromY; py <= toY; ++py) {
    const uint8_t* src = p.pixels.data() + static_cast<long>(py - y) * p.width + (fromX - x);
    uint8_t* dst = &RawPixel(fromX, py);
    if (mode == PutMode::Or) PutRow<true>(dst, src, n);
    else PutRow<false>(dst, src, n);
  }
  ScreenChanged();
}

namespace {

constexpr uint64_t kEachByte = 0x0101010101010101ull;

// Bit i of a byte as byte i of a word, 0 or 1.
struct ByteSpread {
  uint64_t of[256] = {};
};
constexpr ByteSpread Spread() {
  ByteSpread s;
  for (int b = 0; b < 256; ++b)
    for (int i = 0; i < 8; ++i)
      if (b & (1 << i)) s.of[b] |= uint64_t{1} << (8 * i);
  return s;
}
constexpr ByteSpread kSpread = Spread();

}  // namespace

bool GetTwoColourRows(int y1, int y2, int ground, int ink, TwoColourRows& into) {
  static_assert(kScreenWidth % 8 == 0);
  into.bits.clear();
  into.y1 = y1;
  into.y2 = y1 - 1;
  if (y1 < 0 || y2 >= kScreenHeight || y1 > y2) return false;
  const uint8_t diff = static_cast<uint8_t>((ground ^ ink) & 15);
  if (diff == 0) return false;
  const size_t words = static_cast<size_t>(y2 - y1 + 1) * (kScreenWidth / 8);
  into.bits.resize(words);
  const uint8_t* from = &RawPixel(0, y1);
  uint8_t* to = into.bits.data();
  uint64_t stray = 0;
#if defined(__SSE2__)
  // Sixteen pixels a step, the same bits as the eight a step below.
  static_assert(kScreenWidth % 16 == 0);
  const __m128i groundBytes = _mm_set1_epi8(static_cast<char>(ground & 15));
  const __m128i inkBytes = _mm_set1_epi8(static_cast<char>(ink & 15));
  int seen = 0xFFFF;   // a bit of each of the sixteen bytes that was ground or ink every time
  for (size_t k = 0; k < words; k += 2) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 8 * k));
    const __m128i isInk = _mm_cmpeq_epi8(v, inkBytes);
    seen &= _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, groundBytes), isInk));
    const int bits = _mm_movemask_epi8(isInk);
    to[k] = static_cast<uint8_t>(bits);
    to[k + 1] = static_cast<uint8_t>(bits >> 8);
  }
  stray = seen != 0xFFFF;
#else
  int low = 0;   // the lowest bit that tells ink from ground
  while (!(diff & (1 << low))) ++low;
  const uint64_t g = kEachByte * static_cast<uint8_t>(ground & 15), m = kEachByte << low;
  for (size_t k = 0; k < words; ++k) {
    uint64_t w;
    std::memcpy(&w, from + 8 * k, 8);
    w ^= g;   // each byte 0 (ground) or diff (ink), unless a pixel is neither
    const uint64_t ones = (w & m) >> low;
    stray |= w ^ (ones * diff);
    to[k] = static_cast<uint8_t>((ones * 0x0102040810204080ull) >> 56);
  }
#endif
  if (stray != 0) {
    into.bits.clear();
    return false;
  }
  into.y2 = y2;
  into.ground = static_cast<uint8_t>(ground & 15);
  into.ink = static_cast<uint8_t>(ink & 15);
  return true;
}

void PutTwoColourRows(const TwoColourRows& rows) {
  if (rows.y1 < 0 || rows.y2 >= kScreenHeight || rows.y1 > rows.y2 ||
      rows.bits.size() != static_cast<size_t>(rows.y2 - rows.y1 + 1) * (kScreenWidth / 8))
    return;
  const uint64_t g = kEachByte * rows.ground, d = rows.ground ^ rows.ink;
  uint8_t* to = &RawPixel(0, rows.y1);
  const uint8_t* bits = rows.bits.data();
  const size_t n = rows.bits.size();
  for (size_t k = 0; k < n; ++k) {
    const uint64_t w = g ^ (kSpread.of[bits[k]] * d);
    std::memcpy(to + 8 * k, &w, 8);
  }
  ScreenChanged();
}
