// cairo writes every number of an SVG or PDF page through snprintf, one
// call per number ("%f" and, for small values, "%.18f", then its own
// trimming), and glibc's general conversion of a double is some two
// thousand instructions: most of the time of a page went there. Nearly all
// of our numbers are exact binary fractions (pixel centres, cairo's 24.8
// fixed point), whose decimal digits are found exactly by integer
// arithmetic. This snprintf does those ("%f", "%.18f", "%.*f"), and "%d",
// itself; anything else, and every call in a locale whose decimal point is
// not '.', goes to glibc's. The characters are the same either way
// (tests/export holds the two to each other).
//
// It takes the place of the C library's for the whole program because the
// program links it; vector.cpp refers to it so that it is always linked.
// This file includes no <cstdio>, whose fortified declaration would differ.
#include "platform/vector/number_format.h"

#include <langinfo.h>

#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Writes what fits of `text` (a NUL at the end as snprintf puts it) and
// returns its whole length.
int Put(char* s, size_t maxlen, const char* text, size_t length) {
  if (maxlen > 0) {
    const size_t n = length < maxlen - 1 ? length : maxlen - 1;
    std::memcpy(s, text, n);
    s[n] = '\0';
  }
  return static_cast<int>(length);
}

// Digits of v, right to left, ending at `end`; the first digit's position.
char* Digits(uint64_t v, char* end) {
  do {
    *--end = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  return end;
}

}  // namespace

bool FormatExactFixed(double d, int decimals, char* out, size_t& length) {
  if (decimals < 0 || decimals > 18 || !std::isfinite(d)) return false;
  const double a = std::fabs(d);
  if (a >= 2147483648.0) return false;
  const double scaled = a * 256.0;   // exact: a power of two
  if (scaled != std::floor(scaled)) return false;
  // a = k / 256 = k * 390625 / 10^8: eight decimals, exact.
  const uint64_t k = static_cast<uint64_t>(scaled);
  uint64_t whole = k >> 8;
  uint64_t eighths = (k & 255) * 390625;   // the eight decimals as an integer
  uint64_t fraction = eighths;              // the kept decimals, rounded
  const int kept = decimals < 8 ? decimals : 8;
  if (kept < 8) {
    static constexpr uint64_t kPowersOfTen[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    const uint64_t divisor = kPowersOfTen[8 - kept];
    fraction = eighths / divisor;
    const uint64_t rest = eighths % divisor;
    // A tie goes to the even last digit: the fraction's, or the whole's without one.
    const bool odd = ((kept > 0 ? fraction : whole) & 1) != 0;
    if (2 * rest > divisor || (2 * rest == divisor && odd)) ++fraction;
    if (fraction == kPowersOfTen[kept]) {
      fraction = 0;
      ++whole;
    }
  }
  char* p = out;
  if (std::signbit(d)) *p++ = '-';
  char digits[24];
  char* const digitsEnd = digits + sizeof digits;
  const char* first = Digits(whole, digitsEnd);
  std::memcpy(p, first, static_cast<size_t>(digitsEnd - first));
  p += digitsEnd - first;
  if (decimals > 0) {
    *p++ = '.';
    for (int i = kept - 1; i >= 0; --i) {
      p[i] = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    p += kept;
    std::memset(p, '0', static_cast<size_t>(decimals - kept));
    p += decimals - kept;
  }
  length = static_cast<size_t>(p - out);
  return true;
}

#if defined(__GLIBC__)
extern "C" int __vsnprintf_chk(char* s, size_t maxlen, int flag, size_t slen, const char* format, va_list ap);

namespace {

bool PointIsDot() {
  const char* point = nl_langinfo(RADIXCHAR);
  return point && point[0] == '.' && point[1] == '\0';
}

}  // namespace

extern "C" int __snprintf_chk(char* s, size_t maxlen, int flag, size_t slen, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  char text[64];
  size_t length = 0;
  bool done = false;
  if (slen >= maxlen) {   // otherwise glibc's reports the overflow
    if (std::strcmp(format, "%d") == 0) {
      const int v = va_arg(ap, int);
      char* end = text + sizeof text;
      const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(v)) : static_cast<uint64_t>(v);
      char* p = Digits(magnitude, end);
      if (v < 0) *--p = '-';
      length = static_cast<size_t>(end - p);
      std::memmove(text, p, length);
      done = true;
    } else if (std::strcmp(format, "%f") == 0 || std::strcmp(format, "%.18f") == 0 ||
               std::strcmp(format, "%.*f") == 0) {
      va_list copy;
      va_copy(copy, ap);
      const int decimals = format[1] == 'f' ? 6 : format[2] == '*' ? va_arg(copy, int) : 18;
      const double d = va_arg(copy, double);
      va_end(copy);
      done = decimals >= 0 && decimals <= 18 && PointIsDot() && FormatExactFixed(d, decimals, text, length);
    }
  }
  int result;
  if (done) result = Put(s, maxlen, text, length);
  else result = __vsnprintf_chk(s, maxlen, flag, slen, format, ap);
  va_end(ap);
  return result;
}

#endif

// Referred to by vector.cpp, so that this file is linked wherever pages are made.
void VectorNumberFormatLinked() {}
