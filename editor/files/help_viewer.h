// The help viewer: the main menu page of "help.doc" and its topic pages.
#pragma once
#include "editor/render/schematic_drawing.h"

// Help redraws the drawing as it closes; its result is the redraw's.
[[nodiscard]] DrawingResult HelpViewer();
