// Whole files by host path.
#include "platform/files/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The bytes go out through a stdio buffer, so success takes both a full count from fwrite and a
// clean fclose.
bool WriteHostFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing flushes what is still buffered, so a full disk may show only here. The file is closed
  // even after a short write.
  if (std::fclose(file) != 0) ok = false;
  if (!ok) error = "cannot write " + path + ": " + std::strerror(errno);
  return ok;
}

// Empties bytes first. An error part way through leaves in it the blocks read so far, so only a
// return of 0 means the content is whole.
int ReadHostFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    // errno is saved before close, which may overwrite it.
    const int e = errno;
    close(fd);
    return e;
  }
  if (S_ISDIR(st.st_mode)) {
    close(fd);
    return EISDIR;
  }
  // A regular file's size is known, so one over the limit is refused before anything is read; one
  // of exactly limit bytes passes.
  if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > limit) {
    close(fd);
    return EFBIG;
  }
  // The size only saves reallocations. The loop below still reads until end of file.
  if (S_ISREG(st.st_mode)) bytes.reserve(static_cast<size_t>(st.st_size));
  uint8_t block[65536];
  for (;;) {
    const ssize_t n = read(fd, block, sizeof block);
    if (n < 0) {
      // A signal arrived before any data did; the read is simply repeated.
      if (errno == EINTR) continue;
      const int e = errno;
      close(fd);
      return e;
    }
    if (n == 0) break;
    // Tested before the append, so bytes never grows past limit: with limit 100000 and 65536 bytes
    // held, a block of 40000 would make 105536 and gives EFBIG.
    if (bytes.size() + static_cast<size_t>(n) > limit) {   // a pipe or a growing file
      close(fd);
      return EFBIG;
    }
    bytes.insert(bytes.end(), block, block + n);
  }
  close(fd);
  return 0;
}

// write may take only part of the data, so the pointer and count move on by what was taken until
// none is left. Returns 0 or the errno value.
static int WriteAll(int fd, const uint8_t* bytes, size_t count) {
  while (count > 0) {
    const ssize_t n = write(fd, bytes, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return 0;
}

std::string HostTemporaryName(const std::string& path) {
  static std::atomic<int> counter{0};
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // For "out/a.bin" in process 1234 the first name is "out/.a.bin.1234-1.tmp". The process id
  // separates running programs, the atomic counter calls and threads within one.
  return dir + "." + base + "." + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".tmp";
}

bool WriteHostFileAtomic(const std::string& path, const uint8_t* bytes, size_t count,
                         std::string& error) {
  // A directory without any write permission is read-only for the
  // superuser too, as the DOS view takes it.
  const size_t slash = path.rfind('/');
  // "a.bin" gives ".", "/a.bin" gives "/" and "out/a.bin" gives "out".
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat st;
  // Mode 0555 is refused and 0755 passes. When stat itself fails, the open below reports the
  // reason.
  if (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0222) == 0) {
    error = std::strerror(EACCES);
    return false;
  }
  const std::string temporary = HostTemporaryName(path);
  // O_EXCL makes an existing file of this name an error instead of truncating it.
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  int e = WriteAll(fd, bytes, count);
  if (close(fd) != 0 && e == 0) e = errno;
  // The rename comes only after every byte is written and the close succeeded, so path never names
  // a half-written file.
  if (e == 0 && rename(temporary.c_str(), path.c_str()) != 0) e = errno;
  if (e != 0) {
    // e already holds the first failure, so unlink cannot change the reason reported.
    unlink(temporary.c_str());
    error = std::strerror(e);
    return false;
  }
  return true;
}

bool RenameHostFile(const std::string& from, const std::string& to, std::string& error) {
  if (rename(from.c_str(), to.c_str()) == 0) return true;
  error = std::strerror(errno);
  return false;
}

void RemoveHostFile(const std::string& path) { unlink(path.c_str()); }

// Goes straight to the descriptor, past stdio: text still buffered in stdout would come out after
// these bytes.
bool WriteStandardOutput(const uint8_t* bytes, size_t count, std::string& error) {
  if (const int e = WriteAll(STDOUT_FILENO, bytes, count); e != 0) {
    error = std::strerror(e);
    return false;
  }
  return true;
}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

bool HostIsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string HostEntryIgnoringCase(const std::string& dir, const std::string& name) {
  const std::string exact = (dir.empty() ? "." : dir) + "/" + name;
  // An exact match needs no scan. Otherwise the first match in the order readdir gives wins, when
  // several names differ only in case.
  if (access(exact.c_str(), F_OK) == 0) return name;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return "";
  std::string found;
  while (const dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

std::string HostProgramDirectory() {
  char path[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string p(path, static_cast<size_t>(n));
  const size_t slash = p.rfind('/');
  return slash == 0 ? "/" : p.substr(0, slash);
}

std::string HostTemporaryDirectory() {
  const char* t = getenv("TMPDIR");
  // An empty TMPDIR counts as not set.
  return t && *t ? std::string(t) : std::string("/tmp");
}
