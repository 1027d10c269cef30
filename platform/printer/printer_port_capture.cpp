// A capture file, created afresh, or a character device such as /dev/usb/lp0.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#if defined(__linux__)
#include <linux/lp.h>
#endif

#include "platform/printer/printer_sinks.h"

struct CaptureSinkState {
  int fd = -1;
  bool device = false;
  bool usb = false;  // a USB printer reports only the error, select and paper lines
};
static CaptureSinkState capture;

// What a kill signal's handler needs of the hand-over in progress.
static std::atomic<size_t> writeProgress{0};
static std::atomic<bool> writeProgressExact{true};
static_assert(std::atomic<size_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "read by a signal handler");

size_t PrinterWriteProgress() { return writeProgress.load(); }
void PrinterWriteProgressReset() { writeProgress.store(0); }
bool PrinterWriteProgressExact() { return writeProgressExact.load(); }

int PrinterWriteAll(int fd, const uint8_t* bytes, size_t count) {
  // The kill signals wait while a write is under way, so the count of
  // bytes out is right whenever one is taken; they are taken while the
  // printer is waited for. A descriptor that waits in its writes (a device)
  // cannot hold them back: it could wait for ever.
  const int flags = fcntl(fd, F_GETFL);
  struct stat st;
  const bool holdSignals = flags >= 0 && ((flags & O_NONBLOCK) || (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)));
  writeProgressExact.store(holdSignals);
  sigset_t kills, previous;
  sigemptyset(&kills);
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&kills, s);
  if (holdSignals) pthread_sigmask(SIG_BLOCK, &kills, &previous);
  size_t done = 0;
  int error = 0;
  while (done < count) {
    ssize_t n = write(fd, bytes + done, count - done);
    if (n > 0) {
      done += size_t(n);
      writeProgress.fetch_add(size_t(n));
      continue;
    }
    if (n == 0) {
      error = EIO;
      break;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN && (flags & O_NONBLOCK)) {
      // A pipe or FIFO without room: wait for its reader as a write would.
      pollfd p{fd, POLLOUT, 0};
#if defined(__EMSCRIPTEN__)
      poll(&p, 1, -1);  // a browser has neither ppoll nor kill signals
#else
      if (holdSignals) ppoll(&p, 1, nullptr, &previous);
      else poll(&p, 1, -1);
#endif
      continue;
    }
    error = errno;
    break;
  }
  if (holdSignals) pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return error;
}

uint8_t BiosPrinterStatus(int portStatus, bool usb) {
  // A USB printer has no busy or acknowledge line: it reads as never busy.
  if (usb) return uint8_t(0x80 | (portStatus & 0x30) | ((portStatus & 0x08) ? 0 : 0x08));
  // The BIOS reports the parallel port's status register with the
  // acknowledge and error lines inverted and the low three bits clear.
  return uint8_t((portStatus & 0xF8) ^ 0x48);
}

static std::string PrinterDirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

static int PrinterDirectoryRefuses(const std::string& directory) {
  struct stat st;
  if (stat(directory.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if ((st.st_mode & 0222) == 0) return EACCES;
  return access(directory.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

int PrinterFileRefuses(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return errno == ENOENT ? PrinterDirectoryRefuses(PrinterDirectoryOf(path)) : errno;
  return S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0 ? EACCES : 0;
}

static bool CaptureOpen(const std::string& target, int& errorCode) {
  struct stat st;
  capture.device = stat(target.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
  capture.usb = capture.device && major(st.st_rdev) == 180;
  if (!capture.device && (errorCode = PrinterFileRefuses(target)) != 0) return false;
  // The opening never waits: a FIFO without a reader (ENXIO) is a printer
  // that cannot be opened now. Writes then wait for the printer as usual.
  int flags = capture.device ? O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC
                             : O_WRONLY | O_NOCTTY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC;
  capture.fd = open(target.c_str(), flags, 0666);
  if (capture.fd < 0) {
    errorCode = errno;
    return false;
  }
  // A FIFO stays without waiting: PrinterWriteAll waits for its reader, so
  // a kill signal can still send what the channel holds.
  int status = fcntl(capture.fd, F_GETFL);
  const bool fifo = fstat(capture.fd, &st) == 0 && S_ISFIFO(st.st_mode);
  if (status < 0 || (!fifo && fcntl(capture.fd, F_SETFL, status & ~O_NONBLOCK) != 0)) {
    errorCode = errno;
    close(capture.fd);
    capture = CaptureSinkState();
    return false;
  }
  return true;
}

static bool CaptureWrite(const uint8_t* bytes, size_t count, int& errorCode) {
  errorCode = PrinterWriteAll(capture.fd, bytes, count);
  return errorCode == 0;
}

static uint8_t CaptureStatus() {
#if defined(__linux__) && defined(LPGETSTATUS)
  if (capture.device) {
    int reg = 0;
    if (ioctl(capture.fd, LPGETSTATUS, &reg) == 0) return BiosPrinterStatus(reg, capture.usb);
  }
#endif
  return 0x90;
}

// Every write went out at once: a job end has nothing left to send.
static PrinterJobEnd CaptureEndJob(std::string&) { return PrinterJobEnd::Done; }

static int CaptureSignalFd() { return capture.fd; }

static void CaptureClose() {
  if (capture.fd >= 0) close(capture.fd);
  capture = CaptureSinkState();
}

const PrinterSink kCaptureSink = {
    .prefix = "",
    .open = CaptureOpen,
    .write = CaptureWrite,
    .status = CaptureStatus,
    .endJob = CaptureEndJob,
    .close = CaptureClose,
    .freshEachJob = false,
    .signalFd = CaptureSignalFd,
};
