// The page of the PCL interpreter: the logical page on the paper, the
// cursor's home, rectangle fills and raster graphics.
//
// The page is kept as the picture a person looks at: the logical page upright,
// inset on the paper as a LaserJet insets it. Raster rows run across the
// physical page whatever the orientation, so on a landscape page each row
// runs down from its start and the next row lies one dot to the left.
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include "pcl/pcl_render_state.h"
#include "platform/graphics/graphics.h"

namespace {

constexpr int kMaxRasterRowBytes = 4096;   // 32768 dots, wider than any page

struct Step { int x, y; };
// The physical raster scan (along a row) and paper motion (from one row to
// the next) expressed on the logical page of each orientation.
constexpr Step kAlong[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
constexpr Step kAdvance[4] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};

int Inset(const PclRenderer& r) { return r.orientation % 2 ? kPclLandscapeInset : kPclPortraitInset; }

// floor(v + 0.5) without the library's floor, which this build's target
// machine does in software: the conversion truncates towards zero, one
// less for a negative fraction.
int Round(double v) {
  const double t = v + 0.5;
  const int i = static_cast<int>(t);
  return i > t && i != INT_MIN ? i - 1 : i;   // beyond an int, the conversion's own answer
}

// Room for pages that renderers freed or ejected: a page is a million
// bytes, and a caller that opens a renderer for each short stream (a
// fuzzer) would otherwise have the host map fresh memory for every page.
// A room keeps its last page's layout and marked rows, so that only those
// rows are cleared when it is used again.
struct PclRoom {
  PclBits bits;
  std::vector<uint8_t> rowsMarked;
  int stride = 0;
};
struct PclSpareRoom {
  static constexpr size_t kKept = 4;
  std::vector<PclRoom> rooms;
};
PclSpareRoom spareRoom;

// A room's bits all 0 again: its marked rows cleared, or every byte when
// they are not known.
void ClearRoom(PclRoom& room) {
  const size_t stride = static_cast<size_t>(room.stride);
  if (stride == 0 || room.rowsMarked.size() * stride != room.bits.size()) {
    std::memset(room.bits.data(), 0, room.bits.size());
    return;
  }
  for (size_t y = 0; y < room.rowsMarked.size(); ++y)
    if (room.rowsMarked[y]) std::memset(room.bits.data() + y * stride, 0, stride);
}

// The page's bits, made at its first mark (most of what a printer is sent
// never reaches a new page): in a spare room cleared where it was drawn
// on, or in memory that comes blank.
void MakeBitsNow(PclPage& p) {
  const size_t size = static_cast<size_t>(p.stride) * p.height;
  if (!spareRoom.rooms.empty()) {
    PclRoom& room = spareRoom.rooms.back();
    ClearRoom(room);
    p.bits.swap(room.bits);
    spareRoom.rooms.pop_back();
    const size_t had = p.bits.size();
    p.bits.resize(size);   // what grows is not cleared by resize
    if (size > had) std::memset(p.bits.data() + had, 0, size - had);
  } else {
    p.bits.resize(size);
  }
  p.rowsMarked.assign(static_cast<size_t>(p.height), 0);
}

inline void MakeBits(PclPage& p) {
  if (p.bits.empty()) MakeBitsNow(p);
}

// Sets dots x0..x1 of rows y0..y1 (inclusive, clipped already).
void SetSpans(PclPage& p, int y0, int y1, int x0, int x1) {
  if (x0 > x1 || y0 > y1) return;
  MakeBits(p);
  std::memset(p.rowsMarked.data() + y0, 1, static_cast<size_t>(y1 - y0 + 1));
  const int b0 = x0 >> 3, b1 = x1 >> 3;
  const uint8_t head = static_cast<uint8_t>(0xFF >> (x0 & 7)), tail = static_cast<uint8_t>(0xFF << (7 - (x1 & 7)));
  uint8_t* row = p.bits.data() + static_cast<size_t>(y0) * p.stride;
  for (int y = y0; y <= y1; ++y, row += p.stride) {
    if (b0 == b1) {
      row[b0] |= head & tail;
      continue;
    }
    row[b0] |= head;
    for (int b = b0 + 1; b < b1; ++b) row[b] = 0xFF;
    row[b1] |= tail;
  }
}

void ClearSpan(PclPage& p, int y, int x0, int x1) {
  if (p.bits.empty()) return;   // nothing to clear yet
  uint8_t* row = p.bits.data() + static_cast<size_t>(y) * p.stride;
  for (int x = x0; x <= x1; ++x) row[x >> 3] &= static_cast<uint8_t>(~(0x80 >> (x & 7)));
}

// 4x4 ordered dither: a dot is black when its threshold is below the shade.
bool Shaded(int x, int y, int percent) {
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return kBayer[y & 3][x & 3] * 100 < percent * 16;
}

bool Hatched(int x, int y, int pattern) {
  int a = x & 15, b = y & 15, d1 = (x + y) & 15, d2 = (x - y) & 15;
  switch (pattern) {
    case 1: return b < 2;
    case 2: return a < 2;
    case 3: return d1 < 2;
    case 4: return d2 < 2;
    case 5: return a < 2 || b < 2;
    case 6: return d1 < 2 || d2 < 2;
    default: return false;
  }
}

// Decodes one raster row into `out` (at most kMaxRasterRowBytes bytes).
int DecodeRow(PclRenderer& r, const uint8_t* in, int n, uint8_t* out) {
  int len = 0;
  switch (r.rasterCompression) {
    case 1:   // run length: count, byte
      for (int i = 0; i + 1 < n; i += 2) {
        int times = in[i] + 1;
        for (int k = 0; k < times && len < kMaxRasterRowBytes; ++k) out[len++] = in[i + 1];
      }
      return len;
    case 2:   // TIFF packbits
      for (int i = 0; i < n;) {
        int c = static_cast<int8_t>(in[i++]);
        if (c >= 0) {
          for (int k = 0; k <= c && i < n; ++k, ++i) {
            if (len < kMaxRasterRowBytes) out[len++] = in[i];
          }
        } else if (c != -128 && i < n) {
          for (int k = 0; k < 1 - c && len < kMaxRasterRowBytes; ++k) out[len++] = in[i];
          ++i;
        }
      }
      return len;
    case 3: {  // delta row against the seed row
      len = static_cast<int>(r.seedRow.size());
      if (!r.seedRow.empty()) std::memcpy(out, r.seedRow.data(), r.seedRow.size());
      int pos = 0;
      for (int i = 0; i < n;) {
        int cmd = in[i++];
        int count = (cmd >> 5) + 1;
        int offset = cmd & 31;
        if (offset == 31) {
          while (i < n) {
            int extra = in[i++];
            offset += extra;
            if (extra != 255) break;
          }
        }
        pos += offset;
        for (int k = 0; k < count && i < n; ++k, ++i, ++pos) {
          if (pos >= kMaxRasterRowBytes) continue;
          while (len < pos) out[len++] = 0;   // bytes past the seed that no command wrote
          out[pos] = in[i];
          len = std::max(len, pos + 1);
        }
      }
      r.seedRow.assign(out, out + len);
      return len;
    }
    default:
      len = std::min(n, kMaxRasterRowBytes);
      std::memcpy(out, in, static_cast<size_t>(len));
      return len;
  }
}

}  // namespace

