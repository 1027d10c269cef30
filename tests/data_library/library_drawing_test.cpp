// The bundled library drawn by the editor itself: every symbol in every
// orientation stays inside its box, its fills stay inside their outlines,
// and the picture that the rotation dialog captures for the placement
// cursor is exactly the symbol that a later redraw puts on the drawing.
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
#include "platform/files/dos_files.h"
#include "platform/graphics/graphics.h"
#include "tests/support/paths.h"

namespace {

const char kOrientations[] = "RUuLlDdr";

class BundledLibrary : public ::testing::Test {
 protected:
  std::string previous;

  void SetUp() override {
    setenv("KIRV_DISPLAY", "headless", 1);
    char cwd[4096];
    previous = getcwd(cwd, sizeof cwd) ? cwd : "/";
    ASSERT_EQ(chdir(SourcePath("data").c_str()), 0);
    DosFilesInit();
    ResetGraphicsState();
    if (outlineTable == nullptr) outlineTable = new OutlineTable();
    ResetEditor();
    ASSERT_EQ(LoadSymbolLibrary().message, "");
  }
  void TearDown() override {
    if (chdir(previous.c_str()) != 0) ADD_FAILURE() << "chdir back";
    DosFilesInit();
    delete outlineTable;
    outlineTable = nullptr;
  }
};

// The header's W and H as the editor reads them.
void HalfSizes(int16_t k, int& w, int& h) {
  const std::string header(outlineTable->lines[SymbolFirstLine(k)].View());
  w = std::atoi(header.substr(0, 3).c_str());
  h = std::atoi(header.substr(3, 3).c_str());
}

bool Turned(char o) { return o == 'U' || o == 'u' || o == 'D' || o == 'd'; }

TEST_F(BundledLibrary, LoadsWithoutTheLengthWarning) {
  EXPECT_GE(symbolIndex.count, 60);
  EXPECT_LE(outlineTable->total, kOutlineWarnLines);
}

// Drawn as a placed symbol on a clear screen, nothing falls outside the box
// whose top-left corner the drawing stores; a fill that leaked past its
// outline would flood the screen and be caught here too.
TEST_F(BundledLibrary, EverySymbolStaysInItsBoxInEveryOrientation) {
  const int x = 200, y = 160;
  for (int16_t k = 1; k <= symbolIndex.count; ++k) {
    int w = 0, h = 0;
    HalfSizes(k, w, h);
    for (const char* o = kOrientations; *o; ++o) {
      const int bw = Turned(*o) ? 2 * h : 2 * w, bh = Turned(*o) ? 2 * w : 2 * h;
      ClearScreen(0);
      SetColour(15);
      SetLineThickness(1);
      DrawSymbol(x, y, k, *o, 0);
      int inside = 0, outside = 0;
      const uint8_t* screen = FramebufferData();
      for (int py = 0; py < kScreenHeight; ++py)
        for (int px = 0; px < kScreenWidth; ++px) {
          if (screen[py * kScreenWidth + px] == 0) continue;
          const bool in = px >= x && px <= x + bw && py >= y && py <= y + bh;
          (in ? inside : outside) += 1;
        }
      EXPECT_GT(inside, 0) << SymbolNameOf(k).Str() << " " << *o;
      EXPECT_EQ(outside, 0) << SymbolNameOf(k).Str() << " " << *o;
    }
  }
}

// The rotation dialog captures the box it finds around each cell's drawing;
// placing that picture at a grid point must show what the redraw draws there.
TEST_F(BundledLibrary, CapturedCursorPictureIsTheRedrawnSymbol) {
  const int x = 200, y = 160;
  for (int16_t k = 1; k <= symbolIndex.count; ++k) {
    int w = 0, h = 0;
    HalfSizes(k, w, h);
    const std::string name = SymbolNameOf(k).Str();
    currentItem.symbolNumber = k;
    ClearScreen(0);
    SetColour(15);
    SetLineThickness(1);
    DrawRotationCells();
    Picture cells;
    GetImage(0, 0, kScreenWidth - 1, kScreenHeight - 1, cells);
    for (const char* o = kOrientations; *o; ++o) {
      int x0 = 0, y0 = 0;
      RotationCellOf(*o, x0, y0);
      ASSERT_TRUE(CaptureRotationCell(x0, y0)) << name << " " << *o;
      const Picture captured = currentItem.cursorImage;
      const int bw = Turned(*o) ? 2 * h : 2 * w, bh = Turned(*o) ? 2 * w : 2 * h;
      EXPECT_EQ(captured.width, bw + 1) << name << " " << *o;
      EXPECT_EQ(captured.height, bh + 1) << name << " " << *o;
      EXPECT_EQ(currentItem.cursorWidth, bw < 10 ? 12 : bw) << name << " " << *o;
      if (captured.width != bw + 1 || captured.height != bh + 1) continue;

      ClearScreen(0);
      SetColour(15);
      DrawSymbol(x, y, k, *o, 0);
      Picture redrawn;
      GetImage(x, y, x + bw, y + bh, redrawn);
      EXPECT_TRUE(redrawn.pixels == captured.pixels) << name << " " << *o;
      // Back to the dialog's cells for the next capture.
      PutImage(0, 0, cells, PutMode::Copy);
    }
  }
}

}  // namespace
