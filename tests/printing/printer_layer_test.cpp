// The printer command layer: the bytes of its commands on a captured
// channel, the status byte's five meanings, and a refused write.
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/printing/printer.h"
#include "tests/printing/printing_fixture.h"

namespace {

using printing_test::CaptureTest;

std::string Esc(const std::vector<std::string>& commands) {
  std::string s;
  for (const std::string& c : commands) s += "\x1b" + c;
  return s;
}

TEST_F(CaptureTest, FrameOfALineIsOneBarAndSendsTwelveCommandsInTheirOrder) {
  PrintFrame(100, 200, 400, 200, 3);
  EXPECT_EQ(Captured(), Esc({"*p100X", "*p200Y", "*c300A", "*c3B", "*c0P",
                             "*c3B", "*c3A", "*c0P",
                             "*p100X", "*p200Y", "*c303A", "*c3B", "*c0P",
                             "*p400X", "*p200Y", "*c3B", "*c3A", "*c0P"}));
}

TEST_F(CaptureTest, FrameOfABoxGrowsByItsThicknessToTheRightAndDown) {
  PrintFrame(10, 20, 110, 70, 2);
  EXPECT_EQ(Captured(), Esc({"*p10X", "*p20Y", "*c100A", "*c2B", "*c0P",
                             "*c52B", "*c2A", "*c0P",
                             "*p10X", "*p70Y", "*c102A", "*c2B", "*c0P",
                             "*p110X", "*p20Y", "*c52B", "*c2A", "*c0P"}));
}

// Sums and differences wrap as 16-bit numbers: 32000 - (-32000) is -1536,
// 32000 - (-32000) + 3 is -1533.
TEST_F(CaptureTest, FrameArithmeticWrapsAtSixteenBits) {
  PrintFrame(-32000, 32000, 32000, -32000, 3);
  EXPECT_EQ(Captured(), Esc({"*p-32000X", "*p32000Y", "*c-1536A", "*c3B", "*c0P",
                             "*c1539B", "*c3A", "*c0P",
                             "*p-32000X", "*p-32000Y", "*c-1533A", "*c3B", "*c0P",
                             "*p32000X", "*p32000Y", "*c1539B", "*c3A", "*c0P"}));
}

TEST_F(CaptureTest, TextGoesOutByteForByteAfterTheCursorAndNegativeValuesKeepTheirSign) {
  std::string text("A\x1b" "E\x0c\x00\x1a\xff", 7);
  PrintTextAt(-5, 663, text);
  EXPECT_EQ(Captured(), Esc({"*p-5X", "*p663Y"}) + text);
}

TEST_F(CaptureTest, FixedCommandsAndTheFormFeed) {
  ResetPrinter();
  SetLandscape();
  SetPortrait();
  FormFeed();
  SendPrinterCommand("(1060X");
  EXPECT_EQ(Captured(), Esc({"E", "&l1O", "&l0O"}) + "\f" + Esc({"(1060X"}));
}

TEST_F(CaptureTest, StatusByteGivesTheFiveStatesFirstRuleFirst) {
  struct Case { const char* byte; PrinterStatus status; const char* message; };
  const Case cases[] = {
      {"0x90", PrinterStatus::Ok, "      Printer OK"},
      {"0xD1", PrinterStatus::Ok, "      Printer OK"},          // acknowledge, time-out ignored
      {"0xB0", PrinterStatus::NoPaper, "  No Paper in Printer"},  // paper out before all else
      {"0x00", PrinterStatus::OffLine, "  Printer is Off Line"},
      {"0x10", PrinterStatus::Busy, "     Printer Busy"},
      {"0x98", PrinterStatus::Problem, "Unknown Printer Problem"},
  };
  for (const Case& c : cases) {
    setenv("KIRV_PRINTER_STATUS", c.byte, 1);
    EXPECT_EQ(QueryPrinterStatus(), c.status) << c.byte;
    EXPECT_EQ(PrinterStatusMessage(QueryPrinterStatus()).Str(), c.message) << c.byte;
    EXPECT_EQ(PrinterReady(), c.status == PrinterStatus::Ok) << c.byte;
  }
  EXPECT_EQ(Captured(), "");   // asking sends nothing
}

// The channel holds the bytes: a refusal shows when they are handed over,
// at the job's flush or a status query at the latest.
TEST_F(CaptureTest, ARefusedWriteIsKeptAndStopsFurtherBytesUntilCleared) {
  for (const char* moment : {"flush", "status"}) {
    PrinterPortClose();
    setenv("KIRV_PRINTER", "/dev/full", 1);
    int error = 0;
    ASSERT_TRUE(OpenPrinterDevice(error));
    SendPrinterCommand("E");
    if (std::string(moment) == "flush") {
      EXPECT_FALSE(FlushPrinter());
    } else {
      EXPECT_EQ(QueryPrinterStatus(), PrinterStatus::Problem);
    }
    EXPECT_TRUE(PrinterFailed()) << moment;
    EXPECT_EQ(printerDevice.errorCode, ENOSPC) << moment;
    EXPECT_FALSE(WritePrinterBytes("more"));
    EXPECT_FALSE(FlushPrinter());
    ClearPrinterFailure();
    EXPECT_FALSE(PrinterFailed());
  }
}

// Every byte sent before a status query has reached the printer when it
// is asked, and the job's end hands over the rest.
TEST_F(CaptureTest, BytesReachThePrinterBeforeItsStatusIsAskedAndAtTheJobEnd) {
  SendPrinterCommand("E");
  SetLandscape();
  EXPECT_EQ(ReadHost("captured.pcl"), "");   // held
  EXPECT_TRUE(PrinterReady());
  EXPECT_EQ(ReadHost("captured.pcl"), Esc({"E", "&l1O"}));
  FormFeed();
  std::string line1, line2;
  EXPECT_TRUE(EndPrinterJob(line1, line2));
  EXPECT_EQ(ReadHost("captured.pcl"), Esc({"E", "&l1O"}) + "\f");
}

// A channel that could not be opened at start-up reads as off line, sends
// nothing, and is opened when a job asks for it once it can be.
TEST_F(CaptureTest, AChannelThatCouldNotBeOpenedIsOpenedWhenAJobAsks) {
  PrinterPortClose();
  setenv("KIRV_PRINTER", Host("later/out.pcl").c_str(), 1);
  setenv("KIRV_PRINTER_STATUS", "0x90", 1);
  int error = 0;
  EXPECT_FALSE(OpenPrinterDevice(error));
  EXPECT_EQ(printerDevice.openError, ENOENT);
  EXPECT_EQ(QueryPrinterStatus(), PrinterStatus::OffLine);
  EXPECT_FALSE(SendPrinterCommand("&l0O"));
  ClearPrinterFailure();
  MakeDir("later");
  EXPECT_TRUE(EnsurePrinterOpen());
  EXPECT_EQ(printerDevice.openError, 0);
  EXPECT_TRUE(PrinterReady());
  EXPECT_TRUE(SendPrinterCommand("E"));
  std::string line1 = "x", line2 = "y";
  EXPECT_TRUE(EndPrinterJob(line1, line2));
  EXPECT_EQ(ReadHost("later/out.pcl"), "\x1b" "E");
}

}  // namespace
