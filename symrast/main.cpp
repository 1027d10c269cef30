#include <string>
#include <vector>
#include "platform/platform.h"
#include "symrast/raster_builder.h"

int main(int argc, char** argv) {
  PlatformStart("headless");   // a window only when KIRV_DISPLAY=sdl asks for one
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunRasterBuilder(args);
}
