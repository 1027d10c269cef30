// SYMRAST ALL on the bundled library, headless: the time per symbol of
// drawing at scale 3, the shown box (virtual time) and writing the raster.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "platform/platform.h"
#include "platform/files/dos_files.h"
#include "platform/graphics/graphics.h"
#include "symrast/raster_builder.h"

namespace fs = std::filesystem;

static void BM_SymrastAllPerSymbol(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / ("kirv-bench-symrast-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const auto& e : fs::directory_iterator(fs::path(KIRV_SOURCE_DIR) / "data"))
    fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
  fs::current_path(dir);
  SelectBackend("headless");
  DosFilesInit();
  if (ReadRasterIndex() != 0 || !OpenGraphics()) {
    state.SkipWithError("cannot read the bundled library");
    return;
  }
  int n = rasterIndex.count;
  for (auto _ : state) {
    for (int k = 1; k <= n; ++k) {
      std::string problem;
      benchmark::DoNotOptimize(RasterizeSymbol(k, problem));
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["symbols"] = n;
  // Seconds per symbol (printed with an SI prefix: 1.2m is 1.2 ms).
  state.counters["per_symbol"] = benchmark::Counter(
      double(state.iterations() * n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir);
}
BENCHMARK(BM_SymrastAllPerSymbol)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
