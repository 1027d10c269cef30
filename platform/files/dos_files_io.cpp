// Whole-file reads and writes through DOS paths.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/files/dos_files.h"
#include "platform/files/dos_files_internal.h"

#ifdef KIRV_WEB
extern "C" int kirv_web_store(const char* hostPath, int change);   // web/kirv_library.js
#endif

int StoreHostChange(const std::string& hostPath, HostChange change) {
#ifdef KIRV_WEB
  switch (kirv_web_store(hostPath.c_str(), static_cast<int>(change))) {
    case 0: return 0;
    case 1: return ENOSPC;
    case 2: return EROFS;
    default: return EIO;
  }
#else
  (void)hostPath;
  (void)change;
  return 0;
#endif
}

static int WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += size_t(n);
  }
  return 0;
}

// A read-only existing file refuses to be replaced or removed, as on DOS.
static int RefuseReadOnly(const std::string& host) {
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return 0;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  return HostIsReadOnly(host, st) ? EACCES : 0;
}

// A directory without any write permission takes no new file, even for the
// superuser, as a read-only file is never replaced.
static int RefuseReadOnlyDirectory(const std::string& host) {
  size_t slash = host.rfind('/');
  std::string dir = slash == std::string::npos ? std::string(".") : host.substr(0, slash == 0 ? 1 : slash);
  struct stat st;
  if (stat(dir.c_str(), &st) == 0 && (st.st_mode & 0222) == 0) return EACCES;
  return 0;
}

// A new entry needs a directory that takes one; an existing file is written in place.
static int RefuseNewEntryInReadOnlyDirectory(const std::string& host) {
  struct stat st;
  if (lstat(host.c_str(), &st) == 0) return 0;
  return RefuseReadOnlyDirectory(host);
}

// Opens a DOS path for reading: the fd, or -errno. A path that exists as
// spelt is the host path DosToHostPath gives, so it is opened at once; its
// parts are looked up only when that fails.
static int OpenForReading(const std::string& dosPath, int flags) {
  const std::string spelt = DosSpeltHostPath(dosPath);
  if (spelt.empty()) return -ENOENT;
  int fd = open(spelt.c_str(), flags);
  if (fd >= 0) return fd;
  const int e = errno;
  const std::string host = DosToHostPath(dosPath);
  if (host.empty()) return -ENOENT;
  if (host == spelt) return -e;
  fd = open(host.c_str(), flags);
  return fd >= 0 ? fd : -errno;
}

// Reads an open file of `size` bytes (by its fstat) to its end, at most
// `limit` bytes (EFBIG past it). One byte more than the size is asked for,
// so a read that stops at the size has met the end and no empty read is
// needed to see it; a file that grew or shrank is read on to its end.
static int ReadOpenFile(int fd, size_t size, size_t limit, std::vector<uint8_t>& bytes) {
  bytes.resize(size + 1);
  size_t done = 0;
  for (;;) {
    if (done == bytes.size()) bytes.resize(done + 65536);
    const size_t asked = bytes.size() - done;
    ssize_t n = read(fd, bytes.data() + done, asked);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      bytes.clear();
      return e;
    }
    if (n == 0) break;
    done += size_t(n);
    if (done > limit) {
      bytes.clear();
      return EFBIG;
    }
    if (size_t(n) < asked && done == size) break;
  }
  bytes.resize(done);
  return 0;
}

// A regular file whole: EISDIR for a directory, EACCES for a device, pipe
// or socket (never read), EFBIG for one longer than limit (never read).
static int ReadRegularFile(const std::string& dosPath, int flags, size_t limit, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const int fd = OpenForReading(dosPath, flags);
  if (fd < 0) return -fd;
  struct stat st;
  int e = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : !S_ISREG(st.st_mode) ? EACCES
        : static_cast<uint64_t>(st.st_size) > limit ? EFBIG : 0;
  if (e == 0) e = ReadOpenFile(fd, static_cast<size_t>(st.st_size), limit, bytes);
  close(fd);
  return e;
}

int DosReadFile(const std::string& dosPath, std::vector<uint8_t>& bytes) {
  return ReadRegularFile(dosPath, O_RDONLY | O_CLOEXEC, SIZE_MAX, bytes);
}

int DosReadFileUpTo(const std::string& dosPath, size_t limit, std::vector<uint8_t>& bytes) {
  return ReadRegularFile(dosPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC, limit, bytes);
}

