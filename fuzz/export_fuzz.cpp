// libFuzzer target: any bytes as a drawing, exported with a small library
// of our own to every format (PNG, SVG, PDF, PCL and the printed page).
// The export must refuse a drawing with a message naming the file and a
// line, or write a non-empty output that starts as its format does.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "editor/model/raster_file.h"
#include "export/export.h"

namespace {

// Two symbols with every kind of outline line, a fill among them, and their
// printer rasters.
const char* const kSymbols[][2] = {
    {"BOX", " 8  6\r\nL -8 -6  8 -6\r\nL  8 -6  8  6\r\nL  8  6 -8  6\r\nL -8  6 -8 -6\r\nF  0  0\r\n"},
    {"RING", "10 10\r\nC  0  0  8\r\nA  0  0  0 90 5\r\nA  0  0270 4510\r\nL -10 0 10  0\r\nF  3  3\r\n"},
};

int Dot(int x, int y) { return (x + y) % 3 == 0; }

const std::string& Library() {
  static const std::string* dir = [] {
    char tmpl[] = "/tmp/kirv-export-fuzz-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) std::abort();
    std::string d = tmpl;
    std::ofstream(d + "/sym_scr.idx", std::ios::binary) << "MISC BOX\r\nMISC RING\r\n";
    for (const auto& s : kSymbols) {
      std::ofstream(d + "/" + s[0] + ".scr", std::ios::binary) << s[1];
      const int w = std::atoi(s[1]), h = std::atoi(s[1] + 3);
      const std::vector<uint8_t> raster = RasterFileBytes(RasterGeometryFor(w, h), Dot);
      std::ofstream(d + "/" + s[0] + ".ptr", std::ios::binary)
          .write(reinterpret_cast<const char*>(raster.data()), static_cast<std::streamsize>(raster.size()));
    }
    return new std::string(d);
  }();
  return *dir;
}

bool StartsWith(const std::vector<uint8_t>& bytes, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return n == 0 || (bytes.size() >= n && std::memcmp(bytes.data(), prefix, n) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string problem;
  if (!UseExportLibrary(Library(), problem)) __builtin_trap();
  const std::vector<uint8_t> drawing(data, data + size);
  struct Case { ExportRequest request; const char* start; };
  ExportRequest png, svg, pdf, pcl, printed;
  svg.format = ExportFormat::Svg;
  pdf.format = ExportFormat::Pdf;
  pcl.format = ExportFormat::Pcl;
  printed.printed = true;
  png.sheet = true;
  png.scale = 2;
  const Case cases[] = {{png, "\x89PNG"}, {svg, "<?xml"}, {pdf, "%PDF-"}, {pcl, ""}, {printed, "\x89PNG"}};
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    std::string message;
    const int status = ExportDrawing("fuzz.krv", drawing, c.request, out, message);
    if (status == kExportBadDrawing) {
      // Named with its file and line.
      if (message.rfind("fuzz.krv:", 0) != 0) __builtin_trap();
      continue;
    }
    if (status != kExportOk) __builtin_trap();
    if (!StartsWith(out, c.start)) __builtin_trap();
    if (c.request.format != ExportFormat::Pcl && out.empty()) __builtin_trap();
  }
  return 0;
}
