// Writing and reading the printer raster file.
#include "editor/model/raster_file.h"

#include <string>

#include "editor/model/contracts.h"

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

ReadStatus ReadRasterFile(const std::vector<uint8_t>& bytes, std::string_view fileName, int halfHeight, int top,
                          RasterMatrix& matrix, int& lines) {
  lines = 0;
  const int B = RasterBytesPerLine(halfHeight);
  const int64_t size = static_cast<int64_t>(bytes.size());
  if (B < 1 || B > kRasterMaxBytesPerLine || size % (B + 2) != 0 || size / (B + 2) > kRasterMaxLines)
    return Refused("The raster file " + std::string(fileName) + " does not fit the symbol.", "");
  const int L = static_cast<int>(size / (B + 2));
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
