#include "common/file_utils.h"

#include <algorithm>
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
  // Every character of a line's text but a few controls lies above the
  // three that end it, so one comparison passes nearly every character.
  const uint8_t* const data = b.data();
  size_t end = p;
  while (end < size && (data[end] > 26 || (data[end] != '\r' && data[end] != '\n' && data[end] != 26))) ++end;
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
