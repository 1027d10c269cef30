// An editor shell running in this test process on the headless display:
// virtual time, keys fed into the type-ahead buffer, mouse events from a
// short script, and the screen read back from the framebuffer.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "editor/files/colour_settings.h"
#include "editor/files/schematic_file.h"
#include "editor/schematic/schematic.h"
#include "editor/shell/editor_main.h"
#include "editor/ui/colours.h"
#include "editor/ui/dialogs.h"
#include "editor/ui/pointer.h"
#include "platform/display/headless/headless.h"
#include "platform/graphics/graphics.h"
#include "platform/input/input.h"
#include "platform/display/headless/script.h"
#include "platform/platform.h"

constexpr int64_t kNoon = 12 * 3600000LL;

// The speaker logs every tone change of this process to one file; a test
// reads the lines written since it started.
inline char toneLogFile[64];
inline const std::string& ToneLogPath() {
  static const std::string path = [] {
    std::snprintf(toneLogFile, sizeof toneLogFile, "/tmp/kirv_shell_tones_%d.txt", static_cast<int>(getpid()));
    std::remove(toneLogFile);
    setenv("KIRV_TONE_LOG", toneLogFile, 1);
    std::atexit([] { std::remove(toneLogFile); });
    return std::string(toneLogFile);
  }();
  return path;
}
inline const bool kToneLogReady = !ToneLogPath().empty();

struct Tone { int64_t ms; int frequency; };

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { StartShell(kNoon, ""); }

  // A fresh shell whose mouse follows scriptText (times from now).
  void StartShell(int64_t timeOfDayMs, std::string_view scriptText) {
    toneLines_ = ReadToneLog().size();
    SelectBackend("headless");
    script_ = Script();
    if (!scriptText.empty()) {
      int line = 0;
      std::string error;
      ASSERT_TRUE(ParseScript(scriptText, "/tmp", script_, line, error)) << line << ": " << error;
    }
    ResetHeadless(timeOfDayMs, scriptText.empty() ? nullptr : &script_);
    SetMousePresent(true);
    ResetInputState();
    ASSERT_TRUE(OpenGraphics());
    ResetEditor();
    ASSERT_TRUE(ResetMouse());
  }

  static void Keys(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      KeyStroke k;
      ASSERT_TRUE(ParseKeyName(name, k)) << name;
      FeedKey(k.character, k.scanCode);
    }
  }

  static void Fill(int colour) {
    SetFillColour(colour);
    Bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  }

  static std::string Framebuffer() {
    return std::string(reinterpret_cast<const char*>(FramebufferData()), kScreenWidth * kScreenHeight);
  }

  // How many pixels differ from an earlier Framebuffer(), leaving out the
  // rectangle (x1, y1)-(x2, y2) (the readout, say).
  static int ChangedPixels(const std::string& before, int x1 = -1, int y1 = -1, int x2 = -1, int y2 = -1) {
    std::string now = Framebuffer();
    int n = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        if (x >= x1 && x <= x2 && y >= y1 && y <= y2) continue;
        size_t i = static_cast<size_t>(y) * kScreenWidth + static_cast<size_t>(x);
        n += now[i] != before[i];
      }
    return n;
  }

  // The rectangle's pixels as hex digits, one row a line.
  static std::string Grid(int x1, int y1, int x2, int y2) {
    std::string s;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) s += "0123456789ABCDEF"[GetPixel(x, y)];
      s += '\n';
    }
    return s;
  }

  static std::vector<Tone> ReadToneLog() {
    std::vector<Tone> tones;
    std::ifstream in(ToneLogPath());
    Tone t;
    while (in >> t.ms >> t.frequency) tones.push_back(t);
    return tones;
  }

  // The tone changes since this shell started.
  std::vector<Tone> Tones() const {
    std::vector<Tone> all = ReadToneLog();
    return std::vector<Tone>(all.begin() + static_cast<long>(std::min(toneLines_, all.size())), all.end());
  }

  // How many tones of a frequency started since this shell started.
  int CountTones(int frequency) const {
    int n = 0;
    for (const Tone& t : Tones()) n += t.frequency == frequency;
    return n;
  }

  Script script_;
  size_t toneLines_ = 0;
};
