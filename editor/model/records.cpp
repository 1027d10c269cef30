// The Element record layout: kinds, the decoder and the writers.
#include "editor/model/records.h"

#include <cstring>

#include "common/text_utils.h"

// Converts between the drawing's fixed-column records and their fields. The kind is settled first
// from the leading two columns, and it decides which columns the decoder reads as numbers or text.
// The writers pad each field to its width, so any change of a width must be made in the decoders
// too, including the eraser's, which reads narrower columns.
ElementKindValue ElementKind(const Element& e) {
  if (e.Empty() || e.Column(1) == ' ') return ElementKindValue::Erased;
  if (e.Column(2) == ' ') {
    if (e.Column(1) == 'T') return ElementKindValue::Text;
    if (e.Column(1) == 'H' || e.Column(1) == 'V') return ElementKindValue::Line;
  }
  return ElementKindValue::Symbol;
}

// strchr also finds the string's terminator, so '\0', the orientation of a record that is too
// short, has to be ruled out first.
bool IsOrientation(char o) { return o != '\0' && std::strchr("RULDruld", o) != nullptr; }

// ---- Reading ----------------------------------------------------------------------


ShortString<15> RecordSymbolName(const Element& e) {
  ShortString<15> name;
  for (int c = 1; c <= 8 && c <= e.Length(); ++c)
    if (e.Column(c) != ' ') name.Append(e.Column(c));
  return name;
}

ElementFields DecodeAsSymbol(const Element& e) {
  const std::string_view t = e.View();
  ElementFields f;
  f.kind = ElementKindValue::Symbol;
  f.symbolName = RecordSymbolName(e);
  f.orientation = e.Column(10);
  f.x = ReadNumberFieldOf(t, 12, 3);
  f.y = ReadNumberFieldOf(t, 16, 3);
  return f;
}

ElementFields DecodeElement(const Element& e) {
  ElementFields f;
  f.kind = ElementKind(e);
  switch (f.kind) {
    case ElementKindValue::Erased:
      break;
    case ElementKindValue::Text: {
      const std::string_view t = e.View();
      f.x = ReadNumberFieldOf(t, 2, 4);
      f.y = ReadNumberFieldOf(t, 6, 4);
      const std::string_view v = e.View();
      // substr throws when its start lies past the end, so a record shorter than 10 characters
      // starts at its own size and gives an empty text.
      f.text = StripChar('R', ' ', Text(v.substr(v.size() < 10 ? v.size() : 10))).View();
      break;
    }
    case ElementKindValue::Line: {
      const std::string_view t = e.View();
      f.direction = e.Column(1);
      f.x = ReadNumberFieldOf(t, 2, 5);
      f.y = ReadNumberFieldOf(t, 7, 4);
      f.length = ReadNumberFieldOf(t, 11, 4);
      break;
    }
    case ElementKindValue::Symbol:
      return DecodeAsSymbol(e);
  }
  return f;
}

// An x of 12345 fills columns 2 to 6 and reads as 345 here.
ElementFields DecodeLineForEraser(const Element& e) {
  const std::string_view t = e.View();
  ElementFields f;
  f.kind = ElementKind(e);
  f.direction = f.kind == ElementKindValue::Line ? e.Column(1) : '\0';
  f.x = ReadNumberFieldOf(t, 4, 3);
  f.y = ReadNumberFieldOf(t, 8, 3);
  f.length = ReadNumberFieldOf(t, 12, 3);
  return f;
}

void TextCorner(const ElementFields& text, int& x, int& y) {
  x = text.x + 3;
  y = text.y + 1;
}

// ---- Writing ----------------------------------------------------------------------

static Text Number(int value, int width) { return RightJustify(IntToText(value), width, ' '); }

Element SymbolRecord(std::string_view name, char orientation, int x, int y) {
  Text r = LeftJustify(Text(name), 9, ' ');
  // The name takes 9 columns, which puts the orientation in column 10. The x field is then columns
  // 11 to 14 and y 15 to 18, of which the decoder reads the last three, so numbers of up to three
  // digits come back whole.
  r.Append(orientation);
  r.Append(Number(x, 4).View());
  r.Append(Number(y, 4).View());
  return Element(r.View());
}

Element TextRecord(int x, int y, std::string_view text) {
  Text r("T");
  // Up to 999 this leaves column 2 blank, which is what marks the record as a text.
  r.Append(Number(x, 4).View());
  r.Append(Number(y - 3, 4).View());
  r.Append(' ');
  r.Append(LeftJustify(Text(text), 12, ' ').View());
  return Element(r.View());
}

Element LineRecord(char direction, int x, int y, int length) {
  Text r;
  r.Append(direction);
  r.Append(Number(x, 5).View());
  r.Append(Number(y, 4).View());
  r.Append(Number(length, 4).View());
  return Element(r.View());
}
