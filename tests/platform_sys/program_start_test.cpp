// The start and the end of the programs as a user meets them: the display
// that KIRV_DISPLAY names (read once, at the start), and the shut-down of
// the printer at every end, the headless script's own ends included.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/paths.h"
#include "tests/support/program_runner.h"

namespace {

// A display nobody knows stops each program before it does anything.
TEST(ProgramStart, AnUnknownDisplayStopsEveryProgram) {
  for (const char* program : {"kirvanto", "SYMRAST", "install"}) {
    SCOPED_TRACE(program);
    RunRequest r;
    r.program = DistPath(program);
    r.withDist = true;
    r.env = {{"KIRV_DISPLAY", "bogus"}};
    RunResult run = RunProgram(r);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("KIRV_DISPLAY: unknown display \"bogus\" (sdl or headless)"), std::string::npos)
        << run.err;
  }
}

// A malformed script stops the editor before it starts even when no display
// is named (the editor's own default is the window).
TEST(ProgramStart, AMalformedScriptStopsTheEditorWithoutADisplaySetting) {
  RunResult run = RunEditor("wait 5\nclick sideways\n", {}, {{"KIRV_DISPLAY", ""}});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("line 2"), std::string::npos) << run.err;
  EXPECT_FALSE(run.Exists("LPT1.PCL"));   // not even the printer was opened
}

// The script's `end` and its running out end the editor as its Quit does:
// the printer is shut down, so a PDF printer leaves its PDF (a blank page
// when nothing was printed).
TEST(ProgramStart, TheScriptsEndsShutThePrinterDown) {
  struct Case { const char* what; const char* script; int exitCode; };
  for (const Case& c : {Case{"end", "wait 500\nend\n", 0}, Case{"ran out", "wait 500\n", 3}}) {
    SCOPED_TRACE(c.what);
    RunResult run = RunEditor(c.script, {}, {{"KIRV_PRINTER", "pdf:out.pdf"}});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.ReadFile("out.pdf").rfind("%PDF-", 0), 0u) << run.err;
  }
}

}  // namespace
