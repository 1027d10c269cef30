// What a person sees: the framebuffer (or the text cells) looked up through
// the colour registers.
#include "platform/graphics/graphics_internal.h"

namespace {

// Turns the current screen into 8-bit RGB, from the pixels or by drawing the glyph of each text
// cell. Both paths first build a 16-entry table from the live registers, so a changed register
// recolours the next picture with the pixels untouched.
uint8_t Component(uint8_t six) { return static_cast<uint8_t>(six * 255 / 63); }

// RGB of the 16 palette indexes through their registers.
void PaletteRgb(uint8_t out[16][3]) {
  for (int i = 0; i < 16; ++i) {
    // A palette index is not its register number: index 6 reads register 20, index 8 register 56.
    const std::array<uint8_t, 3>& reg = gDac[PaletteRegister(i)];
    // Six bits stretch to eight: 42 gives 170, 63 gives 255.
    for (int k = 0; k < 3; ++k) out[i][k] = Component(reg[k]);
  }
}

}  // namespace

void RenderVisible(std::vector<uint8_t>& rgb, int& width, int& height) {
  uint8_t pal[16][3];
  PaletteRgb(pal);
  width = kScreenWidth;
  if (!gGraphics.textMode) {
    height = kScreenHeight;
    rgb.resize(static_cast<size_t>(width) * height * 3);
    uint8_t* out = rgb.data();
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i, out += 3) {
      const uint8_t* c = pal[gGraphics.pixels[i] & 15];
      out[0] = c[0];
      out[1] = c[1];
      out[2] = c[2];
    }
    return;
  }
  height = kTextRows * 16;
  rgb.resize(static_cast<size_t>(width) * height * 3);
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextColumns; ++col) {
      const TextCell cell = gGraphics.cells[row][col];
      const uint8_t* glyph = Glyph8x16(cell.ch);
      const uint8_t* fg = pal[cell.attribute & 15];
      // The high four bits are all background, so attribute 0x1F is colour 15 on colour 1.
      const uint8_t* bg = pal[(cell.attribute >> 4) & 15];
      for (int r = 0; r < 16; ++r) {
        // Row 1, column 2, glyph row 3 starts at pixel (16, 19).
        uint8_t* out = rgb.data() + (static_cast<size_t>(row * 16 + r) * width + col * 8) * 3;
        for (int c = 0; c < 8; ++c, out += 3) {
          const uint8_t* p = (glyph[r] & (0x80 >> c)) ? fg : bg;
          out[0] = p[0];
          out[1] = p[1];
          out[2] = p[2];
        }
      }
    }
  }
}

void VisibleColour(int index, uint8_t rgb[3]) {
  uint8_t pal[16][3];
  PaletteRgb(pal);
  for (int k = 0; k < 3; ++k) rgb[k] = pal[index & 15][k];
}
