// The print job: the drawing, or the numbered catalogue of every symbol of
// the library, on landscape pages, with a progress box; Esc stops it after
// the element being printed.
#pragma once
#include <string_view>
#include "editor/schematic/schematic.h"

// "KIRV" (any case) prints the drawing, any other word the symbol catalogue.
void PrintJob(std::string_view printMode);
// One text or line element of the drawing, in dots on the landscape page.
void PrintTextElement(const Element& e);
void PrintLineElement(const Element& e);
