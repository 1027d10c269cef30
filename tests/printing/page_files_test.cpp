// The page writers: a PDF page's image, decoded as a reader decodes it
// (inflate, then PNG prediction undone), is the page dot for dot, for pages
// of every kind of content: blank, bars, runs that cross rows and the
// 128-byte limit of a run, and noise.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "pcl/pcl_render.h"
#include "platform/printer/page_files.h"
#include "tests/common/temp_drive.h"
#include "tests/support/png_image.h"

namespace {

class PageFilesTest : public TempDrive {};

std::string Bar(int x, int y, int w, int h) {
  auto n = [](int v) { return std::to_string(v); };
  return "\x1b*p" + n(x) + "X\x1b*p" + n(y) + "Y\x1b*c" + n(w) + "A\x1b*c" + n(h) + "B\x1b*c0P";
}

// Raster rows of pseudo-random bytes: no runs to speak of.
std::string Noise(int x, int y, int rows, int bytes) {
  std::string s = "\x1b*p" + std::to_string(x) + "X\x1b*p" + std::to_string(y) + "Y\x1b*t300R\x1b*r1A";
  uint32_t state = 7;
  for (int r = 0; r < rows; ++r) {
    s += "\x1b*b" + std::to_string(bytes) + "W";
    for (int i = 0; i < bytes; ++i) {
      state = state * 1103515245u + 12345u;
      s += static_cast<char>(state >> 16);
    }
  }
  return s + "\x1b*rB";
}

// Portrait raster rows whose bytes grow by 2 from row to row: Up-filtered,
// every byte and every row's filter byte is 2, one run over the whole band.
std::string Ramp(int y, int rows, int bytes) {
  std::string s = "\x1b&l0O\x1b*p0X\x1b*p" + std::to_string(y) + "Y\x1b*t300R\x1b*r1A";
  for (int r = 0; r < rows; ++r) s += "\x1b*b" + std::to_string(bytes) + "W" + std::string(size_t(bytes), static_cast<char>(2 * (r + 1)));
  return s + "\x1b*rB";
}

std::vector<uint8_t> Inflate(const std::string& data) {
  std::vector<uint8_t> out(size_t(4) << 20);
  uLongf length = static_cast<uLongf>(out.size());
  if (uncompress(out.data(), &length, reinterpret_cast<const Bytef*>(data.data()), uLong(data.size())) != Z_OK) return {};
  out.resize(length);
  return out;
}

std::vector<uint8_t> RunLengthDecode(const std::vector<uint8_t>& in) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < in.size();) {
    const int n = in[i++];
    if (n == 128) break;
    if (n < 128) {
      out.insert(out.end(), in.begin() + long(i), in.begin() + long(i) + n + 1);
      i += size_t(n) + 1;
    } else {
      out.insert(out.end(), size_t(257 - n), in[i++]);
    }
  }
  return out;
}

// PNG prediction undone: rows of a tag byte (0 None, 2 Up) and `columns`
// dots.
std::vector<uint8_t> Unpredict(const std::vector<uint8_t>& in, int columns) {
  const size_t rowBytes = size_t(columns + 7) / 8;
  std::vector<uint8_t> out;
  for (size_t at = 0; at + rowBytes + 1 <= in.size(); at += rowBytes + 1) {
    const size_t row = out.size();
    out.insert(out.end(), in.begin() + long(at + 1), in.begin() + long(at + 1 + rowBytes));
    if (in[at] == 2 && row >= rowBytes)
      for (size_t x = 0; x < rowBytes; ++x) out[row + x] = uint8_t(out[row + x] + out[row - rowBytes + x]);
    else if (in[at] != 0 && in[at] != 2)
      return {};
  }
  return out;
}

// Each page's image stream of the PDF, decoded.
std::vector<std::vector<uint8_t>> PdfImages(const std::string& pdf) {
  std::vector<std::vector<uint8_t>> images;
  for (size_t at = pdf.find("/Subtype /Image"); at != std::string::npos; at = pdf.find("/Subtype /Image", at + 1)) {
    const size_t length = pdf.find("/Length ", at) + 8;
    const size_t start = pdf.find("stream\n", at) + 7;
    const std::string data = pdf.substr(start, std::stoul(pdf.substr(length)));
    const std::string dictionary = pdf.substr(at, start - at);
    const bool deflated = dictionary.find("/FlateDecode") != std::string::npos;
    const size_t predictor = dictionary.find("/Predictor 12 /Colors 1 /BitsPerComponent 1 /Columns ");
    images.push_back(data.empty()                     ? std::vector<uint8_t>()
                     : predictor != std::string::npos ? Unpredict(Inflate(data), std::stoi(dictionary.substr(predictor + 53)))
                     : deflated                       ? RunLengthDecode(Inflate(data))
                                                      : RunLengthDecode(std::vector<uint8_t>(data.begin(), data.end())));
  }
  return images;
}

struct MarkedPage { const char* what; std::string marks; };
const std::string kReset = "\x1b" "E\x1b&l1O";
const MarkedPage kPages[] = {
    {"one bar", Bar(300, 400, 600, 30)},
    {"bars that run across rows and past 128 bytes", Bar(0, 0, 3180, 2) + Bar(5, 10, 1100, 40) + Bar(2000, 900, 9, 700)},
    {"noise", Noise(100, 100, 40, 300) + Bar(700, 1500, 2, 2)},
    {"a run of one byte through 600 rows", Ramp(200, 600, 300) + Bar(40, 1200, 900, 3)},
};

