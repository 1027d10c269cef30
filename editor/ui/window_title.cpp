// The window's title from the drawing or the symbol under the pointer.
#include "editor/ui/window_title.h"

#include <string>

#include "platform/display/window_title.h"

namespace {

// Keeps the drawing's title and the symbol's side by side and rebuilds the window title from them
// at every setter call. A symbol number of 1 or more covers the drawing's title without losing it,
// so a later 0 brings back the latest name and mark.
struct TitleState {
  std::string drawing = "None";
  bool modified = false;
  int symbol = 0;
  std::string symbolName;
};
TitleState title;

void Show() {
  if (title.symbol >= 1)
    SetWindowTitle("KIRV - " + std::to_string(title.symbol) + " " + title.symbolName);
  else
    SetWindowTitle("KIRV - " + title.drawing + (title.modified ? " *" : ""));
}

}  // namespace

void SetTitleDrawing(std::string_view name, bool modified) {
  title.drawing = name;
  title.modified = modified;
  Show();
}

void SetTitleModified(bool modified) {
  title.modified = modified;
  Show();
}

void SetTitleSymbol(int number, std::string_view name) {
  title.symbol = number;
  title.symbolName = number >= 1 ? name : std::string_view();
  Show();
}

// Changes only the state; the window keeps its text until a setter runs.
void ResetWindowTitle() { title = TitleState{}; }
