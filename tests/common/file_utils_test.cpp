/*
 * Checks path splitting, file sizes, existence tests and bounded line reading. Splitting is plain
 * string work; the other tests run on a TempDrive, which maps a fresh host directory as E: and
 * starts there, so each test first makes the files it asks about.
 */
#include "common/file_utils.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/common/temp_drive.h"

struct SplitCase { const char* path; const char* dir; const char* name; const char* ext; };

TEST(FileUtils, SplitPath) {
  // Part 1 keeps its trailing backslash or colon, part 2 is cut to 8 characters, and part 3 runs
  // from the first dot and is cut to 4, dot included.
  const SplitCase cases[] = {
      {"C:\\DIR\\NAME.TXT", "C:\\DIR\\", "NAME", ".TXT"},
      {"A.B.C", "", "A", ".B.C"},
      {"C:AMP.KRV", "C:", "AMP", ".KRV"},
      {"NOEXT", "", "NOEXT", ""},
      {"C:\\LONGERNAME.EXTENSION", "C:\\", "LONGERNA", ".EXT"},
      {"C:\\", "C:\\", "", ""},
      {"..", "", "", ".."},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitPath(c.path, 1).Str(), c.dir) << c.path;
    EXPECT_EQ(SplitPath(c.path, 2).Str(), c.name) << c.path;
    EXPECT_EQ(SplitPath(c.path, 3).Str(), c.ext) << c.path;
    EXPECT_EQ(BaseName(c.path).Str(), c.name) << c.path;
  }
  // The directory is 3 + 80 + 1 = 84 characters long and is cut to 67.
  std::string longDir = "C:\\" + std::string(80, 'D') + "\\X.Y";
  EXPECT_EQ(SplitPath(longDir, 1).Length(), 67);
}

using FileUtilsDrive = TempDrive;

TEST_F(FileUtilsDrive, FileSizeOf) {
  MakeFile("empty.dat", "");
  MakeFile("five.dat", "12345");
  MakeFile("locked.dat", "123");
  chmod(Host("locked.dat").c_str(), 0444);
  MakeDir("folder");
  EXPECT_EQ(FileSizeOf("missing.dat"), -1);
  EXPECT_EQ(FileSizeOf("EMPTY.DAT"), 0);
  EXPECT_EQ(FileSizeOf("E:\\Five.Dat"), 5);
  EXPECT_EQ(FileSizeOf("locked.dat"), -1);  // read-only: cannot be opened for writing
  EXPECT_EQ(FileSizeOf("folder"), -1);
}

TEST_F(FileUtilsDrive, FileExists) {
  MakeFile("amp.krv", "x");
  MakeDir("Work");
  MakeFile(".hidden", "x");
  EXPECT_TRUE(FileExists("AMP.KRV"));
  EXPECT_TRUE(FileExists("*.krv"));
  EXPECT_TRUE(FileExists("a?p.*"));
  EXPECT_TRUE(FileExists("WORK"));          // a directory counts
  EXPECT_TRUE(FileExists("E:\\work\\..\\amp.krv"));
  EXPECT_TRUE(FileExists("WORK\\*.*"));     // an empty directory still holds "." and ".."
  EXPECT_FALSE(FileExists("none.krv"));
  EXPECT_FALSE(FileExists("nodir\\*.*"));
  EXPECT_FALSE(FileExists("Q:\\*.*"));      // no drive
  EXPECT_FALSE(FileExists(""));
  // No name made here begins with HIDD~, so the match must come from a short name given to
  // .hidden.
  EXPECT_TRUE(FileExists("HIDD~*"));        // hidden entries count too
}

TEST_F(FileUtilsDrive, ReadTextLinesKeepsToCapacity) {
  MakeFile("list.txt", "one\r\ntwo\r\nthree\r\nfour\r\n");
  ShortString<4> table[4];
  int count = -1;
  bool truncated = false;
  ASSERT_EQ(ReadTextLines("LIST.TXT", 10, table, 3, count, truncated), 0);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(truncated);
  EXPECT_EQ(table[0].Str(), "one");
  EXPECT_EQ(table[2].Str(), "thre");  // cut to the table's capacity
  // Four lines exactly fill four slots: a full table alone is not truncation, and the flag left
  // true by the first call is cleared.
  ASSERT_EQ(ReadTextLines("LIST.TXT", 10, table, 4, count, truncated), 0);
  EXPECT_FALSE(truncated);
  EXPECT_NE(ReadTextLines("missing.txt", 10, table, 3, count, truncated), 0);
  // A failed read also resets count, which was 4 after the call before.
  EXPECT_EQ(count, 0);
}
