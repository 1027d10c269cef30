/*
 * Starts the platform with "sdl" and makes the installer's result the exit status.
 */
#include "install/installer.h"
#include "platform/platform.h"

int main() {
  PlatformStart("sdl");
  return RunInstaller();
}
