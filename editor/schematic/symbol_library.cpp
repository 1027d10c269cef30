// Reading "sym_scr.idx" and every symbol file into the SymbolIndex and the
// OutlineTable, with the start-up progress box; looking symbols up by name.
#include "editor/schematic/symbol_library.h"

#include <cerrno>
#include <string>

#include "common/beeps.h"
#include "common/file_utils.h"
#include "common/text_utils.h"
#include "editor/schematic/outline.h"
#include "editor/schematic/schematic.h"
#include "editor/ui/dialogs.h"
#include "editor/shell/editor_main.h"
#include "editor/ui/pointer.h"
#include "platform/graphics/graphics.h"
#include "platform/files/process.h"

SymbolIndex symbolIndex;
OutlineTable* outlineTable = nullptr;

void ResetSymbolLibrary() {
  symbolIndex.count = 0;
  if (outlineTable != nullptr) outlineTable->total = 0;
}

// ---- Stops on a damaged library ------------------------------------------------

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

static LibraryProblem Problem(const std::string& message) {
  const int length = static_cast<int>(message.size());
  return {message, length >= 80 ? 1 : 41 - length / 2};
}

static void StopOn(const LibraryProblem& p) {
  if (!p.message.empty()) LibraryStop(p.message, p.column);
}

// Columns 5-12 with every space removed.
static std::string NameOfEntry(std::string_view entry) {
  std::string name;
  for (size_t i = 4; i < entry.size() && i < 12; ++i)
    if (entry[i] != ' ') name += entry[i];
  return name;
}

const char* SymbolNameProblem(std::string_view name) {
  if (name.empty()) return "names no symbol";
  if (name == "T" || name == "H" || name == "V") return "is a text or line letter";
  if (name.find_first_of("/\\:*?") != std::string_view::npos || name.find("..") != std::string_view::npos)
    return "is not a plain file name";
  return nullptr;
}

// ---- The index ----------------------------------------------------------------

LibraryProblem LoadSymbolIndex() {
  symbolIndex.count = 0;
  std::vector<uint8_t> bytes;
  const int error = ReadTextFileBytes("Sym_scr.idx", bytes);
  if (error != 0) RuntimeError(error);
  TextLineReader reader;
  StartTextLines(reader, bytes);
  Text line;
  while (NextTextLine(reader, 22, line)) {
    if (symbolIndex.count >= kMaxSymbols)
      return Problem("SYM_SCR.IDX lists more than " + std::to_string(kMaxSymbols) + " symbols");
    symbolIndex.entries[++symbolIndex.count] = line;
    const std::string name = NameOfEntry(line.View());
    if (const char* problem = SymbolNameProblem(name))
      return Problem("SYM_SCR.IDX line " + std::to_string(symbolIndex.count) + ": symbol name \"" + name +
                     "\" " + problem);
  }
  if (symbolIndex.count == 0) return Problem("SYM_SCR.IDX lists no symbols");
  return {};
}

void ReadSymbolIndex() { StopOn(LoadSymbolIndex()); }

ShortString<15> SymbolNameOf(int16_t k) {
  if (k < 1 || k > symbolIndex.count) return {};
  return ShortString<15>(NameOfEntry(symbolIndex.entries[k].View()));
}

int16_t SymbolFirstLine(int16_t k) {
  if (k < 1 || k > symbolIndex.count) return 0;
  return ReadNumberField(Text(symbolIndex.entries[k].View()), 13, 5);
}

int16_t SymbolLineCount(int16_t k) {
  if (k < 1 || k > symbolIndex.count) return 0;
  return ReadNumberField(Text(symbolIndex.entries[k].View()), 18, 5);
}

// ---- One symbol file -------------------------------------------------------------

LibraryProblem LoadSymbolOutline(int16_t k) {
  if (k < 1 || k > symbolIndex.count || outlineTable == nullptr) return Problem("No such symbol");
  SymbolIndexEntry& entry = symbolIndex.entries[k];
  const std::string name = NameOfEntry(entry.View());
  Text rewritten = LeftJustify(Text(entry.View()), 12, ' ');
  rewritten.Append(RightJustify(IntToText(outlineTable->total + 1), 5, ' ').View());
  entry = rewritten;
  // A file that is not there fails to open with "no such file"; asking the
  // directory first would only search it twice.
  std::vector<uint8_t> bytes;
  const int error = ReadTextFileBytes(name + ".scr", bytes);
  if (error == ENOENT) return {"Can Not Find " + name + ".SCR", 28};
  if (error != 0) RuntimeError(error);
  TextLineReader reader;
  StartTextLines(reader, bytes);
  const std::string shown = name + ".SCR";
  const int first = outlineTable->total + 1;
  int count = 0;
  Text line;
  while (NextTextLine(reader, 15, line)) {
    if (outlineTable->total >= kOutlineSlots)
      return Problem("More than " + std::to_string(kOutlineSlots) + " outline lines, at " + shown);
    ++count;
    outlineTable->lines[++outlineTable->total] = line;
    if (count == 1) continue;
    if (const char* problem = OutlineLineProblem(line.View()))
      return Problem(shown + " line " + std::to_string(count) + ": " + problem);
  }
  // Blank and shifted header fields read as their columns say, the same as
  // the raster builder reads them: a symbol they can place is no stop.
  const SymbolHeader header =
      count > 0 ? ReadSymbolHeader(outlineTable->lines[first].View()) : SymbolHeader();
  if (const char* problem = SymbolFileProblem(count, header)) return Problem(shown + " " + problem);
  entry.Append(RightJustify(IntToText(count), 5, ' ').View());
  return {};
}

LibraryProblem LoadSymbolLibrary() {
  LibraryProblem p = LoadSymbolIndex();
  for (int16_t k = 1; p.message.empty() && k <= symbolIndex.count; ++k) p = LoadSymbolOutline(k);
  return p;
}

// ---- The start-up build ------------------------------------------------------------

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
    currentItem.symbolName = NameOfEntry(symbolIndex.entries[i].View());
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

// ---- Look-up ----------------------------------------------------------------------

// Columns 5-12 of an entry, spaces skipped, equal the name.
static bool EntryNamed(const SymbolIndexEntry& entry, std::string_view name) {
  size_t matched = 0;
  for (int c = 5; c <= 12 && c <= entry.Length(); ++c) {
    const char ch = entry.Column(c);
    if (ch == ' ') continue;
    if (matched == name.size() || name[matched] != ch) return false;
    ++matched;
  }
  return matched == name.size();
}

int16_t FindSymbolByName(std::string_view name) {
  for (int16_t k = 1; k <= symbolIndex.count; ++k)
    if (EntryNamed(symbolIndex.entries[k], name)) return k;
  HidePointer();
  SetFont(Font::Bitmap8x8, 1);
  SetColour(14);
  OutTextXY(150, 420, "WARNING -- Could not find file >  " + std::string(name) + ".scr");
  OutTextXY(200, 440, "Program Halted -- Please Correct");
  SetColour(11);
  OutTextXY(250, 465, "(Any Key to Quit)");
  LowBeep();
  WaitKeyOrClick();
  ExitEditor();
}
