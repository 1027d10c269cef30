// The print job: the drawing, or the numbered catalogue of every symbol of
// the library, on landscape pages, with a progress box; Esc stops it after
// the element being printed.
#pragma once
#include <string>
#include <string_view>
#include "editor/model/records.h"

// "KIRV" (any case) prints the drawing, any other word the symbol catalogue.
void PrintJob(std::string_view printMode);
// One text or line element of the drawing, in dots on the landscape page.
void PrintTextElement(const Element& e);
void PrintLineElement(const Element& e);
// Any element as the job prints it (an erased slot prints nothing); false,
// with `problem` set, when a symbol's raster could not be printed.
bool PrintElement(const Element& e, std::string& problem);
