// A capture file, created afresh, or a character device such as /dev/usb/lp0.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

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

int PrinterWriteAll(int fd, const uint8_t* bytes, size_t count) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = write(fd, bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    done += size_t(n);
  }
  return 0;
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
  int status = fcntl(capture.fd, F_GETFL);
  if (status < 0 || fcntl(capture.fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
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
};
