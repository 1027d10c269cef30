// The soft font's limit.
#include "editor/model/soft_font.h"

#include <cerrno>
#include <cstring>
#include <string>

// Holds the font to one limit twice, by its directory size before reading and by the bytes
// actually read: 25000 passes, 25001 is refused with both numbers shown.
ReadStatus SoftFontSizeStatus(int64_t size) {
  if (size <= kSoftFontMaxBytes) return {};
  return Refused("The font file cour07f0.sfl is too large:",
                 std::to_string(size) + " bytes, at most " + std::to_string(kSoftFontMaxBytes) + ".");
}

ReadStatus ReadSoftFont(const std::vector<uint8_t>& bytes) {
  if (static_cast<int64_t>(bytes.size()) <= kSoftFontMaxBytes) return {};
  return Refused("Cannot read the font file cour07f0.sfl:", std::strerror(EFBIG));
}
