// pclrender IN.pcl OUT.pdf | OUT-%02d.png: prints a captured PCL stream
// with our interpreter into one PDF or into one PNG file per page.
#include <cstdio>
#include <string>
#include "platform/pcl_render.h"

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
  if (argc != 3) {
    std::fprintf(stderr, "usage: pclrender IN.pcl OUT.pdf | OUT-%%02d.png\n");
    return 2;
  }
  std::string in = argv[1], out = argv[2];
  PclOutputKind kind;
  if (EndsWith(out, ".pdf")) {
    kind = PclOutputKind::Pdf;
  } else if (EndsWith(out, ".png")) {
    kind = PclOutputKind::Png;
  } else {
    std::fprintf(stderr, "pclrender: the output must end in .pdf or .png: %s\n", out.c_str());
    return 2;
  }
  int pages = 0;
  std::string error;
  if (!PclRenderHostFile(in, kind, out, pages, error)) {
    std::fprintf(stderr, "pclrender: %s\n", error.c_str());
    return 1;
  }
  std::printf("%d page%s\n", pages, pages == 1 ? "" : "s");
  return 0;
}
