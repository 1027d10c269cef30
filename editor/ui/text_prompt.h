// The one-line entry box: a file name (limit 8, the name form) or a text
// label. It gives back what was typed; the caller decides what it names.
#pragma once
#include <string_view>
#include "common/short_string.h"
#include "platform/graphics/graphics.h"

enum class PromptEnd { Enter, Esc };

struct PromptResult {
  PromptEnd end = PromptEnd::Esc;
  ShortString<255> text;   // the field when Enter was pressed; empty after Esc
};

// Enter on a label that is not empty also copies the label as the field
// shows it, from 3 pixels left of the text and 2 rows below its top, into
// *shownText when that is given: the placement cursor's picture of a text.
PromptResult TextPrompt(int limit, std::string_view initialText, Picture* shownText = nullptr);
// The picture's width as the placement cursor moves it (12 for one character).
int PromptTextWidth(int length);
