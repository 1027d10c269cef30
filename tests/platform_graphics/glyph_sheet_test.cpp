// Draws every glyph of every font and size into glyph_sheet.png in the build
// directory (magnified 3 times) so that a person can look at the letters.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/platform_graphics/canvas.h"
#include "tests/support/paths.h"

namespace {

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int w, int h, int zoom) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w * zoom, h * zoom, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(static_cast<size_t>(w) * zoom * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w * zoom; ++x)
      for (int k = 0; k < 3; ++k) row[x * 3 + k] = rgb[(static_cast<size_t>(y) * w + x / zoom) * 3 + k];
    for (int z = 0; z < zoom; ++z) png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

TEST_F(Canvas, GlyphSheet) {
  ClearScreen(1);
  std::string all;
  for (int c = 32; c <= 126; ++c) all += static_cast<char>(c);
  int y = 4;
  SetColour(15);
  SetFont(Font::Bitmap8x8, 1);
  OutTextXY(4, y, all.substr(0, 48));
  OutTextXY(4, y + 10, all.substr(48));
  y += 24;
  for (int size : {4, 5, 6}) {
    SetFont(Font::Stroked, size);
    const int perRow = 600 / (size + 2);
    for (size_t i = 0; i < all.size(); i += perRow) {
      OutTextXY(4, y, all.substr(i, perRow));
      y += TextHeight() + 2;
    }
    SetColour(14);
    OutTextXY(4, y, "KIRVANTO  ver : 1.1  Building a symbol table  Hit Esc to Stop Printing");
    SetColour(15);
    y += TextHeight() + 6;
  }
  for (size_t i = 0; i < all.size(); ++i)
    WriteGraphicsCell(1 + static_cast<int>(i % 48), 1 + y / 16 + static_cast<int>(i / 48),
                      all[i], 15, 0);
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  RenderVisible(rgb, w, h);
  const int usedRows = 16 * (y / 16 + 3);
  EXPECT_TRUE(WritePng(BinPath("glyph_sheet.png"), rgb, w, usedRows < h ? usedRows : h, 3));
}

}  // namespace
