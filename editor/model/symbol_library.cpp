// Reading "sym_scr.idx" and every symbol file into the SymbolIndex and the
// OutlineTable; looking symbols up by name.
#include "editor/model/symbol_library.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "common/file_utils.h"
#include "common/text_utils.h"

SymbolIndex symbolIndex;
OutlineTable* outlineTable = nullptr;

void ResetSymbolLibrary() {
  symbolIndex.count = 0;
  if (outlineTable != nullptr) outlineTable->total = 0;
}

ShortString<15> IndexEntryName(std::string_view entry) {
  ShortString<15> name;
  for (size_t i = 4; i < entry.size() && i < 12; ++i)
    if (entry[i] != ' ') name.Append(entry[i]);
  return name;
}

const char* SymbolNameProblem(std::string_view name) {
  if (name.empty()) return "names no symbol";
  if (name == "T" || name == "H" || name == "V") return "is a text or line letter";
  if (name.find_first_of("/\\:*?") != std::string_view::npos || name.find("..") != std::string_view::npos)
    return "is not a plain file name";
  return nullptr;
}

// A problem of the library's content, centred on the stop screen's row.
static LibraryProblem Problem(const std::string& message) {
  const int length = static_cast<int>(message.size());
  return {message, length >= 80 ? 1 : 41 - length / 2, 0};
}

static LibraryProblem ReadFailure(const std::string& shownName, int error) {
  LibraryProblem p = Problem("Cannot read " + shownName + ": " + std::strerror(error));
  p.error = error;
  return p;
}

// ---- From bytes -------------------------------------------------------------------

LibraryProblem ParseSymbolIndex(const std::vector<uint8_t>& bytes, SymbolIndex& index) {
  index.count = 0;
  TextLineReader reader;
  StartTextLines(reader, bytes);
  Text line;
  while (NextTextLine(reader, 22, line)) {
    if (index.count >= kMaxSymbols)
      return Problem("SYM_SCR.IDX lists more than " + std::to_string(kMaxSymbols) + " symbols");
    index.entries[++index.count] = line;
    const ShortString<15> name = IndexEntryName(line.View());
    if (const char* problem = SymbolNameProblem(name.View()))
      return Problem("SYM_SCR.IDX line " + std::to_string(index.count) + ": symbol name \"" + name.Str() +
                     "\" " + problem);
  }
  if (index.count == 0) return Problem("SYM_SCR.IDX lists no symbols");
  return {};
}

// The entry's first 12 characters and its first line in the table.
static void StartEntry(SymbolIndexEntry& entry, const OutlineTable& table) {
  Text rewritten = LeftJustify(Text(entry.View()), 12, ' ');
  rewritten.Append(RightJustify(IntToText(table.total + 1), 5, ' ').View());
  entry = rewritten;
}

LibraryProblem ParseSymbolOutline(const std::vector<uint8_t>& bytes, SymbolIndex& index, int16_t k,
                                  OutlineTable& table) {
  if (k < 1 || k > index.count) return Problem("No such symbol");
  SymbolIndexEntry& entry = index.entries[k];
  const std::string shown = IndexEntryName(entry.View()).Str() + ".SCR";
  StartEntry(entry, table);
  TextLineReader reader;
  StartTextLines(reader, bytes);
  const int first = table.total + 1;
  int count = 0;
  Text line;
  while (NextTextLine(reader, 15, line)) {
    if (table.total >= kOutlineSlots)
      return Problem("More than " + std::to_string(kOutlineSlots) + " outline lines, at " + shown);
    ++count;
    table.lines[++table.total] = line;
    if (count == 1) continue;
    if (const char* problem = OutlineLineProblem(line.View()))
      return Problem(shown + " line " + std::to_string(count) + ": " + problem);
  }
  // Blank and shifted header fields read as their columns say, the same as
  // the raster builder reads them: a symbol they can place is no stop.
  const SymbolHeader header = count > 0 ? ReadSymbolHeader(table.lines[first].View()) : SymbolHeader();
  if (const char* problem = SymbolFileProblem(count, header)) return Problem(shown + " " + problem);
  entry.Append(RightJustify(IntToText(count), 5, ' ').View());
  return {};
}

// ---- From the files -------------------------------------------------------------------

LibraryProblem LoadSymbolIndex() {
  symbolIndex.count = 0;
  std::vector<uint8_t> bytes;
  if (const int error = ReadTextFileBytes("Sym_scr.idx", bytes); error != 0)
    return ReadFailure("SYM_SCR.IDX", error);
  return ParseSymbolIndex(bytes, symbolIndex);
}

