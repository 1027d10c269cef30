// The print job's commands for a drawing, in the order the job sends them:
// the opening, the drawing's elements, the eject. The editor's Print and
// krvexport's .pcl both send them from here, so the two give the same bytes.
#pragma once
#include <string>
#include "editor/model/records.h"

// The opening of a job: the printer reset, landscape, raster graphics at
// 300 dots to the inch and the soft font selected; a failure remembered
// from before is cleared first.
void SendJobOpening();

// What the job does around each element: `before` with the element's
// number and the count, `goOn` after it (false stops the job after that
// element, as Esc does). Either may be null.
struct DrawingSteps {
  void* context = nullptr;
  void (*before)(void* context, int element, int count) = nullptr;
  bool (*goOn)(void* context) = nullptr;
};
// The drawing's elements in order, as the job prints them. False at the
// first element that cannot be printed (a symbol's raster: `failedElement`
// its number, `problem` why) or when the channel refused its bytes
// (`failedElement` 0). The caller holds the raster job open around it.
bool SendDrawingElements(const DrawingSteps& steps, std::string& problem, int& failedElement);

// One element as the job prints it (an erased slot prints nothing); false,
// with `problem` set, when a symbol's raster could not be printed.
bool PrintElement(const Element& e, std::string& problem);

// The page comes out: the reset that "Eject ?" answered Yes sends.
void SendJobEject();
