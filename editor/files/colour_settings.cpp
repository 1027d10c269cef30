// The editor's colour roles live in the display's colour registers; the
// settings file "kirv.cfg" programs them at start-up and after a mode switch.
#include "editor/files/colour_settings.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/file_utils.h"
#include "common/text_utils.h"
#include "editor/ui/colours.h"
#include "editor/ui/dialogs.h"

void DefaultColours() {
  SetColourRegister(kScreenRegister, 22, 22, 20);
  SetColourRegister(kButtonRegister, 23, 36, 42);
  SetColourRegister(kEdgeRegister, 27, 55, 63);
  SetColourRegister(kBarRegister, 58, 31, 27);
  buttonTextColour = 4;
}

static const char kConfigName[] = "kirv.cfg";
constexpr int kReadWidth = 15;   // only the first 15 characters of a line count

// A line the file does not have reads as a blank line.
static Text NextConfigLine(TextLineReader& reader) {
  Text line;
  if (!NextTextLine(reader, kReadWidth, line)) line.Clear();
  return line;
}

int ApplyColourConfig(bool startingUp) {
  if (!FileExists(kConfigName)) {
    DefaultColours();
    return 0;
  }
  std::vector<uint8_t> bytes;
  int error = ReadTextFileBytes(kConfigName, bytes);
  if (error != 0) {
    // Before the drawing exists this is a start-up stop; afterwards the
    // editor goes on with the default colours.
    if (startingUp) return error;
    DefaultColours();
    MessageBox("Can not read kirv.cfg:", std::strerror(error));
    return 0;
  }
  TextLineReader reader;
  StartTextLines(reader, bytes);
  for (int i = 1; i <= 4; ++i) {
    Text line = NextConfigLine(reader);
    int reg = ReadNumberField(line, 1, 2);
    int red = ReadNumberField(line, 3, 4);
    int green = ReadNumberField(line, 7, 4);
    int blue = ReadNumberField(line, 11, 4);
    // A register the display does not have is left alone; components are
    // kept to the display's 6 bits.
    if (reg >= 0 && reg <= 255) SetColourRegister(reg, red, green, blue);
  }
  int textColour = TextToInt(StripChar('A', ' ', NextConfigLine(reader)));
  buttonTextColour = static_cast<uint8_t>(textColour >= 0 && textColour <= 15 ? textColour : 0);
  return 0;
}
