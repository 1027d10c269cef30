// A temporary host directory mapped as drive E: and made the start
// directory, so DOS paths in a test reach only files the test made.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/dos_files.h"

class TempDrive : public ::testing::Test {
 protected:
  std::string root;      // host directory of E:
  std::string previous;  // host cwd before the test

  void SetUp() override {
    char cwd[4096];
    previous = getcwd(cwd, sizeof cwd) ? cwd : "/";
    char tmpl[] = "/tmp/kirv-drive-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    char real[4096];
    ASSERT_NE(realpath(tmpl, real), nullptr);
    root = real;
    setenv("KIRV_DRIVES", ("E=" + root).c_str(), 1);
    StartIn("");
  }
  void TearDown() override {
    if (chdir(previous.c_str()) != 0) ADD_FAILURE() << "chdir back";
    std::string command = "chmod -R u+w '" + root + "' && rm -rf '" + root + "'";
    if (system(command.c_str()) != 0) ADD_FAILURE() << "cleanup";
    unsetenv("KIRV_DRIVES");
    DosFilesInit();
  }
  // Starts the DOS view with the host cwd at root/sub.
  void StartIn(const std::string& sub) {
    ASSERT_EQ(chdir((root + "/" + sub).c_str()), 0);
    DosFilesInit();
  }
  std::string Host(const std::string& rel) const { return root + "/" + rel; }
  void MakeFile(const std::string& rel, const std::string& content) const {
    std::ofstream(Host(rel), std::ios::binary) << content;
  }
  void MakeDir(const std::string& rel) const { mkdir(Host(rel).c_str(), 0777); }
  std::string ReadHost(const std::string& rel) const {
    std::ifstream in(Host(rel), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static std::vector<std::string> Names(const std::string& pattern, uint8_t mask) {
    std::vector<DosDirEntry> found;
    std::vector<std::string> names;
    if (!DosFindAll(pattern, mask, found)) return {"<cannot search>"};
    for (const DosDirEntry& e : found) names.push_back(e.name);
    return names;
  }
};
