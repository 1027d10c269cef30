// cairo compresses every stream of a PDF through zlib (deflateInit at the
// default level, deflate, deflateEnd), and a drawing's PDF is a content
// stream and a hundred glyphs of a few hundred bytes each. zlib's fixed cost
// of a stream (building and comparing its Huffman trees, clearing its
// tables, 140 KB taken and given back, which at the top of the heap the C
// library returns to the system and asks for again) was most of the time of
// a PDF's compression.
//
// These three functions take the place of zlib's for the whole program. A
// stream started at the default level with zlib's own allocators (cairo's)
// is ours: its bytes are gathered until the caller finishes it and then
// coded at once, as one deflate block with codes of its own, with the fixed
// codes or stored, whichever is shortest, in tables kept from one stream to
// the next. Every other stream (libpng's, or one at a level of its own) is
// handed on to zlib, at the fastest level with a small hash table where it
// asked for the default. Our streams flush only at the end (Z_FINISH), as
// cairo's do.
#include <dlfcn.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/vector/number_format.h"

namespace {

// ---- Huffman codes

constexpr int kLitLenCodes = 286, kDistCodes = 30, kLengthCodes = 19;
constexpr int kEndOfBlock = 256;

// A code: each symbol's length and its code bit-reversed (for writing from
// the low bit), and the symbols that have one, in order.
struct Code {
  uint8_t lengths[kLitLenCodes];
  uint16_t codes[kLitLenCodes];
  int16_t used[kLitLenCodes];
  int usedCount = 0;
};

uint16_t Reversed(uint32_t code, int length) {
  static constexpr auto kBytes = [] {
    std::array<uint8_t, 256> r{};
    for (int i = 0; i < 256; ++i)
      for (int b = 0; b < 8; ++b)
        if (i & (1 << b)) r[i] = static_cast<uint8_t>(r[i] | (0x80 >> b));
    return r;
  }();
  const uint32_t r = static_cast<uint32_t>(kBytes[code & 0xFF]) << 8 | kBytes[(code >> 8) & 0xFF];
  return static_cast<uint16_t>(r >> (16 - length));
}

// The canonical codes of the lengths of the used symbols.
void CanonicalCodes(Code& code) {
  int lengthCount[16] = {};
  for (int i = 0; i < code.usedCount; ++i) ++lengthCount[code.lengths[code.used[i]]];
  uint32_t next[16] = {};
  uint32_t c = 0;
  for (int l = 1; l < 16; ++l) {
    c = (c + static_cast<uint32_t>(lengthCount[l - 1])) << 1;
    next[l] = c;
  }
  for (int i = 0; i < code.usedCount; ++i) {
    const int s = code.used[i];
    code.codes[s] = Reversed(next[code.lengths[s]]++, code.lengths[s]);
  }
}

// A Huffman code of lengths up to maxBits for the frequencies. At least two
// symbols get a code, so that every code is complete, as every reader expects.
void MakeCode(const uint32_t* freq, int n, int maxBits, Code& code) {
  std::memset(code.lengths, 0, static_cast<size_t>(n));
  int count = 0;
  for (int s = 0; s < n; ++s)
    if (freq[s] != 0) code.used[count++] = static_cast<int16_t>(s);
  for (int s = 0; count < 2; ++s) {
    if (freq[s] != 0) continue;
    code.used[count++] = static_cast<int16_t>(s);
    std::sort(code.used, code.used + count);
  }
  code.usedCount = count;
  // The leaves from the rarest, and the tree by two queues: the leaves in
  // order and the inner nodes as they are made (in order too).
  struct Leaf {
    uint32_t freq;
    int symbol;
  };
  Leaf leaves[kLitLenCodes];
  for (int i = 0; i < count; ++i) leaves[i] = {freq[code.used[i]], code.used[i]};
  std::sort(leaves, leaves + count, [](const Leaf& a, const Leaf& b) {
    return a.freq != b.freq ? a.freq < b.freq : a.symbol < b.symbol;
  });
  uint64_t weight[2 * kLitLenCodes];
  int parent[2 * kLitLenCodes];
  for (int i = 0; i < count; ++i) weight[i] = leaves[i].freq;
  int nextLeaf = 0, nextInner = count, made = count;
  auto take = [&]() {
    if (nextLeaf < count && (nextInner >= made || weight[nextLeaf] <= weight[nextInner])) return nextLeaf++;
    return nextInner++;
  };
  while (made < 2 * count - 1) {
    const int a = take(), b = take();
    weight[made] = weight[a] + weight[b];
    parent[a] = parent[b] = made;
    ++made;
  }
  // Depths from the root (the last node) down; a leaf's depth is its
  // length. (A depth past 63, which no input reaches, is cut to maxBits all the same.)
  int depth[2 * kLitLenCodes];
  depth[made - 1] = 0;
  for (int i = made - 2; i >= 0; --i) depth[i] = depth[parent[i]] + 1;
  int lengthCount[64] = {};
  int longest = 0;
  for (int i = 0; i < count; ++i) {
    const int d = std::min(depth[i], 63);
    ++lengthCount[d];
    longest = std::max(longest, d);
  }
  if (longest > maxBits) {
    // Too long: the longest codes become maxBits long, and codes are
    // lengthened one by one from the shorter ones until the lengths fit a
    // code again (their Kraft sum is one).
    for (int l = maxBits + 1; l <= longest; ++l) {
      lengthCount[maxBits] += lengthCount[l];
      lengthCount[l] = 0;
    }
    uint64_t total = 0;
    for (int l = 1; l <= maxBits; ++l) total += static_cast<uint64_t>(lengthCount[l]) << (maxBits - l);
    while (total > (uint64_t(1) << maxBits)) {
      --lengthCount[maxBits];
      for (int l = maxBits - 1; l > 0; --l) {
        if (lengthCount[l] != 0) {
          --lengthCount[l];
          lengthCount[l + 1] += 2;
          break;
        }
      }
      --total;
    }
    longest = maxBits;
  }
  // The rarest symbols get the longest codes.
  int i = 0;
  for (int l = longest; l > 0; --l)
    for (int k = 0; k < lengthCount[l]; ++k) code.lengths[leaves[i++].symbol] = static_cast<uint8_t>(l);
  CanonicalCodes(code);
}

// The fixed codes of a deflate block.
struct FixedCodes {
  uint8_t litLengths[kLitLenCodes], distLengths[kDistCodes];
  uint16_t litCodes[kLitLenCodes], distCodes[kDistCodes];
};
const FixedCodes& Fixed() {
  static const FixedCodes fixed = [] {
    // Lengths 286 and 287 have codes too, never used.
    Code lit, dist;
    for (int s = 0; s < kLitLenCodes; ++s) lit.lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    for (int s = 0; s < kLitLenCodes; ++s) lit.used[s] = static_cast<int16_t>(s);
    lit.usedCount = kLitLenCodes;
    CanonicalCodes(lit);
    for (int s = 0; s < kDistCodes; ++s) {
      dist.lengths[s] = 5;
      dist.used[s] = static_cast<int16_t>(s);
    }
    dist.usedCount = kDistCodes;
    CanonicalCodes(dist);
    FixedCodes f;
    std::memcpy(f.litLengths, lit.lengths, sizeof f.litLengths);
    std::memcpy(f.litCodes, lit.codes, sizeof f.litCodes);
    std::memcpy(f.distLengths, dist.lengths, sizeof f.distLengths);
    std::memcpy(f.distCodes, dist.codes, sizeof f.distCodes);
    return f;
  }();
  return fixed;
}

// ---- lengths and distances

constexpr uint8_t kLengthExtraBits[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint8_t kDistExtraBits[kDistCodes] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// A match length (3..258) as its code less 257 (0..28) and extra bits' value.
struct Coded {
  int code, extra;
};
Coded LengthCode(int length) {
  const int l = length - 3;
  if (l < 8) return {l, 0};
  if (l == 255) return {28, 0};
  const int n = 31 - __builtin_clz(static_cast<unsigned>(l));
  return {4 * (n - 1) + ((l >> (n - 2)) & 3), l & ((1 << (n - 2)) - 1)};
}
Coded DistanceCode(int distance) {
  const int d = distance - 1;
  if (d < 4) return {d, 0};
  const int n = 31 - __builtin_clz(static_cast<unsigned>(d));
  return {2 * n + ((d >> (n - 1)) & 1), d & ((1 << (n - 1)) - 1)};
}

// ---- the matcher's tables, kept between streams

constexpr int kWindow = 32768, kMinMatch = 3, kMaxMatch = 258;
constexpr int kHashBits = 12;
constexpr int kChain = 8;         // candidates tried a position
constexpr int kGoodEnough = 64;   // a match this long is taken at once
constexpr int kInserted = 32;     // the places within a longer match are not looked up later
constexpr int kTooFar = 4096;     // a 3-byte match farther than this costs more than its literals

// A token: a literal byte, or (bit 31) a match: its length's code less 257
// (bits 23..27) and extra bits (18..22), its distance's code (13..17) and
// extra bits (0..12).
constexpr uint32_t kMatch = 0x80000000u;

struct Coder {
  // Positions in a count that runs on over all streams, so that no stream
  // clears the tables: an entry from before the stream's start is old.
  uint32_t head[1 << kHashBits] = {};
  uint32_t prev[kWindow] = {};
  uint32_t clock = 1;
  std::vector<uint32_t> tokens;
  Code lit, dist, length;
};

uint32_t Hash(const uint8_t* p) {
  const uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
  return (v * 2654435761u) >> (32 - kHashBits);
}
// The same from four bytes that may be read.
uint32_t Hash4(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);   // little-endian hosts
  return ((v & 0xFFFFFF) * 2654435761u) >> (32 - kHashBits);
}

// How far a and b agree, up to limit bytes.
int Agreeing(const uint8_t* a, const uint8_t* b, int limit) {
  int length = 0;
  for (; length + 8 <= limit; length += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + length, 8);
    std::memcpy(&y, b + length, 8);
    if (x != y) return length + __builtin_ctzll(x ^ y) / 8;   // little-endian hosts
  }
  while (length < limit && a[length] == b[length]) ++length;
  return length;
}

