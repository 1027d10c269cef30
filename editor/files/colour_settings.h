// The colour roles (registers behind indexes 12, 5, 13 and 6), the button
// text colour and "kirv.cfg".
#pragma once
#include <cstdint>

extern uint8_t buttonTextColour;   // default 4
extern uint8_t readoutColour;      // 11 at start-up
void DefaultColours();
void ApplyColourConfig();
void ResetColourSettings();        // the two colours as at program start (tests)

// The registers of the four roles.
constexpr int kScreenRegister = 60;
constexpr int kButtonRegister = 5;
constexpr int kEdgeRegister = 61;
constexpr int kBarRegister = 20;