void PclKeepRoom(PclPage& page) {
  if (page.bits.capacity() == 0 || spareRoom.rooms.size() >= PclSpareRoom::kKept) return;
  spareRoom.rooms.emplace_back();
  PclRoom& room = spareRoom.rooms.back();
  room.bits.swap(page.bits);
  room.rowsMarked.swap(page.rowsMarked);
  room.stride = page.stride;
  page.bits = PclBits();
  page.rowsMarked.clear();
}

int PclLogicalWidth(const PclRenderer& r) {
  return r.orientation % 2 ? kPclLandscapeWidth : kPclPortraitWidth;
}

void PclStartPage(PclRenderer& r) {
  PclMergeRows(r);
  ++r.pageChanges;
  PclPage& p = r.page;
  p.landscape = r.orientation % 2 == 1;
  p.width = p.landscape ? kPclPaperLength : kPclPaperWidth;
  p.height = p.landscape ? kPclPaperWidth : kPclPaperLength;
  p.stride = (p.width + 7) / 8;
  PclKeepRoom(p);   // made at the first mark, in the room the last page had
  p.bits = PclBits();
  p.rowsMarked.clear();
  r.pageMarked = false;
}

void PclHomeCursor(PclRenderer& r) {
  r.cursorX = r.leftMargin;
  r.cursorY = 0.75 * r.vmi;
}

