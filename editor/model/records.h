// The drawing's fixed-column Element records: their kinds, the one decoder
// of their columns and the writers. Every reader of a record (the redraw,
// the erasers, the print job, the file reader) takes its fields from here.
#pragma once
#include <cstdint>
#include <string_view>
#include "common/short_string.h"

using Element = ShortString<22>;

enum class ElementKindValue { Erased, Text, Line, Symbol };
// Column 1 a space: erased; "T ": text; "H " or "V ": line; anything
// else a symbol placement. An empty record (a cleared slot) counts as erased.
ElementKindValue ElementKind(const Element& e);

// R U L D as drawn and turned; r u l d the same, mirrored left to right.
bool IsOrientation(char o);

// A record's fields as its kind reads them. Numbers are number fields:
// blank or malformed columns read as 0.
//   symbol: name = columns 1-8 without spaces, orientation = column 10,
//           x = columns 12-14, y = columns 16-18 (the box's top-left corner)
//   text:   x = columns 2-5, y = columns 6-9 (stored 3 above the snapped y
//           of the click), text = columns 11-22 without trailing spaces
//   line:   direction = column 1 ('H' or 'V'), x = columns 2-6, y = columns
//           7-10 (the left or top end), length = columns 11-14
// Fields the kind does not have stay empty (0, '\0', "").
struct ElementFields {
  ElementKindValue kind = ElementKindValue::Erased;
  int16_t x = 0, y = 0;
  int16_t length = 0;
  char direction = '\0';
  char orientation = '\0';      // '\0' when the record ends before column 10
  ShortString<15> symbolName;
  ShortString<12> text;
};
ElementFields DecodeElement(const Element& e);
// Any record read as a symbol placement, whatever its kind: the right-click
// eraser compares every record that is not a text so.
ElementFields DecodeAsSymbol(const Element& e);
// The line eraser reads a line's numbers from their last three columns
// (x 4-6, y 8-10, length 12-14): the same values as DecodeElement for every
// line the editor writes; a line from a file with wider numbers matches by
// those digits. Only x, y and length are filled.
ElementFields DecodeLineForEraser(const Element& e);

// The top-left corner on screen of a text's letters: 3 right of its x and
// 1 below its stored y, that is 2 above the snapped y of the click. The
// printed text is placed from the same corner.
void TextCorner(const ElementFields& text, int& x, int& y);

// name(9) orientation x(4) y(4): the box's top-left corner.
Element SymbolRecord(std::string_view name, char orientation, int x, int y);
// "T" x(4) (y - 3)(4) " " text(12), for a text placed at snapped (x, y).
Element TextRecord(int x, int y, std::string_view text);
// "H" or "V", the left or top end x(5) y(4), length(4).
Element LineRecord(char direction, int x, int y, int length);
constexpr std::string_view kErasedRecord = "  ERASED";

// Columns 1-8 of a record without spaces: a placed symbol's name.
ShortString<15> RecordSymbolName(const Element& e);
