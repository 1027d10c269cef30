// The colour registers as the editor programs them, and the two colour
// roles that are palette indexes rather than registers.
#include "editor/ui/colours.h"

#include "platform/graphics/graphics.h"

uint8_t buttonTextColour = 4;
uint8_t readoutColour = 11;

void ResetColourRoles() {
  buttonTextColour = 4;
  readoutColour = 11;
}

void SetColourRegister(int reg, int red, int green, int blue) {
  if (reg < 0 || reg > 255) return;
  // The display takes 6 bits a component.
  SetDacRegister(reg, red & 63, green & 63, blue & 63);
}

void ReadColourRegister(int reg, int& red, int& green, int& blue) {
  red = green = blue = 0;
  if (reg < 0 || reg > 255) return;
  GetDacRegister(reg, red, green, blue);
}
