// The printer channel and the PCL command layer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

enum class PrinterStatus { Ok, NoPaper, OffLine, Busy, Problem };

// Opens "LPT1" at start-up; false with errorCode set when it cannot be opened.
bool OpenPrinterDevice(int& errorCode);
bool PrinterReady();
void SetPortrait();
