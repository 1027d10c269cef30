// Writing and reading the printer raster file.
#include "editor/model/raster_file.h"

#include <charconv>
#include <cstring>
#include <string>

#include "editor/model/contracts.h"
#include "platform/graphics/graphics.h"

RasterGeometry RasterGeometryFor(int w, int h) {
  RasterGeometry g;
  g.left = 199 - kDotsPerPixel * w;
  g.right = 201 + kDotsPerPixel * w;
  g.top = 199 - kDotsPerPixel * h;
  g.bottom = 201 + kDotsPerPixel * h;
  g.lines = g.right - g.left + 1;
  g.bytesPerLine = (g.bottom - g.top) / 8 + 1;
  return g;
}

int RasterBytesPerLine(int halfHeight) { return RasterGeometryFor(0, halfHeight).bytesPerLine; }

std::vector<uint8_t> RasterFileBytes(const RasterGeometry& g, int (*dot)(int x, int y)) {
  std::vector<uint8_t> bytes;
  bytes.reserve(size_t(g.lines) * size_t(g.bytesPerLine + 2));
  for (int i = 0; i < g.lines; ++i) {
    int x = g.right - i;
    for (int j = 0; j < g.bytesPerLine; ++j) {
      int value = 0;
      for (int k = 0; k < 8; ++k) value = value * 2 + (dot(x, g.top + 8 * j + k) & 1);
      bytes.push_back(static_cast<uint8_t>(value));
    }
    bytes.push_back(13);
    bytes.push_back(10);
  }
  return bytes;
}

std::vector<uint8_t> RasterFileBytesOfDots(const RasterGeometry& g, const uint8_t* dots) {
  std::vector<uint8_t> bytes(size_t(g.lines) * size_t(g.bytesPerLine + 2));
  uint8_t* out = bytes.data();
  const size_t width = static_cast<size_t>(g.lines);
  for (int i = 0; i < g.lines; ++i) {
    const uint8_t* column = dots + (width - 1 - static_cast<size_t>(i));   // x = right - i
    for (int j = 0; j < g.bytesPerLine; ++j, column += 8 * width) {
      unsigned value = 0;
      for (size_t k = 0; k < 8; ++k) value = value * 2 + (column[k * width] & 1u);
      *out++ = static_cast<uint8_t>(value);
    }
    *out++ = 13;
    *out++ = 10;
  }
  return bytes;
}

// The file's line count L, or refused when it does not fit (see the header).
static ReadStatus RasterFileLines(const std::vector<uint8_t>& bytes, std::string_view fileName, int B, int& L) {
  const int64_t size = static_cast<int64_t>(bytes.size());
  if (B < 1 || B > kRasterMaxBytesPerLine || size % (B + 2) != 0 || size / (B + 2) > kRasterMaxLines)
    return Refused("The raster file " + std::string(fileName) + " does not fit the symbol.", "");
  L = static_cast<int>(size / (B + 2));
  return {};
}

ReadStatus ReadRasterFile(const std::vector<uint8_t>& bytes, std::string_view fileName, int halfHeight, int top,
                          RasterMatrix& matrix, int& lines) {
  lines = 0;
  const int B = RasterBytesPerLine(halfHeight);
  int L = 0;
  if (ReadStatus fits = RasterFileLines(bytes, fileName, B, L); !fits.ok) return fits;
  for (int line = 1; line <= L; ++line) {
    const uint8_t* data = bytes.data() + static_cast<size_t>(line - 1) * (B + 2);
    for (int b = 1; b <= B; ++b) {
      for (int i = 0; i < 8; ++i)
        matrix.cells[8 * (b - 1) + i + 1][top + line] = (data[b - 1] >> (7 - i)) & 1;
    }
  }
  lines = L;
  return {};
}

