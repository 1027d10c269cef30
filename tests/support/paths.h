// Where the built programs and the sources are, for tests that run them.
#pragma once
#include <string>

inline std::string BinPath(const std::string& name) { return std::string(KIRV_BIN_DIR) + "/" + name; }
inline std::string DistPath(const std::string& name) { return std::string(KIRV_DIST_DIR) + "/" + name; }
inline std::string SourcePath(const std::string& rel) { return std::string(KIRV_SOURCE_DIR) + "/" + rel; }
