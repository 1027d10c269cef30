// Draws every glyph of every font and size into PNG pictures in the build
// directory (glyph_sheet_*.png, magnified) so that a person can look at the
// letters.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/platform_graphics/canvas.h"
#include "tests/support/paths.h"

namespace {

// Writes the w x h area at the top left of the visible screen, magnified.
bool WritePng(const std::string& path, int w, int h, int zoom) {
  std::vector<uint8_t> rgb;
  int sw = 0, sh = 0;
  RenderVisible(rgb, sw, sh);
  // Checked before the file is opened: a larger area would read past the rendered rows.
  if (w > sw || h > sh) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports a write error by jumping back here with a nonzero value, so this branch frees
  // its structures, closes the file and reports failure.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w * zoom, h * zoom, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // One magnified row, three bytes per pixel. Dividing x by zoom repeats each source pixel: at
  // zoom 5, output columns 0..4 all come from column 0. Writing the row zoom times does the same
  // downwards.
  std::vector<uint8_t> row(static_cast<size_t>(w) * zoom * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w * zoom; ++x)
      for (int k = 0; k < 3; ++k) row[x * 3 + k] = rgb[(static_cast<size_t>(y) * sw + x / zoom) * 3 + k];
    for (int z = 0; z < zoom; ++z) png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered data, so a failure here also means the picture is incomplete.
  return std::fclose(f) == 0;
}

// The 95 characters from space to '~', which the sheets break into rows of 32, 32 and 31.
std::string Printable() {
  std::string all;
  for (int c = 32; c <= 126; ++c) all += static_cast<char>(c);
  return all;
}

TEST_F(Canvas, GlyphSheetBitmap8x8) {
  ClearScreen(1);
  const std::string all = Printable();
  SetFont(Font::Bitmap8x8, 1);
  // The rows start at y 4, 16 and 28, leaving the sample texts at 44 and 56 clear of them.
  for (size_t i = 0; i < all.size(); i += 32) OutTextXY(4, 4 + 12 * static_cast<int>(i / 32), all.substr(i, 32));
  OutTextXY(4, 44, "Schematic Name : Free Ram Memory:");
  OutTextXY(4, 56, "ENTER NAME : (Hit Esc to Cancel)");
  EXPECT_TRUE(WritePng(BinPath("glyph_sheet_8x8.png"), 270, 68, 5));
}

TEST_F(Canvas, GlyphSheetStroked) {
  ClearScreen(1);
  const std::string all = Printable();
  int y = 4;
  for (int size : {4, 5, 6}) {
    SetFont(Font::Stroked, size);
    SetColour(15);
    for (size_t i = 0; i < all.size(); i += 32) {
      OutTextXY(4, y, all.substr(i, 32));
      // The step follows the height of the current font, so y ends below the last text and can
      // serve as the picture's height.
      y += TextHeight() + 2;
    }
    SetColour(14);
    OutTextXY(4, y, "KIRVANTO  ver : 1.1  X=123 Y=456");
    y += TextHeight() + 6;
  }
  EXPECT_TRUE(WritePng(BinPath("glyph_sheet_stroked.png"), 270, y, 5));
}

TEST_F(Canvas, GlyphSheet8x16) {
  ClearScreen(1);
  const std::string all = Printable();
  // Cells count from 1: character 33 goes to column 2 of row 2. Three rows are used, which leaves
  // row 4 for the sample words.
  for (size_t i = 0; i < all.size(); ++i)
    WriteGraphicsCell(1 + static_cast<int>(i % 32), 1 + static_cast<int>(i / 32), all[i], 15, 0);
  const std::string words = "Colour Editor: Red 63 Green 42";
  for (size_t i = 0; i < words.size(); ++i)
    WriteGraphicsCell(1 + static_cast<int>(i), 4, words[i], 14, 1);
  // 32 columns of 8 pixels and 4 rows of 16 make exactly 256 x 64.
  EXPECT_TRUE(WritePng(BinPath("glyph_sheet_8x16.png"), 256, 64, 5));
}

}  // namespace
