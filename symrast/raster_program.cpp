// The raster builder's command line, messages and key waits.
#include <string>
#include "common/beeps.h"
#include "common/file_utils.h"
#include "common/text_screen.h"
#include "common/text_utils.h"
#include "platform/files/dos_files.h"
#include "platform/graphics/graphics.h"
#include "platform/platform.h"
#include "platform/textscreen/text_screen.h"
#include "platform/clock/timer.h"
#include "symrast/raster_builder.h"

namespace {

const char* const kUsage[] = {
    "Command Line Syntax is -- SYMRAST [min] [max]",
    "   where :",
    "     [min] is the minimum PTR number,",
    "           or ALL for all PTRs,",
    "           or ? to list all PTRs",
    "     [max] is the maximum PTR number",
    "           or leave missing to make only one PTR",
    "",
    "Any Key to Continue...",
};

[[noreturn]] void EndRasterBuilder() {
  if (GraphicsOpen()) CloseGraphics();
  TextScreenRestore();
  EndProgram(0);
}

// Waits 400 ms, then for a key; Esc ends the program at once.
void WaitForKey() {
  DelayMs(400);
  if (TextScreenReadKey() == 27) {
    DelayMs(400);
    EndRasterBuilder();
  }
}

// A message of the builder's own on the text screen, below the work.
void Report(const std::string& text) {
  TextScreenPrint(text);
  TextScreenPrint("\n");
}

[[noreturn]] void Fail(int error) {
  if (GraphicsOpen()) CloseGraphics();
  RuntimeError(error);
}

// `asked` is the command line's own text of the numbers, for the message.
void MakeRasters(int min, int max, const std::string& asked) {
  if (max < min) return;
  int n = rasterIndex.count;
  if (min < 1 || max > n) {
    Report("PTR numbers run from 1 to " + std::to_string(n) + ": " + asked + " is outside them");
    if (min < 1) min = 1;
    if (max > n) max = n;
  }
  for (int k = min; k <= max; ++k) {
    std::string problem;
    int error = RasterizeSymbol(k, problem);
    if (error != 0) Fail(error);
    if (!problem.empty()) {
      TwoToneBeep();
      Report(problem);
    }
  }
}

// Columns 1-12 of every entry, 20 rows to a column, columns 18 cells apart.
void ListIndex() {
  if (GraphicsOpen()) SetTextMode();   // a window shows the listing as text
  TextScreenClear();
  for (int i = 1; i <= rasterIndex.count; ++i) {
    int column = 1 + 18 * ((i - 1) / 20);
    int row = 1 + (i - 1) % 20;
    if (column > 80) break;   // five columns of 20 fill the screen
    const ShortString<22>& e = rasterIndex.entries[i];
    TextScreenWrite(column, row, 7, e.View().substr(0, 12));
  }
  if (rasterIndex.count > 100) {
    TextScreenGotoXY(1, 22);
    Report("(" + std::to_string(rasterIndex.count - 100) + " more not shown)");
  }
  TextScreenGotoXY(1, 24);
  WaitForKey();
}

int NumberArgument(const std::string& s) { return TextToInt(ShortString<255>(s)); }

}  // namespace

int RunRasterBuilder(const std::vector<std::string>& args) {
  DosFilesInit();
  DetectTextDisplay();
  TextScreenClear();

  if (!FileExists("sym_scr.idx")) {
    ShowNoIndexScreen();
    WaitForKey();
    EndRasterBuilder();
  }
  if (args.empty()) {
    for (const char* line : kUsage) Report(line);
    WaitForKey();
  }
  if (int error = ReadRasterIndex(); error != 0) Fail(error);
  if (rasterIndex.truncated)
    Report("SYM_SCR.IDX has more than " + std::to_string(kRasterIndexCapacity) +
           " entries: only the first " + std::to_string(kRasterIndexCapacity) + " are used");

  if (!OpenGraphics()) {
    TwoToneBeep();
    Report(std::string("Graphics error:") + GraphicsError());
    EndRasterBuilder();
  }
  ClearScreen(0);
  if (args.size() == 1) {
    std::string upper = UpperCase(ShortString<255>(args[0])).Str();
    if (upper == "ALL") {
      MakeRasters(1, rasterIndex.count, args[0]);
    } else if (upper == "?") {
      ClearScreen(0);
      ListIndex();
    } else {
      int n = NumberArgument(args[0]);
      MakeRasters(n, n, args[0]);
    }
  } else if (args.size() == 2) {
    MakeRasters(NumberArgument(args[0]), NumberArgument(args[1]), args[0] + " to " + args[1]);
  }
  EndRasterBuilder();
}
