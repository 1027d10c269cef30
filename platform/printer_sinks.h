// Inside platform/ only: the kinds of byte sink behind the "LPT1" channel.
// A new kind (pdf:, png:) is written in its own file as one PrinterSink and
// gets one line in kPrinterSinks (printer_sinks.cpp); PrinterPortOpen picks
// the first entry whose prefix starts KIRV_PRINTER, else the capture file or
// the character device that the value names.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct PrinterSink {
  const char* prefix;  // the start of KIRV_PRINTER that selects this kind
  // target: KIRV_PRINTER after the prefix. False with errno in errorCode.
  bool (*open)(const std::string& target, int& errorCode);
  // Every byte reaches the sink before it returns; false with errno.
  bool (*write)(const uint8_t* bytes, size_t count, int& errorCode);
  uint8_t (*status)();  // the BIOS status byte while open
  void (*close)();      // ends the sink's output (renders its pages)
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
// Writes all bytes to fd; 0 or errno.
int PrinterWriteAll(int fd, const uint8_t* bytes, size_t count);
