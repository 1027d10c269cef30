// Inside platform/ only: what the other platform modules need of the DOS files.
#pragma once
#include <sys/stat.h>

#include <string>

// The host path of a DOS path's parts as spelt, nothing looked up (what
// DosToHostPath gives when that path exists); empty when the drive has no mapping.
std::string DosSpeltHostPath(const std::string& dosPath);
// The host directory the program started in.
std::string DosStartHostDirectory();
// A host file the program may not write: no write permission bit at all
// (also for the superuser, as a DOS read-only attribute) or no write access.
bool HostIsReadOnly(const std::string& hostPath, const struct stat& st);

// The browser's build keeps drive C: in the browser's storage: every file
// written or removed and every directory made is stored there at once, and
// the change fails (ENOSPC when the storage is full, EROFS when the browser
// refuses it, EIO when it does not answer) when it could not be. On the
// desktop there is nothing to store: always 0.
enum class HostChange { Written, Removed, DirectoryMade };
int StoreHostChange(const std::string& hostPath, HostChange change);
