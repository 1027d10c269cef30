// Reading and writing "kirv.cfg".
#include "editor/model/colour_config.h"

#include <string>

#include "common/file_utils.h"
#include "common/text_utils.h"

namespace {

// Turns the colour settings file into a configuration and back. Reading takes fixed columns from
// each line in turn, and writing pads every number to those same widths, so the two must change
// together.
constexpr int kReadWidth = 15;   // only the first 15 characters of a line count

const char* const kLineComments[4] = {
    "  Screen - Pal_Num,R,G,B",
    "  Button - Pal_Num,R,G,B",
    "  Butt Edge - Pal_Num,R,G,B",
    "  Bar - Pal_Num,R,G,B",
};
// The leading spaces keep these words beyond column 15, since the reader joins everything before
// that into one number.
const char* const kTextColourComment = "              Button Text - Pal_num,R,G,B";

// A line the file does not have reads as a blank line.
Text NextConfigLine(TextLineReader& reader) {
  Text line;
  if (!NextTextLine(reader, kReadWidth, line)) line.Clear();
  return line;
}

std::string Justified(int value, int width) { return RightJustify(IntToText(value), width, ' ').Str(); }

}  // namespace

ColourConfig ReadColourConfig(const std::vector<uint8_t>& bytes) {
  ColourConfig config;
  TextLineReader reader;
  StartTextLines(reader, bytes);
  for (ColourConfigLine& c : config.lines) {
    const Text line = NextConfigLine(reader);
    // The widths 2, 4, 4 and 4 fill columns 1 to 14, just before the comment.
    c.reg = ReadNumberField(line, 1, 2);
    c.red = ReadNumberField(line, 3, 4);
    c.green = ReadNumberField(line, 7, 4);
    c.blue = ReadNumberField(line, 11, 4);
  }
  const int textColour = TextToInt(StripChar('A', ' ', NextConfigLine(reader)));
  // The range is tested before the cast: 257 becomes 0 here, where the cast alone would give 1.
  config.buttonTextColour = static_cast<uint8_t>(textColour >= 0 && textColour <= 15 ? textColour : 0);
  return config;
}

std::vector<uint8_t> ColourConfigFileBytes(const ColourConfig& config) {
  std::string s;
  for (int i = 0; i < 4; ++i) {
    const ColourConfigLine& c = config.lines[i];
    s += Justified(c.reg, 2) + Justified(c.red, 4) + Justified(c.green, 4) + Justified(c.blue, 4) +
         kLineComments[i] + "\r\n";
  }
  s += Justified(config.buttonTextColour, 2) + kTextColourComment + "\r\n";
  return std::vector<uint8_t>(s.begin(), s.end());
}
