// "help.doc", the help viewer's text: plain lines, of which the first 69
// characters of each of the first 600 are kept.
#pragma once
#include <cstdint>
#include <vector>
#include "common/short_string.h"

constexpr int kHelpCapacity = 600;
using HelpLine = ShortString<69>;

struct HelpText {
  HelpLine lines[kHelpCapacity + 1];   // 1..count; lines past count are empty
  int count = 0;
};
// The file's lines into `help` (emptied first); a longer file is cut.
void ReadHelpText(const std::vector<uint8_t>& bytes, HelpText& help);
