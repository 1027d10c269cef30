// The colour roles' settings: their defaults and "kirv.cfg", which programs
// the registers behind indexes 12, 5, 13 and 6 and the button text colour.
#pragma once
#include <cstdint>
#include "editor/model/colour_config.h"
#include "editor/ui/colours.h"

void DefaultColours();
// Programs the roles from "kirv.cfg", or with the defaults when there is
// none. A file that cannot be read gives its errno while startingUp (the
// start-up stops on it, nothing is changed); afterwards the defaults are
// set, a message box says why, and the result is 0.
int ApplyColourConfig(bool startingUp);
// Programs the registers the configuration names (0..255; others are left
// alone) and the button text colour.
void ApplyColourSettings(const ColourConfig& config);
