// PrintJob of the full drawing of print_drawing.h to a capture file, and
// the catalogue of the bundled library, with the write calls each job
// makes (the process's count of them, /proc/self/io).
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/print_drawing.h"
#include "editor/printing/print_job.h"
#include "platform/printer/printer_port.h"

namespace {

using print_bench::benchDir;
using print_bench::SetUp;
namespace fs = std::filesystem;

// Reads the file as pairs of a name, colon included, and a number, until the wanted name turns up.
// Gives 0 when the file cannot be opened or lacks the entry.
double WriteCalls() {
  std::ifstream io("/proc/self/io");
  std::string key;
  double value = 0;
  while (io >> key >> value)
    if (key == "syscw:") return value;
  return 0;
}

void BM_PrintJobDrawing(benchmark::State& state) {
  if (!SetUp(state)) return;
  // Size and count are taken after SetUp, so what the setup wrote is not charged to the jobs.
  uintmax_t before = fs::file_size(benchDir / "job.pcl");
  const double writesBefore = WriteCalls();
  for (auto _ : state) {
    PrintJob("KIRV");
    if (PrinterFailed()) state.SkipWithError("the capture file refused bytes");
  }
  const double jobs = static_cast<double>(state.iterations());
  state.counters["records"] = schematic.count;
  // An average over the timed jobs: 300 more calls after 10 iterations is 30 a job. The count is
  // the whole process's, so writes to other files are in it too.
  state.counters["writes/job"] = (WriteCalls() - writesBefore) / jobs;
  state.counters["bytes/job"] =
      static_cast<double>(fs::file_size(benchDir / "job.pcl") - before) / jobs;
}
BENCHMARK(BM_PrintJobDrawing)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PrintJobCatalogue(benchmark::State& state) {
  if (!SetUp(state)) return;
  const double writesBefore = WriteCalls();
  for (auto _ : state) PrintJob("SYM");
  state.counters["symbols"] = symbolIndex.count;
  state.counters["writes/job"] = (WriteCalls() - writesBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PrintJobCatalogue)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Closes the capture file before its directory is removed.
  PrinterPortClose();
  if (!benchDir.empty()) fs::remove_all(benchDir);
  return 0;
}
