#include "platform/printer_port.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "tests/common/temp_drive.h"

class PrinterPort : public TempDrive {
 protected:
  void TearDown() override {
    PrinterPortClose();
    unsetenv("KIRV_PRINTER");
    unsetenv("KIRV_PRINTER_STATUS");
    TempDrive::TearDown();
  }
  static bool Write(const std::vector<uint8_t>& bytes) {
    int error = -1;
    bool ok = PrinterPortWrite(bytes.data(), bytes.size(), error);
    EXPECT_EQ(ok, error == 0);
    return ok;
  }
};

TEST_F(PrinterPort, CaptureFileGetsEveryByteAtOnce) {
  setenv("KIRV_PRINTER", Host("out.pcl").c_str(), 1);
  MakeFile("out.pcl", "stale contents");
  int error = -1;
  ASSERT_TRUE(PrinterPortOpen(error));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(ReadHost("out.pcl"), "");  // created afresh
  std::vector<uint8_t> all;
  for (int b = 0; b < 256; ++b) all.push_back(uint8_t(b));
  const std::vector<uint8_t> controls = {27, 'E', 0, 13, 10, 26, 12, 27, '*', 'b'};
  ASSERT_TRUE(Write(controls));
  EXPECT_EQ(ReadHost("out.pcl"), std::string(controls.begin(), controls.end()));  // not buffered
  ASSERT_TRUE(Write(all));
  ASSERT_TRUE(Write({}));
  PrinterPortClose();
  std::string expected(controls.begin(), controls.end());
  expected.append(all.begin(), all.end());
  EXPECT_EQ(ReadHost("out.pcl"), expected);
}

TEST_F(PrinterPort, DefaultIsLpt1PclInTheStartDirectory) {
  MakeDir("Start");
  MakeDir("Other");
  StartIn("Start");
  unsetenv("KIRV_PRINTER");
  ASSERT_EQ(DosChangeDirectory("E:\\OTHER"), 0);
  int error;
  ASSERT_TRUE(PrinterPortOpen(error));
  ASSERT_TRUE(Write({'P', 'C', 'L'}));
  PrinterPortClose();
  EXPECT_EQ(ReadHost("Start/LPT1.PCL"), "PCL");
}

TEST_F(PrinterPort, StatusByte) {
  setenv("KIRV_PRINTER", Host("s.pcl").c_str(), 1);
  EXPECT_EQ(PrinterPortStatus(), 0x00);  // nothing open: off line
  int error;
  ASSERT_TRUE(PrinterPortOpen(error));
  EXPECT_EQ(PrinterPortStatus(), 0x90);
  const struct { const char* setting; int status; } cases[] = {
      {"0xB0", 0xB0}, {"0x00", 0x00}, {"0XD1", 0xD1}, {"152", 152}, {"0x98", 0x98},
      {"junk", 0x90}, {"0x100", 0x90}, {"", 0x90},
  };
  for (const auto& c : cases) {
    setenv("KIRV_PRINTER_STATUS", c.setting, 1);
    EXPECT_EQ(PrinterPortStatus(), c.status) << c.setting;
  }
}

TEST_F(PrinterPort, PipeToCommand) {
  setenv("KIRV_PRINTER", ("|cat > '" + Host("piped.pcl") + "'").c_str(), 1);
  int error;
  ASSERT_TRUE(PrinterPortOpen(error));
  EXPECT_EQ(PrinterPortStatus(), 0x90);
  std::vector<uint8_t> bytes = {27, 'E', 0, 13, 26, 255, 10};
  ASSERT_TRUE(Write(bytes));
  ASSERT_TRUE(Write(bytes));
  PrinterPortClose();  // waits for the command to finish
  std::string once(bytes.begin(), bytes.end());
  EXPECT_EQ(ReadHost("piped.pcl"), once + once);
}

TEST_F(PrinterPort, CommandThatStopsReadingIsAWriteFailure) {
  setenv("KIRV_PRINTER", "|exit 0", 1);
  int error;
  ASSERT_TRUE(PrinterPortOpen(error));
  std::vector<uint8_t> block(65536, 'x');
  bool failed = false;
  for (int i = 0; i < 200 && !failed; ++i) {
    int e = 0;
    if (!PrinterPortWrite(block.data(), block.size(), e)) {
      failed = true;
      EXPECT_EQ(e, EPIPE);
    }
  }
  EXPECT_TRUE(failed);                   // and this process is still here
  EXPECT_EQ(PrinterPortStatus(), 0x98);  // the failure shows as an I/O error
}

TEST_F(PrinterPort, OpenFailuresAndDevices) {
  setenv("KIRV_PRINTER", Host("no/such/dir/out.pcl").c_str(), 1);
  int error = 0;
  EXPECT_FALSE(PrinterPortOpen(error));
  EXPECT_EQ(error, ENOENT);
  int e = 0;
  uint8_t byte = 1;
  EXPECT_FALSE(PrinterPortWrite(&byte, 1, e));
  EXPECT_EQ(e, EBADF);

  setenv("KIRV_PRINTER", "/dev/null", 1);  // a character device without a port status
  ASSERT_TRUE(PrinterPortOpen(error));
  EXPECT_TRUE(Write({1, 2, 3}));
  EXPECT_EQ(PrinterPortStatus(), 0x90);
}

#include "platform/printer_sinks.h"

TEST(PrinterDeviceStatus, BiosByteFromThePortLines) {
  const struct { int lines; bool usb; int status; } cases[] = {
      {0xD8, false, 0x90},  // not busy, selected, no error: ready
      {0xF8, false, 0xB0},  // paper out
      {0xD0, false, 0x98},  // error line low
      {0x58, false, 0x10},  // busy
      {0x98, false, 0xD0},  // acknowledge pulse
      {0x00, false, 0x48},  // nothing attached
      {0x18, true, 0x90},   // USB: selected, no error
      {0x38, true, 0xB0},
      {0x10, true, 0x98},
      {0x08, true, 0x80},   // not selected: off line
  };
  for (const auto& c : cases) EXPECT_EQ(BiosPrinterStatus(c.lines, c.usb), c.status) << c.lines;
}
