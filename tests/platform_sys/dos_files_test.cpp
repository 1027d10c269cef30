#include "platform/files/dos_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>

#include "tests/common/temp_drive.h"

using V = std::vector<std::string>;
using DosFiles = TempDrive;

TEST_F(DosFiles, StartDirectoryIsOnItsDrive) {
  MakeDir("Work");
  MakeDir("Work/Sub dir");
  StartIn("Work/Sub dir");
  EXPECT_EQ(DosCurrentDirectory(), "E:\\WORK\\SUBD~F4E");
  EXPECT_EQ(DosDriveCurrentDirectory('E'), "E:\\WORK\\SUBD~F4E");
  EXPECT_EQ(DosDriveCurrentDirectory('e'), "E:\\WORK\\SUBD~F4E");
  EXPECT_EQ(DosDriveCurrentDirectory('D'), "D:\\");
  EXPECT_EQ(DosDriveCurrentDirectory('Q'), "");
  EXPECT_EQ(DosToHostPath("x.krv"), Host("Work/Sub dir/x.krv"));
  StartIn("");
  EXPECT_EQ(DosCurrentDirectory(), "E:\\");
}

TEST_F(DosFiles, LongestMappingHoldsTheStartDirectory) {
  MakeDir("inner");
  setenv("KIRV_DRIVES", ("E=" + root + ",F=" + Host("inner")).c_str(), 1);
  StartIn("inner");
  EXPECT_EQ(DosCurrentDirectory(), "F:\\");
}

TEST_F(DosFiles, UnmappedStartDirectoryGetsAFreeLetter) {
  // Only C: and D: mapped, neither holding the start directory.
  MakeDir("c");
  MakeDir("d");
  MakeDir("start");
  setenv("KIRV_DRIVES", ("C=" + Host("c") + ",D=" + Host("d")).c_str(), 1);
  StartIn("start");
  EXPECT_EQ(DosCurrentDirectory(), "E:\\");
  EXPECT_EQ(DosToHostPath("A.KRV"), Host("start/A.KRV"));
}

TEST_F(DosFiles, ShortFormsListAndResolve) {
  MakeFile("Long name.krv", "long");
  MakeFile("amp.krv", "amp");
  MakeFile("AMP.KRV", "AMP");  // differs only in case
  MakeFile("a.b.c", "dots");
  MakeFile("toolongname.txt", "t");
  MakeFile("ok_1.KRV", "ok");
  EXPECT_EQ(Names("*.*", 0), (V{"AMP.KRV", "LONG~FF1.KRV", "AB~47F.C", "AMP~10A.KRV", "OK_1.KRV", "TOOL~CCA.TXT"}));
  EXPECT_EQ(Names("*.krv", 0), (V{"AMP.KRV", "LONG~FF1.KRV", "AMP~10A.KRV", "OK_1.KRV"}));
  // Every listed name reaches its own file, in any case.
  EXPECT_EQ(DosToHostPath("long~ff1.krv"), Host("Long name.krv"));
  EXPECT_EQ(DosToHostPath("E:\\AMP~10A.KRV"), Host("amp.krv"));
  EXPECT_EQ(DosToHostPath("AMP.KRV"), Host("AMP.KRV"));
  EXPECT_EQ(DosToHostPath("amp.krv"), Host("amp.krv"));  // the exact host name first
  EXPECT_EQ(DosToHostPath("Amp.Krv"), Host("AMP.KRV"));
  EXPECT_EQ(DosToHostPath("AB~47F.C"), Host("a.b.c"));
  EXPECT_EQ(DosToHostPath("LONG NAME.KRV"), Host("Long name.krv"));  // long name, other case
  std::vector<uint8_t> bytes;
  ASSERT_EQ(DosReadFile("Long~Ff1.KRV", bytes), 0);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "long");
  // A short form belongs to its name: other entries coming and going leave it.
  V before = Names("*.krv", 0);
  MakeFile("Long name 2.krv", "other");
  MakeFile("a long name.krv", "another");
  EXPECT_EQ(DosToHostPath("LONG~FF1.KRV"), Host("Long name.krv"));
  V after = Names("*.krv", 0);
  for (const std::string& n : before) EXPECT_NE(std::find(after.begin(), after.end(), n), after.end()) << n;
}

