// The drawing: an ordered list of at most 500 Element records. There is no
// other form of it: the screen is redrawn from it, the file stores it one
// record a line, the print job prints it.
#pragma once
#include <cstdint>
#include "editor/model/records.h"

constexpr int kMaxElements = 500;

struct Schematic {
  Element elements[kMaxElements + 1];   // 1..500; slot 0 unused
  int16_t count = 0;                    // elements 1..count are the drawing
  bool modified = false;
};
extern Schematic schematic;

// Appends e; false (and nothing changes) when the list already holds 500.
bool AppendElement(const Element& e);
// The list as at program start.
void ResetSchematicTable();
