// The "LPT1" channel: a byte sink chosen by KIRV_PRINTER (a capture file,
// default LPT1.PCL in the start directory; "|COMMAND" piped to a command;
// a character device; pdf:FILE or png:PATTERN rendered by our PCL
// interpreter). Bytes go out unchanged and in order: the channel holds them
// and hands them to the sink in large blocks, at the latest at the end of
// each job, before each status query and when the channel closes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Opens the channel; on failure returns false and sets errorCode (errno).
bool PrinterPortOpen(int& errorCode);
// The printer as the user named it in KIRV_PRINTER (LPT1.PCL by default).
std::string PrinterPortName();
// Takes all bytes; false (with errno in errorCode) when the sink refused
// bytes of this job, now or at an earlier hand-over: the job's later bytes
// are dropped then, until PrinterPortEndJob.
bool PrinterPortWrite(const uint8_t* bytes, size_t count, int& errorCode);
// Hands the held bytes to the sink now; false with errno as PrinterPortWrite.
bool PrinterPortFlush(int& errorCode);
// The BIOS status byte: 0x00 (off line) while the channel is not open;
// otherwise KIRV_PRINTER_STATUS=0xNN when set; 0x90 for a file or pipe;
// from the device for a parallel port.
uint8_t PrinterPortStatus();

// The end of one printing job: the held bytes go out (a refusal there is
// the job's failed write, which PrinterPortFlush tells before the end). A
// |COMMAND printer's command gets the end of its input and is waited for
// (the next write starts it again); a pdf: or png: printer writes its pages
// (PrinterSink::endJob); a capture file or device has nothing more to do.
// `detail` says what went wrong.
enum class PrinterJobEnd { Done, CommandFailed, OutputFailed };
PrinterJobEnd PrinterPortEndJob(std::string& detail);

// Hands over the held bytes, ends the last job and closes the channel.
void PrinterPortClose();
