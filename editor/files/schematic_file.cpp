// Loading and saving the ".krv" file (its records: editor/model/
// schematic_file.h) with their messages; the File menu, Clear, and the Quit
// menu's offer to save.
#include "editor/files/schematic_file.h"
#include <cstring>
#include <string>
#include <vector>
#include "common/file_utils.h"
#include "editor/files/file_chooser.h"
#include "editor/model/records.h"
#include "editor/model/schematic_file.h"
#include "editor/model/schematic_table.h"
#include "editor/model/symbol_library.h"
#include "editor/render/schematic_drawing.h"
#include "editor/ui/dialogs.h"
#include "editor/ui/pointer.h"
#include "editor/ui/text_prompt.h"
#include "editor/ui/window_title.h"
#include "platform/files/dos_files.h"

ShortString<255> SchematicName = "None";

void ResetSchematicFile() { SchematicName = "None"; }

namespace {

std::string FileNameOf(const ShortString<255>& name) { return name.Str() + ".krv"; }

void ShowDrawingInTitle() { SetTitleDrawing(SchematicName.View(), schematic.modified); }

}  // namespace

bool SaveSchematic() {
  PromptResult typed = TextPrompt(8, SchematicName == "None" ? std::string_view() : SchematicName.View());
  if (typed.end == PromptEnd::Esc) return false;   // no save
  if (!typed.text.Empty()) SchematicName = typed.text;
  ShowDrawingInTitle();   // the name typed is the drawing's, saved or not
  if (schematic.count == 0) {
    WaitRelease(50);
    return true;                                 // nothing to write
  }
  if (SchematicName == "None") {                 // never named, and no name typed
    MessageBox("Not saved: the drawing has no name", "Type a name of up to 8 characters");
    return false;
  }
  std::string file = FileNameOf(SchematicName);
  if (int e = DosWriteFileAtomic(file, SchematicFileBytes(schematic)); e != 0) {
    MessageBox("Could not save " + file, std::strerror(e));
    return false;
  }
  schematic.modified = false;
  ShowDrawingInTitle();
  return true;
}

bool LoadSchematic(const std::string& dosPath) {
  std::vector<uint8_t> bytes;
  if (int e = ReadTextFileBytes(dosPath, bytes); e != 0) {
    MessageBox("Could not load " + BaseName(dosPath).Str() + ".KRV", std::strerror(e));
    return false;
  }
  // A symbol the library lacks would stop the editor at the first redraw.
  const ReadStatus read = ReadSchematicFile(bytes, symbolIndex, schematic);
  if (read.ok) ShowDrawingInTitle();   // a refused file leaves the drawing and its name
  else MessageBox(read.line1, read.line2);
  return read.ok;
}

void ClearSchematic() {
  if (!ConfirmBox("Clear ?")) return;
  HidePointer();
  ClearDrawingArea();
  for (Element& e : schematic.elements) e.Clear();
  schematic.count = 0;
  schematic.modified = false;
  SchematicName = "None";
  ShowDrawingInTitle();
}

DrawingResult FileMenu() {
  HidePointer();
  ChoiceMenuItems[0] = "File";
  ChoiceMenuItems[1] = "Load";
  ChoiceMenuItems[2] = "Save";
  ChoiceMenuItems[3] = "Clear";
  ChoiceMenuItems[4] = "Cancel";
  int r = ChoiceMenu(60, 5, 4);
  if (pointer.buttonState & 2) return {};   // closed with the right button
  if (r == 1) return FileChooser("*.KRV");
  if (r == 2) SaveSchematic();
  else if (r == 3) ClearSchematic();
  return {};
}

bool QuitMenu() {
  ChoiceMenuItems[0] = "Save File?";
  ChoiceMenuItems[1] = "Save File & Quit";
  ChoiceMenuItems[2] = "Do Not Save File & Quit";
  ChoiceMenuItems[3] = "Do Not Quit";
  int r = ChoiceMenu(270, 170, 3);
  if ((r == 1 && SaveSchematic()) || r == 2) return true;
  WaitRelease(50);
  return false;
}
