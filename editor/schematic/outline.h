// Symbol outlines (L, A, C, F lines after a W/H header) and their drawing
// in eight orientations.
#pragma once
#include <cstdint>
#include <string_view>

// A symbol file's first line: halfWidth W in columns 1-3 and halfHeight H
// in columns 4-6, each a number field (blank or malformed: 0). The editor,
// its print job and the raster builder all read it here, so that the box a
// drawing places, the raster made for it and the raster printed agree.
struct SymbolHeader {
  int16_t halfWidth = 0, halfHeight = 0;
};
SymbolHeader ReadSymbolHeader(std::string_view firstLine);
// Why the lines of a symbol file make no symbol: none at all (no header),
// or a negative W or H (no box to place or to raster). nullptr when they
// make one; the text follows the file's name.
const char* SymbolFileProblem(int lineCount, const SymbolHeader& header);

// R U L D as drawn and turned; r u l d the same, mirrored left to right.
bool IsOrientation(char o);
// Draws symbol k (1..N) with its box's top-left at (x, y); a non-zero
// originOverride puts the origin at (x + v, y + v) instead.
void DrawSymbol(int x, int y, int16_t k, char orientation, int originOverride);

// The same primitive rules on explicit lines, at a scale: symbol point
// (X, Y) lands at origin + scale * the orientation's image of (X, Y), and
// radii are multiplied by scale. Lines use the current thickness (the raster
// builder sets 3 and draws at scale 3 about (200, 200) in orientation R).
struct OutlineDrawing { int originX, originY, scale; char orientation; };
void DrawOutlineLine(const char* line, int length, const OutlineDrawing& d);

// The orientation's image of a symbol point, relative to the origin.
void MapSymbolPoint(char orientation, int x, int y, int& mappedX, int& mappedY);
// The start and end angle an arc from a to b is drawn with in an
// orientation; the end may exceed 360.
void TurnArc(char orientation, int a, int b, int& start, int& end);
// What is wrong with an outline line that would draw badly (a negative
// radius, an angle outside 0..360), or nullptr when nothing is.
const char* OutlineLineProblem(std::string_view line);
