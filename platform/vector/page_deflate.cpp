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
#include <zlib.h>

#include "platform/vector/number_format.h"

extern "C" int deflateInit_(z_streamp stream, int level, const char* version, int streamSize) {
  if (level == Z_DEFAULT_COMPRESSION) level = Z_BEST_SPEED;
  return deflateInit2_(stream, level, Z_DEFLATED, MAX_WBITS, 4, Z_DEFAULT_STRATEGY, version, streamSize);
}

void VectorDeflateLinked() {}
