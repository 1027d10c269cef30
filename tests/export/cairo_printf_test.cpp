// Our stand-in for cairo's printf (platform/vector/cairo_printf.cpp)
// against cairo's own, piece by piece as a stream receives them (cairo's
// line wrapping of a PDF's content sees the pieces): every kind of
// conversion cairo's writers use, numbers exact and not, small and large.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#if defined(KIRV_CAIRO_FROM_ARCHIVE)
// cairo's own, inside its archive (a status is an int).
extern "C" {
struct _cairo_output_stream;
using WriteFunction = int (*)(void* closure, const unsigned char* data, unsigned int length);
using CloseFunction = int (*)(void* closure);
_cairo_output_stream* _cairo_output_stream_create(WriteFunction write, CloseFunction close, void* closure);
int _cairo_output_stream_destroy(_cairo_output_stream* stream);
// These follow the linker's --wrap naming: __real_ reaches the library's own function and __wrap_
// the replacement, so one program can call both.
void __real__cairo_output_stream_printf(_cairo_output_stream* stream, const char* format, ...);
void __wrap__cairo_output_stream_printf(_cairo_output_stream* stream, const char* format, ...);
}

namespace {

// Brackets mark where one write ends: "[ab][c]" and "[abc]" hold the same bytes but compare as
// different. The length is used, not a terminator, so a zero byte is kept. Returning 0 reports
// success to the stream.
int Record(void* closure, const unsigned char* data, unsigned int length) {
  auto* pieces = static_cast<std::string*>(closure);
  *pieces += "[" + std::string(reinterpret_cast<const char*>(data), length) + "]";
  return 0;
}

// What the stream receives from cairo's printf (ours or cairo's), a piece at a time.
template <typename... Args>
std::string Written(bool ours, const char* format, Args... args) {
  std::string pieces;
  _cairo_output_stream* stream = _cairo_output_stream_create(Record, nullptr, &pieces);
  if (ours) __wrap__cairo_output_stream_printf(stream, format, args...);
  else __real__cairo_output_stream_printf(stream, format, args...);
  // The stream is destroyed before pieces is returned, so whatever it writes while closing is
  // recorded too.
  _cairo_output_stream_destroy(stream);
  return pieces;
}

template <typename... Args>
void ExpectSame(const char* format, Args... args) {
  EXPECT_EQ(Written(true, format, args...), Written(false, format, args...)) << format;
}

TEST(CairoPrintf, NumbersAreWrittenAsCairoWritesThem) {
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.0, 640.0, 479.5, 595.28, 841.89, 0.1, -0.1, 0.09999,
                                0.0999999999, 0.00390625, 0.0001234567, -0.0001234567, 1e-5, 1e-20, 1.0 / 3,
                                -2.0 / 3, 7.333333333, 0.34901960784, 123456.789, 2147483648.0, 1e15, 1e300,
                                -1e300, std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  // The fixed seed gives the same numbers on every run, so a failure can be repeated.
  std::mt19937_64 random(5);
  for (int i = 0; i < 3000; ++i) {
    // Multiples of 1/256 from -2048 to just under 2048, which a double holds exactly. The cast to
    // a signed type comes before the subtraction; without it, values under 2^19 would wrap to huge
    // unsigned ones.
    values.push_back(static_cast<double>(static_cast<int64_t>(random() % (1 << 20)) - (1 << 19)) / 256.0);
    // Whole numbers from -50000 to 49999 divided by a power of two up to 2^39, which reaches very
    // small values with long fractions.
    values.push_back(std::ldexp(static_cast<double>(random() % 100000) - 50000, -static_cast<int>(random() % 40)));
  }
  for (const double d : values) {
    SCOPED_TRACE(d);
    ExpectSame("%f", d);
    ExpectSame("%g", d);
    ExpectSame("%g %g m ", d, -d);
    ExpectSame("%f 0 0 %f %f %f cm\n", d, d * 3, 0.5, d);
  }
}

TEST(CairoPrintf, IntegersStringsAndTheRestAreWrittenAsCairoWritesThem) {
  for (const long v : {0L, 1L, -1L, 9L, 42L, -42L, 255L, 65535L, 123456789L, -2147483647L - 1, 2147483647L,
                       4294967295L, -9000000000L}) {
    SCOPED_TRACE(v);
    // Values too wide for an int keep their low 32 bits: 4294967295 becomes -1 and -9000000000
    // becomes -410065408. The %l conversions below still get the full value.
    const int i = static_cast<int>(v);
    ExpectSame("%d", i);
    ExpectSame("%u", i);
    ExpectSame("%x", i);
    ExpectSame("%X", i);
    ExpectSame("%o", i);
    ExpectSame("%02x", i);
    ExpectSame("%04x", i);
    ExpectSame("%5d", i);
    ExpectSame("%05d", i);
    ExpectSame("%ld", v);
    ExpectSame("%lu", v);
    ExpectSame("%lx", v);
    ExpectSame("%010ld", v);
    // The star takes the width from the arguments, ahead of the value. The negative width further
    // down asks printf for left alignment.
    ExpectSame("<%0*x>", 4, i);
    ExpectSame("<%0*x>", 2, i);
    ExpectSame("%*d|", -6, i);
    ExpectSame("%d 0 obj\n<< /Length %d 0 R >>\n", i, i / 2);
  }
  const std::string longText(1500, 'w');
  ExpectSame("/%s %d 0 R\n", "F1", 7);
  ExpectSame("%s", longText.c_str());
  ExpectSame("(%s) %c%c %% done\n", "text", 'T', 'j');
  // Writes a single zero byte, which would be lost if the pieces were handled as C strings.
  ExpectSame("%c", 0);
  ExpectSame(longText.c_str());                       // literal text past cairo's buffer
  // Two long literal runs with a conversion after each, so the pieces must also break alike when a
  // conversion follows a long text.
  ExpectSame((longText + "%d" + longText + "%f").c_str(), 12, 0.25);
  ExpectSame("");
}

}  // namespace

#endif
