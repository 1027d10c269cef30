// The symbol library in memory: the index "sym_scr.idx" and every symbol's
// outline lines in one OutlineTable, read once at start-up, and the readers
// that fill them. The readers show nothing and never end the program: they
// return the first problem, which the start-up shows on its stop screen.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "common/short_string.h"
#include "editor/model/symbol_file.h"

constexpr int kMaxSymbols = 500;
constexpr int kOutlineSlots = 4000;
constexpr int kOutlineWarnLines = 3500;   // above this the build warns
using SymbolIndexEntry = ShortString<22>;

// Entry k as read is the index line's first 22 characters; once its symbol
// file is read it is the line's first 12 characters (padded), the number of
// its first table line in 5 and its line count in 5.
struct SymbolIndex {
  SymbolIndexEntry entries[kMaxSymbols + 1];   // 1..N
  int16_t count = 0;                            // N
};
extern SymbolIndex symbolIndex;

struct OutlineTable {
  OutlineLine lines[kOutlineSlots + 1];         // 1..4000
  int16_t total = 0;
};
extern OutlineTable* outlineTable;              // allocated at start-up

// The symbol name of an index line or entry: columns 5-12 without spaces.
ShortString<15> IndexEntryName(std::string_view entry);
// Why a symbol name may not be used (empty; one letter T, H or V, which a
// drawing would read back as a text or a line; a path or wildcard
// character), or nullptr when it may.
const char* SymbolNameProblem(std::string_view name);

// The first problem of the library: the message of the stop screen, shown
// at text column `column` of row 10. `error` is the errno of a file that
// exists but could not be read (the start-up stops with "Runtime error").
struct LibraryProblem {
  std::string message;   // empty: no problem
  int column = 0;
  int error = 0;
};

// The index file's bytes into `index`.
LibraryProblem ParseSymbolIndex(const std::vector<uint8_t>& bytes, SymbolIndex& index);
// Entry k's symbol file: rewrites the entry (its first 12 characters, its
// first table line), puts the file's lines after the table's line total and
// completes the entry with the line count.
LibraryProblem ParseSymbolOutline(const std::vector<uint8_t>& bytes, SymbolIndex& index, int16_t k,
                                  OutlineTable& table);

// The same on the files of the start directory, into symbolIndex and
// *outlineTable; a symbol file that is not there is "Can Not Find NAME.SCR".
LibraryProblem LoadSymbolIndex();
LibraryProblem LoadSymbolOutline(int16_t k);
// The index and every symbol file; stops at the first problem.
LibraryProblem LoadSymbolLibrary();

// The first entry whose name is `name`, 0 when no entry has it.
int16_t FindSymbolByName(const SymbolIndex& index, std::string_view name);
int16_t FindSymbolByName(std::string_view name);   // in symbolIndex
// Columns 5-12 of entry k without spaces; "" for a k outside 1..N.
ShortString<15> SymbolNameOf(int16_t k);
int16_t SymbolFirstLine(int16_t k);
int16_t SymbolLineCount(int16_t k);
// Empties the index and the table's line total.
void ResetSymbolLibrary();