void PclResetState(PclRenderer& r) {
  r.orientation = 0;
  r.topMarginDots = kPclDefaultTopMargin;
  r.vmi = 50;
  r.hmi = 18;
  r.hmiFromFont = true;
  r.leftMargin = 0;
  r.rightMargin = PclLogicalWidth(r);
  r.cursorDepth = 0;
  r.lineTermination = 0;
  r.unitsPerInch = 300;
  r.rectWidth = r.rectHeight = 0;
  r.shading = 0;
  r.rasterResolution = 75;
  r.rasterActive = false;
  r.rasterCompression = 0;
  r.rasterWidthLimit = 0;
  r.seedRow.clear();
  r.primary = PclFontRequest();
  r.secondary = PclFontRequest();
  r.secondaryActive = false;
  r.fontId = 0;
  r.charCode = 0;
  PclHomeCursor(r);
}

namespace {

// A finished page is kept (its bits move to the kept page; the next page
// makes its own at its first mark), or offered to the writer until it
// fails once.
void OutputPage(PclRenderer& r) {
  if (!r.writer.page) {
    if (static_cast<int>(r.pages.size()) < r.maxMemoryPages) r.pages.push_back(std::move(r.page));
    return;
  }
  std::string error;
  if (r.outputError.empty() && !r.writer.page(r.writer.context, r.page, r.pagesDone + 1, error))
    r.outputError = error;
}

}  // namespace

void PclEjectPage(PclRenderer& r) {
  if (r.rasterActive) PclEndRaster(r);
  PclMergeRows(r);
  if (r.pagesDone < kPclMaxPages) {
    MakeBits(r.page);   // a blank page is a whole page too
    OutputPage(r);
    ++r.pagesDone;
  }
  PclStartPage(r);
  r.cursorY = 0.75 * r.vmi;
}

void PclMarkDot(PclRenderer& r, int x, int y) {
  if (x < 0 || x >= PclLogicalWidth(r)) return;
  int px = x + Inset(r);
  int py = y + r.topMarginDots;
  PclPage& p = r.page;
  if (px < 0 || py < 0 || px >= p.width || py >= p.height) return;
  MakeBits(p);
  p.bits[static_cast<size_t>(py) * p.stride + (px >> 3)] |= 0x80 >> (px & 7);
  p.rowsMarked[static_cast<size_t>(py)] = 1;
  r.pageMarked = true;
  ++r.pageChanges;
}

void PclMarkDots(PclRenderer& r, int x, int y, unsigned bits) {
  const int width = PclLogicalWidth(r);
  if (x < 0) bits &= x > -8 ? 0xFFu >> -x : 0;   // the dots left of the logical page
  if (x > width - 8) bits &= x < width ? 0xFFu << (x + 8 - width) : 0;
  bits &= 0xFF;
  PclPage& p = r.page;
  const int px = x + Inset(r), py = y + r.topMarginDots;
  if (!bits || py < 0 || py >= p.height) return;
  MakeBits(p);
  const unsigned wide = bits << (8 - (px & 7));   // the byte at px >> 3 and the next
  uint8_t* at = p.bits.data() + static_cast<size_t>(py) * p.stride + (px >> 3);
  at[0] |= static_cast<uint8_t>(wide >> 8);
  if (wide & 0xFF) at[1] |= static_cast<uint8_t>(wide);
  p.rowsMarked[static_cast<size_t>(py)] = 1;
  r.pageMarked = true;
  ++r.pageChanges;
}

