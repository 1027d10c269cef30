// Directory rows, file rows and their order.
#include "editor/files/directory_listing.h"
#include <cstdio>
#include <cstring>
#include <vector>
#include "common/file_utils.h"
#include "common/text_utils.h"
#include "platform/files/dos_files.h"

namespace {

std::string TwoDigits(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v % 100);
  return b;
}

// Rows start at index 1, so count is raised before the store and entries[0] stays unused. A full
// table drops the row and sets truncated.
bool Append(DirectoryListing& l, const std::string& row) {
  if (l.count >= kListingCapacity) {
    l.truncated = true;
    return false;
  }
  l.entries[++l.count] = row;
  return true;
}

// Six columns hold a size up to 999999 bytes; a larger file shows its
// kilobytes (or megabytes) so that the figure stays true.
std::string SizeText(uint32_t size) {
  if (size <= 999999) return std::to_string(size);
  if (size / 1024 <= 99999) return std::to_string(size / 1024) + "K";
  return std::to_string(size / (1024 * 1024)) + "M";
}

std::string Stamp(const DosDirEntry& e) { return ListingDate(e.date) + ListingTime(e.time); }

// Insertion sort on the first 8 characters; equal keys keep their order.
void SortRows(DirectoryListing& l) {
  // Eight bytes can be compared without looking at length, since each row ReadDirectory builds is
  // at least 8 characters long.
  for (int k = 2; k <= l.count; ++k) {
    ListingRow lifted = l.entries[k];
    int j = k - 1;
    while (j >= 1 && std::memcmp(l.entries[j].chars, lifted.chars, 8) > 0) {
      l.entries[j + 1] = l.entries[j];
      --j;
    }
    l.entries[j + 1] = lifted;
  }
}

}  // namespace

std::string ListingDate(uint16_t d) {
  // Bits 9 and up hold the years since 1980, bits 5-8 the month and bits 0-4 the day: 7791 splits
  // into 15, 3 and 15 and gives 03-15-95.
  int year = 1980 + (d >> 9), month = (d >> 5) & 15, day = d & 31;
  return TwoDigits(month) + "-" + TwoDigits(day) + "-" + TwoDigits(year % 100);
}

std::string ListingTime(uint16_t t) {
  // The hour is in bits 11 and up, the minute in bits 5-10; the low five bits are not shown. 26784
  // is 13:05 and gives 01:05P.
  int hour = t >> 11, minute = (t >> 5) & 63;
  bool afternoon = hour >= 13;
  return TwoDigits(afternoon ? hour - 12 : hour) + ":" + TwoDigits(minute) + (afternoon ? "P" : "A");
}

void ReadDirectory(DirectoryListing& l, const std::string& dir, const std::string& pattern) {
  for (ListingRow& r : l.entries) r.Clear();
  l.count = 0;
  l.truncated = false;
  std::vector<DosDirEntry> directories, files;
  DosFindDirectoriesAndFiles(dir, pattern, directories, files);
  // While sorting a directory row starts with '!', so directories come first.
  for (const DosDirEntry& e : directories) {
    if (e.name == ".") continue;
    // The parent's ".." goes in whole, without BaseName, as OpenEntry knows that row by the dot in
    // column 2.
    std::string name = e.name == ".." ? ".." : BaseName(e.name).Str();
    // The '!', 8 name characters and "<DIR>" fill 14 columns, as do a file's 8 and 6, so the date
    // starts at column 15 in both.
    Append(l, "!" + LeftJustify(name, 8, ' ').Str() + "<DIR>" + Stamp(e));
  }
  for (const DosDirEntry& e : files) {
    if (e.attributes & (kAttrDirectory | kAttrVolume | kAttrHidden | kAttrSystem)) continue;
    Append(l, LeftJustify(BaseName(e.name), 8, ' ').Str() +
                  RightJustify(SizeText(e.size), 6, ' ').Str() + Stamp(e));
  }
  SortRows(l);
  // Done only after sorting, because a backslash sorts after the capital letters. OpenEntry looks
  // for it in column 1.
  for (int i = 1; i <= l.count; ++i)
    if (l.entries[i].chars[0] == '!') l.entries[i].chars[0] = '\\';
}

void ReadDriveList(DirectoryListing& l) {
  for (ListingRow& r : l.entries) r.Clear();
  l.count = 0;
  l.truncated = false;
  // Added in order, so no sort is needed; the colon in column 2 marks a drive row for OpenEntry.
  for (char d = 'A'; d <= 'N'; ++d) Append(l, std::string(1, d) + ":");
}
