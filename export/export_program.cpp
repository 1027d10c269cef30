// The command line of krvexport: the single and the batch form, the
// outputs written whole or not at all, the messages and the exit codes.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/schematic_table.h"
#include "export/export.h"
#include "platform/files/host_files.h"
#include "platform/platform.h"

#ifndef KIRV_EXPORT_VERSION
// A build that defines the macro itself takes precedence; --version prints the value.
#define KIRV_EXPORT_VERSION "0.1.0"
#endif

namespace {

// A drawing is at most 500 short lines; a file far longer is none, whatever
// its lines hold (the reader would look at 22 characters of each).
constexpr size_t kLargestDrawing = size_t(16) << 20;

// The scale's range and the format and sheet names stand here and again in ParseArguments and
// FormatNamed, so a change to one needs the other.
const char kUsage[] =
    "Usage: krvexport [OPTIONS] DRAWING.krv OUT.svg|OUT.pdf|OUT.png|OUT.pcl|-\n"
    "       krvexport [OPTIONS] --format FORMAT --output-dir DIR A.krv [B.krv ...]\n"
    "Writes KIRV drawings as SVG, PDF, PNG or PCL, without a window.\n"
    "\n"
    "  --format svg|pdf|png|pcl  the format, whatever the output's name says\n"
    "                            (needed for - and --output-dir)\n"
    "  --output-dir DIR          batch: one output per drawing in DIR, named after it\n"
    "  --library DIR             the symbol library for drawings whose own directory\n"
    "                            has no sym_scr.idx (default: the program's directory)\n"
    "  --paper                   black on white instead of the screen's colours\n"
    "  --sheet                   png: the drawing area alone, without the command bar\n"
    "  --scale N                 png: each pixel N x N (1 to 8, default 1)\n"
    "  --printed                 pdf, png: the page as the printer prints it (300 dpi)\n"
    "  --page a4|letter          pdf: the landscape sheet (default a4)\n"
    "  --verbose                 name every output written\n"
    "  --help                    show this and end\n"
    "  --version                 show the version and end\n"
    "\n"
    "Exit codes: 0 every output written; 1 a drawing could not be read or holds\n"
    "records that cannot be drawn; 2 wrong usage; 3 an output could not be written.\n";

// What ParseArguments gathers. formatGiven tells a format the user chose from the request's
// default, and an empty outputDir means the single form.
struct Options {
  ExportRequest request;
  bool formatGiven = false;
  std::string outputDir;
  std::string library;
  bool verbose = false;
  std::vector<std::string> paths;
};

// Messages go to standard error because standard output may be carrying the exported bytes when
// the output is "-".
void Say(const std::string& line) { std::fprintf(stderr, "krvexport: %s\n", line.c_str()); }

// Returns the exit code, so that a caller can report and leave in one statement.
int UsageError(const std::string& why) {
  Say(why);
  std::fputs("Try 'krvexport --help' for more information.\n", stderr);
  return kExportUsage;
}

// Folds ASCII capitals only, independent of the locale, so "PDF" and "pdf" are the same. An
// unknown name returns false and leaves `format` as it was.
bool FormatNamed(std::string_view name, ExportFormat& format) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "svg") format = ExportFormat::Svg;
  else if (lower == "pdf") format = ExportFormat::Pdf;
  else if (lower == "png") format = ExportFormat::Png;
  else if (lower == "pcl") format = ExportFormat::Pcl;
  else return false;
  return true;
}

const char* Extension(ExportFormat format) {
  switch (format) {
    case ExportFormat::Svg: return "svg";
    case ExportFormat::Pdf: return "pdf";
    case ExportFormat::Png: return "png";
    case ExportFormat::Pcl: break;
  }
  return "pcl";
}

// A path without a slash is returned whole; one ending in a slash gives an empty name.
std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The drawing's name without its extension, for its output in a batch.
std::string Stem(const std::string& path) {
  std::string base = BaseName(path);
  const size_t dot = base.rfind('.');
  // Only the last extension goes: "in/amp.v2.krv" gives "amp.v2". A dot in first place is no
  // extension, so ".krv" keeps its name instead of becoming empty.
  if (dot != std::string::npos && dot > 0) base.erase(dot);
  return base;
}

