// The printer channel, the PCL commands the editor sends and the status
// query with its panel.
#include "editor/printing/printer.h"

#include <charconv>
#include <cstring>
#include <string>

#include "common/beeps.h"
#include "common/text_utils.h"
#include "editor/ui/dialogs.h"
#include "editor/ui/pointer.h"
#include "platform/graphics/graphics.h"
#include "platform/printer/printer_port.h"

// Builds escape sequences as text and passes them to one channel, with a shared record of whether
// that channel is open and whether it has refused a write. Commands and text all end in the
// pointer-and-count WritePrinterBytes, which sends nothing after the first refusal, so a caller
// can issue a run of commands and test the outcome once. The status query goes through the same
// record, because it flushes before it reads the port.
PrinterDevice printerDevice;

void ResetPrinterDevice() { printerDevice = PrinterDevice(); }

namespace {

// Esc, the command's first characters, the number and the terminator.
void AddCommand(std::string& out, std::string_view start, int value, char term) {
  // Eleven characters hold the longest int, -2147483648, so the conversion cannot run out of room.
  // It writes no final zero, hence the length taken from end.
  char number[12];
  char* end = std::to_chars(number, number + sizeof number, value).ptr;
  out += '\x1b';
  // With "*p", 300 and 'X' this adds Esc*p300X.
  out.append(start).append(number, static_cast<size_t>(end - number)) += term;
}

void AddCursorTo(std::string& out, int16_t x, int16_t y) {
  AddCommand(out, "*p", x, 'X');
  AddCommand(out, "*p", y, 'Y');
}

// A piece of commands made in room kept from the last one and sent at once.
std::string& NewPiece() {
  // Each call empties the string the previous caller was given, so a piece must be written out
  // before the next one is begun.
  static std::string piece;
  piece.clear();
  return piece;
}

}  // namespace

bool OpenPrinterDevice(int& errorCode) {
  // The channel passes every byte unchanged (raw), nothing is sent, and the
  // printer's status is not asked for.
  printerDevice = PrinterDevice();
  printerDevice.printerNumber = 0;
  printerDevice.open = PrinterPortOpen(errorCode);
  printerDevice.openError = printerDevice.open ? 0 : errorCode;
  return printerDevice.open;
}

// Touches only open and openError: a refused write remembered earlier still blocks sending until
// ClearPrinterFailure.
bool EnsurePrinterOpen() {
  if (printerDevice.open) return true;
  int errorCode = 0;
  printerDevice.open = PrinterPortOpen(errorCode);
  printerDevice.openError = printerDevice.open ? 0 : errorCode;
  if (printerDevice.open) return true;
  MessageBox("Cannot open the printer " + PrinterPortName(), std::strerror(errorCode));
  return false;
}

// On success the two lines keep whatever the caller had in them.
bool EndPrinterJob(std::string& line1, std::string& line2) {
  std::string detail;
  switch (PrinterPortEndJob(detail)) {
    case PrinterJobEnd::Done: return true;
    case PrinterJobEnd::CommandFailed: line1 = "The printer command failed"; break;
    case PrinterJobEnd::OutputFailed: line1 = "Cannot write " + PrinterPortName(); break;
  }
  line2 = detail;
  return false;
}

bool WritePrinterBytes(const uint8_t* bytes, size_t count) {
  if (printerDevice.failed) return false;
  int errorCode = 0;
  if (!PrinterPortWrite(bytes, count, errorCode)) {
    // Later calls return before reaching the port, so errorCode stays that of the first refusal.
    printerDevice.failed = true;
    printerDevice.errorCode = errorCode;
    return false;
  }
  return true;
}

bool FlushPrinter() {
  if (printerDevice.failed) return false;
  int errorCode = 0;
  // With the channel closed, a failed flush is not recorded and the result is true.
  if (!PrinterPortFlush(errorCode) && printerDevice.open) {
    printerDevice.failed = true;
    printerDevice.errorCode = errorCode;
    return false;
  }
  return true;
}

