// "kirv.cfg": which registers and which text colour a file sets.
#include "editor/files/colour_settings.h"

#include <filesystem>

#include "editor/ui/dialogs.h"
#include "platform/files/dos_files.h"
#include "tests/editor_shell/shell_fixture.h"

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The value is read back from the colour register, so the tests see what was really programmed and
// not what was parsed.
Rgb Register(int reg) {
  Rgb c{};
  ReadColourRegister(reg, c.r, c.g, c.b);
  return c;
}

class ColourConfigTest : public ShellTest {
 protected:
  // The process number keeps parallel test processes out of each other's directory. The settings
  // file is looked up in the current directory, so that is changed before DosFilesInit runs, and a
  // file left by an interrupted run is removed.
  void SetUp() override {
    ShellTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("kirv_colours_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    DosFilesInit();
    std::filesystem::remove(dir_ / "kirv.cfg");
  }
  // The old directory is restored before the temporary one is deleted, so the process never stands
  // in a removed directory.
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
    DosFilesInit();
  }
  // Binary mode keeps the CRLF ends as given. The stream closes on return, so the text is on disk
  // before ApplyColourConfig reads it.
  void WriteConfig(const std::string& text) {
    std::ofstream out(dir_ / "kirv.cfg", std::ios::binary);
    out << text;
  }
  std::filesystem::path dir_, old_;
};

const char kWrittenDefaults[] =
    "60  22  22  20  Screen - Pal_Num,R,G,B\r\n"
    " 5  23  36  42  Button - Pal_Num,R,G,B\r\n"
    "61  27  55  63  Butt Edge - Pal_Num,R,G,B\r\n"
    "20  58  31  27  Bar - Pal_Num,R,G,B\r\n"
    " 4              Button Text - Pal_num,R,G,B\r\n";

TEST_F(ColourConfigTest, MissingFileGivesTheDefaults) {
  // A value other than the default 4 shows that the call sets the colour even without a file.
  buttonTextColour = 9;
  ApplyColourConfig(true);
  EXPECT_EQ(Register(60), (Rgb{22, 22, 20}));
  EXPECT_EQ(Register(5), (Rgb{23, 36, 42}));
  EXPECT_EQ(Register(61), (Rgb{27, 55, 63}));
  EXPECT_EQ(Register(20), (Rgb{58, 31, 27}));
  EXPECT_EQ(buttonTextColour, 4);
}

TEST_F(ColourConfigTest, FileAsTheColourEditorWritesIt) {
  // Both replacements keep the width of what they replace, so the later columns do not move.
  std::string text = kWrittenDefaults;
  text.replace(0, 14, "60  10  20  30");
  text.replace(text.find(" 4    "), 2, "14");
  WriteConfig(text);
  ApplyColourConfig(true);
  EXPECT_EQ(Register(60), (Rgb{10, 20, 30}));
  EXPECT_EQ(Register(5), (Rgb{23, 36, 42}));
  EXPECT_EQ(Register(61), (Rgb{27, 55, 63}));
  EXPECT_EQ(Register(20), (Rgb{58, 31, 27}));
  EXPECT_EQ(buttonTextColour, 14);
}

TEST_F(ColourConfigTest, TheRegisterComesFromTheLineNotItsPosition) {
  Rgb screenBefore = Register(60);
  // The first default line is 40 characters long with its CRLF, so the offset skips exactly that
  // line. Register 60 is then named nowhere and must keep its value.
  WriteConfig(std::string(" 2  40  41  42\r\n") + (kWrittenDefaults + 40));
  ApplyColourConfig(true);
  EXPECT_EQ(Register(2), (Rgb{40, 41, 42}));
  EXPECT_EQ(Register(60), screenBefore);
}

struct LineCase { const char* name; const char* line1; int reg; Rgb expected; };
// Components are masked to six bits: 64 gives 0, 127 gives 63, 200 gives 200 - 192 = 8 and -1
// gives 63. For "13999" the result 13 shows that the trailing nines are dropped, since 139 would
// give 11.
const LineCase kLineCases[] = {
    {"all zero makes the drawing area black", "60   0   0   0", 60, {0, 0, 0}},
    {"components above 63 keep 6 bits", "60  64 127 200", 60, {0, 63, 8}},
    {"a malformed field reads 0", "60  x1  22  2x", 60, {0, 22, 0}},
    {"only 15 characters count", "60  11  12  13999", 60, {11, 12, 13}},
    {"a minus sign is allowed", "60  -1  12  13", 60, {63, 12, 13}},
};

class ColourLineTest : public ColourConfigTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ColourLineTest, ProgramsTheRegister) {
  WriteConfig(std::string(GetParam().line1) + "\r\n" + (kWrittenDefaults + 40));
  ApplyColourConfig(true);
  EXPECT_EQ(Register(GetParam().reg), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, ColourLineTest, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) {
                           std::string n = info.param.name;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, and they must stay distinct after the replacement.
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST_F(ColourConfigTest, ARegisterOutsideTheTableIsLeftAlone) {
  std::vector<Rgb> before;
  for (int r = 0; r < 256; ++r) before.push_back(Register(r));
  WriteConfig("-1  10  10  10\r\n");
  ApplyColourConfig(true);
  // Lines 2 to 4 are missing and read blank: register 0 with 0, 0, 0.
  for (int r = 1; r < 256; ++r) EXPECT_EQ(Register(r), before[r]) << r;
  EXPECT_EQ(Register(0), (Rgb{0, 0, 0}));
  EXPECT_EQ(buttonTextColour, 0) << "a missing line 5 reads as 0";
}

struct TextColourCase { const char* line5; int expected; };
// Blanks between digits are skipped, so "1 5" is 15, while 20 lies outside 0 to 15 and gives 0.
const TextColourCase kTextColourCases[] = {
    {" 4              Button Text - Pal_num,R,G,B", 4},
    {"1 5", 15},
    {"", 0},
    {"20", 0},    // not a palette index
    {" 4  Button Text", 0},   // the comment starts inside the 15 characters
};

TEST_F(ColourConfigTest, TextColourFromLineFive) {
  for (const auto& c : kTextColourCases) {
    std::string text = kWrittenDefaults;
    // The search starts just before the final CRLF, so it finds the end of line four. Adding 2
    // keeps that CRLF, and only line five is exchanged.
    text = text.substr(0, text.rfind("\r\n", text.size() - 3) + 2) + c.line5 + "\r\n";
    WriteConfig(text);
    // Resetting to 99 stops a result of the previous case from passing, as several cases expect 0.
    buttonTextColour = 99;
    ApplyColourConfig(true);
    EXPECT_EQ(buttonTextColour, c.expected) << c.line5;
  }
}

}  // namespace
