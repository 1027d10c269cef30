// The benchmarks' full drawing for printing: 500 records (300 symbols of
// the bundled library in all eight orientations, 150 wires, 50 texts), the
// distribution's rasters, the printer captured to a file, and a headless
// script that answers each "Eject ?" with a right press, taken as "No".
#pragma once
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/printing/printer.h"
#include "editor/model/records.h"
#include "editor/schematic/schematic.h"
#include "editor/schematic/symbol_library.h"
#include "editor/shell/editor_main.h"
#include "editor/ui/pointer.h"
#include "platform/platform.h"
#include "platform/files/dos_files.h"
#include "platform/graphics/graphics.h"

namespace print_bench {

namespace fs = std::filesystem;

struct Sequence {
  uint32_t state = 1990;
  int Next(int below) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 8) % static_cast<uint32_t>(below));
  }
};

// Also the mark that the setup has begun: SetUp does its work only while this is empty. The
// programs delete the directory at their end.
inline fs::path benchDir;

inline bool SetUp(benchmark::State& state) {
  if (!benchDir.empty()) return true;
  benchDir = fs::temp_directory_path() / ("kirv-bench-print-" + std::to_string(getpid()));
  fs::create_directories(benchDir);
  std::ofstream script(benchDir / "answers.txt");
  script << "move 300 400\n";
  // Every job printed asks again, over all iterations and repetitions, hence the long supply of
  // presses.
  for (int i = 0; i < 40000; ++i) script << "click right\nwait 200\n";
  script.close();
  // Both variables are set before the backend is selected and the printer device opened further
  // down.
  setenv("KIRV_SCRIPT", (benchDir / "answers.txt").c_str(), 1);
  setenv("KIRV_PRINTER", (benchDir / "job.pcl").c_str(), 1);
  SelectBackend("headless");
  // The process stays in this directory from here on, so later files are reached through benchDir
  // and not by bare names.
  if (chdir(KIRV_DIST_DIR) != 0) {
    state.SkipWithError("no dist directory");
    return false;
  }
  DosFilesInit();
  ResetGraphicsState();
  outlineTable = new OutlineTable();
  ResetEditor();
  ResetMouse();
  LibraryProblem p = LoadSymbolLibrary();
  if (!p.message.empty()) {
    state.SkipWithError(p.message.c_str());
    return false;
  }
  Sequence s;
  const char* orientations = "RULDruld";
  for (int i = 0; i < 300; ++i) {
    // Symbols are numbered from 1, so the draw covers 1..count.
    int16_t k = static_cast<int16_t>(1 + s.Next(symbolIndex.count));
    // Positions are multiples of 4, x in 0..556 and y in 36..432; the ninth symbol takes the first
    // orientation again.
    AppendElement(SymbolRecord(SymbolNameOf(k).View(), orientations[i % 8], 4 * s.Next(140), 36 + 4 * s.Next(100)));
  }
  for (int i = 0; i < 150; ++i) {
    // Odd turns give horizontal wires and even ones vertical, 75 of each, with lengths from 4 to
    // 120 and so never zero.
    AppendElement(LineRecord(i % 2 ? 'H' : 'V', 4 * s.Next(150), 36 + 4 * s.Next(100), 4 + 4 * s.Next(30)));
  }
  for (int i = 0; i < 50; ++i) AppendElement(TextRecord(4 * s.Next(140), 40 + 4 * s.Next(100), "R" + std::to_string(i)));
  int error = 0;
  if (!OpenPrinterDevice(error)) {
    state.SkipWithError("cannot open the capture file");
    return false;
  }
  return true;
}

}  // namespace print_bench
