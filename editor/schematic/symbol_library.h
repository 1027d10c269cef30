// The start-up build of the symbol library (editor/model/symbol_library.h)
// with its progress box, and the stop screen of a damaged library.
#pragma once
#include "editor/model/symbol_library.h"

// How the start-up build ended: the library is in memory, or the editor
// is to stop, with "Runtime error N" for a file that cannot be read (error
// N), or with exit code 0 after the "Can Not Find" screen of a damaged
// library (error 0) has had its key or click.
struct LibraryBuild {
  bool stop = false;
  int error = 0;
};
[[nodiscard]] LibraryBuild BuildSymbolTable();
