// The print job: the drawing, or the numbered catalogue of every symbol of
// the library, on landscape pages, with a progress box; Esc stops it after
// the element being printed.
#pragma once
#include <string>
#include <string_view>
#include "editor/model/records.h"

// "KIRV" (any case) prints the drawing, any other word the symbol catalogue.
void PrintJob(std::string_view printMode);