// 0 with the options, or the exit code to end with (-1: --help or --version shown).
int ParseArguments(int argc, char** argv, Options& o) {
  bool endOfOptions = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // A lone "-" is a path, as it stands for standard output. After "--" everything is a path,
    // which lets a drawing's name begin with a dash.
    if (endOfOptions || a == "-" || a.empty() || a[0] != '-') {
      o.paths.push_back(a);
      continue;
    }
    std::string name = a, value;
    bool hasValue = false;
    // "--scale=4" becomes name "--scale" and value "4". The first equals sign splits, so a
    // directory given as the value may hold others. Short options are not split.
    if (const size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      hasValue = true;
    }
    // Without "=", the next argument is taken whatever it looks like: "--format --paper" tries
    // "--paper" as a format. Moving `i` on keeps the loop from reading the value again as a path
    // or an option.
    auto takeValue = [&]() -> bool {
      if (hasValue) return true;
      if (i + 1 >= argc) return false;
      value = argv[++i];
      return true;
    };
    // Gives 0 or the usage exit code, and the callers return only on the latter. "--paper=no" is
    // refused, not read as a way to switch the flag off.
    auto flag = [&](bool& f) {
      if (hasValue) return UsageError("option " + name + " takes no value");
      f = true;
      return 0;
    };
    if (name == "--") {
      endOfOptions = true;
    } else if (name == "--help" || name == "-h") {
      std::fputs(kUsage, stdout);
      // Arguments are handled from left to right, so --help hides mistakes after it, but a mistake
      // before it has already ended the run.
      return -1;
    } else if (name == "--version") {
      std::printf("krvexport (KIRV) %s\n", KIRV_EXPORT_VERSION);
      return -1;
    } else if (name == "--format") {
      if (!takeValue()) return UsageError("option --format needs a value");
      if (!FormatNamed(value, o.request.format)) return UsageError("unknown format '" + value + "' (svg, pdf, png or pcl)");
      o.formatGiven = true;
    } else if (name == "--output-dir") {
      // An empty directory must be refused here: ExportProgram would take it for the single form.
      if (!takeValue() || value.empty()) return UsageError("option --output-dir needs a directory");
      o.outputDir = value;
    } else if (name == "--library") {
      if (!takeValue() || value.empty()) return UsageError("option --library needs a directory");
      o.library = value;
    } else if (name == "--scale") {
      if (!takeValue()) return UsageError("option --scale needs a number");
      char* end = nullptr;
      // strtol sets errno on overflow but does not clear it on success, so an older error would
      // otherwise refuse a good number.
      errno = 0;
      const long n = std::strtol(value.c_str(), &end, 10);
      // "4x" stops at the x and is refused by the test of `*end`. An empty value leaves `*end` at
      // the terminator, hence its own test.
      if (value.empty() || *end != '\0' || errno != 0 || n < 1 || n > 8)
        return UsageError("--scale takes a whole number from 1 to 8, not '" + value + "'");
      o.request.scale = static_cast<int>(n);
    } else if (name == "--page") {
      if (!takeValue()) return UsageError("option --page needs a4 or letter");
      if (value == "a4" || value == "A4") o.request.pdfSheet = PdfSheet::A4;
      else if (value == "letter" || value == "Letter") o.request.pdfSheet = PdfSheet::Letter;
      else return UsageError("--page takes a4 or letter, not '" + value + "'");
    } else if (name == "--paper") {
      if (int e = flag(o.request.paper)) return e;
    } else if (name == "--sheet") {
      if (int e = flag(o.request.sheet)) return e;
    } else if (name == "--printed") {
      if (int e = flag(o.request.printed)) return e;
    } else if (name == "--verbose" || name == "-v") {
      if (int e = flag(o.verbose)) return e;
    } else {
      return UsageError("unknown option " + name);
    }
  }
  return 0;
}

// Needs the final format, so it runs after the single form has taken it from the output's name. A
// --scale of 1 equals the default and passes with every format.
int CheckCombination(const Options& o) {
  const ExportFormat f = o.request.format;
  if (o.request.printed && f != ExportFormat::Pdf && f != ExportFormat::Png)
    return UsageError("--printed goes with pdf or png");
  if (o.request.sheet && (f != ExportFormat::Png || o.request.printed))
    return UsageError("--sheet goes with png (the screen)");
  if (o.request.scale != 1 && (f != ExportFormat::Png || o.request.printed))
    return UsageError("--scale goes with png (the screen)");
  return 0;
}

// One drawing and where its output goes. The list is complete before the first export, so a usage
// error leaves nothing written.
struct Job {
  std::string in, out;   // out "-": standard output
};

// Worst first: an output not written outweighs a drawing not read.
int Worse(int a, int b) { return a > b ? a : b; }

// Reports its own failure through Say, so the caller only has to keep the code.
int WriteOutput(const std::string& out, const std::vector<uint8_t>& bytes) {
  std::string error;
  if (out == "-") {
    if (!WriteStandardOutput(bytes.data(), bytes.size(), error)) {
      Say("cannot write to standard output: " + error);
      return kExportCannotWrite;
    }
    return kExportOk;
  }
  if (!WriteHostFileAtomic(out, bytes.data(), bytes.size(), error)) {
    Say(out + ": cannot write: " + error);
    return kExportCannotWrite;
  }
  return kExportOk;
}

}  // namespace