TEST_F(DosFiles, NewNameKeepsItsSpelling) {
  MakeDir("Work");
  EXPECT_EQ(DosToHostPath("E:\\work\\New.krv"), Host("Work/New.krv"));
  ASSERT_EQ(DosWriteFile("E:\\WORK\\New.krv", {'x'}), 0);
  EXPECT_EQ(ReadHost("Work/New.krv"), "x");
}

TEST_F(DosFiles, WildcardsAndAttributes) {
  MakeFile("amp.krv", "12345");
  MakeFile("b.krv", "");
  MakeFile("readme", "r");
  MakeFile(".secret", "s");
  MakeFile("locked.krv", "l");
  chmod(Host("locked.krv").c_str(), 0444);
  MakeDir("Work");
  MakeDir("Work/Deep");
  EXPECT_EQ(Names("?.KRV", 0), (V{"B.KRV"}));
  EXPECT_EQ(Names("A??.KRV", 0), (V{"AMP.KRV"}));
  EXPECT_EQ(Names("*", 0), (V{"README"}));  // no extension
  EXPECT_EQ(Names("*.*", 0), (V{"AMP.KRV", "B.KRV", "LOCKED.KRV", "README"}));
  EXPECT_EQ(Names("*.*", kAttrDirectory), (V{"WORK", "AMP.KRV", "B.KRV", "LOCKED.KRV", "README"}));
  EXPECT_EQ(Names("*.*", kAttrAnyFile), (V{"SECR~0B5", "WORK", "AMP.KRV", "B.KRV", "LOCKED.KRV", "README"}));
  // "." and ".." below a root, never at it.
  EXPECT_EQ(Names("WORK\\*.*", kAttrDirectory), (V{".", "..", "DEEP"}));
  EXPECT_EQ(Names("work\\*.*", 0), V{});
  EXPECT_EQ(Names("WORK\\*.KRV", kAttrDirectory), V{});
  EXPECT_EQ(Names("nothere\\*.*", kAttrAnyFile), (V{"<cannot search>"}));

  std::vector<DosDirEntry> found;
  ASSERT_TRUE(DosFindAll("*.*", kAttrAnyFile, found));
  for (const DosDirEntry& e : found) {
    if (e.name == "WORK") {
      EXPECT_EQ(e.attributes, kAttrDirectory);
    } else if (e.name == "AMP.KRV") {
      EXPECT_EQ(e.attributes, kAttrArchive);
      EXPECT_EQ(e.size, 5u);
    } else if (e.name == "LOCKED.KRV") {
      EXPECT_EQ(e.attributes, kAttrArchive | kAttrReadOnly);
    } else if (e.name == "SECR~0B5") {
      EXPECT_EQ(e.attributes, kAttrArchive | kAttrHidden);
    }
  }
}

TEST_F(DosFiles, PackedDateAndTimeFromModificationTime) {
  MakeFile("dated.krv", "x");
  tm t{};
  t.tm_year = 1991 - 1900;
  t.tm_mon = 4;  // May
  t.tm_mday = 17;
  t.tm_hour = 13;
  t.tm_min = 5;
  t.tm_sec = 42;
  t.tm_isdst = -1;
  timespec times[2] = {{mktime(&t), 0}, {mktime(&t), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, Host("dated.krv").c_str(), times, 0), 0);
  std::vector<DosDirEntry> found;
  ASSERT_TRUE(DosFindAll("DATED.KRV", 0, found));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].date, (11 << 9) | (5 << 5) | 17);
  EXPECT_EQ(found[0].time, (13 << 11) | (5 << 5) | 21);
}

TEST_F(DosFiles, DotsNeverLeaveTheDrive) {
  MakeDir("Work");
  MakeFile("top.txt", "top");
  StartIn("Work");
  EXPECT_EQ(DosToHostPath("E:\\..\\..\\etc\\passwd"), Host("etc/passwd"));
  EXPECT_EQ(DosToHostPath("..\\..\\..\\top.txt"), Host("top.txt"));
  EXPECT_EQ(DosToHostPath("E:..\\..\\top.txt"), Host("top.txt"));
  EXPECT_EQ(DosToHostPath("E:/../../etc"), Host("etc"));
  EXPECT_EQ(DosToHostPath("E:\\Work\\.\\..\\TOP.TXT"), Host("top.txt"));
  std::vector<uint8_t> bytes;
  EXPECT_NE(DosReadFile("E:\\..\\..\\..\\etc\\passwd", bytes), 0);
  EXPECT_EQ(Names("E:\\..\\*.*", kAttrDirectory), (V{"WORK", "TOP.TXT"}));  // still the root
  EXPECT_EQ(DosToHostPath("Q:\\X"), "");
}

