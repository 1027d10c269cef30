// Our PCL interpreter on the print job of the full drawing of
// print_drawing.h (one landscape page): interpreting alone, interpreting
// and writing the page as a PNG file and as a PDF, and the page writers
// alone on the finished page.
#include <filesystem>
#include <string>
#include <vector>

#include "bench/print_drawing.h"
#include "editor/printing/print_job.h"
#include "pcl/pcl_render.h"
#include "platform/printer/page_files.h"
#include "platform/printer/printer_port.h"

namespace {

using print_bench::benchDir;
namespace fs = std::filesystem;

// Filled by the first benchmark that needs it, then shared by the others and by every repetition.
std::vector<uint8_t> job;

// Prints the drawing once through the editor's own PrintJob and keeps the bytes it added to the
// capture file. False means there is no job to work on, and callers return before their timed
// loop.
bool CaptureJob(benchmark::State& state) {
  if (!job.empty()) return true;
  if (!print_bench::SetUp(state)) return false;
  // Taken before printing, so that bytes already in the capture file stay out of the job. With 40
  // bytes there before and 1040 after, the job is the last 1000.
  uintmax_t before = fs::file_size(benchDir / "job.pcl");
  PrintJob("KIRV");
  std::ifstream in(benchDir / "job.pcl", std::ios::binary);
  std::vector<uint8_t> all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  job.assign(all.begin() + static_cast<long>(before), all.end());
  if (job.empty()) state.SkipWithError("the print job sent nothing");
  return !job.empty();
}

// Into memory (no kind), or into page files of the kind.
void Render(benchmark::State& state, const PageFileKind* kind, const std::string& target) {
  if (!CaptureJob(state)) return;
  int pages = 0;
  for (auto _ : state) {
    std::string error;
    PageFiles* files = kind ? PageFilesOpen(*kind, (benchDir / target).string(), error) : nullptr;
    // A null here is a failure only when a kind was asked for; without one it means rendering into
    // memory.
    if (kind && !files) {
      state.SkipWithError(error.c_str());
      return;
    }
    PclRenderer* r = files ? PclOpen(PageFilesWriter(files)) : PclOpen();
    PclFeed(r, job.data(), job.size());
    // The renderer is finished before the page files are closed, because its writer was made from
    // them and finishing may still deliver a page.
    if (!PclFinish(r, error)) state.SkipWithError(error.c_str());
    if (files && !PageFilesClose(files, error)) state.SkipWithError(error.c_str());
    // The count has to be read before the renderer is freed.
    pages = PclPageCount(r);
    PclFree(r);
  }
  state.counters["pages"] = pages;
  state.counters["job bytes"] = static_cast<double>(job.size());
}

// The finished page alone into a page file of the kind.
void WritePage(benchmark::State& state, PageFileKind kind, const std::string& target) {
  if (!CaptureJob(state)) return;
  PclRenderer* r = PclOpen(1);
  PclFeed(r, job.data(), job.size());
  std::string error;
  PclFinish(r, error);
  if (PclPages(r).empty()) {
    state.SkipWithError("no page");
    PclFree(r);
    return;
  }
  // Held by value, since the renderer is freed before the loop starts and only the writing is to
  // be timed.
  const PclPage page = PclPages(r)[0];
  PclFree(r);
  for (auto _ : state) {
    PageFiles* files = PageFilesOpen(kind, (benchDir / target).string(), error);
    if (!files) {
      state.SkipWithError(error.c_str());
      return;
    }
    PclPageWriter writer = PageFilesWriter(files);
    // Calls the writer directly, with no interpreter in between. Page number 1 turns
    // "one-%02d.png" into one-01.png, the name whose size is read below.
    if (!writer.page(writer.context, page, 1, error)) state.SkipWithError(error.c_str());
    if (!PageFilesClose(files, error)) state.SkipWithError(error.c_str());
  }
  std::error_code ec;
  state.counters["file bytes"] =
      static_cast<double>(fs::file_size(benchDir / (kind == PageFileKind::Png ? "one-01.png" : target), ec));
}

// Render takes the kind by pointer, with null for none, so the kinds need to be named objects with
// an address.
constexpr PageFileKind kPng = PageFileKind::Png, kPdf = PageFileKind::Pdf;
void BM_InterpretJob(benchmark::State& state) { Render(state, nullptr, ""); }
void BM_RenderJobToPng(benchmark::State& state) { Render(state, &kPng, "page-%02d.png"); }
void BM_RenderJobToPdf(benchmark::State& state) { Render(state, &kPdf, "job.pdf"); }
BENCHMARK(BM_InterpretJob)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderJobToPng)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderJobToPdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
void BM_WritePngPage(benchmark::State& state) { WritePage(state, kPng, "one-%02d.png"); }
void BM_WritePdfPage(benchmark::State& state) { WritePage(state, kPdf, "one.pdf"); }
BENCHMARK(BM_WritePngPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WritePdfPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The port is closed before the directory with its capture file goes. benchDir is still empty
  // when no benchmark got as far as the setup.
  PrinterPortClose();
  if (!benchDir.empty()) fs::remove_all(benchDir);
  return 0;
}
