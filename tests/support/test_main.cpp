// The main of every test program: the platform runs on the headless display
// (the programs' own start, PlatformStart, is for the programs the tests run
// and for the children that test it), then the tests.
#include <gtest/gtest.h>

#include "platform/platform.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  SelectBackend("headless");
  return RUN_ALL_TESTS();
}
