#include "platform/printer/printer_port.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/printer/page_files.h"
#include "tests/common/child_process.h"
#include "tests/common/temp_drive.h"
#include "tests/support/paths.h"
#include "tests/support/program_runner.h"

class PrinterPort : public TempDrive {
 protected:
  void TearDown() override {
    PrinterPortClose();
    unsetenv("KIRV_PRINTER");
    unsetenv("KIRV_PRINTER_STATUS");
    TempDrive::TearDown();
  }
  static bool Write(const std::vector<uint8_t>& bytes) {
    int error = -1;
    bool ok = PrinterPortWrite(bytes.data(), bytes.size(), error);
    EXPECT_EQ(ok, error == 0);
    return ok;
  }
};

TEST_F(PrinterPort, CaptureFileGetsEveryByteInOrder) {
  setenv("KIRV_PRINTER", Host("out.pcl").c_str(), 1);
  MakeFile("out.pcl", "stale contents");
  int error = -1;
  ASSERT_TRUE(PrinterPortOpen(error));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(ReadHost("out.pcl"), "");  // created afresh
  std::vector<uint8_t> all;
  for (int b = 0; b < 256; ++b) all.push_back(uint8_t(b));
  const std::vector<uint8_t> controls = {27, 'E', 0, 13, 10, 26, 12, 27, '*', 'b'};
  ASSERT_TRUE(Write(controls));
  ASSERT_TRUE(Write(all));
  ASSERT_TRUE(Write({}));
  const std::vector<uint8_t> block(200000, 'b');   // larger than what the channel holds
  ASSERT_TRUE(Write(block));
  ASSERT_TRUE(Write(controls));
  PrinterPortClose();
  std::string expected(controls.begin(), controls.end());
  expected.append(all.begin(), all.end());
  expected.append(block.begin(), block.end());
  expected.append(controls.begin(), controls.end());
  EXPECT_EQ(ReadHost("out.pcl"), expected);
}

static double WriteCalls() {
  std::ifstream io("/proc/self/io");
  std::string key;
  double value = 0;
  while (io >> key >> value)
    if (key == "syscw:") return value;
  return -1;
}

// The held bytes reach the sink at the end of the job, before a status
// query, when asked for, and when the channel closes; until then the sink
// has none of them, and thousands of commands are a few writes.
TEST_F(PrinterPort, HeldBytesGoOutAtTheJobEndAStatusQueryAFlushAndTheClose) {
  const char* const kMoments[] = {"job end", "status", "flush", "close"};
  for (const char* moment : kMoments) {
    setenv("KIRV_PRINTER", Host("out.pcl").c_str(), 1);
    int error;
    ASSERT_TRUE(PrinterPortOpen(error));
    std::string sent;
    const double before = WriteCalls();
    for (int i = 0; i < 4000; ++i) {
      const std::string command = "\x1b*p" + std::to_string(i) + "X";
      ASSERT_TRUE(Write(std::vector<uint8_t>(command.begin(), command.end())));
      sent += command;
    }
    // 40000 bytes and nothing handed over yet: a few writes of the process
    // at most (the sanitizers' runtime writes some of its own), not 4000.
    EXPECT_LE(WriteCalls() - before, 20) << moment;
    EXPECT_EQ(ReadHost("out.pcl"), "") << moment;
    std::string detail, m = moment;
    if (m == "job end") {
      EXPECT_EQ(PrinterPortEndJob(detail), PrinterJobEnd::Done);
    } else if (m == "status") {
      EXPECT_EQ(PrinterPortStatus(), 0x90);
    } else if (m == "flush") {
      EXPECT_TRUE(PrinterPortFlush(error));
    } else {
      PrinterPortClose();
    }
    EXPECT_EQ(ReadHost("out.pcl"), sent) << moment;
    EXPECT_LE(WriteCalls() - before, 30) << moment;
    PrinterPortClose();
  }
}

