// The environment and the memory of the host process.
#pragma once
#include <cstdint>
#include <string>

// The environment variable, or fallback when it is not set.
std::string GetSetting(const char* name, const std::string& fallback = "");
// Bytes the process can still allocate (from the host's available memory).
int64_t FreeMemoryBytes();
