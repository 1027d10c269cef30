// An editor with a symbol library of the test's own in a temporary start
// directory, the headless display and a clean drawing.
#pragma once
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "editor/schematic/schematic.h"
#include "editor/schematic/symbol_library.h"
#include "editor/shell/editor_main.h"
#include "editor/ui/pointer.h"
#include "platform/files/dos_files.h"
#include "platform/graphics/graphics.h"
#include "platform/input/input.h"

// One symbol: its name and the lines of its file (header first).
struct FixtureSymbol {
  std::string name;
  std::vector<std::string> lines;
};

class SchematicTest : public ::testing::Test {
 protected:
  std::string root, previous;

  void SetUp() override {
    setenv("KIRV_DISPLAY", "headless", 1);
    unsetenv("KIRV_SCRIPT");
    char cwd[4096];
    previous = getcwd(cwd, sizeof cwd) ? cwd : "/";
    char tmpl[] = "/tmp/kirv-schem-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    ASSERT_EQ(chdir(root.c_str()), 0);
    DosFilesInit();
    ResetGraphicsState();
    ResetInputState();
    if (outlineTable == nullptr) outlineTable = new OutlineTable();
    ResetEditor();
  }
  void TearDown() override {
    if (chdir(previous.c_str()) != 0) ADD_FAILURE() << "chdir back";
    std::string command = "rm -rf '" + root + "'";
    if (system(command.c_str()) != 0) ADD_FAILURE() << "cleanup";
    DosFilesInit();
    delete outlineTable;
    outlineTable = nullptr;
  }

  void MakeFile(const std::string& name, const std::string& content) const {
    std::ofstream(root + "/" + name, std::ios::binary) << content;
  }
  static std::string CrLf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
  }
  // Writes the index and the symbol files.
  void MakeLibrary(const std::vector<FixtureSymbol>& symbols) const {
    std::string index;
    for (size_t i = 0; i < symbols.size(); ++i) {
      std::string label = std::to_string(i + 1);
      label.insert(0, 4 - label.size(), '0');
      index += label + symbols[i].name + "\r\n";
      MakeFile(symbols[i].name + ".scr", CrLf(symbols[i].lines));
    }
    MakeFile("sym_scr.idx", index);
  }
  // Reads the library as the start-up does, without its screen; the first
  // problem's message, or "" when the library is sound.
  static std::string Load() {
    return LoadSymbolLibrary().message;
  }
  void LoadLibrary(const std::vector<FixtureSymbol>& symbols) {
    MakeLibrary(symbols);
    ASSERT_EQ(Load(), "");
  }
};

// The pixels of an area as rows of hex digits.
inline std::string Area(int x, int y, int w, int h) {
  std::string s;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) s += "0123456789abcdef"[GetPixel(x + c, y + r) & 15];
    s += '\n';
  }
  return s;
}

inline std::vector<uint8_t> Screen() {
  const uint8_t* fb = FramebufferData();
  return std::vector<uint8_t>(fb, fb + kScreenWidth * kScreenHeight);
}

inline void RestoreScreen(const std::vector<uint8_t>& pixels) {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) PutPixel(x, y, pixels[y * kScreenWidth + x]);
}

inline int CountNonZero() {
  const uint8_t* fb = FramebufferData();
  int n = 0;
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) n += fb[i] != 0;
  return n;
}