// A kill signal in the middle of a job ends the process as the signal does,
// but what the channel holds reaches a capture file or a printer command
// first: every byte written so far, past the blocks already handed over.
TEST_F(PrinterPort, AKillSignalSendsTheHeldBytesBeforeTheProcessEnds) {
  std::string sent;
  for (int i = 0; sent.size() < 150000; ++i) sent += "\x1b*p" + std::to_string(i) + "X";
  const struct { const char* printer; int signal; } cases[] = {
      {"capture", SIGTERM}, {"capture", SIGINT}, {"capture", SIGHUP}, {"command", SIGTERM}, {"command", SIGHUP},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.printer) + " " + strsignal(c.signal);
    std::filesystem::remove(Host("out.pcl"));
    const std::string printer =
        std::string(c.printer) == "capture" ? Host("out.pcl") : "|cat > '" + Host("out.pcl") + "'";
    fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setenv("KIRV_PRINTER", printer.c_str(), 1);
      int error;
      if (!PrinterPortOpen(error)) _exit(90);
      for (size_t at = 0; at < sent.size(); at += 1000)
        if (!PrinterPortWrite(reinterpret_cast<const uint8_t*>(sent.data() + at), std::min<size_t>(1000, sent.size() - at), error))
          _exit(91);
      raise(c.signal);
      _exit(92);   // the signal did not end the process
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << what << ": status " << status;
    if (std::string(c.printer) == "command") {   // cat ends once the killed process's end of the pipe is gone
      for (int i = 0; i < 500 && ReadHost("out.pcl").size() < sent.size(); ++i) usleep(10000);
    }
    EXPECT_EQ(ReadHost("out.pcl").size(), sent.size()) << what;
    EXPECT_TRUE(ReadHost("out.pcl") == sent) << what;
  }
}

// A sink that refuses a hand-over gets nothing more of that job; the
// refusal is told by every later write and flush of the job, the status
// shows it, and the next job sends again.
TEST_F(PrinterPort, ARefusedHandOverDropsTheRestOfTheJob) {
  setenv("KIRV_PRINTER", "/dev/full", 1);
  int error;
  ASSERT_TRUE(PrinterPortOpen(error));
  EXPECT_TRUE(Write({27, 'E'}));   // held
  int e = 0;
  EXPECT_FALSE(PrinterPortFlush(e));
  EXPECT_EQ(e, ENOSPC);
  e = 0;
  const uint8_t more[] = {'x'};
  EXPECT_FALSE(PrinterPortWrite(more, 1, e));
  EXPECT_EQ(e, ENOSPC);
  EXPECT_EQ(PrinterPortStatus(), 0x98);
  std::string detail;
  EXPECT_EQ(PrinterPortEndJob(detail), PrinterJobEnd::Done);
  EXPECT_TRUE(PrinterPortWrite(more, 1, e));   // a new job
  EXPECT_FALSE(PrinterPortFlush(e));
  EXPECT_EQ(e, ENOSPC);
}

TEST_F(PrinterPort, DefaultIsLpt1PclInTheStartDirectory) {
  MakeDir("Start");
  MakeDir("Other");
  StartIn("Start");
  unsetenv("KIRV_PRINTER");
  ASSERT_EQ(DosChangeDirectory("E:\\OTHER"), 0);
  int error;
  ASSERT_TRUE(PrinterPortOpen(error));
  ASSERT_TRUE(Write({'P', 'C', 'L'}));
  PrinterPortClose();
  EXPECT_EQ(ReadHost("Start/LPT1.PCL"), "PCL");
}

TEST_F(PrinterPort, StatusByte) {
  setenv("KIRV_PRINTER", Host("s.pcl").c_str(), 1);
  EXPECT_EQ(PrinterPortStatus(), 0x00);  // nothing open: off line
  int error;
  ASSERT_TRUE(PrinterPortOpen(error));
  EXPECT_EQ(PrinterPortStatus(), 0x90);
  const struct { const char* setting; int status; } cases[] = {
      {"0xB0", 0xB0}, {"0x00", 0x00}, {"0XD1", 0xD1}, {"152", 152}, {"0x98", 0x98},
      {"junk", 0x90}, {"0x100", 0x90}, {"", 0x90},
  };
  for (const auto& c : cases) {
    setenv("KIRV_PRINTER_STATUS", c.setting, 1);
    EXPECT_EQ(PrinterPortStatus(), c.status) << c.setting;
  }
}

