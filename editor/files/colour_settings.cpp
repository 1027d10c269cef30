// The editor's colour roles live in the display's colour registers; the
// settings file "kirv.cfg" programs them at start-up and after a mode switch.
#include "editor/files/colour_settings.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/file_utils.h"
#include "editor/model/colour_config.h"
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

void ApplyColourSettings(const ColourConfig& config) {
  // A register the display does not have is left alone; components are
  // kept to the display's 6 bits.
  for (const ColourConfigLine& c : config.lines)
    if (c.reg >= 0 && c.reg <= 255) SetColourRegister(c.reg, c.red, c.green, c.blue);
  buttonTextColour = config.buttonTextColour;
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
  ApplyColourSettings(ReadColourConfig(bytes));
  return 0;
}
