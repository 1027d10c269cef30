// Reading and writing the ".krv" file's records.
#include "editor/model/schematic_file.h"

#include <algorithm>
#include <string>

#include "common/file_utils.h"
#include "common/text_utils.h"

namespace {

// The records read back: one more than a drawing holds tells a file that is
// too long.
Element readBuffer[kMaxElements + 1];

}  // namespace

// Lines are gathered in readBuffer and checked there first, so a refusal at either check returns
// before drawing is touched.
ReadStatus ReadSchematicFile(const std::vector<uint8_t>& bytes, const SymbolIndex& library, Schematic& drawing) {
  TextLineReader reader;
  StartTextLines(reader, bytes);
  int count = 0;
  Text line;
  while (NextTextLine(reader, 22, line)) {
    if (count >= kMaxElements) return Refused("Not loaded: the file holds more than 500 lines", "The drawing is unchanged");
    readBuffer[count++] = line;
  }
  for (int i = 0; i < count; ++i) {
    if (ElementKind(readBuffer[i]) != ElementKindValue::Symbol) continue;
    const ShortString<15> name = RecordSymbolName(readBuffer[i]);
    if (FindSymbolByName(library, name.View()) == 0)
      return Refused("Not loaded: unknown symbol " + name.Str(), "in line " + std::to_string(i + 1));
  }
  // The buffer counts from 0 and the drawing from 1; slots above the new count keep their old
  // records.
  for (int i = 0; i < count; ++i) drawing.elements[i + 1] = readBuffer[i];
  drawing.count = static_cast<int16_t>(count);
  drawing.modified = false;
  return {};
}

std::vector<uint8_t> SchematicFileBytes(const Schematic& drawing) {
  std::vector<uint8_t> bytes;
  // The max keeps a negative count from becoming a huge size_t.
  bytes.reserve(size_t(std::max<int>(drawing.count, 0)) * (sizeof(Element::chars) + 2));   // no growing on the way
  for (int i = 1; i <= drawing.count; ++i) {
    const Element& e = drawing.elements[i];
    // Leaving erased slots out renumbers what follows: with element 2 of 3 erased, element 3 reads
    // back as 2.
    if (ElementKind(e) == ElementKindValue::Erased) continue;
    bytes.insert(bytes.end(), e.chars, e.chars + e.Length());
    bytes.push_back(13);
    bytes.push_back(10);
  }
  return bytes;
}
