/*
 * Reads the environment afresh on each call, treating an empty variable as unset; the fallback is
 * kept as a bare pointer, so a name passed in must outlive later lookups.
 */
#include "platform/display/display_choice.h"
#include <cstdlib>
#include <cstring>

namespace {
const char* displayDefault = "sdl";
}

void SetDisplayDefault(const char* name) { displayDefault = name; }

const char* ChosenDisplay() {
  const char* v = std::getenv("KIRV_DISPLAY");
  return (v && *v) ? v : displayDefault;
}

bool DisplayChosenBySetting() {
  const char* v = std::getenv("KIRV_DISPLAY");
  return v && *v;
}

bool HeadlessWithoutScript() {
  const char* script = std::getenv("KIRV_SCRIPT");
  return std::strcmp(ChosenDisplay(), "headless") == 0 && !(script && *script);
}
