/*
 * Moves images between PNG files and a packed RGB buffer through libpng's simplified API, and
 * inspects the pixels for tests. Pixel (x, y) starts at byte (y * width + x) * 3 throughout, so
 * the buffer must hold width * height * 3 bytes. Read errors travel inside the returned image,
 * while a bad coordinate in PixelAt fails the running test.
 */
#include "tests/support/png_image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <algorithm>
#include <sstream>

// Without int(), the uint8_t components would print as characters.
std::ostream& operator<<(std::ostream& os, Rgb c) {
  return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

PngImage ReadPng(const std::string& path) {
  PngImage image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    image.error = path + ": " + png.message;
    return image;
  }
  // Set before PNG_IMAGE_SIZE, which works out the byte count from the format as well as the size.
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  // Stride 0 means rows without padding. With no background given, transparent pixels blend onto
  // the buffer, which resize has filled with zeros, thus onto black.
  if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
    image.error = path + ": " + png.message;
    image.width = image.height = 0;
    image.rgb.clear();
  }
  png_image_free(&png);
  return image;
}

bool WritePng(const std::string& path, const PngImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  bool ok = png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return ok;
}

Rgb PixelAt(const PngImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
    ADD_FAILURE() << "PixelAt(" << x << ", " << y << ") outside a " << image.width << "x"
                  << image.height << " image";
    return Rgb();
  }
  const uint8_t* p = image.rgb.data() + (static_cast<size_t>(y) * image.width + x) * 3;
  return Rgb(p[0], p[1], p[2]);
}

// Parts of the rectangle outside the image count nothing. Corners (200, 230) and (440, 234) cover
// 241 * 5 = 1205 pixels.
int CountColour(const PngImage& image, int x1, int y1, int x2, int y2, Rgb c) {
  int n = 0;
  for (int y = std::max(y1, 0); y <= y2 && y < image.height; ++y)
    for (int x = std::max(x1, 0); x <= x2 && x < image.width; ++x) {
      const uint8_t* p = image.rgb.data() + (static_cast<size_t>(y) * image.width + x) * 3;
      if (p[0] == c.r && p[1] == c.g && p[2] == c.b) ++n;
    }
  return n;
}

bool SameImage(const PngImage& a, const PngImage& b, std::string* why) {
  // Equal sizes let one index address both buffers below.
  if (a.width != b.width || a.height != b.height) {
    if (why)
      *why = "sizes differ: " + std::to_string(a.width) + "x" + std::to_string(a.height) + " and " +
             std::to_string(b.width) + "x" + std::to_string(b.height);
    return false;
  }
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
      if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2]) {
        if (why) {
          std::ostringstream s;
          s << "first difference at (" << x << ", " << y << "): "
            << Rgb(a.rgb[i], a.rgb[i + 1], a.rgb[i + 2]) << " and "
            << Rgb(b.rgb[i], b.rgb[i + 1], b.rgb[i + 2]);
          *why = s.str();
        }
        return false;
      }
    }
  return true;
}
