// The printer raster file of a symbol (name + ".ptr"), which the raster
// builder writes and the print job reads: the symbol's box drawn at 3 dots
// to a pixel, as lines of B bytes each followed by CR LF. The first line is
// the box's rightmost dot column, the next lines the columns to its left;
// a line's bits run down the column from its top, the first in bit 7 of
// its first byte. The bytes of a line are data whatever they hold (13, 10
// and 26 included): a line's length, not its end, finds the next.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "editor/model/read_status.h"

// The box of a symbol of halfWidth W and halfHeight H on the raster
// builder's screen, about (200, 200): 6W + 3 columns of 6H + 3 dots.
struct RasterGeometry { int left, right, top, bottom, lines, bytesPerLine; };
RasterGeometry RasterGeometryFor(int halfWidth, int halfHeight);
// B, the bytes of a line, for a symbol of halfHeight H: (6H + 2) / 8 + 1.
int RasterBytesPerLine(int halfHeight);

// The file's bytes for the box, the dots read with `dot` (non-zero: ink;
// only bit 0 of its value counts).
std::vector<uint8_t> RasterFileBytes(const RasterGeometry& g, int (*dot)(int x, int y));
// The same from the box's dots read already: row by row from (g.left, g.top),
// g.lines to a row and 8 * g.bytesPerLine rows, ink where bit 0 is set.
std::vector<uint8_t> RasterFileBytesOfDots(const RasterGeometry& g, const uint8_t* dots);

// The print job's grid of cells (position p, line n), both 1..186: p counts
// bits along a file line from the first byte's bit 7, n counts the file's
// lines after `top` blank ones.
constexpr int kRasterMatrixSize = 186;
constexpr int kRasterMaxBytesPerLine = 23;
constexpr int kRasterMaxLines = 178;
struct RasterMatrix {
  uint8_t cells[kRasterMatrixSize + 1][kRasterMatrixSize + 1];   // [p][n]
};
// The largest file that can fit the grid, for a check before reading.
constexpr int64_t kRasterMaxFileBytes = int64_t(kRasterMaxLines) * (kRasterMaxBytesPerLine + 2);

// The file of a symbol of halfHeight H into the cells of `matrix` from line
// top + 1 (the cells must be clear); `lines` gets the file's line count.
// Refused ("The raster file NAME does not fit the symbol.") when the file
// is not whole lines of the symbol's B bytes, or does not fit the grid.
ReadStatus ReadRasterFile(const std::vector<uint8_t>& bytes, std::string_view fileName, int halfHeight, int top,
                          RasterMatrix& matrix, int& lines);

// The PCL raster rows (each "Esc*b" COUNT "W" and its bytes) that print the
// file of a symbol of halfHeight H in orientation o, appended to `rows`:
// the rows the grid gives when the file is read into it as ReadRasterFile
// does (from line 8 + 1 for D and d) and sent along its lines (R r l L) or
// across them (u U D d), each in one of the two directions. A letter other
// than R U L D r u l d gives no rows. Refused as ReadRasterFile refuses.
// Made straight from the file's bits: a print job makes hundreds.
ReadStatus AppendRasterRows(const std::vector<uint8_t>& bytes, std::string_view fileName, int halfHeight,
                            char orientation, std::string& rows);
