// The start-up's stop when the mouse service finds no mouse, run in a child
// process of its own because the stop ends the program.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/shell/editor_main.h"
#include "tests/common/child_process.h"
#include "tests/editor_shell/shell_fixture.h"

namespace {

using StartUpTest = ShellTest;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The low beep, "Sorry....  Mouse Needed" for five seconds, exit code 0;
// the five-second wait ends also when it runs past midnight.
TEST_F(StartUpTest, WithoutAMouseItStops) {
  for (const int64_t start : {kNoon, int64_t{23 * 3600000LL + 59 * 60000LL + 59900}}) {
    SCOPED_TRACE("start " + std::to_string(start));
    StartShell(start, "");
    char dir[] = "/tmp/kirv-start-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string root = dir;
    std::ofstream(root + "/sym_scr.idx", std::ios::binary) << "R1  RES\r\n";
    std::ofstream(root + "/RES.scr", std::ios::binary) << "10  5\r\nL-10  0 10  0\r\n";
    const int code = RunInChild([&] {
      toneLogFile[0] = '\0';   // the child's exit must leave this process's tone log in place
      if (chdir(dir) != 0 || !std::freopen((root + "/err.txt").c_str(), "w", stderr)) _exit(99);
      unsetenv("KIRV_DISPLAY");   // the backend is the test's headless one, its mouse none
      unsetenv("KIRV_SCRIPT");
      SetMousePresent(false);
      RunEditor();
    });
    EXPECT_EQ(code, 0);
    const std::string err = ReadAll(root + "/err.txt");
    EXPECT_NE(err.find("Sorry....  Mouse Needed"), std::string::npos) << err;
    EXPECT_EQ(err.find("Wait Time Problem"), std::string::npos) << err;
    EXPECT_EQ(CountTones(500), 1);
    EXPECT_EQ(Tones().size(), 2u);   // the beep and its end
    EXPECT_EQ(std::system(("rm -rf '" + root + "'").c_str()), 0);
  }
}

}  // namespace
