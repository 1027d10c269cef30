/*
 * Writes attributed text onto the text screen, wrapping past column 80 and dropping whatever would
 * fall below row 25. WriteCentred packs the colours and finds the start column, then passes both
 * to WriteAt. The missing-index stop clears the screen before its lines go up.
 */
#include "common/text_screen.h"

#include <string_view>

#include "common/beeps.h"
#include "platform/textscreen/text_screen.h"

void DetectTextDisplay() { TextScreenInit(); }

uint8_t TextAttribute(int foreground, int background) {
  return uint8_t((background * 16 + foreground) & 0xFF);
}

void WriteAt(int column, int row, uint8_t attribute, const ShortString<255>& text) {
  std::string_view rest = text.View();
  if (column < 1) column = 1;
  while (!rest.empty() && row <= 25) {
    // From column 75 there is room for 6 cells, so a 10-character text puts 6 here and 4 at column
    // 1 of the next row.
    size_t room = size_t(80 - column + 1);
    std::string_view piece = rest.substr(0, room);
    TextScreenWrite(column, row, attribute, piece);
    rest.remove_prefix(piece.size());
    column = 1;
    ++row;
  }
}

int CentredColumn(int length) {
  int column = 40 - length / 2;
  return column < 1 ? 1 : column;
}

void WriteCentred(int row, int foreground, int background, const ShortString<255>& text) {
  ShortString<255> cut(text.View().substr(0, 80));
  WriteAt(CentredColumn(cut.Length()), row, TextAttribute(foreground, background), cut);
}

void ShowNoIndexScreen() {
  TextScreenClear();
  TwoToneBeep();
  WriteCentred(9, 11, 0, "No SYM_SCR.IDX file");
  WriteCentred(12, 14, 0, "Can NOT Continue - Please Correct");
  WriteCentred(18, 12, 0, "Any Key to Return to DOS");
  TextScreenGotoXY(40, 22);
}
