// Reading the columns of a symbol file's lines.
#include "editor/model/symbol_file.h"

#include "common/text_utils.h"

SymbolHeader ReadSymbolHeader(std::string_view firstLine) {
  const Text t(firstLine);
  return {ReadNumberField(t, 1, 3), ReadNumberField(t, 4, 3)};
}

const char* SymbolFileProblem(int lineCount, const SymbolHeader& header) {
  if (lineCount < 1) return "is empty";
  if (header.halfWidth < 0 || header.halfHeight < 0) return "has a negative W or H in its first line";
  return nullptr;
}

bool IsPrimitive(char letter) { return letter == 'L' || letter == 'A' || letter == 'C' || letter == 'F'; }

OutlinePrimitive DecodeOutlineLine(std::string_view line) {
  OutlinePrimitive p;
  const Text t(OutlineLine(line).View());
  p.letter = t.Column(1);
  if (!IsPrimitive(p.letter)) return p;
  for (int i = 0; i < 4; ++i) p.n[i] = ReadNumberField(t, 2 + 3 * i, 3);
  p.n[4] = ReadNumberField(t, 14, 2);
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
