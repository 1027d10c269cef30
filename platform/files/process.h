// The environment and the memory of the host process.
#pragma once
#include <cstdint>
#include <string>

// The environment variable, or fallback when it is not set.
std::string GetSetting(const char* name, const std::string& fallback = "");
// From now on GetSetting(name) answers value in this process, whatever the
// environment says (a batch tool points the printer channel at its output).
void OverrideSetting(const char* name, const std::string& value);
// Bytes the process can still allocate (from the host's available memory).
int64_t FreeMemoryBytes();
