// The print job. A screen pixel is 3 dots and the drawing moves 210 pixels
// right and 110 down, so the screen's (0, 0) lands at dot (630, 330); texts
// and lines add their own small corrections, symbols theirs in the raster.
#include "editor/printing/print_job.h"

#include <cstring>
#include <string>

#include "common/text_utils.h"
#include "editor/printing/printer.h"
#include "editor/printing/symbol_raster.h"
#include "editor/schematic/symbol_library.h"
#include "editor/ui/dialogs.h"
#include "editor/ui/pointer.h"
#include "platform/graphics/graphics.h"
#include "platform/input/input.h"

namespace {

constexpr int kCataloguePage = 108;   // 12 cells across, 9 rows

int16_t S16(int v) { return static_cast<int16_t>(v); }

int16_t Field(const Element& e, int column, int width) { return ReadNumberField(Text(e.View()), column, width); }

// Columns first.. first+width-1 (1-based) of a record, as far as it reaches.
Text Columns(const Element& e, int first, int width) {
  std::string_view v = e.View();
  size_t start = static_cast<size_t>(first - 1);
  if (start >= v.size()) return Text();
  return Text(v.substr(start, static_cast<size_t>(width)));
}

void DrawPrintProgressBox() {
  DrawProgressBox(180, 109);
  SetFont(Font::Stroked, 6);
  SetColour(11);
  OutTextXY(208, 195, "% OF PRINTING COMPLETED");
  SetFont(Font::Stroked, 5);
  SetColour(13);
  OutTextXY(232, 255, "Hit Esc to Stop Printing");
}

void TakeKey(uint8_t& lastKey) {
  if (KeyWaiting()) lastKey = static_cast<uint8_t>(ReadKey());
}

std::string WriteProblem() {
  return "Cannot write to the printer: " + std::string(std::strerror(printerDevice.errorCode));
}

bool IsTextRecord(const Element& e) { return e.Column(1) == 'T' && e.Column(2) == ' '; }
bool IsLineRecord(const Element& e) { return (e.Column(1) == 'H' || e.Column(1) == 'V') && e.Column(2) == ' '; }

bool PrintSymbolElement(const Element& e, std::string& problem) {
  Text name = StripChar('A', ' ', Columns(e, 1, 8));
  char o = e.Column(10);
  int16_t x = Field(e, 12, 3), y = Field(e, 16, 3);
  return PrintSymbolRaster(S16(x + 210), S16(y + 110), name.View(), o, problem);
}

bool PrintDrawing(std::string& problem) {
  int16_t i = 1;
  uint8_t lastKey = 0;
  do {
    FillProgressBar(i, schematic.count);
    const Element& e = schematic.elements[i];
    if (IsTextRecord(e)) {
      PrintTextElement(e);
    } else if (IsLineRecord(e)) {
      PrintLineElement(e);
    } else if (e.Column(1) != ' ' && !e.Empty()) {
      if (!PrintSymbolElement(e, problem)) return false;
    }
    if (PrinterFailed()) {
      problem = WriteProblem();
      return false;
    }
    ++i;
    TakeKey(lastKey);
  } while (lastKey != 27 && i <= schematic.count);
  return true;
}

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
    if (!PrintSymbolRaster(S16(X + 28 - halfWidth), S16(Y + 28 - halfHeight), name.View(), 'R', problem)) {
      return false;
    }
    PrintTextAt(S16(3 * X - 34), S16(3 * Y - 16), IntToText(i).View());
    PrintTextAt(S16(3 * X + 47), S16(3 * Y - 16), RightJustify(Text(name.View()), 8, ' ').View());
    PrintFrame(S16(3 * X - 42), S16(3 * Y - 45), S16(3 * X + 198), S16(3 * Y + 180), 1);
    PrintFrame(S16(3 * X - 42), S16(3 * Y - 45), S16(3 * X + 27), S16(3 * Y - 9), 1);
    X += 80;
    TakeKey(lastKey);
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

void PrintTextElement(const Element& e) {
  int16_t x = Field(e, 2, 4), y = Field(e, 6, 4);
  // A text read from a file cannot carry printer commands: control bytes
  // print as spaces.
  std::string text(StripChar('R', ' ', Columns(e, 11, 12)).View());
  for (char& c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) c = ' ';
  }
  PrintTextAt(S16(3 * x + 4 + 630), S16(3 * y + 33 + 330), text);
}

void PrintLineElement(const Element& e) {
  int16_t x = Field(e, 2, 5), y = Field(e, 7, 4), length = Field(e, 11, 4);
  int16_t px = S16(3 * x - 3 + 630), py = S16(3 * y + 1 + 330), d = S16(3 * length - 1);
  if (e.Column(1) == 'H') PrintFrame(px, py, S16(px + d), py, 3);
  else PrintFrame(px, py, px, S16(py + d), 3);
}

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

  ClearPrinterFailure();
  ResetPrinter();
  SetLandscape();
  SendPrinterCommand("*t300R");
  SendPrinterCommand("(8U");
  SendPrinterCommand("(s0p16.66h8.5v0s0b0T");
  SendPrinterCommand("(1060X");
  SetFillColour(9);

  std::string problem;
  bool ok = !PrinterFailed();
  if (!ok) problem = WriteProblem();
  StartRasterJob();
  if (ok) ok = drawing ? PrintDrawing(problem) : PrintCatalogue(problem);
  EndRasterJob();

  PutImage(190, 180, saved, PutMode::Copy);
  saved = Picture();
  if (ok && PrinterReady() && ConfirmBox("Eject ?")) {
    ResetPrinter();
    if (PrinterFailed()) {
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
