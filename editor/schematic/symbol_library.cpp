// The start-up build of the symbol library: the progress box, the warning
// of a long outline table and the stops on a damaged library.
#include "editor/schematic/symbol_library.h"

#include <string>

#include "common/beeps.h"
#include "common/text_utils.h"
#include "editor/model/symbol_library.h"
#include "editor/schematic/schematic.h"
#include "editor/ui/dialogs.h"
#include "editor/ui/pointer.h"
#include "platform/graphics/graphics.h"
#include "platform/platform.h"

// The screen of the missing-file stop, for every fault of the library: the
// user has to mend the files before the editor can run.
static void ShowLibraryStop(const std::string& message, int column) {
  HidePointer();
  ClearScreen(0);
  LowBeep();
  SetColour(15);
  ConsoleGotoXY(column, 10);
  ConsoleWrite(message);
  ConsoleGotoXY(18, 20);
  ConsoleWrite("Please Correct..... Any Key to Continue");
  WaitKeyOrClick();
}

// A file that cannot be read goes up at once; a damaged library first
// shows its screen.
static LibraryBuild StopOn(const LibraryProblem& p) {
  if (p.error != 0) return {true, p.error};
  if (p.message.empty()) return {};
  ShowLibraryStop(p.message, p.column);
  return {true, 0};
}

LibraryBuild BuildSymbolTable() {
  DrawProgressBox(150, 130);
  SetFont(Font::Stroked, 6);
  SetColour(11);
  OutTextXY(212, 170, "   ....PLEASE WAIT....");
  SetColour(10);
  OutTextXY(212, 195, "Building a symbol table");

  if (const LibraryBuild stop = StopOn(LoadSymbolIndex()); stop.stop) return stop;
  outlineTable->total = 0;
  SetFillColour(9);
  const int n = symbolIndex.count;
  for (int i = 1; i <= n; ++i) {
    currentItem.symbolName = IndexEntryName(symbolIndex.entries[i].View());
    FillProgressBar(i, n);
    if (const LibraryBuild stop = StopOn(LoadSymbolOutline(static_cast<int16_t>(i))); stop.stop) return stop;
  }

  if (outlineTable->total > kOutlineWarnLines) {
    SetFont(Font::Stroked, 4);
    SetColour(14);
    OutTextXY(1, 100, ("Max Length of SymArray = " + IntToText(outlineTable->total).Str()));
    TwoToneBeep();
    TwoToneBeep();
    OutTextXY(1, 150, "Any Key to Continue");
    WaitKeyOrClick();
  }
  return {};
}
