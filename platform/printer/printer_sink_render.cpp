// "pdf:FILE" and "png:PATTERN": the printer is our PCL interpreter, and what
// it prints goes into one PDF file or one PNG file per page. Relative names
// belong to the start directory, as capture files do.
//
// The interpreter reads the session's bytes as they come and keeps its
// state from job to job, so fonts downloaded by an earlier job still serve
// later ones. At each job end the output shows every page printed so far,
// a page left in the printer included; it is written again only when a
// page was added or changed since (page_files.h), so the portrait command
// the editor sends as it quits, or a reset that ejects a page already
// shown, writes nothing. The opening creates the PDF file afresh, as a
// capture file is.
//
// In the browser (KIRV_WEB) each job that printed pages is a PDF of its own:
// the page offers it for download, and the session starts afresh after it
// (the interpreter's state, fonts included, kept).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files/dos_files_internal.h"
#include "platform/printer/page_files.h"
#include "platform/printer/printer_sinks.h"

// What one session may send before writes are refused: far more than the
// largest drawing or catalogue prints.
constexpr size_t kRenderSessionBytes = size_t(64) << 20;

struct RenderSinkState {
  PageFileKind kind = PageFileKind::Pdf;
  std::string target;               // host path or page pattern
  PageSession* pages = nullptr;
  size_t sent = 0;                  // bytes since the opening
};
static RenderSinkState renderSink;

#ifdef KIRV_WEB
extern "C" void kirv_web_print_ready(const char* hostPath);   // web/kirv_library.js
#endif

static std::string InStartDirectory(const std::string& target) {
  if (target.empty() || target[0] == '/') return target;
  return DosStartHostDirectory() + "/" + target;
}

static bool RenderOpen(PageFileKind kind, const std::string& target, int& errorCode) {
  renderSink = RenderSinkState();
  renderSink.kind = kind;
  renderSink.target = InStartDirectory(target);
  if (target.empty()) {
    errorCode = EINVAL;
    return false;
  }
  if (kind == PageFileKind::Pdf) {
    if ((errorCode = PrinterFileRefuses(renderSink.target)) != 0) return false;
    // Never waits, as a capture file's opening: a FIFO without a reader
    // cannot be opened now.
    int fd = open(renderSink.target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
      errorCode = errno;
      return false;
    }
    close(fd);
  }
  // A page pattern is checked now; its files are written at the job ends,
  // and a page that cannot be written is reported there.
  std::string error;
  renderSink.pages = PageSessionOpen(kind, renderSink.target, error);
  if (!renderSink.pages) {
    std::fprintf(stderr, "printer: %s\n", error.c_str());
    errorCode = EINVAL;
    return false;
  }
  return true;
}

static bool PdfOpen(const std::string& target, int& errorCode) {
  return RenderOpen(PageFileKind::Pdf, target, errorCode);
}

static bool PngOpen(const std::string& target, int& errorCode) {
  return RenderOpen(PageFileKind::Png, target, errorCode);
}

static bool RenderWrite(const uint8_t* bytes, size_t count, int& errorCode) {
  if (count > kRenderSessionBytes - renderSink.sent) {
    errorCode = EFBIG;
    return false;
  }
  renderSink.sent += count;
  PageSessionFeed(renderSink.pages, bytes, count);
  return true;
}

static uint8_t RenderStatus() { return 0x90; }

// The whole text goes to the error stream; the detail is its reason (what
// follows the file's name), short enough for a message box.
static PrinterJobEnd RenderEndJob(std::string& detail) {
  if (renderSink.sent == 0 || !PageSessionChanged(renderSink.pages)) return PrinterJobEnd::Done;
  std::string error;
  if (PageSessionWrite(renderSink.pages, error)) {
#ifdef KIRV_WEB
    if (renderSink.kind == PageFileKind::Pdf) {
      kirv_web_print_ready(renderSink.target.c_str());
      PageSessionStartAfresh(renderSink.pages);
    }
#endif
    return PrinterJobEnd::Done;
  }
  std::fprintf(stderr, "printer: %s\n", error.c_str());
  size_t colon = error.rfind(": ");
  detail = colon == std::string::npos ? error : error.substr(colon + 2);
  return PrinterJobEnd::OutputFailed;
}

static void RenderClose() {
  // A PDF printer always leaves a PDF, a blank page when nothing was printed.
  std::string error;
  if (renderSink.pages && !PageSessionClose(renderSink.pages, error))
    std::fprintf(stderr, "printer: %s\n", error.c_str());
  renderSink = RenderSinkState();
}

const PrinterSink kPdfSink = {
    .prefix = "pdf:",
    .open = PdfOpen,
    .write = RenderWrite,
    .status = RenderStatus,
    .endJob = RenderEndJob,
    .close = RenderClose,
    .freshEachJob = true,
};
const PrinterSink kPngSink = {
    .prefix = "png:",
    .open = PngOpen,
    .write = RenderWrite,
    .status = RenderStatus,
    .endJob = RenderEndJob,
    .close = RenderClose,
    .freshEachJob = true,
};
