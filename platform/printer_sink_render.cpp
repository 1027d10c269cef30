// "pdf:FILE" and "png:PATTERN": the printer is our PCL interpreter, and what
// it prints goes into one PDF file or one PNG file per page. Relative names
// belong to the start directory, as capture files do. A page that cannot be
// written makes the next write fail, so the editor reports it.
#include <cerrno>
#include <cstdio>

#include "platform/dos_files_internal.h"
#include "platform/pcl_render.h"
#include "platform/printer_sinks.h"

struct RenderSinkState {
  PclRenderer* renderer = nullptr;
};
static RenderSinkState renderSink;

static std::string InStartDirectory(const std::string& target) {
  if (target.empty() || target[0] == '/') return target;
  return DosStartHostDirectory() + "/" + target;
}

static bool RenderOpen(PclOutputKind kind, const std::string& target, int& errorCode) {
  std::string error;
  renderSink.renderer = PclOpen(kind, InStartDirectory(target), error);
  if (!renderSink.renderer) {
    std::fprintf(stderr, "printer: %s\n", error.c_str());
    errorCode = EIO;
    return false;
  }
  return true;
}

static bool PdfOpen(const std::string& target, int& errorCode) {
  return RenderOpen(PclOutputKind::Pdf, target, errorCode);
}

static bool PngOpen(const std::string& target, int& errorCode) {
  return RenderOpen(PclOutputKind::Png, target, errorCode);
}

static bool RenderWrite(const uint8_t* bytes, size_t count, int& errorCode) {
  PclFeed(renderSink.renderer, bytes, count);
  if (!PclOutputError(renderSink.renderer).empty()) {
    errorCode = EIO;
    return false;
  }
  return true;
}

static uint8_t RenderStatus() { return 0x90; }

static void RenderClose() {
  if (!renderSink.renderer) return;
  std::string error;
  if (!PclFinish(renderSink.renderer, error)) std::fprintf(stderr, "printer: %s\n", error.c_str());
  PclFree(renderSink.renderer);
  renderSink = RenderSinkState();
}

const PrinterSink kPdfSink = {"pdf:", PdfOpen, RenderWrite, RenderStatus, RenderClose};
const PrinterSink kPngSink = {"png:", PngOpen, RenderWrite, RenderStatus, RenderClose};
