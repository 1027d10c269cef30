// The "LPT1" channel: a byte sink chosen by KIRV_PRINTER (a capture file,
// default LPT1.PCL in the start directory; "|COMMAND" piped to a command;
// a character device; pdf:FILE or png:PATTERN rendered by our PCL
// interpreter). Bytes go out unchanged, in order, at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Opens the channel; on failure returns false and sets errorCode (errno).
bool PrinterPortOpen(int& errorCode);
// Writes all bytes; false (with errno in errorCode) when the sink refuses.
bool PrinterPortWrite(const uint8_t* bytes, size_t count, int& errorCode);
// The BIOS status byte: KIRV_PRINTER_STATUS=0xNN when set; 0x90 for a file
// or pipe that is open; from the device for a parallel port.
uint8_t PrinterPortStatus();
// Flushes and closes (renders the pages of pdf:/png: sinks).
void PrinterPortClose();