LibraryProblem LoadSymbolOutline(int16_t k) {
  if (k < 1 || k > symbolIndex.count || outlineTable == nullptr) return Problem("No such symbol");
  const std::string name = IndexEntryName(symbolIndex.entries[k].View()).Str();
  // A file that is not there fails to open with "no such file"; asking the
  // directory first would only search it twice.
  std::vector<uint8_t> bytes;
  const int error = ReadTextFileBytes(name + ".scr", bytes);
  if (error != 0) {
    StartEntry(symbolIndex.entries[k], *outlineTable);
    if (error == ENOENT) return {"Can Not Find " + name + ".SCR", 28, 0};
    return ReadFailure(name + ".SCR", error);
  }
  return ParseSymbolOutline(bytes, symbolIndex, k, *outlineTable);
}

LibraryProblem LoadSymbolLibrary() {
  LibraryProblem p = LoadSymbolIndex();
  for (int16_t k = 1; p.message.empty() && k <= symbolIndex.count; ++k) p = LoadSymbolOutline(k);
  return p;
}

// ---- Look-up ----------------------------------------------------------------------

// A name as one word: its characters, then spaces to 8. No entry's columns
// 5-12 without their spaces are longer or hold a space, so such a name is
// no entry's.
static bool NameWord(std::string_view name, uint64_t& word) {
  if (name.size() > 8 || name.find(' ') != std::string_view::npos) return false;
  char columns[8];
  std::memset(columns, ' ', sizeof columns);
  std::memcpy(columns, name.data(), name.size());
  std::memcpy(&word, columns, sizeof word);
  return true;
}

// The entries' names as words, sorted, with the copy of the index they
// were made from: made again whenever the index is not that copy, which
// takes one comparison of its bytes. A redraw and a print job look up
// every placed symbol, and a scan compared half the index each time.
struct NameWords {
  const SymbolIndex* index = nullptr;
  int16_t count = -1;
  SymbolIndexEntry entries[kMaxSymbols + 1];
  std::vector<std::pair<uint64_t, int16_t>> sorted;   // by word, then entry
};
static NameWords nameWords;

static const NameWords& NameWordsOf(const SymbolIndex& index) {
  NameWords& w = nameWords;
  const size_t bytes = sizeof(SymbolIndexEntry) * size_t(index.count > 0 ? index.count : 0);
  if (w.index == &index && w.count == index.count && std::memcmp(w.entries + 1, index.entries + 1, bytes) == 0)
    return w;
  w.index = &index;
  w.count = index.count;
  std::memcpy(w.entries + 1, index.entries + 1, bytes);
  w.sorted.clear();
  for (int16_t k = 1; k <= index.count; ++k) {
    // Columns 5-12 without their spaces.
    const SymbolIndexEntry& entry = index.entries[k];
    char name[8];
    size_t n = 0;
    for (int c = 5; c <= 12 && c <= entry.Length(); ++c)
      if (entry.Column(c) != ' ') name[n++] = entry.Column(c);
    uint64_t word = 0;
    NameWord(std::string_view(name, n), word);
    w.sorted.emplace_back(word, k);
  }
  std::sort(w.sorted.begin(), w.sorted.end());
  return w;
}

int16_t FindSymbolByName(const SymbolIndex& index, std::string_view name) {
  uint64_t word;
  if (!NameWord(name, word)) return 0;
  const NameWords& w = NameWordsOf(index);
  const auto first = std::lower_bound(w.sorted.begin(), w.sorted.end(), std::make_pair(word, int16_t(0)));
  return first != w.sorted.end() && first->first == word ? first->second : 0;
}

int16_t FindSymbolByName(std::string_view name) { return FindSymbolByName(symbolIndex, name); }

ShortString<15> SymbolNameOf(int16_t k) {
  if (k < 1 || k > symbolIndex.count) return {};
  return IndexEntryName(symbolIndex.entries[k].View());
}

int16_t SymbolFirstLine(int16_t k) {
  if (k < 1 || k > symbolIndex.count) return 0;
  return ReadNumberFieldOf(symbolIndex.entries[k].View(), 13, 5);
}

int16_t SymbolLineCount(int16_t k) {
  if (k < 1 || k > symbolIndex.count) return 0;
  return ReadNumberFieldOf(symbolIndex.entries[k].View(), 18, 5);
}
