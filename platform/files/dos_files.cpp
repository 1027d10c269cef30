// The DOS view of the host file system: the drive table, the current
// directory of every drive, and the mapping of DOS paths to host paths.
//
// A DOS path is resolved lexically first ("." dropped, ".." removes the last
// part and stays at the root), so no path can name anything above its
// drive's mapped directory. Each remaining part is then looked up in the
// host directory: the exact host name, else the DOS name (short forms
// included), else the host name without regard to case.
#include "platform/files/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "platform/files/dos_files_internal.h"
#include "platform/files/dos_names.h"

struct DosFilesState {
  std::string driveRoot[26];              // host directory; empty = no drive
  std::vector<std::string> driveDir[26];  // current directory, DOS names from the root
  // The same directory by its host names: relative paths start from these,
  // so a short form that changes with its siblings cannot move them.
  std::vector<std::string> driveHostDir[26];
  int currentDrive = 2;                   // C:
  // The current drive's root and driveHostDir joined: the host path of a
  // plain name there is this and the name (every file a start-up and a
  // print job read).
  std::string currentHostDir;
  std::string startHostDir;
  bool initialised = false;
};
static DosFilesState dos;

static void EnsureInit() {
  if (!dos.initialised) DosFilesInit();
}

static std::string CanonicalHostDir(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) != nullptr) return resolved;
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

static std::string JoinHost(const std::string& dir, const std::string& name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

static int DriveIndex(char letter) {
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  return -1;
}

// The listings of host directories, kept while a directory is unchanged.
// A listing with its DOS names costs far more than a stat of the directory,
// and the view lists the same directories again and again (each lookup of a
// name not spelt as the host spells it, the file chooser, a fuzzer's inputs
// over the same drives). A kept listing serves while the directory's
// identity and its modification and change times are what they were; it is
// kept only when those times lie well before the listing began, since a
// change within the same tick of the file system's clock leaves them as they
// were: 50 ms where the times have parts of a second (a tick is a few
// milliseconds), 3 s where they are whole seconds (FAT counts in two).
// Any change since, by this program or another, sets the change time anew.
struct KeptListing {
  std::string hostDir;
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{}, changed{};
  std::vector<HostDirEntry> entries;
  bool named = false;   // entries sorted and given their DOS names
};
constexpr int kKeptListings = 4;
constexpr int64_t kSettledFineNs = 50'000'000, kSettledCoarseNs = 3'000'000'000;
static KeptListing keptListings[kKeptListings];
static int nextKeptListing = 0;

// The DOS names of a directory's latest named listing, by the host names
// it was read as. A directory changed a moment ago must be read again at
// every look, but its DOS names depend on its host names alone: while a
// new read gives the same names (and kinds) in the same order, the sorted,
// named entries of the last one serve again.
struct NamedRead {
  std::string hostDir;
  std::vector<HostDirEntry> read;    // as the host listed them
  std::vector<HostDirEntry> named;   // their order and DOS names
};
constexpr int kNamedReads = 4;
static NamedRead namedReads[kNamedReads];
static int nextNamedRead = 0;

static bool SameRead(const std::vector<HostDirEntry>& a, const std::vector<HostDirEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].type != b[i].type || a[i].hostName != b[i].hostName) return false;
  return true;
}

// Names `fresh`, just read from hostDir, in place.
static void NameRead(const std::string& hostDir, std::vector<HostDirEntry>& fresh) {
  for (NamedRead& n : namedReads) {
    if (n.hostDir == hostDir && SameRead(n.read, fresh)) {
      fresh = n.named;
      return;
    }
  }
  NamedRead& n = namedReads[nextNamedRead];
  nextNamedRead = (nextNamedRead + 1) % kNamedReads;
  n.hostDir = hostDir;
  n.read = fresh;
  NameHostEntries(fresh);
  n.named = fresh;
}

static bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

