// The text screen of SYMRAST and install: a terminal (ANSI positions and
// colours), or plain lines when standard output is not a terminal; when
// KIRV_DISPLAY names the display (sdl, headless) the graphics device's text
// cells as well, so that a window or a script's snapshots show what the
// terminal gets.
#include "platform/textscreen/text_screen.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/display/backend.h"
#include "platform/graphics/graphics.h"
#include "platform/input/input.h"
#include "platform/files/process.h"

enum class TextScreenKind { Terminal, Lines };

struct TextScreenState {
  bool initialised = false;
  TextScreenKind kind = TextScreenKind::Lines;
  bool cells = false;        // the display's text cells too
  bool displayKeys = false;  // keys from the window or the script, not standard input
  bool keyboardRaw = false;  // stdin is a terminal switched to no-echo reads
  termios savedTermios{};
  int cursorColumn = 1, cursorRow = 1;
};
static TextScreenState screen;

static void WriteOut(const std::string& s) {
  fwrite(s.data(), 1, s.size(), stdout);
  fflush(stdout);
}

static void RestoreTerminal() {
  if (screen.keyboardRaw) {
    tcsetattr(STDIN_FILENO, TCSANOW, &screen.savedTermios);
    screen.keyboardRaw = false;
  }
  if (screen.kind == TextScreenKind::Terminal && screen.initialised) {
    static const char reset[] = "\x1b[0m\x1b[?25h";
    ssize_t ignored = write(STDOUT_FILENO, reset, sizeof reset - 1);
    (void)ignored;
  }
}

#ifndef KIRV_WEB
static void RestoreOnSignal(int sig) {
  if (screen.keyboardRaw) tcsetattr(STDIN_FILENO, TCSANOW, &screen.savedTermios);
  screen.keyboardRaw = false;
  signal(sig, SIG_DFL);
  raise(sig);
}

static void RestoreAtExit() { RestoreTerminal(); }
#endif

void TextScreenInit() {
  if (screen.initialised) return;
  screen = TextScreenState();
  // The display shows the text too only when KIRV_DISPLAY asked for it.
  if (DisplayNamedBySetting()) {
    std::string error;
    const DisplayBackend& backend = Backend();
    if (backend.openDisplay && backend.openDisplay(error)) {
      screen.cells = true;
      // A headless run without a script has the keys of standard input only.
      screen.displayKeys = std::string(backend.name) == "sdl" || !GetSetting("KIRV_SCRIPT").empty();
    } else {
      fprintf(stderr, "Graphics error: %s\n", error.c_str());
    }
  }
  screen.kind = isatty(STDOUT_FILENO) ? TextScreenKind::Terminal : TextScreenKind::Lines;
  screen.initialised = true;
#ifndef KIRV_WEB   // a browser's standard input is no keyboard
  if (!screen.displayKeys && isatty(STDIN_FILENO) &&
      tcgetattr(STDIN_FILENO, &screen.savedTermios) == 0) {
    termios raw = screen.savedTermios;
    raw.c_lflag &= tcflag_t(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
      screen.keyboardRaw = true;
      static bool handlersSet = false;
      if (!handlersSet) {
        handlersSet = true;
        atexit(RestoreAtExit);
        const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
        for (int s : signals) signal(s, RestoreOnSignal);
      }
    }
  }
#endif
}

void TextScreenRestore() { RestoreTerminal(); }

void TextScreenReset() {
  RestoreTerminal();
  screen = TextScreenState();
}

// Colour numbers of the PC text attribute in the terminal's ANSI order.
static int AnsiColour(int pcColour) {
  static const int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return order[pcColour & 7];
}

static std::string AnsiAttribute(uint8_t attribute) {
  int fg = attribute & 15, bg = (attribute >> 4) & 15;
  int fgCode = (fg >= 8 ? 90 : 30) + AnsiColour(fg);
  int bgCode = (bg >= 8 ? 100 : 40) + AnsiColour(bg);
  return "\x1b[" + std::to_string(fgCode) + ";" + std::to_string(bgCode) + "m";
}

static std::string AnsiPosition(int column, int row) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

void TextScreenClear() {
  TextScreenInit();
  screen.cursorColumn = screen.cursorRow = 1;
  if (screen.kind == TextScreenKind::Terminal) WriteOut("\x1b[0m\x1b[2J\x1b[H");
  if (screen.cells) {
    ClearTextScreen(7);
    SetTextCursor(1, 1);
  }
}

