// The mouse service and the keyboard buffer as the programs see them.
#include <gtest/gtest.h>

#include "platform/display/headless/headless.h"
#include "platform/input/input.h"
#include "platform/platform.h"

namespace {

class MouseKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectBackend("headless");
    ResetHeadless(12 * 3600000LL, nullptr);
    ResetInputState();
    SetMousePresent(true);
  }
};

TEST_F(MouseKeyboard, PositionStaysInsideTheLimits) {
  ASSERT_TRUE(MouseReset());
  int b = -1, x = -1, y = -1;
  MouseRead(b, x, y);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  MouseSetLimitsX(10, 100);
  MouseSetLimitsY(300, 200);   // reversed: taken as 200..300
  MouseRead(b, x, y);
  EXPECT_EQ(x, 100);           // moved inside the new range
  EXPECT_EQ(y, 240);
  FeedMouseMotion(-500, 500);
  MouseRead(b, x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 300);
  FeedMouseAbsolute(50, 250);
  MouseRead(b, x, y);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 250);
  MouseSetPosition(639, 0);
  MouseRead(b, x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);
  MouseReset();                // the whole screen again
  MouseSetPosition(639, 479);
  MouseRead(b, x, y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 479);
}

TEST_F(MouseKeyboard, ButtonsAndPressCounts) {
  FeedMouseButton(0, true);
  FeedMouseButton(2, true);
  int b = 0, x = 0, y = 0;
  MouseRead(b, x, y);
  EXPECT_EQ(b, 1 | 4);
  FeedMouseButton(0, false);
  MouseRead(b, x, y);
  EXPECT_EQ(b, 4);
  FeedMouseButton(0, true);
  FeedMouseButton(0, true);   // still held: not another press
  FeedMouseButton(1, true);
  MouseRead(b, x, y);
  EXPECT_EQ(b, 1 | 2 | 4);
  FeedMouseButton(0, false);
  FeedMouseButton(1, false);
  FeedMouseButton(2, false);
  MouseRead(b, x, y);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(MousePressCount(0), 2);
  EXPECT_EQ(MousePressCount(0), 0);   // counted since the last question
  EXPECT_EQ(MousePressCount(1), 1);
  EXPECT_EQ(MousePressCount(2), 1);
  EXPECT_EQ(MousePressCount(3), 0);
}

TEST_F(MouseKeyboard, AClickBetweenTwoReadsIsSeenByTheNext) {
  int b = -1, x = 0, y = 0;
  FeedMouseButton(0, true);
  FeedMouseButton(0, false);
  FeedMouseButton(0, true);
  FeedMouseButton(0, false);
  MouseRead(b, x, y);
  EXPECT_EQ(b, 1);
  MouseRead(b, x, y);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(MousePressCount(0), 2);
}

TEST_F(MouseKeyboard, PresenceIsTheBackendsAnswer) {
  SetMousePresent(false);
  EXPECT_FALSE(MouseReset());
  ResetInputState();
  EXPECT_FALSE(MouseReset());
  SetMousePresent(true);
  EXPECT_TRUE(MouseReset());
}

TEST_F(MouseKeyboard, BufferHoldsFifteenKeystrokes) {
  for (int i = 0; i < 20; ++i) FeedKey(static_cast<uint8_t>('a' + i), static_cast<uint8_t>(30 + i));
  std::string got;
  while (KeyWaiting()) got += static_cast<char>(ReadKey());
  EXPECT_EQ(got, "abcdefghijklmno");
}

// A key without a character is read whole: no scan code is left over for
// the next read to take as a character.
TEST_F(MouseKeyboard, KeysWithoutACharacterAreReadWhole) {
  FeedKey(0, 68);    // F10
  FeedKey('x', 45);
  FeedKey(0, 72);    // Up
  FeedKey('q', 16);
  ASSERT_TRUE(KeyWaiting());
  KeyStroke f10 = ReadKeyStroke();
  EXPECT_EQ(f10.character, 0);
  EXPECT_EQ(f10.scanCode, 68);
  KeyStroke x = ReadKeyStroke();
  EXPECT_EQ(x.character, 'x');
  EXPECT_EQ(x.scanCode, 45);
  EXPECT_EQ(ReadKey(), 0);     // Up, its scan code with it
  EXPECT_EQ(ReadKey(), 'q');
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(MouseKeyboard, EveryCallAdvancesVirtualTimeOneMs) {
  int64_t t0 = HeadlessNowMs();
  int b, x, y;
  MouseRead(b, x, y);
  KeyWaiting();
  MousePressCount(0);
  MouseSetPosition(1, 1);
  EXPECT_EQ(HeadlessNowMs() - t0, 4);
}

}  // namespace
