// Environment, memory and processes of the host.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The environment variable, or fallback when it is not set.
std::string GetSetting(const char* name, const std::string& fallback = "");
// Bytes the process can still allocate (from the host's available memory).
int64_t FreeMemoryBytes();
// Called once by every program as it starts: a write past the file-size
// limit then fails with EFBIG, and one to a pipe or FIFO whose reader has
// gone fails with EPIPE, instead of SIGXFSZ or SIGPIPE ending the program.
// Programs started from here get the default dispositions back.
void IgnoreWriteSignals();
// Replaces this process with program (a host path) run with args in hostDir.
// Returns only on failure, with an errno value.
int ReplaceProcess(const std::string& program, const std::vector<std::string>& args,
                   const std::string& hostDir);
// Ends the program at once with the exit code: the platform shuts the
// display and the printer sink down first.
[[noreturn]] void EndProgram(int exitCode);
