/*
 * Checks settings lookup, the free-memory figure, process replacement and the two ways a program
 * ends. Calls that end or replace the process run in a child, and the parent judges them by exit
 * code and by the files left in the temporary drive. The child's distinct exit codes tell a failed
 * step from the expected result.
 */
#include "platform/files/process.h"
#include "platform/platform.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "common/file_utils.h"
#include "platform/printer/printer_port.h"
#include "tests/common/child_process.h"
#include "tests/common/temp_drive.h"

using Process = TempDrive;

TEST(ProcessSettings, GetSetting) {
  setenv("KIRV_TEST_SETTING", "value", 1);
  EXPECT_EQ(GetSetting("KIRV_TEST_SETTING"), "value");
  EXPECT_EQ(GetSetting("KIRV_TEST_SETTING", "other"), "value");
  unsetenv("KIRV_TEST_SETTING");
  EXPECT_EQ(GetSetting("KIRV_TEST_SETTING", "fallback"), "fallback");
  EXPECT_EQ(GetSetting("KIRV_TEST_SETTING"), "");
}

TEST(ProcessMemory, FreeMemoryFollowsTheAddressSpaceLimit) {
  EXPECT_GT(FreeMemoryBytes(), 0);
#if defined(__SANITIZE_ADDRESS__)
  const bool sanitized = true;  // its shadow memory cannot live under an address-space limit
#else
  const bool sanitized = false;
#endif
  // With 1 MiB or less reported free, the limit check is skipped. The limit is set in a child so
  // that it does not bind the later tests.
  if (!sanitized && FreeMemoryBytes() > (int64_t(1) << 20)) {
    int code = RunInChild([] {
      int64_t before = FreeMemoryBytes();
      rlimit limit;
      getrlimit(RLIMIT_AS, &limit);
      FILE* f = fopen("/proc/self/statm", "r");
      long long pages = 0;
      if (!f || fscanf(f, "%lld", &pages) != 1) _exit(2);
      fclose(f);
      int64_t used = int64_t(pages) * sysconf(_SC_PAGESIZE);
      // The first statm field counts all mapped pages, so 10000 pages of 4096 bytes give 40960000
      // bytes used, and the limit lands 67108864 above that. At most 64 MiB can then be reported
      // free.
      limit.rlim_cur = rlim_t(used + (int64_t(64) << 20));
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(0);  // not allowed here: nothing to check
      int64_t after = FreeMemoryBytes();
      _exit(after <= (int64_t(64) << 20) && after <= before ? 0 : 1);
    });
    EXPECT_EQ(code, 0);
  }
}

TEST_F(Process, ReplaceProcessRunsInTheDirectory) {
  MakeDir("Target");
  int code = RunInChild([this] {
    int e = ReplaceProcess("/bin/sh", {"-c", "pwd > here.txt; exit 7"}, Host("Target"));
    // Reached only if the replacement failed: ENOENT (2) would give 102, which cannot pass for the
    // shell's 7.
    _exit(100 + e);
  });
  EXPECT_EQ(code, 7);
  EXPECT_EQ(ReadHost("Target/here.txt"), Host("Target") + "\n");
}

TEST_F(Process, ReplaceProcessFailureReturnsTheError) {
  MakeDir("Target");
  // Runs in the test process itself, so it relies on the program being absent: a successful
  // replacement would end the test run.
  EXPECT_EQ(ReplaceProcess(Host("Target/none"), {}, Host("Target")), ENOENT);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(std::string(cwd), root);  // back where it was
  EXPECT_EQ(ReplaceProcess("/bin/sh", {}, Host("missing")), ENOENT);
}

TEST_F(Process, EndProgramClosesThePrinterAndExits) {
  setenv("KIRV_PRINTER", ("|cat > '" + Host("late.pcl") + "'").c_str(), 1);
  setenv("KIRV_DISPLAY", "headless", 1);
  int code = RunInChild([] {
    PlatformStart("headless");
    int error;
    if (!PrinterPortOpen(error)) _exit(90);
    const uint8_t bytes[] = {27, 'E'};
    PrinterPortWrite(bytes, 2, error);
    EndProgram(4);
  });
  unsetenv("KIRV_PRINTER");
  unsetenv("KIRV_DISPLAY");
  EXPECT_EQ(code, 4);
  EXPECT_EQ(ReadHost("late.pcl"), "\x1b" "E");  // the command finished before the end
}

TEST_F(Process, RuntimeErrorWritesItsNumberAndExitsWithIt) {
  int code = RunInChild([this] {
    int out = open(Host("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Descriptor 1 must point at the file before the error is raised, since the message is read
    // back from there.
    dup2(out, STDOUT_FILENO);
    setenv("KIRV_DISPLAY", "headless", 1);
    PlatformStart("headless");
    RuntimeError(13);
  });
  EXPECT_EQ(code, 13);
  EXPECT_EQ(ReadHost("out.txt"), "Runtime error 13\n");
}
