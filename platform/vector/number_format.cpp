// cairo writes every number of an SVG or PDF page through snprintf, one
// call per number ("%f" and, for small values, "%.18f", then its own
// trimming), and glibc's general conversion of a double is some two
// thousand instructions: most of the time of a page went there. Nearly all
// of our numbers are exact binary fractions (pixel centres, cairo's 24.8
// fixed point), whose decimal digits are found exactly by integer
// arithmetic. This snprintf does those ("%f", "%.18f", "%.*f"), and the
// integers cairo writes ("%d", "%ld", "%010ld", "%0*x" and the like: object
// numbers, offsets, glyphs), itself; anything else, and every number in a
// locale whose decimal point is not '.', goes to glibc's. The characters are
// the same either way (tests/export holds the two to each other).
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
  // The digits written in place from the right, the decimals two at a time.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char* p = out;
  if (std::signbit(d)) *p++ = '-';
  int wholeDigits = 1;
  for (uint64_t t = whole; t >= 10; t /= 10) ++wholeDigits;
  p += wholeDigits;
  char* w = p;
  do {
    *--w = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (decimals > 0) {
    *p++ = '.';
    int i = kept;
    for (; i >= 2; i -= 2) {
      std::memcpy(p + i - 2, &kPairs[2 * (fraction % 100)], 2);
      fraction /= 100;
    }
    if (i == 1) p[0] = static_cast<char>('0' + fraction);
    p += kept;
    if (decimals > kept) {
      std::memset(p, '0', static_cast<size_t>(decimals - kept));
      p += decimals - kept;
    }
  }
  length = static_cast<size_t>(p - out);
  return true;
}

size_t FormatInteger(uint64_t magnitude, bool negative, bool hex, bool zeroPad, int width, char* out) {
  char digits[24];
  char* const end = digits + sizeof digits;
  char* first = end;
  if (hex) {
    do {
      *--first = "0123456789abcdef"[magnitude & 15];
      magnitude >>= 4;
    } while (magnitude != 0);
  } else {
    first = Digits(magnitude, end);
  }
  const int count = static_cast<int>(end - first) + (negative ? 1 : 0);
  const int pad = width > count ? width - count : 0;
  char* p = out;
  if (!zeroPad) p = static_cast<char*>(std::memset(p, ' ', static_cast<size_t>(pad))) + pad;
  if (negative) *p++ = '-';
  if (zeroPad) p = static_cast<char*>(std::memset(p, '0', static_cast<size_t>(pad))) + pad;
  std::memcpy(p, first, static_cast<size_t>(end - first));
  return static_cast<size_t>(p + (end - first) - out);
}

#if defined(__GLIBC__)
extern "C" int __vsnprintf_chk(char* s, size_t maxlen, int flag, size_t slen, const char* format, va_list ap);

namespace {

bool PointIsDot() {
  const char* point = nl_langinfo(RADIXCHAR);
  return point && point[0] == '.' && point[1] == '\0';
}

// The one conversion a format holds, of the kinds cairo writes:
// "%[0][width|*][l](d|u|x)" and "%[.precision|.*]f".
struct Conversion {
  bool zero = false, starWidth = false, isLong = false;
  int width = 0;
  int precision = -1;   // none; -2: given as an argument
  char kind = 0;
};

bool Parse(const char* f, Conversion& c) {
  if (*f++ != '%') return false;
  if (*f == '0') {
    c.zero = true;
    ++f;
  }
  if (*f == '*') {
    c.starWidth = true;
    ++f;
  }
  for (; *f >= '0' && *f <= '9'; ++f)
    if ((c.width = c.width * 10 + (*f - '0')) > 32) return false;
  if (*f == '.') {
    ++f;
    if (*f == '*') {
      c.precision = -2;
      ++f;
    } else {
      for (c.precision = 0; *f >= '0' && *f <= '9'; ++f)
        if ((c.precision = c.precision * 10 + (*f - '0')) > 18) return false;
    }
  }
  if (*f == 'l') {
    c.isLong = true;
    ++f;
  }
  c.kind = *f++;
  return *f == '\0';
}

// An integer conversion into text (64 bytes), as printf writes it.
bool FormatConversion(const Conversion& c, va_list* ap, char* text, size_t& length) {
  if (c.precision != -1) return false;
  int width = c.width;
  if (c.starWidth) {
    width = va_arg(*ap, int);
    if (width < 0 || width > 32) return false;   // '-' justification: glibc's
  }
  bool negative = false;
  uint64_t magnitude;
  if (c.kind == 'd') {
    const int64_t v = c.isLong ? va_arg(*ap, long) : va_arg(*ap, int);
    negative = v < 0;
    magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  } else {
    magnitude = c.isLong ? va_arg(*ap, unsigned long) : va_arg(*ap, unsigned);
  }
  length = FormatInteger(magnitude, negative, c.kind == 'x', c.zero, width, text);
  return true;
}

}  // namespace

extern "C" int __snprintf_chk(char* s, size_t maxlen, int flag, size_t slen, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  char text[64];
  size_t length = 0;
  bool done = false;
  Conversion c;
  if (slen >= maxlen && Parse(format, c)) {   // otherwise glibc's reports the overflow
    va_list copy;
    va_copy(copy, ap);
    if (c.kind == 'd' || c.kind == 'u' || c.kind == 'x') {
      done = FormatConversion(c, &copy, text, length);
    } else if (c.kind == 'f' && !c.zero && !c.starWidth && c.width == 0 && !c.isLong) {
      const int decimals = c.precision == -1 ? 6 : c.precision == -2 ? va_arg(copy, int) : c.precision;
      const double d = va_arg(copy, double);
      done = decimals >= 0 && decimals <= 18 && PointIsDot() && FormatExactFixed(d, decimals, text, length);
    }
    va_end(copy);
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
