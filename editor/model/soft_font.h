// The printer soft font "cour07f0.sfl", which the editor downloads as it
// stands: at most 25000 bytes.
#pragma once
#include <cstdint>
#include <vector>
#include "editor/model/read_status.h"

constexpr const char* kSoftFontFile = "cour07f0.sfl";
constexpr int64_t kSoftFontMaxBytes = 25000;

// A font file of `size` bytes, by its directory entry, before it is read:
// refused when it is too large.
ReadStatus SoftFontSizeStatus(int64_t size);
// The font file's bytes as read: refused when they are more than the limit
// (the file grew since its size was taken).
ReadStatus ReadSoftFont(const std::vector<uint8_t>& bytes);