TEST_F(PageFilesTest, APdfPageImageIsThePageDotForDotAndAPngFileToo) {
  const std::string& reset = kReset;
  const auto& pages = kPages;
  std::string stream;
  for (const auto& p : pages) stream += reset + p.marks;
  stream += "\x1b" "E";
  PclRenderer* kept = PclOpen(8);
  PclFeed(kept, reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
  std::string error;
  ASSERT_TRUE(PclFinish(kept, error)) << error;
  ASSERT_EQ(PclPages(kept).size(), std::size(pages));

  ASSERT_TRUE(RenderPclToPageFiles(PageFileKind::Pdf, Host("out.pdf"), reinterpret_cast<const uint8_t*>(stream.data()),
                                   stream.size(), error)) << error;
  const std::string pdf = ReadHost("out.pdf");
  // The rows are coded as a PNG's are, behind PDF's PNG predictor.
  EXPECT_NE(pdf.find("/Filter /FlateDecode /DecodeParms << /Predictor 12 /Colors 1 /BitsPerComponent 1 /Columns 3300 >>"),
            std::string::npos);
  const std::vector<std::vector<uint8_t>> images = PdfImages(pdf);
  ASSERT_EQ(images.size(), std::size(pages));
  ASSERT_TRUE(RenderPclToPageFiles(PageFileKind::Png, Host("out-%02d.png"), reinterpret_cast<const uint8_t*>(stream.data()),
                                   stream.size(), error)) << error;
  for (size_t i = 0; i < images.size(); ++i) {
    const PclPage& page = PclPages(kept)[i];
    EXPECT_TRUE(std::ranges::equal(images[i], page.bits)) << pages[i].what;
    PngImage png = ReadPng(Host("out-0" + std::to_string(i + 1) + ".png"));
    ASSERT_TRUE(png.ok()) << png.error;
    ASSERT_EQ(png.width, page.width);
    ASSERT_EQ(png.height, page.height);
    int wrong = 0;
    for (int y = 0; y < page.height; ++y)
      for (int x = 0; x < page.width; ++x) wrong += (PixelAt(png, x, y) == Rgb(0, 0, 0)) != PclPageDot(page, x, y);
    EXPECT_EQ(wrong, 0) << pages[i].what;
  }
  PclFree(kept);
}

// The browser's build has no zlib: its page images are run-length coded
// alone, and decode to the page dot for dot all the same.
TEST_F(PageFilesTest, APdfOfRunLengthCodeAloneIsThePageDotForDot) {
  std::string stream;
  for (const MarkedPage& p : kPages) stream += kReset + p.marks;
  stream += "\x1b" "E";
  PclRenderer* kept = PclOpen(8);
  PclFeed(kept, reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
  std::string error;
  ASSERT_TRUE(PclFinish(kept, error)) << error;
  SetPdfImagesDeflated(false);
  const bool written = RenderPclToPageFiles(PageFileKind::Pdf, Host("plain.pdf"),
                                            reinterpret_cast<const uint8_t*>(stream.data()), stream.size(), error);
  SetPdfImagesDeflated(true);
  ASSERT_TRUE(written) << error;
  const std::string pdf = ReadHost("plain.pdf");
  EXPECT_EQ(pdf.find("/FlateDecode"), std::string::npos);
  EXPECT_NE(pdf.find("/Filter /RunLengthDecode"), std::string::npos);
  const std::vector<std::vector<uint8_t>> images = PdfImages(pdf);
  ASSERT_EQ(images.size(), std::size(kPages));
  for (size_t i = 0; i < images.size(); ++i) EXPECT_TRUE(std::ranges::equal(images[i], PclPages(kept)[i].bits)) << kPages[i].what;
  PclFree(kept);
}

// A session started afresh after a job's write shows only the later jobs'
// pages, the interpreter's state kept: each of the browser's print jobs is
// a PDF of its own.
TEST_F(PageFilesTest, ASessionStartedAfreshShowsOnlyTheLaterPages) {
  std::string error;
  PageSession* s = PageSessionOpen(PageFileKind::Pdf, Host("jobs.pdf"), error);
  ASSERT_NE(s, nullptr) << error;
  auto job = [&](const std::string& bytes) {
    PageSessionFeed(s, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(PageSessionWrite(s, error)) << error;
    PageSessionStartAfresh(s);
  };
  job(kReset + kPages[0].marks + "\f" + kReset + kPages[1].marks + "\f");
  EXPECT_EQ(PdfImages(ReadHost("jobs.pdf")).size(), 2u);
  job(kReset + kPages[2].marks + "\f");
  const std::vector<std::vector<uint8_t>> images = PdfImages(ReadHost("jobs.pdf"));
  ASSERT_EQ(images.size(), 1u);
  PclRenderer* alone = PclOpen(8);
  const std::string third = kReset + kPages[2].marks + "\f";
  PclFeed(alone, reinterpret_cast<const uint8_t*>(third.data()), third.size());
  ASSERT_TRUE(PclFinish(alone, error)) << error;
  ASSERT_EQ(PclPages(alone).size(), 1u);
  EXPECT_TRUE(std::ranges::equal(images[0], PclPages(alone)[0].bits));
  PclFree(alone);
  EXPECT_TRUE(PageSessionClose(s, error)) << error;
  EXPECT_EQ(PdfImages(ReadHost("jobs.pdf")).size(), 1u);   // nothing new at the end
}

TEST_F(PageFilesTest, APdfWithoutPagesHasOneBlankPage) {
  std::string error;
  ASSERT_TRUE(RenderPclToPageFiles(PageFileKind::Pdf, Host("blank.pdf"), nullptr, 0, error)) << error;
  const std::string pdf = ReadHost("blank.pdf");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 792 612 ]"), std::string::npos);
  EXPECT_NE(pdf.find("/Count 1 "), std::string::npos);
  EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
}

}  // namespace
