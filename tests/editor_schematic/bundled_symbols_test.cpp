// Every symbol of the distribution's library, in every orientation: the
// picture the placement cursor carries (captured as the rotation dialog
// captures it) coincides with the symbol as the redraw draws it at the
// placed position. This is what each header's W and H promise.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "editor/model/symbol_file.h"
#include "editor/render/outline.h"
#include "editor/schematic/picker.h"
#include "editor/schematic/schematic.h"
#include "editor/schematic/symbol_library.h"
#include "editor/shell/editor_main.h"
#include "editor/ui/pointer.h"
#include "platform/files/dos_files.h"
#include "platform/graphics/graphics.h"
#include "platform/input/input.h"
#include "tests/support/paths.h"

namespace {

// A copy, because the next drawing overwrites the framebuffer; one byte a pixel, row after row.
std::vector<uint8_t> Screen() {
  const uint8_t* fb = FramebufferData();
  return std::vector<uint8_t>(fb, fb + kScreenWidth * kScreenHeight);
}

// The state both pictures start from: colour 12 from row 31 down, then colour 15 and thickness 1
// for the strokes. A difference between the two screens then comes from the symbol alone.
void DrawingArea() {
  SetFillColour(12);
  Bar(0, 31, kScreenWidth - 1, kScreenHeight - 1);
  SetColour(15);
  SetLineThickness(1);
}

class BundledSymbols : public ::testing::Test {
 protected:
  std::string previous;
  void SetUp() override {
    setenv("KIRV_DISPLAY", "headless", 1);
    char cwd[4096];
    previous = getcwd(cwd, sizeof cwd) ? cwd : "/";
    // KIRV_TEST_LIBRARY checks another library directory the same way.
    const char* other = std::getenv("KIRV_TEST_LIBRARY");
    // An empty KIRV_TEST_LIBRARY counts as unset. The loaders are given no path, so the current
    // directory decides which library is read.
    ASSERT_EQ(chdir(other && *other ? other : SourcePath("data").c_str()), 0);
    DosFilesInit();
    ResetGraphicsState();
    ResetInputState();
    outlineTable = new OutlineTable();
    ResetEditor();
  }
  void TearDown() override {
    if (chdir(previous.c_str()) != 0) ADD_FAILURE() << "chdir back";
    // DosFilesInit follows each change of directory, here as in SetUp.
    DosFilesInit();
    delete outlineTable;
    outlineTable = nullptr;
  }
};

TEST_F(BundledSymbols, PlacedPictureEqualsTheRedrawnSymbol) {
  LibraryProblem p = LoadSymbolIndex();
  ASSERT_EQ(p.message, "");
  // All outlines are loaded before any symbol is drawn, since drawing takes its lines from
  // outlineTable.
  for (int16_t k = 1; k <= symbolIndex.count; ++k) ASSERT_EQ(LoadSymbolOutline(k).message, "") << k;
  // An empty library would run no loop below and pass without comparing anything.
  ASSERT_GE(symbolIndex.count, 1);

  std::vector<std::string> failures;
  for (int16_t k = 1; k <= symbolIndex.count; ++k) {
    for (char o : std::string("RUDLruld")) {
      const std::string what = SymbolNameOf(k).Str() + " in " + o;
      ResetGraphicsState();
      DrawingArea();
      currentItem.symbolNumber = k;
      DrawRotationCells();
      int x0, y0;
      RotationCellOf(o, x0, y0);
      // The capture leaves its result in currentItem, both the picture and the orientation of the
      // cell, and these are what is checked and placed next.
      if (!CaptureRotationCell(x0, y0)) {
        failures.push_back(what + ": nothing in its cell");
        continue;
      }
      EXPECT_EQ(currentItem.orientation, o);
      ResetGraphicsState();
      DrawingArea();
      // Or-drawing keeps the background: 0 | 12 is 12 and 15 | 12 is 15, so the captured picture
      // can match strokes drawn straight onto colour 12.
      PutImage(200, 200, currentItem.cursorImage, PutMode::Or);
      const std::vector<uint8_t> placed = Screen();
      ResetGraphicsState();
      DrawingArea();
      DrawSymbol(200, 200, k, o, 0);
      const std::vector<uint8_t> drawn = Screen();
      if (placed == drawn) continue;
      int differ = 0, firstX = -1, firstY = -1;
      for (int i = 0; i < kScreenWidth * kScreenHeight; ++i)
        if (placed[i] != drawn[i] && differ++ == 0) {
          firstX = i % kScreenWidth;
          firstY = i / kScreenWidth;
        }
      // Failures are collected rather than stopping the test, so one run names every symbol and
      // orientation that is off.
      failures.push_back(what + ": " + std::to_string(differ) + " pixels differ, first at (" +
                         std::to_string(firstX) + ", " + std::to_string(firstY) + "); picture " +
                         std::to_string(currentItem.cursorImage.width) + "x" +
                         std::to_string(currentItem.cursorImage.height));
    }
  }
  std::string all;
  for (const std::string& f : failures) all += f + "\n";
  EXPECT_TRUE(failures.empty()) << all;
}

}  // namespace