TEST_F(DosFiles, AtomicSaveReplacesAndRefusesReadOnly) {
  MakeFile("drawing.krv", "old");
  ASSERT_EQ(DosWriteFileAtomic("DRAWING.KRV", {'n', 'e', 'w'}), 0);
  EXPECT_EQ(ReadHost("drawing.krv"), "new");
  EXPECT_EQ(Names("*.*", kAttrAnyFile), (V{"DRAWING.KRV"}));  // no temporary left

  chmod(Host("drawing.krv").c_str(), 0444);
  EXPECT_EQ(DosWriteFileAtomic("drawing.krv", {'b', 'a', 'd'}), EACCES);
  EXPECT_EQ(DosWriteFile("drawing.krv", {'b', 'a', 'd'}), EACCES);
  EXPECT_EQ(DosDeleteFile("drawing.krv"), EACCES);
  EXPECT_EQ(ReadHost("drawing.krv"), "new");

  // A directory that cannot be written keeps the old file too.
  chmod(Host("drawing.krv").c_str(), 0644);
  MakeDir("ro");
  MakeFile("ro/keep.krv", "keep");
  chmod(Host("ro").c_str(), 0555);
  EXPECT_EQ(DosWriteFileAtomic("RO\\KEEP.KRV", {'x'}), EACCES);  // the superuser too
  EXPECT_EQ(ReadHost("ro/keep.krv"), "keep");
  EXPECT_EQ(Names("RO\\*.*", kAttrAnyFile), (V{".", "..", "KEEP.KRV"}));  // no temporary left
  EXPECT_NE(DosWriteFileAtomic("NODIR\\NEW.KRV", {'x'}), 0);
}

TEST_F(DosFiles, DirectoriesCopyDeleteAndChange) {
  MakeFile("src.bin", std::string("\0\r\n\x1a", 4));
  chmod(Host("src.bin").c_str(), 0755);
  ASSERT_EQ(DosMakeDirectory("E:\\KIRV"), 0);
  EXPECT_EQ(DosMakeDirectory("E:\\KIRV"), EEXIST);
  ASSERT_EQ(DosCopyFile("SRC.BIN", "E:\\kirv\\SRC.BIN"), 0);
  EXPECT_EQ(ReadHost("KIRV/SRC.BIN"), std::string("\0\r\n\x1a", 4));
  struct stat st;
  ASSERT_EQ(stat(Host("KIRV/SRC.BIN").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);  // programs stay runnable after a copy
  EXPECT_EQ(DosCopyFile("NONE.BIN", "E:\\kirv\\NONE.BIN"), ENOENT);

  ASSERT_EQ(DosChangeDirectory("E:\\Kirv"), 0);
  EXPECT_EQ(DosCurrentDirectory(), "E:\\KIRV");
  EXPECT_EQ(DosDriveCurrentDirectory('E'), "E:\\KIRV");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(std::string(cwd), Host("KIRV"));
  EXPECT_EQ(DosToHostPath("src.bin"), Host("KIRV/SRC.BIN"));  // relative to the new directory
  ASSERT_EQ(DosDeleteFile("SRC.BIN"), 0);
  EXPECT_EQ(DosDeleteFile("SRC.BIN"), ENOENT);
  EXPECT_EQ(DosChangeDirectory("E:\\NOWHERE"), ENOENT);
  EXPECT_EQ(DosChangeDirectory("Q:\\"), ENOENT);
  EXPECT_EQ(DosCurrentDirectory(), "E:\\KIRV");
}

TEST_F(DosFiles, FreeSpace) {
  EXPECT_GT(DosFreeSpace('E'), 0);
  EXPECT_EQ(DosFreeSpace('Q'), -1);
}

// A directory's listing is kept while nothing in it changes; every change,
// by this program or another, through the view or past it, shows at the next
// search, also one made at once after a kept listing was taken.
TEST_F(DosFiles, EveryChangeToASettledDirectoryShowsAtTheNextSearch) {
  MakeFile("ONE.TXT", "1");
  MakeDir("SUB");
  MakeFile("SUB/OLD.TXT", "1");
  const std::string root = this->root;
  const struct {
    const char* change;
    void (*make)(const std::string& root);
    const char* pattern;
    V names;
  } kSteps[] = {
      {"another program makes a file", [](const std::string& r) { ASSERT_EQ(system(("touch '" + r + "/TWO.TXT'").c_str()), 0); },
       "*.*", {"ONE.TXT", "SUB", "TWO.TXT"}},
      {"the view removes one", [](const std::string&) { ASSERT_EQ(DosDeleteFile("ONE.TXT"), 0); },
       "*.*", {"SUB", "TWO.TXT"}},
      {"the host renames one", [](const std::string& r) { ASSERT_EQ(rename((r + "/TWO.TXT").c_str(), (r + "/THREE.TXT").c_str()), 0); },
       "*.*", {"SUB", "THREE.TXT"}},
      {"the view writes a new one", [](const std::string&) { ASSERT_EQ(DosWriteFile("FOUR.TXT", {'4'}), 0); },
       "*.*", {"FOUR.TXT", "SUB", "THREE.TXT"}},
      {"the directory is replaced", [](const std::string& r) {
         ASSERT_EQ(rename((r + "/SUB").c_str(), (r + "/GONE").c_str()), 0);
         ASSERT_EQ(mkdir((r + "/SUB").c_str(), 0777), 0);
         std::ofstream(r + "/SUB/NEW.TXT") << "n";
       }, "SUB\\*.*", {".", "..", "NEW.TXT"}},
  };
  for (const auto& step : kSteps) {
    usleep(150 * 1000);   // longer than a change could hide in the directory's times
    Names(step.pattern, kAttrDirectory);
    Names(step.pattern, kAttrDirectory);   // from the kept listing
    step.make(root);
    V names = Names(step.pattern, kAttrDirectory);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, step.names) << step.change;
  }
}

