// The symbol library in memory: the index "sym_scr.idx" and every symbol's
// outline lines in one OutlineTable, read once at start-up.
#pragma once
#include <cstdint>
#include <string_view>
#include "common/short_string.h"

constexpr int kMaxSymbols = 500;
constexpr int kOutlineSlots = 4000;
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

void ReadSymbolIndex();
void BuildSymbolTable();
int16_t FindSymbolByName(std::string_view name);
// Columns 5-12 of an entry without spaces.
ShortString<15> SymbolNameOf(int16_t k);
int16_t SymbolFirstLine(int16_t k);
int16_t SymbolLineCount(int16_t k);
