#include <string>
#include <vector>
#include "symrast/raster_builder.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunRasterBuilder(args);
}
