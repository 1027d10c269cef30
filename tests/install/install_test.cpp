// The installer run from a copy of the distribution directory, answering
// its question on standard input, into a drive mapped to a test directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <string>
#include "tests/support/paths.h"
#include "tests/support/program_runner.h"

namespace {

struct Install {
  RunResult run;
  std::string drive;   // the host directory behind E:
};

// Runs ./install from a copy of build/dist with E: mapped to a fresh directory.
Install RunInstall(const std::string& answers, const std::vector<RunFile>& driveFiles = {},
                   const std::string& display = "") {
  RunRequest holder;
  holder.program = "/bin/true";
  for (const RunFile& f : driveFiles) holder.files.push_back({"drive/" + f.name, f.contents});
  holder.files.push_back({"drive/.keep", ""});
  RunResult place = RunProgram(holder);   // a directory for the drive that outlives the run

  RunRequest r;
  r.program = "./install";
  r.withDist = true;
  r.env = {{"KIRV_DISPLAY", display}, {"KIRV_DRIVES", "E=" + place.Path("drive")}};
  r.stdinText = answers;
  Install result{RunProgram(r), place.Path("drive")};
  result.run.keep = std::make_shared<std::pair<std::shared_ptr<void>, std::shared_ptr<void>>>(
      result.run.keep, place.keep);
  return result;
}

bool IsExecutable(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IXUSR);
}

TEST(Install, CopiesTheSystemAndBuildsTheRastersThere) {
  Install in = RunInstall("e");
  EXPECT_EQ(in.run.exitCode, 0) << in.run.out << in.run.err;
  std::string kirv = in.drive + "/kirv/";
  for (const char* f : {"sym_scr.idx", "RES.scr", "help.doc", "kirvanto", "SYMRAST"})
    EXPECT_FALSE(ReadWholeFile(kirv + f).empty()) << f;
  EXPECT_TRUE(IsExecutable(kirv + "kirvanto"));
  EXPECT_TRUE(ReadWholeFile(kirv + "install").empty()) << "the installer's own files are removed";
  // SYMRAST ALL ran in the new directory and made the same rasters as the build.
  std::string made = ReadWholeFile(kirv + "RES.ptr");
  EXPECT_FALSE(made.empty());
  EXPECT_EQ(made, ReadWholeFile(DistPath("RES.ptr")));
  EXPECT_NE(in.run.out.find("Install KIRV on which hard drive (C, D, E, etc)?"), std::string::npos);
}

// KIRV_DISPLAY=headless without a script changes nothing for the installer:
// its questions reach standard output and its answers come from standard
// input, and the raster builder it starts runs the same way.
TEST(Install, UnderTheHeadlessDisplayItStillTalksThroughStandardInputAndOutput) {
  Install in = RunInstall("e", {}, "headless");
  EXPECT_EQ(in.run.exitCode, 0) << in.run.out << in.run.err;
  EXPECT_NE(in.run.out.find("Install KIRV on which hard drive (C, D, E, etc)?\n"), std::string::npos) << in.run.out;
  EXPECT_NE(in.run.out.find("Copying Files.....\n"), std::string::npos) << in.run.out;
  EXPECT_EQ(ReadWholeFile(in.drive + "/kirv/RES.ptr"), ReadWholeFile(DistPath("RES.ptr")));
}

TEST(Install, ReusesAnExistingInstallation) {
  Install in = RunInstall("E", {{"kirv/NOTES.TXT", "mine"}, {"kirv/RES.scr", "old"}});
  EXPECT_EQ(in.run.exitCode, 0) << in.run.out << in.run.err;
  EXPECT_EQ(ReadWholeFile(in.drive + "/kirv/NOTES.TXT"), "mine");
  EXPECT_EQ(ReadWholeFile(in.drive + "/kirv/RES.scr"), ReadWholeFile(DistPath("RES.scr")));
}

TEST(Install, RefusesWhatIsNotAHardDriveAndAsksAgain) {
  // A, a digit and an unmapped letter are refused; the end of input is Esc.
  Install in = RunInstall("a1q");
  EXPECT_EQ(in.run.exitCode, 0);
  const std::string& out = in.run.out;
  size_t first = out.find(" Sorry, KIRV can only be installed on a hard drive");
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_NE(out.find(" Sorry, KIRV can only be installed on a hard drive", first + 1), std::string::npos);
  EXPECT_NE(out.find("Drive Q: is not there"), std::string::npos) << out;
  EXPECT_NE(out.find("Try Again"), std::string::npos);
  EXPECT_TRUE(ReadWholeFile(in.drive + "/kirv/sym_scr.idx").empty()) << "nothing copied";
}

TEST(Install, ReadOnlyInstallationDirectoryIsReportedAndAskedAgain) {
  RunRequest holder;
  holder.program = "/bin/true";
  holder.files = {{"drive/kirv/.keep", ""}};
  RunResult place = RunProgram(holder);
  ASSERT_EQ(chmod(place.Path("drive/kirv").c_str(), 0555), 0);
  RunRequest r;
  r.program = "./install";
  r.withDist = true;
  r.env = {{"KIRV_DISPLAY", ""}, {"KIRV_DRIVES", "E=" + place.Path("drive")}};
  r.stdinText = "e";   // then the end of input answers the question again with Esc
  RunResult run = RunProgram(r);
  chmod(place.Path("drive/kirv").c_str(), 0755);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("Can not copy"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Try Again"), std::string::npos);
  EXPECT_TRUE(ReadWholeFile(place.Path("drive/kirv/sym_scr.idx")).empty()) << "nothing copied";
}

TEST(Install, StopsWithoutTheIndex) {
  RunRequest r;
  r.program = DistPath("install");
  r.env = {{"KIRV_DISPLAY", ""}};
  r.stdinText = "x";
  RunResult run = RunProgram(r);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("No SYM_SCR.IDX file"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Any Key to Return to DOS"), std::string::npos);
}

}  // namespace
