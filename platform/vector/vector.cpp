// Vector pages through cairo. Strokes of one style are gathered into one
// path, fills likewise, and strokes that go on from where the last ended
// stay one line: a drawing of thousands of short lines becomes a few paths,
// a small file made in a moment (cairo writes every number through printf).
//
// Searchable text: in the PDF it is set in a font of our own whose glyphs
// draw nothing (cairo writes it as a Type 3 font with the characters'
// Unicode), so a viewer finds and copies the text and shows nothing; cairo
// would turn SVG text into outlines, so the SVG gets real <text> elements,
// fully transparent, added after cairo has written the page.
//
// A PDF's groups (symbols, letters, fills) are the glyphs of a second font
// of ours, whose glyphs draw the group; each glyph maps to a space, which
// text extraction passes over, so the searchable text stays the invisible
// text alone.
#include "platform/vector/vector.h"

#include "platform/vector/number_format.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

struct SvgText {
  double x, y, width, height;
  std::string text;
};

// A path waiting to be stroked or filled: its style and its pieces. There
// is one for each style; pieces of one colour may be drawn in any order, so
// paths wait until a piece of another colour comes (where the order would
// show) or the page ends.
struct PendingPath {
  bool stroke = true;
  VectorRgb colour;
  double thickness = 0;
  bool butt = false;
  bool open = false;   // a current point to go on from
  double lastX = 0, lastY = 0;
  std::vector<double> ops;   // an op code, then its numbers
};

enum Op { kMove, kLine, kArc, kArcNegative, kRectangle, kClose };

}  // namespace

// A group drawn once: its picture (a recording surface, which cairo writes
// once per document and places by reference: an SVG <use>, a PDF form) and
// where the group's (0, 0) lies in it.
struct VectorGroupPicture {
  cairo_surface_t* surface = nullptr;
  std::vector<PendingPath> paths;   // a group spelt out wherever it is placed
  double shiftX = 0, shiftY = 0;
  VectorRgb colour;
  bool oneColour = true;
  bool glyph = false;   // a PDF's group of one colour: a glyph of the drawing's font
  double minX = 0, minY = 0, maxX = 0, maxY = 0;   // its extent, with room for ends and joins
};

struct VectorPlacement {
  int group;
  double x, y;
};

struct VectorPage {
  VectorFormat format = VectorFormat::Svg;
  VectorPage* parent = nullptr;   // a group's page: its primitives wait here
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  std::vector<uint8_t> bytes;
  std::string title;
  std::vector<SvgText> texts;
  std::vector<PendingPath> pending;
  std::vector<VectorGroupPicture> groups;
  std::vector<VectorPlacement> placements;   // drawn after the pending paths, of their colour
  // What waits (pending paths and placements) is of one colour, or of
  // several where a group of several colours was placed.
  bool expandGroups = false;
  bool waiting = false, waitingMixed = false;
  VectorRgb waitingColour;
  // A PDF's groups of one colour are glyphs of a font of the page's own
  // (glyph n: group n, a Type 3 font in the file), placed as text: cairo
  // writes a glyph's strokes once and a placement as two numbers, and one
  // text of many glyphs costs it no more than one stroke.
  cairo_font_face_t* drawingFont = nullptr;
  std::vector<cairo_glyph_t> glyphs;   // waiting, of the waiting colour
  VectorRgb glyphColour;
};

namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// The invisible font: every character is its own glyph, one em wide, with no ink.
cairo_status_t UnicodeToGlyph(cairo_scaled_font_t*, unsigned long unicode, unsigned long* glyph) {
  *glyph = unicode;
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t RenderNothing(cairo_scaled_font_t*, unsigned long, cairo_t*, cairo_text_extents_t* extents) {
  extents->x_advance = 1.0;
  return CAIRO_STATUS_SUCCESS;
}

cairo_font_face_t* InvisibleFont() {
  static cairo_font_face_t* face = nullptr;
  if (!face) {
    face = cairo_user_font_face_create();
    cairo_user_font_face_set_unicode_to_glyph_func(face, UnicodeToGlyph);
    cairo_user_font_face_set_render_glyph_func(face, RenderNothing);
  }
  return face;
}

const cairo_user_data_key_t kDrawingFontPage = {};

void DrawPending(cairo_t* cr, const std::vector<PendingPath>& pending);

// A glyph of the drawing's font: its group, about the glyph's origin; the
// text's colour is the group's.
cairo_status_t RenderGroup(cairo_scaled_font_t* font, unsigned long glyph, cairo_t* cr,
                           cairo_text_extents_t* extents) {
  extents->x_advance = 0;
  const auto* page = static_cast<const VectorPage*>(
      cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(font), &kDrawingFontPage));
  if (!page || glyph >= page->groups.size()) return CAIRO_STATUS_SUCCESS;
  // The glyph's box with room to spare: cairo's own would be the ink as
  // its coarse extents see it, and a reader cuts a glyph at its box.
  const VectorGroupPicture& g = page->groups[glyph];
  extents->x_bearing = g.minX;
  extents->y_bearing = g.minY;
  extents->width = g.maxX - g.minX;
  extents->height = g.maxY - g.minY;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr, 1.5);
  DrawPending(cr, page->groups[glyph].paths);
  return CAIRO_STATUS_SUCCESS;
}

// cairo takes the extent of a text from its glyphs' places and the
// font's size; the drawing's font is as large as a page, so that no glyph
// is cut at the edge of its text.
cairo_status_t InitDrawingFont(cairo_scaled_font_t*, cairo_t*, cairo_font_extents_t* extents) {
  extents->ascent = extents->descent = extents->height = extents->max_x_advance = 1024;
  extents->max_y_advance = 0;
  return CAIRO_STATUS_SUCCESS;
}

std::string PrintableText(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = ' ';
  return s;
}

std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

bool SameColour(VectorRgb a, VectorRgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

void Draw(cairo_t* cr, const PendingPath& path) {
  cairo_new_path(cr);
  const std::vector<double>& o = path.ops;
  for (size_t i = 0; i < o.size();) {
    switch (static_cast<int>(o[i])) {
      case kMove: cairo_move_to(cr, o[i + 1], o[i + 2]); i += 3; break;
      case kLine: cairo_line_to(cr, o[i + 1], o[i + 2]); i += 3; break;
      case kArc:
        cairo_new_sub_path(cr);
        cairo_arc(cr, o[i + 1], o[i + 2], o[i + 3], o[i + 4], o[i + 5]);
        i += 6;
        break;
      case kArcNegative:
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, o[i + 1], o[i + 2], o[i + 3], o[i + 4], o[i + 5]);
        i += 6;
        break;
      case kRectangle: cairo_rectangle(cr, o[i + 1], o[i + 2], o[i + 3], o[i + 4]); i += 5; break;
      default: cairo_close_path(cr); i += 1; break;
    }
  }
  cairo_set_source_rgb(cr, path.colour.r / 255.0, path.colour.g / 255.0, path.colour.b / 255.0);
  if (path.stroke) {
    cairo_set_line_width(cr, path.thickness);
    cairo_set_line_cap(cr, path.butt ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_SQUARE);
    // The arcs are curves already (made at the default tolerance); the
    // stroke's own tolerance only decides how finely the PDF writer
    // flattens them to find the stroke's extent, three times a stroke.
    // Coarser, but under half the width: above that cairo drops the stroke.
    const double tolerance = cairo_get_tolerance(cr);
    cairo_set_tolerance(cr, 0.45 * path.thickness);
    cairo_stroke(cr);
    cairo_set_tolerance(cr, tolerance);
  } else {
    cairo_fill(cr);
  }
}

void DrawPending(cairo_t* cr, const std::vector<PendingPath>& pending) {
  // Fills first: a fill's rows and the strokes around it are of one colour.
  for (const PendingPath& path : pending)
    if (!path.stroke) Draw(cr, path);
  for (const PendingPath& path : pending)
    if (path.stroke) Draw(cr, path);
}

