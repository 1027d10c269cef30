// Writes the editor's places and script steps of tests/support/editor_harness.h
// as JSON, so that the browser test clicks where the script tests click.
#include <cstdio>
#include <string>

#include "tests/support/editor_harness.h"

namespace {

using namespace editor_run;

// Makes a JSON string: a newline becomes \n, and a quote or backslash gets a backslash before it.
// Other characters pass through as they are, so callers must not hand in other control characters.
std::string Quoted(const std::string& s) {
  std::string q = "\"";
  for (char c : s) {
    if (c == '\n') q += "\\n";
    else if (c == '"' || c == '\\') q += std::string("\\") + c;
    else q += c;
  }
  return q + "\"";
}

// A JSON array, x first: {12, 30} gives "[12, 30]".
std::string Pair(Place p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]"; }

}  // namespace

// The whole text is built in memory before the output file is opened. Exit status is 2 for a wrong
// argument count and 1 when the file cannot be opened or written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: web_places OUT.json\n", stderr);
    return 2;
  }
  // The index is cast to Bar below, so these labels must stand in the order of the enum's values.
  const char* bar[] = {"File", "Text", "Undo", "Line", "Sym", "Rot", "Print", "Info", "Help", "Quit"};
  std::string j = "{\n  \"bar\": {";
  for (int i = 0; i < 10; ++i) j += std::string(i ? ", " : "") + Quoted(bar[i]) + ": " + Pair(BarButton(static_cast<editor_run::Bar>(i)));
  j += "},\n  \"barRest\": " + Pair(kBarRest) + ",\n  \"barGap\": " + Pair(kBarGap) + ",\n";
  j += "  \"anywhere\": " + Pair(kAnywhere) + ",\n  \"helpAnywhere\": " + Pair(kHelpAnywhere) + ",\n";
  j += "  \"pickerCells\": [";
  for (int n = 0; n < 80; ++n) j += std::string(n ? ", " : "") + Pair(PickerCell(n));
  j += "],\n  \"rotation\": {";
  // Each letter is its own key, so upper and lower case give separate entries.
  const std::string order = "RrUuLlDd";
  for (size_t i = 0; i < order.size(); ++i)
    j += std::string(i ? ", " : "") + "\"" + order[i] + "\": " + Pair(RotationCell(order[i]));
  // The null fills index 0, so that chooserRows[1] is row 1 and chooserRows[26] the last.
  j += "},\n  \"chooserRows\": [null";
  for (int r = 1; r <= 26; ++r) j += ", " + Pair(ChooserRowPlace(r));
  j += "],\n  \"chooser\": {\"drive\": " + Pair(kChooserDrive) + ", \"up\": " + Pair(kChooserUp) +
       ", \"down\": " + Pair(kChooserDown) + ", \"cancel\": " + Pair(kChooserCancel) +
       ", \"aside\": " + Pair(kChooserAside) + "},\n";
  // Script steps, the way the script tests write them. A click at a place
  // is the steps of the sentinel place with its numbers replaced.
  j += "  \"steps\": {\n";
  // The two numbers differ so that x and y can be told apart when they are replaced.
  j += "    \"click\": " + Quoted(Click(Place{10001, 10002})) + ",\n";
  j += "    \"rightClick\": " + Quoted(Click(Place{10001, 10002}, "right")) + ",\n";
  j += "    \"text\": " + Quoted(TextButton()) + ",\n";
  j += "    \"sym\": " + Quoted(SymButton()) + ",\n";
  j += "    \"help\": " + Quoted(HelpButton()) + ",\n";
  j += "    \"fileLoad\": " + Quoted(FileMenu(kLoad)) + ",\n";
  j += "    \"fileSave\": " + Quoted(FileMenu(kSave)) + ",\n";
  j += "    \"fileClear\": " + Quoted(FileMenu(kClear)) + ",\n";
  j += "    \"yes\": " + Quoted(Yes()) + ",\n";
  j += "    \"no\": " + Quoted(No()) + ",\n";
  // Two steps joined into one script: the button first, then the choice.
  j += "    \"printDrawing\": " + Quoted(PrintButton() + PrintChoice(kPrintDrawing)) + ",\n";
  j += "    \"dismiss\": " + Quoted(Dismiss()) + ",\n";
  // @@TEXT@@ marks where the reader puts the answer's text.
  j += "    \"answer\": " + Quoted(Answer(0, "@@TEXT@@")) + ",\n";
  j += "    \"quit\": " + Quoted(Quit()) + "\n  }\n}\n";
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  bool ok = std::fputs(j.c_str(), out) >= 0;
  // fclose comes first in the condition, so the file is closed even after a failed fputs, and an
  // error in flushing buffered text also gives 1.
  return std::fclose(out) == 0 && ok ? 0 : 1;
}
