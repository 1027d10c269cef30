// The ".krv" schematic file, the File menu and the Quit menu.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "common/short_string.h"
#include "editor/render/schematic_drawing.h"

extern ShortString<255> SchematicName;   // "None" until named
void ResetSchematicFile();                // the name as at program start
// Load redraws the drawing; the menu's result is that redraw's.
[[nodiscard]] DrawingResult FileMenu();
// True when the drawing was written (or there was nothing to write).
bool SaveSchematic();
// True when the file was read; on failure the drawing is unchanged.
bool LoadSchematic(const std::string& dosPath);
void ClearSchematic();
// The offer to save before quitting; true when the editor is to end now
// (the file was written, there was nothing to write, or no save was asked).
bool QuitMenu();