TEST_F(PrinterPort, PipeToCommand) {
  setenv("KIRV_PRINTER", ("|cat > '" + Host("piped.pcl") + "'").c_str(), 1);
  int error;
  ASSERT_TRUE(PrinterPortOpen(error));
  EXPECT_EQ(PrinterPortStatus(), 0x90);
  std::vector<uint8_t> bytes = {27, 'E', 0, 13, 26, 255, 10};
  ASSERT_TRUE(Write(bytes));
  ASSERT_TRUE(Write(bytes));
  PrinterPortClose();  // waits for the command to finish
  std::string once(bytes.begin(), bytes.end());
  EXPECT_EQ(ReadHost("piped.pcl"), once + once);
}

TEST_F(PrinterPort, CommandThatStopsReadingIsAWriteFailure) {
  setenv("KIRV_PRINTER", "|exit 0", 1);
  int error;
  ASSERT_TRUE(PrinterPortOpen(error));
  std::vector<uint8_t> block(65536, 'x');
  bool failed = false;
  for (int i = 0; i < 200 && !failed; ++i) {
    int e = 0;
    if (!PrinterPortWrite(block.data(), block.size(), e)) {
      failed = true;
      EXPECT_EQ(e, EPIPE);
    }
  }
  EXPECT_TRUE(failed);                   // and this process is still here
  EXPECT_EQ(PrinterPortStatus(), 0x98);  // the failure shows as an I/O error
}

TEST_F(PrinterPort, OpenFailuresAndDevices) {
  setenv("KIRV_PRINTER", Host("no/such/dir/out.pcl").c_str(), 1);
  int error = 0;
  EXPECT_FALSE(PrinterPortOpen(error));
  EXPECT_EQ(error, ENOENT);
  int e = 0;
  uint8_t byte = 1;
  EXPECT_FALSE(PrinterPortWrite(&byte, 1, e));
  EXPECT_EQ(e, EBADF);

  setenv("KIRV_PRINTER", "/dev/null", 1);  // a character device without a port status
  ASSERT_TRUE(PrinterPortOpen(error));
  EXPECT_TRUE(Write({1, 2, 3}));
  EXPECT_EQ(PrinterPortStatus(), 0x90);
}

#include "platform/printer/printer_sinks.h"

TEST(PrinterDeviceStatus, BiosByteFromThePortLines) {
  const struct { int lines; bool usb; int status; } cases[] = {
      {0xD8, false, 0x90},  // not busy, selected, no error: ready
      {0xF8, false, 0xB0},  // paper out
      {0xD0, false, 0x98},  // error line low
      {0x58, false, 0x10},  // busy
      {0x98, false, 0xD0},  // acknowledge pulse
      {0x00, false, 0x48},  // nothing attached
      {0x18, true, 0x90},   // USB: selected, no error
      {0x38, true, 0xB0},
      {0x10, true, 0x98},
      {0x08, true, 0x80},   // not selected: off line
  };
  for (const auto& c : cases) EXPECT_EQ(BiosPrinterStatus(c.lines, c.usb), c.status) << c.lines;
}

// ---- Printing jobs ----------------------------------------------------------

static std::string Bytes(const char* s) { return std::string(s); }

static bool WriteText(const std::string& s) {
  int e = 0;
  return PrinterPortWrite(reinterpret_cast<const uint8_t*>(s.data()), s.size(), e);
}

static PrinterJobEnd EndJob(std::string& detail) { return PrinterPortEndJob(detail); }

// Each run of the command writes the next numbered file, so the files show
// which bytes one run of the command was given.
static std::string NumberedJobs(const std::string& dir, const std::string& tail = "") {
  return "|n=$(ls '" + dir + "' | wc -l); cat > '" + dir + "'/job-$n.pcl" + tail;
}

