// The printer channel and the PCL command layer: every byte for the printer
// passes here. Positions and sizes are printer dots on the logical page of
// the orientation last selected; this layer applies no scale or offset.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include "common/short_string.h"

enum class PrinterStatus { Ok, NoPaper, OffLine, Busy, Problem };

// The "LPT1" channel. A write that the channel refuses is remembered: later
// writes send nothing until ClearPrinterFailure, so a print job stops at its
// next check and reports the first failure instead of ending the editor.
// A channel that cannot be opened at start-up reads as an off-line printer
// and is opened again when the user prints.
struct PrinterDevice {
  bool open = false;
  uint8_t printerNumber = 0;   // the port whose status is asked for
  int openError = 0;           // errno of the last opening that failed
  bool failed = false;
  int errorCode = 0;           // errno of the first refused write
};
extern PrinterDevice printerDevice;
// The record as at program start (the channel itself is left as it is).
void ResetPrinterDevice();

// Opens "LPT1" at start-up; false with errorCode set when it cannot be opened.
bool OpenPrinterDevice(int& errorCode);
// Before a job sends anything: true when the channel is open, opening it
// again when it was not; otherwise a message names the printer and the
// reason, and false.
bool EnsurePrinterOpen();
// After a job: the printer is given the job as a whole (a printer command
// gets the end of its input and is waited for; pdf: and png: printers write
// their pages). False with the two lines of a message when that failed.
bool EndPrinterJob(std::string& line1, std::string& line2);
// Sends the bytes unchanged, in order; false when the channel refused them
// now or earlier. The channel holds them for a while: a refusal may show
// only at FlushPrinter, which the job calls before its end.
bool WritePrinterBytes(const uint8_t* bytes, size_t count);
bool WritePrinterBytes(std::string_view bytes);
// Esc and the command (at most 254 characters) in one piece.
bool SendPrinterCommand(std::string_view command);
// What the channel holds goes to the printer now; false (the failure kept
// as WritePrinterBytes keeps it) when it was refused now or earlier.
bool FlushPrinter();
bool PrinterFailed();
void ClearPrinterFailure();

void ResetPrinter();    // Esc E
void SetLandscape();    // Esc &l1O
void SetPortrait();     // Esc &l0O
void FormFeed();        // byte 12

// The cursor to (x, y), then the text's bytes exactly as given.
void PrintTextAt(int16_t x, int16_t y, std::string_view text);
// A rectangle outline from four filled bars, t dots thick, growing to the
// right of x2 and below y2; with y1 = y2 (or x1 = x2) one solid bar.
void PrintFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t t);

// The status byte's meaning, first rule first: AND B8h = 90h Ok; paper out
// (bit 5) NoPaper; not selected (bit 4 clear) OffLine; busy (bit 7 clear)
// Busy; otherwise (I/O error, bit 3) Problem.
PrinterStatus PrinterStatusOf(uint8_t statusByte);
ShortString<25> PrinterStatusMessage(PrinterStatus status);
PrinterStatus QueryPrinterStatus();
bool PrinterReady();
// The status panel with "Continue?"; true when the answer is Yes.
bool ShowPrinterStatus();
