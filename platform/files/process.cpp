// The environment and the memory of the host process.
#include "platform/files/process.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Settings a program gave itself; they hide the environment's.
static std::vector<std::pair<std::string, std::string>> overrides;

// A second call for the same name replaces the value in place, so each name has at most one entry.
void OverrideSetting(const char* name, const std::string& value) {
  for (auto& o : overrides)
    if (o.first == name) {
      o.second = value;
      return;
    }
  overrides.emplace_back(name, value);
}

std::string GetSetting(const char* name, const std::string& fallback) {
  for (const auto& o : overrides)
    if (o.first == name) return o.second;
  // A variable that is set but empty gives "", not the fallback.
  const char* value = getenv(name);
  return value ? std::string(value) : fallback;
}

int64_t FreeMemoryBytes() {
  // -1 marks that /proc/meminfo gave no figure, which a real answer of 0 does not.
  int64_t available = -1;
  if (FILE* f = fopen("/proc/meminfo", "re")) {
    char line[256];
    while (fgets(line, sizeof line, f)) {
      long long kb;
      if (sscanf(line, "MemAvailable: %lld kB", &kb) == 1) {
        available = int64_t(kb) * 1024;
        break;
      }
    }
    fclose(f);
  }
  if (available < 0) {
    // Free physical pages times the page size stand in, or 0 when either is unknown.
    long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    available = pages > 0 && size > 0 ? int64_t(pages) * size : 0;
  }
  // An address-space limit caps what this process can still take.
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    int64_t used = 0;
    if (FILE* f = fopen("/proc/self/statm", "re")) {
      long long pages;
      // The first field of statm is the total virtual size in pages, the quantity RLIMIT_AS
      // limits. If it cannot be read, used stays 0 and the whole limit counts as room.
      if (fscanf(f, "%lld", &pages) == 1) used = int64_t(pages) * sysconf(_SC_PAGESIZE);
      fclose(f);
    }
    int64_t room = int64_t(limit.rlim_cur) - used;
    if (room < 0) room = 0;
    // With 8 GiB available, a limit of 4 GiB and 1 GiB used, the answer is 3 GiB.
    if (room < available) available = room;
  }
  return available;
}