namespace {

// A byte with its bits in the other order.
struct ReversedBytes {
  uint8_t of[256];
  constexpr ReversedBytes() : of() {
    for (int v = 0; v < 256; ++v) {
      int r = 0;
      for (int i = 0; i < 8; ++i) r |= ((v >> i) & 1) << (7 - i);
      of[v] = static_cast<uint8_t>(r);
    }
  }
};
constexpr ReversedBytes kReversed;

// The B bytes at `in` backwards and each byte's bits too into `out`: eight
// bytes at a time from the end, and the first eight once more for the few
// left over (the bytes they write again are the same); a short line byte by byte.
uint64_t Reversed8(const uint8_t* in) {
  uint64_t v;
  std::memcpy(&v, in, 8);
  v = __builtin_bswap64(v);
  v = (v >> 4 & 0x0F0F0F0F0F0F0F0Full) | (v & 0x0F0F0F0F0F0F0F0Full) << 4;
  v = (v >> 2 & 0x3333333333333333ull) | (v & 0x3333333333333333ull) << 2;
  return (v >> 1 & 0x5555555555555555ull) | (v & 0x5555555555555555ull) << 1;
}

void ReverseBits(const uint8_t* in, int B, uint8_t* out) {
  if (B < 8) {
    for (int b = 0; b < B; ++b) out[b] = kReversed.of[in[B - 1 - b]];
    return;
  }
  for (int b = 0; b + 8 <= B; b += 8) {
    const uint64_t v = Reversed8(in + B - 8 - b);
    std::memcpy(out + b, &v, 8);
  }
  const uint64_t first = Reversed8(in);
  std::memcpy(out + B - 8, &first, 8);
}

// Writes rows of one length, each after its "Esc*b" COUNT "W". Every copy
// is of a fixed size (the longest head, the longest row) into room left
// past the end, so none is a call.
constexpr size_t kHeadRoom = 8;
constexpr size_t kRowRoom = kRasterMaxBytesPerLine + 1;
struct RowWriter {
  std::string& rows;
  char head[kHeadRoom];
  size_t headLength, rowLength;
  char* out;
  RowWriter(std::string& r, int rowCount, int count) : rows(r), head("\x1b*b"), rowLength(size_t(count)) {
    char* end = std::to_chars(head + 3, head + sizeof head - 1, count).ptr;
    *end++ = 'W';
    headLength = static_cast<size_t>(end - head);
    const size_t start = rows.size();
    rows.resize(start + static_cast<size_t>(rowCount) * (headLength + rowLength) + kHeadRoom + kRowRoom);
    out = rows.data() + start;
  }
  ~RowWriter() { rows.resize(static_cast<size_t>(out - rows.data())); }
  // The next row's bytes, copied from `row` (of kRowRoom bytes).
  void Add(const uint8_t* row) {
    std::memcpy(out, head, kHeadRoom);
    out += headLength;
    std::memcpy(out, row, kRowRoom);
    out += rowLength;
  }
};

}  // namespace

ReadStatus AppendRasterRows(const std::vector<uint8_t>& bytes, std::string_view fileName, int halfHeight,
                            char o, std::string& rows) {
  const int B = RasterBytesPerLine(halfHeight);
  int L = 0;
  if (ReadStatus fits = RasterFileLines(bytes, fileName, B, L); !fits.ok) return fits;
  if (o == '\0' || std::strchr("RrUuLlDd", o) == nullptr) return {};
  const size_t stride = static_cast<size_t>(B) + 2;
  auto line = [&](int n) { return bytes.data() + static_cast<size_t>(n - 1) * stride; };

  // Along the grid's lines: a row is a file line, its cells forward (R r)
  // or backward (l L), the backward row its bytes reversed, each of them too.
  if (std::strchr("RrlL", o)) {
    const bool forward = o == 'R' || o == 'r';
    const bool down = o == 'R' || o == 'l';
    RowWriter w(rows, L, B);
    uint8_t row[kRowRoom] = {};
    for (int i = 1; i <= L; ++i) {
      const uint8_t* data = line(down ? i : L + 1 - i);
      if (forward) {
        std::memcpy(row, data, static_cast<size_t>(B));
      } else {
        ReverseBits(data, B, row);
      }
      w.Add(row);
    }
    return {};
  }

  // Across them: the row of cell position p holds the cells of every line n,
  // 8 to a byte. Forward (u U) the bytes start at line 1, the first of 8 in
  // bit 7; backward (D d) at the last line H, down to the first group that
  // starts among the 8 blank lines in front, the last of 8 in bit 7. Either
  // way byte j of every row comes from 8 lines, r = 0..7 of them in bit 7 - r:
  // n = 8j + r + 1 forward, n = H - 8j - r backward.
  const bool forward = o == 'u' || o == 'U';
  const int top = forward ? 0 : 8;
  const int H = top + L, W = 8 * B;
  int count = 0;
  if (forward) {
    count = (H + 7) / 8;
  } else {
    for (int n0 = H - 7;; n0 -= 8) {
      ++count;
      if (n0 <= 8) break;
    }
  }
  static uint8_t across[8 * kRasterMaxBytesPerLine][kRowRoom];
  static const uint8_t kBlank[kRasterMaxBytesPerLine + 2] = {};
  for (int j = 0; j < count; ++j) {
    const uint8_t* group[8];
    for (int r = 0; r < 8; ++r) {
      const int n = forward ? 8 * j + r + 1 : H - 8 * j - r;
      group[r] = n > top && n <= H ? line(n - top) : kBlank;
    }
    for (int b = 0; b < B; ++b) {
      uint64_t x = 0;
#pragma GCC unroll 8
      for (int r = 0; r < 8; ++r) x = x << 8 | group[r][b];
      if (x != 0) x = TransposeBits8x8(x);
      uint8_t* cells = &across[8 * b][j];
#pragma GCC unroll 8
      for (int k = 0; k < 8; ++k) cells[k * kRowRoom] = static_cast<uint8_t>(x >> (56 - 8 * k));
    }
  }
  const bool right = o == 'u' || o == 'D';   // cell positions 1 to W
  RowWriter w(rows, W, count);
  for (int i = 0; i < W; ++i) w.Add(across[right ? i : W - 1 - i]);
  return {};
}
