// The platform start of the libFuzzer programs: the headless display,
// whatever KIRV_DISPLAY says (the replay programs' main does the same).
#include "platform/platform.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SelectBackend("headless");
  return 0;
}
