// The print job: its screen, its dialogs and the catalogue; the commands for
// a drawing are print_commands'.
#include "editor/printing/print_job.h"

#include <cstring>
#include <string>

#include "common/text_utils.h"
#include "editor/model/contracts.h"
#include "editor/model/records.h"
#include "editor/model/schematic_table.h"
#include "editor/model/symbol_library.h"
#include "editor/printing/print_commands.h"
#include "editor/printing/printer.h"
#include "editor/printing/symbol_raster.h"
#include "editor/ui/dialogs.h"
#include "editor/ui/pointer.h"
#include "platform/graphics/graphics.h"
#include "platform/input/input.h"

namespace {

// Runs a print job from the printer check to the closing messages. PrintJob sends the opening,
// then lets PrintDrawing or PrintCatalogue send the pages inside one raster job, flushes, and asks
// about ejecting. Failures travel back as false with a text in problem, which is shown only after
// the job has ended. Esc is polled between elements and counts as a normal end, not a failure.
constexpr int kCataloguePage = 108;   // 12 cells across, 9 rows

int16_t S16(int v) { return static_cast<int16_t>(v); }

void DrawPrintProgressBox() {
  DrawProgressBox(180, 109);
  SetFont(Font::Stroked, 6);
  SetColour(11);
  OutTextXY(208, 195, "% OF PRINTING COMPLETED");
  SetFont(Font::Stroked, 5);
  SetColour(13);
  OutTextXY(232, 255, "Hit Esc to Stop Printing");
}

// Reads only when a key is waiting, so printing never pauses for input; without one, lastKey keeps
// its value.
void TakeKey(uint8_t& lastKey) {
  if (KeyWaiting()) lastKey = static_cast<uint8_t>(ReadKey());
}

std::string WriteProblem() {
  return "Cannot write to the printer: " + std::string(std::strerror(printerDevice.errorCode));
}

// The progress bar before each element; Esc stops after one.
void ShowProgress(void*, int element, int count) { FillProgressBar(element, count); }
bool NoEscape(void* context) {
  uint8_t& lastKey = *static_cast<uint8_t*>(context);
  TakeKey(lastKey);
  return lastKey != 27;
}

bool PrintDrawing(std::string& problem) {
  uint8_t lastKey = 0;
  int failedElement = 0;
  if (SendDrawingElements({&lastKey, ShowProgress, NoEscape}, problem, failedElement)) return true;
  // Element 0 means the channel refused the bytes; for a failed raster, problem is already set.
  if (failedElement == 0) problem = WriteProblem();
  return false;
}

// The loop body runs before its test, so the library needs at least one symbol; PrintJob returns
// early on an empty one.
bool PrintCatalogue(std::string& problem) {
  int X = 50, Y = 50;
  int16_t i = 0;
  int16_t total = symbolIndex.count;
  uint8_t lastKey = 0;
  PrintTextAt(130, 30, "Symbols numbered as in the Sym_scr.IDX File");
  do {
    ++i;
    FillProgressBar(i, total);
    ShortString<20> name = SymbolNameOf(i);
    int16_t j = PrintableSymbol(name.View());
    int halfWidth = 0, halfHeight = 0;
    if (j != 0) SymbolHalves(j, halfWidth, halfHeight);
    // X and Y are pixels, and subtracting the half sizes centres the symbol on X + 28, Y + 28: at
    // X = 50 a half width of 10 starts it at 68.
    if (!PrintSymbolRaster(S16(X + 28 - halfWidth), S16(Y + 28 - halfHeight), name.View(), 'R', problem)) {
      return false;
    }
    PrintTextAt(S16(3 * X - 34), S16(3 * Y - 16), IntToText(i).View());
    PrintTextAt(S16(3 * X + 47), S16(3 * Y - 16), RightJustify(Text(name.View()), 8, ' ').View());
    // Frames are in dots, 3 to a pixel: at X = 50 this one runs from 108 to 348, where the next
    // cell's begins.
    PrintFrame(S16(3 * X - 42), S16(3 * Y - 45), S16(3 * X + 198), S16(3 * Y + 180), 1);
    PrintFrame(S16(3 * X - 42), S16(3 * Y - 45), S16(3 * X + 27), S16(3 * Y - 9), 1);
    X += 80;
    TakeKey(lastKey);
    // The twelfth cell is at 930; the step to 1010 starts a new row.
    if (X > 1000) {
      X = 50;
      Y += 75;
    }
    if (i % kCataloguePage == 0) {
      X = 50;
      Y = 50;
      FormFeed();
    }
    if (PrinterFailed()) {
      problem = WriteProblem();
      return false;
    }
  } while (lastKey != 27 && i != total);
  return true;
}

}  // namespace

void PrintJob(std::string_view printMode) {
  bool drawing = UpperCase(Text(printMode)).View() == "KIRV";
  int16_t total = drawing ? schematic.count : symbolIndex.count;
  if (total <= 0) {   // nothing to print: an empty drawing or an empty library
    LowBeep();
    WaitRelease(50);
    return;
  }
  HidePointer();
  if (!EnsurePrinterOpen()) {
    WaitRelease(50);
    return;
  }
  while (!PrinterReady()) {
    if (!ShowPrinterStatus()) return;
  }
  Picture saved;
  GetImage(190, 180, 450, 290, saved);
  DrawPrintProgressBox();

  SendJobOpening();
  SetFillColour(9);

  std::string problem;
  bool ok = !PrinterFailed();
  if (!ok) problem = WriteProblem();
  StartRasterJob();
  if (ok) ok = drawing ? PrintDrawing(problem) : PrintCatalogue(problem);
  EndRasterJob();
  // Flushed before the eject question, so a late refusal skips it.
  if (ok && !FlushPrinter()) {   // bytes the channel held, refused only now
    ok = false;
    problem = WriteProblem();
  }

  PutImage(190, 180, saved, PutMode::Copy);
  saved = Picture();
  if (ok && PrinterReady() && ConfirmBox("Eject ?")) {
    SendJobEject();
    if (!FlushPrinter()) {
      ok = false;
      problem = WriteProblem();
    }
  }
  // A printer command that failed says more than the broken pipe its end
  // left behind; any other problem is told as well.
  bool refused = PrinterFailed();
  std::string failed1, failed2;
  bool ended = EndPrinterJob(failed1, failed2);
  if (!ok && (ended || !refused)) MessageBox("Printing stopped.", problem);
  if (!ended) MessageBox(failed1, failed2);
  WaitRelease(50);
}
