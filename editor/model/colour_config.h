// "kirv.cfg", the colour settings: four lines of a colour register and its
// red, green and blue (columns 1-2, 3-6, 7-10, 11-14), then the button
// text colour (the line's first 15 characters without spaces), each line
// followed by a comment. Only a line's first 15 characters are read; a
// line the file does not have reads as a blank line, a blank or malformed
// number as 0.
#pragma once
#include <cstdint>
#include <vector>

struct ColourConfigLine {
  int16_t reg = 0, red = 0, green = 0, blue = 0;
};
struct ColourConfig {
  ColourConfigLine lines[4];
  uint8_t buttonTextColour = 0;   // a colour outside 0..15 reads as 0
};
ColourConfig ReadColourConfig(const std::vector<uint8_t>& bytes);
// The file for a configuration, with the comments of the roles that the
// colour editor writes in this order: Screen, Button, Butt Edge, Bar.
std::vector<uint8_t> ColourConfigFileBytes(const ColourConfig& config);
