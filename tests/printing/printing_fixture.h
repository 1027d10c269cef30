// The printing tests' common ground: a temporary start directory with the
// printer channel captured to a file in it, a small symbol library of the
// test's own, and the captured PCL split into its commands.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/text_utils.h"
#include "editor/printing/printer.h"
#include "editor/shell/editor_main.h"
#include "editor/schematic/symbol_library.h"
#include "platform/printer/printer_port.h"
#include "tests/common/temp_drive.h"

namespace printing_test {

// One item of a PCL stream: an escape sequence without its Esc (a data
// command's bytes in `data`), or a run of other bytes (`command` empty).
struct PclItem {
  std::string command;
  std::string data;
  bool operator==(const PclItem&) const = default;
};

inline std::vector<PclItem> SplitPcl(const std::string& s) {
  std::vector<PclItem> items;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '\x1b') {
      size_t j = s.find('\x1b', i);
      if (j == std::string::npos) j = s.size();
      items.push_back({"", s.substr(i, j - i)});
      i = j;
      continue;
    }
    size_t j = i + 1;
    // Esc, then characters up to the first upper-case letter (or '@').
    while (j < s.size() && !(s[j] >= '@' && s[j] <= 'Z')) ++j;
    std::string command = s.substr(i + 1, j + 1 - (i + 1));
    i = j + 1;
    std::string data;
    if (!command.empty() && command.back() == 'W') {
      size_t digits = command.find_first_of("0123456789");
      size_t n = digits == std::string::npos ? 0 : std::stoul(command.substr(digits));
      data = s.substr(i, n);
      i += n;
    }
    items.push_back({command, data});
  }
  return items;
}

inline std::vector<std::string> Commands(const std::vector<PclItem>& items) {
  std::vector<std::string> out;
  for (const PclItem& item : items) out.push_back(item.command.empty() ? "text:" + item.data : item.command);
  return out;
}

class CaptureTest : public TempDrive {
 protected:
  void SetUp() override {
    TempDrive::SetUp();
    ResetEditor();
    setenv("KIRV_PRINTER", Host("captured.pcl").c_str(), 1);
    unsetenv("KIRV_PRINTER_STATUS");
    int error = 0;
    ASSERT_TRUE(OpenPrinterDevice(error)) << error;
    if (!outlineTable) outlineTable = &ownTable;
  }
  void TearDown() override {
    PrinterPortClose();
    unsetenv("KIRV_PRINTER");
    unsetenv("KIRV_PRINTER_STATUS");
    if (outlineTable == &ownTable) outlineTable = nullptr;
    ResetSymbolLibrary();
    TempDrive::TearDown();
  }
  // What reached the file once the channel has handed over what it holds.
  std::string Captured() const {
    int error = 0;
    PrinterPortFlush(error);
    return ReadHost("captured.pcl");
  }

  // A library entry for a symbol with its header line, as the index and
  // the outline table hold them after start-up.
  void AddSymbol(const std::string& name, int halfWidth, int halfHeight) {
    int k = ++symbolIndex.count;
    int f = ++outlineTable->total;
    std::string entry = "TST " + LeftJustify(Text(name), 8, ' ').Str() + RightJustify(IntToText(f), 5, ' ').Str();
    symbolIndex.entries[k] = entry;
    outlineTable->lines[f] = RightJustify(IntToText(halfWidth), 3, ' ').Str() +
                             RightJustify(IntToText(halfHeight), 3, ' ').Str();
  }

  OutlineTable ownTable;
};

}  // namespace printing_test
