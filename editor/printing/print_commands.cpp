// The print job's commands for a drawing. A screen pixel is 3 dots and the
// drawing moves 210 pixels right and 110 down, so the screen's (0, 0) lands
// at dot (630, 330) (editor/model/contracts.h); texts and lines add their
// own small corrections, symbols theirs in the raster.
#include "editor/printing/print_commands.h"

#include <string>

#include "editor/model/contracts.h"
#include "editor/model/schematic_table.h"
#include "editor/printing/printer.h"
#include "editor/printing/symbol_raster.h"

namespace {

int16_t S16(int v) { return static_cast<int16_t>(v); }

// The dot on the page of a screen pixel.
int PageX(int x) { return kDotsPerPixel * (x + kPageShiftX); }
int PageY(int y) { return kDotsPerPixel * (y + kPageShiftY); }

void PrintTextElement(const ElementFields& f) {
  int cornerX, cornerY;
  TextCorner(f, cornerX, cornerY);
  // A text read from a file cannot carry printer commands: control bytes
  // print as spaces.
  std::string text(f.text.View());
  for (char& c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) c = ' ';
  }
  PrintTextAt(S16(PageX(cornerX) - kTextCursorLeft), S16(PageY(cornerY) + kTextCursorDown), text);
}

void PrintLineElement(const ElementFields& f) {
  int16_t px = S16(PageX(f.x) - 3), py = S16(PageY(f.y) + 1), d = S16(kDotsPerPixel * f.length - 1);
  if (f.direction == 'H') PrintFrame(px, py, S16(px + d), py, 3);
  else PrintFrame(px, py, px, S16(py + d), 3);
}

}  // namespace

void SendJobOpening() {
  ClearPrinterFailure();
  ResetPrinter();
  SetLandscape();
  SendPrinterCommand("*t300R");
  SendPrinterCommand(kSoftFontSymbolSet);
  SendPrinterCommand(kSoftFontPitchAndHeight);
  SendPrinterCommand("(" + std::to_string(kSoftFontId) + "X");
}

bool PrintElement(const Element& e, std::string& problem) {
  const ElementFields f = DecodeElement(e);
  switch (f.kind) {
    case ElementKindValue::Erased: return true;
    case ElementKindValue::Text: PrintTextElement(f); return true;
    case ElementKindValue::Line: PrintLineElement(f); return true;
    case ElementKindValue::Symbol: break;
  }
  return PrintSymbolRaster(S16(f.x + kPageShiftX), S16(f.y + kPageShiftY), f.symbolName.View(), f.orientation,
                           problem);
}

bool SendDrawingElements(const DrawingSteps& steps, std::string& problem, int& failedElement) {
  failedElement = 0;
  for (int i = 1; i <= schematic.count; ++i) {
    if (steps.before) steps.before(steps.context, i, schematic.count);
    if (!PrintElement(schematic.elements[i], problem)) {
      failedElement = i;
      return false;
    }
    if (PrinterFailed()) return false;
    if (steps.goOn && !steps.goOn(steps.context)) break;
  }
  return true;
}

void SendJobEject() { ResetPrinter(); }