// The waiting glyphs as one text. Each is mapped to a space, which text
// extraction passes over: the drawing's searchable text is the invisible
// text's.
void ShowGlyphs(VectorPage* p) {
  if (p->glyphs.empty()) return;
  const std::string spaces(p->glyphs.size(), ' ');
  std::vector<cairo_text_cluster_t> clusters(p->glyphs.size(), cairo_text_cluster_t{1, 1});
  cairo_save(p->cr);
  cairo_new_path(p->cr);
  cairo_set_font_face(p->cr, p->drawingFont);
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  cairo_set_font_matrix(p->cr, &identity);
  const VectorRgb c = p->glyphColour;
  cairo_set_source_rgb(p->cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
  cairo_show_text_glyphs(p->cr, spaces.data(), static_cast<int>(spaces.size()), p->glyphs.data(),
                         static_cast<int>(p->glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                         cairo_text_cluster_flags_t(0));
  cairo_restore(p->cr);
  p->glyphs.clear();
}

void Flush(VectorPage* p) {
  if (p->parent) return;   // a group's primitives wait for the group's end
  DrawPending(p->cr, p->pending);
  p->pending.clear();
  ShowGlyphs(p);
  for (const VectorPlacement& place : p->placements) {
    const VectorGroupPicture& g = p->groups[static_cast<size_t>(place.group)];
    cairo_set_source_surface(p->cr, g.surface, place.x - g.shiftX, place.y - g.shiftY);
    cairo_paint(p->cr);
  }
  p->placements.clear();
  p->waiting = p->waitingMixed = false;
}

// Whether something of another colour waits: drawn first, where the order
// would show.
bool OtherColourWaits(const VectorPage* p, VectorRgb colour) {
  return p->waiting && (p->waitingMixed || !SameColour(p->waitingColour, colour));
}

// The path that takes a new piece of this style; paths of another colour
// are drawn first.
PendingPath& PathFor(VectorPage* p, bool stroke, VectorRgb colour, double thickness, bool butt) {
  if (OtherColourWaits(p, colour)) Flush(p);
  p->waiting = true;
  p->waitingColour = colour;
  for (PendingPath& path : p->pending)
    if (path.stroke == stroke && (!stroke || (path.thickness == thickness && path.butt == butt))) return path;
  PendingPath& path = p->pending.emplace_back();
  path.stroke = stroke;
  path.colour = colour;
  path.thickness = thickness;
  path.butt = butt;
  return path;
}

void Segment(PendingPath& path, double x1, double y1, double x2, double y2) {
  if (!path.open || path.lastX != x1 || path.lastY != y1) path.ops.insert(path.ops.end(), {kMove, x1, y1});
  path.ops.insert(path.ops.end(), {kLine, x2, y2});
  path.open = true;
  path.lastX = x2;
  path.lastY = y2;
}

double Radians(double degrees) { return degrees * M_PI / 180.0; }

std::string Number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

}  // namespace

VectorPage* VectorOpen(VectorFormat format, int width, int height, const VectorSheet& sheet,
                       std::string_view title, std::string& error) {
  VectorNumberFormatLinked();
  VectorDeflateLinked();
  VectorStreamPrintfLinked();
  auto* p = new VectorPage;
  p->format = format;
  p->title = PrintableText(title);
  p->bytes.reserve(size_t(256) << 10);
  if (format == VectorFormat::Svg) {
    p->surface = cairo_svg_surface_create_for_stream(Append, &p->bytes, width, height);
    if (cairo_surface_status(p->surface) == CAIRO_STATUS_SUCCESS)
      cairo_svg_surface_set_document_unit(p->surface, CAIRO_SVG_UNIT_PX);
  } else {
    p->surface = cairo_pdf_surface_create_for_stream(Append, &p->bytes, sheet.sheetWidth, sheet.sheetHeight);
    if (cairo_surface_status(p->surface) == CAIRO_STATUS_SUCCESS) {
      cairo_pdf_surface_set_metadata(p->surface, CAIRO_PDF_METADATA_TITLE, p->title.c_str());
      cairo_pdf_surface_set_metadata(p->surface, CAIRO_PDF_METADATA_CREATOR, "krvexport");
    }
  }
  if (cairo_surface_status(p->surface) != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(cairo_surface_status(p->surface));
    cairo_surface_destroy(p->surface);
    delete p;
    return nullptr;
  }
  p->cr = cairo_create(p->surface);
  // cairo's PDF writer places a form ever more slowly the more it has
  // placed (it keeps the page's covered area as a region of every piece);
  // a PDF's groups are glyphs instead, or spelt out where of several colours.
  p->expandGroups = format == VectorFormat::Pdf;
  if (format == VectorFormat::Pdf) {
    p->drawingFont = cairo_user_font_face_create();
    cairo_user_font_face_set_init_func(p->drawingFont, InitDrawingFont);
    cairo_user_font_face_set_render_glyph_func(p->drawingFont, RenderGroup);
    cairo_font_face_set_user_data(p->drawingFont, &kDrawingFontPage, p, nullptr);
    cairo_translate(p->cr, sheet.offsetX, sheet.offsetY);
    cairo_scale(p->cr, sheet.unit, sheet.unit);
  }
  cairo_rectangle(p->cr, 0, 0, width, height);
  cairo_clip(p->cr);
  // Joined strokes cover a corner as two square ends would, up to a right
  // angle; sharper corners are cut off rather than drawn out in a spike.
  cairo_set_line_join(p->cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(p->cr, 1.5);
  return p;
}

void VectorLine(VectorPage* p, double x1, double y1, double x2, double y2, double thickness,
                VectorRgb colour) {
  if (x1 == x2 && y1 == y2) {   // a dot: its square, which every renderer draws
    VectorFillRectangle(p, x1 - thickness / 2, y1 - thickness / 2, thickness, thickness, colour);
    return;
  }
  Segment(PathFor(p, true, colour, thickness, false), x1, y1, x2, y2);
}

void VectorArc(VectorPage* p, double cx, double cy, double radius, double startDeg, double endDeg,
               double thickness, VectorRgb colour) {
  PendingPath& path = PathFor(p, true, colour, thickness, false);
  // Counter-clockwise on a page whose y runs down: negative cairo angles.
  path.ops.insert(path.ops.end(), {kArcNegative, cx, cy, radius, Radians(-startDeg), Radians(-endDeg)});
  path.open = false;
}

void VectorCircle(VectorPage* p, double cx, double cy, double radius, double thickness, VectorRgb colour) {
  PendingPath& path = PathFor(p, true, colour, thickness, false);
  path.ops.insert(path.ops.end(), {kArc, cx, cy, radius, 0, 2 * M_PI, kClose});
  path.open = false;
}

void VectorFillRectangle(VectorPage* p, double x, double y, double width, double height, VectorRgb colour) {
  PendingPath& path = PathFor(p, false, colour, 0, false);
  path.ops.insert(path.ops.end(), {kRectangle, x, y, width, height});
}

void VectorFillRow(VectorPage* p, double x, double y, double width, VectorRgb colour) {
  // A row one unit high is a line with butt ends through its middle: half
  // the numbers of a rectangle.
  Segment(PathFor(p, true, colour, 1, true), x, y + 0.5, x + width, y + 0.5);
}

void VectorInvisibleText(VectorPage* p, double x, double y, double width, double height,
                         std::string_view text) {
  const std::string s = PrintableText(text);
  if (p->parent || s.find_first_not_of(' ') == std::string::npos) return;
  if (p->format == VectorFormat::Svg) {
    p->texts.push_back({x, y, width, height, s});
    return;
  }
  cairo_save(p->cr);
  cairo_new_path(p->cr);
  cairo_set_font_face(p->cr, InvisibleFont());
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, width / static_cast<double>(s.size()), height);
  cairo_set_font_matrix(p->cr, &m);
  cairo_move_to(p->cr, x, y + height * 0.8);
  cairo_show_text(p->cr, s.c_str());
  cairo_new_path(p->cr);
  cairo_restore(p->cr);
}

VectorPage* VectorOpenGroup(VectorPage* page) {
  auto* g = new VectorPage;
  g->format = page->format;
  g->parent = page;
  return g;
}

int VectorCloseGroup(VectorPage* g) {
  VectorPage* page = g->parent;
  // The group's extent, with room for square ends and joins.
  double minX = 0, minY = 0, maxX = 0, maxY = 0, margin = 1;
  bool any = false;
  auto cover = [&](double x1, double y1, double x2, double y2) {
    if (!any) {
      minX = x1, minY = y1, maxX = x2, maxY = y2;
      any = true;
    }
    minX = std::fmin(minX, x1), minY = std::fmin(minY, y1);
    maxX = std::fmax(maxX, x2), maxY = std::fmax(maxY, y2);
  };
  VectorGroupPicture picture;
  for (const PendingPath& path : g->pending) {
    if (!SameColour(path.colour, g->pending[0].colour)) picture.oneColour = false;
    margin = std::fmax(margin, 2 * path.thickness + 1);
    const std::vector<double>& o = path.ops;
    for (size_t i = 0; i < o.size();) {
      switch (static_cast<int>(o[i])) {
        case kMove: case kLine: cover(o[i + 1], o[i + 2], o[i + 1], o[i + 2]); i += 3; break;
        case kArc: case kArcNegative:
          cover(o[i + 1] - o[i + 3], o[i + 2] - o[i + 3], o[i + 1] + o[i + 3], o[i + 2] + o[i + 3]);
          i += 6;
          break;
        case kRectangle: cover(o[i + 1], o[i + 2], o[i + 1] + o[i + 3], o[i + 2] + o[i + 4]); i += 5; break;
        default: i += 1; break;
      }
    }
  }
  int id = -1;
  if (any && page->expandGroups) {
    picture.colour = g->pending[0].colour;
    picture.glyph = picture.oneColour;
    picture.minX = std::floor(minX - margin), picture.minY = std::floor(minY - margin);
    picture.maxX = std::ceil(maxX + margin), picture.maxY = std::ceil(maxY + margin);
    picture.paths.swap(g->pending);
    id = static_cast<int>(page->groups.size());
    page->groups.push_back(std::move(picture));
  } else if (any) {
    // The picture starts at (0, 0): cairo places a recording with an origin
    // of its own differently from one writer to the other.
    picture.shiftX = -std::floor(minX - margin);
    picture.shiftY = -std::floor(minY - margin);
    const cairo_rectangle_t extent{0, 0, std::ceil(maxX + margin) + picture.shiftX,
                                   std::ceil(maxY + margin) + picture.shiftY};
    picture.colour = g->pending[0].colour;
    picture.surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extent);
    cairo_t* cr = cairo_create(picture.surface);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, 1.5);
    cairo_translate(cr, picture.shiftX, picture.shiftY);
    DrawPending(cr, g->pending);
    cairo_destroy(cr);
    id = static_cast<int>(page->groups.size());
    page->groups.push_back(picture);
  }
  delete g;
  return id;
}

