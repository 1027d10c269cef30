// Reading "help.doc".
#include "editor/model/help_text.h"

#include "common/file_utils.h"

// Stores the file's lines from index 1, so the count is also the index of the last line kept.
void ReadHelpText(const std::vector<uint8_t>& bytes, HelpText& help) {
  help = HelpText();
  TextLineReader reader;
  StartTextLines(reader, bytes);
  ShortString<255> line;
  while (help.count < kHelpCapacity && NextTextLine(reader, 69, line)) help.lines[++help.count] = line;
}
