// krvexport run as a user runs it, against what the editor itself shows and
// prints: the PNG against the editor's snapshot after a load, the SVG and
// PDF rendered by independent renderers against that screen, the PCL
// against the editor's print capture; then batches, bad input and every
// exit code.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/editor_harness.h"
#include "tests/support/paths.h"
#include "tests/support/png_image.h"
#include "tests/support/program_runner.h"

namespace {

using namespace editor_run;

// Ends each record with CR LF, the last one included, so strings made here can be joined and the
// line numbers in error messages stay right.
std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// Fills up with blanks and never cuts: a string longer than width comes back whole and pushes
// later columns to the right.
std::string Pad(std::string s, size_t width) {
  s.resize(std::max(s.size(), width), ' ');
  return s;
}
// Right-aligns a number in its column. A number wider than the column is kept whole; without the
// comparison the unsigned subtraction would wrap.
std::string Right(int v, size_t width) {
  std::string s = std::to_string(v);
  return std::string(width > s.size() ? width - s.size() : 0, ' ') + s;
}
// The name takes nine columns, the orientation one and the coordinates four each: RES, R, 40, 40
// gives "RES      R  40  40", 18 characters.
std::string SymbolRecord(const std::string& name, char o, int x, int y) {
  return Pad(name, 9) + o + Right(x, 4) + Right(y, 4);
}
// The record stores y less 3, so y = 88 is written as 85. With the text padded to 12 the record is
// 1 + 4 + 4 + 1 + 12 = 22 characters, the length that the editor reads. "OUT {A&B}<1>" fills the
// 12 exactly.
std::string TextRecord(int x, int y, const std::string& text) {
  return "T" + Right(x, 4) + Right(y - 3, 4) + " " + Pad(text, 12);
}
// Here x has five columns, not four: 'H', 8, 92, 300 gives "H    8  92 300".
std::string LineRecord(char d, int x, int y, int length) { return std::string(1, d) + Right(x, 5) + Right(y, 4) + Right(length, 4); }

// The bundled library's symbol names, in index order.
std::vector<std::string> BundledSymbols() {
  // The name starts at column 4 of an index line and has up to eight characters. Lines under five
  // characters have no name and are skipped, which also keeps substr within its range. getline
  // leaves the CR of a CR LF ending, so it is removed along with the padding; "R1  RES" gives
  // "RES".
  std::istringstream in(ReadWholeFile(DistPath("sym_scr.idx")));
  std::vector<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() < 5) continue;
    std::string name = line.substr(4, 8);
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    name.erase(std::remove(name.begin(), name.end(), '\r'), name.end());
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

// Case matters: 'R' and 'r' are different orientations. Code that turns these letters into file
// names or picks one by i % 8 relies on there being eight of them.
constexpr const char* kOrientations = "RUrDuLld";

// Every bundled symbol in orientation o on a grid of 56-pixel cells, with
// wires and labels among them: one drawing per orientation.
std::string EverySymbolDrawing(char o) {
  // Eleven symbols to a row, starting at (4, 36), below the 31 screen rows that are not drawing
  // area. Symbol 13, for example, is in column 2 of row 1, at (116, 92).
  std::vector<std::string> records;
  const std::vector<std::string> names = BundledSymbols();
  for (size_t i = 0; i < names.size(); ++i)
    records.push_back(SymbolRecord(names[i], o, 4 + 56 * int(i % 11), 36 + 56 * int(i / 11)));
  records.push_back(LineRecord('H', 8, 92, 300));
  records.push_back(LineRecord('V', 60, 40, 400));
  records.push_back(LineRecord('H', 400, 300, 200));
  records.push_back(LineRecord('V', 600, 100, 40));
  records.push_back(TextRecord(100, 88, "R1 10K"));
  records.push_back(TextRecord(300, 200, "VCC+5V"));
  records.push_back(TextRecord(500, 460, "OUT {A&B}<1>"));
  // The last label carries the orientation letter, so the drawings also differ in their text.
  records.push_back(TextRecord(8, 452, std::string("Q") + o));
  return Lines(records);
}

// Every bundled symbol once, the orientations in turn, with wires and labels.
std::string MixedDrawing() {
  std::vector<std::string> records;
  const std::vector<std::string> names = BundledSymbols();
  for (size_t i = 0; i < names.size(); ++i)
    records.push_back(SymbolRecord(names[i], kOrientations[i % 8], 4 + 56 * int(i % 11), 36 + 56 * int(i / 11)));
  records.push_back(LineRecord('H', 8, 92, 300));
  records.push_back(LineRecord('V', 60, 40, 400));
  records.push_back(TextRecord(100, 88, "R1 10K"));
  records.push_back(TextRecord(500, 460, "OUT {A&B}<1>"));
  // A record whose name columns begin with blanks counts as erased. It is here so that loading,
  // printing and exporting must all pass over it.
  records.push_back("  ERASED");
  return Lines(records);
}

// The added L or U keeps the names apart even where case is ignored: 'R' gives "OUR.krv" and 'r'
// gives "OLr.krv".
std::string DrawingName(char o) { return std::string("O") + (o >= 'a' ? "L" : "U") + o + ".krv"; }

// Runs krvexport inside the directory of an earlier result, so it sees that run's files and leaves
// its output beside them. The new result takes a share in the directory's owner, so its paths stay
// good even if the earlier result goes first.
RunResult Export(const RunResult& where, const std::vector<std::string>& args, const std::string& stdinText = "") {
  RunRequest r;
  r.program = DistPath("krvexport");
  r.args = args;
  r.inDir = where.dir;
  r.stdinText = stdinText;
  r.timeoutMs = 60000;
  RunResult run = RunProgram(r);
  run.keep = where.keep;
  return run;
}

// As Export, but for an outside program given by its full path. Its file arguments are relative to
// the shared directory.
RunResult RunTool(const RunResult& where, const std::string& program, const std::vector<std::string>& args) {
  RunRequest r;
  r.program = program;
  r.args = args;
  r.inDir = where.dir;
  r.timeoutMs = 60000;
  RunResult run = RunProgram(r);
  run.keep = where.keep;
  return run;
}

// A workspace with the distribution and the drawings, and nothing run yet.
RunResult Workspace(const std::vector<RunFile>& files) {
  // The result must hold the owner as well as the path: own is local, and without keep nothing
  // would hold the directory after the return.
  std::shared_ptr<OwnDirectory> own = MakeWorkspace(files);
  RunResult r;
  r.dir = own->path;
  r.keep = own;
  return r;
}

std::vector<RunFile> EveryOrientation() {
  std::vector<RunFile> files;
  for (const char* o = kOrientations; *o; ++o) files.push_back({DrawingName(*o), EverySymbolDrawing(*o)});
  // Sorted by name, "OLd.krv" first. The editor test picks drawings by their row in the chooser,
  // so the order here has to be the order listed there.
  std::sort(files.begin(), files.end(), [](const RunFile& a, const RunFile& b) { return a.name < b.name; });
  return files;
}

// The pointer's sprite covers 12 x 16 pixels from its position.
constexpr int kSpriteW = 12, kSpriteH = 16;
constexpr Place kReadoutPlace{320, 100};   // where the start-up puts the readout
// A sprite drawn here covers x 620 to 631 and y 460 to 475, clear of the 12 x 16 patch at the
// readout's place that the second snapshot has to supply.
constexpr Place kElsewhere{620, 460};

// The editor's screen after loading: the snapshot with the pointer at the
// readout's place, where the sprite's pixels come from a second snapshot
// with the pointer elsewhere.
PngImage WithoutPointer(const PngImage& at, const PngImage& elsewhere) {
  // Only the sprite's rectangle is taken from the second snapshot; whatever else differs between
  // the two stays as in the first. The index arithmetic needs both images to be 640 pixels wide
  // with three bytes a pixel.
  PngImage out = at;
  for (int y = kReadoutPlace.y; y < kReadoutPlace.y + kSpriteH; ++y)
    for (int x = kReadoutPlace.x; x < kReadoutPlace.x + kSpriteW; ++x)
      for (int k = 0; k < 3; ++k) out.rgb[(y * 640 + x) * 3 + k] = elsewhere.rgb[(y * 640 + x) * 3 + k];
  return out;
}

// Distance is the sum of the three channel differences, and a tie counts as background. With white
// ink on black, a grey of 128 is ink (381 against 384) and one of 127 is not.
bool IsInk(const PngImage& image, int x, int y, Rgb ink, Rgb background) {
  const Rgb c = PixelAt(image, x, y);
  auto d = [](Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
  return d(c, ink) < d(c, background);
}

// A rendered page against the screen: how many ink pixels of one have no
// ink within a pixel in the other (anti-aliased stroke edges fall either
// way), over the drawing area.
struct InkComparison {
  int screenInk = 0, renderedInk = 0;
  int missing = 0;   // screen ink with no rendered ink near
  int extra = 0;     // rendered ink with no screen ink near
};
// Each image is first reduced to a mask using its own two colours, so white on the drawing area
// can be compared with black on white. The offsets say where the screen's (0, 0) lies in the
// rendered page. Rows 0 to 30 are left out, as they are not part of the drawing.
InkComparison CompareInk(const PngImage& screen, Rgb screenInk, Rgb screenBackground, const PngImage& rendered,
                         int offsetX, int offsetY, Rgb ink, Rgb background) {
  std::vector<char> s(640 * 480), r(640 * 480);
  for (int y = 31; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      s[y * 640 + x] = IsInk(screen, x, y, screenInk, screenBackground);
      r[y * 640 + x] = IsInk(rendered, x + offsetX, y + offsetY, ink, background);
    }
  // Looks at the pixel and its eight neighbours. The bounds are tested before the index is used,
  // and they stop at row 31 like the masks. A stroke one pixel off is accepted; one that is two
  // pixels off is not.
  auto near = [](const std::vector<char>& im, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        int px = x + dx, py = y + dy;
        if (px >= 0 && py >= 31 && px < 640 && py < 480 && im[py * 640 + px]) return true;
      }
    return false;
  };
  // Both directions are needed: missing finds lines that the renderer lost, and extra finds marks
  // that the screen never had.
  InkComparison c;
  for (int y = 31; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      c.screenInk += s[y * 640 + x];
      c.renderedInk += r[y * 640 + x];
      if (s[y * 640 + x] && !near(r, x, y)) ++c.missing;
      if (r[y * 640 + x] && !near(s, x, y)) ++c.extra;
    }
  return c;
}

// Replaces the last four characters, so the name must end in an extension of that length:
// "OUR.krv" gives "OUR.png".
std::string PngName(const std::string& krv) { return krv.substr(0, krv.size() - 4) + ".png"; }

TEST(Export, PngIsTheEditorsScreenAfterALoadInEveryOrientation) {
  const std::vector<RunFile> files = EveryOrientation();
  // One editor session loads the drawings in turn. Drawing i is taken from chooser row i + 2,
  // which holds only while the chooser lists them in the sorted order. Two snapshots are made
  // after each load, with the pointer in two places, so that its sprite can be removed.
  std::string script = "wait 1000\n";
  for (size_t i = 0; i < files.size(); ++i) {
    script += FileMenu(kLoad) + ChooserRow(int(i) + 2) + ChooserRow(int(i) + 2) + "wait 500\n";
    script += MoveTo(kReadoutPlace) + "wait 300\n" + Snap("at" + std::to_string(i) + ".png");
    script += MoveTo(kElsewhere) + "wait 300\n" + Snap("away" + std::to_string(i) + ".png");
  }
  RunResult editor = RunKirv(script, files);
  ASSERT_EQ(editor.exitCode, 0) << editor.err;
  std::vector<std::string> args = {"--format", "png", "--output-dir", "png"};
  for (const RunFile& f : files) args.push_back(f.name);
  // The output directory is made beforehand, because krvexport treats a missing one as an output
  // that cannot be written.
  std::filesystem::create_directory(editor.Path("png"));
  RunResult run = Export(editor, args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].name);
    PngImage want = WithoutPointer(Shot(editor, "at" + std::to_string(i) + ".png"),
                                   Shot(editor, "away" + std::to_string(i) + ".png"));
    PngImage got = ReadPng(run.Path("png/" + PngName(files[i].name)));
    ASSERT_TRUE(got.ok()) << got.error;
    std::string why;
    EXPECT_TRUE(SameImage(want, got, &why)) << why;
  }
}

