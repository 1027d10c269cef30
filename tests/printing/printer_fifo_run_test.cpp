// A named pipe as the printer, driven through the real editor: without a
// reader it is a printer that cannot be opened now, a reader gets every
// byte however slowly it reads, a reader that goes away mid-job is a
// failed printer write, and an editor killed mid-job sends what it holds.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <dirent.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <fstream>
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

// The process other than this one that has `path` open.
pid_t OtherOpener(const std::string& path) {
  DIR* proc = opendir("/proc");
  if (!proc) return -1;
  pid_t found = -1;
  while (dirent* e = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
    if (pid <= 0 || pid == getpid()) continue;
    const std::string fds = "/proc/" + std::string(e->d_name) + "/fd";
    DIR* dir = opendir(fds.c_str());
    if (!dir) continue;
    while (dirent* f = readdir(dir)) {
      char target[PATH_MAX];
      const ssize_t n = readlink((fds + "/" + f->d_name).c_str(), target, sizeof target - 1);
      if (n > 0 && std::string(target, size_t(n)) == path) found = pid;
    }
    closedir(dir);
    if (found > 0) break;
  }
  closedir(proc);
  return found;
}

bool Sleeping(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
}

// SIGTERM while the editor waits for the reader in the middle of a job: the
// process ends by the signal, and the reader still gets the rest of the
// block the channel was handing over, every byte of the job up to there.
TEST(PrinterFifo, AnEditorKilledMidJobSendsTheBlockItWasHandingOver) {
  std::string drawing;
  for (int i = 0; i < 150; ++i) drawing += "NE555    R  40  36\r\n";
  auto made = MakeWorkspace({{"AMP.krv", drawing}});
  RunResult captured = RunKirv(Load() + Print() + Yes() + Quit(), {}, {}, made->path);
  ASSERT_EQ(captured.exitCode, 0) << captured.err;
  const std::string job = captured.ReadFile("LPT1.PCL");
  ASSERT_GT(job.size(), size_t(400000));

  const std::string fifo = made->path + "/printer.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  constexpr size_t kFirst = 100000;
  std::string got;
  size_t written = 0;   // by the editor when it was killed
  bool killed = false;
  std::thread reader([&] {
    const int64_t deadline = NowMs() + 30000;
    auto readSome = [&](size_t most) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) return true;
      char buffer[4096];
      const ssize_t n = read(fd, buffer, std::min(sizeof buffer, most));
      if (n > 0) got.append(buffer, size_t(n));
      return !(n == 0 && (p.revents & POLLHUP));   // false once the editor has ended
    };
    while (got.size() < kFirst && NowMs() < deadline) readSome(kFirst - got.size());
    // The editor asleep with the pipe as full as it gets: it waits for room
    // in the middle of a hand-over.
    const pid_t editor = OtherOpener(fifo);
    int before = -1;
    while (editor > 0 && NowMs() < deadline) {
      usleep(20000);
      int now = 0;
      if (ioctl(fd, FIONREAD, &now) != 0) break;
      if (now == before && Sleeping(editor)) break;
      before = now;
    }
    written = kFirst + size_t(std::max(before, 0));
    killed = editor > 0 && kill(editor, SIGTERM) == 0;
    while (NowMs() < deadline && readSome(sizeof got)) {
    }
    close(fd);
  });
  RunResult run = RunKirv(Load() + Print() + Yes() + Quit(), {}, {{"KIRV_PRINTER", fifo}}, made->path);
  reader.join();
  ASSERT_TRUE(killed);
  EXPECT_EQ(run.exitCode, 128 + SIGTERM) << run.out << run.err;
  // The block under way ends at the next multiple of what the channel holds.
  const size_t block = size_t(64) << 10;
  ASSERT_GT(written % block, 0u);
  EXPECT_EQ(got.size(), (written + block - 1) / block * block) << written << " written when killed";
  EXPECT_TRUE(got == job.substr(0, got.size()));
}

}  // namespace
