// Screen snapshots as 8-bit RGB PNG files (libpng).
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/graphics/graphics.h"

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
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    error = "out of memory";
    return false;
  }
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
