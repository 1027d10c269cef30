// The colour roles (registers behind indexes 12, 5, 13 and 6), the button
// text colour and "kirv.cfg".
#pragma once
#include <cstdint>

extern uint8_t buttonTextColour;   // default 4
extern uint8_t readoutColour;      // 11 at start-up
void DefaultColours();
void ApplyColourConfig();
