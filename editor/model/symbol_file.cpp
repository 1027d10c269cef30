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

const char* OutlineLineProblem(std::string_view line) {
  const OutlinePrimitive p = DecodeOutlineLine(line);
  switch (p.letter) {
    case 'A':
      if (p.n[4] < 0) return "negative arc radius";
      if (p.n[2] < 0 || p.n[2] > 360 || p.n[3] < 0 || p.n[3] > 360) return "arc angle outside 0..360";
      return nullptr;
    case 'C':
      return p.n[2] < 0 ? "negative circle radius" : nullptr;
    default:
      return nullptr;
  }
}
