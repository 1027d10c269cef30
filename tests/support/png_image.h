// Reading PNG files in tests: what a `snap` or a png: printer page shows.
//
//   PngImage shot = ReadPng(run.Path("start.png"));
//   ASSERT_TRUE(shot.ok()) << shot.error;
//   EXPECT_EQ(PixelAt(shot, 580, 15), Rgb(0, 170, 170));
//   EXPECT_EQ(CountColour(shot, 0, 32, 639, 479, Rgb(85, 85, 85)), 640 * 448);
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  constexpr Rgb() = default;
  constexpr Rgb(int red, int green, int blue)
      : r(static_cast<uint8_t>(red)), g(static_cast<uint8_t>(green)), b(static_cast<uint8_t>(blue)) {}
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, Rgb c);   // "(r, g, b)" in failure messages

// A colour register's 6-bit components as the screen shows them (v * 255 / 63).
constexpr Rgb RegisterRgb(int red6, int green6, int blue6) {
  return Rgb(red6 * 255 / 63, green6 * 255 / 63, blue6 * 255 / 63);
}

struct PngImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;   // width * height * 3, row by row
  std::string error;          // why it could not be read; empty when ok
  bool ok() const { return error.empty() && width > 0; }
};

// Any PNG (palette, grey, alpha, 16-bit) comes back as 8-bit RGB.
PngImage ReadPng(const std::string& path);
bool WritePng(const std::string& path, const PngImage& image);

// The pixel at (x, y); a coordinate outside the image fails the test and gives black.
Rgb PixelAt(const PngImage& image, int x, int y);
// Pixels of colour c in the rectangle (x1, y1)-(x2, y2), both corners included.
int CountColour(const PngImage& image, int x1, int y1, int x2, int y2, Rgb c);
// True when both have the same size and pixels; otherwise `why` names the
// first difference.
bool SameImage(const PngImage& a, const PngImage& b, std::string* why = nullptr);
