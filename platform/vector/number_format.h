// The numbers of cairo's pages, written quickly (number_format.cpp).
#pragma once
#include <cstddef>
#include <cstdint>

// d with `decimals` (0 to 18) digits after the point into `out` (64
// bytes), character for character as printf's "%.*f" writes it in the C
// locale, when d is a multiple of 1/256 below 2^31 in size; false, with
// nothing written, otherwise.
bool FormatExactFixed(double d, int decimals, char* out, size_t& length);

// An integer as printf's "%d" (with `negative`), "%u" or "%x" (`hex`)
// writes it, padded to `width` (up to 32) with spaces or zeros, into `out`
// (64 bytes); its length.
size_t FormatInteger(uint64_t magnitude, bool negative, bool hex, bool zeroPad, int width, char* out);

// Referred to by vector.cpp, so that the quick snprintf is linked wherever
// pages are made.
void VectorNumberFormatLinked();
// Likewise page_deflate.cpp's deflateInit_, deflate and deflateEnd, which
// compress cairo's streams, and cairo_printf.cpp's stand-in for cairo's printf.
void VectorDeflateLinked();
void VectorStreamPrintfLinked();
