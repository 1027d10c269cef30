// The one-line entry box: a file name (limit 8) or a text label. Enter
// gives the field back to the caller; Esc gives nothing.
#include "editor/ui/text_prompt.h"

#include <string_view>

#include "editor/ui/dialogs.h"
#include "editor/ui/pointer.h"
#include "editor/ui/timed_wait.h"
#include "platform/graphics/graphics.h"
#include "platform/input/input.h"

constexpr int kNameLimit = 8;   // this limit selects the name form
constexpr int kFieldX = 325;
constexpr int kAdvance = 6;     // the small font's size-4 advance

enum : int { kBackspace = 8, kEnter = 13, kEsc = 27 };

// A name may not begin with "!": the file chooser lists such a file among
// the directories, so it could never be loaded again.
static bool NameCharacter(int c, int position) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '#' ||
         (c == '!' && position > 0);
}

static bool TextCharacter(int c) { return c >= 32 && c <= 126; }

static void DrawField(int limit, const ShortString<255>& buffer) {
  SetFillColour(0);
  Bar(320, 205, 427, 220);
  SetColour(15);
  OutTextXY(kFieldX, 213, std::string_view("-----------------").substr(0, limit));
  OutTextXY(kFieldX, 206, buffer.View());
}

static void BlinkUntilKey(const ShortString<255>& buffer) {
  int cx = kFieldX + kAdvance * buffer.Length();
  do {
    SetFillColour(3);
    Bar(cx, 206, cx + 6, 215);
    TimedWait(60);
    SetFillColour(0);
    Bar(cx, 206, cx + 8, 215);
    TimedWait(60);
  } while (!KeyWaiting());
}

int PromptTextWidth(int length) { return length == 1 ? 12 : kAdvance * length + 2; }

PromptResult TextPrompt(int limit, std::string_view initialText, Picture* shownText) {
  PromptResult result;
  bool nameForm = limit == kNameLimit;
  HidePointer();
  GetImage(180, 177, 485, 267, dialogSaveArea);
  BevelBox(182, 179, 290, 85, 15, 7, 8, false);
  BevelBox(192, 189, 270, 65, 8, 4, 15, false);
  SetFont(Font::Bitmap8x8, 1);
  SetColour(14);
  OutTextXY(220, 209, nameForm ? "ENTER NAME : " : "ENTER TEXT : ");
  SetColour(10);
  OutTextXY(260, 235, "(Hit Esc to Cancel)");

  ShortString<255> buffer(initialText.substr(0, limit > 0 ? size_t(limit) : 0));
  SetFont(Font::Stroked, 4);
  for (;;) {
    DrawField(limit, buffer);
    BlinkUntilKey(buffer);
    int c = ReadKey();
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    pointer.lastKey = static_cast<uint8_t>(c);
    if (c == kEsc) break;
    if (c == 0) {
      // A key without a character (taken with its scan code) is not text.
      ErrorBeep();
      continue;
    }
    if (c == kBackspace && !buffer.Empty()) buffer.length--;
    bool offered = buffer.Length() < limit && c > kBackspace;
    if (offered && (nameForm ? NameCharacter(c, buffer.Length()) : TextCharacter(c)))
      buffer.Append(static_cast<char>(c));
    else
      ErrorBeep();
    if (c == kEnter) {
      int n = buffer.Length();
      // The typed text as shown in the field, 3 pixels left of and 2 below its corner.
      if (!nameForm && n > 0 && shownText != nullptr)
        GetImage(322, 208, 324 + kAdvance * n, 216, *shownText);
      result.end = PromptEnd::Enter;
      result.text = buffer;
      break;
    }
  }

  SetLineThickness(1);
  PutImage(180, 177, dialogSaveArea, PutMode::Copy);
  pointer.lastKey = 0;
  CentrePointer();
  return result;
}
