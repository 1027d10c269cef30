// Executions a second of every fuzz target on one core: each target's entry
// point (fuzz/fuzz_inputs.h) fed its seeds and inputs made from them by
// the kinds of change a fuzzer makes (bytes flipped, inserted, removed, the
// input cut short), the same inputs every run. A coverage-guided run of a
// target makes millions of executions in ten minutes only at thousands a
// second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_inputs.h"
#include "platform/platform.h"

namespace {

using fuzz::Target;
using fuzz::kTargets;

constexpr int kInputs = 256;   // made from the seeds, one set per target

struct Sequence {
  uint32_t state = 1990;
  uint32_t Next(uint32_t below) {
    state = state * 1103515245u + 12345u;
    return below == 0 ? 0 : (state >> 8) % below;
  }
};

std::vector<std::vector<uint8_t>> Seeds(const std::string& name) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(std::string(KIRV_SOURCE_DIR "/fuzz/seeds/") + name, ec))
    if (e.is_regular_file()) files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  std::vector<std::vector<uint8_t>> seeds;
  for (const std::string& f : files) {
    std::ifstream in(f, std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return seeds;
}

std::vector<std::vector<uint8_t>> Inputs(const std::string& name) {
  std::vector<std::vector<uint8_t>> seeds = Seeds(name), inputs = seeds;
  if (seeds.empty()) return inputs;
  Sequence s;
  while (inputs.size() < kInputs) {
    std::vector<uint8_t> in = seeds[s.Next(uint32_t(seeds.size()))];
    for (uint32_t changes = 1 + s.Next(4); changes > 0; --changes) {
      const size_t at = s.Next(uint32_t(in.size() + 1));
      switch (s.Next(4)) {
        case 0: if (at < in.size()) in[at] = uint8_t(in[at] ^ (1u << s.Next(8))); break;
        case 1: in.insert(in.begin() + long(at), uint8_t(s.Next(256))); break;
        case 2: if (at < in.size()) in.erase(in.begin() + long(at)); break;
        default: if (s.Next(4) == 0) in.resize(at); break;
      }
    }
    inputs.push_back(in);
  }
  return inputs;
}

void BM_FuzzTarget(benchmark::State& state, const Target& target) {
  const std::vector<std::vector<uint8_t>> inputs = Inputs(target.name);
  if (inputs.empty()) {
    state.SkipWithError("no seeds");
    return;
  }
  size_t next = 0;
  for (auto _ : state) {
    const std::vector<uint8_t>& in = inputs[next++ % inputs.size()];
    benchmark::DoNotOptimize(target.entry(in.data(), in.size()));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
  SelectBackend("headless");
  for (const Target& t : kTargets)
    benchmark::RegisterBenchmark(("BM_FuzzTarget/" + std::string(t.name)).c_str(), BM_FuzzTarget, t)
        ->MinTime(1.0)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
