// The numbers of cairo's pages, written quickly (number_format.cpp).
#pragma once
#include <cstddef>

// d with `decimals` (0 to 18) digits after the point into `out` (64
// bytes), character for character as printf's "%.*f" writes it in the C
// locale, when d is a multiple of 1/256 below 2^31 in size; false, with
// nothing written, otherwise.
bool FormatExactFixed(double d, int decimals, char* out, size_t& length);

// Referred to by vector.cpp, so that the quick snprintf is linked wherever
// pages are made.
void VectorNumberFormatLinked();
// Likewise page_deflate.cpp's deflateInit_, deflate and deflateEnd, which
// compress cairo's streams.
void VectorDeflateLinked();
