// Symbol outlines (L, A, C, F lines after a W/H header) and their drawing
// in eight orientations.
#pragma once
#include <cstdint>
#include <string_view>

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