// The input as tokens, counting the codes they use and their extra bits.
uint64_t Match(Coder& c, const uint8_t* in, size_t n, uint32_t* litLen, uint32_t* dist) {
  if (c.clock > 0xC0000000u - n) {   // the count would run out: start afresh
    std::memset(c.head, 0, sizeof c.head);
    std::memset(c.prev, 0, sizeof c.prev);
    c.clock = 1;
  }
  const uint32_t start = c.clock;
  c.clock += static_cast<uint32_t>(n) + kWindow;
  c.tokens.clear();
  uint64_t extraBits = 0;
  size_t at = 0;
  while (at < n) {
    int bestLength = 0, bestDistance = 0;
    if (at + kMinMatch <= n) {
      const uint32_t h = at + 4 <= n ? Hash4(in + at) : Hash(in + at);
      uint32_t candidate = c.head[h];
      const int limit = static_cast<int>(std::min<size_t>(kMaxMatch, n - at));
      for (int tries = 0; tries < kChain && candidate >= start; ++tries) {
        const size_t from = candidate - start;
        if (at - from > kWindow) break;
        if (in[from + bestLength] == in[at + bestLength]) {
          const int length = Agreeing(in + from, in + at, limit);
          if (length > bestLength) {
            bestLength = length;
            bestDistance = static_cast<int>(at - from);
            if (length >= kGoodEnough || length == limit) break;
          }
        }
        const uint32_t older = c.prev[from & (kWindow - 1)];
        if (older >= candidate) break;
        candidate = older;
      }
      c.prev[at & (kWindow - 1)] = c.head[h];
      c.head[h] = start + static_cast<uint32_t>(at);
    }
    if (bestLength > kMinMatch || (bestLength == kMinMatch && bestDistance <= kTooFar)) {
      const Coded l = LengthCode(bestLength), d = DistanceCode(bestDistance);
      c.tokens.push_back(kMatch | static_cast<uint32_t>(l.code) << 23 | static_cast<uint32_t>(l.extra) << 18 |
                         static_cast<uint32_t>(d.code) << 13 | static_cast<uint32_t>(d.extra));
      ++litLen[257 + l.code];
      ++dist[d.code];
      extraBits += kLengthExtraBits[l.code] + kDistExtraBits[d.code];
      const size_t end = bestLength > kInserted ? at + 1 : std::min(at + static_cast<size_t>(bestLength), n - kMinMatch + 1);
      for (size_t k = at + 1; k < end; ++k) {
        const uint32_t h = k + 4 <= n ? Hash4(in + k) : Hash(in + k);
        c.prev[k & (kWindow - 1)] = c.head[h];
        c.head[h] = start + static_cast<uint32_t>(k);
      }
      at += static_cast<size_t>(bestLength);
    } else {
      c.tokens.push_back(in[at]);
      ++litLen[in[at]];
      ++at;
    }
  }
  ++litLen[kEndOfBlock];
  return extraBits;
}

