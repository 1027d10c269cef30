// Small views of the framebuffer for the graphics tests.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/graphics.h"

// The pixels of the w x h area at (x, y) as rows of hex digits, '\n' after each row.
inline std::string Area(int x, int y, int w, int h) {
  std::string s;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) s += "0123456789abcdef"[GetPixel(x + c, y + r) & 15];
    s += '\n';
  }
  return s;
}

// The w x h area at (x, y) as Area gives it, and a last line naming the
// pixels drawn anywhere else on the screen, so that a table of pictures
// checks the whole canvas: a stray pixel outside the picture fails too.
inline std::string Drawn(int x, int y, int w, int h) {
  std::string s = Area(x, y, w, h);
  int outside = 0, firstX = -1, firstY = -1;
  for (int r = 0; r < kScreenHeight; ++r)
    for (int c = 0; c < kScreenWidth; ++c) {
      bool inside = c >= x && c < x + w && r >= y && r < y + h;
      if (inside || GetPixel(c, r) == 0) continue;
      if (outside++ == 0) firstX = c, firstY = r;
    }
  if (outside > 0)
    s += "and " + std::to_string(outside) + " pixels outside, the first at (" + std::to_string(firstX) +
         ", " + std::to_string(firstY) + ")\n";
  return s;
}

// Number of pixels of `colour` on the whole screen.
inline int CountColour(int colour) {
  const uint8_t* fb = FramebufferData();
  int n = 0;
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) n += fb[i] == colour;
  return n;
}

class Canvas : public ::testing::Test {
 protected:
  void SetUp() override { ResetGraphicsState(); }
};
