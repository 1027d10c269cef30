// The PDF's own compression (platform/vector/page_deflate.cpp) through
// zlib's calls as cairo makes them, read back by zlib's inflate: text like a
// page's, runs, noise that only stored blocks hold, a stream larger than a
// stored block and codes that would be longer than deflate allows. Streams
// of other callers stay zlib's.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/vector/number_format.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// As cairo's deflate stream does it: deflateInit at the default level, the
// input in pieces of 16 KB without flushing, the rest with Z_FINISH; here
// the output is taken a few bytes at a time.
std::vector<uint8_t> DeflateAsCairo(const std::vector<uint8_t>& in, uLong& adler) {
  VectorDeflateLinked();
  z_stream s{};
  EXPECT_EQ(deflateInit(&s, Z_DEFAULT_COMPRESSION), Z_OK);
  std::vector<uint8_t> out;
  uint8_t piece[7];
  size_t at = 0;
  for (;;) {
    const size_t n = std::min<size_t>(16384, in.size() - at);
    const bool last = at + n == in.size();
    s.next_in = const_cast<uint8_t*>(in.data() + at);
    s.avail_in = static_cast<uInt>(n);
    at += n;
    int ret;
    do {
      s.next_out = piece;
      s.avail_out = sizeof piece;
      ret = deflate(&s, last ? Z_FINISH : Z_NO_FLUSH);
      EXPECT_TRUE(ret == Z_OK || ret == Z_STREAM_END || ret == Z_BUF_ERROR) << ret;
      out.insert(out.end(), piece, piece + (sizeof piece - s.avail_out));
    } while (s.avail_in != 0 || (last && ret != Z_STREAM_END));
    if (last) break;
  }
  EXPECT_EQ(s.total_in, in.size());
  EXPECT_EQ(s.total_out, out.size());
  adler = s.adler;
  EXPECT_EQ(deflateEnd(&s), Z_OK);
  return out;
}

std::vector<uint8_t> Inflate(const std::vector<uint8_t>& z, size_t size) {
  std::vector<uint8_t> out(size + 1);
  uLongf length = static_cast<uLongf>(out.size());
  const int ret = uncompress(out.data(), &length, z.data(), static_cast<uLong>(z.size()));
  EXPECT_EQ(ret, Z_OK);
  out.resize(ret == Z_OK ? length : 0);
  return out;
}

std::string PathText(int strokes, unsigned seed) {
  std::mt19937 random(seed);
  std::string s = "0 0 -19 -6 20 12 d1\nq\n1 w\n2 J\n0 j\n[] 0.0 d\n1.5 M ";
  char number[64];
  for (int i = 0; i < strokes; ++i) {
    std::snprintf(number, sizeof number, "%d.5 %d.5 m %d.5 %d.5 l ", int(random() % 640), int(random() % 480),
                  int(random() % 640), int(random() % 480));
    s += number;
    if (i % 7 == 6) s += "\n";
  }
  return s + "S\nQ\n";
}

struct DeflateCase {
  const char* name;
  std::vector<uint8_t> bytes;
};

std::vector<DeflateCase> Cases() {
  std::mt19937 random(17);
  std::vector<uint8_t> noise(70000), longNoise(200000), skewed;
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  for (uint8_t& b : longNoise) b = static_cast<uint8_t>(random());
  // Symbols of Fibonacci frequencies in random order: their best codes run
  // far past 15 bits.
  uint32_t a = 1, b = 1;
  for (int symbol = 0; symbol < 26; ++symbol) {
    skewed.insert(skewed.end(), a, static_cast<uint8_t>(symbol * 9));
    const uint32_t next = a + b;
    a = b;
    b = next;
  }
  std::shuffle(skewed.begin(), skewed.end(), random);
  std::vector<uint8_t> mixed = Bytes(PathText(300, 3));
  mixed.insert(mixed.end(), noise.begin(), noise.begin() + 3000);
  const std::string more = PathText(200, 4);
  mixed.insert(mixed.end(), more.begin(), more.end());
  return {
      {"empty", {}},
      {"one_byte", {'q'}},
      {"three_bytes", Bytes("q\nQ")},
      {"glyph", Bytes(PathText(12, 1))},
      {"content_stream", Bytes(PathText(3000, 2))},
      {"runs", std::vector<uint8_t>(100000, 'a')},
      {"noise", noise},
      {"noise_past_a_stored_block", longNoise},
      {"skewed_frequencies", skewed},
      {"text_noise_text", mixed},
  };
}

TEST(PageDeflate, EveryStreamInflatesToItsBytes) {
  for (const DeflateCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    uLong adler = 0;
    const std::vector<uint8_t> z = DeflateAsCairo(c.bytes, adler);
    ASSERT_GE(z.size(), 6u);
    EXPECT_EQ(Inflate(z, c.bytes.size()), c.bytes);
    EXPECT_EQ(adler, adler32(1, c.bytes.data(), static_cast<uInt>(c.bytes.size())));
    // Never much more than the bytes themselves (stored blocks).
    EXPECT_LE(z.size(), c.bytes.size() + 5 * (c.bytes.size() / 65535 + 1) + 6);
  }
}

TEST(PageDeflate, PageTextIsNoLargerThanZlibsFastestMakesIt) {
  for (const std::string& text : {PathText(12, 5), PathText(40, 6), PathText(3000, 7)}) {
    const std::vector<uint8_t> in = Bytes(text);
    uLong adler = 0;
    const std::vector<uint8_t> ours = DeflateAsCairo(in, adler);
    std::vector<uint8_t> zlibs(compressBound(static_cast<uLong>(in.size())));
    uLongf length = static_cast<uLongf>(zlibs.size());
    ASSERT_EQ(compress2(zlibs.data(), &length, in.data(), static_cast<uLong>(in.size()), Z_BEST_SPEED), Z_OK);
    EXPECT_LE(ours.size(), length) << text.size() << " bytes";
  }
}

// A stream with allocators of its own (libpng's kind) is zlib's, which
// also flushes midway as ours need not.
TEST(PageDeflate, OtherStreamsAreZlibs) {
  VectorDeflateLinked();
  z_stream s{};
  s.zalloc = [](voidpf, uInt items, uInt size) -> voidpf { return calloc(items, size); };
  s.zfree = [](voidpf, voidpf p) { free(p); };
  ASSERT_EQ(deflateInit(&s, Z_DEFAULT_COMPRESSION), Z_OK);
  const std::vector<uint8_t> in = Bytes(PathText(50, 8));
  std::vector<uint8_t> out(4096);
  s.next_in = const_cast<uint8_t*>(in.data());
  s.avail_in = static_cast<uInt>(in.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  ASSERT_EQ(deflate(&s, Z_SYNC_FLUSH), Z_OK);
  ASSERT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
  out.resize(s.total_out);
  ASSERT_EQ(deflateEnd(&s), Z_OK);
  EXPECT_EQ(Inflate(out, in.size()), in);
}

}  // namespace
