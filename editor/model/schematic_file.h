// The ".krv" schematic file: one Element record a line, lines ended by
// CR LF, erased slots left out. Only a line's first 22 characters are read.
#pragma once
#include <cstdint>
#include <vector>
#include "editor/model/read_status.h"
#include "editor/model/schematic_table.h"
#include "editor/model/symbol_library.h"

// The file's records into `drawing` (elements 1..count, count, not
// modified), as Load takes them: refused, with the drawing unchanged, when
// the file holds more than 500 lines or places a symbol that `library`
// lacks (the redraw could not draw it).
ReadStatus ReadSchematicFile(const std::vector<uint8_t>& bytes, const SymbolIndex& library, Schematic& drawing);
// The file's bytes for a drawing.
std::vector<uint8_t> SchematicFileBytes(const Schematic& drawing);