TEST_F(PrinterPort, PipeGetsEachJobAsOneRunOfTheCommand) {
  MakeDir("jobs");
  setenv("KIRV_PRINTER", NumberedJobs(Host("jobs")).c_str(), 1);
  int error;
  ASSERT_TRUE(PrinterPortOpen(error));
  std::string detail = "x";
  ASSERT_TRUE(WriteText("\x1b" "E"));
  ASSERT_TRUE(WriteText("first"));
  EXPECT_EQ(EndJob(detail), PrinterJobEnd::Done);
  EXPECT_EQ(detail, "");
  EXPECT_EQ(ReadHost("jobs/job-0.pcl"), "\x1b" "Efirst");   // out when the job ends
  EXPECT_EQ(EndJob(detail), PrinterJobEnd::Done);           // an empty job runs nothing
  ASSERT_TRUE(WriteText("second"));
  EXPECT_EQ(EndJob(detail), PrinterJobEnd::Done);
  EXPECT_EQ(ReadHost("jobs/job-1.pcl"), "second");
  PrinterPortClose();
  EXPECT_EQ(Names("E:\\JOBS\\*.*", 0), (std::vector<std::string>{"JOB-0.PCL", "JOB-1.PCL"}));
}

TEST_F(PrinterPort, ACommandThatFailsIsReportedAtTheEndOfItsJob) {
  const struct { std::string command; PrinterJobEnd end; std::string detail; } cases[] = {
      {"cat > /dev/null; exit 3", PrinterJobEnd::CommandFailed, "exit status 3"},
      {"cat > /dev/null; kill -TERM $$", PrinterJobEnd::CommandFailed, "ended by signal 15 (Terminated)"},
      {"cat > /dev/null", PrinterJobEnd::Done, ""},
  };
  for (const auto& c : cases) {
    setenv("KIRV_PRINTER", ("|" + c.command).c_str(), 1);
    int error;
    ASSERT_TRUE(PrinterPortOpen(error));
    for (int job = 0; job < 2; ++job) {   // and the next job runs the command again
      EXPECT_TRUE(WriteText("job")) << c.command;
      std::string detail;
      EXPECT_EQ(EndJob(detail), c.end) << c.command;
      EXPECT_EQ(detail, c.detail) << c.command;
    }
  }
}

TEST_F(PrinterPort, ABrokenPipeLastsUntilTheJobEnds) {
  setenv("KIRV_PRINTER", "|exit 4", 1);
  int error;
  ASSERT_TRUE(PrinterPortOpen(error));
  std::vector<uint8_t> block(65536, 'x');
  bool failed = false;
  for (int i = 0; i < 200 && !failed; ++i) {
    int e = 0;
    failed = !PrinterPortWrite(block.data(), block.size(), e);
  }
  ASSERT_TRUE(failed);
  EXPECT_EQ(PrinterPortStatus(), 0x98);
  std::string detail;
  EXPECT_EQ(EndJob(detail), PrinterJobEnd::CommandFailed);
  EXPECT_EQ(detail, "exit status 4");
  EXPECT_EQ(PrinterPortStatus(), 0x90);   // the next job starts afresh
}

TEST_F(PrinterPort, CaptureFileIsOneFileForTheSession) {
  setenv("KIRV_PRINTER", Host("out.pcl").c_str(), 1);
  int error;
  ASSERT_TRUE(PrinterPortOpen(error));
  ASSERT_TRUE(WriteText("abc"));
  std::string detail;
  EXPECT_EQ(EndJob(detail), PrinterJobEnd::Done);
  ASSERT_TRUE(WriteText("def"));
  EXPECT_EQ(EndJob(detail), PrinterJobEnd::Done);
  EXPECT_EQ(ReadHost("out.pcl"), "abcdef");
}

static int PdfPages(const std::string& pdf) {
  int pages = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1)) {
    pages += pdf.compare(at, 12, "/Type /Pages") != 0;
  }
  return pages;
}

// A page with a bar on it, left in the printer (no eject), and the reset
// that ejects it at the start of the next job.
static const std::string kMarks = Bytes("\x1b" "E\x1b&l1O\x1b*p300X\x1b*p400Y\x1b*c600A\x1b*c30B\x1b*c0P");

