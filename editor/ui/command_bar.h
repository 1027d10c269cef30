// The command bar across the top of the screen, the coordinate readout and
// the Info panel.
#pragma once
#include <cstdint>

void DrawCommandBar();
void ResetScreen();
void ShowCoordinates(int16_t x, int16_t y);
void InfoScreen();
