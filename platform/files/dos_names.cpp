#include "platform/files/dos_names.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <cstdint>
#include <string_view>
#include <utility>

std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

static bool IsDosNameChar(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::strchr("!#$%&'()-@^_`{}~", c) != nullptr && c != '\0';
}

bool IsValidDosName(const std::string& name) {
  const std::string_view whole = name;
  size_t dot = whole.find('.');
  std::string_view base = whole.substr(0, dot);
  std::string_view ext = dot == std::string::npos ? std::string_view() : whole.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string::npos && ext.empty()) return false;
  for (char c : base)
    if (!IsDosNameChar(c)) return false;
  for (char c : ext)
    if (!IsDosNameChar(c)) return false;
  return true;
}

// The characters a short form keeps: DOS name characters upper-cased,
// spaces and dots dropped, anything else as '_'.
static std::string ShortChars(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' || c == '.') continue;
    out.push_back(IsDosNameChar(c) ? c : '_');
  }
  return UpperAscii(out);
}

// A short form depends on the host name alone (its first characters and a
// hash of the whole name), so it stays the same whatever else the directory
// holds: a drawing loaded under it is saved back to the same file.
// `taken` is sorted.
static std::string ShortForm(const std::string& hostName, const std::vector<std::string>& taken) {
  std::string name = hostName;
  size_t first = name.find_first_not_of('.');
  name = first == std::string::npos ? std::string() : name.substr(first);
  size_t dot = name.rfind('.');
  std::string base = ShortChars(dot == std::string::npos ? name : name.substr(0, dot));
  std::string ext = dot == std::string::npos ? std::string() : ShortChars(name.substr(dot + 1));
  if (base.empty()) base = "_";
  if (ext.size() > 3) ext.resize(3);
  uint32_t hash = 2166136261u;   // FNV-1a
  for (unsigned char c : hostName) hash = (hash ^ c) * 16777619u;
  for (uint32_t n = 0; n < 4096; ++n) {
    char tail[8];
    std::snprintf(tail, sizeof tail, "~%03X", unsigned((hash + n) & 0xFFF));
    std::string candidate = base.substr(0, 4) + tail;
    if (!ext.empty()) candidate += "." + ext;
    if (!std::binary_search(taken.begin(), taken.end(), candidate)) return candidate;
  }
  return "_~0";
}

bool ReadHostDirectory(const std::string& hostDir, std::vector<HostDirEntry>& out) {
  out.clear();
  DIR* dir = opendir(hostDir.c_str());
  if (dir == nullptr) return false;
  while (dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    out.push_back(HostDirEntry{e->d_name, std::string(), e->d_type});
  }
  closedir(dir);
  return true;
}

void NameHostEntries(std::vector<HostDirEntry>& out) {
  // Sorted by their places, which move for less than the entries do; no two
  // entries of a directory share a host name, so the order is the same.
  std::vector<uint32_t> order(out.size());
  for (size_t i = 0; i < out.size(); ++i) order[i] = uint32_t(i);
  std::sort(order.begin(), order.end(), [&out](uint32_t a, uint32_t b) { return out[a].hostName < out[b].hostName; });
  // Each entry to its place along the cycles of the order, in place.
  for (size_t k = 0; k < out.size(); ++k) {
    if (order[k] == k) continue;
    HostDirEntry held = std::move(out[k]);
    size_t j = k;
    for (;;) {
      const size_t from = order[j];
      order[j] = uint32_t(j);
      if (from == k) {
        out[j] = std::move(held);
        break;
      }
      out[j] = std::move(out[from]);
      j = from;
    }
  }
  // A valid name keeps its upper-case form unless an earlier entry has it:
  // of each upper-case form the first in host order. Sorting the forms with
  // their places finds those firsts without a set to fill.
  std::vector<std::pair<std::string, size_t>> uppers;
  uppers.reserve(out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    out[i].dosName.clear();
    if (IsValidDosName(out[i].hostName)) uppers.emplace_back(UpperAscii(out[i].hostName), i);
  }
  order.resize(uppers.size());
  for (size_t k = 0; k < uppers.size(); ++k) order[k] = uint32_t(k);
  std::sort(order.begin(), order.end(), [&uppers](uint32_t a, uint32_t b) { return uppers[a] < uppers[b]; });
  std::vector<std::string> taken;   // sorted
  taken.reserve(out.size());
  for (uint32_t k : order) {
    if (!taken.empty() && uppers[k].first == taken.back()) continue;
    out[uppers[k].second].dosName = uppers[k].first;
    taken.push_back(std::move(uppers[k].first));
  }
  for (HostDirEntry& e : out) {
    if (!e.dosName.empty()) continue;
    e.dosName = ShortForm(e.hostName, taken);
    taken.insert(std::lower_bound(taken.begin(), taken.end(), e.dosName), e.dosName);
  }
}

bool ListHostDirectory(const std::string& hostDir, std::vector<HostDirEntry>& out) {
  if (!ReadHostDirectory(hostDir, out)) return false;
  NameHostEntries(out);
  return true;
}

static bool SameUpper(const std::string& hostName, const std::string& upper) {
  if (hostName.size() != upper.size()) return false;
  for (size_t i = 0; i < upper.size(); ++i) {
    char c = hostName[i];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

UpperMatches FindUpperMatches(const std::vector<HostDirEntry>& entries, const std::string& upper) {
  UpperMatches m;
  for (const HostDirEntry& e : entries) {
    if (!SameUpper(e.hostName, upper)) continue;
    if (!m.first || e.hostName < m.first->hostName) m.first = &e;
    if (IsValidDosName(e.hostName) && (!m.firstValid || e.hostName < m.firstValid->hostName)) m.firstValid = &e;
  }
  return m;
}

// The 11 characters of a name or pattern as DOS compares them.
static std::string FcbForm(const std::string& name) {
  std::string fcb(11, ' ');
  if (name == "." || name == "..") {
    fcb.replace(0, name.size(), name);
    return fcb;
  }
  std::string upper = UpperAscii(name);
  size_t dot = upper.find('.');
  std::string base = upper.substr(0, dot);
  std::string ext = dot == std::string::npos ? std::string() : upper.substr(dot + 1);
  auto fill = [&fcb](const std::string& part, int start, int width) {
    for (int i = 0; i < width && i < int(part.size()); ++i) {
      if (part[size_t(i)] == '*') {
        for (int j = i; j < width; ++j) fcb[size_t(start + j)] = '?';
        return;
      }
      fcb[size_t(start + i)] = part[size_t(i)];
    }
  };
  fill(base, 0, 8);
  fill(ext, 8, 3);
  return fcb;
}

bool DosWildcardMatch(const std::string& pattern, const std::string& dosName) {
  std::string p = FcbForm(pattern);
  std::string n = FcbForm(dosName);
  for (size_t i = 0; i < 11; ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}
