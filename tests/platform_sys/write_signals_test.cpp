// Writes that the host refuses with a signal by default: past the file-size
// limit (SIGXFSZ) and into a pipe that nobody reads (SIGPIPE). Every
// program sees them as failed writes and goes on as it does after any other
// failed write; the programs it starts get the signals back as usual.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/common/child_process.h"
#include "tests/common/temp_drive.h"
#include "tests/support/editor_harness.h"
#include "tests/support/paths.h"
#include "tests/support/program_runner.h"

namespace {

using namespace editor_run;
namespace fs = std::filesystem;

// Killed by a signal, the runner reports 128 + its number.
constexpr int kKilledBySizeLimit = 128 + SIGXFSZ;

// 500 texts at one place: a 12000-byte file, 13000 bytes of printing, and a
// screen whose snapshots stay small.
std::string FullDrawing() {
  std::string s;
  for (int i = 0; i < 500; ++i) s += "T  40 100 HELLO WORLD!\r\n";
  return s;
}
constexpr long long kLimit = 8192;   // below the drawing and its printing, above a snapshot

std::vector<std::string> SaveTemporaries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string n = e.path().filename();
    if (n.find("kirv-save") != std::string::npos) names.push_back(n);
  }
  return names;
}

TEST(WriteSignals, TheEditorTakesAWritePastTheFileSizeLimitAsAFailedSaveOrPrint) {
  const struct { const char* what; std::string script, line1, line2; } cases[] = {
      {"save", FileMenu(kSave) + Answer(0, ""), "Could not save AMP.krv", "File too large"},
      {"print", PrintButton() + PrintChoice(kPrintDrawing) + "wait 1500\n", "Printing stopped.",
       "Cannot write to the printer: File too large"},
  };
  for (const auto& c : cases) {
    RunResult run = RunKirv(Load() + c.script + Snap("failed.png") + Dismiss() + Info() + Quit(),
                            {{"AMP.krv", FullDrawing()}}, {}, "", kLimit);
    EXPECT_EQ(run.exitCode, 0) << c.what << run.out << run.err;
    ExpectMessage(Shot(run, "failed.png"), c.line1, c.line2);
    EXPECT_GE(CountTones(run, 500), 1) << c.what;   // the low beep of a refused action
    EXPECT_TEXT(Shot(run, "info.png"), 365, 245, "500", kYellow);
    EXPECT_EQ(run.ReadFile("AMP.krv"), FullDrawing()) << c.what;
    EXPECT_EQ(SaveTemporaries(run.dir), std::vector<std::string>()) << c.what;
  }
}

TEST(WriteSignals, TheOtherProgramsTakeAWritePastTheFileSizeLimitAsAFailedWrite) {
  RunRequest holder;
  holder.program = "/bin/true";
  holder.files = {{"drive/.keep", ""}, {"page.pcl", "\x1b" "E\x1b*p300X\x1b*p300YHELLO, PRINTER\f"}};
  RunResult place = RunProgram(holder);   // the installer's drive and pclrender's input

  struct Case {
    const char* what;
    RunRequest request;
    int exitCode;
    std::string said;   // in standard output or error
  };
  std::vector<Case> cases;
  {
    RunRequest r;   // the biggest raster (3087 bytes) does not fit
    r.program = "./SYMRAST";
    r.args = {"ALL"};
    r.withDist = true;
    r.fileSizeLimit = 2048;
    cases.push_back({"SYMRAST", r, 27, "Runtime error 27"});
  }
  {
    RunRequest r;   // the programs do not fit; the end of input leaves the question
    r.program = "./install";
    r.withDist = true;
    r.env = {{"KIRV_DISPLAY", ""}, {"KIRV_DRIVES", "E=" + place.Path("drive")}};
    r.stdinText = "e";
    r.fileSizeLimit = 100000;
    cases.push_back({"install", r, 0, ": File too large"});
  }
  {
    RunRequest r;
    r.program = BinPath("tools/pclrender");
    r.args = {place.Path("page.pcl"), "page.pdf"};
    r.fileSizeLimit = 1024;
    cases.push_back({"pclrender", r, 1, "pclrender: "});
  }
  for (Case& c : cases) {
    c.request.timeoutMs = 30000;
    RunResult run = RunProgram(c.request);
    EXPECT_NE(run.exitCode, kKilledBySizeLimit) << c.what;
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.out << run.err;
    EXPECT_NE((run.out + run.err).find(c.said), std::string::npos) << c.what << "\n" << run.out << run.err;
  }
}

// `program | head` after head has ended: the output goes nowhere, the work is done.
TEST(WriteSignals, OutputIntoAPipeNobodyReadsDoesNotEndTheTextModePrograms) {
  RunRequest holder;
  holder.program = "/bin/true";
  holder.files = {{"drive/.keep", ""}};
  RunResult place = RunProgram(holder);

  RunRequest list;
  list.program = "./SYMRAST";
  list.args = {"?"};
  list.withDist = true;
  list.outputGone = true;
  RunResult listed = RunProgram(list);
  EXPECT_EQ(listed.exitCode, 0) << listed.err;

  RunRequest install;
  install.program = "./install";
  install.withDist = true;
  install.env = {{"KIRV_DISPLAY", ""}, {"KIRV_DRIVES", "E=" + place.Path("drive")}};
  install.stdinText = "e";
  install.outputGone = true;
  RunResult installed = RunProgram(install);
  EXPECT_EQ(installed.exitCode, 0) << installed.err;
  // SYMRAST ALL ran in the new directory all the same.
  EXPECT_EQ(ReadWholeFile(place.Path("drive/kirv/RES.ptr")), ReadWholeFile(DistPath("RES.ptr")));
}

// The signals the programs ignore, as /proc shows them: SIGPIPE and SIGXFSZ bits.
bool WriteSignalsIgnoredIn(const std::string& status) {
  std::istringstream in(status);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("SigIgn:", 0) != 0) continue;
    unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    return (mask & (1ULL << (SIGPIPE - 1))) || (mask & (1ULL << (SIGXFSZ - 1)));
  }
  ADD_FAILURE() << "no SigIgn line in " << status;
  return true;
}

TEST(WriteSignals, APrinterCommandStartsWithTheDefaultSignals) {
  auto own = MakeOwnDirectory();
  const std::string status = own->path + "/status.txt";
  // The quit's portrait command is one job: one run of the command.
  RunResult run = RunKirv(Quit(), {}, {{"KIRV_PRINTER", "|grep Sig /proc/self/status > '" + status + "'; cat > /dev/null"}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(WriteSignalsIgnoredIn(ReadWholeFile(status)));
}

using WriteSignalsProcess = TempDrive;

TEST_F(WriteSignalsProcess, AReplacedProcessStartsWithTheDefaultSignals) {
  MakeDir("Target");
  int code = RunInChild([this] {
    PlatformStart("headless");
    int e = ReplaceProcess("/bin/sh", {"-c", "grep Sig /proc/self/status > status.txt"}, Host("Target"));
    _exit(100 + e);
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(WriteSignalsIgnoredIn(ReadHost("Target/status.txt")));
}

}  // namespace
