// Printers that cannot be opened and printer commands, driven through the
// real editor: the editor starts all the same, printing says why it cannot,
// each job reaches a |COMMAND printer as one run of the command, and a
// command that fails is reported.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/editor_harness.h"
#include "tests/support/paths.h"
#include "tests/support/png_image.h"
#include "tests/support/program_runner.h"

namespace {

using namespace editor_run;

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// The single element is why ExpectDrawingKept looks for a count of "1", and its text is what kJob
// ends with, so a change here needs both to follow.
const std::string kDrawing = Lines({"T  40 100 HI          "});
// What printing kDrawing sends, the eject included.
const std::string kJob = "\x1b" "E\x1b&l1O\x1b*t300R\x1b(8U\x1b(s0p16.66h8.5v0s0b0T\x1b(1060X\x1b*p754X\x1b*p663YHI\x1b" "E";

// The Info panel's element count: the drawing is still the loaded one.
void ExpectDrawingKept(const RunResult& run) { EXPECT_TEXT(Shot(run, "info.png"), 365, 245, "1", kYellow); }

// A plain path and a pdf: path both lie in a directory that does not exist, so either open fails
// with the same reason. The font download follows the drawing in the same run to show that one
// refusal does not stop the next from being reported.
TEST(PrinterSinkRun, APrinterThatCannotBeOpenedIsReportedWhenPrintingAndTheEditorGoesOn) {
  const struct { std::string setting, reason; } cases[] = {
      {"/nonexistent/x.pcl", "No such file or directory"},
      {"pdf:/nonexistent/x.pdf", "No such file or directory"},
  };
  for (const auto& c : cases) {
    // The print menu is still up after a font download, so the script cancels it before opening
    // Info; after a printed drawing no cancel is needed.
    RunResult run = RunKirv(Load() + PrintButton() + PrintChoice(kPrintDrawing) + "wait 500\n" + Snap("print.png") + Dismiss() +
                                PrintButton() + PrintChoice(kDownloadFont) + "wait 500\n" + Snap("font.png") + Dismiss() + PrintChoice(kPrintCancel) +
                                "wait 300\n" + Info() + Quit(),
                            {{"AMP.krv", kDrawing}}, {{"KIRV_PRINTER", c.setting}});
    EXPECT_EQ(run.exitCode, 0) << c.setting << run.out << run.err;
    EXPECT_EQ((run.out + run.err).find("Runtime error"), std::string::npos) << run.out << run.err;
    ExpectMessage(Shot(run, "print.png"), "Cannot open the printer " + c.setting, c.reason);
    ExpectMessage(Shot(run, "font.png"), "Cannot open the printer " + c.setting, c.reason);
    EXPECT_GE(CountTones(run, 500), 2) << c.setting;   // a low beep with each
    ExpectDrawingKept(run);
  }
}

TEST(PrinterSinkRun, TheDefaultCaptureFileInAReadOnlyStartDirectory) {
  auto made = MakeWorkspace({{"AMP.krv", kDrawing}});
  // A sibling of the start directory, not a part of it: the tone log needs a place that stays
  // writable, and the test has to remove it itself at the end.
  const std::string outside = made->path + ".out";
  std::filesystem::create_directory(outside);
  // Mode 0555 lets the editor read AMP.krv but create nothing beside it. The refusal depends on
  // running as an ordinary user, since root is not held by these bits.
  ASSERT_EQ(chmod(made->path.c_str(), 0555), 0);
  RunResult run = RunKirv(Load() + PrintButton() + PrintChoice(kPrintDrawing) + "wait 500\n" + Snap("print.png") + Dismiss() +
                              Info() + Quit(),
                          {}, {{"KIRV_TONE_LOG", outside + "/tones.log"}}, made->path);
  // Given back before the first check, because entries cannot be deleted from a directory without
  // write permission.
  chmod(made->path.c_str(), 0755);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  ExpectMessage(Shot(run, "print.png"), "Cannot open the printer LPT1.PCL", "Permission denied");
  EXPECT_GE(CountTonesIn(ReadWholeFile(outside + "/tones.log"), 500), 1);
  ExpectDrawingKept(run);
  EXPECT_FALSE(run.Exists("LPT1.PCL"));   // and the quit sent nothing
  std::filesystem::remove_all(outside);
}

// Each run of the command writes the next numbered file; the first run fails.
std::string NumberedJobs(const std::string& dir) {
  // The count is taken before cat creates its file, so the first run sees n=0, writes job-0.pcl
  // and ends with status 1 from the test; the next sees n=1, writes job-1.pcl and succeeds. The
  // directory must start empty and hold nothing else, or the numbers shift.
  return "|n=$(ls '" + dir + "' | wc -l); cat > '" + dir + "'/job-$n.pcl; test $n -gt 0";
}

TEST(PrinterSinkRun, EveryJobIsOneRunOfThePrinterCommandAndAFailedRunIsReported) {
  auto own = MakeOwnDirectory();
  const std::string jobs = own->path;
  std::string font = ReadWholeFile(DistPath("cour07f0.sfl"));
  RunResult run = RunKirv(Load() + PrintButton() + PrintChoice(kPrintDrawing) + "wait 1000\n" + Yes() + "wait 300\n" +
                              Snap("first.png") + Dismiss() + PrintButton() + PrintChoice(kPrintDrawing) + "wait 1000\n" + Yes() +
                              "wait 300\n" + Snap("second.png") + PrintButton() + PrintChoice(kDownloadFont) + "wait 1500\n" +
                              PrintChoice(kPrintCancel) + "wait 300\n" + Info() + Quit(),
                          {{"AMP.krv", kDrawing}}, {{"KIRV_PRINTER", NumberedJobs(jobs)}});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  ExpectMessage(Shot(run, "first.png"), "The printer command failed", "exit status 1");
  EXPECT_FALSE(MessageBoxShown(Shot(run, "second.png")));
  ExpectDrawingKept(run);
  EXPECT_EQ(ReadWholeFile(jobs + "/job-0.pcl"), kJob);
  // Equal to the first job: the failed run neither added bytes to the next one nor took any from
  // it.
  EXPECT_EQ(ReadWholeFile(jobs + "/job-1.pcl"), kJob);
  EXPECT_EQ(ReadWholeFile(jobs + "/job-2.pcl"), "\x1b*c1060D" + font + "\x1b*c1060D\x1b*c5F");
  EXPECT_EQ(ReadWholeFile(jobs + "/job-3.pcl"), "\x1b&l0O");   // the quit's own job
  EXPECT_FALSE(std::filesystem::exists(jobs + "/job-4.pcl"));
}

// Here the script answers Yes as it does for a working printer, and the failure appears only after
// that, not when the printer is opened. The message shows the setting as given, with %02d
// unfilled.
TEST(PrinterSinkRun, PageFilesThatCannotBeWrittenAreReportedWhenTheJobEnds) {
  const std::string setting = "png:no-such-directory/page-%02d.png";
  RunResult run = RunKirv(Load() + PrintButton() + PrintChoice(kPrintDrawing) + "wait 1000\n" + Yes() + "wait 300\n" +
                              Snap("pages.png") + Dismiss() + Info() + Quit(),
                          {{"AMP.krv", kDrawing}}, {{"KIRV_PRINTER", setting}});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  ExpectMessage(Shot(run, "pages.png"), "Cannot write " + setting, "No such file or directory");
  ExpectDrawingKept(run);
}

// The command reads all its input before it exits, so the job fails by the status 2 and not by a
// broken pipe. No drawing is loaded, as a download needs none.
TEST(PrinterSinkRun, AFontDownloadToAFailingCommandIsReported) {
  RunResult run = RunKirv(PrintButton() + PrintChoice(kDownloadFont) + "wait 1500\n" + Snap("font.png") + Dismiss() +
                              PrintChoice(kPrintCancel),
                          {}, {{"KIRV_PRINTER", "|cat > /dev/null; exit 2"}});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  ExpectMessage(Shot(run, "font.png"), "The printer command failed", "exit status 2");
  EXPECT_GE(CountTones(run, 500), 1);
}

}  // namespace
