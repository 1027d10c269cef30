// The test runner that the end-to-end tests build on: directory, files,
// environment, standard input, exit codes and the timeout.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/png_image.h"
#include "tests/support/program_runner.h"

namespace {

// The request is taken by value, so a caller can go on using its own. A limit of exactly 60000 ms
// becomes 10000 even when the caller set it; any other, such as 300, is kept.
RunResult Shell(const std::string& command, RunRequest r = {}) {
  r.program = "/bin/sh";
  r.args = {"-c", command};
  if (r.timeoutMs == 60000) r.timeoutMs = 10000;
  return RunProgram(r);
}

TEST(ProgramRunner, RunsInAFreshDirectoryWithTheGivenFiles) {
  RunRequest r;
  r.files = {{"a.txt", "first\n"}, {"sub/b.txt", "second\n"}};
  r.script = "wait 5\n";
  RunResult run = Shell("cat a.txt sub/b.txt; ls -A; cat \"$KIRV_SCRIPT\"; echo err >&2; exit 7", r);
  EXPECT_EQ(run.exitCode, 7);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.out, "first\nsecond\na.txt\nsub\nwait 5\n");   // the script lies outside
  EXPECT_EQ(run.err, "err\n");
  EXPECT_EQ(run.ReadFile("sub/b.txt"), "second\n");
  EXPECT_TRUE(run.Exists("a.txt"));
  EXPECT_FALSE(run.Exists("c.txt"));
}

TEST(ProgramRunner, EnvironmentHasNoKirvSettingsButTheGivenOnes) {
  // Set in the test's own process, which the child would normally inherit; its absence from the
  // output shows that the runner drops it.
  setenv("KIRV_SCALE", "3", 1);
  RunRequest r;
  r.env = {{"KIRV_CLOCK", "01:02:03.04"}};
  RunResult run = Shell("env | grep '^KIRV_' | sort", r);
  unsetenv("KIRV_SCALE");
  EXPECT_EQ(run.out, "KIRV_CLOCK=01:02:03.04\nKIRV_DISPLAY=headless\n");

  // A given value replaces the headless one that the run above got without asking.
  r.env = {{"KIRV_DISPLAY", "sdl"}};
  EXPECT_EQ(Shell("echo $KIRV_DISPLAY", r).out, "sdl\n");
}

TEST(ProgramRunner, StandardInputAndSignals) {
  RunRequest r;
  r.stdinText = "typed\n";
  EXPECT_EQ(Shell("cat", r).out, "typed\n");
  // The shell signals itself; death by signal 15 is reported as 143.
  EXPECT_EQ(Shell("kill -TERM $$").exitCode, 128 + 15);
  RunRequest missing;
  missing.program = "/nonexistent/program";
  RunResult run = RunProgram(missing);
  EXPECT_EQ(run.exitCode, 127);
  EXPECT_NE(run.err.find("/nonexistent/program"), std::string::npos);
}

TEST(ProgramRunner, ATimeoutKillsTheProgramAndWhatItStarted) {
  RunRequest r;
  r.timeoutMs = 300;
  // The echo is reached only if the shell outlives the foreground sleep, so empty output shows
  // that it was killed first.
  RunResult run = Shell("sleep 30 & sleep 30; echo never", r);
  EXPECT_TRUE(run.timedOut);
  EXPECT_EQ(run.exitCode, 128 + 9);
  EXPECT_EQ(run.out, "");
}

TEST(ProgramRunner, ASecondRunCanUseTheFirstOnesDirectory) {
  RunResult first = Shell("echo made > made.txt");
  RunRequest r;
  r.inDir = first.dir;
  RunResult second = Shell("cat made.txt", r);
  EXPECT_EQ(second.out, "made\n");
}

TEST(PngImage, WriteReadAndCompare) {
  PngImage img;
  img.width = 3;
  img.height = 2;
  // Three bytes a pixel, row by row: (2, 1) starts at byte (1 * 3 + 2) * 3 = 15, which gives 7, 8,
  // 9.
  img.rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Run only for its directory, where the image is written.
  RunResult dir = Shell("true");
  ASSERT_TRUE(WritePng(dir.Path("t.png"), img));
  PngImage back = ReadPng(dir.Path("t.png"));
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_TRUE(SameImage(img, back));
  EXPECT_EQ(PixelAt(back, 1, 0), Rgb(0, 255, 0));
  EXPECT_EQ(PixelAt(back, 2, 1), Rgb(7, 8, 9));
  // The only blue pixel is (2, 0), so the right edge given counts as inside.
  EXPECT_EQ(CountColour(back, 0, 0, 2, 1, Rgb(0, 0, 255)), 1);
  EXPECT_EQ(CountColour(back, -5, -5, 99, 99, Rgb(1, 2, 3)), 1);
  // Byte 5 is the blue of pixel 1 in the top row, hence the (1, 0) expected in the message.
  back.rgb[5] = 200;
  std::string why;
  EXPECT_FALSE(SameImage(img, back, &why));
  EXPECT_NE(why.find("(1, 0)"), std::string::npos) << why;
  EXPECT_FALSE(ReadPng(dir.Path("none.png")).ok());
  // Levels 0 to 63 are stretched to 0 to 255: 42 * 255 / 63 = 170.
  EXPECT_EQ(RegisterRgb(63, 42, 21), Rgb(255, 170, 85));
}

}  // namespace
