#include "common/text_utils.h"

Text LeftJustify(const Text& text, int width, char fill) {
  if (width < 0) width = 0;
  if (width > 255) width = 255;
  Text out;
  out.Assign(text.View().substr(0, size_t(width)));
  while (out.Length() < width) out.Append(fill);
  return out;
}

Text RightJustify(const Text& text, int width, char fill) {
  if (width < 0) width = 0;
  if (width > 255) width = 255;
  if (text.Length() >= width) return Text(text.View().substr(0, size_t(width)));
  Text out;
  for (int i = text.Length(); i < width; ++i) out.Append(fill);
  out.Append(text.View());
  return out;
}

Text UpperCase(const Text& text) {
  Text out = text;
  for (int i = 0; i < out.length; ++i)
    if (out.chars[i] >= 'a' && out.chars[i] <= 'z') out.chars[i] = char(out.chars[i] - 'a' + 'A');
  return out;
}

Text StripChar(char mode, char ch, const Text& text) {
  std::string_view v = text.View();
  switch (mode) {
    case 'A': case 'a': {
      Text out;
      for (char c : v)
        if (c != ch) out.Append(c);
      return out;
    }
    case 'L': case 'l':
      while (!v.empty() && v.front() == ch) v.remove_prefix(1);
      return Text(v);
    case 'R': case 'r':
      while (!v.empty() && v.back() == ch) v.remove_suffix(1);
      return Text(v);
    case 'B': case 'b':
      while (!v.empty() && v.front() == ch) v.remove_prefix(1);
      while (!v.empty() && v.back() == ch) v.remove_suffix(1);
      return Text(v);
    default:
      return text;
  }
}

Text IntToText(int32_t value) {
  char digits[12];
  int n = 0;
  // Work in 64 bits so that the most negative value has a magnitude.
  int64_t v = value;
  bool negative = v < 0;
  if (negative) v = -v;
  do {
    digits[n++] = char('0' + v % 10);
    v /= 10;
  } while (v > 0);
  Text out;
  if (negative) out.Append('-');
  while (n > 0) out.Append(digits[--n]);
  return out;
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// TextToInt on the characters of a view.
static int16_t NumberOf(std::string_view v) {
  size_t i = 0;
  while (i < v.size() && v[i] == ' ') ++i;
  if (i == v.size()) return 0;
  bool negative = false;
  if (v[i] == '+' || v[i] == '-') {
    negative = v[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < v.size() && v[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == v.size()) return 0;  // a sign or '$' without digits
  const int64_t limit = int64_t(1) << 31;  // more than 31 bits is an overflow
  int64_t value = 0;
  for (; i < v.size(); ++i) {
    int d = base == 16 ? HexDigit(v[i]) : (v[i] >= '0' && v[i] <= '9' ? v[i] - '0' : -1);
    if (d < 0) return 0;
    value = value * base + d;
    if (value >= limit) return 0;
  }
  if (negative) value = -value;
  return int16_t(uint16_t(uint32_t(value) & 0xFFFFu));
}

int16_t TextToInt(const Text& text) { return NumberOf(text.View()); }

// Every record and outline line is read through here, so the field is
// gathered on the stack rather than in two new Texts.
int16_t ReadNumberField(const Text& text, int firstColumn, int width) {
  return ReadNumberFieldOf(text.View(), firstColumn, width);
}

int16_t ReadNumberFieldOf(std::string_view text, int firstColumn, int width) {
  if (text.size() > 255) text = text.substr(0, 255);   // as a Text holds it
  if (firstColumn < 1 || width <= 0 || size_t(firstColumn) > text.size()) return 0;
  const std::string_view field = text.substr(size_t(firstColumn - 1), size_t(width));
  // Nearly every field is a few digits, perhaps signed, among spaces: read
  // at once. Anything else (hex, a stray character, ten digits) as below.
  int32_t value = 0;
  int digits = 0;
  bool hasSign = false, negative = false, plain = true;
  for (char c : field) {
    if (c == ' ') continue;
    if (c >= '0' && c <= '9' && digits < 9) {
      value = value * 10 + (c - '0');
      ++digits;
    } else if ((c == '-' || c == '+') && digits == 0 && !hasSign) {
      hasSign = true;
      negative = c == '-';
    } else {
      plain = false;
      break;
    }
  }
  if (plain) return digits == 0 ? 0 : int16_t(uint16_t(uint32_t(negative ? -value : value) & 0xFFFFu));
  char kept[255];
  size_t n = 0;
  for (char c : field)
    if (c != ' ') kept[n++] = c;
  return NumberOf(std::string_view(kept, n));
}
