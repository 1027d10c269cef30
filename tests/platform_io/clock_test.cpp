// The headless virtual clock: 1 ms per reading, delays, the start time and
// the wrap at midnight.
#include <gtest/gtest.h>

#include "platform/display/headless/headless.h"
#include "platform/input/input.h"
#include "platform/clock/timer.h"
#include "platform/platform.h"

namespace {

// Milliseconds since midnight, the unit ResetHeadless takes for its start.
constexpr int64_t kNoon = 12 * 3600000LL;

std::string Text(TimeOfDay t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%02d", t.hours, t.minutes, t.seconds, t.hundredths);
  return buf;
}

// Selects the headless backend and clears the input; each test then sets its own start time.
class VirtualClock : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectBackend("headless");
    ResetInputState();
  }
};

TEST_F(VirtualClock, ReadingsAndDelaysAdvanceTime) {
  ResetHeadless(kNoon, nullptr);
  EXPECT_EQ(Text(GetTimeOfDay()), "12:00:00.00");   // 1 ms after the start
  DelayMs(1234);
  EXPECT_EQ(Text(GetTimeOfDay()), "12:00:01.23");   // 1236 ms
  // 1 + 1234 + 1 for the calls above, and 1 more because ElapsedMs is itself a reading.
  EXPECT_EQ(ElapsedMs(), 1237);
  for (int i = 0; i < 10; ++i) GetTimeOfDay();
  EXPECT_EQ(ElapsedMs(), 1248);
  DelayMs(0);
  DelayMs(-5);
  // Neither a zero nor a negative delay moves the clock; the 1 ms is this reading.
  EXPECT_EQ(ElapsedMs(), 1249);
}

TEST_F(VirtualClock, ElevenReadingsMakeAHundredth) {
  ResetHeadless(kNoon, nullptr);
  int changes = 0;
  TimeOfDay last = GetTimeOfDay();
  for (int i = 0; i < 100; ++i) {
    TimeOfDay t = GetTimeOfDay();
    if (t.hundredths != last.hundredths) ++changes;
    last = t;
  }
  // The first reading falls at 1 ms and the loop's at 2 to 101 ms, which crosses 10, 20 and so on
  // up to 100.
  EXPECT_EQ(changes, 10);   // 100 readings are 100 ms
}

TEST_F(VirtualClock, WrapsAtMidnight) {
  // 20 ms before midnight, so the 25 ms delay crosses it.
  ResetHeadless(23 * 3600000LL + 59 * 60000 + 59 * 1000 + 980, nullptr);
  EXPECT_EQ(Text(GetTimeOfDay()), "23:59:59.98");
  DelayMs(25);
  EXPECT_EQ(Text(GetTimeOfDay()), "00:00:00.00");   // 26 ms later: 00:00:00.006
  DelayMs(3600000);
  EXPECT_EQ(Text(GetTimeOfDay()), "01:00:00.00");
}

}  // namespace