// The sheet is the screen without its top 31 rows, 480 - 31 = 449 high, and scale 2 makes it 1280
// x 898. Each screen pixel becomes a 2 x 2 block: sheet pixel (5, 7) must equal screen pixel (2,
// 34).
TEST(Export, SheetAndScaleCropAndEnlargeTheScreen) {
  RunResult ws = Workspace({{"A.krv", EverySymbolDrawing('R')}});
  RunResult full = Export(ws, {"A.krv", "full.png"});
  ASSERT_EQ(full.exitCode, 0) << full.err;
  RunResult sheet = Export(ws, {"--sheet", "--scale", "2", "A.krv", "sheet.png"});
  ASSERT_EQ(sheet.exitCode, 0) << sheet.err;
  PngImage a = ReadPng(ws.Path("full.png")), b = ReadPng(ws.Path("sheet.png"));
  ASSERT_TRUE(a.ok() && b.ok());
  ASSERT_EQ(b.width, 1280);
  ASSERT_EQ(b.height, 2 * 449);
  int differ = 0;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) differ += !(PixelAt(b, x, y) == PixelAt(a, x / 2, 31 + y / 2));
  EXPECT_EQ(differ, 0);
}

// With paper set the export gets --paper, and its ink is then expected black on white, not in the
// screen's colours.
struct VectorCase {
  const char* format;
  bool paper;
};

