// Reading the glyph pictures of the bitmap fonts.
#include "platform/graphics/graphics_internal.h"

// A line of '=' and one character picks the glyph, and the 8-character lines after it fill its
// rows downwards. Other lines and surplus rows are skipped. The table needs room for 256 *
// rowsPerGlyph bytes.
void ParseGlyphArt(std::string_view art, int rowsPerGlyph, uint8_t* table) {
  int code = -1, row = 0;
  size_t pos = 0;
  while (pos < art.size()) {
    size_t end = art.find('\n', pos);
    if (end == std::string_view::npos) end = art.size();
    const std::string_view line = art.substr(pos, end - pos);
    pos = end + 1;
    if (line.size() == 2 && line[0] == '=') {
      code = static_cast<unsigned char>(line[1]);
      row = 0;
    } else if (line.size() == 8 && code >= 0 && row < rowsPerGlyph) {
      uint8_t bits = 0;
      for (int i = 0; i < 8; ++i)
        if (line[i] == '#') bits = static_cast<uint8_t>(bits | (0x80 >> i));
      table[code * rowsPerGlyph + row++] = bits;
    }
  }
}
