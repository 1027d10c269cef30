// Text and number routines shared by all three programs. Texts are
// ShortString<255>; results are new values, arguments are never changed.
#pragma once
#include <cstdint>
#include <string_view>

#include "common/short_string.h"

using Text = ShortString<255>;

// Exactly width characters (0..255): the start of text, then fill.
Text LeftJustify(const Text& text, int width, char fill);
// Exactly width characters: fill then text; a longer text keeps its first width characters.
Text RightJustify(const Text& text, int width, char fill);
Text UpperCase(const Text& text);
// mode 'L' start, 'R' end, 'B' both ends, 'A' everywhere (either case); other modes: unchanged.
Text StripChar(char mode, char ch, const Text& text);
Text IntToText(int32_t value);
// Decimal or $hex with optional sign after leading spaces; anything else gives 0.
// Values needing more than 31 bits give 0; others keep their low 16 bits, signed.
int16_t TextToInt(const Text& text);
// The columns firstColumn.. firstColumn+width-1 (1-based), spaces removed, converted.
int16_t ReadNumberField(const Text& text, int firstColumn, int width);
// The same on the characters of a view, for a reader of fixed-column records.
int16_t ReadNumberFieldOf(std::string_view text, int firstColumn, int width);
