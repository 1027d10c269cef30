// Building and reading the fixed-column Element records.
#pragma once
#include <cstdint>
#include <string_view>
#include "editor/schematic/schematic.h"

// name(9) orientation x(4) y(4): the box's top-left corner.
Element SymbolRecord(std::string_view name, char orientation, int x, int y);
// "T" x(4) (y - 3)(4) " " text(12), for a text placed at snapped (x, y).
Element TextRecord(int x, int y, std::string_view text);
// "H" or "V", the left or top end x(5) y(4), length(4).
Element LineRecord(char direction, int x, int y, int length);
constexpr std::string_view kErasedRecord = "  ERASED";

// Columns 1-8 of a record without spaces: a placed symbol's name.
ShortString<15> RecordSymbolName(const Element& e);