// ---- writing bits

struct BitWriter {
  uint8_t* out;
  uint64_t bits = 0;
  int count = 0;
  void Put(uint32_t value, int length) {   // up to 32 bits
    bits |= static_cast<uint64_t>(value) << count;
    count += length;
    if (count >= 32) {
      const uint32_t word = static_cast<uint32_t>(bits);
      std::memcpy(out, &word, 4);   // little-endian hosts
      out += 4;
      bits >>= 32;
      count -= 32;
    }
  }
  void Flush() {   // to a whole byte
    while (count > 0) {
      *out++ = static_cast<uint8_t>(bits);
      bits >>= 8;
      count -= 8;
    }
    count = 0;
    bits = 0;
  }
};

void PutTokens(BitWriter& w, const std::vector<uint32_t>& tokens, const uint16_t* litCodes, const uint8_t* litLengths,
               const uint16_t* distCodes, const uint8_t* distLengths) {
  for (const uint32_t t : tokens) {
    if (!(t & kMatch)) {
      w.Put(litCodes[t], litLengths[t]);
      continue;
    }
    const uint32_t l = (t >> 23) & 31, d = (t >> 13) & 31;
    w.Put(litCodes[257 + l] | ((t >> 18) & 31) << litLengths[257 + l], litLengths[257 + l] + kLengthExtraBits[l]);
    w.Put(distCodes[d] | (t & 8191) << distLengths[d], distLengths[d] + kDistExtraBits[d]);
  }
  w.Put(litCodes[kEndOfBlock], litLengths[kEndOfBlock]);
}

