// The window's title through a headless session (KIRV_TITLE_LOG): the
// drawing's name, the mark of unsaved changes, and in the symbol picker and
// the rotation dialog the number and name of the symbol under the pointer.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/editor_harness.h"
#include "tests/support/program_runner.h"

namespace {

using namespace editor_run;

// Three symbols, so the picker's first page has cells with and without one.
const std::vector<RunFile> kThreeSymbols = {
    {"sym_scr.idx", "R1  RES\r\nQ1  NPN\r\nC1  CAP\r\n"},
    {"RES.scr", "10  5\r\nL-10  0 10  0\r\n"},
    {"NPN.scr", "10 10\r\nL  0-10  0 10\r\n"},
    {"CAP.scr", "10  5\r\nL -2 -5 -2  5\r\n"},
};

// The titles in the order the window showed them.
std::vector<std::string> Titles(const RunResult& run) {
  std::vector<std::string> titles;
  std::istringstream in(run.ReadFile("titles.log"));
  std::string line;
  while (std::getline(in, line)) {
    size_t space = line.find(' ');
    titles.push_back(space == std::string::npos ? line : line.substr(space + 1));
  }
  return titles;
}

std::string Over(Place p) { return MoveTo(p) + "wait 300\n"; }

TEST(WindowTitle, NamesTheDrawingItsChangesAndTheSymbolUnderThePointer) {
  RunResult run = RunBareKirv(
      "wait 1000\n" +
          PlaceText("R1", 400, 300) +                      // a change: the mark
          SaveAs(0, "AMP") +                               // the name, saved
          SymButton() + "wait 300\n" +
          Over(PickerCell(1)) + Over(PickerCell(5)) +      // a symbol, an empty cell
          Click(PickerCell(2)) + "wait 500\n" +            // the rotation dialog
          Click(RotationCell('R')) + "wait 500\n" +
          Click(400, 200) + "wait 500\n" +                 // placed: the mark again
          Press(Bar::Rot) + "wait 500\n" +                 // the rotation dialog alone
          Click(RotationCell('U'), "right") + "wait 500\n" +
          FileMenu(kClear) + Yes() + "wait 500\n" +        // no drawing, no name
          Load() + "wait 500\n" + "end\n",
      kThreeSymbols, {{"KIRV_TITLE_LOG", "titles.log"}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> expected = {
      "KIRV - None",   "KIRV - None *", "KIRV - AMP *", "KIRV - AMP",  "KIRV - 2 NPN", "KIRV - AMP",
      "KIRV - 3 CAP",  "KIRV - AMP",    "KIRV - AMP *", "KIRV - 3 CAP", "KIRV - AMP *", "KIRV - None",
      "KIRV - AMP",
  };
  EXPECT_EQ(Titles(run), expected);
}

}  // namespace