void PclFillRect(PclRenderer& r, int pattern) {
  int w = Round(r.rectWidth), h = Round(r.rectHeight);
  if (w <= 0 || h <= 0) return;
  int x0 = Round(r.cursorX), y0 = Round(r.cursorY);
  int left = std::max(x0, 0), right = std::min(x0 + w, PclLogicalWidth(r)) - 1;
  PclPage& p = r.page;
  int top = std::max(y0 + r.topMarginDots, 0);
  int bottom = std::min(y0 + h + r.topMarginDots, p.height) - 1;
  if (left > right || top > bottom) return;
  int64_t rows = bottom - top + 1, across = right - left + 1;
  if (!PclSpendWork(r, rows * (pattern == 0 || pattern == 1 ? across / 8 + 1 : across))) return;
  int inset = Inset(r);
  if (pattern == 1) PclMergeRows(r);   // white covers what came before it
  ++r.pageChanges;
  if (pattern == 0 || (pattern == 2 && r.shading >= 100)) {
    SetSpans(p, top, bottom, left + inset, right + inset);
    r.pageMarked = true;
    return;
  }
  for (int py = top; py <= bottom; ++py) {
    if (pattern == 1) {
      ClearSpan(p, py, left + inset, right + inset);
    } else if (pattern == 2 || pattern == 3) {
      for (int px = left + inset; px <= right + inset; ++px) {
        bool on = pattern == 2 ? Shaded(px, py, r.shading) : Hatched(px, py, r.shading);
        if (on) {
          MakeBits(p);
          p.bits[static_cast<size_t>(py) * p.stride + (px >> 3)] |= 0x80 >> (px & 7);
          p.rowsMarked[static_cast<size_t>(py)] = 1;
          r.pageMarked = true;
        }
      }
    }
  }
}

void PclStartRaster(PclRenderer& r, int mode) {
  if (r.rasterActive) return;   // a start inside a graphic is ignored
  r.rasterActive = true;
  r.rasterX = mode == 1 ? r.cursorX : 0;
  r.rasterY = r.cursorY;
  r.rasterRow = 0;
  r.seedRow.clear();
}

void PclEndRaster(PclRenderer& r) {
  if (!r.rasterActive) return;
  int s = 300 / r.rasterResolution;
  const Step adv = kAdvance[r.orientation];
  r.cursorX = std::clamp(r.rasterX + adv.x * r.rasterRow * s, 0.0,
                         static_cast<double>(PclLogicalWidth(r)));
  r.cursorY = r.rasterY + adv.y * r.rasterRow * s;
  r.rasterActive = false;
}

namespace {

// The first set (or, with `set` false, clear) bit of the row at or after
// bit j, or `end`: whole bytes, and zero words, at a time.
int NextBit(const uint8_t* row, int j, int end, bool set) {
  const uint8_t flip = set ? 0 : 0xFF;
  while (j < end) {
    if ((j & 63) == 0 && j + 64 <= end) {
      uint64_t word;
      std::memcpy(&word, row + (j >> 3), 8);
      if (word == (set ? 0 : ~uint64_t{0})) { j += 64; continue; }
    }
    const unsigned v = (row[j >> 3] ^ flip) & (0xFFu >> (j & 7));
    if (v) return std::min(end, (j & ~7) + __builtin_clz(v) - 24);
    j = (j & ~7) + 8;
  }
  return end;
}

// ORs the page rectangle px0..px1, py0..py1 (inclusive, on the paper) in,
// clipped to the logical page across and to the paper.
void MarkRect(PclRenderer& r, int px0, int px1, int py0, int py1) {
  PclPage& p = r.page;
  const int inset = Inset(r);
  px0 = std::max({px0, inset, 0});
  px1 = std::min({px1, inset + PclLogicalWidth(r) - 1, p.width - 1});
  py0 = std::max(py0, 0);
  py1 = std::min(py1, p.height - 1);
  if (px0 > px1 || py0 > py1) return;
  MakeBits(p);
  r.pageMarked = true;
  ++r.pageChanges;
  if (px0 == px1) {   // a column: one bit in each row
    uint8_t* at = p.bits.data() + static_cast<size_t>(py0) * p.stride + (px0 >> 3);
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (px0 & 7));
    for (int y = py0; y <= py1; ++y, at += p.stride) *at |= mask;
    std::memset(p.rowsMarked.data() + py0, 1, static_cast<size_t>(py1 - py0 + 1));
    return;
  }
  SetSpans(p, py0, py1, px0, px1);
}

