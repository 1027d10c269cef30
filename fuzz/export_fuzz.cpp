// libFuzzer target: the first byte picks the format (PNG, SVG, PDF, PCL or
// the printed page), the rest is a drawing, exported with a small library
// of our own. The export must refuse a drawing with a message naming the
// file and a line, or write a non-empty output that starts as its format does.
// One format an input: every format's writer costs milliseconds, and the
// fuzzer reaches each of them by changing one byte.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/model/raster_file.h"
#include "export/export.h"

// cairo's own, in the vector pages' library; between drawings no surface,
// context or scaled font of cairo's is left for it to free.
extern "C" void cairo_debug_reset_static_data(void);

namespace {

// Two symbols with every kind of outline line, a fill among them, and their
// printer rasters.
const char* const kSymbols[][2] = {
    {"BOX", " 8  6\r\nL -8 -6  8 -6\r\nL  8 -6  8  6\r\nL  8  6 -8  6\r\nL -8  6 -8 -6\r\nF  0  0\r\n"},
    {"RING", "10 10\r\nC  0  0  8\r\nA  0  0  0 90 5\r\nA  0  0270 4510\r\nL -10 0 10  0\r\nF  3  3\r\n"},
};

int Dot(int x, int y) { return (x + y) % 3 == 0; }

void RemoveLibrary();

// Made once a process and removed at its end.
const std::string& Library() {
  static const std::string* dir = [] {
    char tmpl[] = "/tmp/kirv-export-fuzz-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) std::abort();
    std::atexit(RemoveLibrary);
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

void RemoveLibrary() {
  std::error_code ignored;
  std::filesystem::remove_all(Library(), ignored);
}

bool StartsWith(const std::vector<uint8_t>& bytes, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return n == 0 || (bytes.size() >= n && std::memcmp(bytes.data(), prefix, n) == 0);
}

// krvexport draws one drawing a process. cairo keeps what a drawing's fonts
// made (up to 256 of them) for the next one, which libFuzzer takes for a
// possible leak: it ran such an input again and then searched the whole
// memory for it, most of the target's time. cairo's caches go with each
// input instead, as they go with the process.
struct CairoAsAtStart {
  ~CairoAsAtStart() { cairo_debug_reset_static_data(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CairoAsAtStart cairoAsAtStart;
  std::string problem;
  if (!UseExportLibrary(Library(), problem)) __builtin_trap();
  if (size < 1) return 0;
  const std::vector<uint8_t> drawing(data + 1, data + size);
  struct Case { ExportRequest request; const char* start; };
  ExportRequest png, svg, pdf, pcl, printed;
  svg.format = ExportFormat::Svg;
  pdf.format = ExportFormat::Pdf;
  pcl.format = ExportFormat::Pcl;
  printed.printed = true;
  png.sheet = true;
  png.scale = 2;
  const Case cases[] = {{png, "\x89PNG"}, {svg, "<?xml"}, {pdf, "%PDF-"}, {pcl, ""}, {printed, "\x89PNG"}};
  const Case& c = cases[data[0] % 5];
  std::vector<uint8_t> out;
  std::string message;
  const int status = ExportDrawing("fuzz.krv", drawing, c.request, out, message);
  if (status == kExportBadDrawing) {
    // Named with its file and line.
    if (message.rfind("fuzz.krv:", 0) != 0) __builtin_trap();
    return 0;
  }
  // What went wrong, for the report of the input that stops the run.
  if (status != kExportOk) {
    std::fprintf(stderr, "export %d: %s\n", status, message.c_str());
    __builtin_trap();
  }
  if (!StartsWith(out, c.start)) __builtin_trap();
  if (c.request.format != ExportFormat::Pcl && out.empty()) __builtin_trap();
  return 0;
}
