#include "common/file_utils.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "platform/files/dos_files.h"
#include "platform/platform.h"
#include "platform/textscreen/text_screen.h"

bool FileExists(const ShortString<255>& name) {
  if (name.Empty()) return false;
  return DosFindAny(name.Str(), kAttrAnyFile);
}

int32_t FileSizeOf(const ShortString<255>& name) {
  int64_t size = DosFileSizeReadWrite(name.Str());
  if (size < 0) return -1;
  return size > INT32_MAX ? INT32_MAX : int32_t(size);
}

ShortString<255> SplitPath(const ShortString<255>& path, int part) {
  std::string_view v = path.View();
  size_t nameStart = 0;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] == '\\' || v[i] == ':') nameStart = i + 1;
  std::string_view directory = v.substr(0, nameStart);
  std::string_view rest = v.substr(nameStart);
  size_t dot = rest.find('.');
  std::string_view name = dot == std::string_view::npos ? rest : rest.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? std::string_view() : rest.substr(dot);
  switch (part) {
    case 1: return ShortString<255>(directory.substr(0, 67));
    case 2: return ShortString<255>(name.substr(0, 8));
    case 3: return ShortString<255>(extension.substr(0, 4));
    default: return ShortString<255>();
  }
}

ShortString<255> BaseName(const ShortString<255>& path) { return SplitPath(path, 2); }

void RuntimeError(int errorNumber) {
  std::string message = "Runtime error " + std::to_string(errorNumber) + "\n";
  TextScreenPrint(message);
  EndProgram(errorNumber);
}

void StartTextLines(TextLineReader& reader, const std::vector<uint8_t>& bytes) {
  reader.bytes = &bytes;
  reader.position = 0;
  reader.ended = false;
}

// The first byte from `at` on that is 26 or below, or size. Every character
// of a line's text but a few controls lies above the three that end it, so
// eight bytes are passed at a step: a byte below 27 (high bit clear) is the
// only one to set its high bit in w - 27 * ones with ~w, and no byte before
// the first of them borrows, so the lowest one set is that first byte.
static size_t BelowEndOfText(const uint8_t* data, size_t at, size_t size) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    for (; size - at >= 8; at += 8) {
      uint64_t w;
      std::memcpy(&w, data + at, sizeof w);
      const uint64_t below = (w - 27 * kOnes) & ~w & kHigh;
      if (below != 0) return at + size_t(std::countr_zero(below) / 8);
    }
  }
  while (at < size && data[at] > 26) ++at;
  return at;
}

bool NextTextLine(TextLineReader& reader, int width, ShortString<255>& line) {
  line.Clear();
  if (reader.ended || reader.bytes == nullptr) return false;
  const std::vector<uint8_t>& b = *reader.bytes;
  size_t& p = reader.position;
  if (p >= b.size() || b[p] == 26) {
    reader.ended = true;
    return false;
  }
  // The line up to its end, kept in one piece: every library and drawing
  // file is read through here.
  const size_t size = b.size();
  const uint8_t* const data = b.data();
  size_t end = BelowEndOfText(data, p, size);
  while (end < size && data[end] != '\r' && data[end] != '\n' && data[end] != 26)
    end = BelowEndOfText(data, end + 1, size);
  const size_t keep = width <= 0 ? 0 : std::min(end - p, size_t(width > 255 ? 255 : width));
  line.Append(std::string_view(reinterpret_cast<const char*>(b.data() + p), keep));
  p = end;
  if (p == size) return true;
  if (b[p] == 26) {  // the end of the file; the next call reports it
    reader.ended = true;
    return true;
  }
  if (b[p++] == '\r' && p < size && b[p] == '\n') ++p;
  return true;
}

int ReadTextFileBytes(const std::string& dosPath, std::vector<uint8_t>& bytes) {
  return DosReadFile(dosPath, bytes);
}
