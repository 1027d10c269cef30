// Reading the columns of a symbol file's lines.
#include "editor/model/symbol_file.h"

#include "common/text_utils.h"

SymbolHeader ReadSymbolHeader(std::string_view firstLine) {
  return {ReadNumberFieldOf(firstLine, 1, 3), ReadNumberFieldOf(firstLine, 4, 3)};
}

const char* SymbolFileProblem(int lineCount, const SymbolHeader& header) {
  if (lineCount < 1) return "is empty";
  if (header.halfWidth < 0 || header.halfHeight < 0) return "has a negative W or H in its first line";
  return nullptr;
}

bool IsPrimitive(char letter) { return letter == 'L' || letter == 'A' || letter == 'C' || letter == 'F'; }

OutlinePrimitive DecodeOutlineLine(std::string_view line) {
  OutlinePrimitive p;
  const std::string_view t = line.substr(0, sizeof(OutlineLine::chars));   // what an OutlineLine keeps
  p.letter = t.empty() ? '\0' : t[0];
  if (!IsPrimitive(p.letter)) return p;
  for (int i = 0; i < 4; ++i) p.n[i] = ReadNumberFieldOf(t, 2 + 3 * i, 3);
  p.n[4] = ReadNumberFieldOf(t, 14, 2);
  return p;
}

// Only arcs and circles can be wrong, and only in the fields read here:
// a library of lines and fills is checked without reading their numbers.
const char* OutlineLineProblem(std::string_view line) {
  const std::string_view t = line.substr(0, sizeof(OutlineLine::chars));   // as DecodeOutlineLine reads it
  const char letter = t.empty() ? '\0' : t[0];
  if (letter == 'A') {
    if (ReadNumberFieldOf(t, 14, 2) < 0) return "negative arc radius";
    const int16_t a = ReadNumberFieldOf(t, 8, 3), b = ReadNumberFieldOf(t, 11, 3);
    if (a < 0 || a > 360 || b < 0 || b > 360) return "arc angle outside 0..360";
    return nullptr;
  }
  if (letter == 'C') return ReadNumberFieldOf(t, 8, 3) < 0 ? "negative circle radius" : nullptr;
  return nullptr;
}