TEST_F(PrinterPort, PdfPrinterHoldsEveryPageOfTheSessionAfterEachJob) {
  MakeFile("out.pdf", "stale");
  setenv("KIRV_PRINTER", ("pdf:" + Host("out.pdf")).c_str(), 1);
  int error;
  ASSERT_TRUE(PrinterPortOpen(error));
  EXPECT_EQ(ReadHost("out.pdf"), "");   // created afresh
  std::string detail;
  ASSERT_TRUE(WriteText(kMarks));
  EXPECT_EQ(EndJob(detail), PrinterJobEnd::Done) << detail;
  std::string first = ReadHost("out.pdf");
  EXPECT_EQ(first.substr(0, 5), "%PDF-");
  EXPECT_EQ(PdfPages(first), 1);   // the page not yet ejected is shown
  ASSERT_TRUE(WriteText(kMarks + "\x1b" "E"));
  EXPECT_EQ(EndJob(detail), PrinterJobEnd::Done) << detail;
  EXPECT_EQ(PdfPages(ReadHost("out.pdf")), 2);   // that page, then the second job's
  PrinterPortClose();
  EXPECT_EQ(PdfPages(ReadHost("out.pdf")), 2);
}

TEST_F(PrinterPort, PngPrinterWritesThePagesOfTheWholeSessionAtEachJobEnd) {
  setenv("KIRV_PRINTER", ("png:" + Host("p-%02d.png")).c_str(), 1);
  int error;
  ASSERT_TRUE(PrinterPortOpen(error));
  std::string detail;
  // A soft font downloaded by one job serves the text of a later one.
  std::string font = ReadWholeFile(DistPath("cour07f0.sfl"));
  ASSERT_FALSE(font.empty());
  std::string download = "\x1b*c1060D" + font + "\x1b*c1060D\x1b*c5F";
  ASSERT_TRUE(WriteText(download));
  EXPECT_EQ(EndJob(detail), PrinterJobEnd::Done) << detail;
  EXPECT_FALSE(std::filesystem::exists(Host("p-01.png")));   // no page yet
  std::string text = kMarks + "\x1b(1060X\x1b*p700X\x1b*p800YHELLO";
  ASSERT_TRUE(WriteText(text));
  EXPECT_EQ(EndJob(detail), PrinterJobEnd::Done) << detail;
  EXPECT_TRUE(std::filesystem::exists(Host("p-01.png")));
  EXPECT_FALSE(std::filesystem::exists(Host("p-02.png")));
  ASSERT_TRUE(WriteText(kMarks));
  EXPECT_EQ(EndJob(detail), PrinterJobEnd::Done) << detail;
  EXPECT_TRUE(std::filesystem::exists(Host("p-02.png")));
  PrinterPortClose();
  // The pages are those of the session's stream printed in one go.
  std::string whole = download + text + kMarks, error2;
  EXPECT_TRUE(RenderPclToPageFiles(PageFileKind::Png, Host("q-%02d.png"),
                                   reinterpret_cast<const uint8_t*>(whole.data()), whole.size(), error2))
      << error2;
  EXPECT_EQ(ReadHost("p-01.png"), ReadHost("q-01.png"));
  EXPECT_EQ(ReadHost("p-02.png"), ReadHost("q-02.png"));
  EXPECT_FALSE(std::filesystem::exists(Host("q-03.png")));
}

