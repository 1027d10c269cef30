// Drawing symbol outlines on the framebuffer in eight orientations.
#pragma once
#include <cstdint>
#include <string_view>

// Draws symbol k (1..N) of the library with its box's top-left at (x, y);
// a non-zero originOverride puts the origin at (x + v, y + v) instead.
// A k outside the library, or an entry whose lines are not in the table,
// draws nothing.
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