class VectorExport : public ::testing::TestWithParam<VectorCase> {};

// The reference here is krvexport's own PNG, not an editor run. That is enough because the PNG is
// held to the editor's screen in its own test; if both tests fail, look at that one first.
TEST_P(VectorExport, RenderedByAnIndependentRendererItIsTheScreenAndItsTextsAreFound) {
  const VectorCase c = GetParam();
  const std::vector<RunFile> files = EveryOrientation();
  RunResult ws = Workspace(files);
  std::filesystem::create_directory(ws.Path("v"));
  std::vector<std::string> png = {"--format", "png", "--output-dir", "v"}, vec = {"--format", c.format, "--output-dir", "v"};
  if (c.paper) vec.push_back("--paper");
  for (const RunFile& f : files) {
    png.push_back(f.name);
    vec.push_back(f.name);
  }
  RunResult screens = Export(ws, png);
  ASSERT_EQ(screens.exitCode, 0) << screens.err;
  RunResult vectors = Export(ws, vec);
  ASSERT_EQ(vectors.exitCode, 0) << vectors.err;
  const bool pdf = std::string(c.format) == "pdf";
  for (const RunFile& f : files) {
    SCOPED_TRACE(f.name);
    const std::string stem = f.name.substr(0, f.name.size() - 4);
    PngImage screen = ReadPng(ws.Path("v/" + stem + ".png"));
    ASSERT_TRUE(screen.ok());
    // Both renderers are set to one output pixel per drawing pixel: 72 dpi makes a PDF point a
    // pixel, and the SVG is drawn at 640 x 480. With -singlefile pdftoppm adds only ".png" to the
    // given stem, so both leave the same file name.
    RunResult r = pdf ? RunTool(ws, "/usr/bin/pdftoppm", {"-r", "72", "-png", "-singlefile", "v/" + stem + ".pdf", "v/" + stem + "-r"})
                      : RunTool(ws, "/usr/bin/rsvg-convert", {"-w", "640", "-h", "480", "-o", "v/" + stem + "-r.png", "v/" + stem + ".svg"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    PngImage rendered = ReadPng(ws.Path("v/" + stem + "-r.png"));
    ASSERT_TRUE(rendered.ok()) << rendered.error;
    // The PDF's sheet is A4 landscape at 72 dpi, the drawing a point a pixel at whole points.
    const int ox = pdf ? 100 : 0, oy = pdf ? 57 : 0;
    // The offsets agree with centring 640 x 480 on 841.89 x 595.28 points and dropping the
    // fraction: 201.89 / 2 gives 100 and 115.28 / 2 gives 57.
    if (pdf) {
      EXPECT_EQ(rendered.width, 842);
      EXPECT_GE(rendered.height, 595);   // 595.28 points, rounded either way
    }
    // The screen's ink is white on the drawing area; on paper black on white.
    const InkComparison cmp = CompareInk(screen, kWhite, kDrawingArea, rendered, ox, oy,
                                         c.paper ? kBlack : kWhite, c.paper ? kWhite : kDrawingArea);
    // Guards the two limits below: a blank screen against a blank page would otherwise pass with
    // nothing missing and nothing extra.
    EXPECT_GT(cmp.screenInk, 5000);
    // Printed on passing runs as well, so the distance from the limits can be seen.
    std::printf("%s%s %s: ink %d, rendered %d, missing %d, extra %d\n", c.format, c.paper ? " paper" : "",
                f.name.c_str(), cmp.screenInk, cmp.renderedInk, cmp.missing, cmp.extra);
    // One ink pixel in a thousand may be off, in whole numbers: 12500 ink pixels allow 12. The
    // check on extra uses the screen's ink too, so both limits are the same.
    EXPECT_LE(cmp.missing, cmp.screenInk / 1000) << "ink " << cmp.screenInk << " rendered " << cmp.renderedInk;
    EXPECT_LE(cmp.extra, cmp.screenInk / 1000) << "ink " << cmp.screenInk << " rendered " << cmp.renderedInk;
  }
  // The labels are real text.
  const std::string first = files[0].name.substr(0, files[0].name.size() - 4);
  // Text drawn as outlines would pass the pixel comparison, so the labels are also looked for as
  // characters. The second one has &, < and >, which the SVG must carry as entities while
  // pdftotext gives them back plain.
  if (pdf) {
    RunResult text = RunTool(ws, "/usr/bin/pdftotext", {"v/" + first + ".pdf", "-"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("R1 10K"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("OUT {A&B}<1>"), std::string::npos) << text.out;
  } else {
    const std::string svg = ReadWholeFile(ws.Path("v/" + first + ".svg"));
    EXPECT_NE(svg.find(">R1 10K</text>"), std::string::npos);
    EXPECT_NE(svg.find(">OUT {A&amp;B}&lt;1&gt;</text>"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, VectorExport,
                         ::testing::Values(VectorCase{"svg", false}, VectorCase{"pdf", false},
                                           VectorCase{"svg", true}, VectorCase{"pdf", true}),
                         [](const auto& info) {
                           // The suffixes have to differ, as GoogleTest needs unique test names:
                           // svg, pdf, svg_paper and pdf_paper.
                           return std::string(info.param.format) + (info.param.paper ? "_paper" : "");
                         });

// What the editor's Print sent, without the portrait command of its exit.
std::string PrintedByTheEditor(const RunResult& run) {
  // Removes the five bytes only where they end the capture; the same command elsewhere stays and
  // would show as a difference. The size is tested first, since a shorter capture would make the
  // subtraction wrap.
  std::string sent = run.ReadFile("LPT1.PCL");
  const std::string portrait = "\x1b&l0O";
  if (sent.size() >= portrait.size() && sent.compare(sent.size() - portrait.size(), portrait.size(), portrait) == 0)
    sent.resize(sent.size() - portrait.size());
  return sent;
}

const std::string kPrintAndEject = Load() + PrintButton() + PrintChoice(kPrintDrawing) + "wait 3000\n" + Yes();

TEST(Export, PclIsWhatTheEditorsPrintSendsByteForByte) {
  RunResult editor = RunKirv(kPrintAndEject, {{"MIXED.krv", MixedDrawing()}});
  ASSERT_EQ(editor.exitCode, 0) << editor.err;
  const std::string want = PrintedByTheEditor(editor);
  // A lower bound on the capture, so that two empty or nearly empty outputs cannot count as equal.
  ASSERT_GT(want.size(), 10000u);
  RunResult run = Export(editor, {"MIXED.krv", "mixed.pcl"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Compared inside EXPECT_TRUE, not with EXPECT_EQ, so a failure does not print the binary data.
  EXPECT_TRUE(ReadWholeFile(run.Path("mixed.pcl")) == want) << "the export differs from the editor's capture";
  // To standard output, the same bytes.
  RunResult out = Export(editor, {"--format", "pcl", "MIXED.krv", "-"});
  ASSERT_EQ(out.exitCode, 0) << out.err;
  EXPECT_TRUE(out.out == want);
}

TEST(Export, PrintedPngIsThePageOfTheEditorsPngPrinter) {
  // The printer setting numbers its pages with %02d, so the job's first page is page-01.png.
  RunResult editor = RunKirv(kPrintAndEject, {{"MIXED.krv", MixedDrawing()}}, {{"KIRV_PRINTER", "png:page-%02d.png"}});
  ASSERT_EQ(editor.exitCode, 0) << editor.err;
  PngImage want = ReadPng(editor.Path("page-01.png"));
  ASSERT_TRUE(want.ok()) << want.error;
  RunResult run = Export(editor, {"--printed", "MIXED.krv", "printed.png"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PngImage got = ReadPng(run.Path("printed.png"));
  ASSERT_TRUE(got.ok()) << got.error;
  std::string why;
  EXPECT_TRUE(SameImage(want, got, &why)) << why;
  RunResult pdf = Export(editor, {"--printed", "MIXED.krv", "printed.pdf"});
  ASSERT_EQ(pdf.exitCode, 0) << pdf.err;
  // Rendered at 300 dpi and in pure black and white, the PDF page should come back dot for dot as
  // the printer's page. The size is checked first, because a wrong resolution is easier to see
  // there than in an image difference.
  RunResult rendered = RunTool(pdf, "/usr/bin/pdftoppm", {"-r", "300", "-png", "-mono", "-singlefile", "printed.pdf", "printed-pdf"});
  ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
  PngImage page = ReadPng(run.Path("printed-pdf.png"));
  ASSERT_TRUE(page.ok()) << page.error;
  EXPECT_EQ(page.width, want.width);
  EXPECT_EQ(page.height, want.height);
  EXPECT_TRUE(SameImage(want, page, &why)) << why;
}

// A print job of only erased records marks nothing, so the printer ejects
// no page: the printed sheet is blank, as an empty drawing's is.
TEST(Export, APrintedDrawingThatMarksNothingIsABlankPage) {
  RunResult ws = Workspace({{"ERASED.krv", Lines({"  ERASED", "  ERASED"})}, {"EMPTY.krv", ""}});
  for (const char* output : {"erased.png", "erased.pdf", "empty.png"}) {
    // The second letter of the output's name picks the drawing: 'r' in "erased", 'm' in "empty". A
    // new output name must keep to that.
    RunResult run = Export(ws, {"--printed", output[1] == 'r' ? "ERASED.krv" : "EMPTY.krv", output});
    EXPECT_EQ(run.exitCode, 0) << output << ": " << run.err;
  }
  PngImage erased = ReadPng(ws.Path("erased.png")), empty = ReadPng(ws.Path("empty.png"));
  ASSERT_TRUE(erased.ok()) << erased.error;
  ASSERT_TRUE(empty.ok()) << empty.error;
  std::string why;
  EXPECT_TRUE(SameImage(empty, erased, &why)) << why;
}

// Names in one directory, not below it, and files with a leading dot are included, so a hidden
// leftover counts. A directory that cannot be opened gives an empty list through the error code
// instead of an exception.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Counts newlines, so a last line without one is not counted.
int CountLines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

const std::string kSmall = Lines({SymbolRecord("RES", 'R', 40, 40), TextRecord(100, 100, "R1"),
                                  LineRecord('H', 20, 200, 100)});

TEST(Export, ABatchWritesEveryGoodDrawingAndNamesTheOneBadLine) {
  std::vector<RunFile> files;
  std::vector<std::string> args = {"--format", "svg", "--output-dir", "out"};
  for (int i = 0; i < 100; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "D%03d.krv", i);
    // Drawing 42 has its unknown symbol in the third record, which is why the message must say
    // D042.krv:3. The two records before it are good, so a wrong line count would show.
    std::string drawing = i == 42 ? Lines({SymbolRecord("RES", 'R', 40, 40), TextRecord(8, 60, "OK"),
                                           SymbolRecord("NOSUCH", 'u', 80, 80)})
                                  : Lines({SymbolRecord("RES", kOrientations[i % 8], 4 * i, 40), TextRecord(8, 60, name)});
    files.push_back({name, drawing});
    args.push_back(name);
  }
  files.push_back({"out/.keep", ""});
  RunResult ws = Workspace(files);
  // The placeholder only served to create the directory. It is removed so that the count of 99
  // below is of outputs alone.
  std::filesystem::remove(ws.Path("out/.keep"));
  RunResult run = Export(ws, args);
  // One bad drawing makes the exit code 1 although the other 99 are written, both before and after
  // it.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(CountLines(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("D042.krv:3: unknown symbol \"NOSUCH\""), std::string::npos) << run.err;
  const std::vector<std::string> written = Entries(ws.Path("out"));
  EXPECT_EQ(written.size(), 99u);
  EXPECT_EQ(std::count(written.begin(), written.end(), "D042.svg"), 0);
  EXPECT_EQ(std::count(written.begin(), written.end(), "D099.svg"), 1);
  EXPECT_NE(ReadWholeFile(ws.Path("out/D007.svg")).find(">D007.krv</text>"), std::string::npos);
}

struct BadDrawing {
  const char* name;
  std::string contents;
  int exitCode;
  const char* message;   // on standard error; "" for none
};

TEST(Export, BadDrawingsAreNamedWithTheirLineAndLeaveTheOldOutputAlone) {
  // The literal is split after \x7f because E is a hexadecimal digit and would be read as part of
  // the escape. The length 22 is given because the bytes contain zeros, at which the string would
  // otherwise end.
  std::string garbage("\x7f" "ELF\x02\x01\x01\x00\x00\x00\xff\xfe\x89PNG\r\n\x1a\n\x00\x00", 22);
  // 7919 is odd, so any 256 steps in a row give every byte value once, line ends and zeros among
  // them.
  for (int i = 0; i < 2000; ++i) garbage += static_cast<char>((i * 7919) % 256);
  std::string tooMany;
  for (int i = 0; i < 501; ++i) tooMany += TextRecord(4 * (i % 150), 40, "T" + std::to_string(i)) + "\r\n";
  // In the prose case the name comes from the first eight characters with the blanks taken out:
  // "This is " gives "Thisis".
  const std::vector<BadDrawing> cases = {
      {"garbage.krv", garbage, 1, "garbage.krv:1: unknown symbol"},
      {"prose.krv", "This is a letter, not a drawing: " + std::string(5000, 'x') + "\r\n", 1,
       "prose.krv:1: unknown symbol \"Thisis\""},
      {"many.krv", tooMany, 1, "many.krv:501: more than 500 records"},
      {"unknown.krv", kSmall + SymbolRecord("GHOST", 'R', 0, 0) + "\r\n", 1, "unknown.krv:4: unknown symbol \"GHOST\""},
      // As the editor loads them: a record's first 22 characters, damaged numbers as 0.
      {"long.krv", SymbolRecord("RES", 'R', 40, 40) + std::string(10000, '#') + "\r\n", 0, ""},
      {"numbers.krv", Lines({"RES      R  4x  ?0", "T  ab  cd HELLO", "H  -20 9999 zz"}), 0, ""},
      {"empty.krv", "", 0, ""},
  };
  for (const BadDrawing& c : cases) {
    for (const char* format : {"png", "svg", "pdf", "pcl"}) {
      SCOPED_TRACE(std::string(c.name) + " to " + format);
      // Each run gets a new workspace in which the output already exists with the text "OLD". A
      // failed export must leave that text, and a good one must replace it.
      RunResult ws = Workspace({{c.name, c.contents}, {std::string("out.") + format, "OLD"}});
      // Since the output file is there from the start, the number of entries must stay the same
      // whether the export succeeds or fails; one more would be a leftover.
      const size_t before = Entries(ws.dir).size();
      RunResult run = Export(ws, {c.name, std::string("out.") + format});
      EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
      if (*c.message) {
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(CountLines(run.err), 1) << run.err;
        EXPECT_EQ(ws.ReadFile(std::string("out.") + format), "OLD");
      } else {
        EXPECT_EQ(run.err, "");
        EXPECT_NE(ws.ReadFile(std::string("out.") + format), "OLD");
      }
      EXPECT_EQ(Entries(ws.dir).size(), before) << "no temporary file is left";
    }
  }
}

TEST(Export, AMissingOrDamagedLibraryIsNamed) {
  RunRequest r;
  r.program = DistPath("krvexport");
  // The index names NOPE, but there is no NOPE.scr beside it, so the index can be read while the
  // library as a whole cannot.
  r.files = {{"lib/sym_scr.idx", "RES RES\r\nRES NOPE\r\n"},
             {"lib/RES.scr", ReadWholeFile(DistPath("RES.scr"))},
             {"empty/.keep", ""},
             {"A.krv", kSmall}};
  r.args = {"--library", "lib", "A.krv", "a.png"};
  RunResult damaged = RunProgram(r);
  EXPECT_EQ(damaged.exitCode, 1);
  EXPECT_NE(damaged.err.find("A.krv: lib/sym_scr.idx: the symbol library cannot be read: Can Not Find NOPE.SCR"),
            std::string::npos)
      << damaged.err;
  EXPECT_FALSE(damaged.Exists("a.png"));
  r.args = {"--library", "empty", "A.krv", "a.png"};
  RunResult missing = RunProgram(r);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("empty/sym_scr.idx: the symbol library cannot be read"), std::string::npos) << missing.err;
  // The drawing's own directory's library comes first; the distribution's is the last resort.
  r.args = {"--library", "lib", "A.krv", "a.png"};
  // The same command that failed with the damaged library must now succeed, because a good library
  // lies next to the drawing and is found before the one given by --library.
  r.files.push_back({"sym_scr.idx", "RES RES\r\n"});
  r.files.push_back({"RES.scr", ReadWholeFile(DistPath("RES.scr"))});
  EXPECT_EQ(RunProgram(r).exitCode, 0);
  // Neither a library beside the drawing nor a --library option, so only the distribution's own is
  // left to find RES.
  RunRequest plain;
  plain.program = DistPath("krvexport");
  plain.files = {{"A.krv", kSmall}};
  plain.args = {"A.krv", "a.svg"};
  RunResult dist = RunProgram(plain);
  EXPECT_EQ(dist.exitCode, 0) << dist.err;
  EXPECT_TRUE(dist.Exists("a.svg"));
}

TEST(Export, UsageErrorsExitWithTwoAndWriteNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"A.krv"},
      {"A.krv", "a.png", "b.png"},
      {"--frobnicate", "A.krv", "a.png"},
      {"A.krv", "a.txt"},
      {"A.krv", "-"},
      {"--format", "gif", "A.krv", "a.png"},
      {"--scale", "0", "A.krv", "a.png"},
      {"--scale", "two", "A.krv", "a.png"},
      {"--sheet", "A.krv", "a.svg"},
      {"--printed", "A.krv", "a.svg"},
      {"--output-dir", ".", "A.krv"},
      {"--format", "png", "--output-dir"},
      {"--paper=yes", "A.krv", "a.png"},
  };
  RunResult ws = Workspace({{"A.krv", kSmall}});
  const size_t before = Entries(ws.dir).size();
  // Each command must be refused before any file is made. That covers options that do not fit the
  // format, such as --sheet or --printed with SVG, and a format that cannot be told because
  // neither --format nor an extension gives it.
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    SCOPED_TRACE(shown);
    RunResult run = Export(ws, args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("Try 'krvexport --help'"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(Entries(ws.dir).size(), before);
  RunResult help = Export(ws, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  // rfind with position 0 tries only the start of the string, so this tests for a prefix.
  EXPECT_EQ(help.out.rfind("Usage: krvexport", 0), 0u) << help.out;
  RunResult version = Export(ws, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("krvexport (KIRV) ", 0), 0u) << version.out;
}

TEST(Export, AnOutputThatCannotBeWrittenExitsWithThreeAndLeavesNothing) {
  RunResult ws = Workspace({{"A.krv", kSmall}, {"ro/.keep", ""}});
  std::filesystem::remove(ws.Path("ro/.keep"));
  // Without write permission no file can be created in ro, neither the output nor a temporary one.
  // The placeholder has to go before this, while removing it is still allowed.
  chmod(ws.Path("ro").c_str(), 0555);
  const std::vector<std::vector<std::string>> cases = {
      {"A.krv", "nodir/a.png"},
      {"A.krv", "ro/a.png"},
      {"A.krv", "ro/a.pcl"},
      {"--printed", "A.krv", "ro/a.pdf"},
      {"--format", "svg", "--output-dir", "ro", "A.krv"},
      {"--format", "svg", "--output-dir", "nodir", "A.krv"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[args.size() - 1]);
    RunResult run = Export(ws, args);
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(CountLines(run.err), 1) << run.err;
  }
  EXPECT_TRUE(Entries(ws.Path("ro")).empty());
  // A missing output directory is reported, not created.
  EXPECT_FALSE(std::filesystem::exists(ws.Path("nodir")));
  chmod(ws.Path("ro").c_str(), 0755);
}

TEST(Export, StandardOutputGetsTheSameBytesAndVerboseNamesEachOutput) {
  RunResult ws = Workspace({{"A.krv", kSmall}, {"B.krv", EverySymbolDrawing('d')}});
  for (const char* format : {"png", "svg", "pdf", "pcl"}) {
    SCOPED_TRACE(format);
    RunResult file = Export(ws, {"A.krv", std::string("a.") + format});
    ASSERT_EQ(file.exitCode, 0) << file.err;
    RunResult out = Export(ws, {"--format", format, "A.krv", "-"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    // For the PDF only the signature at the start is compared.
    if (std::string(format) == "pdf") {   // the PDF carries its time of making
      EXPECT_EQ(out.out.rfind("%PDF-", 0), 0u);
    } else {
      EXPECT_TRUE(out.out == ws.ReadFile(std::string("a.") + format));
    }
  }
  std::filesystem::create_directory(ws.Path("o"));
  RunResult quiet = Export(ws, {"--format", "png", "--output-dir", "o", "A.krv", "B.krv"});
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.err, "") << "silent when standard error is no terminal";
  // Runs over the outputs of the quiet batch, so existing files must be replaced without
  // complaint, and the closing count still says 2 of 2.
  RunResult verbose = Export(ws, {"--verbose", "--format", "png", "--output-dir", "o", "A.krv", "B.krv"});
  EXPECT_EQ(verbose.exitCode, 0);
  EXPECT_NE(verbose.err.find("krvexport: B.krv -> o/B.png"), std::string::npos) << verbose.err;
  EXPECT_NE(verbose.err.find("2 of 2 written"), std::string::npos) << verbose.err;
}

TEST(Export, ABatchShowsItsProgressOnATerminal) {
  if (!std::filesystem::exists("/usr/bin/script")) GTEST_SKIP() << "no script(1) to give a terminal";
  RunResult ws = Workspace({{"A.krv", kSmall}, {"B.krv", kSmall}, {"o/.keep", ""}});
  // script(1) runs the export on a terminal of its own.
  RunResult run = RunTool(ws, "/usr/bin/script",
                          {"-qec", DistPath("krvexport") + " --format png --output-dir o A.krv B.krv", "/dev/null"});
  // The e in -qec makes script return the export's own exit code. A terminal has a single stream,
  // so the progress is looked for in run.out, although the export does not send it to standard
  // output by itself.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The leading carriage return takes the cursor back to the start of the line, so each step is
  // written over the one before.
  EXPECT_NE(run.out.find("\rkrvexport: 1/2 A.krv"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\rkrvexport: 2/2 B.krv"), std::string::npos) << run.out;
  EXPECT_TRUE(ws.Exists("o/B.png"));
}

}  // namespace
