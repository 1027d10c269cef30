// The ".krv" file: one Element per line, CR LF, erased slots left out; the
// File menu, Clear, and the Quit menu's offer to save.
#include "editor/files/schematic_file.h"
#include <cstring>
#include <string>
#include <vector>
#include "common/file_utils.h"
#include "editor/files/file_chooser.h"
#include "editor/schematic/element_records.h"
#include "editor/schematic/schematic.h"
#include "editor/schematic/symbol_library.h"
#include "editor/ui/dialogs.h"
#include "editor/shell/editor_main.h"
#include "editor/ui/pointer.h"
#include "editor/ui/text_prompt.h"
#include "platform/files/dos_files.h"

ShortString<255> SchematicName = "None";

void ResetSchematicFile() { SchematicName = "None"; }

namespace {

// Element lines read back: one more than a drawing can hold tells a file
// that is too long.
Element loadBuffer[kMaxElements + 1];

std::string FileNameOf(const ShortString<255>& name) { return name.Str() + ".krv"; }

// The redraw looks a placed symbol up by the same exact name.
bool SymbolKnown(std::string_view name) {
  for (int16_t k = 1; k <= symbolIndex.count; ++k)
    if (SymbolNameOf(k) == name) return true;
  return false;
}

}  // namespace

std::vector<uint8_t> SchematicFileBytes() {
  std::vector<uint8_t> bytes;
  for (int i = 1; i <= schematic.count; ++i) {
    const Element& e = schematic.elements[i];
    if (ElementKind(e) == ElementKindValue::Erased) continue;
    bytes.insert(bytes.end(), e.chars, e.chars + e.Length());
    bytes.push_back(13);
    bytes.push_back(10);
  }
  return bytes;
}

bool SaveSchematic() {
  PromptResult typed = TextPrompt(8, SchematicName == "None" ? std::string_view() : SchematicName.View());
  if (typed.end == PromptEnd::Esc) return false;   // no save
  if (!typed.text.Empty()) SchematicName = typed.text;
  if (schematic.count == 0) {
    WaitRelease(50);
    return true;                                 // nothing to write
  }
  if (SchematicName == "None") {                 // never named, and no name typed
    MessageBox("Not saved: the drawing has no name", "Type a name of up to 8 characters");
    return false;
  }
  std::string file = FileNameOf(SchematicName);
  if (int e = DosWriteFileAtomic(file, SchematicFileBytes()); e != 0) {
    MessageBox("Could not save " + file, std::strerror(e));
    return false;
  }
  schematic.modified = false;
  return true;
}

bool LoadSchematic(const std::string& dosPath) {
  int count = 0;
  bool truncated = false;
  int e = ReadTextLines(dosPath, 22, loadBuffer, kMaxElements, count, truncated);
  if (e != 0) {
    MessageBox("Could not load " + BaseName(dosPath).Str() + ".KRV", std::strerror(e));
    return false;
  }
  if (truncated) {
    MessageBox("Not loaded: the file holds more than 500 lines", "The drawing is unchanged");
    return false;
  }
  // A symbol the library lacks would stop the editor at the first redraw.
  for (int i = 0; i < count; ++i) {
    if (ElementKind(loadBuffer[i]) != ElementKindValue::Symbol) continue;
    ShortString<15> name = RecordSymbolName(loadBuffer[i]);
    if (!SymbolKnown(name.View())) {
      MessageBox("Not loaded: unknown symbol " + name.Str(), "in line " + std::to_string(i + 1));
      return false;
    }
  }
  for (int i = 0; i < count; ++i) schematic.elements[i + 1] = loadBuffer[i];
  schematic.count = static_cast<int16_t>(count);
  schematic.modified = false;
  return true;
}

void ClearSchematic() {
  if (!ConfirmBox("Clear ?")) return;
  ClearDrawingArea();
  for (Element& e : schematic.elements) e.Clear();
  schematic.count = 0;
  schematic.modified = false;
  SchematicName = "None";
}

void FileMenu() {
  HidePointer();
  ChoiceMenuItems[0] = "File";
  ChoiceMenuItems[1] = "Load";
  ChoiceMenuItems[2] = "Save";
  ChoiceMenuItems[3] = "Clear";
  ChoiceMenuItems[4] = "Cancel";
  int r = ChoiceMenu(60, 5, 4);
  if (pointer.buttonState & 2) return;   // closed with the right button
  if (r == 1) FileChooser("*.KRV");
  else if (r == 2) SaveSchematic();
  else if (r == 3) ClearSchematic();
}

void QuitMenu() {
  ChoiceMenuItems[0] = "Save File?";
  ChoiceMenuItems[1] = "Save File & Quit";
  ChoiceMenuItems[2] = "Do Not Save File & Quit";
  ChoiceMenuItems[3] = "Do Not Quit";
  int r = ChoiceMenu(270, 170, 3);
  if (r == 1 && SaveSchematic()) ExitEditor();
  if (r == 2) ExitEditor();
  WaitRelease(50);
}