// Whether any of the n bytes at p is not 0: eight at a time.
bool AnyBits(const uint8_t* p, int n) {
  uint64_t any = 0;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    any |= word;
  }
  for (; i < n; ++i) any |= p[i];
  return any != 0;
}

// The dots first..end-1 of a landscape row from paper row py0 that lie on
// a paper of `height` rows, the row running down the paper or up it.
void DotsOnPaper(bool down, int py0, int dots, int height, int& first, int& end) {
  if (down) {
    first = std::max(0, -py0);
    end = std::min(dots, height - py0);
  } else {
    first = std::max(0, py0 - (height - 1));
    end = std::min(dots, py0 + 1);
  }
}

// The held rows become those of paper byte column px >> 3 from paper row
// py0 in direction step; rows held for another place go onto the page first.
// Returns paper column px's lane: its bit c of the paper's byte is lane
// 7 - c, so that the transposed word's lane 7 - t is paper row t's byte,
// byte c of every held word as it lies in memory (held word k at 8 * k).
uint8_t* HoldRowsOf(PclRenderer& r, int px, int py0, int step) {
  if (px >> 3 != r.heldColumn || py0 != r.heldY || step != r.heldStep) {
    PclMergeRows(r);
    r.heldColumn = px >> 3;
    r.heldY = py0;
    r.heldStep = step;
  }
  if (r.heldRows.empty()) r.heldRows.resize(kMaxRasterRowBytes);
  const int c = px & 7;
  return reinterpret_cast<uint8_t*>(r.heldRows.data()) + (std::endian::native == std::endian::little ? 7 - c : c);
}

// Holds the dots first..end-1 of a full-resolution row that runs along
// paper column px from paper row py0 (step +1 down, -1 up). The rows of one
// byte column lie side by side in the paper's bytes, so eight of them
// become one byte in each paper row when they are merged.
void HoldColumn(PclRenderer& r, const uint8_t* row, int px, int py0, int step, int first, int end) {
  uint8_t* lane = HoldRowsOf(r, px, py0, step);
  const int k0 = first >> 3, k1 = (end - 1) >> 3;
  const unsigned head = row[k0] & (0xFFu >> (first - k0 * 8)) & (k0 == k1 ? 0xFFu << (8 - (end - k0 * 8)) : 0xFFu);
  const unsigned tail = k1 > k0 ? row[k1] & (0xFFu << (8 - (end - k1 * 8))) : 0;
  if (!head && !tail && !AnyBits(row + k0 + 1, k1 - k0 - 1)) return;
  lane[8 * k0] |= static_cast<uint8_t>(head);
  if (k1 > k0) {
    for (int k = k0 + 1; k < k1; ++k) lane[8 * k] |= row[k];   // blank bytes too: fewer tests than they would take
    lane[8 * k1] |= static_cast<uint8_t>(tail);
  }
  MakeBits(r.page);
  r.pageMarked = true;
  ++r.pageChanges;
  r.heldFirst = r.heldLast < 0 ? k0 : std::min(r.heldFirst, k0);
  r.heldLast = std::max(r.heldLast, k1);
}

}  // namespace

