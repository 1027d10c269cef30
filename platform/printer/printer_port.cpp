// The "LPT1" channel: one open sink at a time, chosen by KIRV_PRINTER.
//
// The editor sends a job as thousands of commands of a few bytes each; the
// channel holds them and hands the sink large blocks (a pipe's capacity at
// a time), so a job is a few writes instead of one per command.
#include "platform/printer/printer_port.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files/dos_files_internal.h"
#include "platform/printer/printer_sinks.h"
#include "platform/files/process.h"

constexpr size_t kHeldBytes = size_t(64) << 10;

struct PrinterPortState {
  const PrinterSink* sink = nullptr;  // null while closed
  bool failed = false;                // a write was refused
  int jobError = 0;                   // errno of the job's refused write: the job sends no more
  std::vector<uint8_t> held;          // bytes not yet handed to the sink
  std::string name;                   // the setting the channel was opened from
};
static PrinterPortState port;

// What is held goes to the sink; after a refusal the rest of the job is dropped.
static bool SendHeld(const uint8_t* more = nullptr, size_t count = 0) {
  if (port.jobError == 0 && !port.held.empty()) {
    int errorCode = 0;
    if (!port.sink->write(port.held.data(), port.held.size(), errorCode)) {
      port.jobError = errorCode != 0 ? errorCode : EIO;
      port.failed = true;
    }
  }
  port.held.clear();
  if (port.jobError == 0 && count > 0) {
    int errorCode = 0;
    if (!port.sink->write(more, count, errorCode)) {
      port.jobError = errorCode != 0 ? errorCode : EIO;
      port.failed = true;
    }
  }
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
  port.held.reserve(kHeldBytes);
  return true;
}

bool PrinterPortWrite(const uint8_t* bytes, size_t count, int& errorCode) {
  errorCode = 0;
  if (port.sink == nullptr) {
    errorCode = EBADF;
    return false;
  }
  if (port.jobError == 0 && count > 0) {
    if (port.held.size() + count <= kHeldBytes) {
      port.held.insert(port.held.end(), bytes, bytes + count);
      if (port.held.size() == kHeldBytes) SendHeld();
    } else if (count < kHeldBytes) {
      SendHeld();
      port.held.insert(port.held.end(), bytes, bytes + count);
    } else {
      SendHeld(bytes, count);   // a block that fills the buffer by itself goes out as it is
    }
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
