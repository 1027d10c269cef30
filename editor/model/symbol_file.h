// The symbol file format: a header line with the symbol's half sizes, then
// outline lines of fixed columns (L, A, C, F primitives). This is the one
// place that reads their columns; the editor, its print job and the raster
// builder all read them here.
#pragma once
#include <cstdint>
#include <string_view>
#include "common/short_string.h"

using OutlineLine = ShortString<15>;

// A symbol file's first line: halfWidth W in columns 1-3 and halfHeight H
// in columns 4-6, each a number field (blank or malformed: 0). The box a
// drawing places, the raster made for it and the raster printed agree
// because all read it here.
struct SymbolHeader {
  int16_t halfWidth = 0, halfHeight = 0;
};
SymbolHeader ReadSymbolHeader(std::string_view firstLine);
// Why the lines of a symbol file make no symbol: none at all (no header),
// or a negative W or H (no box to place or to raster). nullptr when they
// make one; the text follows the file's name.
const char* SymbolFileProblem(int lineCount, const SymbolHeader& header);

// An outline line's letter (column 1) and its numbers, read from the first
// 15 characters: L X1 Y1 X2 Y2; A X Y start end radius; C X Y radius; F X Y
// (columns 2-4, 5-7, 8-10, 11-13 and 14-15). A line whose letter is not one
// of the four primitives draws nothing and has no numbers.
struct OutlinePrimitive {
  char letter = '\0';
  int16_t n[5] = {};
};
bool IsPrimitive(char letter);
OutlinePrimitive DecodeOutlineLine(std::string_view line);
// What is wrong with an outline line that would draw badly (a negative
// radius, an angle outside 0..360), or nullptr when nothing is.
const char* OutlineLineProblem(std::string_view line);
