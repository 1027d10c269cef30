// The drawing's list of records.
#include "editor/model/schematic_table.h"

// Holds the program's drawing; appending fills slot count + 1, so slot 0 stays unused.
Schematic schematic;

bool AppendElement(const Element& e) {
  if (schematic.count >= kMaxElements) return false;
  schematic.elements[++schematic.count] = e;
  return true;
}

void ResetSchematicTable() { schematic = Schematic(); }
