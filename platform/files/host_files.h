// Whole files by host path, for the build tools (make_soft_font) and the
// batch exporter, which take host paths on their command lines; the editor
// goes through the DOS file view (dos_files.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Creates or replaces the file with the bytes; false with `error`
// ("cannot create PATH: reason", "cannot write PATH: reason").
bool WriteHostFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// Reads a whole regular file of at most `limit` bytes; 0 or an errno value
// (EISDIR for a directory, EFBIG for a longer file).
int ReadHostFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes);
// Writes the file whole or not at all: the bytes go to a temporary file
// beside it (HostTemporaryName), which is then renamed over it. False with
// the reason in `error`; a failure leaves neither the file nor the temporary.
// A directory without any write permission bit is refused, for the
// superuser too (as the DOS view's read-only rule has it).
bool WriteHostFileAtomic(const std::string& path, const uint8_t* bytes, size_t count,
                         std::string& error);
// The temporary name beside path that WriteHostFileAtomic uses, for writers
// that fill the file themselves and then call RenameHostFile.
std::string HostTemporaryName(const std::string& path);
// rename(2); false with the reason. RemoveHostFile ignores a missing file.
bool RenameHostFile(const std::string& from, const std::string& to, std::string& error);
void RemoveHostFile(const std::string& path);
// Writes all bytes to standard output; false with the reason.
bool WriteStandardOutput(const uint8_t* bytes, size_t count, std::string& error);
bool StandardErrorIsTerminal();

bool HostIsDirectory(const std::string& path);
// The entry of dir whose name is `name` without regard to case (the exact
// name first), or "" when there is none.
std::string HostEntryIgnoringCase(const std::string& dir, const std::string& name);
// The directory that holds the running program.
std::string HostProgramDirectory();
// A directory for temporary files ($TMPDIR, else /tmp).
std::string HostTemporaryDirectory();
