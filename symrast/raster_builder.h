// SYMRAST, the raster builder: makes the printer raster file (name + ".ptr")
// of one symbol, a range of symbols or the whole library.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "common/short_string.h"
#include "editor/model/raster_file.h"

constexpr int kRasterIndexCapacity = 400;
constexpr int kSymbolLinesCapacity = 1999;

// The raster builder's own index: each line's first 22 characters as read.
struct RasterIndex {
  ShortString<22> entries[kRasterIndexCapacity + 1];   // 1..count
  int16_t count = 0;
  bool truncated = false;                               // the file had more lines
};
extern RasterIndex rasterIndex;

// Reads "sym_scr.idx"; 0 or the errno of the failed read.
int ReadRasterIndex();
// Columns 5-12 of entry k without spaces.
ShortString<15> RasterSymbolName(int k);

// Makes the raster of entry k. Returns 0, or the errno of a failed file
// operation (the caller stops with "Runtime error N"); a symbol that cannot be
// rasterised for a reason of its own content is reported in `problem` and
// skipped (returns 0).
int RasterizeSymbol(int k, std::string& problem);

// Samples the framebuffer in the box of RasterGeometryFor (editor/model/
// raster_file.h) into the file's bytes: L lines of B bytes + CR LF.
std::vector<uint8_t> SampleRaster(const RasterGeometry& g);

// The whole program: arguments as given on the command line (without argv[0]).
int RunRasterBuilder(const std::vector<std::string>& args);
