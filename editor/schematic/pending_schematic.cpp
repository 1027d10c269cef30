// TEMPORARY: definitions the rest of the editor links against until the
// drawing module lands. Delete each one as its real implementation arrives;
// this file must be gone before the drawing issue is closed.
#include "editor/schematic/line_tool.h"
#include "editor/schematic/picker.h"
#include "editor/schematic/schematic.h"
#include "editor/schematic/symbol_library.h"

Schematic schematic;
CurrentItem currentItem;
SymbolIndex symbolIndex;
OutlineTable* outlineTable = nullptr;
void ResetSchematicState() { schematic = Schematic(); }
bool AppendElement(const Element&) { return false; }
void ClearDrawingArea() {}
void RedrawSchematic() {}
void PlaceCurrentItem(int16_t, int16_t) {}
void EraseAtPointer(int16_t, int16_t) {}
void UndoLast() {}
void BuildSymbolTable() {}
void SymbolPicker() {}
void RotationDialog() {}
void LineTool() {}
void LineEraser() {}
