// File tests, path splitting, the text-file line reader and the fatal stop
// that every program shares. Names are DOS paths (see platform/files/dos_files.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/short_string.h"

// True when a directory search for name (wildcards allowed) finds any entry,
// directories included; false for every failed search.
bool FileExists(const ShortString<255>& name);
// Size in bytes of a file opened for reading and writing; -1 when it cannot
// be opened that way (missing, read-only, a directory).
int32_t FileSizeOf(const ShortString<255>& name);
// part 1: directory up to the last '\' or ':' (67); 2: name up to the first
// '.' (8); 3: extension from that '.' (4). Longer parts are cut at their end.
ShortString<255> SplitPath(const ShortString<255>& path, int part);
ShortString<255> BaseName(const ShortString<255>& path);

// Writes "Runtime error N" and ends the program with exit code N.
[[noreturn]] void RuntimeError(int errorNumber);

// ---- Text files -------------------------------------------------------------
// Lines end with CR LF, LF alone or CR alone; a Ctrl-Z (26) ends the file.
// Reading a line keeps at most `width` characters and skips the rest of it.
struct TextLineReader {
  const std::vector<uint8_t>* bytes = nullptr;
  size_t position = 0;
  bool ended = false;
};
void StartTextLines(TextLineReader& reader, const std::vector<uint8_t>& bytes);
// The next line, cut to width (at most 255); false when the file has ended.
bool NextTextLine(TextLineReader& reader, int width, ShortString<255>& line);

// Reads a whole text file into table[0 .. capacity-1], each line cut to width
// (and to N). Never stores past capacity: further lines set `truncated`.
// Returns 0 or the errno of the failed read (count is then 0).
int ReadTextFileBytes(const std::string& dosPath, std::vector<uint8_t>& bytes);
template <int N>
int ReadTextLines(const std::string& dosPath, int width, ShortString<N>* table, int capacity,
                  int& count, bool& truncated) {
  count = 0;
  truncated = false;
  std::vector<uint8_t> bytes;
  int error = ReadTextFileBytes(dosPath, bytes);
  if (error != 0) return error;
  TextLineReader reader;
  StartTextLines(reader, bytes);
  ShortString<255> line;
  while (NextTextLine(reader, width, line)) {
    if (count >= capacity) {
      truncated = true;
      break;
    }
    table[count++] = line;
  }
  return 0;
}
