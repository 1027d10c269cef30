// The file chooser of "Load".
#pragma once
#include <string_view>
#include "common/short_string.h"
#include "editor/render/schematic_drawing.h"

// The directory the editor was started in (a drive's root as "C:"): the
// chooser's first directory and its way back, and where the editor
// returns at its end.
extern ShortString<79> startDirectory;
// The directory the chooser shows.
extern ShortString<79> currentPath;
// Both are the DOS current directory, at start-up.
void RecordStartDirectory();
// No directories recorded, the chooser's pattern and rows as at program start.
void ResetFileChooser();
// The chooser redraws the drawing as it closes; its result is the redraw's.
[[nodiscard]] DrawingResult FileChooser(std::string_view pattern);
