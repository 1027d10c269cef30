// The "LPT1" channel: one open sink at a time, chosen by KIRV_PRINTER.
//
// The editor sends a job as thousands of commands of a few bytes each; the
// channel holds them and hands the sink large blocks (a pipe's capacity at
// a time), so a job is a few writes instead of one per command.
#include "platform/printer/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/files/dos_files_internal.h"
#include "platform/printer/printer_sinks.h"
#include "platform/files/process.h"

constexpr size_t kHeldBytes = size_t(64) << 10;

struct PrinterPortState {
  const PrinterSink* sink = nullptr;  // null while closed
  bool failed = false;                // a write was refused
  int jobError = 0;                   // errno of the job's refused write: the job sends no more
  std::string name;                   // the setting the channel was opened from
};
static PrinterPortState port;

// ---- The held bytes, which a kill signal sends before the process ends --------
//
// SIGTERM, SIGINT and SIGHUP end the process as they always did, but first
// the handler writes what the channel holds to the sink's descriptor (its
// async-signal-safe writes only): the bytes not yet handed over, or the
// rest of the hand-over under way. The handler is in place only while
// bytes are held and only for a signal left at its default, so a display
// that takes these signals itself (SDL turns them into a quit) keeps them.
static uint8_t heldBytes[kHeldBytes];
static std::atomic<size_t> heldCount{0};   // bytes in heldBytes
static std::atomic<bool> handingOver{false};   // heldBytes are being written to the sink
static std::atomic<int> signalFd{-1};      // where the handler writes them
static_assert(std::atomic<size_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free, "read by a signal handler");
constexpr int kKillSignals[] = {SIGTERM, SIGINT, SIGHUP};
static bool handlerSet[std::size(kKillSignals)];

static int64_t MonotonicMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Writes without ever waiting for good: a printer that takes nothing for a
// second is given up, so the signal still ends the process.
static void WriteBeforeTheEnd(int fd, const uint8_t* bytes, size_t count) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0 && !(flags & O_NONBLOCK)) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int64_t deadline = MonotonicMs() + 1000;
  bool refusedBefore = false;
  while (count > 0) {
    ssize_t n = write(fd, bytes, count);
    if (n > 0) {
      bytes += n;
      count -= size_t(n);
      deadline = MonotonicMs() + 1000;
      refusedBefore = false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || errno != EAGAIN) return;
    const int64_t left = deadline - MonotonicMs();
    if (left <= 0) return;
    if (refusedBefore) {   // a device that says it has room and has none
      timespec pause{0, 5000000};
      nanosleep(&pause, nullptr);
    }
    pollfd p{fd, POLLOUT, 0};
    poll(&p, 1, int(std::min<int64_t>(left, 100)));
    refusedBefore = true;
  }
}

static void SendHeldOnSignal(int signalNumber) {
  const int fd = signalFd.load();
  if (fd >= 0) {
    const size_t held = heldCount.load();
    size_t from = 0;
    if (handingOver.load()) from = PrinterWriteProgressExact() ? std::min(held, PrinterWriteProgress()) : held;
    WriteBeforeTheEnd(fd, heldBytes + from, held - from);
  }
  // The signal again, at its default and let through here: the process
  // ends now, not once the interrupted wait (whose mask may hold it back)
  // has written again what was just sent.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signalNumber, &standard, nullptr);
  sigset_t self;
  sigemptyset(&self);
  sigaddset(&self, signalNumber);
  raise(signalNumber);
  sigprocmask(SIG_UNBLOCK, &self, nullptr);
}

