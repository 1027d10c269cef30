// RedrawSchematic of a full drawing from the bundled library: 300 symbols
// in mixed orientations (filled ones among them), 150 wires and 50 texts,
// unchanged from one redraw to the next or with one label moved each time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "editor/model/records.h"
#include "editor/schematic/schematic.h"
#include "editor/schematic/symbol_library.h"
#include "editor/shell/editor_main.h"
#include "editor/ui/pointer.h"
#include "platform/platform.h"
#include "platform/files/dos_files.h"
#include "platform/graphics/graphics.h"

namespace {

struct Sequence {
  uint32_t state = 2024;
  int Next(int below) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 8) % static_cast<uint32_t>(below));
  }
};

bool HasFill(int16_t k) {
  const int first = SymbolFirstLine(k), count = SymbolLineCount(k);
  for (int i = first + 1; i < first + count; ++i)
    if (outlineTable->lines[i].Column(1) == 'F') return true;
  return false;
}

void BM_RedrawFullDrawing(benchmark::State& state) {
  SelectBackend("headless");
  if (chdir(KIRV_SOURCE_DIR "/data") != 0) {
    state.SkipWithError("no data directory");
    return;
  }
  DosFilesInit();
  ResetGraphicsState();
  outlineTable = new OutlineTable();
  ResetEditor();
  LibraryProblem p = LoadSymbolLibrary();
  if (!p.message.empty()) {
    state.SkipWithError(p.message.c_str());
    return;
  }
  std::vector<int16_t> filled, plain;
  for (int16_t k = 1; k <= symbolIndex.count; ++k) (HasFill(k) ? filled : plain).push_back(k);

  Sequence s;
  const char* orientations = "RULDruld";
  for (int i = 0; i < 300; ++i) {
    const bool fill = !filled.empty() && i % 3 == 0;
    const int16_t k = fill ? filled[s.Next(int(filled.size()))] : plain[s.Next(int(plain.size()))];
    AppendElement(SymbolRecord(SymbolNameOf(k).View(), orientations[i % 8], 4 * s.Next(140), 36 + 4 * s.Next(100)));
  }
  for (int i = 0; i < 150; ++i)
    AppendElement(LineRecord(i % 2 ? 'H' : 'V', 4 + 4 * s.Next(120), 36 + 4 * s.Next(90), 4 * s.Next(40)));
  for (int i = 0; i < 50; ++i) AppendElement(TextRecord(4 * s.Next(140), 40 + 4 * s.Next(100), "LABEL " + std::to_string(i)));

  // Argument 1: the last label moves between two places before every
  // redraw, so each one draws every record (0: the drawing stays as it is,
  // as after a dialog or a menu).
  const bool moving = state.range(0) == 1;
  const Element label[2] = {TextRecord(8, 440, "MOVING"), TextRecord(12, 440, "MOVING")};
  int turn = 0;
  for (auto _ : state) {
    if (moving) schematic.elements[schematic.count] = label[turn ^= 1];
    benchmark::DoNotOptimize(RedrawSchematic().complete);
    benchmark::DoNotOptimize(FramebufferData()[320 * 240]);
  }
  state.counters["records"] = schematic.count;
  state.counters["filled_kinds"] = static_cast<double>(filled.size());
  delete outlineTable;
  outlineTable = nullptr;
}
BENCHMARK(BM_RedrawFullDrawing)
    ->ArgName("moving")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
