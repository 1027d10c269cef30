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
// The printer as the user named it in KIRV_PRINTER (LPT1.PCL by default).
std::string PrinterPortName();
// Writes all bytes; false (with errno in errorCode) when the sink refuses.
bool PrinterPortWrite(const uint8_t* bytes, size_t count, int& errorCode);
// The BIOS status byte: 0x00 (off line) while the channel is not open;
// otherwise KIRV_PRINTER_STATUS=0xNN when set; 0x90 for a file or pipe;
// from the device for a parallel port.
uint8_t PrinterPortStatus();

// The end of one printing job. A |COMMAND printer's command gets the end of
// its input and is waited for (the next write starts it again); a pdf: or
// png: printer writes every page of the session so far; a capture file or
// device has nothing held back. `detail` says what went wrong.
enum class PrinterJobEnd { Done, CommandFailed, OutputFailed };
PrinterJobEnd PrinterPortEndJob(std::string& detail);

// Ends the last job and closes the channel.
void PrinterPortClose();