void TextScreenWrite(int column, int row, uint8_t attribute, std::string_view text) {
  TextScreenInit();
  if (row < 1 || row > 25 || column > 80) return;
  if (column < 1) {
    size_t skip = size_t(1 - column);
    text = skip < text.size() ? text.substr(skip) : std::string_view();
    column = 1;
  }
  text = text.substr(0, size_t(80 - column + 1));
  switch (screen.kind) {
    case TextScreenKind::Terminal:
      WriteOut(AnsiPosition(column, row) + AnsiAttribute(attribute) + std::string(text) + "\x1b[0m" +
               AnsiPosition(screen.cursorColumn, screen.cursorRow));
      break;
    case TextScreenKind::Lines: {
      // A message per line; blank fills of a field say nothing.
      size_t end = text.find_last_not_of(' ');
      if (end != std::string_view::npos) WriteOut(std::string(text.substr(0, end + 1)) + "\n");
      break;
    }
  }
  if (screen.cells)
    for (size_t i = 0; i < text.size(); ++i) WriteTextCell(column + int(i), row, text[i], attribute);
}

void TextScreenGotoXY(int column, int row) {
  TextScreenInit();
  screen.cursorColumn = column;
  screen.cursorRow = row;
  if (screen.kind == TextScreenKind::Terminal) WriteOut(AnsiPosition(column, row));
  if (screen.cells) SetTextCursor(column, row);
}

void TextScreenPrint(std::string_view text) {
  TextScreenInit();
  WriteOut(std::string(text));
  // The cursor follows the text: along the row, to the next row at a line end.
  for (char c : text) {
    if (c == '\n' || screen.cursorColumn > 80) {
      screen.cursorColumn = 1;
      if (screen.cursorRow < 25) ++screen.cursorRow;
      if (c == '\n') continue;
    }
    if (c == '\r') {
      screen.cursorColumn = 1;
      continue;
    }
    if (screen.cells) WriteTextCell(screen.cursorColumn, screen.cursorRow, c, 7);
    ++screen.cursorColumn;
  }
  if (screen.cells) SetTextCursor(screen.cursorColumn, screen.cursorRow);
}

// One byte of standard input; -1 at its end. waitMs < 0 waits as long as it takes.
static int ReadInputByte(int waitMs) {
  if (waitMs >= 0) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0) return -1;
  }
  unsigned char c;
  for (;;) {
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

// The scan code of a terminal escape sequence after ESC, or -1 for a lone Esc.
static int EscapeSequenceScanCode() {
  int c = ReadInputByte(30);
  if (c == 'O') {
    int f = ReadInputByte(30);
    if (f >= 'P' && f <= 'S') return 59 + (f - 'P');  // F1..F4
    if (f == 'H') return 71;
    if (f == 'F') return 79;
    return -1;
  }
  if (c != '[') return -1;
  int number = 0;
  for (;;) {
    int d = ReadInputByte(30);
    if (d >= '0' && d <= '9') { number = number * 10 + (d - '0'); continue; }
    if (d == ';') { number = 0; continue; }
    switch (d) {
      case 'A': return 72;
      case 'B': return 80;
      case 'C': return 77;
      case 'D': return 75;
      case 'H': return 71;
      case 'F': return 79;
      case '~':
        switch (number) {
          case 1: case 7: return 71;
          case 2: return 82;
          case 3: return 83;
          case 4: case 8: return 79;
          case 5: return 73;
          case 6: return 81;
          case 15: return 63;
          case 17: return 64;
          case 18: return 65;
          case 19: return 66;
          case 20: return 67;
          case 21: return 68;
          case 23: return 133;
          case 24: return 134;
          default: return -1;
        }
      default: return -1;
    }
  }
}

void TextScreenFlushKeys() {
  if (!screen.initialised) return;
  if (screen.keyboardRaw) tcflush(STDIN_FILENO, TCIFLUSH);
}

int TextScreenReadKey() {
  TextScreenInit();
  if (screen.displayKeys) return ReadKey();
  int c = ReadInputByte(-1);
  if (c < 0) return 27;  // the end of input reads as Esc
  if (c == '\n') return 13;
  if (c == 127) return 8;
  // A cursor or function key reads as 0, its scan code taken with it.
  if (c == 27 && screen.keyboardRaw && EscapeSequenceScanCode() >= 0) return 0;
  return c;
}
