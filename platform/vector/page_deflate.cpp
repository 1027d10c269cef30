// cairo deflates a PDF's streams at zlib's default level, and for our pages
// of short path commands that took a third of the time of a PDF. This
// deflateInit_ (what zlib's deflateInit expands to, and what cairo calls)
// takes the place of zlib's for the whole program and starts a stream at
// the default level at the fastest instead: the same kind of stream, read
// by every reader, a little larger. Any other level is kept. Whoever wants
// the default level asks deflateInit2_ for it (libpng does, and zlib's own
// compress2 does not come here).
//
// A PDF has a stream for each glyph as well, a few hundred bytes each, and
// zlib clears its hash table for every stream it starts: at memory level 4
// (a table of 4096 entries instead of 32768) starting one costs an eighth,
// and our short commands compress as well.
//
// Each stream takes some 140 KB from zlib and gives it back at its end; at
// the top of the heap the C library hands that back to the system and asks
// for it again with the next glyph, two system calls and fresh zeroed pages
// a glyph: a fifth of a PDF's time. The blocks of a finished stream are
// kept for the next one instead.
#include <zlib.h>

#include <cstdlib>

#include "platform/vector/number_format.h"

namespace {

// Blocks of finished streams, by size: a stream asks for the same five
// sizes every time.
struct KeptBlock {
  size_t size = 0;
  void* block = nullptr;
};
struct KeptBlocks {
  KeptBlock kept[8];
  ~KeptBlocks() {
    for (KeptBlock& k : kept) std::free(k.block);
  }
};
thread_local KeptBlocks keptBlocks;

// Every block starts with its size, for the free that names only the block.
constexpr size_t kHeader = 16;

voidpf TakeBlock(voidpf, uInt items, uInt size) {
  const size_t bytes = static_cast<size_t>(items) * size;
  for (KeptBlock& k : keptBlocks.kept) {
    if (k.block && k.size == bytes) {
      void* block = k.block;
      k.block = nullptr;
      return static_cast<char*>(block) + kHeader;
    }
  }
  void* block = std::malloc(bytes + kHeader);
  if (!block) return Z_NULL;
  *static_cast<size_t*>(block) = bytes;
  return static_cast<char*>(block) + kHeader;
}

void KeepBlock(voidpf, voidpf address) {
  if (!address) return;
  void* block = static_cast<char*>(address) - kHeader;
  const size_t bytes = *static_cast<size_t*>(block);
  for (KeptBlock& k : keptBlocks.kept) {
    if (!k.block) {
      k.size = bytes;
      k.block = block;
      return;
    }
  }
  std::free(block);
}

}  // namespace

extern "C" int deflateInit_(z_streamp stream, int level, const char* version, int streamSize) {
  if (level == Z_DEFAULT_COMPRESSION) level = Z_BEST_SPEED;
  if (stream && !stream->zalloc && !stream->zfree) {
    stream->zalloc = TakeBlock;
    stream->zfree = KeepBlock;
  }
  return deflateInit2_(stream, level, Z_DEFLATED, MAX_WBITS, 4, Z_DEFAULT_STRATEGY, version, streamSize);
}

void VectorDeflateLinked() {}
