// The framebuffer, the colour registers and the drawing state.
#include <cstring>

#include "platform/graphics/graphics_internal.h"

constinit GraphicsState gGraphics{};

namespace {

constexpr int kPaletteRegisters[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// One ring of 24 hues of the 256-colour default palette, running
// blue, magenta, red, yellow, green, cyan; `v` holds the five levels
// from low to high.
constexpr void SetHueRing(DacRegisters& dac, int first, const int v[5]) {
  // rising/falling component for step s (0..3) within each of six segments
  for (int seg = 0; seg < 6; ++seg) {
    for (int s = 0; s < 4; ++s) {
      int up = v[s], down = v[4 - s], hi = v[4], lo = v[0];
      int r = 0, g = 0, b = 0;
      switch (seg) {
        case 0: r = up; g = lo; b = hi; break;      // blue -> magenta
        case 1: r = hi; g = lo; b = down; break;    // magenta -> red
        case 2: r = hi; g = up; b = lo; break;      // red -> yellow
        case 3: r = down; g = hi; b = lo; break;    // yellow -> green
        case 4: r = lo; g = hi; b = up; break;      // green -> cyan
        default: r = lo; g = down; b = hi; break;   // cyan -> blue
      }
      std::array<uint8_t, 3>& reg = dac[first + seg * 4 + s];
      reg[0] = static_cast<uint8_t>(r);
      reg[1] = static_cast<uint8_t>(g);
      reg[2] = static_cast<uint8_t>(b);
    }
  }
}

// The standard VGA defaults.
constexpr DacRegisters DefaultDac() {
  DacRegisters dac{};
  // 64..247: the hue rings of the 256-colour default; 248..255 black.
  constexpr int kLevels[9][5] = {
      {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  for (int ring = 0; ring < 9; ++ring) SetHueRing(dac, 32 + 24 * ring, kLevels[ring]);
  // 0..63: the EGA set of the 16-colour mode: bits 0-2 add 2/3 of blue,
  // green, red, bits 3-5 add 1/3.
  for (int i = 0; i < 64; ++i) {
    std::array<uint8_t, 3>& reg = dac[i];
    reg[0] = static_cast<uint8_t>(((i >> 2) & 1) * 42 + ((i >> 5) & 1) * 21);
    reg[1] = static_cast<uint8_t>(((i >> 1) & 1) * 42 + ((i >> 4) & 1) * 21);
    reg[2] = static_cast<uint8_t>((i & 1) * 42 + ((i >> 3) & 1) * 21);
  }
  return dac;
}

constexpr DacRegisters kDefaultDac = DefaultDac();

}  // namespace

constinit DacRegisters gDac = kDefaultDac;

void ResetDacRegisters() {
  gDac = kDefaultDac;
  ScreenChanged();
}

void SetDacRegister(int reg, int red, int green, int blue) {
  if (reg < 0 || reg > 255) return;
  gDac[reg][0] = static_cast<uint8_t>(red & 63);
  gDac[reg][1] = static_cast<uint8_t>(green & 63);
  gDac[reg][2] = static_cast<uint8_t>(blue & 63);
  ScreenChanged();
}

void GetDacRegister(int reg, int& red, int& green, int& blue) {
  if (reg < 0 || reg > 255) {
    red = green = blue = 0;
    return;
  }
  red = gDac[reg][0];
  green = gDac[reg][1];
  blue = gDac[reg][2];
}

int PaletteRegister(int index) { return kPaletteRegisters[index & 15]; }

void ResetGraphicsState() {
  gGraphics.colour = 15;
  gGraphics.thickness = 1;
  gGraphics.fillColour = 15;
  gGraphics.font = Font::Bitmap8x8;
  gGraphics.fontSize = 1;
  gGraphics.textMode = false;
  gGraphics.consoleColumn = gGraphics.consoleRow = 1;
  gGraphics.cursorColumn = gGraphics.cursorRow = 1;
  std::memset(gGraphics.pixels, 0, sizeof gGraphics.pixels);
  ClearTextScreen(7);
  ResetDacRegisters();
}

void PutPixel(int x, int y, int colour) {
  if (!OnScreen(x, y)) return;
  RawPixel(x, y) = static_cast<uint8_t>(colour & 15);
  ScreenChanged();
}

int GetPixel(int x, int y) { return OnScreen(x, y) ? RawPixel(x, y) : 0; }

void ClearScreen(int colour) {
  std::memset(gGraphics.pixels, colour & 15, sizeof gGraphics.pixels);
  ScreenChanged();
}

void SetColour(int colour) { gGraphics.colour = colour & 15; }
int GetColour() { return gGraphics.colour; }
void SetLineThickness(int thickness) { gGraphics.thickness = thickness >= 3 ? 3 : 1; }
void SetFillColour(int colour) { gGraphics.fillColour = colour & 15; }

void SetTextMode() {
  gGraphics.textMode = true;
  ScreenChanged();
}

void SetGraphicsMode() {
  gGraphics.textMode = false;
  std::memset(gGraphics.pixels, 0, sizeof gGraphics.pixels);
  ResetDacRegisters();
}

bool InTextMode() { return gGraphics.textMode; }

const uint8_t* FramebufferData() { return gGraphics.pixels; }
uint64_t ScreenGeneration() { return gGraphics.generation; }

void FillSpanClipped(int x1, int x2, int y, uint8_t colour) {
  if (y < 0 || y >= kScreenHeight) return;
  if (x1 < 0) x1 = 0;
  if (x2 >= kScreenWidth) x2 = kScreenWidth - 1;
  if (x1 > x2) return;
  std::memset(&RawPixel(x1, y), colour, static_cast<size_t>(x2 - x1 + 1));
}
