// The window backend's rules that need no window: which polls may wait how
// long, where the screen sits in the window and which screen pixel a host
// position shows; and what the services tell the backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "common/clock_wait.h"
#include "platform/clock/timer.h"
#include "platform/display/backend.h"
#include "platform/display/headless/headless.h"
#include "platform/display/sdl/sdl.h"
#include "platform/input/input.h"
#include "platform/platform.h"

namespace {

PollFacts Quiet(PollKind kind, int64_t quietMs, int64_t inputRunMs) {
  PollFacts f;
  f.kind = kind;
  f.quietMs = quietMs;
  f.inputRunMs = inputRunMs;
  f.hostWakes = true;
  return f;
}

TEST(IdleRule, OnlyARunOfInputReadsThatFindNothingWaitsLong) {
  struct Case {
    const char* what;
    PollFacts facts;
    int wait;
  };
  PollFacts busy = Quiet(PollKind::InputRead, 5000, 5000);
  busy.news = true;
  PollFacts tone = Quiet(PollKind::InputRead, 5000, 5000);
  tone.toneOn = true;
  PollFacts frame = Quiet(PollKind::InputRead, 5000, 5000);
  frame.frameDueMs = 3;
  PollFacts speaker = Quiet(PollKind::InputRead, 5000, 5000);
  speaker.ownDueMs = 40;
  PollFacts noWindow = Quiet(PollKind::InputRead, 5000, 5000);
  noWindow.hostWakes = false;
  auto timed = [](int64_t dueMs, bool tone = false) {
    PollFacts f = Quiet(PollKind::ClockReading, 60000, -1);
    f.clockDueMs = dueMs;
    f.toneOn = tone;
    return f;
  };
  const Case cases[] = {
      {"a command", Quiet(PollKind::Command, 5000, 5000), 0},
      {"input came", busy, 0},
      {"a fresh quiet", Quiet(PollKind::InputRead, 0, 0), 1},
      {"growing", Quiet(PollKind::InputRead, 200, 200), 5},
      {"a run of input reads", Quiet(PollKind::InputRead, 250, 250), kLongWaitMs},
      {"a long quiet", Quiet(PollKind::InputRead, 60000, 60000), kLongWaitMs},
      // The text prompt: a key test between the timed waits of its blinking cursor.
      {"input read after a clock reading", Quiet(PollKind::InputRead, 60000, 0), 10},
      {"input read 100 ms after one", Quiet(PollKind::InputRead, 60000, 100), 10},
      // A timed wait's clock readings wait short, however long the quiet.
      {"a clock reading", Quiet(PollKind::ClockReading, 60000, -1), 10},
      {"a clock reading, fresh", Quiet(PollKind::ClockReading, 0, -1), 1},
      // A timed wait's reading waits until its time, not past it.
      {"a timed wait's reading", timed(37), 37},
      {"its time has come", timed(0), 0},
      {"a long timed wait", timed(5000), kLongWaitMs},
      {"a beep's timed wait", timed(37, true), 1},
      {"a tone sounds", tone, 1},
      {"a frame is owed", frame, 3},
      {"the speaker's rest is due", speaker, 40},
      {"no window to wake it", noWindow, 10},
  };
  for (const Case& c : cases) EXPECT_EQ(IdleWaitMs(c.facts), c.wait) << c.what;
}

TEST(ScreenView, WholeMultiplesAndTheLargestFitCentred) {
  struct Case {
    int windowW, windowH, logicalW, logicalH;
    ScreenView view;
  };
  const Case cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480}},
      {1280, 960, 640, 480, {0, 0, 1280, 960}},
      {1920, 1440, 640, 480, {0, 0, 1920, 1440}},
      {1400, 1000, 640, 480, {60, 20, 1280, 960}},     // two times fills enough
      {1024, 900, 640, 480, {0, 66, 1024, 768}},       // letterboxed
      {1000, 700, 640, 480, {33, 0, 933, 700}},        // side bars
      {320, 240, 640, 480, {0, 0, 320, 240}},          // smaller than the screen
      {1280, 960, 640, 400, {0, 80, 1280, 800}},       // text mode
  };
  for (const Case& c : cases) {
    ScreenView v = ViewInWindow(c.windowW, c.windowH, c.logicalW, c.logicalH);
    EXPECT_EQ(v.x, c.view.x) << c.windowW << "x" << c.windowH;
    EXPECT_EQ(v.y, c.view.y) << c.windowW << "x" << c.windowH;
    EXPECT_EQ(v.w, c.view.w) << c.windowW << "x" << c.windowH;
    EXPECT_EQ(v.h, c.view.h) << c.windowW << "x" << c.windowH;
  }
}

TEST(ScreenView, AHostPositionShowsThePixelItIsOverAndBack) {
  // At a whole scale every host pixel of a block is that screen pixel.
  for (int scale : {1, 2, 3}) {
    for (int x = 0; x < 640; ++x)
      for (int k = 0; k < scale; ++k) ASSERT_EQ(PixelAt(7 + x * scale + k, 7, 640 * scale, 640), x) << scale;
    for (int x = 0; x < 640; ++x) ASSERT_EQ(WindowPosOf(x, 7, 640 * scale, 640), 7 + x * scale + scale / 2);
  }
  // In any view at least as large as the screen the middle of a pixel's
  // host pixels shows that pixel; in a smaller one a neighbour at most.
  // Beyond the view: the edge pixels.
  for (int size : {1024, 933, 777, 1913, 320}) {
    for (int s = 0; s < 640; ++s) {
      int shown = PixelAt(WindowPosOf(s, 33, size, 640), 33, size, 640);
      ASSERT_LE(std::abs(shown - s), size >= 640 ? 0 : 1) << size;
    }
    EXPECT_EQ(PixelAt(0, 33, size, 640), size >= 640 ? 0 : 1);
    EXPECT_EQ(PixelAt(33 + size + 40, 33, size, 640), 639);
  }
  // At 1.6 the pixels are 1 or 2 host pixels wide, as the picture draws them.
  const int shown[] = {0, 0, 1, 2, 2, 3, 4, 4};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(PixelAt(i, 0, 1024, 640), shown[i]) << i;
}

