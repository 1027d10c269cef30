// libFuzzer target: see fuzz::SymbolRasterInput in fuzz/fuzz_inputs.h.
#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz::SymbolRasterInput(data, size)) __builtin_trap();
  return 0;
}
