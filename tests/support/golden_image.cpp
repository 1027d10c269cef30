/*
 * Compares a rendered image with its stored golden, or rewrites the golden on request, and returns
 * a gtest result that carries the reason. Both images must be readable and equal in size before
 * pixels are compared, so one index serves both buffers.
 */
#include "tests/support/golden_image.h"

#include <cstdio>
#include <cstdlib>

#include "tests/support/paths.h"

::testing::AssertionResult MatchesGolden(const PngImage& actual, const std::string& name) {
  if (!actual.ok()) return ::testing::AssertionFailure() << name << ": no image (" << actual.error << ")";
  std::string golden = SourcePath("tests/golden/" + name + ".png");
  const char* update = std::getenv("KIRV_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites; unset, empty or "0" goes on to compare.
  if (update && std::string(update) == "1") {
    if (!WritePng(golden, actual)) return ::testing::AssertionFailure() << "cannot write " << golden;
    return ::testing::AssertionSuccess() << "wrote " << golden;
  }
  PngImage expected = ReadPng(golden);
  std::string actualPath = BinPath(name + "-ACTUAL.png");
  // Saves the rendered image first, then starts the message that each caller finishes with its
  // reason.
  auto mismatch = [&]() {
    WritePng(actualPath, actual);
    return ::testing::AssertionFailure() << name << " differs from " << golden << "; what was rendered is "
                                         << actualPath << ": ";
  };
  if (!expected.ok()) return mismatch() << "the golden image cannot be read (" << expected.error << ")";
  if (expected.width != actual.width || expected.height != actual.height)
    return mismatch() << actual.width << "x" << actual.height << " against " << expected.width << "x"
                      << expected.height;
  long differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < actual.height; ++y)
    for (int x = 0; x < actual.width; ++x) {
      size_t i = (static_cast<size_t>(y) * actual.width + x) * 3;
      if (actual.rgb[i] == expected.rgb[i] && actual.rgb[i + 1] == expected.rgb[i + 1] &&
          actual.rgb[i + 2] == expected.rgb[i + 2])
        continue;
      // Testing the old count keeps the first position in row order.
      if (differing++ == 0) firstX = x, firstY = y;
    }
  if (differing == 0) {
    // A match removes the picture left by an earlier failure.
    std::remove(actualPath.c_str());
    return ::testing::AssertionSuccess();
  }
  return mismatch() << differing << " pixels differ, the first at (" << firstX << ", " << firstY << ")";
}