void PclMergeRows(PclRenderer& r) {
  if (r.heldLast >= 0) {
    PclPage& p = r.page;
    uint8_t* bits = p.bits.data() + r.heldColumn;
    const ptrdiff_t stride = p.stride;
    for (int k = r.heldFirst; k <= r.heldLast; ++k) {
      const uint64_t held = r.heldRows[k];
      if (!held) continue;
      r.heldRows[k] = 0;
      const uint64_t t = TransposeBits8x8(held);
      const ptrdiff_t y = r.heldY + static_cast<ptrdiff_t>(r.heldStep) * 8 * k;
      // The eight rows' flags at once, those on the paper.
      const ptrdiff_t low = std::max<ptrdiff_t>(r.heldStep > 0 ? y : y - 7, 0);
      const ptrdiff_t high = std::min<ptrdiff_t>(r.heldStep > 0 ? y + 7 : y, p.height - 1);
      if (high - low == 7) {
        uint8_t* at = bits + y * stride;
        const ptrdiff_t next = r.heldStep * stride;
#pragma GCC unroll 8
        for (int dot = 0; dot < 8; ++dot, at += next) *at |= static_cast<uint8_t>(t >> (56 - 8 * dot));
        const uint64_t ones = 0x0101010101010101ull;
        std::memcpy(p.rowsMarked.data() + low, &ones, 8);
        continue;
      }
#pragma GCC unroll 8
      for (int dot = 0; dot < 8; ++dot) {
        const uint8_t b = static_cast<uint8_t>(t >> (56 - 8 * dot));
        if (b) bits[(y + r.heldStep * dot) * stride] |= b;   // dots off the paper were never held
      }
      if (low <= high) {
        std::memset(p.rowsMarked.data() + low, 1, static_cast<size_t>(high - low + 1));
      }
    }
  }
  r.heldColumn = -1;
  r.heldLast = -1;
}

namespace {

// A full-resolution row as it lies in the input on a landscape page (the
// symbol rasters): one column of the paper, a bit in each of its rows. What
// the general path does for such a row, without its steps for the others.
void ColumnRow(PclRenderer& r, const uint8_t* row, int len) {
  int dots = len * 8;
  if (r.rasterWidthLimit > 0) dots = std::min(dots, r.rasterWidthLimit);
  const bool down = r.orientation == 1;   // along (0, 1) and advance (-1, 0); 3 is the mirror
  const int ox = Round(r.rasterX) + (down ? -r.rasterRow : r.rasterRow);
  const int oy = Round(r.rasterY);
  if (!PclSpendWork(r, len + static_cast<int64_t>(dots))) dots = 0;
  const PclPage& p = r.page;
  const int px = ox + kPclLandscapeInset;
  if (ox < 0 || ox >= kPclLandscapeWidth || px >= p.width) return;
  const int py0 = oy + r.topMarginDots;
  int first, end;
  DotsOnPaper(down, py0, dots, p.height, first, end);
  if (first < end) HoldColumn(r, row, px, py0, down ? 1 : -1, first, end);
}

}  // namespace

