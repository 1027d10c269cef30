// The main loop: the arrow pointer in the command bar and in pointer mode,
// the placement cursor on the 4-pixel grid in placement mode, and the
// command table of the bar.
#include <cstdlib>

#include "common/file_utils.h"
#include "editor/files/colour_editor.h"
#include "editor/files/colour_settings.h"
#include "editor/files/help_viewer.h"
#include "editor/files/schematic_file.h"
#include "editor/printing/print_menu.h"
#include "editor/schematic/line_tool.h"
#include "editor/schematic/picker.h"
#include "editor/schematic/schematic.h"
#include "editor/shell/editor_main.h"
#include "editor/ui/command_bar.h"
#include "editor/ui/dialogs.h"
#include "editor/ui/pointer.h"
#include "editor/ui/text_prompt.h"

constexpr int kBarRows = 32;      // rows 0..31 belong to the command bar
constexpr int kCursorHeight = 56;

// The click ranges are fixed numbers, 46 pixels wide at a pitch of 55 from
// x = 70; they do not follow the drawn buttons.
static bool InRange(int x, int first) { return x >= first && x <= first + 45; }

// A drawing that names a symbol the library lacks cannot be shown: its
// warning under what the redraw drew, then the exit.
static void EndOnMissingSymbol(const DrawingResult& drawn) {
  if (drawn.complete) return;
  ShowMissingSymbol(drawn.missingSymbol.View());
  ExitEditor();
}

static DrawingResult RotateCommand() {
  RotationDialog();
  ResetScreen();
  if (const DrawingResult drawn = RedrawSchematic(); !drawn.complete) return drawn;
  CentrePointer();
  return {};
}

// The graphics screen comes back from text mode with its standard
// registers: the colour roles again from the settings file.
static void ReprogramColours() {
  if (FileExists("kirv.cfg")) ApplyColourConfig(false);
  else DefaultColours();
}

// A label typed at the Text button becomes the item to place, its picture
// the text as the prompt's field showed it; an empty one places nothing.
static void TextCommand() {
  PromptResult typed = TextPrompt(12, "", &currentItem.cursorImage);
  if (typed.end == PromptEnd::Esc) return;
  if (typed.text.Empty()) {
    currentItem.placementActive = false;
    currentItem.itemText.Clear();
    return;
  }
  currentItem.cursorWidth = static_cast<int16_t>(PromptTextWidth(typed.text.Length()));
  currentItem.symbolNumber = 0;
  currentItem.placementActive = true;
  currentItem.itemText = typed.text;
}

static void InfoCommand() {
  currentItem.placementActive = false;
  InfoScreen(SchematicName.View(), schematic.count);
  ErrorBeep();
  WaitRelease(50);
}

static void QuitCommand() {
  if (!ConfirmBox("Quit ?")) return;
  if (!schematic.modified || QuitMenu()) ExitEditor();
}

// The commands that redraw the drawing hand back the redraw's result.
static DrawingResult Command(int x, int y, int buttons) {
  if (x == 0 && y == 0) return ColourEditor();
  if (InRange(x, 70)) return FileMenu();
  if (InRange(x, 125)) TextCommand();
  else if (InRange(x, 180)) return UndoLast();
  else if (InRange(x, 235)) { if (buttons == 1) LineTool(); else return LineEraser(); }
  else if (InRange(x, 290)) return SymbolPicker(ReprogramColours);
  else if (InRange(x, 345)) return RotateCommand();
  else if (InRange(x, 400)) return PrintMenu();
  else if (InRange(x, 455)) InfoCommand();
  else if (InRange(x, 510)) return HelpViewer();
  else if (InRange(x, 565)) QuitCommand();
  return {};
}

void RunCommandBarCommand(int x, int y, int buttons) { EndOnMissingSymbol(Command(x, y, buttons)); }

static void SaveCursorBackground(int x, int y) {
  GetImage(x, y, x + currentItem.cursorWidth, y + kCursorHeight, placementCursor.background);
}

// Moves the arrow to the last reading when it differs from the sprite.
static void FollowWithArrow() {
  if (pointer.pointerX == pointer.spriteX && pointer.pointerY == pointer.spriteY) return;
  MovePointer(pointer.pointerX, pointer.pointerY, pointer.spriteX, pointer.spriteY, PointerShape::Arrow);
  pointer.spriteX = pointer.pointerX;
  pointer.spriteY = pointer.pointerY;
  ShowCoordinates(pointer.spriteX, pointer.spriteY);
}

static void CommandBarLoop() {
  pointer.buttonState = 0;
  while (pointer.pointerY < kBarRows && pointer.buttonState == 0) {
    ReadMouse(pointer.buttonState, pointer.pointerX, pointer.pointerY);
    FollowWithArrow();
    if (pointer.buttonState != 0) {
      WaitRelease(50);
      HidePointer();
      RunCommandBarCommand(pointer.pointerX, pointer.pointerY, pointer.buttonState);
      // The command may have redrawn the screen under the placement cursor.
      SaveCursorBackground(placementCursor.x, placementCursor.y);
    }
  }
}

static void PointerModeLoop() {
  SetMouseLimits(0, 628, 0, 464);   // the 12x16 sprite stays on the screen
  ShowPointer(PointerShape::Arrow);
  pointer.buttonState = 0;
  while (pointer.pointerY > kBarRows - 1 && pointer.buttonState == 0 && !currentItem.placementActive) {
    ReadMouse(pointer.buttonState, pointer.pointerX, pointer.pointerY);
    FollowWithArrow();
  }
  HidePointer();
}

static void PlacementModeLoop() {
  SetMouseLimits(0, 639 - currentItem.cursorWidth, 0, 479);
  do {
    int16_t rx = pointer.pointerX, ry = pointer.pointerY;
    ReadMouse(pointer.buttonState, rx, ry);
    // The cursor follows only a move of more than 3 pixels from where it was drawn.
    if (std::abs(placementCursor.y - ry) > 3 || std::abs(placementCursor.x - rx) > 3) {
      pointer.pointerX = static_cast<int16_t>(rx / 4 * 4);
      pointer.pointerY = static_cast<int16_t>(ry / 4 * 4);
      PutImage(placementCursor.x, placementCursor.y, placementCursor.background, PutMode::Copy);
      SaveCursorBackground(pointer.pointerX, pointer.pointerY);
      PutImage(pointer.pointerX, pointer.pointerY, currentItem.cursorImage, PutMode::Or);
      placementCursor.x = pointer.pointerX;
      placementCursor.y = pointer.pointerY;
      ShowCoordinates(placementCursor.x, placementCursor.y);
    }
    if (pointer.buttonState == 1)
      PlaceCurrentItem(pointer.pointerX, pointer.pointerY);
    else if (pointer.buttonState == 2 && schematic.count > 0)
      EndOnMissingSymbol(EraseAtPointer(pointer.pointerX, pointer.pointerY));
  } while (pointer.pointerY >= kBarRows);
  PutImage(placementCursor.x, placementCursor.y, placementCursor.background, PutMode::Copy);
  ShowPointer(PointerShape::Arrow);
}

void MainLoop() {
  for (;;) {
    if (!currentItem.placementActive) ShowPointer(PointerShape::Arrow);
    CommandBarLoop();
    HidePointer();
    if (!currentItem.placementActive)
      PointerModeLoop();
    else
      PlacementModeLoop();
  }
}