int DosWriteFile(const std::string& dosPath, const std::vector<uint8_t>& bytes) {
  std::string host = DosToHostPath(dosPath);
  if (host.empty()) return ENOENT;
  if (int e = RefuseReadOnly(host)) return e;
  if (int e = RefuseNewEntryInReadOnlyDirectory(host)) return e;
  int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int e = WriteAll(fd, bytes);
  if (close(fd) != 0 && e == 0) e = errno;
  return e == 0 ? StoreHostChange(host, HostChange::Written) : e;
}

// The temporary file of a save: this prefix and mkostemp's six letters and digits.
constexpr char kSavePrefix[] = ".kirv-save-";

static bool IsSaveTemporary(const char* name) {
  size_t prefix = sizeof kSavePrefix - 1;
  if (std::strncmp(name, kSavePrefix, prefix) != 0 || std::strlen(name) != prefix + 6) return false;
  for (const char* c = name + prefix; *c; ++c)
    if (!((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9'))) return false;
  return true;
}

// A save that was killed leaves its temporary file behind. One older than a
// minute belongs to no save still running (a save takes far less), so the
// next save into the directory removes it.
static void RemoveStaleSaveTemporaries(const std::string& dir) {
  constexpr time_t kStaleSeconds = 60;
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  time_t now = time(nullptr);
  while (dirent* e = readdir(d)) {
    if (!IsSaveTemporary(e->d_name)) continue;
    struct stat st;
    if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (now - st.st_mtime > kStaleSeconds) unlinkat(dirfd(d), e->d_name, 0);
  }
  closedir(d);
}

int DosWriteFileAtomic(const std::string& dosPath, const std::vector<uint8_t>& bytes) {
  std::string host = DosToHostPath(dosPath);
  if (host.empty()) return ENOENT;
  if (int e = RefuseReadOnly(host)) return e;
  if (int e = RefuseReadOnlyDirectory(host)) return e;
  // A link is replaced at the file it points to, so the link stays.
  struct stat lst;
  if (lstat(host.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(host.c_str(), resolved) != nullptr) host = resolved;
  }
  size_t slash = host.rfind('/');
  std::string dir = slash == std::string::npos ? std::string(".") : host.substr(0, slash + 1);
  std::string temp = dir + kSavePrefix + "XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat old;
  mode_t mode;
  if (stat(host.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  int e = WriteAll(fd, bytes);
  if (e == 0 && fchmod(fd, mode) != 0) e = errno;
  if (e == 0 && fsync(fd) != 0) e = errno;
  if (close(fd) != 0 && e == 0) e = errno;
  if (e == 0 && rename(temp.c_str(), host.c_str()) != 0) e = errno;
  if (e != 0) {
    unlink(temp.c_str());
    return e;
  }
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  RemoveStaleSaveTemporaries(dir);
  return StoreHostChange(host, HostChange::Written);
}

int DosDeleteFile(const std::string& dosPath) {
  std::string host = DosToHostPath(dosPath);
  if (host.empty()) return ENOENT;
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISLNK(st.st_mode) && HostIsReadOnly(host, st)) return EACCES;
  if (unlink(host.c_str()) != 0) return errno;
  return StoreHostChange(host, HostChange::Removed);
}

int DosCopyFile(const std::string& fromDos, const std::string& toDos) {
  std::vector<uint8_t> bytes;
  if (int e = DosReadFile(fromDos, bytes)) return e;
  std::string host = DosToHostPath(toDos);
  if (host.empty()) return ENOENT;
  if (int e = RefuseReadOnly(host)) return e;
  if (int e = RefuseNewEntryInReadOnlyDirectory(host)) return e;
  // The copy keeps the permissions of the original, so programs stay
  // runnable, but is always writable, so a later copy can replace it.
  struct stat source;
  mode_t mode = stat(DosToHostPath(fromDos).c_str(), &source) == 0 ? (source.st_mode & 0777) : 0666;
  mode |= S_IWUSR;
  mode_t mask = umask(0);
  umask(mask);
  int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return errno;
  int e = WriteAll(fd, bytes);
  if (e == 0 && fchmod(fd, mode & ~mask) != 0) e = errno;
  if (close(fd) != 0 && e == 0) e = errno;
  return e == 0 ? StoreHostChange(host, HostChange::Written) : e;
}

int64_t DosFileSizeReadWrite(const std::string& dosPath) {
  std::string host = DosToHostPath(dosPath);
  if (host.empty()) return -1;
  struct stat st;
  if (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || HostIsReadOnly(host, st)) return -1;
  int fd = open(host.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat opened;
  int64_t size = fstat(fd, &opened) == 0 ? int64_t(opened.st_size) : -1;
  close(fd);
  return size;
}
