// A drawing that names a symbol the library lacks cannot be redrawn. The
// redraw stops at that record, every command hands its result up, and the
// main loop shows the warning under what was drawn and ends the editor as
// Quit does. Nothing the editor loads holds such a record (the loader
// refuses it), so the test writes one into the drawing itself; the end runs
// in a child process of its own.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "editor/files/file_chooser.h"
#include "editor/model/records.h"
#include "editor/model/schematic_table.h"
#include "editor/model/symbol_library.h"
#include "tests/common/child_process.h"
#include "tests/editor_shell/shell_fixture.h"
#include "tests/support/editor_harness.h"
#include "tests/support/png_image.h"

namespace {

using namespace editor_run;

TEST_F(ShellTest, ARedrawThatMeetsAMissingSymbolShowsTheWarningAndEnds) {
  char dir[] = "/tmp/kirv-missing-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string shot = std::string(dir) + "/warning.png";
  // The warning waits for a key; the snap comes while it waits.
  StartShell(kNoon, "wait 1500\nsnap " + shot + "\nwait 500\nkey x\n");
  symbolIndex.count = 0;   // a library without GONE
  AppendElement(TextRecord(100, 100, "BEFORE"));
  AppendElement(SymbolRecord("GONE", 'R', 200, 200));
  AppendElement(TextRecord(100, 300, "AFTER"));
  AppendElement(TextRecord(100, 400, "UNDONE"));
  RecordStartDirectory();   // where the exit goes back to

  const int code = RunInChild([] {
    toneLogFile[0] = '\0';   // the child's exit must leave this process's tone log in place
    RunCommandBarCommand(BarButton(Bar::Undo).x, BarButton(Bar::Undo).y, 1);
    _exit(99);               // the command came back: the editor did not end
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(CountTones(500), 1) << "the warning's low beep";

  PngImage warning = ReadPng(shot);
  ASSERT_TRUE(warning.ok()) << warning.error;
  EXPECT_TEXT(warning, 150, 420, "WARNING -- Could not find file >  GONE.scr", kYellow);
  EXPECT_TEXT(warning, 200, 440, "Program Halted -- Please Correct", kYellow);
  EXPECT_TEXT(warning, 250, 465, "(Any Key to Quit)", kLightCyan);
  // The records before the missing symbol are drawn, none after it.
  EXPECT_GT(CountColour(warning, 100, 95, 140, 110, kWhite), 0) << "BEFORE";
  EXPECT_EQ(CountColour(warning, 100, 295, 140, 310, kWhite), 0) << "AFTER";
  EXPECT_EQ(std::system(("rm -rf '" + std::string(dir) + "'").c_str()), 0);
}

}  // namespace
