// Running the built programs in end-to-end tests, the way a user would:
// in a fresh directory, with settings in the environment, input from a
// headless script, and a timeout.
//
//   RunRequest req;
//   req.program = DistPath("kirvanto");
//   req.withDist = true;                          // the distribution's files
//   req.files = {{"AMP.KRV", "..."}};             // and some of the test's own
//   req.script = "wait 500\nsnap start.png\nend\n";
//   RunResult run = RunProgram(req);
//   EXPECT_EQ(run.exitCode, 0) << run.err;
//   PngImage shot = ReadPng(run.Path("start.png"));
//
// Or the short form for the editor: RunEditor(script, files, env).
//
// The child sees the caller's environment without any KIRV_* setting, then
// KIRV_DISPLAY=headless (unless `env` names a display), KIRV_SCRIPT when a
// script is given, and `env`. The script and standard input live beside the
// directory, not in it, so the program's directory holds only `files` (and
// the distribution). The directory is removed when the last RunResult
// naming it goes away; KIRV_KEEP_TEST_DIRS=1 keeps it (its path is `dir`).
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct RunFile {
  std::string name;       // relative; sub-directories are created
  std::string contents;   // bytes
};

struct RunRequest {
  std::string program;                                      // host path
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> env;     // NAME, value
  std::string script;          // headless script text; empty: no KIRV_SCRIPT
  std::vector<RunFile> files;  // written into the directory before the start
  bool withDist = false;       // copy build/dist (programs, data) in first
  std::string stdinText;       // standard input (then end of input)
  long long fileSizeLimit = 0; // RLIMIT_FSIZE in bytes (as `ulimit -f`); 0: none
  bool outputGone = false;     // standard output is a pipe that nobody reads
  int timeoutMs = 60000;       // then the program is killed
  std::string inDir;           // run in this existing directory instead (a
                               // previous RunResult's `dir`, kept alive by it)
};

struct RunResult {
  int exitCode = -1;       // exit status; 128 + N when killed by signal N; -1 if not started
  bool timedOut = false;
  std::string out, err;    // standard output and standard error
  std::string dir;         // where it ran
  std::shared_ptr<void> keep;   // owns the temporary directory

  std::string Path(const std::string& name) const { return dir + "/" + name; }
  bool Exists(const std::string& name) const;
  std::string ReadFile(const std::string& name) const;   // "" when missing
};

RunResult RunProgram(const RunRequest& request);

// The editor from build/dist in a directory with the distribution's files.
RunResult RunEditor(const std::string& script, const std::vector<RunFile>& files = {},
                    const std::vector<std::pair<std::string, std::string>>& env = {});

// Copies the distribution's own files from build/dist into dir.
void CopyDistribution(const std::string& dir);
// Small file helpers for tests.
std::string ReadWholeFile(const std::string& path);   // "" when missing
bool WriteWholeFile(const std::string& path, const std::string& bytes);
