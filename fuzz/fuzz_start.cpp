// The platform start of the libFuzzer programs: the headless display,
// whatever KIRV_DISPLAY says (the replay programs' main does the same).
#include "platform/platform.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SelectBackend("headless");
  return 0;
}

// The sanitizer's defaults for the fuzzing runs (ASAN_OPTIONS still sets
// its own): a report without the stacks of the block's allocation and
// release. Recording thirty frames at every allocation and every release
// took a tenth of the file targets' time and finds nothing; the replay
// program of the same build (build/fuzz/replay_NAME INPUT) reports the
// input again with them.
extern "C" const char* __asan_default_options() { return "malloc_context_size=0"; }
