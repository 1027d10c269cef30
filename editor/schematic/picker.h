// The symbol picker, the rotation dialog and the element listing.
#pragma once
void SymbolPicker();
void RotationDialog();
void ElementListing();
