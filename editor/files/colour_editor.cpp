// The colour editor: the four colour roles and the button text colour,
// changed live from the keyboard and written to "kirv.cfg" on the way out.
#include "editor/files/colour_editor.h"
#include <cstring>
#include <string>
#include <vector>
#include "common/text_utils.h"
#include "editor/files/colour_settings.h"
#include "editor/model/colour_config.h"
#include "editor/render/schematic_drawing.h"
#include "editor/ui/command_bar.h"
#include "editor/ui/dialogs.h"
#include "editor/ui/pointer.h"
#include "platform/files/dos_files.h"
#include "platform/graphics/graphics.h"

namespace {

// reg is a display colour register; name is padded to six characters so that a newly selected role
// covers the whole of the last one on the panel.
struct Role { int reg; const char* name; };
// In the order of the file's lines.
const Role kRoles[] = {
    {60, "Screen"},
    {5, "Button"},
    {61, "Edge  "},
    {20, "Bar   "},
};

const char* const kKeyHelp[] = {
    "Red    Up  =Z   Down=X",   "Grn    Up  =C   Down=V",   "Blu    Up  =B   Down=N",
    "Select Left=<  Right=>",   "Text Color = M",           "Esc - Quits/Saves Colors",
    "F10 - Use Default Colors",
};

// An unlisted register gets the Bar entry, so the returned reference is valid for every reg.
const Role& RoleOf(int reg) {
  for (const Role& r : kRoles)
    if (r.reg == reg) return r;
  return kRoles[3];
}

// The ring Bar, Screen, Button, Edge forwards; backwards the other way.
int NextRole(int reg) { return reg == 20 ? 60 : reg == 60 ? 5 : reg == 5 ? 61 : 20; }
int PreviousRole(int reg) { return reg == 20 ? 61 : reg == 61 ? 5 : reg == 5 ? 60 : 20; }

void WriteCells(int column, int row, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    WriteGraphicsCell(column + int(i), row, text[i], 7, 0);
}

// The fixed width makes a shorter number wipe out the old digits: in three columns, 9 after 10 is
// written with two leading spaces.
std::string Justified(int value, int width) {
  return RightJustify(IntToText(value), width, ' ').Str();
}

}  // namespace

// Reads the colours back from the registers, so whatever is to be saved must be programmed there
// first.
std::vector<uint8_t> ColourConfigBytes() {
  ColourConfig config;
  for (int i = 0; i < 4; ++i) {
    int red, green, blue;
    ReadColourRegister(kRoles[i].reg, red, green, blue);
    config.lines[i] = {int16_t(kRoles[i].reg), int16_t(red), int16_t(green), int16_t(blue)};
  }
  config.buttonTextColour = buttonTextColour;
  return ColourConfigFileBytes(config);
}

DrawingResult ColourEditor() {
  SetFillColour(0);
  Bar(130, 280, 510, 405);
  for (int i = 0; i < 7; ++i) WriteCells(37, 19 + i, kKeyHelp[i]);
  int reg = 20;
  int c[3];
  ReadColourRegister(reg, c[0], c[1], c[2]);
  uint8_t key = 0;
  for (;;) {
    WriteCells(20, 20, Justified(reg, 2) + " " + RoleOf(reg).name);
    const char* labels[3] = {"R =", "G =", "B ="};
    for (int i = 0; i < 3; ++i) WriteCells(22, 22 + i, std::string(labels[i]) + Justified(c[i], 3));
    // Programmed before the wait for a key, so a change shows at once and the registers already
    // hold the last edit when the loop is left.
    SetColourRegister(reg, c[0], c[1], c[2]);
    key = ReadKeyOrMouse();
    if (key >= 'a' && key <= 'z') key = uint8_t(key - 32);
    if (key == 27 || key == 196) break;
    switch (key) {
      case '<': case ',': reg = PreviousRole(reg); ReadColourRegister(reg, c[0], c[1], c[2]); break;
      case '>': case '.': reg = NextRole(reg); ReadColourRegister(reg, c[0], c[1], c[2]); break;
      // Each component stops at the ends of its 6-bit range, 0 and 63, rather than wrapping.
      case 'Z': if (c[0] < 63) ++c[0]; break;
      case 'X': if (c[0] > 0) --c[0]; break;
      case 'C': if (c[1] < 63) ++c[1]; break;
      case 'V': if (c[1] > 0) --c[1]; break;
      case 'B': if (c[2] < 63) ++c[2]; break;
      case 'N': if (c[2] > 0) --c[2]; break;
      // Steps through 0..15, with 15 going back to 0. This colour is a variable, not a register,
      // so the command bar is redrawn to show it.
      case 'M': buttonTextColour = uint8_t((buttonTextColour + 1) % 16); DrawCommandBar(); break;
      case '/': readoutColour = uint8_t((readoutColour + 1) % 16); DrawCommandBar(); break;
      default: break;
    }
  }
  // Must come before ColourConfigBytes, which reads the registers: F10 thus saves the defaults in
  // place of the edits.
  if (key == 196) DefaultColours();
  if (int e = DosWriteFileAtomic("kirv.cfg", ColourConfigBytes()); e != 0)
    MessageBox("Could not save the colours to KIRV.CFG", std::strerror(e));
  ResetScreen();
  // An incomplete redraw is handed to the caller at once, before the pointer is moved.
  if (const DrawingResult drawn = DrawSchematic(); !drawn.complete) return drawn;
  pointer.spriteX = 320;
  pointer.spriteY = 40;
  SetMousePosition(320, 40);
  return {};
}
