// Start-up and shut-down of the editor: the checks of its surroundings,
// the graphics screen and mouse, the blocks kept for the whole run, and
// ExitEditor, the one orderly way out.
#include <cstdio>
#include <string>

#include "common/beeps.h"
#include "common/file_utils.h"
#include "editor/files/colour_settings.h"
#include "editor/files/file_chooser.h"
#include "editor/files/schematic_file.h"
#include "editor/printing/printer.h"
#include "editor/printing/symbol_raster.h"
#include "editor/schematic/schematic.h"
#include "editor/schematic/symbol_library.h"
#include "editor/shell/editor_main.h"
#include "editor/ui/colours.h"
#include "editor/ui/command_bar.h"
#include "editor/ui/dialogs.h"
#include "editor/ui/pointer.h"
#include "editor/ui/timed_wait.h"
#include "editor/ui/window_title.h"
#include "platform/files/dos_files.h"
#include "platform/graphics/graphics.h"
#include "platform/platform.h"
#include "platform/textscreen/text_screen.h"
#include "platform/clock/timer.h"

constexpr uint8_t kTextAttribute = 7;   // light grey on black

// A stop written on the graphics screen also goes to the error stream, so
// that a person at a terminal sees why the editor did not start.
static void ReportStop(const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }

// The mouse is not in use yet, so only a key answers. The key comes from
// the text screen, which is the terminal when no window could be opened.
static void AskAboutMissingIndex() {
  TextScreenClear();
  LowBeep();
  TextScreenWrite(28, 10, kTextAttribute, "No SYM_SCR.IDX file");
  TextScreenGotoXY(1, 11);
  TextScreenWrite(32, 12, kTextAttribute, "Continue (Y/N)? ");
  TextScreenGotoXY(48, 12);
  FlushKeyboard();
  int key = TextScreenReadKey();
  pointer.lastKey = static_cast<uint8_t>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
  if (pointer.lastKey != 'Y') EndProgram(0);
}

static void ReservePictures() {
  ReservePicture(dialogSaveArea, 261, 171);
  ReservePicture(currentItem.cursorImage, 105, 105);
  ReservePicture(placementCursor.background, 105, 105);
  ReservePicture(pointer.background, kSpriteWidth, kSpriteHeight);
}

// The outline table's block, kept for the whole run: made when the program
// is built, its memory is taken only as the library's lines fill it (a
// fifth of it for the bundled library), where a new block of it was
// cleared whole.
static constinit OutlineTable outlineBlock;

static void AllocateBlocks() {
  outlineTable = &outlineBlock;
  ReservePictures();
}

void ResetEditor() {
  ResetPointerState();
  ResetWindowTitle();
  ResetDialogs();
  ResetColourRoles();
  ResetSchematicTable();
  ResetSchematicState();
  ResetSymbolLibrary();
  ResetSchematicFile();
  ResetFileChooser();
  ResetPrinterDevice();
  EndRasterJob();
  ReservePictures();
}

static void FreeBlocks() {
  outlineTable = nullptr;
  dialogSaveArea = Picture();
  currentItem.cursorImage = Picture();
  placementCursor.background = Picture();
  pointer.background = Picture();
}

int EditorProgram() {
  PlatformStart("sdl");
  return RunEditor();
}

int RunEditor() {
  // The headless editor takes its mouse and keys from the script; without
  // one it could only stop at the mouse check, so it stops before it starts.
  if (HeadlessWithoutScript()) {
    ReportStop("KIRV_SCRIPT: a headless run (KIRV_DISPLAY=headless) needs a script of mouse and key commands");
    EndProgram(2);
  }

  // 1. The services.
  TextScreenInit();
  SetTextMode();   // a DOS program starts on the text screen
  DosFilesInit();
  // A printer that cannot be opened now reads as off line; printing opens
  // it again and tells why when it still cannot be.
  int printerError = 0;
  OpenPrinterDevice(printerError);
  InitKeyOrMouseReader();
  pointer.mousePresent = false;
  pointer.pointerShown = false;

  // 2. Names and directories.
  TextScreenClear();
  SchematicName = "None";
  RecordStartDirectory();
  NoSound();

  // 3. The symbol index.
  if (!FileExists("sym_scr.idx")) AskAboutMissingIndex();

  // 4. An empty drawing.
  currentItem.placementActive = false;
  schematic.count = 0;
  schematic.modified = false;
  currentItem.symbolNumber = 0;
  symbolIndex.count = 0;
  pointer.pointerShown = false;
  SetTitleDrawing(SchematicName.View(), schematic.modified);   // the window opens with it

  // 5. The graphics screen.
  if (!OpenGraphics()) {
    LowBeep();
    std::string message = std::string("Graphics error:") + GraphicsError();
    TextScreenPrint(message + "\n");   // the text screen is the terminal now
    EndProgram(0);
  }

  // 7. The mouse.
  if (!ResetMouse()) {
    LowBeep();
    ClearScreen(0);
    ConsoleGotoXY(1, 1);
    ConsoleWrite("Sorry....  Mouse Needed");
    ReportStop("Sorry....  Mouse Needed");
    TimedWait(5000);
    EndProgram(0);
  }

  // 8. The blocks kept for the whole run, and the drawing state.
  SetFont(Font::Stroked, 4);
  AllocateBlocks();
  outlineTable->total = 0;
  SetColour(15);
  SetLineThickness(1);
  SetFont(Font::Bitmap8x8, 1);

  // 9.-11. The symbol library and the colours.
  if (const LibraryBuild built = BuildSymbolTable(); built.stop) {
    if (built.error != 0) RuntimeError(built.error);
    EndProgram(0);
  }
  SetMouseLimits(0, 628, 0, 464);
  SetLineThickness(1);
  if (FileExists("kirv.cfg")) {
    if (int error = ApplyColourConfig(true); error != 0) RuntimeError(error);
  } else {
    DefaultColours();
  }

  // 12. The screen, with the readout at 320, 100.
  pointer.spriteX = 320;
  pointer.spriteY = 100;
  ResetScreen();

  // 13. The mouse in place.
  pointer.spriteX = 420;
  pointer.spriteY = 200;
  SetMousePosition(420, 200);
  SetMouseLimits(310, 320, 90, 100);
  SetMouseLimits(0, 628, 0, 464);
  pointer.spriteX = 320;
  pointer.spriteY = 100;
  SetMousePosition(320, 100);

  // 14. The placement cursor's starting background.
  currentItem.cursorWidth = 56;
  ReadMouse(pointer.buttonState, pointer.pointerX, pointer.pointerY);
  SetColour(15);
  placementCursor.x = pointer.pointerX;
  placementCursor.y = pointer.pointerY;
  GetImage(placementCursor.x, placementCursor.y, placementCursor.x + currentItem.cursorWidth,
           placementCursor.y + 56, placementCursor.background);

  MainLoop();
  return 0;
}

void ExitEditor() {
  HidePointer();
  CloseGraphics();
  int error = DosChangeDirectory(startDirectory.Str());
  if (error != 0) RuntimeError(error);
  FreeBlocks();
  if (PrinterReady()) SetPortrait();
  std::string failed1, failed2;
  if (!EndPrinterJob(failed1, failed2)) ReportStop(failed1 + ": " + failed2);
  EndProgram(0);
}