void VectorPlaceGroup(VectorPage* p, int group, double x, double y) {
  if (group < 0 || group >= static_cast<int>(p->groups.size())) return;
  const VectorGroupPicture& g = p->groups[static_cast<size_t>(group)];
  if (g.glyph) {
    if (OtherColourWaits(p, g.colour)) Flush(p);
    p->glyphs.push_back({static_cast<unsigned long>(group), x, y});
    p->glyphColour = g.colour;
    p->waiting = true;
    p->waitingColour = g.colour;
    return;
  }
  if (p->expandGroups) {
    for (const PendingPath& path : g.paths) {
      PendingPath& to = PathFor(p, path.stroke, path.colour, path.thickness, path.butt);
      const std::vector<double>& o = path.ops;
      for (size_t i = 0; i < o.size();) {
        const int op = static_cast<int>(o[i]);
        const size_t n = op == kMove || op == kLine ? 3 : op == kRectangle ? 5 : op == kClose ? 1 : 6;
        to.ops.insert(to.ops.end(), o.begin() + static_cast<std::ptrdiff_t>(i), o.begin() + static_cast<std::ptrdiff_t>(i + n));
        if (n > 1) {
          to.ops[to.ops.size() - n + 1] += x;
          to.ops[to.ops.size() - n + 2] += y;
        }
        i += n;
      }
      to.open = false;
    }
    return;
  }
  if (OtherColourWaits(p, g.colour) || !g.oneColour) Flush(p);
  p->placements.push_back({group, x, y});
  p->waiting = true;
  p->waitingColour = g.colour;
  p->waitingMixed = !g.oneColour;
}

