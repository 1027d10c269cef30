// The active display backend, the tick of every clock, mouse and keyboard
// read, and the way the backends end the program.
#include "platform/display/backend.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct ActiveBackend {
  const DisplayBackend* backend = nullptr;
  bool namedBySetting = false;
  void (*programEnd)(int) = nullptr;
};
ActiveBackend active;

}  // namespace

const DisplayBackend& Backend() {
  if (active.backend == nullptr) {
    std::fprintf(stderr, "the platform is used before PlatformStart chose a display\n");
    std::abort();
  }
  return *active.backend;
}

void UseBackend(const DisplayBackend& backend) {
  backend.start();
  active.backend = &backend;
}

void PlatformTick(PollKind kind, int64_t dueInMs) { Backend().poll(kind, dueInMs); }

void NoteDisplayNamed(bool named) { active.namedBySetting = named; }
bool DisplayNamedBySetting() { return active.namedBySetting; }

void SetProgramEnd(void (*end)(int)) { active.programEnd = end; }

void EndProgramFromBackend(int exitCode) {
  if (active.programEnd) active.programEnd(exitCode);
  std::exit(exitCode);
}
