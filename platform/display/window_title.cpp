// The window's title and its log.
#include "platform/display/window_title.h"

#include <cstdio>
#include <cstdlib>

#include "platform/display/backend.h"

namespace {

// Holds the last title set; a differing one replaces it, then goes to the log, if open, and to the
// backend.
struct TitleState {
  std::string title = "KIRV";
  bool logChecked = false;
  FILE* log = nullptr;
};
TitleState shown;

}  // namespace

void SetWindowTitle(const std::string& title) {
  // A first title of "KIRV" equals the default, so it is neither logged nor sent.
  if (title == shown.title) return;
  shown.title = title;
  // Tried once, at the first change: a failed open is not retried.
  if (!shown.logChecked) {
    shown.logChecked = true;
    if (const char* path = std::getenv("KIRV_TITLE_LOG"); path && *path) shown.log = std::fopen(path, "a");
  }
  const DisplayBackend& backend = Backend();
  if (shown.log) {
    std::fprintf(shown.log, "%lld %s\n", static_cast<long long>(backend.nowMs()), title.c_str());
    std::fflush(shown.log);   // complete even when the program is stopped
  }
  if (backend.setTitle) backend.setTitle(title);
}

const std::string& WindowTitle() { return shown.title; }
