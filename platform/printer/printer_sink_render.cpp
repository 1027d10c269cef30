// "pdf:FILE" and "png:PATTERN": the printer is our PCL interpreter, and what
// it prints goes into one PDF file or one PNG file per page. Relative names
// belong to the start directory, as capture files do.
//
// The sink keeps every byte of the session, and each job end renders them
// all again into the file (or the page files): right after printing, the
// output holds every page printed so far, a page left in the printer
// included, and fonts downloaded by an earlier job still serve later ones.
// The opening creates the PDF file afresh, as a capture file is.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/files/dos_files_internal.h"
#include "platform/printer/page_files.h"
#include "platform/printer/printer_sinks.h"

// What one session may send before writes are refused: far more than the
// largest drawing or catalogue prints.
constexpr size_t kRenderSessionBytes = size_t(64) << 20;

struct RenderSinkState {
  PageFileKind kind = PageFileKind::Pdf;
  std::string target;            // host path or page pattern
  std::vector<uint8_t> session;  // every byte sent since the opening
  bool rendered = false;         // the output shows the session ...
  size_t renderedBytes = 0;      // ... up to here
};
static RenderSinkState renderSink;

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
    return true;
  }
  // A page pattern is checked now; its files are written at the job ends,
  // and a page that cannot be written is reported there.
  std::string error;
  PageFiles* check = PageFilesOpen(kind, renderSink.target, error);
  if (!check) {
    std::fprintf(stderr, "printer: %s\n", error.c_str());
    errorCode = EINVAL;
    return false;
  }
  PageFilesClose(check, error);
  return true;
}

static bool PdfOpen(const std::string& target, int& errorCode) {
  return RenderOpen(PageFileKind::Pdf, target, errorCode);
}

static bool PngOpen(const std::string& target, int& errorCode) {
  return RenderOpen(PageFileKind::Png, target, errorCode);
}

static bool RenderWrite(const uint8_t* bytes, size_t count, int& errorCode) {
  if (count > kRenderSessionBytes - renderSink.session.size()) {
    errorCode = EFBIG;
    return false;
  }
  renderSink.session.insert(renderSink.session.end(), bytes, bytes + count);
  return true;
}

static uint8_t RenderStatus() { return 0x90; }

// The whole session into the output, replacing what an earlier job wrote.
static bool RenderSession(std::string& error) {
  renderSink.rendered = true;
  renderSink.renderedBytes = renderSink.session.size();
  return RenderPclToPageFiles(renderSink.kind, renderSink.target, renderSink.session.data(),
                              renderSink.session.size(), error);
}

// Whether the bytes since the last rendering leave the pages as they are:
// printer resets and orientation commands alone (the portrait command the
// editor sends as it quits) only eject a page with marks, which the end of
// the session ejects all the same. So the quit does not render every page of
// the session once more. The editor's jobs end between commands.
static bool NothingMoreToPrint() {
  if (!renderSink.rendered) return false;
  const std::vector<uint8_t>& s = renderSink.session;
  size_t i = renderSink.renderedBytes;
  while (i < s.size()) {
    if (s[i] != 27 || i + 1 >= s.size()) return false;
    if (s[i + 1] == 'E') {
      i += 2;
      continue;
    }
    size_t j = i + 3;
    if (j >= s.size() || s[i + 1] != '&' || s[i + 2] != 'l') return false;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    if (j == i + 3 || j >= s.size() || s[j] != 'O') return false;
    i = j + 1;
  }
  return true;
}

// The whole text goes to the error stream; the detail is its reason (what
// follows the file's name), short enough for a message box.
static PrinterJobEnd RenderEndJob(std::string& detail) {
  if (NothingMoreToPrint()) {
    renderSink.renderedBytes = renderSink.session.size();
    return PrinterJobEnd::Done;
  }
  if (renderSink.session.empty()) return PrinterJobEnd::Done;   // nothing printed yet
  std::string error;
  if (RenderSession(error)) return PrinterJobEnd::Done;
  std::fprintf(stderr, "printer: %s\n", error.c_str());
  size_t colon = error.rfind(": ");
  detail = colon == std::string::npos ? error : error.substr(colon + 2);
  return PrinterJobEnd::OutputFailed;
}

static void RenderClose() {
  // A PDF printer always leaves a PDF, a blank page when nothing was printed.
  bool pending = !NothingMoreToPrint();
  std::string error;
  if (pending && !RenderSession(error)) std::fprintf(stderr, "printer: %s\n", error.c_str());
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
