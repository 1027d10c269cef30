// PCL: the print job's commands for the drawing, sent through the printer
// channel into a capture file of our own, as a user printing it would get
// them: the printer taken as ready and "Eject ?" answered Yes, so the page
// comes out. The portrait command that the editor sends when it quits is
// not part of a job. With --printed the bytes go through our PCL
// interpreter and the page through the pdf:/png: printers' page writer.
#include <cerrno>
#include <cstring>
#include <string>

#include "editor/model/schematic_table.h"
#include "editor/printing/print_commands.h"
#include "editor/printing/printer.h"
#include "editor/printing/symbol_raster.h"
#include "export/export_internal.h"
#include "platform/files/host_files.h"
#include "platform/files/process.h"
#include "platform/printer/page_files.h"
#include "platform/printer/printer_port.h"

namespace {

constexpr size_t kLargestCapture = size_t(64) << 20;

// The job of PrintJob("KIRV") without its screen: the print job's own
// commands, in its order, from editor/printing. False with `problem` and
// `line` when an element could not be printed (a symbol's raster), or with
// `line` 0 when the channel failed.
bool SendDrawingJob(std::string& problem, int& line) {
  line = 0;
  if (schematic.count <= 0) return true;   // Print sends nothing for an empty drawing
  SendJobOpening();
  bool ok = !PrinterFailed();
  StartRasterJob();
  if (ok) ok = SendDrawingElements(DrawingSteps(), problem, line);
  EndRasterJob();
  if (ok) SendJobEject();   // "Eject ?" Yes
  return ok;
}

// The page as the pdf: or png: printer writes it (a PNG: the first page).
int RenderPrinted(std::vector<uint8_t> pcl, ExportFormat format, std::vector<uint8_t>& output,
                  std::string& message) {
  // An empty drawing sends nothing, and a job that marks nothing ejects no
  // page (a reset ejects only a marked one): either sheet is a blank
  // landscape page.
  const std::vector<uint8_t> blank = {27, 'E', 27, '&', 'l', '1', 'O', 12};
  if (pcl.empty()) pcl = blank;
  const bool pdf = format == ExportFormat::Pdf;
  const std::string base = HostTemporaryName(HostTemporaryDirectory() + "/krvexport-page");
  const std::string first = pdf ? base : base + "-1";
  std::string error;
  int read = 0;
  bool ok = false;
  const std::vector<uint8_t>* jobs[] = {&pcl, &blank};
  for (const std::vector<uint8_t>* job : jobs) {
    ok = RenderPclToPageFiles(pdf ? PageFileKind::Pdf : PageFileKind::Png, pdf ? base : base + "-%d",
                              job->data(), job->size(), error);
    if (ok) read = ReadHostFile(first, kLargestCapture, output);
    RemoveHostFile(first);
    // A drawing's job is one page; a PNG takes the first and no other stays behind.
    for (int n = 2; !pdf && n <= 9; ++n) RemoveHostFile(base + "-" + std::to_string(n));
    if (!ok || read != ENOENT || job == &blank) break;
  }
  if (!ok || read != 0) {
    message = "cannot make the printed page: " + (ok ? std::string(std::strerror(read)) : error);
    return kExportCannotWrite;
  }
  return kExportOk;
}

}  // namespace

int ExportPcl(const std::string& name, const ExportRequest& request, std::vector<uint8_t>& output,
              std::string& message) {
  const std::string capture = HostTemporaryName(HostTemporaryDirectory() + "/krvexport-job.pcl");
  OverrideSetting("KIRV_PRINTER", capture);
  OverrideSetting("KIRV_PRINTER_STATUS", "");
  int error = 0;
  if (!OpenPrinterDevice(error)) {
    message = "cannot open the printer capture " + capture + ": " + std::strerror(error);
    RemoveHostFile(capture);
    return kExportCannotWrite;
  }
  std::string problem;
  int line = 0;
  const bool sent = SendDrawingJob(problem, line);
  std::string end1, end2;
  const bool ended = EndPrinterJob(end1, end2);
  const bool failed = PrinterFailed();
  const int writeError = printerDevice.errorCode;
  PrinterPortClose();
  ResetPrinterDevice();
  const int read = ReadHostFile(capture, kLargestCapture, output);
  RemoveHostFile(capture);
  if (!sent && line > 0) {
    message = name + ":" + std::to_string(line) + ": cannot be printed: " + problem;
    return kExportBadDrawing;
  }
  if (!sent || failed || !ended || read != 0) {
    message = "cannot write the printer capture: " +
              std::string(failed || !sent ? std::strerror(writeError) : !ended ? end1 + " " + end2 : std::strerror(read));
    return kExportCannotWrite;
  }
  if (!request.printed) return kExportOk;
  std::vector<uint8_t> pcl;
  pcl.swap(output);
  return RenderPrinted(std::move(pcl), request.format, output, message);
}
