// PrintJob of the full drawing of print_drawing.h to a capture file, and
// the catalogue of the bundled library.
#include <filesystem>

#include "bench/print_drawing.h"
#include "editor/printing/print_job.h"
#include "platform/printer/printer_port.h"

namespace {

using print_bench::benchDir;
using print_bench::SetUp;
namespace fs = std::filesystem;

void BM_PrintJobDrawing(benchmark::State& state) {
  if (!SetUp(state)) return;
  uintmax_t before = fs::file_size(benchDir / "job.pcl");
  for (auto _ : state) {
    PrintJob("KIRV");
    if (PrinterFailed()) state.SkipWithError("the capture file refused bytes");
  }
  state.counters["records"] = schematic.count;
  state.counters["bytes/job"] =
      static_cast<double>(fs::file_size(benchDir / "job.pcl") - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PrintJobDrawing)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PrintJobCatalogue(benchmark::State& state) {
  if (!SetUp(state)) return;
  for (auto _ : state) PrintJob("SYM");
  state.counters["symbols"] = symbolIndex.count;
}
BENCHMARK(BM_PrintJobCatalogue)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrinterPortClose();
  if (!benchDir.empty()) fs::remove_all(benchDir);
  return 0;
}
