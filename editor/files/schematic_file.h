// The ".krv" schematic file, the File menu and the Quit menu.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "common/short_string.h"

extern ShortString<255> SchematicName;   // "None" until named
void ResetSchematicFile();                // the name as at program start
void FileMenu();
// True when the drawing was written (or there was nothing to write).
bool SaveSchematic();
// True when the file was read; on failure the drawing is unchanged.
bool LoadSchematic(const std::string& dosPath);
void ClearSchematic();
void QuitMenu();
