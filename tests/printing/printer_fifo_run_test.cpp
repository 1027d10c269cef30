// A named pipe as the printer, driven through the real editor: without a
// reader it is a printer that cannot be opened now, a reader gets every
// byte however slowly it reads, and a reader that goes away mid-job is a
// failed printer write.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "tests/support/editor_harness.h"
#include "tests/support/program_runner.h"

namespace {

using namespace editor_run;

std::string Print() { return PrintButton() + PrintChoice(kPrintDrawing) + "wait 3000\n"; }

// Forty of the largest symbol: far more printing than a pipe holds.
std::string BigDrawing() {
  std::string s;
  for (int i = 0; i < 40; ++i) s += "NE555    R  40  36\r\n";
  return s;
}

int64_t NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// The other end of the FIFO, open before the editor starts: it waits
// `delayMs`, then reads until the editor closes its end, or until it has
// `keep` bytes and closes its own.
struct FifoReader {
  std::string got;
  std::thread thread;

  void Start(const std::string& path, int delayMs, size_t keep = std::string::npos) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    thread = std::thread([this, fd, delayMs, keep] {
      usleep(delayMs * 1000);
      int64_t deadline = NowMs() + 30000;
      while (got.size() < keep && NowMs() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[4096];
        ssize_t n = read(fd, buffer, std::min(sizeof buffer, keep - got.size()));
        if (n > 0) got.append(buffer, size_t(n));
        else if (n == 0 && (p.revents & POLLHUP)) break;   // the editor has ended
      }
      close(fd);
    });
  }
  void Join() {
    if (thread.joinable()) thread.join();
  }
};

TEST(PrinterFifo, WithoutAReaderItIsAPrinterThatCannotBeOpenedNow) {
  auto made = MakeWorkspace({{"AMP.krv", BigDrawing()}});
  const std::string fifo = made->path + "/printer.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  RunResult run = RunKirv(Load() + Print() + Snap("print.png") + Dismiss() + Info() + Quit(), {},
                          {{"KIRV_PRINTER", fifo}}, made->path);
  EXPECT_FALSE(run.timedOut) << "the start-up waited for a reader";
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  ExpectMessage(Shot(run, "print.png"), "Cannot open the printer " + fifo, "No such device or address");
  EXPECT_GE(CountTones(run, 500), 1);
  EXPECT_TEXT(Shot(run, "info.png"), 365, 245, "40", kYellow);
}

TEST(PrinterFifo, ASlowReaderGetsTheWholeJob) {
  auto made = MakeWorkspace({{"AMP.krv", BigDrawing()}});
  RunResult captured = RunKirv(Load() + Print() + Yes() + Quit(), {}, {}, made->path);
  ASSERT_EQ(captured.exitCode, 0) << captured.err;
  const std::string job = captured.ReadFile("LPT1.PCL");
  ASSERT_GT(job.size(), size_t(1) << 17);

  const std::string fifo = made->path + "/printer.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  FifoReader reader;
  reader.Start(fifo, 500);
  RunResult run = RunKirv(Load() + Print() + Yes() + Quit(), {}, {{"KIRV_PRINTER", fifo}}, made->path);
  reader.Join();
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(reader.got.size(), job.size());
  EXPECT_TRUE(reader.got == job);
}

TEST(PrinterFifo, AReaderThatGoesAwayMidJobIsAFailedPrinterWrite) {
  auto made = MakeWorkspace({{"AMP.krv", BigDrawing()}});
  const std::string fifo = made->path + "/printer.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  FifoReader reader;
  reader.Start(fifo, 0, 100);
  RunResult run = RunKirv(Load() + Print() + Snap("print.png") + Dismiss() + Info() + Quit(), {},
                          {{"KIRV_PRINTER", fifo}}, made->path);
  reader.Join();
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  ExpectMessage(Shot(run, "print.png"), "Printing stopped.", "Cannot write to the printer: Broken pipe");
  EXPECT_GE(CountTones(run, 500), 1);
  EXPECT_TEXT(Shot(run, "info.png"), 365, 245, "40", kYellow);
}

}  // namespace
