// The date and time columns of the chooser's rows, from DOS packed values.
#include "editor/files/directory_listing.h"

#include <gtest/gtest.h>

namespace {

// Years count from 1980 in the top seven bits, so 2107 is the last that fits. 1991-01-02 packs to
// 11 * 512 + 1 * 32 + 2 = 5666.
uint16_t PackedDate(int year, int month, int day) { return uint16_t((year - 1980) << 9 | month << 5 | day); }
// The low five bits, the seconds, stay 0.
uint16_t PackedTime(int hour, int minute) { return uint16_t(hour << 11 | minute << 5); }

TEST(DirectoryListing, DatesAreMonthDayAndTwoYearDigits) {
  struct Case { int year, month, day; const char* shown; };
  const Case cases[] = {
      {1991, 1, 2, "01-02-91"}, {1980, 12, 31, "12-31-80"}, {2000, 2, 29, "02-29-00"}, {2107, 7, 4, "07-04-07"},
  };
  for (const Case& c : cases) EXPECT_EQ(ListingDate(PackedDate(c.year, c.month, c.day)), c.shown);
}

TEST(DirectoryListing, HoursAfterTwelveAreAfternoon) {
  // Only hours above 12 lose 12 and get "P": 13:05 becomes 01:05P, while 12:30 keeps its hour and
  // "A".
  struct Case { int hour, minute; const char* shown; };
  const Case cases[] = {
      {0, 0, "00:00A"}, {9, 7, "09:07A"}, {12, 30, "12:30A"}, {13, 5, "01:05P"}, {23, 59, "11:59P"},
  };
  for (const Case& c : cases) EXPECT_EQ(ListingTime(PackedTime(c.hour, c.minute)), c.shown);
}

TEST(DirectoryListing, DriveListIsAToN) {
  static DirectoryListing listing;
  ReadDriveList(listing);
  ASSERT_EQ(listing.count, 14);
  // Entries count from 1, so the fourteenth is the last.
  EXPECT_EQ(listing.entries[1].Str(), "A:");
  EXPECT_EQ(listing.entries[14].Str(), "N:");
  EXPECT_TRUE(listing.entries[15].Empty());
}

}  // namespace
