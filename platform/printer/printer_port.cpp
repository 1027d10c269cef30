// The "LPT1" channel: one open sink at a time, chosen by KIRV_PRINTER.
#include "platform/printer/printer_port.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files/dos_files_internal.h"
#include "platform/printer/printer_sinks.h"
#include "platform/files/process.h"

struct PrinterPortState {
  const PrinterSink* sink = nullptr;  // null while closed
  bool failed = false;                // a write was refused
  std::string name;                   // the setting the channel was opened from
};
static PrinterPortState port;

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
  port.sink = chosen;
  port.failed = false;
  port.name = setting;
  return true;
}

bool PrinterPortWrite(const uint8_t* bytes, size_t count, int& errorCode) {
  errorCode = 0;
  if (port.sink == nullptr) {
    errorCode = EBADF;
    return false;
  }
  if (count == 0) return true;
  if (!port.sink->write(bytes, count, errorCode)) {
    if (errorCode == 0) errorCode = EIO;
    port.failed = true;
    return false;
  }
  return true;
}

uint8_t PrinterPortStatus() {
  if (port.sink == nullptr) return 0x00;  // nothing behind the channel: off line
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
  PrinterJobEnd end = port.sink->endJob(detail);
  if (port.sink->freshEachJob) port.failed = false;
  return end;
}

void PrinterPortClose() {
  if (port.sink == nullptr) return;
  const PrinterSink* sink = port.sink;
  port = PrinterPortState();
  sink->close();
}
