// The symbol library in memory: the index "sym_scr.idx" and every symbol's
// outline lines in one OutlineTable, read once at start-up.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "common/short_string.h"

constexpr int kMaxSymbols = 500;
constexpr int kOutlineSlots = 4000;
constexpr int kOutlineWarnLines = 3500;   // above this the build warns
using SymbolIndexEntry = ShortString<22>;
using OutlineLine = ShortString<15>;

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

// Both stop the program with a message on a damaged library.
void ReadSymbolIndex();
void BuildSymbolTable();
int16_t FindSymbolByName(std::string_view name);
// Columns 5-12 of an entry without spaces.
ShortString<15> SymbolNameOf(int16_t k);
int16_t SymbolFirstLine(int16_t k);
int16_t SymbolLineCount(int16_t k);
// Why a symbol name may not be used (empty; one letter T, H or V, which a
// drawing would read back as a text or a line; a path or wildcard
// character), or nullptr when it may.
const char* SymbolNameProblem(std::string_view name);
// The library checks without the screen; the build stops on the first
// problem with its message at text column `column` of row 10.
struct LibraryProblem {
  std::string message;   // empty: no problem
  int column = 0;
};
// Reads the index as ReadSymbolIndex does.
LibraryProblem LoadSymbolIndex();
// Rewrites entry k (its first 12 characters, its first table line) and
// reads its symbol file after the table's line total, completing the entry.
LibraryProblem LoadSymbolOutline(int16_t k);
// The index and every symbol file, as the start-up reads them but without
// its screen; stops at the first problem.
LibraryProblem LoadSymbolLibrary();
// Empties the index and the table's line total (tests).
void ResetSymbolLibrary();
