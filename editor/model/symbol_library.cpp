// Reading "sym_scr.idx" and every symbol file into the SymbolIndex and the
// OutlineTable; looking symbols up by name.
#include "editor/model/symbol_library.h"

#include <cerrno>
#include <cstring>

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

// Columns 5-12 of an entry, spaces skipped, equal the name: compared in
// place, since every placed symbol of a redraw is looked up so.
static bool EntryNamed(const SymbolIndexEntry& entry, std::string_view name) {
  // Column 5 holds the first letter of nearly every name: most entries
  // are told apart there.
  if (!name.empty() && entry.Length() >= 5 && entry.chars[4] != ' ' && entry.chars[4] != name[0]) return false;
  size_t matched = 0;
  for (int c = 5; c <= 12 && c <= entry.Length(); ++c) {
    const char ch = entry.Column(c);
    if (ch == ' ') continue;
    if (matched == name.size() || name[matched] != ch) return false;
    ++matched;
  }
  return matched == name.size();
}

int16_t FindSymbolByName(const SymbolIndex& index, std::string_view name) {
  for (int16_t k = 1; k <= index.count; ++k)
    if (EntryNamed(index.entries[k], name)) return k;
  return 0;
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