// The first byte is held: the handler goes in where the signals are at
// their default, and the sink names its descriptor.
static void SetSignalHandlers() {
  const int fd = port.sink->signalFd ? port.sink->signalFd() : -1;
  if (fd < 0) return;
  signalFd.store(fd);
  struct sigaction handler {};
  handler.sa_handler = SendHeldOnSignal;
  sigemptyset(&handler.sa_mask);
  for (int s : kKillSignals) sigaddset(&handler.sa_mask, s);
  for (size_t i = 0; i < std::size(kKillSignals); ++i) {
    struct sigaction current {};
    if (handlerSet[i] || sigaction(kKillSignals[i], nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) continue;
    handlerSet[i] = sigaction(kKillSignals[i], &handler, nullptr) == 0;
  }
}

static void RemoveSignalHandlers() {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  for (size_t i = 0; i < std::size(kKillSignals); ++i) {
    if (handlerSet[i]) sigaction(kKillSignals[i], &standard, nullptr);
    handlerSet[i] = false;
  }
  signalFd.store(-1);
}

// What is held goes to the sink; after a refusal the rest of the job is dropped.
static bool SendHeld() {
  const size_t held = heldCount.load(std::memory_order_relaxed);
  if (port.jobError == 0 && held > 0) {
    int errorCode = 0;
    PrinterWriteProgressReset();
    handingOver.store(true);
    if (!port.sink->write(heldBytes, held, errorCode)) {
      port.jobError = errorCode != 0 ? errorCode : EIO;
      port.failed = true;
    }
  }
  heldCount.store(0);   // before the hand-over ends: a signal now has nothing to send
  handingOver.store(false);
  if (held > 0) RemoveSignalHandlers();
  return port.jobError == 0;
}

static std::string PrinterSetting() {
  std::string setting = GetSetting("KIRV_PRINTER");
  return setting.empty() ? "LPT1.PCL" : setting;
}

std::string PrinterPortName() { return port.sink ? port.name : PrinterSetting(); }

bool PrinterPortOpen(int& errorCode) {
  errorCode = 0;
  PrinterPortClose();
  std::string setting = PrinterSetting();
  const PrinterSink* chosen = &kCaptureSink;
  std::string target = setting;
  for (int i = 0; i < kPrinterSinkCount; ++i) {
    const char* prefix = kPrinterSinks[i]->prefix;
    if (setting.compare(0, strlen(prefix), prefix) == 0) {
      chosen = kPrinterSinks[i];
      target = setting.substr(strlen(prefix));
      break;
    }
  }
  // Relative capture files belong to the start directory.
  if (chosen == &kCaptureSink && !target.empty() && target[0] != '/')
    target = DosStartHostDirectory() + "/" + target;
  if (!chosen->open(target, errorCode)) {
    if (errorCode == 0) errorCode = EIO;
    return false;
  }
  port = PrinterPortState();
  port.sink = chosen;
  port.name = setting;
  return true;
}

bool PrinterPortWrite(const uint8_t* bytes, size_t count, int& errorCode) {
  errorCode = 0;
  if (port.sink == nullptr) {
    errorCode = EBADF;
    return false;
  }
  while (port.jobError == 0 && count > 0) {
    const size_t held = heldCount.load(std::memory_order_relaxed);
    if (held == 0) SetSignalHandlers();
    const size_t take = std::min(count, kHeldBytes - held);
    std::memcpy(heldBytes + held, bytes, take);
    heldCount.store(held + take, std::memory_order_release);   // after the bytes: a signal sends them whole
    bytes += take;
    count -= take;
    if (held + take == kHeldBytes) SendHeld();
  }
  errorCode = port.jobError;
  return errorCode == 0;
}

bool PrinterPortFlush(int& errorCode) {
  errorCode = 0;
  if (port.sink == nullptr) {
    errorCode = EBADF;
    return false;
  }
  SendHeld();
  errorCode = port.jobError;
  return errorCode == 0;
}

uint8_t PrinterPortStatus() {
  if (port.sink == nullptr) return 0x00;  // nothing behind the channel: off line
  SendHeld();                             // the answer is the printer's after every byte so far
  std::string forced = GetSetting("KIRV_PRINTER_STATUS");
  if (!forced.empty()) {
    char* end = nullptr;
    long value = strtol(forced.c_str(), &end, 0);
    if (end != forced.c_str() && *end == '\0' && value >= 0 && value <= 255) return uint8_t(value);
  }
  if (port.failed) return 0x98;           // the sink refused bytes: an I/O error
  return port.sink->status();
}

PrinterJobEnd PrinterPortEndJob(std::string& detail) {
  detail.clear();
  if (port.sink == nullptr) return PrinterJobEnd::Done;
  SendHeld();
  PrinterJobEnd end = port.sink->endJob(detail);
  port.jobError = 0;
  if (port.sink->freshEachJob) port.failed = false;
  return end;
}

void PrinterPortClose() {
  if (port.sink == nullptr) return;
  SendHeld();
  const PrinterSink* sink = port.sink;
  port = PrinterPortState();
  sink->close();
}
