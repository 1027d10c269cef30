// SVG and PDF: the redraw's primitives go to a target that draws each on the
// framebuffer, as the editor does, and puts the same geometry on a vector
// page. The framebuffer is kept because a flood fill is bounded by every
// ink pixel on the screen: the page gets exactly the pixels the fill
// painted there, as rectangle runs.
#include <algorithm>
#include <string>
#include <unordered_map>

#include "editor/render/draw_target.h"
#include "editor/render/schematic_drawing.h"
#include "export/export_internal.h"
#include "platform/graphics/graphics.h"
#include "platform/vector/vector.h"

namespace {

// A symbol's outline and a letter's strokes are put on the page once, as a
// group, and placed again wherever they recur: the writers spell out every
// number of a path, and most of a drawing is the same few symbols and letters.
struct VectorTarget {
  VectorPage* page = nullptr;
  VectorRgb ink;
  std::vector<FillSpan> spans;
  std::vector<Stroke> strokes;
  // The symbol being drawn: its primitives go into a new group (`out`), or
  // nowhere when its group is on the page already.
  VectorPage* out = nullptr;
  bool placedAgain = false;
  int key = 0;
  int group = -1;
  int originX = 0, originY = 0;
  std::unordered_map<int, int> symbolGroups;   // k * 256 + orientation
  std::string fillKey;   // a fill's rows about the symbol's origin
  std::unordered_map<std::string, int> fillGroups;
  int glyphGroups[256];
  bool glyphKnown[256] = {};
};

// Pixel (x, y) is the unit square from (x, y); its centre is at + 0.5.
constexpr double kCentre = 0.5;

VectorPage* OutlinePage(VectorTarget* t) { return t->out ? t->out : t->page; }

void TargetLine(void* c, int x1, int y1, int x2, int y2) {
  auto* t = static_cast<VectorTarget*>(c);
  Line(x1, y1, x2, y2);
  if (t->placedAgain) return;
  const double ox = kCentre - t->originX, oy = kCentre - t->originY;
  VectorLine(OutlinePage(t), x1 + ox, y1 + oy, x2 + ox, y2 + oy, 1, t->ink);
}

void TargetCircle(void* c, int x, int y, int radius) {
  auto* t = static_cast<VectorTarget*>(c);
  Circle(x, y, radius);
  if (t->placedAgain) return;
  const double cx = x + kCentre - t->originX, cy = y + kCentre - t->originY;
  if (radius == 0) VectorLine(OutlinePage(t), cx, cy, cx, cy, 1, t->ink);
  else VectorCircle(OutlinePage(t), cx, cy, radius, 1, t->ink);
}

void TargetArc(void* c, int x, int y, int startDeg, int endDeg, int radius) {
  auto* t = static_cast<VectorTarget*>(c);
  Arc(x, y, startDeg, endDeg, radius);
  if (t->placedAgain) return;
  const double cx = x + kCentre - t->originX, cy = y + kCentre - t->originY;
  if (radius == 0) VectorLine(OutlinePage(t), cx, cy, cx, cy, 1, t->ink);
  else VectorArc(OutlinePage(t), cx, cy, radius, startDeg, endDeg, 1, t->ink);
}

// A fill is bounded by whatever ink is on the screen around it, so it is
// never part of a symbol's group; but the same symbol mostly fills the same
// pixels about its origin, and the fill is a group of its own, kept under
// those pixels.
void TargetFill(void* c, int x, int y) {
  auto* t = static_cast<VectorTarget*>(c);
  PutPixel(x, y, 0);
  SetFillColour(15);
  t->spans.clear();
  FloodFill(x, y, 15, &t->spans);
  std::sort(t->spans.begin(), t->spans.end(), [](const FillSpan& a, const FillSpan& b) {
    return a.x1 != b.x1 ? a.x1 < b.x1 : a.x2 != b.x2 ? a.x2 < b.x2 : a.y < b.y;
  });
  t->fillKey.clear();
  for (const FillSpan& s : t->spans) {
    for (const int v : {s.x1 - t->originX, s.x2 - t->originX, s.y - t->originY}) {
      for (int b = 0; b < 4; ++b) t->fillKey.push_back(static_cast<char>(v >> (8 * b)));
    }
  }
  if (const auto known = t->fillGroups.find(t->fillKey); known != t->fillGroups.end()) {
    VectorPlaceGroup(t->page, known->second, t->originX, t->originY);
    return;
  }
  VectorPage* g = VectorOpenGroup(t->page);
  // Runs of equal rows become one rectangle, the others rows of their own.
  for (size_t i = 0; i < t->spans.size();) {
    const FillSpan& s = t->spans[i];
    size_t j = i + 1;
    while (j < t->spans.size() && t->spans[j].x1 == s.x1 && t->spans[j].x2 == s.x2 &&
           t->spans[j].y == s.y + static_cast<int>(j - i))
      ++j;
    const int rows = static_cast<int>(j - i);
    const int fx = s.x1 - t->originX, fy = s.y - t->originY;
    if (rows == 1) VectorFillRow(g, fx, fy, s.x2 - s.x1 + 1, t->ink);
    else VectorFillRectangle(g, fx, fy, s.x2 - s.x1 + 1, rows, t->ink);
    i = j;
  }
  const int id = VectorCloseGroup(g);
  t->fillGroups.emplace(t->fillKey, id);
  VectorPlaceGroup(t->page, id, t->originX, t->originY);
}

void TargetBeginSymbol(void* c, int16_t k, char orientation, int x, int y) {
  auto* t = static_cast<VectorTarget*>(c);
  t->originX = x;
  t->originY = y;
  t->key = k * 256 + static_cast<unsigned char>(orientation);
  const auto known = t->symbolGroups.find(t->key);
  if (known != t->symbolGroups.end()) {
    t->placedAgain = true;
    t->group = known->second;
  } else {
    t->out = VectorOpenGroup(t->page);
  }
}

void TargetEndSymbol(void* c) {
  auto* t = static_cast<VectorTarget*>(c);
  if (t->out) t->group = t->symbolGroups[t->key] = VectorCloseGroup(t->out);
  VectorPlaceGroup(t->page, t->group, t->originX, t->originY);
  t->out = nullptr;
  t->placedAgain = false;
  t->group = -1;
  t->originX = t->originY = 0;
}

// A letter's strokes about its own corner. A stroke starts with a dot that
// the line from it covers; the dot is drawn only where no line follows.
int GlyphGroup(VectorTarget* t, unsigned char code) {
  if (t->glyphKnown[code]) return t->glyphGroups[code];
  t->strokes.clear();
  const char one = static_cast<char>(code);
  StrokedTextStrokes(0, 0, std::string_view(&one, 1), 4, t->strokes);
  VectorPage* g = VectorOpenGroup(t->page);
  for (size_t i = 0; i < t->strokes.size(); ++i) {
    const Stroke& s = t->strokes[i];
    const bool dot = s.x1 == s.x2 && s.y1 == s.y2;
    if (dot && i + 1 < t->strokes.size() && t->strokes[i + 1].x1 == s.x1 && t->strokes[i + 1].y1 == s.y1) continue;
    VectorLine(g, s.x1 + kCentre, s.y1 + kCentre, s.x2 + kCentre, s.y2 + kCentre, 1, t->ink);
  }
  t->glyphKnown[code] = true;
  return t->glyphGroups[code] = VectorCloseGroup(g);
}

void TargetText(void* c, int x, int y, std::string_view text) {
  auto* t = static_cast<VectorTarget*>(c);
  SetFont(Font::Stroked, 4);
  OutTextXY(x, y, text);
  // 6 pixels a character at size 4.
  for (size_t i = 0; i < text.size(); ++i)
    VectorPlaceGroup(t->page, GlyphGroup(t, static_cast<unsigned char>(text[i])), x + 6 * static_cast<int>(i), y);
  // The letters' cells: capitals from 2 rows down.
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
  const DrawTarget draw{&target, TargetLine, TargetCircle, TargetArc, TargetFill, TargetText, TargetBeginSymbol,
                        TargetEndSymbol};
  SetDrawTarget(&draw);
  DrawSchematic();
  SetDrawTarget(nullptr);
  if (!VectorFinish(page, output, error)) {
    message = "cannot make the page: " + error;
    return kExportCannotWrite;
  }
  return kExportOk;
}