// The code lengths of a dynamic block's code, run-length coded as symbols
// of the length code (a symbol in the low byte, its extra bits' value
// above), from the code's used symbols: the others are runs of zeros.
void RunLengths(const Code& code, int n, std::vector<uint16_t>& out, uint32_t* freq) {
  auto zeros = [&](int run) {
    while (run >= 11) {
      const int r = std::min(run, 138);
      out.push_back(static_cast<uint16_t>(18 | (r - 11) << 8));
      ++freq[18];
      run -= r;
    }
    if (run >= 3) {
      out.push_back(static_cast<uint16_t>(17 | (run - 3) << 8));
      ++freq[17];
      run = 0;
    }
    for (; run > 0; --run) {
      out.push_back(0);
      ++freq[0];
    }
  };
  int s = 0;
  for (int i = 0; i < code.usedCount && code.used[i] < n;) {
    zeros(code.used[i] - s);
    s = code.used[i];
    const uint8_t l = code.lengths[s];
    int run = 1;
    while (i + run < code.usedCount && code.used[i + run] == s + run && s + run < n && code.lengths[s + run] == l) ++run;
    i += run;
    s += run;
    out.push_back(l);
    ++freq[l];
    --run;
    while (run >= 3) {
      const int r = std::min(run, 6);
      out.push_back(static_cast<uint16_t>(16 | (r - 3) << 8));
      ++freq[16];
      run -= r;
    }
    for (; run > 0; --run) {
      out.push_back(l);
      ++freq[l];
    }
  }
  zeros(n - s);
}

