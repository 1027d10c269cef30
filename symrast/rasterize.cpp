// Drawing one symbol at three times the editor's scale and sampling it
// into its printer raster file.
#include <set>
#include <string_view>

#include "common/clock_wait.h"
#include "common/file_utils.h"
#include "common/text_utils.h"
#include "editor/model/contracts.h"
#include "editor/model/raster_file.h"
#include "editor/model/symbol_file.h"
#include "editor/model/symbol_library.h"
#include "editor/render/outline.h"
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

// The box is read off the screen once (dots off it are 0, as GetPixel
// gives them): a call for each dot was most of a large symbol's time.
std::vector<uint8_t> SampleRaster(const RasterGeometry& g) {
  static Picture box;
  GetImage(g.left, g.top, g.right, g.top + 8 * g.bytesPerLine - 1, box);
  if (box.width != g.lines || box.height != 8 * g.bytesPerLine) return RasterFileBytes(g, GetPixel);
  return RasterFileBytesOfDots(g, box.pixels.data());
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
  OutlineDrawing d{200, 200, kDotsPerPixel, 'R'};
  // Everything is drawn in colour 15 and no dot ever turns back, so a
  // line, arc or circle drawn once already holds every dot a copy of it
  // (the same text) would set, fills between them or not: the copies are
  // left out (a long outline of one circle repeated took seconds).
  std::set<std::string_view> drawn;
  for (int i = 2; i <= count; ++i) {
    const std::string_view line = symbolLines.lines[i].View();
    const char letter = line.empty() ? '\0' : line[0];
    if ((letter == 'L' || letter == 'A' || letter == 'C') && !drawn.insert(line).second) continue;
    DrawOutlineLine(symbolLines.lines[i].chars, symbolLines.lines[i].Length(), d);
  }

  RasterGeometry g = RasterGeometryFor(header.halfWidth, header.halfHeight);
  ShowBoxBriefly(g);
  error = DosWriteFile(name.Str() + ".ptr", SampleRaster(g));
  ClearScreen(0);
  return error;
}
