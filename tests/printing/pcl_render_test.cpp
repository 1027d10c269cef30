// Our PCL interpreter: where fills, rasters and text land on the page, the
// soft font made from the screen's glyphs, pages and their files, and
// malformed streams that must neither crash it nor make it hold much.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "pcl/pcl_render.h"
#include "tests/support/paths.h"
#include "tests/support/png_image.h"
#include "tests/support/program_runner.h"

namespace {

std::string Esc(const std::string& command) { return "\x1b" + command; }

const std::string kLandscapeJob =
    Esc("E") + Esc("&l1O") + Esc("*t300R") + Esc("(8U") + Esc("(s0p16.66h8.5v0s0b0T") + Esc("(1060X");

std::vector<PclPage> Render(const std::string& stream, int* pageCount = nullptr) {
  std::string error;
  PclRenderer* r = PclOpen(8);
  EXPECT_NE(r, nullptr) << error;
  if (!r) return {};
  PclFeed(r, reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
  EXPECT_TRUE(PclFinish(r, error)) << error;
  std::vector<PclPage> pages = PclPages(r);
  if (pageCount) *pageCount = PclPageCount(r);
  PclFree(r);
  return pages;
}

// Every row with a dot is flagged as marked: the page writers read no other.
bool MarkedRowsHoldEveryDot(const PclPage& page) {
  if (page.rowsMarked.size() != static_cast<size_t>(page.height)) return false;
  for (int y = 0; y < page.height; ++y) {
    if (page.rowsMarked[static_cast<size_t>(y)]) continue;
    for (int b = 0; b < page.stride; ++b)
      if (page.bits[static_cast<size_t>(y) * page.stride + b]) return false;
  }
  return true;
}

// The dot at PCL position (x, y) of a landscape page.
bool Dot(const PclPage& page, int x, int y) {
  int px, py;
  PclPositionToPicture(true, x, y, px, py);
  return PclPageDot(page, px, py);
}

int InkIn(const PclPage& page, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += Dot(page, x, y);
  return n;
}

std::string Font() { return ReadWholeFile(DistPath("cour07f0.sfl")); }

std::string Download(const std::string& font, bool permanent = true) {
  return Esc("*c1060D") + font + Esc("*c1060D") + (permanent ? Esc("*c5F") : "");
}

TEST(PclRender, RectangleFillCoversItsDotsAndNoOthers) {
  std::vector<PclPage> pages = Render(kLandscapeJob + Esc("*p100X") + Esc("*p200Y") + Esc("*c300A") +
                                      Esc("*c3B") + Esc("*c0P"));
  ASSERT_EQ(pages.size(), 1u);
  const PclPage& p = pages[0];
  EXPECT_TRUE(p.landscape);
  EXPECT_EQ(p.width, 3300);
  EXPECT_EQ(p.height, 2550);
  EXPECT_EQ(InkIn(p, 0, 0, 3000, 2000), 900);
  EXPECT_EQ(InkIn(p, 100, 200, 399, 202), 900);
  // On the paper: the landscape logical page is inset 60 dots, y 0 is the top margin.
  EXPECT_TRUE(PclPageDot(p, 160, 350));
  EXPECT_FALSE(PclPageDot(p, 159, 350));
  EXPECT_FALSE(PclPageDot(p, 460, 352));
  EXPECT_FALSE(PclPageDot(p, 160, 353));
}

TEST(PclRender, SignedPositionsMoveFromTheCursor) {
  std::vector<PclPage> pages = Render(kLandscapeJob + Esc("*p100X") + Esc("*p200Y") + Esc("*p+50X") +
                                      Esc("*p-20Y") + Esc("*c2A") + Esc("*c2B") + Esc("*c0P"));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(InkIn(pages[0], 150, 180, 151, 181), 4);
  EXPECT_EQ(InkIn(pages[0], 0, 0, 3000, 2000), 4);
}

TEST(PclRender, RasterRowsRunDownTheLandscapePageAndStepLeft) {
  // Three rows of two bytes: each row is a column running down from the
  // cursor, the next one dot to the left.
  std::string rows = Esc("*b2W") + std::string("\xFF\x01", 2) + Esc("*b2W") + std::string("\x80\x00", 2) +
                     Esc("*b1W") + std::string("\x40", 1);
  std::vector<PclPage> pages = Render(kLandscapeJob + Esc("*p500X") + Esc("*p400Y") + Esc("*r1A") + rows + Esc("*rB"));
  ASSERT_EQ(pages.size(), 1u);
  const PclPage& p = pages[0];
  for (int j = 0; j < 8; ++j) EXPECT_TRUE(Dot(p, 500, 400 + j)) << j;
  EXPECT_TRUE(Dot(p, 500, 415));
  EXPECT_TRUE(Dot(p, 499, 400));
  EXPECT_TRUE(Dot(p, 498, 401));
  EXPECT_EQ(InkIn(p, 0, 0, 3000, 2000), 11);
}

// Full-resolution rows of a landscape page are put on the page eight
// columns at a time, yet the page in the printer shows every row fed, and
// a white fill covers the rows before it and none after it.
TEST(PclRender, RasterRowsAreOnTheOpenPageAndUnderALaterWhiteFill) {
  const std::string start = kLandscapeJob + Esc("*p500X") + Esc("*p400Y") + Esc("*r1A");
  std::string fourRows;
  for (int i = 0; i < 4; ++i) fourRows += Esc("*b1W") + "\xFF";
  PclRenderer* r = PclOpen(8);
  const std::string first = start + fourRows;
  PclFeed(r, reinterpret_cast<const uint8_t*>(first.data()), first.size());
  const PclPage* open = PclOpenPage(r);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(InkIn(*open, 490, 395, 505, 410), 32);
  for (int x = 497; x <= 500; ++x) EXPECT_TRUE(Dot(*open, x, 400) && Dot(*open, x, 407)) << x;
  // White over columns 496..501, rows 400..403; then columns 496..493.
  const std::string rest = Esc("*p496X") + Esc("*c6a4B") + Esc("*c1P") + fourRows + Esc("*rB");
  PclFeed(r, reinterpret_cast<const uint8_t*>(rest.data()), rest.size());
  std::string error;
  EXPECT_TRUE(PclFinish(r, error)) << error;
  ASSERT_EQ(PclPages(r).size(), 1u);
  const PclPage& p = PclPages(r)[0];
  EXPECT_EQ(InkIn(p, 490, 395, 505, 410), 48);
  for (int x = 497; x <= 500; ++x) EXPECT_FALSE(Dot(p, x, 403) || !Dot(p, x, 404)) << x;
  for (int x = 493; x <= 496; ++x) EXPECT_TRUE(Dot(p, x, 400) && Dot(p, x, 407)) << x;
  PclFree(r);
}

// A page is made in the memory an earlier page had, kept or handed to a
// writer, of either orientation: none of the earlier page's dots show.
TEST(PclRender, APageInTheRoomOfAnEarlierPageHasOnlyItsOwnDots) {
  auto inked = [](const PclPage& page) {
    int64_t n = 0;
    for (uint8_t b : page.bits) n += __builtin_popcount(b);
    return n;
  };
  const std::string black = Esc("*p0X") + Esc("*p0Y") + Esc("*c4000A") + Esc("*c4000B") + Esc("*c0P");
  const std::string small = Esc("*p100X") + Esc("*p200Y") + Esc("*c30A") + Esc("*c20B") + Esc("*c0P");
  for (const char* first : {"&l1O", "&l0O"}) {
    for (const char* second : {"&l1O", "&l0O"}) {
      const std::string job = Esc("E") + Esc(first) + black + "\f" + Esc("E") + Esc(second) + small + "\f";
      std::vector<int64_t> written;
      PclPageWriter writer;
      writer.context = &written;
      writer.page = [](void* context, const PclPage& page, int, std::string&) {
        int64_t n = 0;
        for (uint8_t b : page.bits) n += __builtin_popcount(b);
        static_cast<std::vector<int64_t>*>(context)->push_back(n);
        return true;
      };
      PclRenderer* r = PclOpen(writer);
      PclFeed(r, reinterpret_cast<const uint8_t*>(job.data()), job.size());
      std::string error;
      EXPECT_TRUE(PclFinish(r, error)) << error;
      PclFree(r);
      ASSERT_EQ(written.size(), 2u);
      EXPECT_GT(written[0], 1000000) << first;
      EXPECT_EQ(written[1], 600) << first << " then " << second;
      // Kept pages, freed, and a new renderer's page in their room.
      std::vector<PclPage> kept = Render(job);
      ASSERT_EQ(kept.size(), 2u);
      std::vector<PclPage> again = Render(Esc("E") + Esc(second) + small + "\f");
      ASSERT_EQ(again.size(), 1u);
      EXPECT_EQ(inked(again[0]), 600) << first << " then " << second;
      EXPECT_TRUE(MarkedRowsHoldEveryDot(kept[0]) && MarkedRowsHoldEveryDot(again[0]));
    }
  }
}

// Raster rows of every orientation and resolution, started in the page
// and at its edges, land on exactly the dots that rectangles of the
// raster's dot size drawn one by one cover.
TEST(PclRender, RasterRowsCoverTheDotsOfTheirRectangles) {
  struct Step { int x, y; };
  // Along a row and from one row to the next, on the logical page.
  const Step along[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  const Step advance[4] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  uint32_t seed = 1990;
  auto next = [&seed](uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % below;
  };
  int cases = 0;
  for (int orientation = 0; orientation < 4; ++orientation) {
    const bool landscape = orientation % 2 == 1;
    const int width = landscape ? 3180 : 2400, lowest = (landscape ? 2550 : 3300) - 150;
    for (int resolution : {75, 100, 150, 300}) {
      const int s = 300 / resolution;
      for (Step start : {Step{0, -150}, Step{7, 3}, Step{1203, 777}, Step{width - 5, lowest - 9}, Step{width, lowest}}) {
        const int limit = cases % 3 == 1 ? 101 : 0;   // *r#S, in raster dots
        const bool packed = cases % 2 == 1;
        const std::string job = Esc("E") + Esc("&l" + std::to_string(orientation) + "O") +
                                Esc("*t" + std::to_string(resolution) + "R");
        auto moveTo = [](int x, int y) {
          return Esc("*p" + std::to_string(std::max(x, 0)) + "X") +
                 (y < 0 ? Esc("*p0Y") + Esc("*p" + std::to_string(y) + "Y") : Esc("*p" + std::to_string(y) + "Y"));
        };
        std::string raster = job + moveTo(start.x, start.y) + Esc("*r1A") +
                             (limit ? Esc("*r" + std::to_string(limit) + "S") : "") + Esc(packed ? "*b2M" : "*b0M");
        std::string rects = job;
        int rowIndex = 0;
        for (int n = 0; n < 12; ++n) {
          if (n == 5) {   // two blank rows skipped
            raster += Esc("*b2Y");
            rowIndex += 2;
          }
          std::string row(1 + next(40), '\0');
          for (char& c : row) {
            const uint32_t kind = next(10);
            c = static_cast<char>(kind < 3 ? 0 : kind == 3 ? 0xFF : next(256));
          }
          if (n == 8) row.assign(row.size(), '\0');
          const std::string sent = packed ? static_cast<char>(row.size() - 1) + row : row;
          raster += Esc("*b" + std::to_string(sent.size()) + "W") + sent;
          const int dots = limit ? std::min<int>(limit, 8 * static_cast<int>(row.size())) : 8 * static_cast<int>(row.size());
          for (int j = 0; j < dots; ++j) {
            if (!((static_cast<uint8_t>(row[j / 8]) >> (7 - j % 8)) & 1)) continue;
            // The s-by-s block of raster dot j of this row.
            const Step a = along[orientation], b = advance[orientation];
            const int x1 = start.x + a.x * j * s + b.x * rowIndex * s, y1 = start.y + a.y * j * s + b.y * rowIndex * s;
            const int x2 = x1 + (a.x + b.x) * (s - 1), y2 = y1 + (a.y + b.y) * (s - 1);
            int left = std::min(x1, x2), top = std::min(y1, y2);
            int w = std::abs(x2 - x1) + 1, h = std::abs(y2 - y1) + 1;
            if (left < 0) { w += left; left = 0; }
            if (top < -150) { h += top + 150; top = -150; }
            if (w <= 0 || h <= 0) continue;
            rects += moveTo(left, top) + Esc("*c" + std::to_string(w) + "A") + Esc("*c" + std::to_string(h) + "B") +
                     Esc("*c0P");
          }
          ++rowIndex;
        }
        raster += Esc("*rB");
        std::vector<PclPage> got = Render(raster + "\f"), want = Render(rects + "\f");
        ASSERT_EQ(got.size(), 1u);
        ASSERT_EQ(want.size(), 1u);
        EXPECT_TRUE(got[0].bits == want[0].bits)
            << "orientation " << orientation << ", " << resolution << " dpi, from " << start.x << "," << start.y;
        EXPECT_TRUE(MarkedRowsHoldEveryDot(got[0]) && MarkedRowsHoldEveryDot(want[0]))
            << "orientation " << orientation << ", " << resolution << " dpi, from " << start.x << "," << start.y;
        ++cases;
      }
    }
  }
}

TEST(PclRender, TheSoftFontPrintsTheScreensTextAtThreeDotsToAPixel) {
  std::string font = Font();
  ASSERT_FALSE(font.empty()) << "cour07f0.sfl is built into dist";
  EXPECT_EQ(font.find(Esc("*c1060D")), std::string::npos);
  EXPECT_EQ(font.find(Esc("*c5F")), std::string::npos);
  EXPECT_LE(font.size(), 25000u);
  const std::string text = "AK g%1~  DOB8Q ";   // spaces advance and print nothing
  // The print job's cursor for a text whose screen corner is (40, 100) is
  // (754, 663): 3x + 4 + 630 and 3y + 33 + 330, with the screen's corner
  // pixel at dot (3x + 630, 3y + 330) seen 3 pixels right and 1 down.
  std::vector<PclPage> pages = Render(Download(font) + kLandscapeJob + Esc("*p754X") + Esc("*p663Y") + text);
  ASSERT_EQ(pages.size(), 1u);
  ClearScreen(0);
  SetColour(15);
  SetLineThickness(1);
  SetFont(Font::Stroked, 4);
  OutTextXY(43, 101, text);
  int screenInk = 0, wrong = 0, cutBlocks = 0;
  for (int y = 95; y < 120; ++y) {
    for (int x = 35; x < 140; ++x) {
      bool ink = GetPixel(x, y) != 0;
      screenInk += ink;
      // the middle dot of the pixel's 3 x 3 block
      wrong += Dot(pages[0], 3 * x + 630 + 1, 3 * y + 330 + 1) != ink;
      // Smoothing only adds dots: an inked pixel prints its whole block, so
      // the square corners of D and B stay square and do not read as O and 8.
      if (ink && InkIn(pages[0], 3 * x + 630, 3 * y + 330, 3 * x + 632, 3 * y + 332) != 9) ++cutBlocks;
    }
  }
  EXPECT_GT(screenInk, 80);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(cutBlocks, 0);
}

TEST(PclRender, WithoutTheSoftFontTheBuiltInFontAnswersAndAdvances18Dots) {
  std::vector<PclPage> pages = Render(kLandscapeJob + Esc("*p754X") + Esc("*p663Y") + "II");
  ASSERT_EQ(pages.size(), 1u);
  int first = InkIn(pages[0], 754, 600, 771, 700), second = InkIn(pages[0], 772, 600, 789, 700);
  EXPECT_GT(first, 20);
  EXPECT_EQ(first, second);
}

// At the logical page's right edge and the paper's top and bottom a
// character loses exactly its dots off the page, upright and landscape.
TEST(PclRender, ACharacterAtThePagesEdgesKeepsItsDotsOnThePage) {
  for (int orientation : {0, 1}) {
    const bool landscape = orientation == 1;
    const int width = landscape ? 3180 : 2400, lowest = (landscape ? 2550 : 3300) - 150;
    const std::string job = Esc("E") + Esc("&l" + std::to_string(orientation) + "O");
    auto at = [&](int x, int y) {
      return Esc("*p" + std::to_string(x) + "X") + (y < 0 ? Esc("*p0Y") : "") + Esc("*p" + std::to_string(y) + "Y") + "W";
    };
    auto dot = [&](const PclPage& page, int x, int y) {
      int px, py;
      PclPositionToPicture(landscape, x, y, px, py);
      return PclPageDot(page, px, py);
    };
    const std::vector<PclPage> middle = Render(job + at(1000, 1000));
    ASSERT_EQ(middle.size(), 1u);
    for (auto [cx, cy] : {std::pair{width - 6, 500}, std::pair{width - 13, -140}, std::pair{700, -135},
                          std::pair{900, lowest - 4}, std::pair{width - 9, lowest - 20}}) {
      const std::vector<PclPage> edge = Render(job + at(cx, cy));
      ASSERT_EQ(edge.size(), 1u) << cx << "," << cy;
      int wrong = 0, kept = 0;
      for (int dy = -40; dy < 40; ++dy) {
        for (int dx = -8; dx < 24; ++dx) {
          const int x = cx + dx, y = cy + dy;
          const bool onPage = x >= 0 && x < width && y >= -150 && y < lowest;
          const bool want = onPage && dot(middle[0], 1000 + dx, 1000 + dy);
          wrong += dot(edge[0], x, y) != want;
          kept += want;
        }
      }
      EXPECT_EQ(wrong, 0) << "orientation " << orientation << " at " << cx << "," << cy;
      EXPECT_GT(kept, 0) << "orientation " << orientation << " at " << cx << "," << cy;
    }
  }
}

TEST(PclRender, ResetKeepsOnlyAPermanentSoftFont) {
  std::string font = Font();
  auto inkOfX = [&](bool permanent) {
    std::vector<PclPage> pages =
        Render(Download(font, permanent) + kLandscapeJob + Esc("*p754X") + Esc("*p663Y") + "X");
    return pages.empty() ? -1 : InkIn(pages[0], 740, 600, 800, 700);
  };
  std::vector<PclPage> builtin = Render(kLandscapeJob + Esc("*p754X") + Esc("*p663Y") + "X");
  ASSERT_EQ(builtin.size(), 1u);
  int builtinInk = InkIn(builtin[0], 740, 600, 800, 700);
  EXPECT_NE(inkOfX(true), builtinInk);
  EXPECT_EQ(inkOfX(false), builtinInk);
}

// Each character prints in the font the request chooses when it comes: a
// soft font downloaded or deleted between two characters of the same page
// changes the font of the second.
TEST(PclRender, ACharacterPrintsInTheFontChosenWhenItComes) {
  const std::string font = Font();
  auto at = [](int x) { return Esc("*p" + std::to_string(x) + "X") + Esc("*p663Y") + "X"; };
  const std::vector<PclPage> pages =
      Render(kLandscapeJob + at(754) + Download(font) + at(954) + at(1154) + Esc("*c1060D") + Esc("*c2F") + at(1354));
  ASSERT_EQ(pages.size(), 1u);
  auto ink = [&](int x) { return InkIn(pages[0], x - 14, 600, x + 46, 700); };
  const std::vector<PclPage> builtin = Render(kLandscapeJob + at(754));
  const std::vector<PclPage> soft = Render(Download(font) + kLandscapeJob + at(754));
  ASSERT_EQ(builtin.size(), 1u);
  ASSERT_EQ(soft.size(), 1u);
  const int builtinInk = InkIn(builtin[0], 740, 600, 800, 700), softInk = InkIn(soft[0], 740, 600, 800, 700);
  ASSERT_NE(builtinInk, softInk);
  EXPECT_EQ(ink(754), builtinInk);
  EXPECT_EQ(ink(954), softInk);
  EXPECT_EQ(ink(1154), softInk);
  EXPECT_EQ(ink(1354), builtinInk);
}

TEST(PclRender, PagesEndAtFormFeedsAndAResetPrintsOnlyAMarkedPage) {
  int count = 0;
  std::string mark = Esc("*p10X") + Esc("*p10Y") + Esc("*c5A") + Esc("*c5B") + Esc("*c0P");
  Render(kLandscapeJob + mark + "\f" + mark + Esc("E") + Esc("E"), &count);
  EXPECT_EQ(count, 2);
  Render(kLandscapeJob + mark + "\f" + Esc("E"), &count);
  EXPECT_EQ(count, 1);
  Render(kLandscapeJob + mark, &count);   // the end of the stream prints the open page
  EXPECT_EQ(count, 1);
  std::vector<PclPage> portrait = Render(Esc("E") + mark);
  ASSERT_EQ(portrait.size(), 1u);
  EXPECT_FALSE(portrait[0].landscape);
  EXPECT_EQ(portrait[0].width, 2550);
}

TEST(PclRender, MalformedStreamsNeverCrashAndStayBounded) {
  std::string garbage;
  uint32_t seed = 12345;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    uint8_t b = static_cast<uint8_t>(seed >> 24);
    if (i % 7 == 0) b = 27;
    garbage.push_back(static_cast<char>(b));
  }
  std::string header64(64, '\0');
  std::string manyFonts;
  for (int id = 0; id < 100; ++id) manyFonts += Esc("*c" + std::to_string(id) + "D") + Font() + Esc("*c5F");
  struct Case { const char* what; std::string bytes; };
  const std::vector<Case> cases = {
      {"truncated command", kLandscapeJob + Esc("*p")},
      {"lone escape", "\x1b"},
      {"data count past the end", Esc("*b30000W") + "abc"},
      {"huge count", Esc("*b999999999W") + std::string(100, 'x')},
      {"huge numbers", Esc("*p99999999999999999X") + Esc("*c99999999A") + Esc("*c99999999B") + Esc("*c0P")},
      {"negative sizes", Esc("*c-5A") + Esc("*c-5B") + Esc("*c0P") + Esc("*b-3W")},
      {"short font header", Esc("*c7D") + Esc(")s10W") + "0123456789" + Esc("(7X") + "text"},
      {"bad header format", Esc("*c7D") + Esc(")s64W") + std::string("\x00\x40\x63", 3) + std::string(61, '\0')},
      {"character without font", Esc("*c99D") + Esc("*c65E") + Esc("(s20W") + std::string(20, '\x04')},
      {"giant character", Esc("*c1D") + Esc(")s64W") + header64 + Esc("*c65E") + Esc("(s16W") +
                              std::string("\x04\x00\x0e\x01\x00\x00\x00\x00\x00\x00\x40\x00\x40\x00\x00\x48", 16) +
                              "A" + Esc("(1X") + "AAAA"},
      {"continuations without a start", Esc("*c1D") + Esc("(s10W") + std::string("\x04\x01", 2) + std::string(8, 'z')},
      {"compressed rows", Esc("*b2M") + Esc("*r1A") + Esc("*b4W") + std::string("\x81\xff\x7f\x00", 4) +
                              Esc("*b3M") + Esc("*b6W") + std::string("\xff\xff\xff\xff\xff\xff", 6) +
                              Esc("*b1M") + Esc("*b2W") + std::string("\xff\xff", 2)},
      {"raster row without start", Esc("*b3W") + "\xff\xff\xff"},
      {"many form feeds", std::string(5000, '\f')},
      {"many fonts", manyFonts},
      {"graphics language", Esc("%0B") + "IN;PD100,100;" + Esc("%0A") + "after"},
      {"cursor stack", [] { std::string s; for (int i = 0; i < 50; ++i) s += Esc("&f0S"); for (int i = 0; i < 60; ++i) s += Esc("&f1S"); return s; }()},
      {"random bytes", garbage},
  };
  for (const Case& c : cases) {
    int pages = 0;
    std::string error;
    PclRenderer* r = PclOpen(4);
    ASSERT_NE(r, nullptr);
    // Fed in awkward pieces, as a pipe might deliver them.
    for (size_t i = 0; i < c.bytes.size(); i += 7) {
      size_t n = std::min<size_t>(7, c.bytes.size() - i);
      PclFeed(r, reinterpret_cast<const uint8_t*>(c.bytes.data()) + i, n);
    }
    EXPECT_TRUE(PclFinish(r, error)) << c.what << ": " << error;
    pages = PclPageCount(r);
    EXPECT_LE(PclPages(r).size(), 4u) << c.what;
    EXPECT_LE(pages, 2000) << c.what;
    EXPECT_LE(PclProblems(r).size(), static_cast<size_t>(kPclKeptProblems)) << c.what;
    // The same problems at the same offsets however the stream was split.
    PclRenderer* whole = PclOpen(4);
    ASSERT_NE(whole, nullptr);
    PclFeed(whole, reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
    PclFinish(whole, error);
    EXPECT_EQ(PclProblems(whole), PclProblems(r)) << c.what;
    EXPECT_EQ(PclProblemCount(whole), PclProblemCount(r)) << c.what;
    PclFree(whole);
    PclFree(r);
  }
}

// Past the first few, problems are counted and not kept: the kept texts
// are the first ones, in stream order, and the count has every one.
TEST(PclRender, EveryProblemIsCountedAndTheFirstAreKept) {
  std::string stream = std::string(12, '\x01') + "\x1b\x05" + Esc("*p1\x02");
  PclRenderer* r = PclOpen(4);
  PclFeed(r, reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
  std::string error;
  PclFinish(r, error);
  EXPECT_EQ(PclProblemCount(r), 14);
  ASSERT_EQ(PclProblems(r).size(), static_cast<size_t>(kPclKeptProblems));
  for (int i = 0; i < kPclKeptProblems; ++i)
    EXPECT_EQ(PclProblems(r)[i], "control byte 0x01 at byte " + std::to_string(i) + ": not a PCL control code");
  PclFree(r);
}

// Whole commands in one piece are read at once, not byte by byte: the
// pages, the problems and the skipped commands are the same as when every
// byte comes alone.
TEST(PclRender, AStreamReadWholeIsTheStreamReadAByteAtATime) {
  std::string rows;
  for (int i = 0; i < 40; ++i) rows += Esc("*b3W") + std::string("\x81\x00\xff", 3);
  const std::string stream = kLandscapeJob + Esc("*p500X") + Esc("*p400Y") + Esc("*r1A") + rows + Esc("*rB") +
                             Esc("*c300a20B") + Esc("*c0P") + Esc("*p+40X") + Esc("*c20A") + Esc("*c100B") + Esc("*c0P") +
                             Esc("*t300R") + Esc("*b0W") + Esc("*b2M") + Esc("*b4W") + std::string("\x81\xff\x7f\x00", 4) +
                             Esc("*rB") + Esc(")s3W") + "abc" +
                             Esc("*c1060D") + Esc("(s10W") + std::string(10, '\x01') + Esc("&p3X") + "ABC" +
                             Esc("&q5Z") + Esc("*z12Q") + Esc("*b-5W") + Esc("&l0O") + "text" + Esc("*p100Y") +
                             std::string("\x01\x02") + Esc("&l1H") + Esc("&a10R") + Esc("*b40000W") + std::string(100, '\x55');
  auto render = [&](size_t piece) {
    PclRenderer* r = PclOpen(4);
    for (size_t i = 0; i < stream.size(); i += piece)
      PclFeed(r, reinterpret_cast<const uint8_t*>(stream.data()) + i, std::min(piece, stream.size() - i));
    std::string error;
    PclFinish(r, error);
    return r;
  };
  PclRenderer* whole = render(stream.size());
  PclRenderer* bytes = render(1);
  ASSERT_EQ(PclPages(whole).size(), PclPages(bytes).size());
  for (size_t i = 0; i < PclPages(whole).size(); ++i) EXPECT_TRUE(PclPages(whole)[i].bits == PclPages(bytes)[i].bits) << i;
  EXPECT_GE(PclPages(whole).size(), 2u);
  EXPECT_EQ(PclProblems(whole), PclProblems(bytes));
  EXPECT_EQ(PclProblemCount(whole), PclProblemCount(bytes));
  EXPECT_GE(PclProblemCount(whole), 4);
  EXPECT_EQ(PclSkippedCommands(whole), PclSkippedCommands(bytes));
  EXPECT_GE(PclSkippedCommands(whole), 2);
  EXPECT_EQ(PclOverdrawn(whole), PclOverdrawn(bytes));
  PclFree(whole);
  PclFree(bytes);
}

// Rows of one length, as a symbol's raster sends them, land as rows sent
// one byte at a time land: on both landscape orientations, at the paper's
// edges, with and without a width limit.
TEST(PclRender, RowsOfOneLengthReadWholeAreTheRowsReadAByteAtATime) {
  uint32_t seed = 1991;
  auto next = [&seed](uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % below;
  };
  for (int orientation : {1, 3}) {
    for (int length : {1, 7, 8, 13, 23}) {
      for (auto [x, y] : {std::pair{500, 400}, std::pair{3, -150}, std::pair{3175, 2390}, std::pair{1201, 2300},
                          std::pair{1000, -100}}) {
        for (int limit : {0, 60}) {
          std::string stream = Esc("E") + Esc("&l" + std::to_string(orientation) + "O") + Esc("*t300R") +
                               Esc("*p" + std::to_string(x) + "X") + (y < 0 ? Esc("*p0Y") : "") +
                               Esc("*p" + std::to_string(y) + "Y") + Esc("*r1A") +
                               (limit ? Esc("*r" + std::to_string(limit) + "S") : "");
          for (int n = 0; n < 37; ++n) {
            std::string row(static_cast<size_t>(length), '\0');
            for (char& c : row) c = static_cast<char>(next(3) ? 0 : 1 + next(255));
            stream += Esc("*b" + std::to_string(length) + "W") + row;
          }
          stream += Esc("*rB") + "\f";
          auto render = [&](size_t piece) {
            PclRenderer* r = PclOpen(2);
            for (size_t i = 0; i < stream.size(); i += piece)
              PclFeed(r, reinterpret_cast<const uint8_t*>(stream.data()) + i, std::min(piece, stream.size() - i));
            std::string error;
            EXPECT_TRUE(PclFinish(r, error)) << error;
            std::vector<PclPage> pages = PclPages(r);
            PclFree(r);
            return pages;
          };
          const std::vector<PclPage> whole = render(stream.size()), bytes = render(1);
          ASSERT_EQ(whole.size(), bytes.size());
          for (size_t i = 0; i < whole.size(); ++i) {
            EXPECT_TRUE(whole[i].bits == bytes[i].bits && whole[i].rowsMarked == bytes[i].rowsMarked)
                << "orientation " << orientation << ", rows of " << length << " from " << x << "," << y
                << ", limit " << limit;
          }
        }
      }
    }
  }
}

// A few bytes may ask for a page's worth of dots again and again; the
// interpreter draws what the stream's size pays for, leaves the rest out and
// says so, instead of working for minutes.
TEST(PclRender, AShortStreamCannotBuyEndlessDrawing) {
  std::string header64(64, '\0');
  header64[15] = 21;   // symbol set 8U
  header64[17] = 72;   // pitch 18 dots
  std::string giant = std::string("\x04\x00\x0e\x01\x00\x00\x00\x00\x00\x00\x40\x00\x00\x10\x00\x48", 16) +
                      std::string(2048 * 16, '\xff');   // 16384 dots wide, 16 rows
  struct Case { const char* what; std::string bytes; int inkX, inkY; };   // a dot that is paid for
  const std::vector<Case> cases = {
      {"full-page fills", Esc("*c32767A") + Esc("*c32767B") + [] {
         std::string s;
         for (int i = 0; i < 2000; ++i) s += Esc("*c0P");
         return s;
       }(), 1000, 1000},
      {"giant characters", Esc("*c1D") + Esc(")s64W") + header64 + Esc("*c65E") + Esc("(s" + std::to_string(giant.size()) + "W") +
                               giant + Esc("(1X") + std::string(5000, 'A'), 1000, 195},
      {"expanding raster rows", Esc("*t75R") + Esc("*b1M") + Esc("*r1A") + [] {
         std::string s;
         for (int i = 0; i < 2000; ++i) s += Esc("*b32W") + std::string(32, '\xff');
         return s;
       }(), 1000, 1000},
  };
  for (const Case& c : cases) {
    std::string error;
    PclRenderer* r = PclOpen(2);
    ASSERT_NE(r, nullptr);
    PclFeed(r, reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
    EXPECT_FALSE(PclFinish(r, error)) << c.what;
    EXPECT_NE(error.find("left out"), std::string::npos) << c.what << ": " << error;
    ASSERT_EQ(PclPages(r).size(), 1u) << c.what;
    const PclPage& page = PclPages(r)[0];
    EXPECT_TRUE(PclPageDot(page, c.inkX, c.inkY)) << c.what << ": what was paid for is drawn";
    PclFree(r);
  }
  // Plain text pays for itself however long it runs: 200 full lines of
  // characters in the built-in font, four pages, all drawn.
  std::string text;
  for (int line = 0; line < 200; ++line) text += std::string(130, 'M') + "\r\n";
  int pages = 0;
  std::vector<PclPage> printed = Render(text + "\f", &pages);   // Render expects a clean finish
  EXPECT_EQ(pages, 4);
}

TEST(PclRenderTool, WritesPngPagesAndAPdfAndRefusesAnUnreadableInput) {
  std::string mark = Esc("*p100X") + Esc("*p200Y") + Esc("*c300A") + Esc("*c3B") + Esc("*c0P");
  RunRequest req;
  req.program = BinPath("tools/pclrender");
  req.files = {{"job.pcl", kLandscapeJob + mark + "\f" + mark + Esc("E")}};
  req.args = {"job.pcl", "page-%02d.png"};
  RunResult png = RunProgram(req);
  ASSERT_EQ(png.exitCode, 0) << png.err;
  EXPECT_EQ(png.out, "2 pages\n");
  for (const char* name : {"page-01.png", "page-02.png"}) {
    PngImage page = ReadPng(png.Path(name));
    ASSERT_TRUE(page.ok()) << page.error;
    EXPECT_EQ(page.width, 3300);
    EXPECT_EQ(page.height, 2550);
    EXPECT_EQ(PixelAt(page, 160, 350), Rgb(0, 0, 0));
    EXPECT_EQ(PixelAt(page, 160, 353), Rgb(255, 255, 255));
  }
  EXPECT_FALSE(png.Exists("page-03.png"));

  req.args = {"job.pcl", "job.pdf"};
  RunResult pdf = RunProgram(req);
  ASSERT_EQ(pdf.exitCode, 0) << pdf.err;
  std::string bytes = pdf.ReadFile("job.pdf");
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  size_t pages = 0;
  for (size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1)) {
    pages += bytes.compare(at, 12, "/Type /Pages") != 0;
  }
  EXPECT_EQ(pages, 2u);

  req.args = {"missing.pcl", "out.pdf"};
  RunResult missing = RunProgram(req);
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_NE(missing.err.find("cannot open missing.pcl"), std::string::npos) << missing.err;
  EXPECT_FALSE(missing.Exists("out.pdf"));

  req.args = {".", "out-%02d.png"};
  RunResult directory = RunProgram(req);
  EXPECT_NE(directory.exitCode, 0);
  EXPECT_NE(directory.err.find("cannot read ."), std::string::npos) << directory.err;

  req.args = {"job.pcl", "out-%s.png"};
  RunResult pattern = RunProgram(req);
  EXPECT_NE(pattern.exitCode, 0);
  EXPECT_NE(pattern.err.find("pattern"), std::string::npos) << pattern.err;
}

// Malformed input: pclrender names each problem with its byte offset on
// standard error and exits 1, and still writes the pages it could print.
TEST(PclRenderTool, MalformedInputIsReportedAndThePrintablePagesAreWritten) {
  std::string mark = Esc("*p100X") + Esc("*p200Y") + Esc("*c300A") + Esc("*c3B") + Esc("*c0P");
  std::string job = kLandscapeJob + mark;
  auto at = [](const std::string& before) { return " at byte " + std::to_string(before.size()) + ": "; };
  std::string fontHeader10 = Esc("*c7D") + Esc(")s10W") + std::string(10, '\0');
  std::string stray = job + "AB";
  std::string nuls = job + std::string(20, '\0');
  struct Case { const char* what; std::string bytes; std::vector<std::string> messages; bool page; };
  const std::vector<Case> cases = {
      {"truncated command", job + Esc("*p"), {"Esc*p" + at(job) + "truncated command (the input ends inside it)"}, true},
      {"lone escape at the end", job + "\x1b", {"Esc" + at(job) + "truncated command"}, true},
      {"long command", job + Esc("*p 12345678901234567890123456789012345678901234567890"),
       {"Esc*p\\x201234567890123456789012345678901..." + at(job) + "truncated command"}, true},
      {"data past the end", job + Esc("*b10W") + "ab",
       {"Esc*b10W" + at(job) + "data count 10 runs past the end of the input (2 bytes left)"}, true},
      {"huge count", job + Esc("*b999999999W") + "ab",
       {"Esc*b999999999W" + at(job) + "data count 999999999 runs past the end of the input (2 bytes left)"}, true},
      {"negative count", job + Esc("*b-5W"), {"Esc*b-5W" + at(job) + "negative data count"}, true},
      {"huge font header", job + Esc(")s2000000000W") + std::string(40000, '\0'),
       {"Esc)s2000000000W" + at(job) + "font header of 2000000000 bytes is over PCL's limit"}, true},
      {"short font header", job + fontHeader10,
       {"Esc)s10W" + at(job + Esc("*c7D")) + "font header of 10 bytes refused: a bitmap font header takes at least 64"},
       true},
      {"character without its font", job + Esc("*c99D") + Esc("*c65E") + Esc("(s20W") + std::string(20, '\x04'),
       {"Esc(s20W" + at(job + Esc("*c99D") + Esc("*c65E")) + "character data of 20 bytes refused: font 99 has no header"},
       true},
      {"garbage byte", stray + "\x01" "CD", {"control byte 0x01 at byte " + std::to_string(stray.size()) + ": not a PCL control code"},
       true},
      {"command broken off", job + Esc("*p12") + "\x80X",
       {"Esc*p12" + at(job) + "broken off by byte 0x80 at byte " + std::to_string(job.size() + 5)}, true},
      {"escape before a control byte", job + "\x1b\x02", {"Esc" + at(job) + "followed by byte 0x02, which starts no command"},
       true},
      {"many problems", nuls, {"control byte 0x00 at byte " + std::to_string(job.size()) + ":",
                               "control byte 0x00 at byte " + std::to_string(job.size() + 7) + ":",
                               "and 12 more problems"}, true},
      {"empty input", "", {"the input is empty"}, false},
  };
  for (const Case& c : cases) {
    RunRequest req;
    req.program = BinPath("tools/pclrender");
    req.files = {{"bad.pcl", c.bytes}};
    req.args = {"bad.pcl", "page-%02d.png"};
    RunResult run = RunProgram(req);
    EXPECT_EQ(run.exitCode, 1) << c.what << ": " << run.err;
    for (const std::string& m : c.messages) {
      EXPECT_NE(run.err.find("pclrender: bad.pcl: " + m), std::string::npos) << c.what << ": " << run.err;
    }
    EXPECT_EQ(run.Exists("page-01.png"), c.page) << c.what;
    EXPECT_EQ(run.out, c.page ? "1 page\n" : "0 pages\n") << c.what;
    size_t lines = 0;
    for (char ch : run.err) lines += ch == '\n';
    EXPECT_LE(lines, static_cast<size_t>(kPclKeptProblems) + 1) << c.what << ": " << run.err;
  }

  // A sound job says nothing on standard error and exits 0; commands that
  // are well formed but not carried out are ordinary PCL and only counted.
  RunRequest req;
  req.program = BinPath("tools/pclrender");
  req.files = {{"good.pcl", Download(Font()) + kLandscapeJob + Esc("*p754X") + Esc("*p663Y") + "WORLD\r\n" + mark +
                                Esc("*r1A") + Esc("*b2W") + "\xff\xf0" + Esc("*rB") + "\f" + Esc("&l0O") + Esc("E")}};
  req.args = {"good.pcl", "good.pdf"};
  RunResult good = RunProgram(req);
  EXPECT_EQ(good.exitCode, 0) << good.err;
  EXPECT_EQ(good.err, "");
  EXPECT_EQ(good.out, "1 page\n");
  req.files = {{"other.pcl", kLandscapeJob + Esc("&z5Z") + Esc("Y") + mark + Esc("%0B") + "IN;" + Esc("%0A")}};
  req.args = {"other.pcl", "other.pdf"};
  RunResult other = RunProgram(req);
  EXPECT_EQ(other.exitCode, 0) << other.err;
  EXPECT_EQ(other.err, "");
  EXPECT_EQ(other.out, "1 page (4 commands this renderer does not carry out skipped)\n");
}

}  // namespace
