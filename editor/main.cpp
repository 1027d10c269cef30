#include "editor/shell/editor_main.h"
#include "platform/platform.h"

int main() {
  PlatformStart("sdl");
  return RunEditor();
}
