// pclrender IN.pcl OUT.pdf | OUT-%02d.png: prints a captured PCL stream
// with our interpreter into one PDF or into one PNG file per page. What was
// wrong with the input goes to standard error and makes the exit status 1;
// the pages it could print are written all the same.
#include <cstdio>
#include <string>
#include "platform/platform.h"
#include "platform/printer/page_files.h"

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    char c = s[s.size() - tail.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  PlatformStart("headless");
  if (argc != 3) {
    std::fprintf(stderr, "usage: pclrender IN.pcl OUT.pdf | OUT-%%02d.png\n");
    return 2;
  }
  std::string in = argv[1], out = argv[2];
  PageFileKind kind;
  if (EndsWith(out, ".pdf")) {
    kind = PageFileKind::Pdf;
  } else if (EndsWith(out, ".png")) {
    kind = PageFileKind::Png;
  } else {
    std::fprintf(stderr, "pclrender: the output must end in .pdf or .png: %s\n", out.c_str());
    return 2;
  }
  PclFileRender result;
  std::string error;
  bool ok = RenderPclFile(in, kind, out, result, error);
  for (const std::string& problem : result.problems) {
    std::fprintf(stderr, "pclrender: %s: %s\n", in.c_str(), problem.c_str());
  }
  int more = result.problemCount - static_cast<int>(result.problems.size());
  if (more > 0) {
    std::fprintf(stderr, "pclrender: %s: and %d more problem%s\n", in.c_str(), more, more == 1 ? "" : "s");
  }
  if (!ok) {
    std::fprintf(stderr, "pclrender: %s\n", error.c_str());
    return 1;
  }
  std::printf("%d page%s", result.pages, result.pages == 1 ? "" : "s");
  if (result.skippedCommands > 0) {
    std::printf(" (%d command%s this renderer does not carry out skipped)", result.skippedCommands,
                result.skippedCommands == 1 ? "" : "s");
  }
  std::printf("\n");
  return result.problemCount > 0 ? 1 : 0;
}
