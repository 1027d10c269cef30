// The 80x25 text screen of 8x16 cells.
#include "platform/graphics/graphics_internal.h"

namespace {
// Columns and rows count from 1, while the cell array counts from 0, which is why the callers
// subtract 1 after this check.
bool InCells(int column, int row) {
  return column >= 1 && column <= kTextColumns && row >= 1 && row <= kTextRows;
}
}  // namespace

void WriteTextCell(int column, int row, char ch, uint8_t attribute) {
  if (!InCells(column, row)) return;
  gGraphics.cells[row - 1][column - 1] = TextCell{static_cast<uint8_t>(ch), attribute};
  ScreenChanged();
}

TextCell ReadTextCell(int column, int row) {
  // A position outside the grid yields a default-constructed cell, so the array is never indexed
  // out of range.
  if (!InCells(column, row)) return TextCell{};
  return gGraphics.cells[row - 1][column - 1];
}

void ClearTextScreen(uint8_t attribute) {
  for (auto& row : gGraphics.cells)
    for (TextCell& cell : row) cell = TextCell{' ', attribute};
  // The cursor counts from 1 too, so this is the top left cell.
  gGraphics.cursorColumn = gGraphics.cursorRow = 1;
  ScreenChanged();
}

void SetTextCursor(int column, int row) {
  gGraphics.cursorColumn = column;
  gGraphics.cursorRow = row;
}
