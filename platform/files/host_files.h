// Whole files by host path, for the build tools (make_soft_font); the
// programs go through the DOS file view (dos_files.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Creates or replaces the file with the bytes; false with `error`
// ("cannot create PATH: reason", "cannot write PATH: reason").
bool WriteHostFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
