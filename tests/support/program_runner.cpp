/*
 * Runs a program in a child process and collects its two output streams and exit status up to a
 * deadline. RunEditor only fills a RunRequest and passes it to RunProgram, which lays out the
 * directory, script and standard input, builds the argument and environment arrays, and then
 * forks. The parent drains the pipes until both close or time runs out, and after that reaps the
 * child. The result shares ownership of the temporary tree, so its files stay readable after the
 * run.
 */
#include "tests/support/program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/paths.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A temporary tree: ROOT/run is the program's directory, ROOT/script.txt
// and ROOT/stdin.txt its input.
struct TempTree {
  // Empty when mkdtemp failed; the destructor then has nothing to remove.
  std::string root;
  // The tree goes unless the variable holds something other than "" or "0". File-system errors
  // land in ec, because an exception leaving a destructor would end the test program.
  ~TempTree() {
    const char* keep = std::getenv("KIRV_KEEP_TEST_DIRS");
    if (!root.empty() && !(keep && *keep && std::strcmp(keep, "0") != 0)) {
      std::error_code ec;
      fs::remove_all(root, ec);
    }
  }
};

// mkdtemp rewrites the X's in place, so it needs a writable buffer with its own terminating NUL.
std::shared_ptr<TempTree> MakeTempTree() {
  auto tree = std::make_shared<TempTree>();
  std::string pattern = (fs::temp_directory_path() / "kirv-run-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data())) tree->root = buf.data();
  return tree;
}

// Monotonic, so that setting the wall clock during a run cannot move the deadline.
int64_t NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// Later settings win: each entry of r.env replaces what is already there, even the KIRV_SCRIPT
// added here, and a repeated name keeps its last value. An empty KIRV_DISPLAY still counts as
// given and suppresses the headless default.
std::vector<std::string> ChildEnvironment(const RunRequest& r, const std::string& scriptPath) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "KIRV_", 5) != 0) env.push_back(*e);
  bool displayGiven = false;
  for (const auto& [name, value] : r.env) displayGiven |= name == "KIRV_DISPLAY";
  if (!displayGiven) env.push_back("KIRV_DISPLAY=headless");
  if (!scriptPath.empty()) env.push_back("KIRV_SCRIPT=" + scriptPath);
  for (const auto& [name, value] : r.env) {
    std::string prefix = name + "=";
    // The "=" is part of the prefix, so setting HOME drops "HOME=/a" but leaves "HOMEDIR=/b".
    std::erase_if(env, [&](const std::string& s) { return s.compare(0, prefix.size(), prefix) == 0; });
    env.push_back(prefix + value);
  }
  return env;
}

}  // namespace

bool RunResult::Exists(const std::string& name) const { return fs::exists(Path(name)); }
std::string RunResult::ReadFile(const std::string& name) const { return ReadWholeFile(Path(name)); }

void CopyDistribution(const std::string& dir) {
  // What a user's `make run` leaves in build/dist (drawings, colours, the
  // printer's capture) is theirs, not the distribution's.
  for (const fs::directory_entry& e : fs::directory_iterator(KIRV_DIST_DIR)) {
    std::string name = e.path().filename().string();
    std::string upper;
    // Names are compared in upper case: "amp.krv" becomes "AMP.KRV", whose last 4 of 7 characters
    // match, so it is skipped.
    for (char c : name) upper += (c >= 'a' && c <= 'z') ? char(c - 32) : c;
    bool users = upper == "KIRV.CFG" || upper == "LPT1.PCL" ||
                 (upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".KRV") == 0);
    if (users || !e.is_regular_file()) continue;
    std::error_code ec;
    fs::copy_file(e.path(), fs::path(dir) / name, fs::copy_options::overwrite_existing, ec);
  }
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

