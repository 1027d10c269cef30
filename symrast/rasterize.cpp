// Drawing one symbol at three times the editor's scale and sampling it
// into its printer raster file.
#include "common/clock_wait.h"
#include "common/file_utils.h"
#include "common/text_utils.h"
#include "editor/schematic/outline.h"
#include "editor/schematic/symbol_library.h"
#include "platform/files/dos_files.h"
#include "platform/graphics/graphics.h"
#include "symrast/raster_builder.h"

namespace {

// The symbol file's lines; slot 1 is the header.
struct SymbolLines {
  ShortString<15> lines[kSymbolLinesCapacity + 1];
  int count = 0;
};
SymbolLines symbolLines;

// The box stays on screen for a quarter of a second of the time of day.
void ShowBoxBriefly(const RasterGeometry& g) {
  SetLineThickness(1);
  auto box = [&](int colour) {
    SetColour(colour);
    Line(g.left - 1, g.top - 1, g.right + 1, g.top - 1);
    Line(g.right + 1, g.top - 1, g.right + 1, g.bottom + 1);
    Line(g.right + 1, g.bottom + 1, g.left - 1, g.bottom + 1);
    Line(g.left - 1, g.bottom + 1, g.left - 1, g.top - 1);
  };
  box(12);
  WaitOnClock(250);
  box(0);
}

}  // namespace

RasterGeometry RasterGeometryFor(int w, int h) {
  RasterGeometry g;
  g.left = 199 - 3 * w;
  g.right = 201 + 3 * w;
  g.top = 199 - 3 * h;
  g.bottom = 201 + 3 * h;
  g.lines = g.right - g.left + 1;
  g.bytesPerLine = (g.bottom - g.top) / 8 + 1;
  return g;
}

std::vector<uint8_t> SampleRaster(const RasterGeometry& g) {
  std::vector<uint8_t> bytes;
  bytes.reserve(size_t(g.lines) * size_t(g.bytesPerLine + 2));
  for (int i = 0; i < g.lines; ++i) {
    int x = g.right - i;
    for (int j = 0; j < g.bytesPerLine; ++j) {
      int value = 0;
      for (int k = 0; k < 8; ++k) value = value * 2 + (GetPixel(x, g.top + 8 * j + k) & 1);
      bytes.push_back(static_cast<uint8_t>(value));
    }
    bytes.push_back(13);
    bytes.push_back(10);
  }
  return bytes;
}

int RasterizeSymbol(int k, std::string& problem) {
  problem.clear();
  ShortString<15> name = RasterSymbolName(k);
  if (const char* why = SymbolNameProblem(name.View())) {
    problem = "Symbol " + IntToText(k).Str() + " " + why + ": \"" + name.Str() + "\"";
    return 0;
  }
  int count = 0;
  bool truncated = false;
  int error = ReadTextLines(name.Str() + ".scr", 15, symbolLines.lines + 1, kSymbolLinesCapacity,
                            count, truncated);
  if (error != 0) return error;
  symbolLines.count = count;
  if (truncated) {
    problem = name.Str() + ".SCR has more than " + std::to_string(kSymbolLinesCapacity) +
              " lines - not made";
    return 0;
  }
  // The header as the editor reads it, so that the raster covers the box a
  // drawing places; it never draws, whatever its first character.
  const SymbolHeader header = count > 0 ? ReadSymbolHeader(symbolLines.lines[1].View()) : SymbolHeader();
  if (const char* why = SymbolFileProblem(count, header)) {
    problem = name.Str() + ".SCR " + why + " - not made";
    return 0;
  }

  SetLineThickness(3);
  SetColour(15);
  SetFillColour(15);
  OutlineDrawing d{200, 200, 3, 'R'};
  for (int i = 2; i <= count; ++i)
    DrawOutlineLine(symbolLines.lines[i].chars, symbolLines.lines[i].Length(), d);

  RasterGeometry g = RasterGeometryFor(header.halfWidth, header.halfHeight);
  ShowBoxBriefly(g);
  error = DosWriteFile(name.Str() + ".ptr", SampleRaster(g));
  ClearScreen(0);
  return error;
}
