// Inside platform/ only: the kinds of byte sink behind the "LPT1" channel.
// A new kind (pdf:, png:) is written in its own file as one PrinterSink and
// gets one line in kPrinterSinks (printer_sinks.cpp); PrinterPortOpen picks
// the first entry whose prefix starts KIRV_PRINTER, else the capture file or
// the character device that the value names.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/printer/printer_port.h"

struct PrinterSink {
  const char* prefix;  // the start of KIRV_PRINTER that selects this kind
  // target: KIRV_PRINTER after the prefix. False with errno in errorCode.
  bool (*open)(const std::string& target, int& errorCode);
  // Every byte reaches the sink before it returns; false with errno.
  bool (*write)(const uint8_t* bytes, size_t count, int& errorCode);
  uint8_t (*status)();  // the BIOS status byte while open
  // Ends a printing job (PrinterPortEndJob); the sink stays open.
  PrinterJobEnd (*endJob)(std::string& detail);
  void (*close)();      // ends the sink's output (renders its pages)
  bool freshEachJob;    // a failed write of one job does not hold for the next
  // The descriptor that a kill signal's handler writes the held bytes to
  // before the process ends (a |COMMAND printer's command is started for
  // it); null or -1 for none (pdf:, png:: a page needs more than a write).
  int (*signalFd)() = nullptr;
};

extern const PrinterSink* const kPrinterSinks[];
extern const int kPrinterSinkCount;

// The built-in kinds (printer_port_*.cpp).
extern const PrinterSink kPipeSink;     // "|COMMAND"
extern const PrinterSink kCaptureSink;  // a file path, or a character device
extern const PrinterSink kPdfSink;      // "pdf:FILE" (printer_sink_render.cpp)
extern const PrinterSink kPngSink;      // "png:PATTERN"
// The BIOS status byte for a device's status lines (LPGETSTATUS).
uint8_t BiosPrinterStatus(int portStatus, bool usb);
// Whether a printer file can be written (created afresh if need be), by
// the permissions as the DOS file view reads them: a file or directory
// without any write permission is refused, for the superuser too. 0 or errno.
int PrinterFileRefuses(const std::string& path);
// Writes all bytes to fd; 0 or errno. A file, pipe or FIFO opened without
// waiting (O_NONBLOCK) is waited for here, and a kill signal is taken only
// while it is waited for or between writes, when PrinterWriteProgress()
// holds exactly the bytes of this call that are out; on a device that
// waits in its writes the count may be short.
int PrinterWriteAll(int fd, const uint8_t* bytes, size_t count);
// Bytes of the hand-over in progress that the sink has taken (the channel
// sets it to 0 before each). Read by the kill signals' handler.
size_t PrinterWriteProgress();
void PrinterWriteProgressReset();
// Whether PrinterWriteProgress() is exact while a kill signal is taken.
bool PrinterWriteProgressExact();
