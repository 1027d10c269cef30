// Inside platform/ only: DOS 8.3 names for host directory entries and the
// find-first wildcard match.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct HostDirEntry {
  std::string hostName;  // as the host spells it
  std::string dosName;   // upper case 8.3, or a short form LONG~3F2.EXT
  uint8_t type = 0;      // the listing's d_type (DT_UNKNOWN when it gives none)
};

// True when name is a DOS name as it stands (ignoring case): 1-8 name
// characters, at most one dot and 1-3 extension characters, no character DOS refuses.
bool IsValidDosName(const std::string& name);
// Every entry of a host directory (without "." and "..") in host-name order,
// each with its DOS name. Valid names keep their upper-case form unless an
// earlier entry already has it; the others get a short form of their first
// four characters and a hash of the whole name (LONG~3F2.EXT), which other
// entries change only in the rare case of a clash.
bool ListHostDirectory(const std::string& hostDir, std::vector<HostDirEntry>& out);
// The two halves of ListHostDirectory: the host names in the order the host
// gives them (no DOS names yet), and then their order and DOS names.
bool ReadHostDirectory(const std::string& hostDir, std::vector<HostDirEntry>& out);
void NameHostEntries(std::vector<HostDirEntry>& entries);
// Among entries whose host names are `upper` in some case: the first in
// host-name order that is a valid DOS name (its DOS name is `upper`, since
// a valid name keeps its upper-case form when no earlier entry has it), and
// the first of all. Either is null when there is none. Needs no DOS names.
struct UpperMatches {
  const HostDirEntry* firstValid = nullptr;
  const HostDirEntry* first = nullptr;
};
UpperMatches FindUpperMatches(const std::vector<HostDirEntry>& entries, const std::string& upper);
// Matches a DOS name (or "." / "..") against a pattern with * and ? as
// DOS find-first does: the 8-character name and 3-character extension are
// compared separately, * fills the rest of its field, ? also matches no character.
bool DosWildcardMatch(const std::string& pattern, const std::string& dosName);
std::string UpperAscii(std::string s);