bool VectorFinish(VectorPage* p, std::vector<uint8_t>& bytes, std::string& error) {
  Flush(p);
  cairo_show_page(p->cr);
  cairo_destroy(p->cr);
  cairo_surface_finish(p->surface);
  const cairo_status_t status = cairo_surface_status(p->surface);
  cairo_surface_destroy(p->surface);
  if (p->drawingFont) {
    // cairo may keep the font's scaled fonts for a while: none of them draws again.
    cairo_font_face_set_user_data(p->drawingFont, &kDrawingFontPage, nullptr, nullptr);
    cairo_font_face_destroy(p->drawingFont);
  }
  // cairo's SVG writer takes a reference to a placed recording each time it
  // places it and never gives it back; with the page gone no one else holds
  // one, so every reference is let go.
  for (VectorGroupPicture& g : p->groups) {
    if (!g.surface) continue;
    for (unsigned n = cairo_surface_get_reference_count(g.surface); n > 0; --n) cairo_surface_destroy(g.surface);
  }
  bool ok = status == CAIRO_STATUS_SUCCESS;
  if (!ok) error = cairo_status_to_string(status);
  if (ok && p->format == VectorFormat::Svg) {
    // The page as cairo wrote it, with the title after the opening tag and
    // the texts before the closing one.
    const std::string_view svg(reinterpret_cast<const char*>(p->bytes.data()), p->bytes.size());
    const size_t end = svg.rfind("</svg>");
    const size_t open = svg.find("<svg");
    const size_t openEnd = open == std::string::npos ? std::string::npos : svg.find('>', open);
    if (end == std::string::npos || openEnd == std::string::npos || openEnd > end) {
      ok = false;
      error = "the SVG writer gave no page";
    } else {
      bytes.clear();
      bytes.reserve(svg.size() + 200 * p->texts.size() + 256);
      auto put = [&bytes](std::string_view piece) { bytes.insert(bytes.end(), piece.begin(), piece.end()); };
      put(svg.substr(0, openEnd + 1));
      if (!p->title.empty()) {
        put("\n<title>");
        put(XmlEscaped(p->title));
        put("</title>");
      }
      put(svg.substr(openEnd + 1, end - openEnd - 1));
      for (const SvgText& t : p->texts) {
        put("<text x=\"");
        put(Number(t.x));
        put("\" y=\"");
        put(Number(t.y + t.height * 0.8));
        put("\" font-family=\"monospace\" font-size=\"");
        put(Number(t.height));
        put("\" textLength=\"");
        put(Number(t.width));
        put("\" lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\" fill=\"#000\" fill-opacity=\"0\">");
        put(XmlEscaped(t.text));
        put("</text>\n");
      }
      put(svg.substr(end));
    }
  } else if (ok) {
    bytes.swap(p->bytes);
  }
  delete p;
  return ok;
}
