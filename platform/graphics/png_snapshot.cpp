// Screen snapshots as 8-bit RGB PNG files (libpng). The browser's build
// (KIRV_WEB) has no libpng: it writes no snapshots.
#include "platform/graphics/graphics.h"

#ifdef KIRV_WEB

namespace {
constexpr char kNoPng[] = "no PNG files are written in the browser";
}

// The browser variants take the same arguments as the libpng ones and fail the usual way, with
// false and a reason in error, so callers need no special case.
bool WriteRgbPng(const std::string&, const uint8_t*, int, int, std::string& error) {
  error = kNoPng;
  return false;
}
bool WriteScreenPng(const std::string&, std::string& error) {
  error = kNoPng;
  return false;
}
bool EncodeFramebufferPng(int, int, int, int, int, const uint8_t[16][3], std::vector<uint8_t>& png,
                          std::string& error) {
  // Emptied so that bytes of an earlier image are not taken for this one.
  png.clear();
  error = kNoPng;
  return false;
}

#else

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// rgb holds height rows of width * 3 bytes, top row first, with no padding between them.
bool WriteRgbPng(const std::string& path, const uint8_t* rgb, int width, int height,
                 std::string& error) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    // png_destroy_write_struct accepts null pointers, so this one path serves whichever of the two
    // allocations failed.
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    error = "out of memory";
    return false;
  }
  // setjmp returns 0 when first called and nonzero when libpng jumps back here. f, png and info
  // are set before it and not changed until the cleanup, so their values still hold after the
  // jump.
  if (setjmp(png_jmpbuf(png))) {   // libpng reports its failures by longjmp
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    error = "cannot write the image";
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(rgb + static_cast<size_t>(y) * width * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only now, so a full disk can first show here; the result
  // counts as much as that of the writes.
  if (std::fclose(f) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

bool WriteScreenPng(const std::string& path, std::string& error) {
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  RenderVisible(rgb, width, height);
  return WriteRgbPng(path, rgb.data(), width, height, error);
}

namespace {

// libpng hands over the encoded file in pieces; the io pointer is the vector given to
// png_set_write_fn, and each piece goes at its end.
void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Passed instead of null because libpng would then use its default flush, which treats the io
// pointer as a FILE*.
void NoFlush(png_structp) {}

}  // namespace

// Encodes a rectangle of the framebuffer as a 16-colour palette image, each pixel enlarged to
// scale x scale. out holds a complete file only when this returns true.
bool EncodeFramebufferPng(int x, int y, int width, int height, int scale, const uint8_t palette[16][3],
                          std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  // The rectangle must lie wholly on the screen; it is refused, not clipped.
  if (width <= 0 || height <= 0 || scale < 1 || x < 0 || y < 0 || x + width > kScreenWidth ||
      y + height > kScreenHeight) {
    error = "no such part of the screen";
    return false;
  }
  const uint8_t* pixels = FramebufferData();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    error = "out of memory";
    return false;
  }
  // Built before the jump point, so nothing with a destructor is set up
  // after it (libpng reports its failures by longjmp).
  const int outWidth = width * scale;
  // Two pixels share a byte, rounded up for an odd width: 5 pixels need 3 bytes.
  std::vector<uint8_t> row(static_cast<size_t>(outWidth + 1) / 2);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot make the image";
    return false;
  }
  png_set_write_fn(png, &out, AppendToVector, NoFlush);
  // Flat drawings: no filters and run-length deflate make the file at once.
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, outWidth, height * scale, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = {palette[i][0], palette[i][1], palette[i][2]};
  // A palette image must have its palette before the pixel data, so it is set ahead of
  // png_write_info.
  png_set_PLTE(png, info, colours, 16);
  png_write_info(png, info);
  for (int r = 0; r < height; ++r) {
    const uint8_t* src = pixels + static_cast<size_t>(y + r) * kScreenWidth + x;
    if (scale == 1) {
      // The left pixel takes the high four bits: colours 3 and 10 pack to 0x3A. The c + 1 bound
      // leaves an unpaired last pixel to the next line.
      for (int c = 0; c + 1 < width; c += 2)
        row[static_cast<size_t>(c) / 2] = static_cast<uint8_t>((src[c] & 15) << 4 | (src[c + 1] & 15));
      if (width & 1) row[static_cast<size_t>(width) / 2] = static_cast<uint8_t>((src[width - 1] & 15) << 4);
    } else {
      // The loop below ORs half bytes in, so without this the colours of the previous row would
      // mix into this one.
      std::fill(row.begin(), row.end(), 0);
      for (int c = 0; c < outWidth; ++c) {
        // Dividing by scale repeats each source pixel: at scale 3, output columns 0 to 2 read
        // src[0] and 3 to 5 read src[1].
        const uint8_t v = src[c / scale] & 15;
        row[static_cast<size_t>(c) / 2] |= static_cast<uint8_t>((c & 1) ? v : v << 4);
      }
    }
    // Writing the packed row scale times gives the vertical enlargement.
    for (int k = 0; k < scale; ++k) png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

#endif  // KIRV_WEB