RunResult RunProgram(const RunRequest& r) {
  RunResult result;
  auto tree = MakeTempTree();
  // The shared_ptr<void> keeps the TempTree deleter, so dropping the last copy still runs
  // ~TempTree.
  result.keep = tree;
  if (tree->root.empty()) {
    result.err = "cannot make a temporary directory";
    return result;
  }
  // With inDir the new tree holds only the script and standard input, and its removal leaves inDir
  // alone.
  result.dir = r.inDir.empty() ? tree->root + "/run" : r.inDir;
  std::error_code ec;
  fs::create_directories(result.dir, ec);
  if (r.withDist) CopyDistribution(result.dir);
  // Written after the distribution, so a test's file replaces a bundled one of the same name.
  for (const RunFile& f : r.files) {
    fs::path p = fs::path(result.dir) / f.name;
    fs::create_directories(p.parent_path(), ec);
    WriteWholeFile(p.string(), f.contents);
  }
  std::string scriptPath;
  if (!r.script.empty()) {
    scriptPath = tree->root + "/script.txt";
    WriteWholeFile(scriptPath, r.script);
  }
  std::string stdinPath = tree->root + "/stdin.txt";
  WriteWholeFile(stdinPath, r.stdinText);

  // envp and argv point into the strings of env and argStore, so neither vector may change between
  // here and execve.
  std::vector<std::string> env = ChildEnvironment(r, scriptPath);
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStore{r.program};
  argStore.insert(argStore.end(), r.args.begin(), r.args.end());
  std::vector<char*> argv;
  for (std::string& s : argStore) argv.push_back(s.data());
  argv.push_back(nullptr);

  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
    result.err = "cannot make pipes";
    return result;
  }
  // Closed before the fork, so neither process holds a read end; -1 marks it as gone for the code
  // below.
  if (r.outputGone) {   // as `program | head` once head has ended
    close(outPipe[0]);
    outPipe[0] = -1;
  }
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);   // the program and anything it starts can be killed together
    int in = open(stdinPath.c_str(), O_RDONLY);
    dup2(in, 0);
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    if (outPipe[0] >= 0) close(outPipe[0]);
    close(outPipe[1]); close(errPipe[0]); close(errPipe[1]); close(in);
    if (chdir(result.dir.c_str()) != 0) _exit(126);
    // The program starts as from a shell: write signals at their defaults,
    // and the file-size limit asked for.
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    if (r.fileSizeLimit > 0) {
      rlimit limit{rlim_t(r.fileSizeLimit), rlim_t(r.fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    }
    execve(r.program.c_str(), argv.data(), envp.data());
    // Reached only when execve fails. Descriptor 2 is already the pipe, so the message ends up in
    // result.err, with exit code 127.
    dprintf(2, "cannot start %s: %s\n", r.program.c_str(), std::strerror(errno));
    _exit(127);
  }
  // The parent must give up its write ends, or read would never report end of file and each run
  // would last until the deadline.
  close(outPipe[1]);
  close(errPipe[1]);
  if (pid < 0) {
    if (outPipe[0] >= 0) close(outPipe[0]);
    close(errPipe[0]);
    result.err = "cannot fork";
    return result;
  }
  // Done in the child and here, so the group exists before kill(-pid) whichever process runs
  // first.
  setpgid(pid, pid);
  int64_t deadline = NowMs() + r.timeoutMs;
  // poll ignores a negative descriptor, which is how a closed stream, or standard output under
  // outputGone, drops out.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int openPipes = outPipe[0] >= 0 ? 2 : 1;
  while (openPipes > 0) {
    int64_t left = deadline - NowMs();
    if (left <= 0) {
      result.timedOut = true;
      kill(-pid, SIGKILL);
      break;
    }
    // Waits for the time left but at most a second: 250 ms left gives 250, 60000 gives 1000.
    if (poll(fds, 2, static_cast<int>(std::min<int64_t>(left, 1000))) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      // A hang-up also leads to read, so bytes still in the pipe are collected before it returns
      // 0.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --openPipes;
      }
    }
  }
  // Streams are still open here when the loop ended by timeout or a poll error.
  for (pollfd& f : fds)
    if (f.fd >= 0) close(f.fd);
  int status = 0;
  if (!result.timedOut) {
    // Output closed; give the program the rest of the time to exit.
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (NowMs() >= deadline) {
        result.timedOut = true;
        kill(-pid, SIGKILL);
        break;
      }
      usleep(2000);
    }
  }
  // The WNOHANG loop has not reaped a killed child, so this blocking wait does, and it fills
  // status.
  if (result.timedOut) waitpid(pid, &status, 0);
  // Exit 3 gives 3; death by the deadline's SIGKILL gives 128 + 9 = 137.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) result.exitCode = 128 + WTERMSIG(status);
  if (result.timedOut) result.err += "\n[killed after " + std::to_string(r.timeoutMs) + " ms]\n";
  return result;
}

RunResult RunEditor(const std::string& script, const std::vector<RunFile>& files,
                    const std::vector<std::pair<std::string, std::string>>& env) {
  RunRequest r;
  r.program = DistPath("kirvanto");
  r.withDist = true;
  r.script = script;
  r.files = files;
  r.env = env;
  return RunProgram(r);
}
