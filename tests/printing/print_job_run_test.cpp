// The print menu driven through the real editor: a drawing loaded from a
// file, "Print" and "Eject ?" clicked, the PCL bytes read back from the
// capture file (or the pages from the png: printer).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pcl/pcl_render.h"
#include "tests/support/editor_harness.h"
#include "tests/support/golden_image.h"
#include "tests/printing/printing_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/png_image.h"
#include "tests/support/program_runner.h"

namespace {

using namespace editor_run;
using printing_test::Commands;
using printing_test::PclItem;
using printing_test::SplitPcl;

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

const std::vector<std::string> kSetUp = {"E", "&l1O", "*t300R", "(8U", "(s0p16.66h8.5v0s0b0T", "(1060X"};

std::vector<std::string> Frame(int x1, int y1, int x2, int y2, int t) {
  auto n = [](int v) { return std::to_string(v); };
  return {"*p" + n(x1) + "X", "*p" + n(y1) + "Y", "*c" + n(x2 - x1) + "A", "*c" + n(t) + "B", "*c0P",
          "*c" + n(y2 - y1 + t) + "B", "*c" + n(t) + "A", "*c0P",
          "*p" + n(x1) + "X", "*p" + n(y2) + "Y", "*c" + n(x2 - x1 + t) + "A", "*c" + n(t) + "B", "*c0P",
          "*p" + n(x2) + "X", "*p" + n(y1) + "Y", "*c" + n(y2 - y1 + t) + "B", "*c" + n(t) + "A", "*c0P"};
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// What the editor sent, without a closing portrait command of its exit.
std::vector<PclItem> Sent(const RunResult& run) {
  std::vector<PclItem> items = SplitPcl(run.ReadFile("LPT1.PCL"));
  if (!items.empty() && items.back().command == "&l0O") items.pop_back();
  return items;
}

TEST(PrintJobRun, DrawingPrintsTextsLinesAndSymbolsWhereTheScreenHasThem) {
  std::string res = ReadWholeFile(DistPath("RES.ptr"));
  ASSERT_EQ(res.size(), 99u * 6u) << "RES is 16 by 4: 99 lines of 4 bytes";
  std::string drawing = Lines({"T  40 100 HELLO       ",
                               std::string("T  60 140 A\x1b" "E\x0c" "B", 15),
                               "H   10  50  20",
                               "V   20  30  10",
                               "RES      R 100 200"});
  RunResult run = RunKirv(Load() + PrintButton() + PrintChoice(kPrintDrawing) + "wait 1000\n" + Yes(),
                          {{"AMP.krv", drawing}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> want = kSetUp;
  Append(want, {"*p754X", "*p663Y", "text:HELLO"});
  // a text read from a file cannot smuggle commands: control bytes are spaces
  Append(want, {"*p814X", "*p783Y", "text:A E B"});
  Append(want, Frame(657, 481, 716, 481, 3));
  Append(want, Frame(687, 421, 687, 450, 3));
  // RES at (100, 200) is printed from (310, 310): its R raster starts at
  // 3 x (310 + 2 x 16) - 1 across and 3 x 310 + 1 down.
  Append(want, {"*p1025X", "*p931Y", "*r1A"});
  for (int line = 0; line < 99; ++line) want.push_back("*b4W");
  Append(want, {"*rB", "E"});
  std::vector<PclItem> sent = Sent(run);
  EXPECT_EQ(Commands(sent), want);
  std::string rows;
  for (const PclItem& item : sent) {
    if (item.command == "*b4W") rows += item.data + "\r\n";
  }
  EXPECT_EQ(rows, res);
}

TEST(PrintJobRun, EjectAnsweredNoLeavesThePageAndAnEmptyDrawingSendsNothing) {
  RunResult run = RunKirv(Load() + PrintButton() + PrintChoice(kPrintDrawing) + "wait 1000\n" + No(),
                          {{"AMP.krv", Lines({"T  40 100 HI          "})}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> want = kSetUp;
  Append(want, {"*p754X", "*p663Y", "text:HI"});
  EXPECT_EQ(Commands(Sent(run)), want);

  RunResult empty = RunKirv(PrintButton() + PrintChoice(kPrintDrawing) + "wait 500\n");
  ASSERT_EQ(empty.exitCode, 0) << empty.err;
  EXPECT_TRUE(Sent(empty).empty());
  EXPECT_GE(CountTones(empty, 500), 1);   // the low beep
}

TEST(PrintJobRun, PrinterNotReadyShowsItsStatusAndNoSendsNothing) {
  RunResult run = RunKirv(Load() + PrintButton() + PrintChoice(kPrintDrawing) + "wait 1000\n" + Snap("status.png") + No(),
                          {{"AMP.krv", Lines({"T  40 100 HI          "})}}, {{"KIRV_PRINTER_STATUS", "0x10"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Sent(run).empty());
  PngImage shot = Shot(run, "status.png");
  EXPECT_EQ(PixelAt(shot, 230, 180), kRed);    // the status panel beside the question
  EXPECT_EQ(PixelAt(shot, 210, 120), kWhite);  // its raised edge
  EXPECT_GE(CountColour(shot, 220, 140, 265, 160, kLightCyan), 10);   // "     Printer Busy" begins
}

TEST(PrintJobRun, MissingRasterFileIsReportedAndTheEditorGoesOn) {
  RunResult run = RunKirv(Load() + PrintButton() + PrintChoice(kPrintDrawing) + "wait 1000\n" + Snap("problem.png") +
                              Click(kAnywhere) + "wait 500\n" + Snap("after.png"),
                          {{"AMP.krv", Lines({"RES      R 100 200", "T  40 100 HI          "})},
                           {"RES.ptr", "not a raster file"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(MessageBoxShown(Shot(run, "problem.png")));
  EXPECT_FALSE(MessageBoxShown(Shot(run, "after.png")));
  EXPECT_EQ(Commands(Sent(run)), kSetUp);   // no raster, no eject
  EXPECT_GE(CountTones(run, 500), 1);
}

// A library of n symbols S001.., each a small circle with its raster.
std::vector<RunFile> Library(int n) {
  std::vector<RunFile> files;
  std::string index, dot = ReadWholeFile(DistPath("DOT.scr")), dotRaster = ReadWholeFile(DistPath("DOT.ptr"));
  for (int i = 1; i <= n; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "S%03d", i);
    index += std::string("TST ") + name + "\r\n";
    files.push_back({std::string(name) + ".scr", dot});
    files.push_back({std::string(name) + ".ptr", dotRaster});
  }
  files.push_back({"sym_scr.idx", index});
  return files;
}

TEST(PrintJobRun, CatalogueFeedsAPageAfterEvery108Symbols) {
  RunResult run = RunKirv(PrintButton() + PrintChoice(kPrintSymbols) + "wait 3000\n" + Yes(), Library(110));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<PclItem> sent = Sent(run);
  std::vector<std::string> commands = Commands(sent);
  ASSERT_GE(commands.size(), kSetUp.size() + 3);
  EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 6), kSetUp);
  EXPECT_EQ(commands[6], "*p130X");
  EXPECT_EQ(commands[8], "text:Symbols numbered as in the Sym_scr.IDX File");
  int rasters = 0, feeds = 0, rastersBeforeFeed = -1;
  for (const std::string& c : commands) {
    if (c == "*r1A") ++rasters;
    if (c == "text:\f") {
      ++feeds;
      rastersBeforeFeed = rasters;
    }
  }
  EXPECT_EQ(rasters, 110);
  EXPECT_EQ(feeds, 1);
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "text:Symbols numbered as in the Sym_scr.IDX File"), 1)
      << "the heading is on the first page only";
  EXPECT_EQ(rastersBeforeFeed, 108);
  EXPECT_EQ(commands.back(), "E");
  // Symbol 13 starts the second row (X = 50, Y = 125): its number at (3X - 34, 3Y - 16).
  bool secondRow = false;
  for (size_t i = 0; i + 1 < commands.size(); ++i) {
    if (commands[i] == "text:13") secondRow = commands[i - 2] == "*p116X" && commands[i - 1] == "*p359Y";
  }
  EXPECT_TRUE(secondRow);
  // Symbol 109 is the first cell of the second page, right after the feed.
  bool secondPage = false;
  for (size_t i = 2; i < commands.size(); ++i) {
    if (commands[i] == "text:109") secondPage = commands[i - 2] == "*p116X" && commands[i - 1] == "*p134Y";
  }
  EXPECT_TRUE(secondPage);
}

// The progress box while a long drawing prints: its boxes, the trough with
// the bar part way along, the marks and the two lines of text.
TEST(PrintJobRun, ProgressBoxShowsTheBarGrowingWhilePrinting) {
  std::vector<std::string> texts;
  for (int i = 0; i < 480; ++i) texts.push_back("T  40 " + RightJustify(IntToText(40 + i % 400), 3, ' ').Str() + " X           ");
  std::string printThenLook = MoveTo(MenuRow(kPrintMenu, kPrintDrawing)) + "wait 200\ndown left\nwait 100\nup left\nwait 250\n" + Snap("mid.png") +
                              "wait 2000\n";
  RunResult run = RunKirv(Load() + PrintButton() + printThenLook + Yes(), {{"AMP.krv", Lines(texts)}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage shot = Shot(run, "mid.png");
  constexpr Rgb kBarBlue(85, 85, 255);
  EXPECT_EQ(PixelAt(shot, 195, 250), kGrey);    // the outer box
  EXPECT_EQ(PixelAt(shot, 205, 230), kRed);     // the inner box
  EXPECT_EQ(PixelAt(shot, 225, 242), kBarBlue); // the bar has started
  EXPECT_EQ(PixelAt(shot, 414, 242), kBlack);   // and is not yet full
  EXPECT_GE(CountColour(shot, 208, 195, 430, 210, kLightCyan), 40);   // "% OF PRINTING COMPLETED"
  EXPECT_GE(CountColour(shot, 214, 223, 232, 232, kYellow), 5);       // "0%"
  EXPECT_GE(CountColour(shot, 408, 223, 434, 232, kYellow), 5);       // "100%"
  EXPECT_GE(CountColour(shot, 232, 255, 420, 268, kEdge), 30);        // "Hit Esc to Stop Printing"
  EXPECT_EQ(Sent(run).size(), kSetUp.size() + 3 * 480 + 1);   // all printed, then ejected
}

// 200 resistors: a job of about 200 KB, more than the printer channel holds
// at a time.
std::string ResistorRows() {
  std::vector<std::string> lines;
  for (int i = 0; i < 200; ++i)
    lines.push_back("RES      R " + RightJustify(IntToText(20 + 24 * (i % 25)), 3, ' ').Str() + " " +
                    RightJustify(IntToText(60 + 48 * (i / 25)), 3, ' ').Str());
  return Lines(lines);
}

// A capture file that takes no more than its size limit in the middle of a
// job: every byte before the refusal is there, none after it, and the job
// says why it stopped.
TEST(PrintJobRun, APrinterThatRefusesBytesMidJobHasEveryByteBeforeAndNoneAfter) {
  RunResult whole = RunKirv(Load() + PrintButton() + PrintChoice(kPrintDrawing) + "wait 3000\n" + Yes() + Quit(),
                            {{"AMP.krv", ResistorRows()}});
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  const std::string job = whole.ReadFile("LPT1.PCL");
  constexpr long long kLimit = 100000;
  ASSERT_GT(job.size(), size_t(kLimit) + (size_t(64) << 10));
  RunResult cut = RunKirv(Load() + PrintButton() + PrintChoice(kPrintDrawing) + "wait 3000\n" + Snap("failed.png") +
                              Dismiss() + Quit(),
                          {{"AMP.krv", ResistorRows()}}, {}, "", kLimit);
  ASSERT_EQ(cut.exitCode, 0) << cut.err;
  ExpectMessage(Shot(cut, "failed.png"), "Printing stopped.", "Cannot write to the printer: File too large");
  EXPECT_TRUE(cut.ReadFile("LPT1.PCL") == job.substr(0, kLimit));
}

// The editor ended in the middle of a job (the script's end, as a window
// closed) leaves every byte the job had sent so far in the capture file.
TEST(PrintJobRun, AQuitDuringAJobKeepsEveryByteSentSoFar) {
  RunResult whole = RunKirv(Load() + PrintButton() + PrintChoice(kPrintDrawing) + "wait 3000\n" + No(),
                            {{"AMP.krv", ResistorRows()}});
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  const std::string job = whole.ReadFile("LPT1.PCL");
  std::string printThenEnd = MoveTo(MenuRow(kPrintMenu, kPrintDrawing)) + "wait 200\ndown left\nwait 100\nup left\nwait 150\n";
  RunResult ended = RunKirv(Load() + PrintButton() + printThenEnd, {{"AMP.krv", ResistorRows()}});
  ASSERT_EQ(ended.exitCode, 0) << ended.err;
  const std::string sent = ended.ReadFile("LPT1.PCL");
  EXPECT_GT(sent.size(), 4000u);          // some symbols were printed
  EXPECT_LT(sent.size(), job.size() / 2);   // and the job was far from its end
  EXPECT_TRUE(job.compare(0, sent.size(), sent) == 0);
  EXPECT_EQ(sent.substr(sent.size() - 3), "*rB");   // the last symbol whole
}

TEST(PrintJobRun, EscStopsTheJobAfterTheElementBeingPrinted) {
  std::vector<std::string> texts;
  for (int i = 0; i < 5; ++i) texts.push_back("T  40 " + std::to_string(100 + 20 * i) + " TEXT" + std::to_string(i) + "       ");
  // Esc is typed while the press on "Print" is held: it waits in the
  // type-ahead buffer until the job looks after its first element.
  std::string printWithEsc = MoveTo(MenuRow(kPrintMenu, kPrintDrawing)) + "wait 200\ndown left\nwait 100\nkey Esc\nup left\nwait 1000\n";
  RunResult run = RunKirv(Load() + PrintButton() + printWithEsc + Snap("eject.png") + Yes(), {{"AMP.krv", Lines(texts)}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> want = kSetUp;
  Append(want, {"*p754X", "*p663Y", "text:TEXT0", "E"});
  EXPECT_EQ(Commands(Sent(run)), want);
  EXPECT_TEXT(Shot(run, "eject.png"), 284, 180, "Eject ?", kRed);   // the question is asked all the same
}

std::string DownloadTwiceThenCancel() {
  return PrintButton() + PrintChoice(kDownloadFont) + "wait 1000\n" + PrintChoice(kDownloadFont) + "wait 1000\n" + PrintChoice(kPrintCancel);
}

TEST(PrintJobRun, FontDownloadSendsTheFileWholeBetweenItsCommands) {
  RunResult empty = RunKirv(PrintButton() + PrintChoice(kDownloadFont) + "wait 500\n" + PrintChoice(kPrintCancel),
                            {{"cour07f0.sfl", ""}});
  ASSERT_EQ(empty.exitCode, 0) << empty.err;
  EXPECT_EQ(Commands(Sent(empty)), (std::vector<std::string>{"*c1060D", "*c1060D", "*c5F"}));

  std::string font;
  for (int i = 0; i < 25000; ++i) font.push_back(static_cast<char>((i * 7 + i / 300) & 0xFF));
  RunResult full = RunKirv(DownloadTwiceThenCancel(), {{"cour07f0.sfl", font}});
  ASSERT_EQ(full.exitCode, 0) << full.err;
  std::string once = "\x1b*c1060D" + font + "\x1b*c1060D\x1b*c5F";
  std::string sent = full.ReadFile("LPT1.PCL");
  if (sent.size() >= 5 && sent.compare(sent.size() - 5, 5, "\x1b&l0O") == 0) sent.resize(sent.size() - 5);
  EXPECT_TRUE(sent == once + once) << sent.size() << " bytes";

  RunResult large = RunKirv(PrintButton() + PrintChoice(kDownloadFont) + "wait 800\n" + Snap("large.png") + Click(kAnywhere) +
                                "wait 300\n" + PrintChoice(kPrintCancel),
                            {{"cour07f0.sfl", font + "x"}});
  ASSERT_EQ(large.exitCode, 0) << large.err;
  EXPECT_TRUE(MessageBoxShown(Shot(large, "large.png")));
  EXPECT_TRUE(Sent(large).empty());
}

TEST(PrintJobRun, WithoutAFontFileDownloadDoesNothingAndTheMenuComesBack) {
  std::shared_ptr<editor_run::OwnDirectory> own = MakeWorkspace({});
  std::filesystem::remove(std::filesystem::path(own->path) / "cour07f0.sfl");
  RunResult run = RunKirv(PrintButton() + MoveTo(MenuGap(kPrintMenu, 1)) + "wait 300\n" + Snap("before.png") + PrintChoice(kDownloadFont) +
                              MoveTo(MenuGap(kPrintMenu, 1)) + "wait 300\n" + Snap("after.png") + PrintChoice(kPrintCancel),
                          {}, {}, own->path);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Sent(run).empty());
  EXPECT_EQ(CountTones(run, 500), 0);   // no low beep
  EXPECT_EQ(CountTones(run, 800), 0);   // no file-problem beep
  EXPECT_EQ(Shot(run, "after.png").rgb, Shot(run, "before.png").rgb);   // the same menu, no dialog
}

TEST(PrintJobRun, ShippedFontDownloadsAndTheMenuClosesOnARightPress) {
  RunResult run = RunKirv(PrintButton() + PrintChoice(kDownloadFont) + "wait 1500\n" + Click(MenuRow(kPrintMenu, kPrintDrawing), "right"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string font = ReadWholeFile(DistPath("cour07f0.sfl"));
  std::vector<PclItem> sent = Sent(run);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front().command, "*c1060D");
  EXPECT_EQ(run.ReadFile("LPT1.PCL"), "\x1b*c1060D" + font + "\x1b*c1060D\x1b*c5F");   // and no print job
}

// The png: printer: a symbol prints as the screen shows it, three dots to a
// pixel, the screen's (0, 0) at dot (630, 330).
void ExpectPrintIsTheScreen(const std::string& drawing, const std::string& golden, int reach = 1) {
  RunResult run = RunKirv(Load() + MoveTo(kBarRest) + "wait 300\n" + Snap("screen.png") + PrintButton() + PrintChoice(kPrintDrawing) + "wait 1000\n" + Yes(),
                          {{"AMP.krv", drawing}}, {{"KIRV_PRINTER", "png:page-%02d.png"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage screen = Shot(run, "screen.png");
  PngImage page = ReadPng(run.Path("page-01.png"));
  ASSERT_TRUE(page.ok()) << page.error << "\n" << run.err;
  ASSERT_EQ(page.width, 3300);
  ASSERT_EQ(page.height, 2550);
  EXPECT_FALSE(run.Exists("page-02.png"));
  EXPECT_TRUE(MatchesGolden(page, golden));
  // The printer's rasters are the outlines drawn at three times the scale
  // with three-dot strokes, and the raster cursor rules place them up to 3
  // dots left of and 2 dots below the exact spot: every inked screen pixel
  // must have printed ink within one pixel of it, and every inked block of
  // dots a screen pixel within one pixel of it.
  auto screenInk = [&](int x, int y) { return PixelAt(screen, x, y) == kWhite; };
  auto blockInk = [&](int x, int y) {
    for (int v = 0; v < 3; ++v)
      for (int u = 0; u < 3; ++u) {
        int px, py;
        PclPositionToPicture(true, 3 * x + 630 + u, 3 * y + 330 + v, px, py);
        if (PixelAt(page, px, py) == Rgb(0, 0, 0)) return true;
      }
    return false;
  };
  std::vector<bool> printedAt(640 * 480, false);
  for (int y = 32; y < 480; ++y)
    for (int x = 0; x < 640; ++x) printedAt[y * 640 + x] = blockInk(x, y);
  int inked = 0, printed = 0, missing = 0, stray = 0;
  for (int y = 32 + reach; y < 480 - reach; ++y) {
    for (int x = reach; x < 640 - reach; ++x) {
      bool ink = screenInk(x, y), dots = printedAt[y * 640 + x];
      bool inkNear = false, dotsNear = false;
      for (int v = -reach; v <= reach; ++v)
        for (int u = -reach; u <= reach; ++u) {
          inkNear = inkNear || screenInk(x + u, y + v);
          dotsNear = dotsNear || printedAt[(y + v) * 640 + x + u];
        }
      inked += ink;
      printed += dots;
      missing += ink && !dotsNear;
      stray += dots && !inkNear;
    }
  }
  EXPECT_GT(inked, 100);
  EXPECT_GT(printed, 100);
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(stray, 0);
}

TEST(PrintJobRun, PrintedSymbolsAreTheScreensAtThreeDotsAPixel) {
  ExpectPrintIsTheScreen(Lines({"RES      R 100 200", "DIODE    U 300 100", "CAP      d 400 300"}), "print-symbols");
}

// Every orientation of symbols that look different in each of them: the
// eight raster orders and cursors put each where the screen has it. The
// quarter turns draw their diagonals on the screen with steps of their own
// and their rasters sit up to a pixel off, so ink may be two pixels away; a
// turned or mirrored raster would be far further.
TEST(PrintJobRun, EveryOrientationPrintsAsTheScreenShowsIt) {
  std::vector<std::string> lines;
  const char* names[] = {"OPAMP   ", "NPN     ", "LED     ", "SUPARROW"};
  const std::string orientations = "RrUuLlDd";
  for (int row = 0; row < 4; ++row) {
    for (int k = 0; k < 8; ++k) {
      lines.push_back(std::string(names[row]) + " " + orientations[k] + " " +
                      RightJustify(IntToText(8 + 76 * k), 3, ' ').Str() + " " +
                      RightJustify(IntToText(48 + 104 * row), 3, ' ').Str());
    }
  }
  ExpectPrintIsTheScreen(Lines(lines), "print-orientations", 2);
}

}  // namespace

namespace {

TEST(PrintJobRun, PdfPrinterWritesOnePagePerPrintedPageWhenTheEditorEnds) {
  RunResult run = RunKirv(Load() + PrintButton() + PrintChoice(kPrintDrawing) + "wait 1000\n" + Yes() + PrintButton() +
                              PrintChoice(kPrintDrawing) + "wait 1000\n" + Yes(),
                          {{"AMP.krv", Lines({"RES      R 100 200", "T  40 100 HI          "})}},
                          {{"KIRV_PRINTER", "pdf:drawing.pdf"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string pdf = run.ReadFile("drawing.pdf");
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-") << run.err;
  size_t pages = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1)) {
    pages += pdf.compare(at, 12, "/Type /Pages") != 0;
  }
  EXPECT_EQ(pages, 2u);
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 792 612 ]"), std::string::npos);   // US Letter, landscape
}

TEST(PrintJobRun, PngPrinterThatCannotWriteItsPageIsReportedAndTheEditorGoesOn) {
  RunResult run = RunKirv(Load() + PrintButton() + PrintChoice(kPrintDrawing) + "wait 1000\n" + Yes() + "wait 500\n" +
                              Snap("problem.png") + Click(kAnywhere) + "wait 300\n",
                          {{"AMP.krv", Lines({"T  40 100 HI          "})}},
                          {{"KIRV_PRINTER", "png:no-such-directory/page-%02d.png"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(MessageBoxShown(Shot(run, "problem.png")));
}

}  // namespace
