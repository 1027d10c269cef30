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

RasterMatrix rasterMatrix;

// The raster files a print job has read, by symbol name.
struct RasterJob {
  bool active = false;
  std::vector<DosDirEntry> directory;   // the raster files there at the start
  std::vector<std::string> names;
  std::vector<std::vector<uint8_t>> files;
};
static RasterJob rasterJob;

void StartRasterJob() {
  rasterJob = RasterJob();
  rasterJob.active = true;
  DosFindAll("*.PTR", kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive, rasterJob.directory);
}

void EndRasterJob() { rasterJob = RasterJob(); }

void ClearRasterMatrix() { std::memset(&rasterMatrix, 0, sizeof rasterMatrix); }

namespace {

uint8_t& Cell(int p, int n) { return rasterMatrix.cells[p][n]; }

// The size of a file without reading it, so a huge one is never loaded.
bool FileSize(const std::string& name, int64_t& size) {
  if (rasterJob.active) {
    std::string upper = UpperCase(Text(name)).Str();
    for (const DosDirEntry& e : rasterJob.directory) {
      if (e.name == upper) {
        size = e.size;
        return true;
      }
    }
  }
  std::vector<DosDirEntry> found;
  if (!DosFindAll(name, kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive, found) ||
      found.empty()) {
    return false;
  }
  size = found[0].size;
  return true;
}

struct RowBuilder {
  std::string bytes;
  void Start() { bytes.clear(); }
  void Add(uint8_t b) { bytes.push_back(static_cast<char>(b)); }
  bool Send() {
    std::string row = "\x1b*b" + IntToText(static_cast<int32_t>(bytes.size())).Str() + "W";
    row += bytes;
    return WritePrinterBytes(row);
  }
};

// Eight cells into one byte, the first cell in bit 7.
uint8_t AlongForward(int p0, int n) {
  uint8_t b = 0;
  for (int i = 0; i < 8; ++i) b = static_cast<uint8_t>(b << 1 | Cell(p0 + i, n));
  return b;
}
uint8_t AlongBackward(int p0, int n) {
  uint8_t b = 0;
  for (int i = 7; i >= 0; --i) b = static_cast<uint8_t>(b << 1 | Cell(p0 + i, n));
  return b;
}
uint8_t AcrossForward(int p, int n0) {
  uint8_t b = 0;
  for (int i = 0; i < 8; ++i) b = static_cast<uint8_t>(b << 1 | Cell(p, n0 + i));
  return b;
}
uint8_t AcrossBackward(int p, int n0) {
  uint8_t b = 0;
  for (int i = 7; i >= 0; --i) b = static_cast<uint8_t>(b << 1 | Cell(p, n0 + i));
  return b;
}

bool SendRows(char o, int W, int H) {
  RowBuilder row;
  bool ok = true;
  auto along = [&](int n, bool forward) {
    row.Start();
    if (forward) {
      for (int p0 = 1; p0 <= W - 7; p0 += 8) row.Add(AlongForward(p0, n));
    } else {
      for (int p0 = W - 7; p0 >= 1; p0 -= 8) row.Add(AlongBackward(p0, n));
    }
    ok = ok && row.Send();
  };
  auto across = [&](int p, bool forward) {
    row.Start();
    if (forward) {
      for (int n0 = 1; n0 <= H; n0 += 8) row.Add(AcrossForward(p, n0));
    } else {
      // Down to the first group that starts among the 8 blank lines in front.
      for (int n0 = H - 7;; n0 -= 8) {
        row.Add(AcrossBackward(p, n0));
        if (n0 <= 8) break;
      }
    }
    ok = ok && row.Send();
  };
  switch (o) {
    case 'R': for (int n = 1; n <= H && ok; ++n) along(n, true); break;
    case 'r': for (int n = H; n >= 1 && ok; --n) along(n, true); break;
    case 'l': for (int n = 1; n <= H && ok; ++n) along(n, false); break;
    case 'L': for (int n = H; n >= 1 && ok; --n) along(n, false); break;
    case 'u': for (int p = 1; p <= W && ok; ++p) across(p, true); break;
    case 'U': for (int p = W; p >= 1 && ok; --p) across(p, true); break;
    case 'D': for (int p = 1; p <= W && ok; ++p) across(p, false); break;
    case 'd': for (int p = W; p >= 1 && ok; --p) across(p, false); break;
    default: break;
  }
  return ok;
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
  std::string shown(name);
  int16_t k = PrintableSymbol(name);
  if (k == 0) {
    problem = "The symbol " + shown + " is not in the library.";
    return false;
  }
  ClearRasterMatrix();

  std::string file = shown + ".ptr";
  const std::vector<uint8_t>* kept = nullptr;
  for (size_t i = 0; rasterJob.active && i < rasterJob.names.size() && !kept; ++i) {
    if (rasterJob.names[i] == shown) kept = &rasterJob.files[i];
  }
  if (kept) return SendRaster(x, y, k, *kept, file, o, problem);
  int64_t size = 0;
  if (!FileSize(file, size)) {
    problem = "Cannot open the raster file " + file + ": " + std::strerror(ENOENT);
    return false;
  }
  if (size > kRasterMaxFileBytes) {
    problem = "The raster file " + file + " does not fit the symbol.";
    return false;
  }
  std::vector<uint8_t> bytes;
  int error = DosReadFile(file, bytes);
  if (error != 0) {
    problem = "Cannot read the raster file " + file + ": " + std::strerror(error);
    return false;
  }
  if (rasterJob.active) {
    rasterJob.names.push_back(shown);
    rasterJob.files.push_back(bytes);
  }
  return SendRaster(x, y, k, bytes, file, o, problem);
}

bool PrintRasterBytes(int16_t x, int16_t y, int16_t k, const std::vector<uint8_t>& bytes,
                      std::string_view fileName, char o, std::string& problem) {
  ClearRasterMatrix();
  return SendRaster(x, y, k, bytes, fileName, o, problem);
}

// The raster into the cleared matrix, then to the printer.
static bool SendRaster(int16_t x, int16_t y, int16_t k, const std::vector<uint8_t>& bytes,
                       std::string_view fileName, char o, std::string& problem) {
  int halfWidth = 0, halfHeight = 0;
  SymbolHalves(k, halfWidth, halfHeight);
  int top = (o == 'D' || o == 'd') ? 8 : 0;
  int L = 0;
  const ReadStatus read = ReadRasterFile(bytes, fileName, halfHeight, top, rasterMatrix, L);
  if (!read.ok) {
    problem = read.line1;
    return false;
  }
  int H = top + L, W = 8 * RasterBytesPerLine(halfHeight);
  if (std::strchr("RrUuLlDd", o) == nullptr || o == '\0') return true;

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
  bool ok = SendPrinterCommand("*p" + IntToText(cx).Str() + "X") &&
            SendPrinterCommand("*p" + IntToText(cy).Str() + "Y") && SendPrinterCommand("*r1A") &&
            SendRows(o, W, H) && SendPrinterCommand("*rB");
  if (!ok) {
    problem = "Cannot write to the printer: " + std::string(std::strerror(printerDevice.errorCode));
    return false;
  }
  return true;
}
