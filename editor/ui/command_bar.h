// The command bar across the top of the screen, the coordinate readout and
// the Info panel.
#pragma once
#include <cstdint>
#include <string_view>

// The bar in the colour roles, with the readout at the sprite's position.
void DrawCommandBar();
// The bar over an empty drawing area (the pointer hidden first).
void ResetScreen();
void ShowCoordinates(int16_t x, int16_t y);
// The panel with the drawing's name and number of elements and the free
// memory, until a key or a click; then the screen under it comes back.
void InfoScreen(std::string_view schematicName, int elementCount);
