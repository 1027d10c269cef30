// cairo writes every operator of an SVG or PDF page through its own printf
// (_cairo_output_stream_printf), which hands each number to the C library:
// its locale's decimal point asked for, snprintf called (once, or twice for
// small values), the text measured and trimmed. With cairo linked from its
// archive, the link takes this function in its place (--wrap): the same
// pieces written to the stream in the same order, each number's characters
// the same (tests/export holds the two to each other), the exact binary
// fractions of our pages written by FormatExactFixed and the integers by
// FormatInteger. In a locale whose decimal point is not '.', cairo's own
// does the work.
#include "platform/vector/number_format.h"

#if defined(KIRV_CAIRO_FROM_ARCHIVE)
#include <langinfo.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// cairo's own, inside its archive.
extern "C" {
struct _cairo_output_stream;
void _cairo_output_stream_write(_cairo_output_stream* stream, const void* data, size_t length);
void _cairo_output_stream_vprintf(_cairo_output_stream* stream, const char* format, va_list ap);
int _cairo_output_stream_get_status(_cairo_output_stream* stream);
}

namespace {

constexpr size_t kBuffer = 512;   // cairo's: where a piece is split

// d with `decimals` digits after the point, as "%.*f" writes it.
void Fixed(char* buffer, double d, int decimals) {
  size_t length = 0;
  if (FormatExactFixed(d, decimals, buffer, length)) buffer[length] = '\0';
  else std::snprintf(buffer, kBuffer, "%.*f", decimals, d);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A double as cairo writes it: three decimals for "%g"; for "%f" six, or
// six significant ones below 0.1; trailing zeros and a bare point dropped;
// no minus on zero.
void DoubleText(char* buffer, double d, bool limited) {
  if (d == 0.0) d = 0.0;
  if (limited) {
    Fixed(buffer, d, 3);
  } else if (std::fabs(d) >= 0.1) {
    Fixed(buffer, d, 6);
  } else {
    Fixed(buffer, d, 18);
    const char* p = buffer;
    if (*p == '+' || *p == '-') ++p;
    while (IsDigit(*p)) ++p;
    if (*p == '.') ++p;
    int zeros = 0;
    while (*p++ == '0') ++zeros;
    if (zeros + 6 < 18) Fixed(buffer, d, zeros + 6);
  }
  char* p = buffer;
  if (*p == '+' || *p == '-') ++p;
  while (IsDigit(*p)) ++p;
  if (*p == '.') {
    char* last = p + std::strlen(p + 1);
    for (; *last == '0'; --last) *last = '\0';
    if (*last == '.') *last = '\0';
  }
}

}  // namespace

extern "C" void __wrap__cairo_output_stream_printf(_cairo_output_stream* stream, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  const char* point = nl_langinfo(RADIXCHAR);
  if (!point || point[0] != '.' || point[1] != '\0') {
    _cairo_output_stream_vprintf(stream, format, ap);
    va_end(ap);
    return;
  }
  if (_cairo_output_stream_get_status(stream) != 0) {
    va_end(ap);
    return;
  }
  // As cairo's: the literal characters gather after the last conversion's
  // text and go out with it when the next conversion starts.
  char buffer[kBuffer];
  char* p = buffer;
  for (const char* f = format; *f != '\0';) {
    if (p == buffer + kBuffer) {
      _cairo_output_stream_write(stream, buffer, kBuffer);
      p = buffer;
    }
    if (*f != '%') {
      *p++ = *f++;
      continue;
    }
    const char* start = f++;
    const bool zero = *f == '0';
    if (zero) ++f;
    const bool starWidth = *f == '*';
    if (starWidth) ++f;
    int width = 0;
    for (; IsDigit(*f); ++f) width = width * 10 + (*f - '0');
    const bool isLong = *f == 'l';
    if (isLong) ++f;
    _cairo_output_stream_write(stream, buffer, static_cast<size_t>(p - buffer));
    const char kind = *f;
    size_t length = 0;
    switch (kind) {
      case '%': buffer[0] = '%'; length = 1; break;
      case 'd': case 'u': case 'x': case 'o': case 'X': {
        if (starWidth) width = va_arg(ap, int);
        const long v = isLong ? va_arg(ap, long) : static_cast<long>(va_arg(ap, int));
        if (kind != 'o' && kind != 'X' && width >= 0 && width <= 32) {
          const bool negative = kind == 'd' && v < 0;
          const uint64_t magnitude = kind == 'd' ? (negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v))
                                     : isLong    ? static_cast<uint64_t>(static_cast<unsigned long>(v))
                                                 : static_cast<uint64_t>(static_cast<unsigned>(v));
          length = FormatInteger(magnitude, negative, kind == 'x', zero, width, buffer);
        } else {
          // Octal, capitals and wide or left-justified widths: the C library's.
          char one[32];
          const size_t n = static_cast<size_t>(f - start + 1);
          if (n >= sizeof one) break;
          std::memcpy(one, start, n);
          one[n] = '\0';
          const int written = starWidth ? (isLong ? std::snprintf(buffer, kBuffer, one, width, v)
                                                  : std::snprintf(buffer, kBuffer, one, width, static_cast<int>(v)))
                                        : (isLong ? std::snprintf(buffer, kBuffer, one, v)
                                                  : std::snprintf(buffer, kBuffer, one, static_cast<int>(v)));
          length = written < 0 ? 0 : std::strlen(buffer);
        }
        break;
      }
      case 's': {   // written as it is, however long
        const char* s = va_arg(ap, const char*);
        _cairo_output_stream_write(stream, s, std::strlen(s));
        break;
      }
      case 'f': case 'g':
        DoubleText(buffer, va_arg(ap, double), kind == 'g');
        length = std::strlen(buffer);
        break;
      case 'c': buffer[0] = static_cast<char>(va_arg(ap, int)); length = buffer[0] != '\0'; break;
      default: break;
    }
    p = buffer + length;
    ++f;
  }
  _cairo_output_stream_write(stream, buffer, static_cast<size_t>(p - buffer));
  va_end(ap);
}

#endif

// Referred to by vector.cpp, so that this file is linked wherever pages are made.
void VectorStreamPrintfLinked() {}
