// Inside platform/ only: what the other platform modules need of the DOS files.
#pragma once
#include <sys/stat.h>

#include <string>

// The host directory the program started in.
std::string DosStartHostDirectory();
// A host file the program may not write: no write permission bit at all
// (also for the superuser, as a DOS read-only attribute) or no write access.
bool HostIsReadOnly(const std::string& hostPath, const struct stat& st);
