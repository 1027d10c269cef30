// Replays through the fuzz targets' entry points the inputs that once made
// them fail (tests/fuzz_corpus/NAME/) and their seed inputs (fuzz/seeds/NAME/).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_inputs.h"
#include "tests/support/paths.h"

namespace {

using fuzz::Target;
using fuzz::kTargets;

// Runs each fuzz target over its stored files as one parameterised test. InputsIn yields sorted
// paths, since directory order is unspecified, and the test passes each file's bytes to the
// target's entry, which must return true.
std::vector<std::string> InputsIn(const std::string& dir) {
  std::vector<std::string> files;
  std::error_code ec;
  // With the error code, a directory that can't be opened yields an empty list instead of
  // throwing, so a target needs no failure directory.
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.is_regular_file()) files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

class ReplayTest : public ::testing::TestWithParam<Target> {};

TEST_P(ReplayTest, EveryInputPasses) {
  const Target& t = GetParam();
  std::vector<std::string> files = InputsIn(SourcePath("tests/fuzz_corpus/") + t.name);
  const std::vector<std::string> seeds = InputsIn(SourcePath("fuzz/seeds/") + t.name);
  // Seeds are required, or a wrong path would pass with nothing replayed.
  ASSERT_FALSE(seeds.empty()) << t.name;
  files.insert(files.end(), seeds.begin(), seeds.end());
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(t.entry(bytes.data(), bytes.size())) << file;
  }
}

// Target names become test name suffixes, so they must be unique and valid there.
INSTANTIATE_TEST_SUITE_P(Targets, ReplayTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
