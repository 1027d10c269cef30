// libFuzzer target: see fuzz::DosPathsInput in fuzz/fuzz_inputs.h.
#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz::DosPathsInput(data, size)) __builtin_trap();
  return 0;
}
