// The start-up build of the symbol library: the progress box, the warning
// of a long outline table and the stops on a damaged library.
#include "editor/schematic/symbol_library.h"

#include <string>

#include "common/beeps.h"
#include "common/file_utils.h"
#include "common/text_utils.h"
#include "editor/model/symbol_library.h"
#include "editor/schematic/schematic.h"
#include "editor/ui/dialogs.h"
#include "editor/ui/pointer.h"
#include "platform/graphics/graphics.h"
#include "platform/platform.h"

// The screen of the missing-file stop, for every fault of the library: the
// user has to mend the files before the editor can run.
[[noreturn]] static void LibraryStop(const std::string& message, int column) {
  HidePointer();
  ClearScreen(0);
  LowBeep();
  SetColour(15);
  ConsoleGotoXY(column, 10);
  ConsoleWrite(message);
  ConsoleGotoXY(18, 20);
  ConsoleWrite("Please Correct..... Any Key to Continue");
  WaitKeyOrClick();
  EndProgram(0);
}

static void StopOn(const LibraryProblem& p) {
  if (p.error != 0) RuntimeError(p.error);
  if (!p.message.empty()) LibraryStop(p.message, p.column);
}

void ReadSymbolIndex() { StopOn(LoadSymbolIndex()); }

void BuildSymbolTable() {
  DrawProgressBox(150, 130);
  SetFont(Font::Stroked, 6);
  SetColour(11);
  OutTextXY(212, 170, "   ....PLEASE WAIT....");
  SetColour(10);
  OutTextXY(212, 195, "Building a symbol table");

  ReadSymbolIndex();
  outlineTable->total = 0;
  SetFillColour(9);
  const int n = symbolIndex.count;
  for (int i = 1; i <= n; ++i) {
    currentItem.symbolName = IndexEntryName(symbolIndex.entries[i].View());
    FillProgressBar(i, n);
    StopOn(LoadSymbolOutline(static_cast<int16_t>(i)));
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
}
