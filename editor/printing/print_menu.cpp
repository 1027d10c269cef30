// The print menu and the soft-font download. The font is made permanent, so
// the printer reset at the start of every print job keeps it and one
// download serves until the printer is switched off.
#include "editor/printing/print_menu.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/file_utils.h"
#include "editor/model/contracts.h"
#include "editor/model/soft_font.h"
#include "editor/printing/print_job.h"
#include "editor/printing/printer.h"
#include "editor/render/schematic_drawing.h"
#include "editor/ui/command_bar.h"
#include "editor/ui/dialogs.h"
#include "editor/ui/pointer.h"
#include "platform/files/dos_files.h"
#include "platform/graphics/graphics.h"

namespace {

// The size from the directory entry: a read-only font file has one too.
bool FontFileSize(int64_t& size) {
  std::vector<DosDirEntry> found;
  if (!DosFindAll(kSoftFontFile, kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive, found) ||
      found.empty()) {
    return false;
  }
  size = found[0].size;
  return true;
}

}  // namespace

void DownloadSoftFont() {
  if (!FileExists(kSoftFontFile)) return;
  BevelBox(270, 180, 140, 100, 15, 7, 8, false);
  BevelBox(280, 190, 120, 80, 8, 4, 15, false);
  SetFont(Font::Bitmap8x8, 1);
  SetColour(15);
  OutTextXY(296, 206, "Please Wait");
  SetColour(14);
  OutTextXY(296, 232, "Downloading");
  OutTextXY(296, 244, "   Font");

  int64_t size = 0;
  if (!FontFileSize(size)) {
    MessageBox("Cannot read the font file cour07f0.sfl:", "its size cannot be found.");
    return;
  }
  if (const ReadStatus fits = SoftFontSizeStatus(size); !fits.ok) {
    MessageBox(fits.line1, fits.line2);
    return;
  }
  std::vector<uint8_t> font;
  if (const int error = DosReadFile(kSoftFontFile, font); error != 0) {
    MessageBox("Cannot read the font file cour07f0.sfl:", std::strerror(error));
    return;
  }
  if (const ReadStatus read = ReadSoftFont(font); !read.ok) {
    MessageBox(read.line1, read.line2);
    return;
  }
  if (!EnsurePrinterOpen()) return;
  ClearPrinterFailure();
  const std::string fontId = "*c" + std::to_string(kSoftFontId) + "D";
  SendPrinterCommand(fontId);
  for (size_t i = 0; i < font.size() && !PrinterFailed(); ++i) WritePrinterBytes(&font[i], 1);
  SendPrinterCommand(fontId);
  SendPrinterCommand("*c5F");
  bool refused = !FlushPrinter();
  std::string failed1, failed2;
  bool ended = EndPrinterJob(failed1, failed2);
  if (refused && ended) MessageBox("Cannot write to the printer:", std::strerror(printerDevice.errorCode));
  if (!ended) MessageBox(failed1, failed2);
}

DrawingResult PrintMenu() {
  ChoiceMenuItems[0] = "";
  ChoiceMenuItems[1] = "Print";
  ChoiceMenuItems[2] = "DnLoad Font";
  ChoiceMenuItems[3] = "Print Sym`s";
  ChoiceMenuItems[4] = "Cancel";
  HidePointer();
  for (;;) {
    int16_t r = ChoiceMenu(270, 160, 4);
    if (pointer.buttonState == 2) break;   // a right press only closes the menu
    if (r == 1) {
      PrintJob("KIRV");
      break;
    }
    if (r == 2) {
      DownloadSoftFont();
      continue;
    }
    if (r == 3) {
      PrintJob("SYM");
      break;
    }
    if (r == 4) break;
  }
  ResetScreen();
  return DrawSchematic();
}
