// Links when cairo's archive, with no_system_fonts.cpp's stand-ins, has
// all it needs: the surfaces, recordings and user fonts of platform/vector.
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

static cairo_status_t Drop(void*, const unsigned char*, unsigned int) { return CAIRO_STATUS_SUCCESS; }

int main() {
  cairo_surface_t* svg = cairo_svg_surface_create_for_stream(Drop, nullptr, 10, 10);
  cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(Drop, nullptr, 10, 10);
  cairo_svg_surface_set_document_unit(svg, CAIRO_SVG_UNIT_PX);
  cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_TITLE, "t");
  cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  cairo_t* cr = cairo_create(pdf);
  cairo_set_font_face(cr, cairo_user_font_face_create());
  cairo_set_source_surface(cr, recording, 0, 0);
  cairo_paint(cr);
  cairo_show_text(cr, "t");
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(recording);
  cairo_surface_destroy(svg);
  cairo_surface_destroy(pdf);
  return 0;
}
