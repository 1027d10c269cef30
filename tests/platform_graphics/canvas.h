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
