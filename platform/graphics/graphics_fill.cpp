// Flood fill: the 4-connected region of pixels that are not the border
// colour, grown from the seed, is painted in the fill colour. Pixels
// touching only at a corner are not connected, so a diagonal line of
// single pixels holds the fill. A seed on the border colour fills nothing.
//
// The region is a set of runs: the longest stretches of a row without the
// border colour. Each run is found by scanning the row for the border
// colour a word at a time, painted whole, and remembered as one entry whose
// neighbouring rows are scanned in turn.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/graphics/graphics_internal.h"

namespace {

// Marks the runs already painted by this fill (the fill colour may equal
// colours inside the region, so the pixel value cannot tell) by the run's
// first pixel, with the run's last pixel, so a scan passes a painted run
// without reading it again. A small table rather than a mark per pixel:
// a fill touches few runs, and a screen-sized map cost a page fault for
// every few rows it reached.
struct RunMark {
  uint32_t at = 0;      // y * kScreenWidth + x of the run's first pixel
  uint16_t stamp = 0;   // the fill that painted it; others' marks are empty slots
  uint16_t last = 0;    // the run's last pixel
};

struct FillWork {
  std::vector<RunMark> marks = std::vector<RunMark>(1024);   // a power of two, at most half full
  size_t marked = 0;
  uint16_t stamp = 0;
  std::vector<FillSpan> runs;   // painted, neighbours not yet scanned
};

FillWork gFill;

size_t MarkSlot(const FillWork& w, uint32_t at) {
  const size_t mask = w.marks.size() - 1;
  size_t i = (at * 2654435761u) & mask;
  while (w.marks[i].stamp == w.stamp && w.marks[i].at != at) i = (i + 1) & mask;
  return i;
}

// The last pixel of the run this fill painted from `at`, or -1.
int PaintedRunLast(const FillWork& w, uint32_t at) {
  const RunMark& m = w.marks[MarkSlot(w, at)];
  return m.stamp == w.stamp ? m.last : -1;
}

void MarkRun(FillWork& w, uint32_t at, int last) {
  if ((w.marked + 1) * 2 > w.marks.size()) {
    std::vector<RunMark> old(w.marks.size() * 2);
    old.swap(w.marks);
    for (const RunMark& m : old)
      if (m.stamp == w.stamp) w.marks[MarkSlot(w, m.at)] = m;
  }
  w.marks[MarkSlot(w, at)] = RunMark{at, w.stamp, static_cast<uint16_t>(last)};
  ++w.marked;
}

constexpr uint64_t kOnes = 0x0101010101010101ull;

// The first pixel of row[from..to) in the border colour b, or `to`.
int FindBorder(const uint8_t* row, int from, int to, uint8_t b) {
  if (from >= to) return to;
  const void* at = std::memchr(row + from, b, static_cast<size_t>(to - from));
  return at ? static_cast<int>(static_cast<const uint8_t*>(at) - row) : to;
}

// The first pixel of row[from..to) not in the border colour b, or `to`:
// eight pixels a step.
int FindOpen(const uint8_t* row, int from, int to, uint8_t b) {
  const uint64_t pattern = kOnes * b;
  int x = from;
  for (; x + 8 <= to; x += 8) {
    uint64_t w;
    std::memcpy(&w, row + x, 8);
    if (w != pattern) break;
  }
  for (; x < to; ++x)
    if (row[x] != b) return x;
  return to;
}

// The first pixel of the run that holds pixel x (not b) of the row.
int RunStart(const uint8_t* row, int x, uint8_t b) {
  while (x > 0 && row[x - 1] != b) --x;
  return x;
}

}  // namespace

void FloodFill(int x, int y, int border, std::vector<FillSpan>* filled) {
  if (!OnScreen(x, y)) return;
  const uint8_t b = static_cast<uint8_t>(border & 15);
  const uint8_t c = static_cast<uint8_t>(gGraphics.fillColour);
  if (RawPixel(x, y) == b) return;
  FillWork& w = gFill;
  if (++w.stamp == 0) {   // once in 65535 fills
    std::fill(w.marks.begin(), w.marks.end(), RunMark{});
    w.stamp = 1;
  }
  w.marked = 0;
  w.runs.clear();
  // Paints the run left..right of row ry (a fill colour equal to the
  // border turns it into border, which no later scan enters).
  auto paint = [&](int left, int right, int ry) {
    MarkRun(w, static_cast<uint32_t>(ry * kScreenWidth + left), right);
    std::memset(&RawPixel(left, ry), c, static_cast<size_t>(right - left + 1));
    const FillSpan run{static_cast<int16_t>(left), static_cast<int16_t>(right), static_cast<int16_t>(ry)};
    w.runs.push_back(run);
    if (filled) filled->push_back(run);
  };
  {
    const uint8_t* row = &RawPixel(0, y);
    paint(RunStart(row, x, b), FindBorder(row, x, kScreenWidth, b) - 1, y);
  }
  while (!w.runs.empty()) {
    const FillSpan s = w.runs.back();
    w.runs.pop_back();
    // Every run of the rows above and below that touches this one.
    for (const int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      const uint8_t* row = &RawPixel(0, ny);
      int px = FindOpen(row, s.x1, s.x2 + 1, b);
      if (px <= s.x2 && px == s.x1) px = RunStart(row, px, b);
      while (px <= s.x2) {
        const int last = PaintedRunLast(w, static_cast<uint32_t>(ny * kScreenWidth + px));
        int end;   // the run is px..end-1
        if (last >= 0) {
          end = last + 1;
        } else {
          end = FindBorder(row, px, kScreenWidth, b);
          paint(px, end - 1, ny);
        }
        px = FindOpen(row, end, s.x2 + 1, b);
      }
    }
  }
  ScreenChanged();
}
