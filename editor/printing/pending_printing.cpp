// TEMPORARY: definitions the shell links against until the printing module
// lands. Delete each one as its real implementation arrives.
#include "editor/printing/print_menu.h"
#include "editor/printing/printer.h"

bool OpenPrinterDevice(int& errorCode) { errorCode = 0; return true; }
bool PrinterReady() { return false; }
void SetPortrait() {}
void PrintMenu() {}
