// The file chooser's table of fixed-column rows for one directory.
#pragma once
#include <cstdint>
#include <string>
#include "common/short_string.h"

constexpr int kListingCapacity = 300;
using ListingRow = ShortString<80>;

struct DirectoryListing {
  ListingRow entries[kListingCapacity + 1];   // 1..count
  int16_t count = 0;
  bool truncated = false;                     // more entries than the table holds
};

// Builds the listing of dosDirectory: its subdirectories (the parent as the
// ".." row) and its files matching pattern, directories first, sorted.
void ReadDirectory(DirectoryListing& listing, const std::string& dosDirectory,
                   const std::string& pattern);
// The 14 rows A: .. N:.
void ReadDriveList(DirectoryListing& listing);
// "MM-DD-YY" and "HH:MMA" / "HH:MMP" of a DOS packed date and time.
std::string ListingDate(uint16_t dosDate);
std::string ListingTime(uint16_t dosTime);
