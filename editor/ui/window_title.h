// The window's title: "KIRV - NAME" with the drawing's name, "KIRV - NAME *"
// while it has unsaved changes, and in the symbol picker and the rotation
// dialog the number and name of the symbol under the pointer
// ("KIRV - 23 NPN"), so that symbols can be told apart on the screen.
// Each caller passes what it knows: the files the name, the editing the
// mark, the dialogs the symbol.
#pragma once
#include <string_view>

void SetTitleDrawing(std::string_view name, bool modified);
void SetTitleModified(bool modified);
// A symbol under the pointer; a number below 1: none, the drawing's title again.
void SetTitleSymbol(int number, std::string_view name);
void ResetWindowTitle();   // as at program start ("None", unchanged)
