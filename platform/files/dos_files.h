// A DOS-style view of the host file system. Paths are DOS paths
// ("C:\WORK\AMP.KRV", or relative to the start directory); a drive table maps
// letters to host directories (C: home, D: /, KIRV_DRIVES=C=/x,E=/y).
// Names match without regard to case; host names that are not valid DOS
// names get a short form (LONG~3F2.EXT) that reaches the real entry.
//
// The start directory (the host's current directory at DosFilesInit) lies on
// the drive with the longest mapping that holds it; when no mapping holds it,
// the first unmapped letter from C: on is mapped to it. Relative paths, and
// "X:NAME" forms, are relative to the drive's current directory, which is the
// start directory until DosChangeDirectory. ".." never rises above a drive's
// root. Attributes: directory 16; files archive 32, plus read-only 1 when the
// host file has no write permission (for the superuser too) or cannot be
// written; hidden 2 for names starting with '.'; devices, pipes and sockets
// system 4. Wildcards compare the 8-character name and the 3-character
// extension as DOS does: "*.*" matches everything, "*" names without extension.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum : uint8_t {
  kAttrReadOnly = 0x01, kAttrHidden = 0x02, kAttrSystem = 0x04,
  kAttrVolume = 0x08, kAttrDirectory = 0x10, kAttrArchive = 0x20,
  kAttrAnyFile = 0x3F,
};

struct DosDirEntry {
  std::string name;        // DOS form, upper case, 8.3 ("." and ".." included)
  uint8_t attributes = 0;
  uint32_t size = 0;
  uint16_t date = 0;       // DOS packed: (year-1980)<<9 | month<<5 | day
  uint16_t time = 0;       // DOS packed: hour<<11 | minute<<5 | seconds/2
};

// Sets the start directory (the host's current directory at start) and the drive table.
void DosFilesInit();
// The same with another host directory as the start directory, as if the
// program had been started there (a batch tool that reads a library).
void DosFilesInitAt(const std::string& startHostDir);
// The DOS form of the current directory, e.g. "C:\WORK" or "C:\" for a root.
std::string DosCurrentDirectory();
// Directory search: entries matching pattern (wildcards * and ?) whose
// attributes fit the mask as DOS find-first does (normal files always; hidden,
// system, directory only when asked). False when the path cannot be searched.
bool DosFindAll(const std::string& pattern, uint8_t attributeMask, std::vector<DosDirEntry>& out);
// Whether DosFindAll(pattern, attributeMask) would find any entry, looking
// at no entry it need not (a subdirectory's "." answers "*.*" at once).
bool DosFindAny(const std::string& pattern, uint8_t attributeMask);
// The plain subdirectories a search finds: what DosFindAll(pattern,
// kAttrDirectory) finds whose attributes are kAttrDirectory alone ("." and
// ".." included), without looking at the files.
bool DosFindDirectories(const std::string& pattern, std::vector<DosDirEntry>& out);
// Both of a file chooser's searches of one directory from one listing of
// it: DosFindDirectories(directory + "\\*.*", directories) and
// DosFindAll(directory + "\\" + pattern, 0, files). False when the
// directory cannot be searched (both then find nothing).
bool DosFindDirectoriesAndFiles(const std::string& directory, const std::string& pattern,
                                std::vector<DosDirEntry>& directories, std::vector<DosDirEntry>& files);
// Host path for a DOS path (existing entries found case-insensitively,
// short forms resolved; a new last component keeps its spelling). Empty when
// the drive has no mapping. Never leaves the mapped drive root.
std::string DosToHostPath(const std::string& dosPath);
// Free bytes of drive letter ('C'), -1 when the drive has no mapping.
int64_t DosFreeSpace(char drive);
// Current directory of a drive in DOS form ("E:\" for its root); empty when unmapped.
std::string DosDriveCurrentDirectory(char drive);
// Changes the current drive and directory; returns 0 or an errno value.
int DosChangeDirectory(const std::string& dosPath);
int DosMakeDirectory(const std::string& dosPath);

// Whole-file helpers; each returns 0 or an errno value.
int DosReadFile(const std::string& dosPath, std::vector<uint8_t>& bytes);
// The same for a file that must be a regular file of at most `limit` bytes:
// EFBIG for a longer one (never read), EACCES for a device, pipe or socket
// (never waited for), EISDIR for a directory.
int DosReadFileUpTo(const std::string& dosPath, size_t limit, std::vector<uint8_t>& bytes);
// True when name is a DOS name as it stands (8.3, DOS's characters): find-first
// lists a host file of such a name under the name itself, in upper case.
bool DosNameIsPlain(const std::string& name);
int DosWriteFileAtomic(const std::string& dosPath, const std::vector<uint8_t>& bytes);
int DosWriteFile(const std::string& dosPath, const std::vector<uint8_t>& bytes);
int DosDeleteFile(const std::string& dosPath);
int DosCopyFile(const std::string& fromDos, const std::string& toDos);
// -1 when the file cannot be opened for reading and writing (missing, read-only).
int64_t DosFileSizeReadWrite(const std::string& dosPath);