static KeptListing* KeptListingOf(const std::string& hostDir, const struct stat& st) {
  for (KeptListing& k : keptListings) {
    if (k.hostDir == hostDir && k.device == st.st_dev && k.inode == st.st_ino && SameTime(k.modified, st.st_mtim) &&
        SameTime(k.changed, st.st_ctim))
      return &k;
  }
  return nullptr;
}

// The entries of hostDir (ListHostDirectory), valid until the next call;
// null when it cannot be listed. Unless `named` they are in no order and
// without DOS names: looking one name up needs neither (FindUpperMatches),
// and naming a long listing costs far more than reading it. `known` is the
// directory's stat when the caller has it.
static const std::vector<HostDirEntry>* ListedDirectory(const std::string& hostDir, bool named = true,
                                                        const struct stat* known = nullptr) {
  static std::vector<HostDirEntry> fresh;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  struct stat st;
  if (known) {
    st = *known;
  } else if (stat(hostDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (!ReadHostDirectory(hostDir, fresh)) return nullptr;
    if (named) NameRead(hostDir, fresh);
    return &fresh;
  }
  if (KeptListing* k = KeptListingOf(hostDir, st)) {
    if (named && !k->named) {
      NameHostEntries(k->entries);
      k->named = true;
    }
    return &k->entries;
  }
  if (!ReadHostDirectory(hostDir, fresh)) return nullptr;
  if (named) NameRead(hostDir, fresh);
  auto ns = [](const timespec& t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
  const bool fine = st.st_mtim.tv_nsec != 0 || st.st_ctim.tv_nsec != 0;
  const int64_t settled = ns(now) - (fine ? kSettledFineNs : kSettledCoarseNs);
  if (ns(st.st_mtim) >= settled || ns(st.st_ctim) >= settled) return &fresh;
  KeptListing& k = keptListings[nextKeptListing];
  nextKeptListing = (nextKeptListing + 1) % kKeptListings;
  k.hostDir = hostDir;
  k.device = st.st_dev;
  k.inode = st.st_ino;
  k.modified = st.st_mtim;
  k.changed = st.st_ctim;
  k.entries.swap(fresh);   // the next read refills fresh
  k.named = named;
  return &k.entries;
}

// The spellings of a name in either case that a listing could hold are
// few when it has few letters: looking each up costs less than listing a
// directory of hundreds of entries (the start directory's parents, /tmp).
constexpr int kMostProbedLetters = 4;

// What looking up the spellings of a part found. Unlisted: the directory
// cannot be listed, so nothing is known of its other entries. Known:
// `first` is the first in host order of the entries spelt as the part in
// some case ("" for none). TooMany: too many spellings to look up, or a
// look-up that failed for another reason than a missing entry (a directory
// that may be listed but not searched).
enum class Probe { Unlisted, Known, TooMany };

// Every spelling of `part` in either case in host order: its ASCII letters
// upper case (which sorts first) or lower, the leftmost letter the most
// significant. An entry that exists as spelt (`exact`) needs only those
// before it. A host that ignores case finds every spelling, and so a
// spelling before an exact part, which the caller then lists.
static Probe ProbeSpellings(const std::string& hostDir, const std::string& part, bool exact, std::string& first) {
  std::vector<size_t> letters;
  for (size_t i = 0; i < part.size(); ++i) {
    const char c = part[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) letters.push_back(i);
  }
  if (letters.size() > kMostProbedLetters) return Probe::TooMany;
  // A directory that cannot be listed holds nothing a listing would show.
  const int fd = open(hostDir.c_str(), O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Probe::Unlisted;
  const unsigned count = 1u << letters.size();
  unsigned self = 0;   // the part's own place among its spellings
  for (size_t k = 0; k < letters.size(); ++k)
    if (part[letters[k]] >= 'a') self |= 1u << (letters.size() - 1 - k);
  first.clear();
  std::string spelling = part;
  for (unsigned n = 0; n < (exact ? self : count); ++n) {
    if (n == self) continue;   // not there as spelt
    for (size_t k = 0; k < letters.size(); ++k) {
      char& c = spelling[letters[k]];
      const bool lower = (n >> (letters.size() - 1 - k)) & 1u;
      if (c >= 'a') c = char(c - 'a' + 'A');
      if (lower) c = char(c - 'A' + 'a');
    }
    struct stat st;
    if (fstatat(fd, spelling.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      first = spelling;
      break;
    }
    if (errno != ENOENT) {
      close(fd);
      return Probe::TooMany;
    }
  }
  close(fd);
  if (exact && first.empty()) first = part;
  return Probe::Known;
}

// The entry of hostDir that a DOS path part names: the exact host name,
// else the DOS name, else the host name without regard to case. False when
// none does. Without needDosName an exact host name needs no listing.
// `absent` says the caller found no entry spelt as part; `dirStat` is
// hostDir's stat when the caller has it.
static bool FindHostEntry(const std::string& hostDir, const std::string& part, bool needDosName,
                          std::string& hostName, std::string& dosName, bool absent = false,
                          const struct stat* dirStat = nullptr) {
  struct stat st;
  bool exact = !absent && lstat(JoinHost(hostDir, part).c_str(), &st) == 0;
  if (exact && !needDosName) {
    hostName = part;
    return true;
  }
  std::string upper = UpperAscii(part);
  // Of all the spellings of a name in either case the upper-case one comes
  // first in host order: spelt so and valid, it keeps its name.
  if (exact && part == upper && IsValidDosName(part)) {
    hostName = part;
    dosName = upper;
    return true;
  }
  // A directory that cannot be listed still holds what lstat found.
  auto asSpeltWhenUnlisted = [&] {
    if (!exact) return false;
    hostName = part;
    dosName = upper;
    return true;
  };
  // Every short form has a '~', so a part without one is no entry's short
  // form: the entry it names, and its DOS name when it is the first valid
  // spelling of its name, come from the host names alone.
  if (upper.find('~') == std::string::npos) {
    std::string first;
    const Probe probe = ProbeSpellings(hostDir, part, exact, first);
    if (probe == Probe::Unlisted) return asSpeltWhenUnlisted();
    if (probe == Probe::Known) {
      if (!exact && first.empty()) return false;
      // Every spelling of one name in either case is valid or none is: the
      // first of them is both the first and the first valid one.
      const bool valid = IsValidDosName(part);
      if (exact ? valid && first == part : valid || !needDosName) {
        hostName = first;
        dosName = upper;
        return true;
      }
    } else {
      const std::vector<HostDirEntry>* listed = ListedDirectory(hostDir, false, dirStat);
      if (!listed) return asSpeltWhenUnlisted();
      const UpperMatches m = FindUpperMatches(*listed, upper);
      const HostDirEntry* found = exact ? nullptr : m.firstValid ? m.firstValid : m.first;
      if (exact && m.firstValid && m.firstValid->hostName == part) found = m.firstValid;
      if (!exact && !found) return false;
      if (found && (found == m.firstValid || !needDosName)) {
        hostName = found->hostName;
        dosName = upper;
        return true;
      }
    }
    // Its DOS name is a short form: that needs the whole listing's names.
  }
  const std::vector<HostDirEntry>* listed = ListedDirectory(hostDir, true, dirStat);
  if (!listed) return asSpeltWhenUnlisted();
  const std::vector<HostDirEntry>& entries = *listed;
  const HostDirEntry* found = nullptr;
  if (exact) {
    for (const HostDirEntry& e : entries)
      if (e.hostName == part) found = &e;
  }
  for (size_t i = 0; i < entries.size() && !found; ++i)
    if (entries[i].dosName == upper) found = &entries[i];
  for (size_t i = 0; i < entries.size() && !found; ++i)
    if (UpperAscii(entries[i].hostName) == upper) found = &entries[i];
  if (!found) return false;
  hostName = found->hostName;
  dosName = found->dosName;
  return true;
}

// Splits a DOS path into its drive and its parts from the drive root, with
// "." and ".." resolved. False for a malformed drive prefix.
static bool ParseDosPath(const std::string& path, int& drive, std::vector<std::string>& parts) {
  EnsureInit();
  // The host would end the name at a NUL byte and reach another entry.
  if (path.find('\0') != std::string::npos) return false;
  std::string rest = path;
  drive = dos.currentDrive;
  if (rest.size() >= 2 && rest[1] == ':') {
    drive = DriveIndex(rest[0]);
    if (drive < 0) return false;
    rest = rest.substr(2);
  }
  if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) {
    parts.clear();
  } else {
    parts = dos.driveHostDir[drive];
  }
  size_t i = 0;
  while (i <= rest.size()) {
    size_t j = rest.find_first_of("\\/", i);
    if (j == std::string::npos) j = rest.size();
    std::string part = rest.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  return true;
}

// Host path of the parts below a drive root; dosParts gets the DOS names of
// the parts that exist (and the spelling of those that do not). `directory`
// gets the path's stat when it is a directory there as spelt (else a mode of 0).
static std::string ResolveParts(int drive, const std::vector<std::string>& parts,
                                std::vector<std::string>* dosParts,
                                std::vector<std::string>* hostParts = nullptr, struct stat* directory = nullptr) {
  if (directory) directory->st_mode = 0;
  std::string host = dos.driveRoot[drive];
  if (!dosParts && !hostParts) {
    // When the whole path exists as spelt, every part is its exact host
    // name, as the lookup part by part would find: one lstat instead of one
    // a part (a print job reads a hundred files this way).
    if (parts.empty()) return host;
    for (size_t i = 0; i + 1 < parts.size(); ++i) host = JoinHost(host, parts[i]);
    const std::string parent = host;
    const std::string& last = parts.back();
    host = JoinHost(parent, last);
    struct stat st;
    if (lstat(host.c_str(), &st) == 0) {
      if (directory && S_ISDIR(st.st_mode)) *directory = st;
      return host;
    }
    // Most often only the last part is not spelt as the host spells it (or
    // is new): its directory, there as spelt, is its own host path, and the
    // lookup of the last part starts knowing it is no exact name.
    if (parts.size() == 1 || lstat(parent.c_str(), &st) == 0) {
      const bool isDirectory = parts.size() > 1 && S_ISDIR(st.st_mode);
      std::string hostName = last, dosName;
      if (!FindHostEntry(parent, last, false, hostName, dosName, true, isDirectory ? &st : nullptr)) hostName = last;
      return JoinHost(parent, hostName);
    }
    host = dos.driveRoot[drive];
  }
  bool existing = true;
  if (dosParts) dosParts->clear();
  if (hostParts) hostParts->clear();
  for (const std::string& part : parts) {
    std::string hostName = part, dosName = UpperAscii(part);
    if (existing) existing = FindHostEntry(host, part, dosParts != nullptr, hostName, dosName);
    if (!existing) {
      hostName = part;
      dosName = UpperAscii(part);
    }
    host = JoinHost(host, hostName);
    if (dosParts) dosParts->push_back(dosName);
    if (hostParts) hostParts->push_back(hostName);
  }
  return host;
}

static std::string DosForm(int drive, const std::vector<std::string>& parts) {
  std::string s(1, char('A' + drive));
  s += ":";
  if (parts.empty()) return s + "\\";
  for (const std::string& p : parts) s += "\\" + p;
  return s;
}

static void SetCurrentHostDir() {
  dos.currentHostDir = dos.driveRoot[dos.currentDrive];
  for (const std::string& part : dos.driveHostDir[dos.currentDrive])
    dos.currentHostDir = JoinHost(dos.currentHostDir, part);
}

void DosFilesInit() {
  char cwd[PATH_MAX];
  DosFilesInitAt(getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string("/"));
}

void DosFilesInitAt(const std::string& startHostDir) {
  dos = DosFilesState();
  dos.initialised = true;
  const char* home = getenv("HOME");
  if (home && *home) dos.driveRoot[2] = CanonicalHostDir(home);
  dos.driveRoot[3].assign(1, '/');
  // KIRV_DRIVES=C=/dir,E=/media/usb: each listed letter gets its directory.
  if (const char* list = getenv("KIRV_DRIVES")) {
    std::string s = list;
    size_t i = 0;
    while (i < s.size()) {
      size_t j = s.find(',', i);
      if (j == std::string::npos) j = s.size();
      std::string item = s.substr(i, j - i);
      if (item.size() >= 3 && item[1] == '=' && DriveIndex(item[0]) >= 0)
        dos.driveRoot[DriveIndex(item[0])] = CanonicalHostDir(item.substr(2));
      i = j + 1;
    }
  }
  dos.startHostDir = CanonicalHostDir(startHostDir);
  // The start directory lies on the drive with the longest mapping that holds it.
  int best = -1;
  size_t bestLength = 0;
  for (int d = 0; d < 26; ++d) {
    const std::string& root = dos.driveRoot[d];
    if (root.empty()) continue;
    bool holds = root == "/" || dos.startHostDir == root ||
                 (dos.startHostDir.compare(0, root.size(), root) == 0 &&
                  dos.startHostDir.size() > root.size() && dos.startHostDir[root.size()] == '/');
    if (holds && (best < 0 || root.size() > bestLength)) {
      best = d;
      bestLength = root.size();
    }
  }
  if (best < 0) {
    // No drive holds it: the first free letter from C: becomes its root.
    for (int d = 2; d < 26 && best < 0; ++d)
      if (dos.driveRoot[d].empty()) best = d;
    if (best < 0) best = 2;
    dos.driveRoot[best] = dos.startHostDir;
    bestLength = dos.startHostDir.size();
  }
  dos.currentDrive = best;
  std::string below = dos.driveRoot[best] == "/" ? dos.startHostDir.substr(1)
                                                 : dos.startHostDir.substr(bestLength);
  std::vector<std::string> hostParts;
  size_t i = 0;
  while (i < below.size()) {
    size_t j = below.find('/', i);
    if (j == std::string::npos) j = below.size();
    if (j > i) hostParts.push_back(below.substr(i, j - i));
    i = j + 1;
  }
  ResolveParts(best, hostParts, &dos.driveDir[best], &dos.driveHostDir[best]);
  SetCurrentHostDir();
}

std::string DosCurrentDirectory() {
  EnsureInit();
  return DosForm(dos.currentDrive, dos.driveDir[dos.currentDrive]);
}

std::string DosStartHostDirectory() {
  EnsureInit();
  return dos.startHostDir;
}

std::string DosToHostPath(const std::string& dosPath) {
  int drive;
  std::vector<std::string> parts;
  if (!ParseDosPath(dosPath, drive, parts) || dos.driveRoot[drive].empty()) return "";
  return ResolveParts(drive, parts, nullptr);
}

std::string DosSpeltHostPath(const std::string& dosPath) {
  EnsureInit();
  // A plain name: the one part below the current directory.
  const bool plain = !dosPath.empty() && dosPath != "." && dosPath != ".." &&
                     dosPath.find_first_of(std::string_view("\\/:\0", 4)) == std::string::npos;
  if (plain) return dos.driveRoot[dos.currentDrive].empty() ? std::string() : JoinHost(dos.currentHostDir, dosPath);
  int drive;
  std::vector<std::string> parts;
  if (!ParseDosPath(dosPath, drive, parts) || dos.driveRoot[drive].empty()) return "";
  std::string host = dos.driveRoot[drive];
  for (const std::string& part : parts) host = JoinHost(host, part);
  return host;
}

bool DosNameIsPlain(const std::string& name) { return IsValidDosName(name); }

static uint16_t PackDate(const tm& t) {
  int year = t.tm_year + 1900;
  if (year < 1980) return uint16_t((0 << 9) | (1 << 5) | 1);
  if (year > 2107) return uint16_t((127 << 9) | (12 << 5) | 31);
  return uint16_t(((year - 1980) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
}

static uint16_t PackTime(const tm& t) {
  if (t.tm_year + 1900 < 1980) return 0;
  return uint16_t((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
}

bool HostIsReadOnly(const std::string& hostPath, const struct stat& st) {
  return (st.st_mode & 0222) == 0 || access(hostPath.c_str(), W_OK) != 0;
}

static DosDirEntry MakeEntry(const std::string& dosName, const std::string& hostName,
                             const std::string& hostPath) {
  DosDirEntry e;
  e.name = dosName;
  struct stat st;
  if (stat(hostPath.c_str(), &st) != 0 && lstat(hostPath.c_str(), &st) != 0) {
    e.attributes = kAttrSystem;  // vanished while listed
    return e;
  }
  if (S_ISDIR(st.st_mode)) {
    e.attributes = kAttrDirectory;
  } else if (S_ISREG(st.st_mode)) {
    e.attributes = kAttrArchive;
    if (HostIsReadOnly(hostPath, st)) e.attributes |= kAttrReadOnly;
    e.size = st.st_size > 0xFFFFFFFFLL ? 0xFFFFFFFFu : uint32_t(st.st_size);
  } else {
    e.attributes = kAttrSystem;  // devices, pipes, sockets: never read as files
  }
  if (!hostName.empty() && hostName[0] == '.') e.attributes |= kAttrHidden;
  tm t{};
  time_t mtime = st.st_mtime;
  localtime_r(&mtime, &t);
  e.date = PackDate(t);
  e.time = PackTime(t);
  return e;
}

// Find-first: normal files always; hidden, system and directory entries only when asked.
static bool AttributesFit(uint8_t attributes, uint8_t mask) {
  uint8_t special = attributes & (kAttrHidden | kAttrSystem | kAttrDirectory | kAttrVolume);
  return (special & ~mask) == 0;
}

// The host directory of a search pattern, with its stat, the name part
// and whether the directory is a drive's root; false when it cannot be searched.
struct SearchedDirectory {
  std::string hostDir, name;
  struct stat st;
  bool root = false;
};

static bool FindSearchedDirectory(const std::string& pattern, SearchedDirectory& d) {
  EnsureInit();
  size_t cut = pattern.find_last_of("\\/");
  std::string directory;
  if (cut != std::string::npos) {
    directory = pattern.substr(0, cut + 1);
    d.name = pattern.substr(cut + 1);
  } else if (pattern.size() >= 2 && pattern[1] == ':') {
    directory = pattern.substr(0, 2);
    d.name = pattern.substr(2);
  } else {
    d.name = pattern;
  }
  if (d.name.empty()) return false;
  int drive;
  std::vector<std::string> parts;
  if (!ParseDosPath(directory, drive, parts) || dos.driveRoot[drive].empty()) return false;
  d.hostDir = ResolveParts(drive, parts, nullptr, nullptr, &d.st);
  d.root = parts.empty();
  if (S_ISDIR(d.st.st_mode)) return true;   // not a link: its own stat
  return stat(d.hostDir.c_str(), &d.st) == 0 && S_ISDIR(d.st.st_mode);
}

// The "." or ".." entry of a searched directory other than a root.
static DosDirEntry DotEntry(const SearchedDirectory& d, const char* dot) {
  DosDirEntry e = MakeEntry(dot, "", JoinHost(d.hostDir, dot));
  e.attributes = kAttrDirectory;
  e.size = 0;
  return e;
}

bool DosFindAll(const std::string& pattern, uint8_t attributeMask, std::vector<DosDirEntry>& out) {
  out.clear();
  SearchedDirectory d;
  if (!FindSearchedDirectory(pattern, d)) return false;
  const std::vector<HostDirEntry>* listed = ListedDirectory(d.hostDir, true, &d.st);
  if (!listed) return false;
  const std::vector<HostDirEntry>& entries = *listed;
  if (!d.root)
    for (const char* dot : {".", ".."})
      if (DosWildcardMatch(d.name, dot) && AttributesFit(kAttrDirectory, attributeMask)) out.push_back(DotEntry(d, dot));
  for (const HostDirEntry& h : entries) {
    if (!DosWildcardMatch(d.name, h.dosName)) continue;
    DosDirEntry e = MakeEntry(h.dosName, h.hostName, JoinHost(d.hostDir, h.hostName));
    if (AttributesFit(e.attributes, attributeMask)) out.push_back(e);
  }
  return true;
}

static bool IsPlainFileType(uint8_t type) {
  return type == DT_REG || type == DT_FIFO || type == DT_CHR || type == DT_BLK || type == DT_SOCK;
}

bool DosFindDirectories(const std::string& pattern, std::vector<DosDirEntry>& out) {
  out.clear();
  SearchedDirectory d;
  if (!FindSearchedDirectory(pattern, d)) return false;
  const std::vector<HostDirEntry>* listed = ListedDirectory(d.hostDir, false, &d.st);
  if (!listed) return false;
  if (!d.root)
    for (const char* dot : {".", ".."})
      if (DosWildcardMatch(d.name, dot)) out.push_back(DotEntry(d, dot));
  // The DOS names, which matching and the found entries need, are made only
  // when an entry may be a directory: a directory of files needs none.
  bool mayHoldOne = false;
  for (const HostDirEntry& h : *listed)
    if (h.hostName[0] != '.' && !IsPlainFileType(h.type)) mayHoldOne = true;
  if (!mayHoldOne) return true;
  listed = ListedDirectory(d.hostDir, true, &d.st);
  if (!listed) {
    out.clear();
    return false;
  }
  for (const HostDirEntry& h : *listed) {
    // A hidden entry is never a plain directory; a file the listing names as one needs no look.
    if (h.hostName[0] == '.' || IsPlainFileType(h.type) || !DosWildcardMatch(d.name, h.dosName)) continue;
    DosDirEntry e = MakeEntry(h.dosName, h.hostName, JoinHost(d.hostDir, h.hostName));
    if (e.attributes == kAttrDirectory) out.push_back(e);
  }
  return true;
}

bool DosFindDirectoriesAndFiles(const std::string& directory, const std::string& pattern,
                                std::vector<DosDirEntry>& directories, std::vector<DosDirEntry>& files) {
  directories.clear();
  files.clear();
  if (pattern.empty() || pattern.find_first_of("\\/:") != std::string::npos) {
    // A pattern with a directory of its own searches another directory.
    const bool searched = DosFindDirectories(directory + "\\*.*", directories);
    return DosFindAll(directory + "\\" + pattern, 0, files) || searched;
  }
  SearchedDirectory d;
  if (!FindSearchedDirectory(directory + "\\" + pattern, d)) return false;
  const std::vector<HostDirEntry>* listed = ListedDirectory(d.hostDir, true, &d.st);
  if (!listed) return false;
  if (!d.root)   // directories, so never among the files
    for (const char* dot : {".", ".."}) directories.push_back(DotEntry(d, dot));
  for (const HostDirEntry& h : *listed) {
    const bool mayBeDirectory = h.hostName[0] != '.' && !IsPlainFileType(h.type);   // "*.*" names them all
    const bool named = DosWildcardMatch(d.name, h.dosName);
    if (!mayBeDirectory && !named) continue;
    const DosDirEntry e = MakeEntry(h.dosName, h.hostName, JoinHost(d.hostDir, h.hostName));
    if (mayBeDirectory && e.attributes == kAttrDirectory) directories.push_back(e);
    if (named && AttributesFit(e.attributes, 0)) files.push_back(e);
  }
  return true;
}

// Whether hostDir would list now: a kept listing says so, else it opens.
static bool DirectoryListable(const std::string& hostDir, const struct stat& st) {
  if (KeptListingOf(hostDir, st)) return true;
  int fd = open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool DosFindAny(const std::string& pattern, uint8_t attributeMask) {
  SearchedDirectory d;
  if (!FindSearchedDirectory(pattern, d)) return false;
  const uint8_t special = kAttrHidden | kAttrSystem | kAttrDirectory | kAttrVolume;
  const bool anyFits = (attributeMask & special) == special;   // no entry needs a look
  if (!d.root && (attributeMask & kAttrDirectory) &&
      (DosWildcardMatch(d.name, ".") || DosWildcardMatch(d.name, "..")))
    return DirectoryListable(d.hostDir, d.st);
  // A plain name without '~' is the DOS name of the first valid spelling
  // of it and of nothing else: found from the host names alone.
  if (IsValidDosName(d.name) && d.name.find('~') == std::string::npos) {
    // The name spelt as the host spells it is such a spelling itself.
    struct stat st;
    if (anyFits && lstat(JoinHost(d.hostDir, d.name).c_str(), &st) == 0) return DirectoryListable(d.hostDir, d.st);
    const std::vector<HostDirEntry>* listed = ListedDirectory(d.hostDir, false, &d.st);
    if (!listed) return false;
    const HostDirEntry* h = FindUpperMatches(*listed, UpperAscii(d.name)).firstValid;
    if (!h) return false;
    if (anyFits) return true;
    const std::string hostName = h->hostName;
    return AttributesFit(MakeEntry(UpperAscii(d.name), hostName, JoinHost(d.hostDir, hostName)).attributes,
                         attributeMask);
  }
  const std::vector<HostDirEntry>* listed = ListedDirectory(d.hostDir, true, &d.st);
  if (!listed) return false;
  for (const HostDirEntry& h : *listed) {
    if (!DosWildcardMatch(d.name, h.dosName)) continue;
    if (anyFits || AttributesFit(MakeEntry(h.dosName, h.hostName, JoinHost(d.hostDir, h.hostName)).attributes,
                                 attributeMask))
      return true;
  }
  return false;
}

int64_t DosFreeSpace(char drive) {
  EnsureInit();
  int d = DriveIndex(drive);
  if (d < 0 || dos.driveRoot[d].empty()) return -1;
  struct statvfs vfs;
  if (statvfs(dos.driveRoot[d].c_str(), &vfs) != 0) return -1;
  return int64_t(vfs.f_bavail) * int64_t(vfs.f_frsize);
}

std::string DosDriveCurrentDirectory(char drive) {
  EnsureInit();
  int d = DriveIndex(drive);
  if (d < 0 || dos.driveRoot[d].empty()) return "";
  return DosForm(d, dos.driveDir[d]);
}

int DosChangeDirectory(const std::string& dosPath) {
  int drive;
  std::vector<std::string> parts, dosParts, hostParts;
  if (!ParseDosPath(dosPath, drive, parts) || dos.driveRoot[drive].empty()) return ENOENT;
  std::string host = ResolveParts(drive, parts, &dosParts, &hostParts);
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if (chdir(host.c_str()) != 0) return errno;
  dos.currentDrive = drive;
  dos.driveDir[drive] = dosParts;
  dos.driveHostDir[drive] = hostParts;
  SetCurrentHostDir();
  return 0;
}

int DosMakeDirectory(const std::string& dosPath) {
  std::string host = DosToHostPath(dosPath);
  if (host.empty()) return ENOENT;
  // A directory without any write permission takes no new entry, also for
  // the superuser, as the files do.
  size_t slash = host.rfind('/');
  struct stat parent;
  if (slash != std::string::npos &&
      stat(host.substr(0, slash == 0 ? 1 : slash).c_str(), &parent) == 0 && (parent.st_mode & 0222) == 0)
    return EACCES;
  if (mkdir(host.c_str(), 0777) != 0) return errno;
  return StoreHostChange(host, HostChange::DirectoryMade);
}
