// The 8x16 font of text cells: the 8x8 design with every row doubled.
#include "platform/graphics.h"

namespace {

struct Font8x16 {
  uint8_t rows[256][16] = {};
  Font8x16() {
    for (int code = 0; code < 256; ++code) {
      const uint8_t* small = Glyph8x8(static_cast<unsigned char>(code));
      for (int r = 0; r < 16; ++r) rows[code][r] = small[r / 2];
    }
  }
};

const Font8x16& Table() {
  static const Font8x16 font;
  return font;
}

}  // namespace

const uint8_t* Glyph8x16(unsigned char code) { return Table().rows[code]; }