void PclRasterRow(PclRenderer& r, const uint8_t* bytes, int count) {
  if (!r.rasterActive) PclStartRaster(r, 0);
  if (bytes && r.rasterCompression == 0 && r.rasterResolution == 300 && r.orientation % 2 == 1) {
    ColumnRow(r, bytes, std::min(count, kMaxRasterRowBytes));
    if (r.rasterRow < 1000000) ++r.rasterRow;
    return;
  }
  static thread_local uint8_t decoded[kMaxRasterRowBytes];
  const uint8_t* row = decoded;
  int len = 0;
  if (bytes && r.rasterCompression == 0) {
    row = bytes;   // an uncompressed row is read where it lies
    len = std::min(count, kMaxRasterRowBytes);
  } else if (bytes) {
    len = DecodeRow(r, bytes, count, decoded);
  }
  if (!bytes && r.rasterCompression == 3) {
    // *b#Y: skipped rows are blank and become the seed
    r.seedRow.clear();
  }
  int dots = len * 8;
  if (r.rasterWidthLimit > 0) dots = std::min(dots, r.rasterWidthLimit);
  const int s = 300 / r.rasterResolution;
  const Step along = kAlong[r.orientation], adv = kAdvance[r.orientation];
  const int ox = Round(r.rasterX) + adv.x * r.rasterRow * s;
  const int oy = Round(r.rasterY) + adv.y * r.rasterRow * s;
  if (!PclSpendWork(r, len + static_cast<int64_t>(dots) * s * s)) dots = 0;
  // Logical (x, y) is (px - inset, py - top) on the paper.
  const int inset = Inset(r), top = r.topMarginDots;
  PclPage& p = r.page;
  if (s == 1 && along.x == 0) {
    // Full resolution on a landscape page without its bytes at hand (*b#Y,
    // compressed rows): as ColumnRow.
    const int px = ox + inset;
    if (ox < 0 || ox >= PclLogicalWidth(r) || px < 0 || px >= p.width) dots = 0;
    // The bits whose row lies on the paper: py = oy + top + along.y * j.
    int first = 0, end = dots;
    const int py0 = oy + top;
    if (along.y > 0) {
      first = std::max(first, -py0);
      end = std::min(end, p.height - py0);
    } else {
      first = std::max(first, py0 - (p.height - 1));
      end = std::min(end, py0 + 1);
    }
    if (first < end) HoldColumn(r, row, px, py0, along.y, first, end);
  } else {
    // Each run of set bits is one rectangle of the paper: s dots across the
    // row by s times the run along it.
    for (int j = NextBit(row, 0, dots, true); j < dots;) {
      const int e = NextBit(row, j + 1, dots, false);   // the run is j..e-1
      const int a0 = j * s, a1 = e * s - 1;
      const int xa = ox + along.x * a0, xb = ox + along.x * a1 + adv.x * (s - 1);
      const int ya = oy + along.y * a0, yb = oy + along.y * a1 + adv.y * (s - 1);
      MarkRect(r, std::min(xa, xb) + inset, std::max(xa, xb) + inset,
               std::min(ya, yb) + top, std::max(ya, yb) + top);
      j = NextBit(row, e, dots, true);
    }
  }
  if (r.rasterRow < 1000000) ++r.rasterRow;
}

namespace {

// Eight rows of ColumnRow that fill one byte column of the paper, from its
// first lane, each on the paper whole and paid for: turned straight onto
// the page eight bytes of each at a time, as holding and merging them
// would, with nothing held. False, and nothing done, when they are not.
bool TurnEightRows(PclRenderer& r, const PclRowBytes* rows, int x0, int py0, bool down) {
  const int count = rows[0].count;
  const int len = count, dots = 8 * len;
  if (count < 1 || count > kMaxRasterRowBytes || r.rasterRow > 1000000 - 8) return false;
  const int ox = x0 + (down ? -r.rasterRow : r.rasterRow), last = ox + (down ? -7 : 7);
  const int px = ox + kPclLandscapeInset;
  PclPage& p = r.page;
  if ((px & 7) != (down ? 7 : 0) || std::min(ox, last) < 0 || std::max(ox, last) >= kPclLandscapeWidth ||
      std::max(px, last + kPclLandscapeInset) >= p.width)
    return false;
  if (r.rasterWidthLimit > 0 && r.rasterWidthLimit < dots) return false;
  if (down ? py0 < 0 || py0 + dots > p.height : py0 > p.height - 1 || py0 + 1 < dots) return false;
  for (int j = 1; j < 8; ++j)
    if (rows[j].count != count) return false;
  const int64_t cost = 8 * (len + static_cast<int64_t>(dots));
  if (cost > r.workCredit) return false;
  r.workCredit -= cost;
  r.rasterRow += 8;
  PclMergeRows(r);   // what another column holds goes first, as it would
  const uint8_t* row[8];
  for (int j = 0; j < 8; ++j) row[j] = rows[j].bytes;
  const int step = down ? 1 : -1;
  const ptrdiff_t stride = p.stride, next = step * stride;
  bool marked = false;
  for (int k = 0; k < len; ++k) {
    if ((k & 7) == 0 && k + 8 <= len) {   // blank stretches of all eight passed over at once
      uint64_t any = 0;
#pragma GCC unroll 8
      for (int j = 0; j < 8; ++j) {
        uint64_t word;
        std::memcpy(&word, row[j] + k, 8);
        any |= word;
      }
      if (!any) {
        k += 7;
        continue;
      }
    }
    // Byte k of row j is lane 7 - j (down) or j (up) of the held word k.
    uint64_t x = 0;
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) x |= uint64_t{row[j][k]} << (8 * j);
    if (!x) continue;
    if (!down) x = __builtin_bswap64(x);
    if (!marked) {
      MakeBits(p);
      marked = true;
    }
    const uint64_t t = TransposeBits8x8(x);
    const ptrdiff_t y = py0 + static_cast<ptrdiff_t>(step) * 8 * k;
    uint8_t* at = p.bits.data() + (px >> 3) + y * stride;
#pragma GCC unroll 8
    for (int dot = 0; dot < 8; ++dot, at += next) *at |= static_cast<uint8_t>(t >> (56 - 8 * dot));
    const uint64_t ones = 0x0101010101010101ull;
    std::memcpy(p.rowsMarked.data() + (down ? y : y - 7), &ones, 8);
  }
  if (marked) {
    r.pageMarked = true;
    ++r.pageChanges;
  }
  return true;
}

}  // namespace