constexpr uint8_t kLengthOrder[kLengthCodes] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The input as a zlib stream (header, one deflate block or stored blocks, Adler-32).
uint32_t ZlibStream(Coder& c, const uint8_t* in, size_t n, std::vector<uint8_t>& out) {
  uint32_t litLen[kLitLenCodes] = {}, dist[kDistCodes] = {};
  const uint64_t extra = Match(c, in, n, litLen, dist);

  // The block's own codes and what they cost with their description.
  Code& lit = c.lit;
  Code& distance = c.dist;
  Code& length = c.length;
  MakeCode(litLen, kLitLenCodes, 15, lit);
  MakeCode(dist, kDistCodes, 15, distance);
  const int litCount = std::max(257, lit.used[lit.usedCount - 1] + 1);
  const int distCount = distance.used[distance.usedCount - 1] + 1;
  std::vector<uint16_t> runs;
  runs.reserve(kLitLenCodes + kDistCodes);
  uint32_t lengthFreq[kLengthCodes] = {};
  RunLengths(lit, litCount, runs, lengthFreq);
  RunLengths(distance, distCount, runs, lengthFreq);
  MakeCode(lengthFreq, kLengthCodes, 7, length);
  int lengthCount = kLengthCodes;
  while (lengthCount > 4 && length.lengths[kLengthOrder[lengthCount - 1]] == 0) --lengthCount;
  uint64_t dynamicBits = 3 + 5 + 5 + 4 + 3 * static_cast<uint64_t>(lengthCount) + extra;
  for (const uint16_t r : runs) {
    const int s = r & 0xFF;
    dynamicBits += length.lengths[s] + (s == 16 ? 2 : s == 17 ? 3 : s == 18 ? 7 : 0);
  }
  const FixedCodes& f = Fixed();
  uint64_t fixedBits = 3 + extra;
  for (int i = 0; i < lit.usedCount; ++i) {
    const int s = lit.used[i];
    dynamicBits += static_cast<uint64_t>(litLen[s]) * lit.lengths[s];
    fixedBits += static_cast<uint64_t>(litLen[s]) * f.litLengths[s];
  }
  for (int i = 0; i < distance.usedCount; ++i) {
    const int s = distance.used[i];
    dynamicBits += static_cast<uint64_t>(dist[s]) * distance.lengths[s];
    fixedBits += static_cast<uint64_t>(dist[s]) * 5;
  }
  const size_t storedBlocks = n == 0 ? 1 : (n + 65534) / 65535;
  const uint64_t storedBits = 8 * (static_cast<uint64_t>(n) + 5 * storedBlocks);

  const uint64_t bestBits = std::min({storedBits, fixedBits, dynamicBits});
  out.resize(2 + static_cast<size_t>(std::max(storedBits, bestBits + 7) / 8) + 16);
  out[0] = 0x78;   // deflate, a 32 KB window
  out[1] = 0x01;   // the fastest kind; the header's check
  BitWriter w{out.data() + 2};
  if (storedBits <= std::min(fixedBits, dynamicBits) + 7) {
    size_t done = 0;
    for (size_t b = 0; b < storedBlocks; ++b) {
      const size_t part = std::min<size_t>(65535, n - done);
      w.Put(b + 1 == storedBlocks ? 1 : 0, 3);
      w.Flush();
      const uint8_t sizes[4] = {static_cast<uint8_t>(part), static_cast<uint8_t>(part >> 8),
                                static_cast<uint8_t>(~part), static_cast<uint8_t>(~part >> 8)};
      std::memcpy(w.out, sizes, 4);
      if (part) std::memcpy(w.out + 4, in + done, part);
      w.out += 4 + part;
      done += part;
    }
  } else if (fixedBits <= dynamicBits) {
    w.Put(1 | 1 << 1, 3);   // the last block, fixed codes
    PutTokens(w, c.tokens, f.litCodes, f.litLengths, f.distCodes, f.distLengths);
    w.Flush();
  } else {
    w.Put(1 | 2 << 1, 3);   // the last block, codes of its own
    w.Put(static_cast<uint32_t>(litCount - 257), 5);
    w.Put(static_cast<uint32_t>(distCount - 1), 5);
    w.Put(static_cast<uint32_t>(lengthCount - 4), 4);
    for (int i = 0; i < lengthCount; ++i) w.Put(length.lengths[kLengthOrder[i]], 3);
    for (const uint16_t r : runs) {
      const int s = r & 0xFF;
      w.Put(length.codes[s], length.lengths[s]);
      if (s >= 16) w.Put(static_cast<uint32_t>(r >> 8), s == 16 ? 2 : s == 17 ? 3 : 7);
    }
    PutTokens(w, c.tokens, lit.codes, lit.lengths, distance.codes, distance.lengths);
    w.Flush();
  }
  const uint32_t check = static_cast<uint32_t>(adler32(1, in, static_cast<uInt>(n)));
  const uint8_t checkBytes[4] = {static_cast<uint8_t>(check >> 24), static_cast<uint8_t>(check >> 16),
                                 static_cast<uint8_t>(check >> 8), static_cast<uint8_t>(check)};
  std::memcpy(w.out, checkBytes, 4);
  w.out += 4;
  out.resize(static_cast<size_t>(w.out - out.data()));
  return check;
}

// ---- the streams

// One of our streams: what came before its end, then the whole zlib stream
// as it is handed out.
struct PageStream {
  std::vector<uint8_t> input, output;
  size_t given = 0;
  bool made = false;
  PageStream* nextFree = nullptr;
};

struct Streams {
  Coder coder;
  PageStream* free = nullptr;
  ~Streams() {
    while (free) {
      PageStream* s = free;
      free = s->nextFree;
      delete s;
    }
  }
};
thread_local Streams streams;

