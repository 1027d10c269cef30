// Symbol rasters on the printer. The raster rows run across the physical
// page, so on the landscape page each row runs down from the cursor and the
// next row lies one dot to the left; a file's first line is the rightmost
// column of the symbol's box, its bits from the top down. Sending the lines
// as they stand prints orientation R; the seven other orders of reading the
// cells print the seven other orientations.
#include "editor/printing/symbol_raster.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "common/text_utils.h"
#include "editor/model/contracts.h"
#include "editor/model/raster_file.h"
#include "editor/model/symbol_file.h"
#include "editor/model/symbol_library.h"
#include "editor/printing/printer.h"
#include "platform/files/dos_files.h"

// The raster files a print job has read, by symbol name.
struct RasterJob {
  bool active = false;
  std::vector<std::string> names;
  std::vector<int16_t> symbols;   // each name's library entry
  std::vector<std::vector<uint8_t>> files;
};
static RasterJob rasterJob;

void StartRasterJob() {
  rasterJob = RasterJob();
  rasterJob.active = true;
}

void EndRasterJob() { rasterJob = RasterJob(); }

namespace {

// The size of a file as find-first lists it, false when it lists none.
bool FileSize(const std::string& name, int64_t& size) {
  std::vector<DosDirEntry> found;
  if (!DosFindAll(name, kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive, found) ||
      found.empty()) {
    return false;
  }
  size = found[0].size;
  return true;
}

// The raster file whole, or false with the problem: a file that find-first
// does not list, one too long for the grid (never loaded), one that cannot
// be read. A plain DOS name is read at once (find-first lists such a file
// under its name); only a failure, or another name, asks find-first.
bool ReadRasterBytes(const std::string& file, std::vector<uint8_t>& bytes, std::string& problem) {
  const bool plain = DosNameIsPlain(file);
  int error = plain ? DosReadFileUpTo(file, size_t(kRasterMaxFileBytes), bytes) : 0;
  if (plain && error == 0) return true;
  int64_t size = 0;
  if (!FileSize(file, size)) {
    problem = "Cannot open the raster file " + file + ": " + std::strerror(ENOENT);
    return false;
  }
  if (size > kRasterMaxFileBytes || error == EFBIG) {
    problem = "The raster file " + file + " does not fit the symbol.";
    return false;
  }
  if (!plain) error = DosReadFile(file, bytes);
  if (error != 0) {
    problem = "Cannot read the raster file " + file + ": " + std::strerror(error);
    return false;
  }
  return true;
}

}  // namespace

static bool SendRaster(int16_t x, int16_t y, int16_t k, const std::vector<uint8_t>& bytes,
                       std::string_view fileName, char o, std::string& problem);

int16_t PrintableSymbol(std::string_view name) { return FindSymbolByName(name); }

void SymbolHalves(int16_t k, int& halfWidth, int& halfHeight) {
  halfWidth = halfHeight = 0;
  int16_t f = SymbolFirstLine(k);
  if (!outlineTable || f < 1 || f > kOutlineSlots) return;
  const SymbolHeader header = ReadSymbolHeader(outlineTable->lines[f].View());
  halfWidth = header.halfWidth;
  halfHeight = header.halfHeight;
}

bool PrintSymbolRaster(int16_t x, int16_t y, std::string_view name, char o, std::string& problem) {
  // A name the job has read a file for was in the library then, and the
  // library does not change during a job.
  for (size_t i = 0; rasterJob.active && i < rasterJob.names.size(); ++i) {
    if (rasterJob.names[i] == name)
      return SendRaster(x, y, rasterJob.symbols[i], rasterJob.files[i], rasterJob.names[i] + ".ptr", o, problem);
  }
  std::string shown(name);
  int16_t k = PrintableSymbol(name);
  if (k == 0) {
    problem = "The symbol " + shown + " is not in the library.";
    return false;
  }
  std::string file = shown + ".ptr";
  std::vector<uint8_t> bytes;
  if (!ReadRasterBytes(file, bytes, problem)) return false;
  if (rasterJob.active) {
    rasterJob.names.push_back(shown);
    rasterJob.symbols.push_back(k);
    rasterJob.files.push_back(bytes);
    return SendRaster(x, y, k, rasterJob.files.back(), file, o, problem);
  }
  return SendRaster(x, y, k, bytes, file, o, problem);
}

bool PrintRasterBytes(int16_t x, int16_t y, int16_t k, const std::vector<uint8_t>& bytes,
                      std::string_view fileName, char o, std::string& problem) {
  return SendRaster(x, y, k, bytes, fileName, o, problem);
}

// The raster's cursor, rows and end to the printer in one piece. The rows
// are made afresh each time: keeping them for the next of the same symbol
// cost more in fresh memory than making them again does.
static bool SendRaster(int16_t x, int16_t y, int16_t k, const std::vector<uint8_t>& bytes,
                       std::string_view fileName, char o, std::string& problem) {
  int halfWidth = 0, halfHeight = 0;
  SymbolHalves(k, halfWidth, halfHeight);
  const bool sent = o != '\0' && std::strchr("RrUuLlDd", o) != nullptr;

  // Cursor arithmetic in signed 16-bit numbers, as the dots are sent.
  auto s16 = [](int v) { return static_cast<int16_t>(v); };
  const int d = kDotsPerPixel;
  int16_t cx, cy;
  switch (o) {
    case 'R': case 'r': cx = s16(d * (x + 2 * halfWidth) - 1); cy = s16(d * y + 1); break;
    case 'L': case 'l': cx = s16(d * (x + 2 * halfWidth) - 1); cy = s16(d * y - 4); break;
    case 'u': case 'D': cx = s16(d * (x + 2 * halfHeight) - 1); cy = s16(d * y + 1); break;
    default: cx = s16(d * (x + 2 * halfHeight) + 4); cy = s16(d * y + 1); break;   // U, d
  }
  static std::string job;   // kept: its room serves every symbol of a job
  job.clear();
  if (sent) {
    job.append("\x1b*p").append(IntToText(cx).View()).append("X\x1b*p").append(IntToText(cy).View());
    job.append("Y\x1b*r1A");
  }
  const ReadStatus read = AppendRasterRows(bytes, fileName, halfHeight, o, job);
  if (!read.ok) {
    problem = read.line1;
    return false;
  }
  if (!sent) return true;   // the file was read, nothing is printed
  job += "\x1b*rB";
  if (!WritePrinterBytes(job)) {
    problem = "Cannot write to the printer: " + std::string(std::strerror(printerDevice.errorCode));
    return false;
  }
  return true;
}
