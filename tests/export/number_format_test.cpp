// The quick writing of cairo's numbers against the C library's printf,
// over the numbers a page holds (multiples of 1/256) at every precision.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/vector/number_format.h"

namespace {

std::string Quick(double d, int decimals, bool& done) {
  char out[64];
  size_t length = 0;
  done = FormatExactFixed(d, decimals, out, length);
  return done ? std::string(out, length) : std::string();
}

std::string Printf(double d, int decimals) {
  char out[128];
  std::snprintf(out, sizeof out, "%.*f", decimals, d);
  return out;
}

TEST(NumberFormat, ExactFractionsAreWrittenAsPrintfWritesThem) {
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.0, 640.0, 479.5, 595.28125, 0.00390625, 0.0078125,
                                -0.0078125, 0.99609375, 9.99609375, 2147483647.99609375, -2147483647.0};
  std::mt19937_64 random(11);
  for (int i = 0; i < 20000; ++i) {
    const int64_t k = static_cast<int64_t>(random() % (int64_t(1) << (i % 2 ? 20 : 39))) - (int64_t(1) << 18);
    values.push_back(static_cast<double>(k) / 256.0);
  }
  int compared = 0;
  for (const double d : values) {
    for (int decimals = 0; decimals <= 18; ++decimals) {
      bool done = false;
      const std::string got = Quick(d, decimals, done);
      ASSERT_TRUE(done) << d;
      ASSERT_EQ(got, Printf(d, decimals)) << "decimals " << decimals;
      ++compared;
    }
  }
  EXPECT_GT(compared, 300000);
}

TEST(NumberFormat, OtherNumbersAreLeftToPrintf) {
  for (const double d : {0.1, 34.901961, 1.0 / 3.0, 1.0 / 512.0, 2147483648.0, -1e300, 1e-20}) {
    bool done = true;
    Quick(d, 6, done);
    EXPECT_FALSE(done) << d;
  }
  bool done = true;
  Quick(0.5, 19, done);
  EXPECT_FALSE(done);
}

}  // namespace
