// The whole headless editor, start to end: it loads the full drawing of
// print_drawing.h (500 records) from a file, prints it, ejects the page and
// quits, with the printer a capture file, pdf: or png:. Real time of the
// process, from its start to its exit.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/print_drawing.h"
#include "editor/model/schematic_file.h"
#include "editor/model/schematic_table.h"
#include "platform/printer/printer_port.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using print_bench::benchDir;

fs::path runDir;   // the distribution and DRAWING.krv
fs::path script;

// A click where the editor's tests click (tests/support/editor_harness.h).
std::string Click(int x, int y) {
  // Click(90, 15) gives "move 90 15", "wait 200", "click left 90 15", "wait 300", one to a line.
  std::string at = std::to_string(x) + " " + std::to_string(y);
  return "move " + at + "\nwait 200\nclick left " + at + "\nwait 300\n";
}

// Builds the drawing in this process through SetUp, then saves it beside a copy of the
// distribution for the editor to load. A filled runDir marks the work as begun, so later
// benchmarks reuse it.
bool Prepare(benchmark::State& state) {
  if (!runDir.empty()) return true;
  if (!print_bench::SetUp(state)) return false;
  // The remainder keeps the name to six characters at most: process 1234567 gets R34567. Numbers
  // can therefore recur, and the copy below overwrites files already there.
  runDir = fs::temp_directory_path() / "KIRVBNCH" / ("R" + std::to_string(getpid() % 100000));
  fs::create_directories(runDir);
  for (const auto& e : fs::directory_iterator(KIRV_DIST_DIR))
    if (e.is_regular_file()) fs::copy_file(e.path(), runDir / e.path().filename(), fs::copy_options::overwrite_existing);
  // Clears a capture file that came with the copy or was left in the directory; a missing one is
  // no error.
  fs::remove(runDir / "LPT1.PCL");
  const std::vector<uint8_t> drawing = SchematicFileBytes(schematic);
  std::ofstream(runDir / "DRAWING.krv", std::ios::binary)
      .write(reinterpret_cast<const char*>(drawing.data()), static_cast<std::streamsize>(drawing.size()));
  // The script lies next to runDir, not in it, as R34567.txt, so main removes it separately.
  script = runDir.parent_path() / (runDir.filename().string() + ".txt");
  // File, Load, the drawing (twice); Print, Print, "Eject ?" Yes; Quit, Yes.
  std::ofstream(script) << "wait 1000\n" << Click(90, 15) << Click(85, 49) << Click(300, 85) << Click(300, 85)
                        << "wait 2000\n" << Click(430, 15) << Click(295, 204) << "wait 5000\n" << Click(295, 214)
                        << "wait 500\n" << Click(585, 15) << Click(295, 214) << "wait 500\n";
  return true;
}

// Runs the editor once and waits for it. Gives its exit code, -1 when it could not be started, or
// 128 plus the signal that ended it, so signal 11 gives 139.
int RunEditor(const std::string& printer) {
  const std::string program = (runDir / "kirvanto").string();
  std::vector<std::string> env;
  // SetUp put its own KIRV_SCRIPT and KIRV_PRINTER into this process's environment; passed on,
  // they would reach the editor beside the values meant for it.
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("KIRV_", 0) != 0) env.push_back(*e);
  env.push_back("KIRV_DISPLAY=headless");
  env.push_back("KIRV_SCRIPT=" + script.string());
  if (!printer.empty()) env.push_back("KIRV_PRINTER=" + printer);
  std::vector<char*> envp;
  // The pointers are taken only once env is complete, since a growing vector moves its strings.
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child;
  std::string here = fs::current_path().string();
  // The child inherits the working directory, so it is switched just for the spawn and then put
  // back.
  fs::current_path(runDir);
  int e = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
  fs::current_path(here);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error instead of setting errno, and on failure there is no child to
  // wait for.
  if (e != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void Run(benchmark::State& state, const std::string& printer, const std::string& output) {
  if (!Prepare(state)) return;
  for (auto _ : state) {
    if (int code = RunEditor(printer); code != 0) {
      state.SkipWithError(("the editor ended with " + std::to_string(code)).c_str());
      return;
    }
  }
  std::error_code ec;
  state.counters["output bytes"] = static_cast<double>(fs::file_size(runDir / output, ec));
}

// With no printer named, KIRV_PRINTER stays unset and the output is looked for in LPT1.PCL.
void BM_LoadPrintQuitToCaptureFile(benchmark::State& state) { Run(state, "", "LPT1.PCL"); }
void BM_LoadPrintQuitToPdf(benchmark::State& state) { Run(state, "pdf:drawing.pdf", "drawing.pdf"); }
void BM_LoadPrintQuitToPng(benchmark::State& state) { Run(state, "png:page-%02d.png", "page-01.png"); }
// Real time is used because the work happens in a child process, whose processor time is not this
// one's.
BENCHMARK(BM_LoadPrintQuitToCaptureFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadPrintQuitToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadPrintQuitToPng)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrinterPortClose();
  std::error_code ec;
  if (!runDir.empty()) {
    fs::remove_all(runDir, ec);
    // The script has to go first, as the last remove deletes the parent only when it is empty; ec
    // absorbs the refusal otherwise.
    fs::remove(script, ec);
    fs::remove(runDir.parent_path(), ec);   // when no other run is there
  }
  if (!benchDir.empty()) fs::remove_all(benchDir, ec);
  return 0;
}
