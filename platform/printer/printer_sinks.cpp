// The sink kinds that a KIRV_PRINTER prefix selects. Add a kind here.
#include "platform/printer/printer_sinks.h"

const PrinterSink* const kPrinterSinks[] = {
    &kPipeSink,
    &kPdfSink,
    &kPngSink,
};
const int kPrinterSinkCount = int(sizeof kPrinterSinks / sizeof kPrinterSinks[0]);
