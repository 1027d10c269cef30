#include "platform/textscreen/text_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/text_screen.h"
#include "platform/graphics/graphics.h"
#include "platform/platform.h"
#include "tests/common/child_process.h"
#include "tests/common/temp_drive.h"

using TextScreen = TempDrive;

// Not a terminal: every write is a line, in call order; keys come from
// standard input and its end reads as Esc.
TEST_F(TextScreen, PlainLinesWhenNotATerminal) {
  MakeFile("keys.txt", "c\n\x1b");
  int code = RunInChild([this] {
    int out = open(Host("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = open(Host("keys.txt").c_str(), O_RDONLY);
    dup2(out, STDOUT_FILENO);
    dup2(in, STDIN_FILENO);
    unsetenv("KIRV_DISPLAY");
    PlatformStart("headless");
    TextScreenReset();
    TextScreenClear();
    WriteCentred(10, 14, 0, "Install KIRV here?");
    TextScreenWrite(1, 11, 7, "      ");  // a blank fill says nothing
    TextScreenWrite(75, 12, 7, "Try Again");
    TextScreenGotoXY(65, 10);
    std::string keys;
    for (int i = 0; i < 5; ++i) keys += " " + std::to_string(TextScreenReadKey());
    TextScreenPrint("keys" + keys + "\n");
    TextScreenPrint("Runtime error 2\n");
  });
  ASSERT_EQ(code, 0);
  // "Try Again" from column 75 keeps to its row: the rest is cut.
  EXPECT_EQ(ReadHost("out.txt"), "Install KIRV here?\nTry Ag\nkeys 99 13 27 27 27\nRuntime error 2\n");
}

// A terminal: ANSI positions and colours, keys without echo, the terminal
// given back as it was.
TEST(TextScreenTerminal, AnsiCellsAndRawKeys) {
  int master = -1;
  fflush(nullptr);
  pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    unsetenv("KIRV_DISPLAY");
    PlatformStart("headless");
    TextScreenReset();
    TextScreenClear();
    TextScreenWrite(31, 5, 0x1E, "Hi");
    std::printf("[ready]");
    std::fflush(stdout);
    int first = TextScreenReadKey();
    int second = TextScreenReadKey();
    int third = TextScreenReadKey();
    TextScreenRestore();
    termios t;
    tcgetattr(STDIN_FILENO, &t);
    std::printf("[keys %d %d %d echo %d]", first, second, third, (t.c_lflag & ECHO) ? 1 : 0);
    std::fflush(stdout);
    _exit(0);
  }
  std::string seen;
  auto readFor = [&](const std::string& mark) {
    char buffer[4096];
    for (int i = 0; i < 500 && seen.find(mark) == std::string::npos; ++i) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      seen.append(buffer, size_t(n));
    }
  };
  readFor("[ready]");
  ASSERT_NE(seen.find("[ready]"), std::string::npos);
  ASSERT_EQ(write(master, "q\x1b[Ar", 5), 5);  // q, the Up cursor key (read whole), r
  readFor("]");
  readFor("echo");
  readFor("]");
  int status;
  waitpid(child, &status, 0);
  close(master);
  EXPECT_NE(seen.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(seen.find("\x1b[5;31H\x1b[93;44mHi"), std::string::npos) << seen;
  EXPECT_NE(seen.find("[keys 113 0 114 echo 1]"), std::string::npos) << seen;
  // The key was not echoed between the prompt and the answer.
  size_t ready = seen.find("[ready]");
  size_t answer = seen.find("[keys");
  EXPECT_EQ(seen.substr(ready + 7, answer - ready - 7).find('q'), std::string::npos);
}

// Under the headless display the text goes to the graphics device's text cells.
TEST(TextScreenDevice, WritesTextCells) {
  int code = RunInChild([] {
    setenv("KIRV_DISPLAY", "headless", 1);
    unsetenv("KIRV_SCRIPT");
    PlatformStart("headless");
    TextScreenReset();
    DetectTextDisplay();
    TextScreenClear();
    WriteCentred(12, 14, 1, "Copying Files......");  // 19 characters
    bool ok = ReadTextCell(31, 12).ch == 'C' && ReadTextCell(31, 12).attribute == 0x1E &&
              ReadTextCell(49, 12).ch == '.' && ReadTextCell(30, 12).ch == ' ' &&
              ReadTextCell(50, 12).ch == ' ';
    // A text running past column 80 goes on at the start of the next row.
    WriteAt(79, 3, 7, "ABCD");
    ok = ok && ReadTextCell(79, 3).ch == 'A' && ReadTextCell(80, 3).ch == 'B' &&
         ReadTextCell(1, 4).ch == 'C' && ReadTextCell(2, 4).ch == 'D';
    // A full row starts at column 1 and shows whole.
    WriteCentred(20, 7, 0, std::string(79, '-') + "|");
    ok = ok && ReadTextCell(1, 20).ch == '-' && ReadTextCell(80, 20).ch == '|' &&
         ReadTextCell(80, 19).ch == ' ';
    _exit(ok ? 0 : 1);
  });
  EXPECT_EQ(code, 0);
}
