// SVG and PDF: the redraw's primitives go to a target that draws each on the
// framebuffer, as the editor does, and puts the same geometry on a vector
// page. The framebuffer is kept because a flood fill is bounded by every
// ink pixel on the screen: the page gets exactly the pixels the fill
// painted there, as rectangle runs.
#include <algorithm>

#include "editor/render/draw_target.h"
#include "editor/render/schematic_drawing.h"
#include "export/export_internal.h"
#include "platform/graphics/graphics.h"
#include "platform/vector/vector.h"

namespace {

struct VectorTarget {
  VectorPage* page = nullptr;
  VectorRgb ink;
  std::vector<FillSpan> spans;
  std::vector<Stroke> strokes;
};

// Pixel (x, y) is the unit square from (x, y); its centre is at + 0.5.
constexpr double kCentre = 0.5;

void TargetLine(void* c, int x1, int y1, int x2, int y2) {
  auto* t = static_cast<VectorTarget*>(c);
  Line(x1, y1, x2, y2);
  VectorLine(t->page, x1 + kCentre, y1 + kCentre, x2 + kCentre, y2 + kCentre, 1, t->ink);
}

void TargetCircle(void* c, int x, int y, int radius) {
  auto* t = static_cast<VectorTarget*>(c);
  Circle(x, y, radius);
  if (radius == 0) VectorLine(t->page, x + kCentre, y + kCentre, x + kCentre, y + kCentre, 1, t->ink);
  else VectorCircle(t->page, x + kCentre, y + kCentre, radius, 1, t->ink);
}

void TargetArc(void* c, int x, int y, int startDeg, int endDeg, int radius) {
  auto* t = static_cast<VectorTarget*>(c);
  Arc(x, y, startDeg, endDeg, radius);
  if (radius == 0) VectorLine(t->page, x + kCentre, y + kCentre, x + kCentre, y + kCentre, 1, t->ink);
  else VectorArc(t->page, x + kCentre, y + kCentre, radius, startDeg, endDeg, 1, t->ink);
}

void TargetFill(void* c, int x, int y) {
  auto* t = static_cast<VectorTarget*>(c);
  PutPixel(x, y, 0);
  SetFillColour(15);
  t->spans.clear();
  FloodFill(x, y, 15, &t->spans);
  // Runs of equal rows become one rectangle, the others rows of their own.
  std::sort(t->spans.begin(), t->spans.end(), [](const FillSpan& a, const FillSpan& b) {
    return a.x1 != b.x1 ? a.x1 < b.x1 : a.x2 != b.x2 ? a.x2 < b.x2 : a.y < b.y;
  });
  for (size_t i = 0; i < t->spans.size();) {
    const FillSpan& s = t->spans[i];
    size_t j = i + 1;
    while (j < t->spans.size() && t->spans[j].x1 == s.x1 && t->spans[j].x2 == s.x2 &&
           t->spans[j].y == s.y + static_cast<int>(j - i))
      ++j;
    const int rows = static_cast<int>(j - i);
    if (rows == 1) VectorFillRow(t->page, s.x1, s.y, s.x2 - s.x1 + 1, t->ink);
    else VectorFillRectangle(t->page, s.x1, s.y, s.x2 - s.x1 + 1, rows, t->ink);
    i = j;
  }
}

void TargetText(void* c, int x, int y, std::string_view text) {
  auto* t = static_cast<VectorTarget*>(c);
  SetFont(Font::Stroked, 4);
  OutTextXY(x, y, text);
  t->strokes.clear();
  StrokedTextStrokes(x, y, text, 4, t->strokes);
  for (const Stroke& s : t->strokes)
    VectorLine(t->page, s.x1 + kCentre, s.y1 + kCentre, s.x2 + kCentre, s.y2 + kCentre, 1, t->ink);
  // The letters' cells: 6 pixels a character, capitals from 2 rows down.
  VectorInvisibleText(t->page, x, y + 1, 6.0 * static_cast<double>(text.size()), 9, text);
}

}  // namespace

int ExportVector(const std::string& title, const ExportRequest& request, std::vector<uint8_t>& output,
                 std::string& message) {
  // The colours first: the screen's registers as the editor sets them.
  PrepareExportScreen();
  uint8_t ink[3], background[3];
  ExportInkAndBackground(request.paper, ink, background);

  VectorSheet sheet;
  if (request.pdfSheet == PdfSheet::Letter) {
    sheet.sheetWidth = 792;
    sheet.sheetHeight = 612;
  } else {
    sheet.sheetWidth = 841.89;
    sheet.sheetHeight = 595.28;
  }
  // A point a pixel, centred on whole points: fits A4 and Letter landscape.
  sheet.offsetX = static_cast<int>((sheet.sheetWidth - kScreenWidth) / 2);
  sheet.offsetY = static_cast<int>((sheet.sheetHeight - kScreenHeight) / 2);
  std::string error;
  VectorPage* page = VectorOpen(request.format == ExportFormat::Pdf ? VectorFormat::Pdf : VectorFormat::Svg,
                                kScreenWidth, kScreenHeight, sheet, title, error);
  if (!page) {
    message = "cannot start the page: " + error;
    return kExportCannotWrite;
  }
  VectorTarget target;
  target.page = page;
  target.ink = {ink[0], ink[1], ink[2]};
  VectorFillRectangle(page, 0, 0, kScreenWidth, kScreenHeight, {background[0], background[1], background[2]});
  const DrawTarget draw{&target, TargetLine, TargetCircle, TargetArc, TargetFill, TargetText};
  SetDrawTarget(&draw);
  DrawSchematic();
  SetDrawTarget(nullptr);
  if (!VectorFinish(page, output, error)) {
    message = "cannot make the page: " + error;
    return kExportCannotWrite;
  }
  return kExportOk;
}
