// Vector pages: one page of W x H units drawn as SVG or PDF (cairo behind
// it), for pictures of a drawing that stay sharp at any size. The page is
// built from strokes, filled rectangles and invisible text that a reader
// can still search and copy; it is made in memory and handed back whole.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class VectorFormat { Svg, Pdf };

struct VectorRgb { uint8_t r = 0, g = 0, b = 0; };

// Where the units lie on the sheet. Svg: the sheet is the page, in pixels
// (one unit a pixel; the offsets and unit are ignored). Pdf: a sheet of
// sheetWidth x sheetHeight points, the page's (0, 0) at (offsetX, offsetY)
// points and `unit` points to a unit.
struct VectorSheet {
  double sheetWidth = 0, sheetHeight = 0;
  double offsetX = 0, offsetY = 0;
  double unit = 1;
};

struct VectorPage;
// nullptr with `error` when the page cannot be started. `title` names the
// document (the PDF's title, the SVG's <title>).
VectorPage* VectorOpen(VectorFormat format, int width, int height, const VectorSheet& sheet,
                       std::string_view title, std::string& error);

// Strokes `thickness` units wide in a colour, between exact unit
// coordinates (a pixel's centre is x + 0.5). Lines have square ends, so a
// line from a to b covers what a pixel line from a to b covers.
void VectorLine(VectorPage* page, double x1, double y1, double x2, double y2, double thickness,
                VectorRgb colour);
// Counter-clockwise as seen (0 = +x, 90 = up), from startDeg to endDeg >= startDeg.
void VectorArc(VectorPage* page, double cx, double cy, double radius, double startDeg, double endDeg,
               double thickness, VectorRgb colour);
void VectorCircle(VectorPage* page, double cx, double cy, double radius, double thickness,
                  VectorRgb colour);
void VectorFillRectangle(VectorPage* page, double x, double y, double width, double height,
                         VectorRgb colour);
// The row of unit height from (x, y): a quicker rectangle for pixel runs.
void VectorFillRow(VectorPage* page, double x, double y, double width, VectorRgb colour);
// Text that is not seen but found: its box is (x, y) with the given width
// and height (characters evenly spread over the width). Bytes outside
// 32..126 are taken as spaces.
void VectorInvisibleText(VectorPage* page, double x, double y, double width, double height,
                         std::string_view text);

// A group: primitives drawn once and placed many times (a symbol's
// outline, a letter). The SVG writes it once and places it by reference;
// the PDF makes it a glyph of a font of its own, drawn once and placed as
// text that no search finds (a form would be drawn once too, but cairo's
// PDF writer slows down with every form it places). The group is a page of its own for the
// primitives above (its invisible text is dropped), in units about its own
// (0, 0), of one colour.
VectorPage* VectorOpenGroup(VectorPage* page);
// Ends the group (freeing it) and gives its number on the page, or -1 for
// a group that drew nothing.
int VectorCloseGroup(VectorPage* group);
// The group drawn with its (0, 0) at (x, y) of the page.
void VectorPlaceGroup(VectorPage* page, int group, double x, double y);

// Completes the page into `bytes` and frees it. False with `error`.
bool VectorFinish(VectorPage* page, std::vector<uint8_t>& bytes, std::string& error);
