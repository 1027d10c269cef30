// Keys as a user gives them to one dialog after another, through the real
// editor: what ends up in the saved drawing and in "kirv.cfg" when a dialog
// was closed by a key without a character.
#include <string>

#include "tests/support/editor_harness.h"

using namespace editor_run;

namespace {

const std::string kDefaultColours =
    "60  22  22  20  Screen - Pal_Num,R,G,B\r\n"
    " 5  23  36  42  Button - Pal_Num,R,G,B\r\n"
    "61  27  55  63  Butt Edge - Pal_Num,R,G,B\r\n"
    "20  58  31  27  Bar - Pal_Num,R,G,B\r\n"
    " 4              Button Text - Pal_num,R,G,B\r\n";

std::string ColourEditorLeftAtOnce() { return ColourEditorPixel() + "wait 300\nkey Esc\nwait 1000\n"; }

// Info and a help topic close on any key. A key without a character must go
// whole: its scan code read as a character by the next dialog would be typed
// into the label (F1 59 ';', Right 77 'M', Up 72 'H') or taken by the colour
// editor as its "M" (next button text colour).
TEST(DialogKeys, AKeyWithoutACharacterLeavesNothingForTheNextDialog) {
  struct Case { const char* what; std::string closeWithTheKey; };
  auto info = [](const char* key) { return InfoButton() + "key " + key + "\nwait 500\n"; };
  auto helpTopic = [](const char* key) {
    return HelpButton() + "wait 300\n" + Click(HelpMenuAt(240)) + "wait 300\nkey " + key + "\nwait 500\n" +
           Click(kHelpAnywhere, "right") + "wait 500\n";
  };
  const Case cases[] = {
      {"Info closed with F1", info("F1")},
      {"Info closed with Right", info("Right")},
      {"Info closed with Ctrl+Left", info("Ctrl+Left")},
      {"a help topic closed with Up", helpTopic("Up")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunResult run = RunKirv(c.closeWithTheKey + PlaceText("a", 100, 200) + c.closeWithTheKey +
                            ColourEditorLeftAtOnce() + SaveAs(0, "label"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.ReadFile("LABEL.krv"), "T 100 197 A           \r\n");
    EXPECT_EQ(run.ReadFile("kirv.cfg"), kDefaultColours);
  }
}

}  // namespace