// A directory changed a moment ago is read again at every look: a change
// that keeps the number of entries, or that moves another entry's DOS
// name, shows at once, and every name listed reaches its own entry.
TEST_F(DosFiles, EveryChangeToAFreshDirectoryShowsAtOnce) {
  MakeFile("amp.krv", "a");
  MakeFile("Long name.krv", "l");
  MakeFile("X", "x");
  const struct {
    const char* change;
    void (*make)(const std::string& root);
    V names;
  } kSteps[] = {
      {"a long name renamed", [](const std::string& r) { ASSERT_EQ(rename((r + "/Long name.krv").c_str(), (r + "/Long game.krv").c_str()), 0); },
       {"AMP.KRV", "LONG~EEC.KRV", "X"}},
      {"a spelling takes the upper-case form", [](const std::string& r) { std::ofstream(r + "/AMP.KRV") << "A"; },
       {"AMP.KRV", "AMP~10A.KRV", "LONG~EEC.KRV", "X"}},
      {"a file becomes a directory", [](const std::string& r) {
         ASSERT_EQ(unlink((r + "/X").c_str()), 0);
         ASSERT_EQ(mkdir((r + "/X").c_str(), 0777), 0);
       }, {"AMP.KRV", "AMP~10A.KRV", "LONG~EEC.KRV", "X"}},
  };
  for (const auto& step : kSteps) {
    Names("*.*", kAttrDirectory);
    DosToHostPath("LONG~FF1.KRV");
    step.make(root);
    V names = Names("*.*", kAttrDirectory);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, step.names) << step.change;
    std::vector<DosDirEntry> entries;
    ASSERT_TRUE(DosFindAll("*.*", kAttrDirectory, entries));
    V reached;
    for (const DosDirEntry& e : entries) reached.push_back(DosToHostPath(e.name));
    std::sort(reached.begin(), reached.end());
    EXPECT_EQ(std::unique(reached.begin(), reached.end()), reached.end()) << step.change;
    const bool directory = std::string(step.change).find("directory") != std::string::npos;
    for (const DosDirEntry& e : entries) {
      if (e.name == "X") {
        EXPECT_EQ(e.attributes, directory ? kAttrDirectory : kAttrArchive) << step.change;
      }
    }
  }
}

