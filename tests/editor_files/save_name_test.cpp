// The save prompt's names through the real editor: the file each typed
// name gives, and whether the file chooser can load it again.
#include <string>

#include "tests/support/editor_harness.h"

using namespace editor_run;

namespace {

// A name that begins with "!" would be listed by the file chooser among the
// directories and could never be loaded: the name form refuses "!" first
// with the error beep, and takes it anywhere else.
TEST(SaveName, EverySavedNameCanBeLoadedAgain) {
  struct Case { const char* typed; const char* file; const char* name; int errorBeeps; };
  const Case cases[] = {
      {"!lamp", "LAMP.krv", "LAMP", 3},     // the label's Enter, the "!", the name's Enter
      {"!!a!", "A!.krv", "A!", 4},
      {"l!mp", "L!MP.krv", "L!MP", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    RunResult saved = RunKirv(PlaceText("x", 100, 200) + SaveAs(0, c.typed));
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(saved.ReadFile(c.file), "T 100 197 X           \r\n");
    EXPECT_EQ(CountTones(saved, 1500), c.errorBeeps);
    // The chooser lists it as the first file (row 1 is the parent) and opens it.
    RunResult loaded = RunKirv(FileMenu(kLoad) + ChooserRow(2) + ChooserRow(2) + InfoButton() +
                               Snap("info.png") + Click(kAnywhere),
                               {}, {}, saved.dir);
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    PngImage info = Shot(loaded, "info.png");
    EXPECT_TEXT(info, 365, 210, c.name, kYellow);
    EXPECT_TEXT(info, 365, 245, "1", kYellow);
  }
}

}  // namespace
