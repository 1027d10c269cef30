// The colour registers and the editor's colour roles: the registers behind
// the screen, button, edge and bar indexes, the button text colour and the
// coordinate readout's colour.
#pragma once
#include <cstdint>

// Out-of-range registers are left alone (set) or read as black; components
// keep the display's 6 bits.
void SetColourRegister(int reg, int red, int green, int blue);
void ReadColourRegister(int reg, int& red, int& green, int& blue);

// The registers of the four roles.
constexpr int kScreenRegister = 60;
constexpr int kButtonRegister = 5;
constexpr int kEdgeRegister = 61;
constexpr int kBarRegister = 20;

extern uint8_t buttonTextColour;   // default 4
extern uint8_t readoutColour;      // 11 at start-up
void ResetColourRoles();           // the two colours as at program start