// The searches that look at less stand for a full search and agree with it
// whatever the directory holds: spellings that clash, short forms, hidden
// entries, links to a directory, to a file and to nothing, a pipe.
TEST_F(DosFiles, NarrowSearchesAgreeWithTheFullSearch) {
  MakeFile("amp.krv", "a");
  MakeFile("AMP.KRV", "A");
  MakeFile("Long name.krv", "l");
  MakeFile("ABC~123.TXT", "t");
  MakeFile(".hidden", "h");
  MakeFile("locked.krv", "l");
  chmod(Host("locked.krv").c_str(), 0444);
  MakeDir("Work");
  MakeDir("WORK");
  MakeDir(".cache");
  MakeDir("Sub dir");
  MakeDir("Work/Deep");
  MakeDir("Empty");
  ASSERT_EQ(symlink("Work", Host("linkdir").c_str()), 0);
  ASSERT_EQ(symlink("amp.krv", Host("linkfile").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", Host("dangling").c_str()), 0);
  ASSERT_EQ(mkfifo(Host("pipe").c_str(), 0666), 0);
  const char* patterns[] = {"*.*", "*", "*.KRV", "amp.krv", "AMP.KRV", "Amp.Krv", "LONG~FF1.KRV", "abc~123.txt",
                            "WORK", "work", "Work", "NONE.TXT", "?.*", ".", "..", "WORK\\*.*", "work\\*.*",
                            "Work\\DEEP", "Work\\..\\*.KRV", "E:\\*.*", "NODIR\\*.*", "SUBD~F4E\\*.*", "pipe",
                            "LINKDIR\\*.*", "linkfile", "DANGLING", "EMPTY\\*.*", "EMPTY\\X.*", ".cache"};
  const uint8_t masks[] = {0, kAttrDirectory, kAttrHidden, kAttrSystem, kAttrAnyFile, kAttrReadOnly | kAttrArchive};
  for (const char* pattern : patterns) {
    for (uint8_t mask : masks) {
      std::vector<DosDirEntry> all;
      const bool searched = DosFindAll(pattern, mask, all);
      EXPECT_EQ(DosFindAny(pattern, mask), searched && !all.empty()) << pattern << " mask " << int(mask);
    }
    std::vector<DosDirEntry> all, plain, directories;
    const bool searched = DosFindAll(pattern, kAttrDirectory, all);
    for (const DosDirEntry& e : all)
      if (e.attributes == kAttrDirectory) plain.push_back(e);
    ASSERT_EQ(DosFindDirectories(pattern, directories), searched) << pattern;
    ASSERT_EQ(directories.size(), plain.size()) << pattern;
    for (size_t i = 0; i < plain.size(); ++i) {
      EXPECT_EQ(directories[i].name, plain[i].name) << pattern;
      EXPECT_EQ(directories[i].attributes, plain[i].attributes) << pattern;
      EXPECT_EQ(directories[i].date, plain[i].date) << pattern;
      EXPECT_EQ(directories[i].time, plain[i].time) << pattern;
    }
  }
  // Both of the chooser's searches from one listing find what each finds alone.
  auto same = [](const std::vector<DosDirEntry>& a, const std::vector<DosDirEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].name != b[i].name || a[i].attributes != b[i].attributes || a[i].size != b[i].size ||
          a[i].date != b[i].date || a[i].time != b[i].time)
        return false;
    return true;
  };
  const char* directoriesSearched[] = {"E:", "E:\\", "WORK", "work", "Work\\Deep", "EMPTY", "NODIR", "LINKDIR", "."};
  const char* filePatterns[] = {"*.KRV", "*.*", "AMP.KRV", "L*.*", "NONE", "DEEP\\*.*", ""};
  for (const char* directory : directoriesSearched) {
    for (const char* pattern : filePatterns) {
      std::vector<DosDirEntry> directories, files, directoriesAlone, filesAlone;
      const bool searched = DosFindDirectoriesAndFiles(directory, pattern, directories, files);
      const bool alone = DosFindDirectories(std::string(directory) + "\\*.*", directoriesAlone);
      DosFindAll(std::string(directory) + "\\" + pattern, 0, filesAlone);
      EXPECT_EQ(searched, alone) << directory << " " << pattern;
      EXPECT_TRUE(same(directories, directoriesAlone)) << directory << " " << pattern;
      EXPECT_TRUE(same(files, filesAlone)) << directory << " " << pattern;
    }
  }

  std::vector<DosDirEntry> directories;
  ASSERT_TRUE(DosFindDirectories("*.*", directories));
  V names;
  for (const DosDirEntry& e : directories) names.push_back(e.name);
  EXPECT_EQ(names, (V{"EMPTY", "SUBD~F4E", "WORK", "WORK~E80", "LINKDIR"}));
}