// Checks the whole command line before it starts the platform, then exports the jobs in order. A
// drawing that fails is reported and passed over, and the worst code seen becomes the exit code.
int ExportProgram(int argc, char** argv) {
  Options o;
  if (int e = ParseArguments(argc, argv, o)) return e < 0 ? kExportOk : e;

  std::vector<Job> jobs;
  if (!o.outputDir.empty()) {
    if (!o.formatGiven) return UsageError("--output-dir needs --format");
    if (o.paths.empty()) return UsageError("no drawing named");
    for (const std::string& p : o.paths) {
      if (p == "-") return UsageError("a drawing is read from a file, not from -");
      // "in/amp.krv" with --format png and --output-dir out gives "out/amp.png"; the drawing's own
      // directory is dropped.
      jobs.push_back({p, o.outputDir + "/" + Stem(p) + "." + Extension(o.request.format)});
    }
  } else {
    if (o.paths.size() != 2)
      return UsageError(o.paths.size() < 2 ? "a drawing and an output are needed"
                                           : "one drawing and one output (for more, --output-dir)");
    if (o.paths[0] == "-") return UsageError("a drawing is read from a file, not from -");
    const std::string& out = o.paths[1];
    if (!o.formatGiven) {
      if (out == "-") return UsageError("writing to - needs --format");
      // The dot is sought in the last part of the path alone: in "v1.2/out" the directory's dot
      // must not count as an extension.
      const std::string base = BaseName(out);
      const size_t dot = base.rfind('.');
      if (dot == std::string::npos || !FormatNamed(base.substr(dot + 1), o.request.format))
        return UsageError("cannot tell the format from '" + out + "' (.svg, .pdf, .png or .pcl, or --format)");
    }
    jobs.push_back({o.paths[0], out});
  }
  if (int e = CheckCombination(o)) return e;

  PlatformStartUnseen();
  ResetSchematicTable();

  // Tested once before the loop, so that a missing directory gives one message instead of one for
  // each drawing.
  if (!o.outputDir.empty() && !HostIsDirectory(o.outputDir)) {
    Say(o.outputDir + ": cannot write there: no such directory");
    return kExportCannotWrite;
  }

  // Only a terminal gets the progress line: its control sequences would clutter a log file.
  const bool progress = jobs.size() > 1 && StandardErrorIsTerminal();
  int status = kExportOk;
  int written = 0;
  std::vector<uint8_t> input, output;
  for (size_t n = 0; n < jobs.size(); ++n) {
    const Job& job = jobs[n];
    if (progress) {
      // The carriage return overwrites the previous line, and the erase sequence removes what a
      // longer name left at its end.
      std::fprintf(stderr, "\rkrvexport: %zu/%zu %s\033[K", n + 1, jobs.size(), BaseName(job.in).c_str());
      std::fflush(stderr);
    }
    // Wipes the progress line first, so that the message does not run into it; the next job draws
    // it again.
    auto report = [&](const std::string& line) {
      if (progress) std::fputs("\r\033[K", stderr);
      Say(line);
    };
    if (const int error = ReadHostFile(job.in, kLargestDrawing, input); error != 0) {
      // The size limit is reported in words of its own, since the system's text for EFBIG would
      // not tell the user the limit.
      report(job.in + ": cannot read: " +
             (error == EFBIG ? std::string("larger than any drawing (more than 16 MB)") : std::strerror(error)));
      status = Worse(status, kExportBadDrawing);
      continue;
    }
    std::string problem;
    // Chosen anew for each drawing, because drawings of one batch may lie in directories with
    // libraries of their own.
    if (!UseExportLibrary(ExportLibraryFor(job.in, o.library), problem)) {
      report(job.in + ": " + problem);
      status = Worse(status, kExportBadDrawing);
      continue;
    }
    const int drawn = ExportDrawing(job.in, input, o.request, output, problem);
    if (drawn != kExportOk) {
      report(problem);
      // If one drawing gives 1 and another 3, the run ends with 3, whichever came first.
      status = Worse(status, drawn);
      continue;
    }
    const int wrote = WriteOutput(job.out, output);
    if (wrote != kExportOk) {
      if (progress) std::fputs("\r\033[K", stderr);
      status = Worse(status, wrote);
      continue;
    }
    ++written;
    if (o.verbose) report(job.in + " -> " + (job.out == "-" ? std::string("standard output") : job.out));
  }
  if (progress) std::fputs("\r\033[K", stderr);
  // A batch on a terminal gets the count only when something failed; --verbose shows it always.
  if (o.verbose || (progress && status != kExportOk))
    Say(std::to_string(written) + " of " + std::to_string(jobs.size()) + " written");
  return status;
}