bool WritePrinterBytes(std::string_view bytes) {
  return WritePrinterBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

bool SendPrinterCommand(std::string_view command) {
  std::string bytes(1, '\x1b');
  bytes.append(command.substr(0, 254));
  return WritePrinterBytes(bytes);
}

bool PrinterFailed() { return printerDevice.failed; }

void ClearPrinterFailure() {
  printerDevice.failed = false;
  printerDevice.errorCode = 0;
}

void ResetPrinter() { SendPrinterCommand("E"); }
void SetLandscape() { SendPrinterCommand("&l1O"); }
void SetPortrait() { SendPrinterCommand("&l0O"); }
void FormFeed() { WritePrinterBytes("\f"); }

void PrintTextAt(int16_t x, int16_t y, std::string_view text) {
  std::string& piece = NewPiece();
  AddCursorTo(piece, x, y);
  WritePrinterBytes(piece.append(text));
}

void PrintFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t t) {
  // Sums and differences wrap as signed 16-bit numbers do.
  auto s16 = [](int v) { return static_cast<int16_t>(v); };
  // From (100, 50) to (300, 150) with t = 4: across 200, down 104, wide 204. The extra t lets the
  // bottom and right bars fill the lower right corner.
  int16_t across = s16(x2 - x1), down = s16(y2 - y1 + t), wide = s16(x2 - x1 + t);
  std::string& piece = NewPiece();
  AddCursorTo(piece, x1, y1);                         // top
  AddCommand(piece, "*c", across, 'A');
  AddCommand(piece, "*c", t, 'B');
  piece += "\x1b*c0P";
  // Filling a rectangle leaves the PCL cursor in place, so no new position is needed here.
  AddCommand(piece, "*c", down, 'B');                 // left, from the same corner
  AddCommand(piece, "*c", t, 'A');
  piece += "\x1b*c0P";
  AddCursorTo(piece, x1, y2);                         // bottom
  AddCommand(piece, "*c", wide, 'A');
  AddCommand(piece, "*c", t, 'B');
  piece += "\x1b*c0P";
  AddCursorTo(piece, x2, y1);                         // right
  AddCommand(piece, "*c", down, 'B');
  AddCommand(piece, "*c", t, 'A');
  piece += "\x1b*c0P";
  WritePrinterBytes(piece);
}

PrinterStatus PrinterStatusOf(uint8_t s) {
  // The order matters: 08h has the error bit set but reads as OffLine, because bit 4 is tested
  // before the fallback.
  if ((s & 0xB8) == 0x90) return PrinterStatus::Ok;
  if (s & 0x20) return PrinterStatus::NoPaper;
  if (!(s & 0x10)) return PrinterStatus::OffLine;
  if (!(s & 0x80)) return PrinterStatus::Busy;
  return PrinterStatus::Problem;
}

ShortString<25> PrinterStatusMessage(PrinterStatus status) {
  switch (status) {
    // The text starts at a fixed x, so leading spaces move shorter messages towards the panel's
    // middle.
    case PrinterStatus::Ok: return "      Printer OK";
    case PrinterStatus::NoPaper: return "  No Paper in Printer";
    case PrinterStatus::OffLine: return "  Printer is Off Line";
    case PrinterStatus::Busy: return "     Printer Busy";
    case PrinterStatus::Problem: break;
  }
  return "Unknown Printer Problem";
}

PrinterStatus QueryPrinterStatus() {
  FlushPrinter();   // the status follows every byte sent, and a refusal is kept
  return PrinterStatusOf(PrinterPortStatus());
}

// The query flushes, so even this test can record a write failure.
bool PrinterReady() { return QueryPrinterStatus() == PrinterStatus::Ok; }

bool ShowPrinterStatus() {
  TwoToneBeep();
  // Read once, before the panel is drawn; the message does not follow later changes.
  ShortString<25> message = PrinterStatusMessage(QueryPrinterStatus());
  HidePointer();
  GetImage(203, 120, 453, 200, dialogSaveArea);
  BevelBox(203, 120, 249, 79, 15, 7, 8, false);
  BevelBox(213, 130, 229, 60, 8, 4, 15, false);
  SetFont(Font::Stroked, 6);
  SetColour(11);
  OutTextXY(220, 140, message.View());
  bool answer = ConfirmBox("Continue?");
  SetLineThickness(1);
  PutImage(203, 120, dialogSaveArea, PutMode::Copy);
  return answer;
}