// A name that several entries spell, or that is no DOS name, is found and
// named as the listing names it: the first valid spelling in host order
// keeps the upper-case form, the others have short forms that reach them.
TEST_F(DosFiles, ClashingSpellingsResolveAsListed) {
  MakeDir("Work");
  MakeDir("WORK");
  MakeDir("work");
  MakeDir("my dir");
  const V listed = Names("*.*", kAttrDirectory);
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[0], "WORK");   // host order: "WORK" < "Work" < "my dir" < "work"
  const char* hosts[] = {"WORK", "Work", "my dir", "work"};
  for (size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(DosToHostPath(listed[i]), Host(hosts[i])) << listed[i];
    ASSERT_EQ(DosChangeDirectory("E:\\" + listed[i]), 0) << listed[i];
    EXPECT_EQ(DosCurrentDirectory(), "E:\\" + listed[i]);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(cwd), Host(hosts[i]));
    StartIn(hosts[i]);
    EXPECT_EQ(DosCurrentDirectory(), "E:\\" + listed[i]) << hosts[i];
    StartIn("");
  }
  // Another spelling reaches the first valid one; a long name in another case its own.
  ASSERT_EQ(DosChangeDirectory("E:\\wOrK"), 0);
  EXPECT_EQ(DosCurrentDirectory(), "E:\\WORK");
  ASSERT_EQ(DosChangeDirectory("E:\\MY DIR"), 0);
  EXPECT_EQ(DosCurrentDirectory(), "E:\\" + listed[2]);
  EXPECT_EQ(DosChangeDirectory("E:\\WORKS"), ENOENT);
}

// A whole-file read gives every byte of a regular file, whatever its size
// or content, found in any case; anything else is refused without reading.
TEST_F(DosFiles, WholeFileReads) {
  std::string big(70000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 + 3);
  MakeFile("big.bin", big);
  MakeFile("empty.txt", "");
  MakeFile("Mixed.Txt", std::string("\r\n\x1a\0end", 7));
  MakeDir("dir");
  ASSERT_EQ(mkfifo(Host("pipe").c_str(), 0666), 0);
  const struct {
    const char* name;
    size_t limit;
    int error;
    std::string bytes;
  } kReads[] = {
      {"BIG.BIN", 70000, 0, big},         {"big.bin", 69999, EFBIG, ""},
      {"EMPTY.TXT", 0, 0, ""},            {"mixed.txt", 7, 0, std::string("\r\n\x1a\0end", 7)},
      {"E:\\Mixed.Txt", 100, 0, std::string("\r\n\x1a\0end", 7)},
      {"DIR", 100, EISDIR, ""},           {"PIPE", 100, EACCES, ""},
      {"NONE.TXT", 100, ENOENT, ""},      {"Q:\\NONE.TXT", 100, ENOENT, ""},
  };
  for (const auto& r : kReads) {
    std::vector<uint8_t> bytes{'x'};
    EXPECT_EQ(DosReadFileUpTo(r.name, r.limit, bytes), r.error) << r.name;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), r.bytes) << r.name;
    if (std::string(r.name) == "PIPE") continue;   // a plain read would wait for a writer
    bytes = {'x'};
    EXPECT_EQ(DosReadFile(r.name, bytes), r.error == EFBIG ? 0 : r.error) << r.name;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), r.error == EFBIG ? big : r.bytes) << r.name;
  }
}

// A short form never takes a name another entry already has: a file that
// is itself named as another's short form would be keeps it, and the other
// takes the next one.
TEST_F(DosFiles, ShortFormsStepPastNamesTaken) {
  MakeFile("Long name.krv", "long");
  MakeFile("LONG~FF1.KRV", "plain");
  MakeFile("long~ff1.krv", "lower");
  EXPECT_EQ(Names("*.KRV", 0), (V{"LONG~FF1.KRV", "LONG~FF2.KRV", "LONG~239.KRV"}));
  EXPECT_EQ(DosToHostPath("LONG~FF2.KRV"), Host("Long name.krv"));
  EXPECT_EQ(DosToHostPath("long~ff2.krv"), Host("Long name.krv"));
  EXPECT_EQ(DosToHostPath("LONG~FF1.KRV"), Host("LONG~FF1.KRV"));
}

