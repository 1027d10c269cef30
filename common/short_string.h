// ShortString<N>: a length-prefixed text of at most N characters (N <= 255),
// as every record of the system is stored. Longer texts are cut to N when
// stored. Columns, where the records speak of them, are 1-based.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <int N>
struct ShortString {
  static_assert(N >= 1 && N <= 255, "ShortString holds 1..255 characters");
  uint8_t length = 0;
  char chars[N] = {};

  ShortString() = default;
  ShortString(std::string_view s) { Assign(s); }  // NOLINT: implicit by design
  ShortString(const std::string& s) { Assign(s); }  // NOLINT
  ShortString(const char* s) { Assign(s ? std::string_view(s) : std::string_view()); }  // NOLINT
  template <int M>
  ShortString(const ShortString<M>& o) { Assign(o.View()); }  // NOLINT

  void Assign(std::string_view s) {
    length = static_cast<uint8_t>(s.size() < size_t(N) ? s.size() : size_t(N));
    if (length) std::memcpy(chars, s.data(), length);
  }
  void Clear() { length = 0; }
  int Length() const { return length; }
  bool Empty() const { return length == 0; }
  std::string_view View() const { return std::string_view(chars, length); }
  std::string Str() const { return std::string(chars, length); }
  // 1-based column; a column past the end reads as '\0'.
  char Column(int col) const { return (col >= 1 && col <= length) ? chars[col - 1] : '\0'; }
  // Appends as much of s as fits.
  void Append(std::string_view s) {
    size_t room = size_t(N) - length;
    size_t n = s.size() < room ? s.size() : room;
    if (n) std::memcpy(chars + length, s.data(), n);
    length = static_cast<uint8_t>(length + n);
  }
  void Append(char c) { if (length < N) chars[length++] = c; }
  bool operator==(std::string_view s) const { return View() == s; }
  template <int M>
  bool operator==(const ShortString<M>& o) const { return View() == o.View(); }
};