// A backend that records what the services tell it.
struct Recorded {
  std::vector<PollKind> polls;
  std::vector<int64_t> dues;
  std::vector<std::pair<int, int>> placed;
};
Recorded recorded;

DisplayBackend RecordingBackend() {
  DisplayBackend b = kHeadlessBackend;
  b.poll = [](PollKind kind, int64_t dueInMs) {
    recorded.polls.push_back(kind);
    recorded.dues.push_back(dueInMs);
    kHeadlessBackend.poll(kind, dueInMs);
  };
  b.pointerPlaced = [](int x, int y) { recorded.placed.emplace_back(x, y); };
  return b;
}

class ServicesTellTheBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectBackend("headless");
    ResetHeadless(12 * 3600000LL, nullptr);
    ResetInputState();
    SetMousePresent(true);
    recorded = {};
    UseBackend(backend);
  }
  void TearDown() override { SelectBackend("headless"); }
  DisplayBackend backend = RecordingBackend();
};

TEST_F(ServicesTellTheBackend, ReadsOfTheClockAndOfTheInputAreTheirOwnKinds) {
  struct Case {
    const char* what;
    void (*call)();
    PollKind kind;
  };
  const Case cases[] = {
      {"MouseRead", [] { int b, x, y; MouseRead(b, x, y); }, PollKind::InputRead},
      {"KeyWaiting", [] { KeyWaiting(); }, PollKind::InputRead},
      {"MousePressCount", [] { MousePressCount(0); }, PollKind::InputRead},
      {"GetTimeOfDay", [] { GetTimeOfDay(); }, PollKind::ClockReading},
      {"ElapsedMs", [] { ElapsedMs(); }, PollKind::ClockReading},
      {"MouseSetPosition", [] { MouseSetPosition(1, 2); }, PollKind::Command},
      {"MouseSetLimitsX", [] { MouseSetLimitsX(0, 100); }, PollKind::Command},
      {"KeyboardFlush", [] { KeyboardFlush(); }, PollKind::Command},
      {"MouseReset", [] { MouseReset(); }, PollKind::Command},
  };
  for (const Case& c : cases) {
    recorded.polls.clear();
    c.call();
    ASSERT_EQ(recorded.polls.size(), 1u) << c.what;
    EXPECT_EQ(recorded.polls[0], c.kind) << c.what;
  }
  // A key that is waiting is read with one input read.
  FeedKey('a', 30);
  recorded.polls.clear();
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(recorded.polls, std::vector<PollKind>{PollKind::InputRead});
}

TEST_F(ServicesTellTheBackend, ATimedWaitsReadingTellsWhenItsTimeComes) {
  struct Case {
    int64_t startOfDayMs, dueMsOfDay, dueInMs;
  };
  const Case cases[] = {
      {12 * 3600000LL, 12 * 3600000LL + 500, 500},
      {12 * 3600000LL, 12 * 3600000LL - 20, 0},      // already past
      {86400000LL - 100, 86400000LL + 200, 300},      // across midnight, before it
      {50, 86400000LL + 100, 50},                     // across midnight, after it
  };
  for (const Case& c : cases) {
    ResetHeadless(c.startOfDayMs, nullptr);
    recorded.dues.clear();
    GetTimeOfDayAwaiting(c.dueMsOfDay);
    ASSERT_EQ(recorded.dues.size(), 1u);
    EXPECT_EQ(recorded.dues[0], c.dueInMs) << c.startOfDayMs << " " << c.dueMsOfDay;
  }
  recorded.dues.clear();
  GetTimeOfDay();   // a reading of its own: no due time
  EXPECT_EQ(recorded.dues, std::vector<int64_t>{-1});
  // The timed wait tells every reading after its first how long is left.
  ResetHeadless(12 * 3600000LL, nullptr);
  recorded.dues.clear();
  ASSERT_TRUE(WaitOnClock(100));
  ASSERT_EQ(recorded.dues.size(), 101u);
  EXPECT_EQ(recorded.dues.front(), -1);
  EXPECT_EQ(recorded.dues[1], 100);
  EXPECT_EQ(recorded.dues.back(), 1);
}

TEST_F(ServicesTellTheBackend, WhereTheProgramPutsThePointer) {
  MouseReset();
  MouseSetPosition(100, 200);
  MouseSetLimitsX(150, 300);   // moves the pointer inside
  MouseSetLimitsY(0, 150);
  FeedMouseAbsolute(500, 500);   // the host's own moves are not told back
  using P = std::pair<int, int>;
  EXPECT_EQ(recorded.placed, (std::vector<P>{{320, 240}, {100, 200}, {150, 200}, {150, 150}}));
  int x = 0, y = 0;
  MousePosition(x, y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 150);
}

}  // namespace
