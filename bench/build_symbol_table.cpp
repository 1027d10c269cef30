// BuildSymbolTable, with its progress box, on a generated library of 500
// symbols of 7 lines each (3500 outline lines, the most without a warning).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "editor/schematic/schematic.h"
#include "editor/schematic/symbol_library.h"
#include "editor/shell/editor_main.h"
#include "editor/ui/pointer.h"
#include "platform/platform.h"
#include "platform/files/dos_files.h"
#include "platform/graphics/graphics.h"

namespace fs = std::filesystem;

namespace {

// The library calls this function again for every repetition, so the directory, the table and the
// editor state are built up and torn down inside it, outside the timed loop.
void BM_BuildSymbolTable(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("kirv-bench-symtab-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream index(dir / "sym_scr.idx", std::ios::binary);
  for (int i = 1; i <= kMaxSymbols; ++i) {
    const std::string name = "SYM" + std::to_string(i);
    index << "GEN " << name << "\r\n";
    // The stream is a temporary, so each symbol file is flushed and closed at the end of this
    // statement.
    std::ofstream(dir / (name + ".scr"), std::ios::binary)
        << "08  8\r\nL -8  0  8  0\r\nL  0 -8  0  8\r\nC  0  0  6\r\nA  0  0  0 90 4\r\nL -8 -8  8  8\r\nF  2  1\r\n";
  }
  // The stream stays in scope during the timing, so without this close the tail of the index could
  // still sit in its buffer.
  index.close();
  fs::current_path(dir);
  SelectBackend("headless");
  DosFilesInit();
  ResetGraphicsState();
  outlineTable = new OutlineTable();
  ResetEditor();

  for (auto _ : state) {
    benchmark::DoNotOptimize(BuildSymbolTable().stop);
    benchmark::DoNotOptimize(outlineTable->total);
  }
  state.counters["symbols"] = symbolIndex.count;
  state.counters["lines"] = outlineTable->total;
  delete outlineTable;
  outlineTable = nullptr;
  // Leaves the directory before it is deleted, so the process never stands in a directory that is
  // gone.
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir);
}
BENCHMARK(BM_BuildSymbolTable)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