void PclRasterRows(PclRenderer& r, const PclRowBytes* rows, int n) {
  if (n == 0) return;
  if (!r.rasterActive) PclStartRaster(r, 0);
  if (r.rasterCompression != 0 || r.rasterResolution != 300 || r.orientation % 2 != 1) {
    for (int i = 0; i < n; ++i) PclRasterRow(r, rows[i].bytes, rows[i].count);
    return;
  }
  // ColumnRow for each, with what the rows share worked out once and each
  // row on the paper whole held without its head and tail steps.
  const bool down = r.orientation == 1;
  const int step = down ? 1 : -1;
  const int x0 = Round(r.rasterX), py0 = Round(r.rasterY) + r.topMarginDots;
  PclPage& p = r.page;
  for (int i = 0; i < n; ++i) {
    if (i + 8 <= n && TurnEightRows(r, rows + i, x0, py0, down)) {
      i += 7;
      continue;
    }
    const uint8_t* row = rows[i].bytes;
    const int len = std::min(rows[i].count, kMaxRasterRowBytes);
    const int ox = x0 + (down ? -r.rasterRow : r.rasterRow);
    if (r.rasterRow < 1000000) ++r.rasterRow;
    int dots = len * 8;
    if (r.rasterWidthLimit > 0) dots = std::min(dots, r.rasterWidthLimit);
    if (!PclSpendWork(r, len + static_cast<int64_t>(dots))) dots = 0;
    const int px = ox + kPclLandscapeInset;
    if (ox < 0 || ox >= kPclLandscapeWidth || px >= p.width) continue;
    int first, end;
    DotsOnPaper(down, py0, dots, p.height, first, end);
    if (first >= end) continue;
    if (first != 0 || end != 8 * len) {
      HoldColumn(r, row, px, py0, step, first, end);
      continue;
    }
    uint8_t* lane = HoldRowsOf(r, px, py0, step);
    // Eight bytes at a time, passing over blank ones: symbols are mostly white.
    uint64_t any = 0;
    int k = 0;
    for (; k + 8 <= len; k += 8) {
      uint64_t word;
      std::memcpy(&word, row + k, 8);
      if (!word) continue;
      any |= word;
#pragma GCC unroll 8
      for (int b = 0; b < 8; ++b) lane[8 * (k + b)] |= row[k + b];
    }
    for (; k < len; ++k) {
      lane[8 * k] |= row[k];
      any |= row[k];
    }
    if (!any) continue;
    MakeBits(p);
    r.pageMarked = true;
    ++r.pageChanges;
    r.heldFirst = r.heldLast < 0 ? 0 : std::min(r.heldFirst, 0);
    r.heldLast = std::max(r.heldLast, len - 1);
  }
}
