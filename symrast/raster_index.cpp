// The raster builder's index of symbols.
#include "common/file_utils.h"
#include "editor/model/symbol_library.h"
#include "symrast/raster_builder.h"

// Starts out with a count of 0, so RasterSymbolName returns an empty name for any k until
// ReadRasterIndex has run.
RasterIndex rasterIndex;

int ReadRasterIndex() {
  rasterIndex = RasterIndex();
  int count = 0;
  bool truncated = false;
  int error = ReadTextLines("Sym_scr.idx", 22, rasterIndex.entries + 1, kRasterIndexCapacity,
                            count, truncated);
  rasterIndex.count = static_cast<int16_t>(count);
  rasterIndex.truncated = truncated;
  return error;
}

ShortString<15> RasterSymbolName(int k) {
  if (k < 1 || k > rasterIndex.count) return ShortString<15>();
  return IndexEntryName(rasterIndex.entries[k].View());
}