// Our streams' allocators: set to mark them, never called.
voidpf NoAlloc(voidpf, uInt, uInt) { return Z_NULL; }
void NoFree(voidpf, voidpf) {}

bool Ours(z_streamp stream) { return stream && stream->zalloc == NoAlloc && stream->opaque; }

template <typename F>
F Zlib(const char* name) {
  void* f = dlsym(RTLD_NEXT, name);
  F call = nullptr;
  std::memcpy(&call, &f, sizeof call);
  return call;
}

}  // namespace

extern "C" int deflateInit_(z_streamp stream, int level, const char* version, int streamSize) {
  if (stream && level == Z_DEFAULT_COMPRESSION && !stream->zalloc && !stream->zfree && version &&
      version[0] == ZLIB_VERSION[0] && streamSize == static_cast<int>(sizeof(z_stream))) {
    PageStream* s = streams.free;
    if (s) streams.free = s->nextFree;
    else s = new PageStream;
    s->input.clear();
    s->output.clear();
    s->given = 0;
    s->made = false;
    stream->zalloc = NoAlloc;
    stream->zfree = NoFree;
    stream->opaque = s;
    stream->state = Z_NULL;
    stream->total_in = stream->total_out = 0;
    stream->msg = Z_NULL;
    stream->adler = 1;
    stream->data_type = Z_UNKNOWN;
    return Z_OK;
  }
  if (level == Z_DEFAULT_COMPRESSION) level = Z_BEST_SPEED;
  return deflateInit2_(stream, level, Z_DEFLATED, MAX_WBITS, 4, Z_DEFAULT_STRATEGY, version, streamSize);
}

extern "C" int deflate(z_streamp stream, int flush) {
  if (!Ours(stream)) {
    static const auto zlib = Zlib<int (*)(z_streamp, int)>("deflate");
    return zlib ? zlib(stream, flush) : Z_STREAM_ERROR;
  }
  auto* s = static_cast<PageStream*>(stream->opaque);
  if (stream->avail_in != 0 && !stream->next_in) return Z_STREAM_ERROR;
  if (!s->made) {
    if (flush != Z_NO_FLUSH && flush != Z_FINISH) return Z_STREAM_ERROR;
    const uInt n = stream->avail_in;
    if (flush == Z_NO_FLUSH || !s->input.empty()) s->input.insert(s->input.end(), stream->next_in, stream->next_in + n);
    const uint8_t* whole = s->input.empty() ? stream->next_in : s->input.data();
    const size_t size = s->input.empty() ? n : s->input.size();
    if (flush == Z_FINISH) {
      stream->adler = ZlibStream(streams.coder, whole, size, s->output);
      s->made = true;
    }
    stream->next_in += n;
    stream->avail_in = 0;
    stream->total_in += n;
    if (!s->made) return n ? Z_OK : Z_BUF_ERROR;
  } else if (stream->avail_in != 0 || flush != Z_FINISH) {
    return Z_STREAM_ERROR;   // nothing may follow the end
  }
  if (stream->avail_out == 0 || !stream->next_out) return s->given < s->output.size() ? Z_BUF_ERROR : Z_STREAM_END;
  const size_t part = std::min<size_t>(stream->avail_out, s->output.size() - s->given);
  std::memcpy(stream->next_out, s->output.data() + s->given, part);
  s->given += part;
  stream->next_out += part;
  stream->avail_out -= static_cast<uInt>(part);
  stream->total_out += part;
  return s->given == s->output.size() ? Z_STREAM_END : Z_OK;
}

extern "C" int deflateEnd(z_streamp stream) {
  if (!Ours(stream)) {
    static const auto zlib = Zlib<int (*)(z_streamp)>("deflateEnd");
    return zlib ? zlib(stream) : Z_STREAM_ERROR;
  }
  auto* s = static_cast<PageStream*>(stream->opaque);
  const bool whole = s->made && s->given == s->output.size();
  // A very large stream's buffers are not worth keeping.
  if (s->input.capacity() > (size_t(1) << 20) || s->output.capacity() > (size_t(1) << 20)) {
    delete s;
  } else {
    s->nextFree = streams.free;
    streams.free = s;
  }
  stream->opaque = Z_NULL;
  stream->zalloc = Z_NULL;
  stream->zfree = Z_NULL;
  return whole ? Z_OK : Z_DATA_ERROR;
}

void VectorDeflateLinked() {}
