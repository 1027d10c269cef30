// The quick writing of cairo's numbers against the C library's printf,
// over the numbers a page holds (multiples of 1/256) at every precision.
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/vector/number_format.h"

namespace {

// Compares FormatExactFixed and the program's __snprintf_chk with the C library's formatting, as
// text. Quick passes on the formatter's verdict through done and returns an empty string when it
// declined, so done has to be checked before the text means anything. Ours and Glibcs append the
// returned count after a bar, so a wrong return value fails just as wrong characters do.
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
    // Odd rounds draw k below 2^20 and even ones below 2^39; taking off 2^18 makes some negative.
    // Divided by 256, the values run from -1024 to just under 3072, or to just under 2^31 - 1024.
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
  // 15 listed and 20000 random values at 19 precisions make 380285 comparisons.
  EXPECT_GT(compared, 300000);
}

TEST(NumberFormat, OtherNumbersAreLeftToPrintf) {
  for (const double d : {0.1, 34.901961, 1.0 / 3.0, 1.0 / 512.0, 2147483648.0, -1e300, 1e-20}) {
    // Starts true so that the check fails unless the formatter itself clears it.
    bool done = true;
    Quick(d, 6, done);
    EXPECT_FALSE(done) << d;
  }
  bool done = true;
  Quick(0.5, 19, done);
  EXPECT_FALSE(done);
}

// The program's snprintf (what cairo's calls reach) and the C library's own.
extern "C" int __snprintf_chk(char* s, size_t maxlen, int flag, size_t slen, const char* format, ...);

template <typename... Args>
std::string Ours(const char* format, Args... args) {
  char out[128];
  const int n = __snprintf_chk(out, sizeof out, 1, sizeof out, format, args...);
  return std::string(out) + "|" + std::to_string(n);
}

std::string Glibcs(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  char out[128];
  const int n = std::vsnprintf(out, sizeof out, format, ap);
  va_end(ap);
  return std::string(out) + "|" + std::to_string(n);
}

TEST(NumberFormat, IntegersAreWrittenAsPrintfWritesThem) {
  const std::vector<long> values = {0, 1, -1, 7, 42, -42, 255, 256, 4095, 65535, 123456789, -123456789,
                                    INT_MAX, INT_MIN, 4294967295L, LONG_MAX, LONG_MIN};
  int compared = 0;
  for (const char* format : {"%d", "%u", "%x", "%02x", "%04x", "%5d", "%05d", "%ld", "%lu", "%lx", "%010ld", "%12ld"}) {
    for (const long v : values) {
      SCOPED_TRACE(std::string(format) + " " + std::to_string(v));
      // The argument's type must match the format's length modifier, so formats without an l get
      // an int. The cast narrows: 4294967295 is then compared as -1.
      if (std::string(format).find('l') != std::string::npos) EXPECT_EQ(Ours(format, v), Glibcs(format, v));
      else EXPECT_EQ(Ours(format, static_cast<int>(v)), Glibcs(format, static_cast<int>(v)));
      ++compared;
    }
  }
  // A width given as an argument, as cairo writes a glyph's number.
  for (const int width : {0, 1, 2, 4, 8})
    for (const long v : {0L, 5L, 0xabcL, 0xffffL})
      EXPECT_EQ(Ours("%0*x", width, static_cast<int>(v)), Glibcs("%0*x", width, static_cast<int>(v))) << width << " " << v;
  // 12 formats times 17 values give 204; the width loop above is not counted.
  EXPECT_GT(compared, 150);
}

}  // namespace
