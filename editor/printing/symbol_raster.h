// Printing one symbol from its raster file (name + ".ptr") in any of the
// eight orientations: the file's cells are sent as PCL raster rows in the
// order that the orientation selects (AppendRasterRows); no bitmap is turned
// in memory.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "editor/model/raster_file.h"

// Within a print job each raster file is read once: the job keeps the files
// it has read (at most one per library symbol, each at most 178 x 25 bytes)
// and the rows made of each in each orientation it was printed in (each at
// most 184 rows of 30 bytes) from StartRasterJob until EndRasterJob.
void StartRasterJob();
void EndRasterJob();

// The library entry of a symbol name, 0 when the library lacks it (the
// first of two entries of one name): FindSymbolByName.
int16_t PrintableSymbol(std::string_view name);
// The symbol's halfWidth and halfHeight from its header line.
void SymbolHalves(int16_t k, int& halfWidth, int& halfHeight);

// (x, y): the top-left corner of the symbol's box in screen pixels.
// Returns false with `problem` set when nothing (or, after a refused write,
// not all) could be sent: a symbol the library lacks, a raster file that is
// missing, unreadable or does not fit the matrix, a refused printer write.
// An orientation letter outside R U L D r u l d reads the file and sends nothing.
bool PrintSymbolRaster(int16_t x, int16_t y, std::string_view name, char orientation,
                       std::string& problem);
// The same with the raster file's bytes given: symbol k's raster, read from
// `bytes` as from its file `fileName`.
bool PrintRasterBytes(int16_t x, int16_t y, int16_t k, const std::vector<uint8_t>& bytes,
                      std::string_view fileName, char orientation, std::string& problem);