// The editor's closing portrait command, or a reset, after the last job
// prints nothing more: the pages already written are not made again, and
// the program's end does not wait for them.
TEST_F(PrinterPort, CommandsThatPrintNothingMoreLeaveThePagesAsTheyAre) {
  for (const std::string& setting : {"pdf:" + Host("out.pdf"), "png:" + Host("out-%02d.png")}) {
    const std::string page = Host(setting[1] == 'd' ? "out.pdf" : "out-01.png");
    setenv("KIRV_PRINTER", setting.c_str(), 1);
    int error;
    ASSERT_TRUE(PrinterPortOpen(error)) << setting;
    std::string detail;
    ASSERT_TRUE(WriteText(kMarks));
    EXPECT_EQ(EndJob(detail), PrinterJobEnd::Done) << detail;
    ASSERT_TRUE(std::filesystem::remove(page)) << setting;
    ASSERT_TRUE(WriteText("\x1b&l0O\x1b" "E\x1b&l1O"));
    EXPECT_EQ(EndJob(detail), PrinterJobEnd::Done) << detail;
    EXPECT_FALSE(std::filesystem::exists(page)) << setting;
    ASSERT_TRUE(WriteText("\x1b&l0O"));
    PrinterPortClose();
    EXPECT_FALSE(std::filesystem::exists(page)) << setting;
    // Marks after them are printed.
    ASSERT_TRUE(PrinterPortOpen(error)) << setting;
    ASSERT_TRUE(WriteText(kMarks));
    EXPECT_EQ(EndJob(detail), PrinterJobEnd::Done) << detail;
    ASSERT_TRUE(std::filesystem::remove(page)) << setting;
    ASSERT_TRUE(WriteText("\x1b&l0O\x1b*p300X\x1b*p400Y\x1b*c600A\x1b*c30B\x1b*c0P"));
    PrinterPortClose();
    // A second page: the PDF again, or the second page's file.
    EXPECT_TRUE(std::filesystem::exists(Host(setting[1] == 'd' ? "out.pdf" : "out-02.png"))) << setting;
  }
}

// A job end writes the output only when a page was added or changed since
// the last write: a job that marks nothing, or ejects the page in the
// printer as it was shown, or draws on it only what it shows already,
// leaves the files as they are (a file taken away stays away); more marks
// on the page in the printer write it again.
TEST_F(PrinterPort, PagesAreWrittenAgainOnlyWhenOneWasAddedOrChanged) {
  const std::string moreMarks = "\x1b*p900X\x1b*p900Y\x1b*c100A\x1b*c100B\x1b*c0P";
  for (const std::string& setting : {"pdf:" + Host("out.pdf"), "png:" + Host("out-%02d.png")}) {
    const bool pdf = setting[1] == 'd';
    const std::string page = Host(pdf ? "out.pdf" : "out-01.png");
    setenv("KIRV_PRINTER", setting.c_str(), 1);
    int error;
    ASSERT_TRUE(PrinterPortOpen(error)) << setting;
    std::string detail;
    ASSERT_TRUE(WriteText(kMarks));
    EXPECT_EQ(EndJob(detail), PrinterJobEnd::Done) << detail;
    const std::string first = ReadHost(pdf ? "out.pdf" : "out-01.png");
    ASSERT_FALSE(first.empty()) << setting;
    const struct { const char* what; std::string bytes; bool written; } jobs[] = {
        {"nothing sent", "", false},
        {"a cursor move", "\x1b*p10X", false},
        {"more marks on the page in the printer", moreMarks, true},
        {"the same marks drawn again", moreMarks, false},
        {"white where the page is blank", "\x1b*p1500X\x1b*p100Y\x1b*c10A\x1b*c10B\x1b*c1P", false},
        {"the same page ejected", "\x1b" "E", false},
        {"a reset with nothing on the page", "\x1b" "E\x1b&l1O", false},
    };
    std::string shown = first;
    for (const auto& job : jobs) {
      ASSERT_TRUE(std::filesystem::remove(page)) << setting << job.what;
      ASSERT_TRUE(WriteText(job.bytes));
      EXPECT_EQ(EndJob(detail), PrinterJobEnd::Done) << detail;
      EXPECT_EQ(std::filesystem::exists(page), job.written) << setting << ": " << job.what;
      if (job.written) {
        EXPECT_NE(ReadHost(pdf ? "out.pdf" : "out-01.png"), shown) << setting << ": " << job.what;
        shown = ReadHost(pdf ? "out.pdf" : "out-01.png");
      }
      if (!std::filesystem::exists(page)) MakeFile(pdf ? "out.pdf" : "out-01.png", shown);
    }
    PrinterPortClose();
    EXPECT_FALSE(std::filesystem::exists(Host("out-02.png"))) << setting;
  }
}

