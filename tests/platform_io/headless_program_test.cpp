// The headless display as a program meets it: this test binary runs itself
// as a small interactive program (HeadlessChild.DISABLED_Run, run only that
// way) under a script, and the tests look at its exit code, its output, its
// snapshots and its tone log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "platform/graphics/graphics.h"
#include "platform/input/input.h"
#include "platform/clock/timer.h"
#include "tests/support/png_image.h"
#include "tests/support/program_runner.h"

namespace {

// ---- The child: prints what it gets, beeps on "t", paints on "f" -------------------

void Say(const std::string& line) {
  std::printf("ev %s @%lld\n", line.c_str(), static_cast<long long>(ElapsedMs()));
  // Flushed line by line, so the output is complete even when the process is ended in the middle
  // of the loop.
  std::fflush(stdout);
}

std::string ClockText() {
  TimeOfDay t = GetTimeOfDay();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%02d", t.hours, t.minutes, t.seconds, t.hundredths);
  return buf;
}

// The child opens the display, reports the clock and the mouse, and then polls, printing a line
// only when something changes. The parent's script drives it, and the tests depend on the exact
// wording of these lines.
TEST(HeadlessChild, DISABLED_Run) {
  // The loop below has no way out of its own, so a plain run of the disabled tests must not get
  // into it.
  if (!std::getenv("KIRV_IO_CHILD")) GTEST_SKIP() << "the program that the headless tests run";
  ASSERT_TRUE(OpenGraphics()) << GraphicsError();
  Say("clock " + ClockText());
  bool mouse = MouseReset();
  Say(std::string("mouse ") + (mouse ? "present" : "absent"));
  if (!mouse) return;
  // No button state or position on the screen is -1, so the first reading is reported even when it
  // is 0 0 0.
  int lastB = -1, lastX = -1, lastY = -1;
  int64_t nextSecond = 1000;
  // Each pass calls ElapsedMs at least once, which keeps virtual time moving towards the script's
  // next command.
  for (;;) {
    int b, x, y;
    MouseRead(b, x, y);
    if (b != lastB || x != lastX || y != lastY) {
      Say("mouse " + std::to_string(b) + " " + std::to_string(x) + " " + std::to_string(y));
      lastB = b; lastX = x; lastY = y;
    }
    // Asked before reading, so that mouse and second reports go on while no key is there.
    if (KeyWaiting()) {
      KeyStroke stroke = ReadKeyStroke();
      int k = stroke.character;
      Say("key " + std::to_string(k) + " " + std::to_string(stroke.scanCode));
      if (k == 't') {
        Sound(440);
        DelayMs(30);
        NoSound();
      } else if (k == 'f') {
        ClearScreen(4);
      }
    }
    if (ElapsedMs() >= nextSecond) {
      Say("second " + std::to_string(nextSecond / 1000) + " " + ClockText());
      // Steps from the due time and not from now, so a late report doesn't push back the ones
      // after it.
      nextSecond += 1000;
    }
  }
}

// ---- The tests ------------------------------------------------------------------------

std::string SelfPath() {
  char buf[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length; a failure
  // gives an empty path.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

// Runs this binary again with only the child test selected. The first argument lifts the DISABLED_
// prefix, and the guard variable is added to whatever settings the caller passes.
RunResult RunChild(const std::string& script,
                   std::vector<std::pair<std::string, std::string>> env = {}) {
  RunRequest r;
  r.program = SelfPath();
  r.args = {"--gtest_also_run_disabled_tests", "--gtest_filter=HeadlessChild.DISABLED_Run"};
  env.push_back({"KIRV_IO_CHILD", "1"});
  r.env = env;
  r.script = script;
  r.timeoutMs = 30000;
  return RunProgram(r);
}

// The "ev" lines of the child, without their times.
std::vector<std::string> Events(const RunResult& run) {
  std::vector<std::string> lines;
  std::istringstream in(run.out);
  // Lines of the test runner lack the "ev " prefix and are dropped. "ev mouse 0 10 20 @63" becomes
  // "mouse 0 10 20": the 3 is taken off the length too, as rfind counts from the start of the
  // line.
  for (std::string line; std::getline(in, line);)
    if (line.rfind("ev ", 0) == 0) lines.push_back(line.substr(3, line.rfind(" @") - 3));
  return lines;
}

// Compares whole lines, so "mouse 1 10 2" is not found in "mouse 1 10 20".
bool Has(const std::vector<std::string>& lines, const std::string& what) {
  return std::find(lines.begin(), lines.end(), what) != lines.end();
}

TEST(HeadlessProgram, EndStopsWithExitCodeZero) {
  // A press, a release and a key in one tick are seen as the press count and the key.
  RunResult run = RunChild("wait 50\nmove 10 20\nwait 100\nclick left\nkey F10\nwait 50\nend\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> ev = Events(run);
  EXPECT_TRUE(Has(ev, "mouse present"));
  EXPECT_TRUE(Has(ev, "mouse 0 10 20"));
  EXPECT_TRUE(Has(ev, "mouse 1 10 20"));
  EXPECT_TRUE(Has(ev, "key 0 68"));
  EXPECT_EQ(run.out.find("PASSED"), std::string::npos);   // it ended inside the test
}

TEST(HeadlessProgram, ScriptRunOutStopsWithExitCodeThreeTenSecondsLater) {
  RunResult run = RunChild("wait 100\nmove 5 6\nwait 400\n");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("script ended"), std::string::npos);
  std::vector<std::string> ev = Events(run);
  EXPECT_TRUE(Has(ev, "mouse 0 5 6"));
  // The script's last command is due at 500 ms: the program stops at 10.5 s.
  bool ten = false, eleven = false;
  // Only the start is compared, as the clock text follows. At 10.5 s the report for second 10 is
  // out and the one for 11 is not yet due.
  for (const std::string& e : ev) {
    ten |= e.rfind("second 10 ", 0) == 0;
    eleven |= e.rfind("second 11 ", 0) == 0;
  }
  EXPECT_TRUE(ten);
  EXPECT_FALSE(eleven);
}

TEST(HeadlessProgram, MalformedLineStopsBeforeTheStart) {
  RunResult run = RunChild("wait 5\n\nclick sideways\nend\n");
  EXPECT_EQ(run.exitCode, 2);
  // The empty second line is accepted but still counted.
  EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
  EXPECT_TRUE(Events(run).empty());
  EXPECT_EQ(run.out.find("Running"), std::string::npos);   // not even the test runner started
}

TEST(HeadlessProgram, MalformedLineStopsEvenWithoutADisplaySetting) {
  // Without KIRV_DISPLAY a program may still default to headless.
  RunResult run = RunChild("key NoSuchKey\n", {{"KIRV_DISPLAY", ""}});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("line 1"), std::string::npos) << run.err;
}

TEST(HeadlessProgram, MissingScriptFileStopsBeforeTheStart) {
  // Built by hand because KIRV_SCRIPT itself has to name a file that doesn't exist.
  RunRequest r;
  r.program = SelfPath();
  r.args = {"--gtest_also_run_disabled_tests", "--gtest_filter=HeadlessChild.DISABLED_Run"};
  r.env = {{"KIRV_IO_CHILD", "1"}, {"KIRV_SCRIPT", "/nonexistent/script.txt"}};
  RunResult run = RunProgram(r);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("/nonexistent/script.txt"), std::string::npos);
}

TEST(HeadlessProgram, WithoutAScriptThereIsNoMouse) {
  RunResult run = RunChild("");
  // The child has returned early here, so this 0 comes from the test runner and not from an end
  // command.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(Events(run), "mouse absent"));
}

TEST(HeadlessProgram, ClockStartsAtTheSettingAndWrapsAtMidnight) {
  RunResult run = RunChild("wait 1500\nend\n", {{"KIRV_CLOCK", "23:59:59.50"}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> ev = Events(run);
  ASSERT_FALSE(ev.empty());
  // The few readings made before this one stay below 10 ms, so the hundredths still show the start
  // value.
  EXPECT_EQ(ev[0], "clock 23:59:59.50");
  EXPECT_TRUE(Has(ev, "second 1 00:00:00.50")) << run.out;

  RunResult bad = RunChild("end\n", {{"KIRV_CLOCK", "25:00:00.00"}});
  // A bad clock setting stops the program with the same code as a malformed script.
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("KIRV_CLOCK"), std::string::npos);
}

TEST(HeadlessProgram, TypeGivesOneKeystrokeEvery50Ms) {
  RunResult run = RunChild("wait 100\ntype aB!\nend\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<int64_t> times;
  std::string keys;
  std::istringstream in(run.out);
  // Captures the character code and the time; the scan code must be there but isn't kept.
  std::regex keyLine(R"(ev key (\d+) \d+ @(\d+))");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_match(line, m, keyLine)) {
      keys += static_cast<char>(std::stoi(m[1]));
      times.push_back(std::stoll(m[2]));
    }
  }
  EXPECT_EQ(keys, "aB!");
  ASSERT_EQ(times.size(), 3u);
  // The key is due every 50 ms, but the child sees it only when its loop comes round, a few
  // readings later.
  EXPECT_NEAR(times[1] - times[0], 50, 3);
  EXPECT_NEAR(times[2] - times[1], 50, 3);
}

TEST(HeadlessProgram, ToneLogHasOneLinePerChange) {
  RunResult run = RunChild("wait 200\nkey t\nwait 300\nkey t\nwait 100\nend\n",
                           {{"KIRV_TONE_LOG", "tones.txt"}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::string log = run.ReadFile("tones.txt");
  // A virtual time and a frequency, 0 for silence. The whole line has to match, so any extra text
  // fails.
  std::regex line(R"((\d+) (\d+))");
  std::vector<std::pair<int64_t, int>> changes;
  std::istringstream in(log);
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(l, m, line)) << "line: " << l;
    changes.push_back({std::stoll(m[1]), std::stoi(m[2])});
  }
  ASSERT_EQ(changes.size(), 4u) << log;
  EXPECT_EQ(changes[0].second, 440);
  EXPECT_EQ(changes[1].second, 0);
  // Exact, because the child makes no clock reading of its own between Sound and NoSound; only the
  // moment it notices the key can vary.
  EXPECT_EQ(changes[1].first - changes[0].first, 30);   // the delay, in virtual ms
  EXPECT_NEAR(changes[0].first, 200, 5);
  // The second press is due at 200 + 300 ms.
  EXPECT_NEAR(changes[2].first, 500, 5);
  EXPECT_EQ(changes[3].first - changes[2].first, 30);
}

TEST(HeadlessProgram, SnapWritesWhatIsShown) {
  // The wait lets the child's loop see the key and paint before the snapshot. The bad path comes
  // before end, which shows that the script carries on after it.
  RunResult run = RunChild("key f\nwait 100\nsnap shot.png\nsnap no/such/dir/x.png\nend\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("no/such/dir/x.png"), std::string::npos);   // reported, not fatal
  PngImage shot = ReadPng(run.Path("shot.png"));
  ASSERT_TRUE(shot.ok()) << shot.error;
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 480);
  Rgb red = RegisterRgb(42, 0, 0);   // palette index 4
  EXPECT_EQ(PixelAt(shot, 0, 0), red);
  // The corners are inclusive, so this counts the whole screen.
  EXPECT_EQ(CountColour(shot, 0, 0, 639, 479, red), 640 * 480);
}

}  // namespace