// A name of few letters is looked up spelling by spelling instead of in a
// listing: every spelling of such names, of any number of letters, valid
// or not, hidden, alone or beside others of its name, reaches the entry
// the listing has for it (its own spelling, else the first in host order)
// and is named as the listing names that entry, as a start directory too.
TEST_F(DosFiles, FewLetteredNamesResolveAsListed) {
  const std::vector<V> kDirectories = {
      {"tmp"}, {"Tmp", "tmP"}, {"pr-A"}, {"PR-A", "pr-a"}, {"12"}, {"x1"}, {"work"}, {"Work", "wORK"},
      {"words"}, {"a b"}, {"A b", "a B"}, {".ab"},
  };
  auto upper = [](std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  for (V names : kDirectories) {
    for (const std::string& name : names) MakeDir(name);
    std::sort(names.begin(), names.end());   // host order, as the listing has them
    const V listed = Names("*.*", kAttrDirectory | kAttrHidden);
    ASSERT_EQ(listed.size(), names.size());
    auto dosName = [&](const std::string& host) {
      return listed[size_t(std::find(names.begin(), names.end(), host) - names.begin())];
    };
    for (const std::string& name : names) {
      const size_t letters = size_t(std::count_if(name.begin(), name.end(), [](char c) { return std::isalpha(c); }));
      for (unsigned n = 0; n < (1u << letters); ++n) {
        std::string spelling = upper(name);
        unsigned bit = unsigned(letters);
        for (char& c : spelling)
          if (std::isalpha(c) && ((n >> --bit) & 1u)) c = char(std::tolower(c));
        std::string expected;
        for (const std::string& other : names)
          if (other == spelling) expected = other;
        for (const std::string& other : names)
          if (expected.empty() && upper(other) == upper(spelling)) expected = other;
        EXPECT_EQ(DosToHostPath("E:\\" + spelling + "\\NEW.KRV"), Host(expected + "/NEW.KRV")) << spelling;
        ASSERT_EQ(DosChangeDirectory("E:\\" + spelling), 0) << spelling;
        EXPECT_EQ(DosCurrentDirectory(), "E:\\" + dosName(expected)) << spelling;
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        EXPECT_EQ(std::string(cwd), Host(expected)) << spelling;
        StartIn("");
      }
      StartIn(name);
      EXPECT_EQ(DosCurrentDirectory(), "E:\\" + dosName(name)) << name;
      StartIn("");
    }
    for (const std::string& name : names) rmdir(Host(name).c_str());
  }
}

// A plain name is read in the current directory, whichever it is now: the
// start directory, one changed to, a drive's root.
TEST_F(DosFiles, PlainNamesAreReadInTheCurrentDirectory) {
  MakeDir("Work");
  MakeDir("Work/sub");
  MakeFile("x.txt", "root");
  MakeFile("Work/x.txt", "work");
  MakeFile("Work/sub/x.txt", "sub");
  auto read = [](const std::string& name) {
    std::vector<uint8_t> bytes;
    const int error = DosReadFile(name, bytes);
    return error != 0 ? "error " + std::to_string(error) : std::string(bytes.begin(), bytes.end());
  };
  EXPECT_EQ(read("x.txt"), "root");
  StartIn("Work");
  EXPECT_EQ(read("x.txt"), "work");
  EXPECT_EQ(read("X.TXT"), "work");
  ASSERT_EQ(DosChangeDirectory("SUB"), 0);
  EXPECT_EQ(read("x.txt"), "sub");
  EXPECT_EQ(read(".."), "error " + std::to_string(EISDIR));
  ASSERT_EQ(DosChangeDirectory("E:\\"), 0);
  EXPECT_EQ(read("x.txt"), "root");
  ASSERT_EQ(DosChangeDirectory("D:\\"), 0);
  EXPECT_EQ(read("x.txt"), "error " + std::to_string(ENOENT));
  ASSERT_EQ(DosChangeDirectory(root.substr(1) + "\\WORK"), 0);   // D: is /
  EXPECT_EQ(read("x.txt"), "work");
  EXPECT_EQ(read("nothing"), "error " + std::to_string(ENOENT));
}