// A page file whose new version cannot be written whole (here: past the
// file-size limit) leaves the previous version as it was, and no
// temporary file beside it.
TEST_F(PrinterPort, AFailedPageWriteLeavesThePreviousFileWhole) {
  for (const std::string& setting : {"pdf:" + Host("out.pdf"), "png:" + Host("out-%02d.png")}) {
    const std::string name = setting[1] == 'd' ? "out.pdf" : "out-01.png";
    setenv("KIRV_PRINTER", setting.c_str(), 1);
    const std::string path = Host(name), copy = Host("first-" + name);
    int code = RunInChild([&] {
      signal(SIGXFSZ, SIG_IGN);
      int error;
      if (!PrinterPortOpen(error)) _exit(90);
      std::string detail;
      if (!WriteText(kMarks) || EndJob(detail) != PrinterJobEnd::Done) _exit(91);
      std::filesystem::copy_file(path, copy);
      // Room for the first version, not for one with a second bar on the page
      // (a PNG's bar costs a few bytes: its inside rows repeat the ones above).
      rlimit limit{std::filesystem::file_size(path), RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &limit);
      if (!WriteText("\x1b*p900X\x1b*p900Y\x1b*c900A\x1b*c700B\x1b*c0P")) _exit(92);
      PrinterJobEnd end = EndJob(detail);
      _exit(end == PrinterJobEnd::OutputFailed && detail == "File too large" ? 0 : 93);
    });
    EXPECT_EQ(code, 0) << setting;
    EXPECT_EQ(ReadHost(name), ReadHost("first-" + name)) << setting;
    for (const auto& e : std::filesystem::directory_iterator(root))
      EXPECT_EQ(e.path().filename().string().find(".kirv-save-"), std::string::npos) << e.path();
    std::filesystem::remove(copy);
  }
}

TEST_F(PrinterPort, PageFilesThatCannotBeWrittenAreReportedAtTheJobEnd) {
  setenv("KIRV_PRINTER", ("png:" + Host("no/such/dir/p-%02d.png")).c_str(), 1);
  int error;
  ASSERT_TRUE(PrinterPortOpen(error));
  ASSERT_TRUE(WriteText(kMarks));
  std::string detail;
  EXPECT_EQ(PrinterPortEndJob(detail), PrinterJobEnd::OutputFailed);
  EXPECT_EQ(detail, "No such file or directory");
}

TEST_F(PrinterPort, APrinterThatCannotBeOpenedGivesTheReasonAndReadsAsOffLine) {
  MakeDir("locked");
  MakeFile("locked/old.pcl", "");
  MakeFile("readonly.pcl", "");
  chmod(Host("readonly.pcl").c_str(), 0444);
  chmod(Host("locked").c_str(), 0555);
  const struct { std::string setting; int error; } cases[] = {
      {Host("no/such/dir/out.pcl"), ENOENT},
      {Host("locked/new.pcl"), EACCES},        // a directory that takes no new file
      {Host("readonly.pcl"), EACCES},          // for the superuser too
      {"pdf:" + Host("no/such/dir/out.pdf"), ENOENT},
      {"pdf:" + Host("locked/out.pdf"), EACCES},
      {"pdf:", EINVAL},
      {"png:" + Host("p-%s.png"), EINVAL},    // not a page pattern
      {"|", EINVAL},
  };
  setenv("KIRV_PRINTER_STATUS", "0x90", 1);
  for (const auto& c : cases) {
    setenv("KIRV_PRINTER", c.setting.c_str(), 1);
    int error = 0;
    EXPECT_FALSE(PrinterPortOpen(error)) << c.setting;
    EXPECT_EQ(error, c.error) << c.setting;
    EXPECT_EQ(PrinterPortName(), c.setting);
    EXPECT_EQ(PrinterPortStatus(), 0x00) << c.setting;   // off line, whatever the setting says
    std::string detail;
    EXPECT_EQ(PrinterPortEndJob(detail), PrinterJobEnd::Done);
  }
  EXPECT_EQ(ReadHost("locked/old.pcl"), "");
  unsetenv("KIRV_PRINTER");
  EXPECT_EQ(PrinterPortName(), "LPT1.PCL");
}
