// The start-up build of the symbol library (editor/model/symbol_library.h)
// with its progress box, and the stop screen of a damaged library.
#pragma once
#include "editor/model/symbol_library.h"

// Both stop the program with a message on a damaged library: the "Can Not
// Find" screen, or "Runtime error N" for a file that cannot be read.
void ReadSymbolIndex();
void BuildSymbolTable();
