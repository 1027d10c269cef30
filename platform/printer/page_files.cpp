// The PCL interpreter's finished pages as files: one 1-bit PNG file per
// page, or one PDF with a 300-dot image mask per page.
//
// Contents: file replacement; PNG; PDF; page files (pclrender); the
// printer's session of pages.
//
// Both kinds are made for speed, since a 300-dot page is a million bytes
// that are nearly all blank: the rows, Up-filtered, coded by our own
// run-only deflate (libpng and zlib's deflate took several times as long),
// once for both: a PNG's rows of a two-colour palette (the page's bits as
// they are), and a PDF image's rows behind PDF's PNG predictor
// (/FlateDecode with /Predictor 12). The PDF is our own few objects: cairo
// deflates images at its fixed default level, several times slower, and
// cannot take a page coded once and kept.
//
// The browser's build (KIRV_WEB) has neither libpng nor zlib: it writes no
// PNG pages, and its PDF images are run-length coded alone.
#include "platform/printer/page_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef KIRV_WEB
#include <zlib.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// ---- Replacing a file ------------------------------------------------------------

// A page file is written beside its old self under a hidden name and then
// renamed over it, so a writer that dies midway leaves the previous file
// whole. The name is the one a save's temporary file has, so a later save
// into the directory clears what a killed writer left. A target that is not
// a regular file (a FIFO, a device) is written as it is.
constexpr char kTemporaryPrefix[] = ".kirv-save-";

int WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    done += size_t(n);
  }
  return 0;
}

// "cannot create PATH: reason" or "cannot write PATH: reason" in `error`.
bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  std::string host = path;
  struct stat st;
  if (lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(host.c_str(), resolved) != nullptr) host = resolved;
  }
  const bool exists = stat(host.c_str(), &st) == 0;
  auto inPlace = [&] {
    int fd = open(host.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      error = "cannot create " + path + ": " + std::strerror(errno);
      return false;
    }
    int e = WriteAll(fd, bytes);
    if (close(fd) != 0 && e == 0) e = errno;
    if (e != 0) error = "cannot write " + path + ": " + std::strerror(e);
    return e == 0;
  };
  if (exists && !S_ISREG(st.st_mode)) return inPlace();
  size_t slash = host.rfind('/');
  std::string temp = (slash == std::string::npos ? std::string() : host.substr(0, slash + 1)) + kTemporaryPrefix + "XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    // A file that may be written in a directory that takes no new file is
    // written as it is, as it always was.
    if (exists && (errno == EACCES || errno == EROFS || errno == EPERM)) return inPlace();
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  mode_t mode;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  int e = WriteAll(fd, bytes);
  if (e == 0 && fchmod(fd, mode) != 0) e = errno;
  if (close(fd) != 0 && e == 0) e = errno;
  if (e == 0 && rename(temp.c_str(), host.c_str()) != 0) e = errno;
  if (e != 0) {
    unlink(temp.c_str());
    error = "cannot write " + path + ": " + std::strerror(e);
    return false;
  }
  return true;
}

// ---- PNG ---------------------------------------------------------------------------

#ifndef KIRV_WEB
// The page's rows go to our own deflate, not zlib's: a 300-dot page is a
// million bytes, and zlib's per-byte work on them was most of a png: print.
// The rows are Up-filtered (a row like the one above becomes zeros) and
// coded with the fixed codes, each byte a literal or part of a run of the
// byte before it (distance 1), a run of blank bytes found a word at a time.
struct LengthCode {
  uint16_t symbol;
  uint8_t extraBits, extra;
};

struct FixedCodes {
  uint16_t code[288];   // bit-reversed, as deflate's bit order sends them
  uint8_t bits[288];
  LengthCode length[259];
};

uint16_t Reversed(int code, int bits) {
  int r = 0;
  for (int i = 0; i < bits; ++i) r = (r << 1) | ((code >> i) & 1);
  return static_cast<uint16_t>(r);
}

const FixedCodes& Codes() {
  static const FixedCodes codes = [] {
    FixedCodes f{};
    for (int s = 0; s < 288; ++s) {
      int code = s < 144 ? 0x30 + s : s < 256 ? 0x190 + (s - 144) : s < 280 ? s - 256 : 0xC0 + (s - 280);
      int bits = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
      f.code[s] = Reversed(code, bits);
      f.bits[s] = static_cast<uint8_t>(bits);
    }
    static const uint16_t base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const uint8_t extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    for (int i = 0; i < 29; ++i)
      for (int n = base[i]; n < (i == 28 ? 259 : base[i + 1]); ++n)
        f.length[n] = {static_cast<uint16_t>(257 + i), extra[i], static_cast<uint8_t>(n - base[i])};
    return f;
  }();
  return codes;
}

// Bits go out a 32-bit word at a time through a small stage of our own,
// which reaches the vector a few kilobytes at a time.
struct BitOutput {
  std::vector<uint8_t>* out;
  uint64_t bits = 0;
  int count = 0;
  size_t staged = 0;
  uint8_t stage[4096];
  void Put(uint32_t value, int n) {
    bits |= uint64_t(value) << count;
    count += n;
    if (count >= 32) {
      uint8_t* at = stage + staged;
      at[0] = uint8_t(bits);
      at[1] = uint8_t(bits >> 8);
      at[2] = uint8_t(bits >> 16);
      at[3] = uint8_t(bits >> 24);
      staged += 4;
      bits >>= 32;
      count -= 32;
      if (staged == sizeof stage) Spill();
    }
  }
  void Spill() {
    out->insert(out->end(), stage, stage + staged);
    staged = 0;
  }
  void Finish() {
    Spill();
    for (; count > 0; count -= 8, bits >>= 8) out->push_back(uint8_t(bits));
    count = 0;
  }
};

// The coder takes the filtered rows as they come, so no copy of the page
// is made. Each byte is a literal, or part of a run of the byte before it
// (distance 1) once three or more follow it; a run is sent when it ends or
// reaches deflate's longest, 258.
struct RunCoder {
  const FixedCodes& t = Codes();
  BitOutput b;
  int before = -1;          // the byte before, none at the start
  size_t run = 0;           // bytes equal to `before` not yet sent
  // The stream's Adler-32 sum, kept token by token: a run of n bytes v adds
  // n * v to `a` and n * a + v * n * (n + 1) / 2 to `sum`.
  static constexpr uint64_t kBase = 65521;
  uint64_t a = 1, sum = 0;

  // Reduced at each row: a row's tokens are far from overflowing them.
  void Reduce() {
    a %= kBase;
    sum %= kBase;
  }
  void Literal(uint8_t v) {
    b.Put(t.code[v], t.bits[v]);
    a += v;
    sum += a;
  }
  void Run(size_t n) {
    const LengthCode& l = t.length[n];
    b.Put(t.code[l.symbol], t.bits[l.symbol]);
    if (l.extraBits) b.Put(l.extra, l.extraBits);
    b.Put(0, 5);   // distance 1
    const uint64_t v = static_cast<uint64_t>(before);
    sum += n * a + v * n * (n + 1) / 2;
    a += n * v;
  }
  void LongRuns() {
    for (; run >= 258; run -= 258) Run(258);
  }
  // The run so far: a run token when it is three or more, else literals.
  void EndRun() {
    if (run >= 3) {
      Run(run);
    } else {
      for (; run > 0; --run) Literal(static_cast<uint8_t>(before));
    }
    run = 0;
  }
  void Byte(uint8_t v) {
    if (v == before) {
      ++run;
      LongRuns();
      return;
    }
    EndRun();
    Literal(v);
    before = v;
  }
  void Bytes(const uint8_t* p, size_t n) {
    size_t i = 0;
    while (i < n) {
      if (p[i] != before) {
        EndRun();
        Literal(p[i]);
        before = p[i++];
        continue;
      }
      // Runs (of blank bytes mostly) are found a word at a time, the
      // first other byte by its place in the word (the low byte first).
      static_assert(std::endian::native == std::endian::little);
      size_t j = i + 1;
      const uint64_t pattern = 0x0101010101010101ull * static_cast<uint8_t>(before);
      for (uint64_t w; j + 8 <= n; j += 8) {
        std::memcpy(&w, p + j, 8);
        if (w != pattern) {
          j += static_cast<size_t>(std::countr_zero(w ^ pattern)) >> 3;
          goto found;
        }
      }
      while (j < n && p[j] == before) ++j;
    found:
      run += j - i;
      LongRuns();
      i = j;
    }
  }
  void Zeros(size_t n) {
    if (n == 0) return;
    if (before != 0) {
      Byte(0);
      --n;
    }
    run += n;
    LongRuns();
  }
};

// Sixteen bytes at a time, each on its own (no carries between them).
typedef uint8_t Bytes16 __attribute__((vector_size(16)));

// The page's rows as a zlib stream appended to `out`, each row led by its
// filter byte: `firstFilter` (None or Up, the same for a first row) for the
// first, Up for the others. A row like the one above is all zeros then,
// and is coded without being looked at twice.
void DeflatePageRows(const PclPage& page, uint8_t firstFilter, std::vector<uint8_t>& out) {
  out.push_back(0x78);   // deflate, 32K window; no dictionary
  out.push_back(0x01);
  RunCoder c;
  c.b.out = &out;
  c.b.Put(1, 1);   // the last block,
  c.b.Put(1, 2);   // fixed codes
  const size_t rowBytes = static_cast<size_t>(page.width + 7) / 8, stride = static_cast<size_t>(page.stride);
  std::vector<uint8_t> line(rowBytes);
  // A row never drawn on is read as a blank row of our own: the page's
  // memory there need not even be mapped.
  const std::vector<uint8_t> blank(rowBytes, 0);
  const bool marksKnown = page.rowsMarked.size() == static_cast<size_t>(page.height);
  const uint8_t* above = nullptr;
  for (int y = 0; y < page.height; ++y) {
    const uint8_t* r = !marksKnown || page.rowsMarked[static_cast<size_t>(y)]
                           ? page.bits.data() + static_cast<size_t>(y) * stride
                           : blank.data();
    c.Reduce();
    if (y == 0) {
      c.Byte(firstFilter);
      c.Bytes(r, rowBytes);
      above = r;
      continue;
    }
    c.Byte(2);   // Up
    const uint8_t* up = above;
    above = r;
    if (r == up || std::memcmp(r, up, rowBytes) == 0) {
      c.Zeros(rowBytes);
      continue;
    }
    size_t x = 0;
    for (Bytes16 p, q; x + 16 <= rowBytes; x += 16) {
      std::memcpy(&p, r + x, 16);
      std::memcpy(&q, up + x, 16);
      p -= q;
      std::memcpy(line.data() + x, &p, 16);
    }
    for (; x < rowBytes; ++x) line[x] = uint8_t(r[x] - up[x]);
    c.Bytes(line.data(), rowBytes);
  }
  c.EndRun();
  c.b.Put(c.t.code[256], c.t.bits[256]);
  c.b.Finish();
  const uint32_t adler = static_cast<uint32_t>((c.sum % RunCoder::kBase) << 16 | (c.a % RunCoder::kBase));
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(adler >> s));
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// A chunk whose data are the last `length` bytes of `out`, after its type.
void EndChunk(std::vector<uint8_t>& out, size_t typeAt) {
  const size_t length = out.size() - typeAt - 4;
  for (int k = 0; k < 4; ++k) out[typeAt - 4 + k] = uint8_t(length >> (24 - 8 * k));
  PutBigEndian(out, static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), out.data() + typeAt, static_cast<uInt>(length + 4))));
}

size_t BeginChunk(std::vector<uint8_t>& out, const char* type) {
  out.insert(out.end(), 4, 0);   // the length, once known
  out.insert(out.end(), type, type + 4);
  return out.size() - 4;
}

bool PageIsWhole(const PclPage& page, std::string& error) {
  if (page.width <= 0 || page.height <= 0 || page.stride < (page.width + 7) / 8 ||
      page.bits.size() < static_cast<size_t>(page.stride) * static_cast<size_t>(page.height)) {
    error = "empty page";
    return false;
  }
  return true;
}

// The page as a PNG file's bytes; false with the reason in `error`.
bool EncodePng(const PclPage& page, std::vector<uint8_t>& bytes, std::string& error) {
  bytes.clear();
  if (!PageIsWhole(page, error)) return false;
  bytes.reserve(size_t(1) << 17);
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  bytes.insert(bytes.end(), signature, signature + 8);
  size_t at = BeginChunk(bytes, "IHDR");
  PutBigEndian(bytes, static_cast<uint32_t>(page.width));
  PutBigEndian(bytes, static_cast<uint32_t>(page.height));
  // One bit a pixel, a palette; deflate, the five filters, not interlaced.
  const uint8_t form[5] = {1, 3, 0, 0, 0};
  bytes.insert(bytes.end(), form, form + 5);
  EndChunk(bytes, at);
  // Two colours, white and black: the page's bits are the pixels as they are.
  at = BeginChunk(bytes, "PLTE");
  const uint8_t colours[6] = {255, 255, 255, 0, 0, 0};
  bytes.insert(bytes.end(), colours, colours + 6);
  EndChunk(bytes, at);
  at = BeginChunk(bytes, "pHYs");
  PutBigEndian(bytes, 11811);   // 300 dots to the inch
  PutBigEndian(bytes, 11811);
  bytes.push_back(1);           // a metre
  EndChunk(bytes, at);
  at = BeginChunk(bytes, "IDAT");
  DeflatePageRows(page, 0, bytes);   // None for the first row
  EndChunk(bytes, at);
  at = BeginChunk(bytes, "IEND");
  EndChunk(bytes, at);
  return true;
}
#else
bool EncodePng(const PclPage&, std::vector<uint8_t>& bytes, std::string& error) {
  bytes.clear();
  error = "PNG pages are not written in the browser";
  return false;
}
#endif

// A page pattern has at most one conversion, %d with an optional 0 flag and
// width; "%%" is a percent sign. Returns false for anything else.
bool CheckPattern(const std::string& pattern, bool& hasNumber) {
  hasNumber = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    size_t j = i + 1;
    if (j < pattern.size() && pattern[j] == '%') { i = j; continue; }
    if (j < pattern.size() && pattern[j] == '0') ++j;
    size_t digits = 0;
    while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && digits < 2) { ++j; ++digits; }
    if (j >= pattern.size() || pattern[j] != 'd' || hasNumber) return false;
    hasNumber = true;
    i = j;
  }
  return true;
}

std::string PageFileName(const std::string& pattern, int page) {
  bool hasNumber = false;
  CheckPattern(pattern, hasNumber);
  std::string p = pattern;
  if (!hasNumber) {
    size_t slash = p.find_last_of('/');
    size_t dot = p.find_last_of('.');
    size_t at = (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? dot : p.size();
    std::string escaped;
    for (char c : p.substr(0, at)) { escaped += c; if (c == '%') escaped += '%'; }
    std::string rest;
    for (char c : p.substr(at)) { rest += c; if (c == '%') rest += '%'; }
    p = escaped + "-%02d" + rest;
  }
  std::string out;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] != '%') { out += p[i]; continue; }
    if (p[i + 1] == '%') { out += '%'; ++i; continue; }
    size_t j = i + 1;
    bool zero = p[j] == '0';
    if (zero) ++j;
    int width = 0;
    while (p[j] >= '0' && p[j] <= '9') width = width * 10 + (p[j++] - '0');
    std::string n = std::to_string(page);
    while (static_cast<int>(n.size()) < width) n.insert(n.begin(), zero ? '0' : ' ');
    out += n;
    i = j;   // at the 'd'
  }
  return out;
}

bool CheckPngTarget(const std::string& target, std::string& error) {
  bool hasNumber = false;
  if (!target.empty() && CheckPattern(target, hasNumber)) return true;
  error = "bad page file pattern \"" + target + "\" (one %d, %02d or the like at most)";
  return false;
}

// ---- PDF ---------------------------------------------------------------------------

// PDF's run-length code: a length byte n, then n + 1 bytes as they are
// (n < 128) or one byte to repeat 257 - n times (n > 128); 128 ends it.
void RunLengthCode(const uint8_t* p, size_t n, std::vector<uint8_t>& out) {
  size_t i = 0, literal = 0;   // bytes from `literal` to i not yet written
  auto flushLiteral = [&](size_t end) {
    while (literal < end) {
      size_t m = std::min<size_t>(end - literal, 128);
      out.push_back(static_cast<uint8_t>(m - 1));
      out.insert(out.end(), p + literal, p + literal + m);
      literal += m;
    }
  };
  while (i < n) {
    // Runs of blank (or full) bytes are most of a page: step over them a word at a time.
    size_t j = i + 1;
    uint64_t word;
    std::memset(&word, p[i], sizeof word);
    while (j + 8 <= n && std::memcmp(p + j, &word, 8) == 0) j += 8;
    while (j < n && p[j] == p[i]) ++j;
    if (j - i >= 3) {
      flushLiteral(i);
      for (size_t run = j - i; run > 0;) {
        size_t m = std::min<size_t>(run, 128);
        if (m == 1) {
          out.push_back(0);
          out.push_back(p[i]);
        } else {
          out.push_back(static_cast<uint8_t>(257 - m));
          out.push_back(p[i]);
        }
        run -= m;
      }
      literal = j;
    }
    i = j;
  }
  flushLiteral(n);
  out.push_back(128);
}

bool pdfImagesDeflated = true;

// The page's image stream (rows of the page's bits, 1 = black): the rows
// Up-filtered and deflated as a PNG's are, for PDF's PNG predictor; or, in
// the browser, run-length coded alone.
bool EncodePdfImage(const PclPage& page, std::vector<uint8_t>& stream, std::string& error) {
  stream.clear();
#ifndef KIRV_WEB
  if (pdfImagesDeflated) {
    if (!PageIsWhole(page, error)) return false;
    stream.reserve(size_t(1) << 17);
    DeflatePageRows(page, 2, stream);   // Up for the first row too: predictor 12 is Up throughout
    return true;
  }
#endif
  (void)error;
  stream.reserve(page.bits.size() / 4);
  RunLengthCode(page.bits.data(), page.bits.size(), stream);
  return true;
}

struct PdfPage {
  int width = 0, height = 0;          // dots
  std::vector<uint8_t> image;          // empty: a blank page
  bool deflated = true;                // the image's filters
};

std::string Points(int dots) {
  char s[32];
  std::snprintf(s, sizeof s, "%.6g", dots * 72.0 / 300.0);
  return s;
}

void Append(std::vector<uint8_t>& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

// The whole PDF: catalogue, page tree, and for each page its dictionary,
// its contents (the image over the whole page) and its image.
std::vector<uint8_t> PdfBytes(const std::vector<const PdfPage*>& pages) {
  std::vector<uint8_t> out;
  size_t size = 4096;
  for (const PdfPage* p : pages) size += p->image.size() + 512;
  out.reserve(size);
  std::vector<size_t> offsets(1, 0);
  auto object = [&](const std::string& text) {
    offsets.push_back(out.size());
    Append(out, std::to_string(offsets.size() - 1) + " 0 obj\n" + text);
  };
  Append(out, "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  object("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
  std::string kids;
  for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(3 + 3 * i) + " 0 R ";
  object("<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages.size()) + " >>\nendobj\n");
  for (size_t i = 0; i < pages.size(); ++i) {
    const PdfPage& p = *pages[i];
    const std::string w = Points(p.width), h = Points(p.height);
    const std::string contents = std::to_string(4 + 3 * i), image = std::to_string(5 + 3 * i);
    object("<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 " + w + " " + h + " ] /Resources << /XObject << /Im0 " +
           image + " 0 R >> >> /Contents " + contents + " 0 R >>\nendobj\n");
    const std::string draw = p.image.empty() ? "" : "q 0 g " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q\n";
    object("<< /Length " + std::to_string(draw.size()) + " >>\nstream\n" + draw + "endstream\nendobj\n");
    object("<< /Type /XObject /Subtype /Image /ImageMask true /Width " + std::to_string(p.width) + " /Height " +
           std::to_string(p.height) + " /BitsPerComponent 1 /Decode [ 1 0 ] /Interpolate false" +
           (p.image.empty() ? std::string()
            : p.deflated ? " /Filter /FlateDecode /DecodeParms << /Predictor 12 /Colors 1 /BitsPerComponent 1 /Columns " +
                               std::to_string(p.width) + " >>"
                         : std::string(" /Filter /RunLengthDecode")) + " /Length " +
           std::to_string(p.image.size()) + " >>\nstream\n");
    out.insert(out.end(), p.image.begin(), p.image.end());
    Append(out, "\nendstream\nendobj\n");
  }
  const size_t xref = out.size();
  Append(out, "xref\n0 " + std::to_string(offsets.size()) + "\n0000000000 65535 f \n");
  for (size_t i = 1; i < offsets.size(); ++i) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets[i]);
    Append(out, entry);
  }
  Append(out, "trailer\n<< /Size " + std::to_string(offsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
                  std::to_string(xref) + "\n%%EOF\n");
  return out;
}

// A PDF has at least one page: a stream without pages gives a blank one,
// US Letter across, as the editor prints.
const PdfPage kBlankPage{kPclPaperLength, kPclPaperWidth, {}};

bool WritePdf(const std::string& target, const std::vector<const PdfPage*>& pages, std::string& error) {
  std::vector<const PdfPage*> all = pages;
  if (all.empty()) all.push_back(&kBlankPage);
  return ReplaceFile(target, PdfBytes(all), error);
}

bool EncodePage(PageFileKind kind, const PclPage& page, PdfPage& encoded, std::string& error) {
  encoded.width = page.width;
  encoded.height = page.height;
#ifndef KIRV_WEB
  encoded.deflated = pdfImagesDeflated;
#else
  encoded.deflated = false;
#endif
  return kind == PageFileKind::Png ? EncodePng(page, encoded.image, error) : EncodePdfImage(page, encoded.image, error);
}

}  // namespace

void SetPdfImagesDeflated(bool deflated) { pdfImagesDeflated = deflated; }

// ---- Page files (pclrender) ------------------------------------------------------

struct PageFiles {
  PageFileKind kind = PageFileKind::Png;
  std::string target;
  std::vector<PdfPage> pdfPages;
};

namespace {

bool WritePage(void* context, const PclPage& page, int number, std::string& error) {
  PageFiles& f = *static_cast<PageFiles*>(context);
  PdfPage encoded;
  std::string problem;
  if (!EncodePage(f.kind, page, encoded, problem)) {
    error = "cannot write " + (f.kind == PageFileKind::Png ? PageFileName(f.target, number) : f.target) + ": " + problem;
    return false;
  }
  if (f.kind == PageFileKind::Png) return ReplaceFile(PageFileName(f.target, number), encoded.image, error);
  f.pdfPages.push_back(std::move(encoded));
  return true;
}

}  // namespace

PageFiles* PageFilesOpen(PageFileKind kind, const std::string& target, std::string& error) {
  if (kind == PageFileKind::Png && !CheckPngTarget(target, error)) return nullptr;
  if (kind == PageFileKind::Pdf && target.empty()) {
    error = "no PDF file named";
    return nullptr;
  }
  PageFiles* f = new PageFiles;
  f->kind = kind;
  f->target = target;
  return f;
}

PclPageWriter PageFilesWriter(PageFiles* files) {
  PclPageWriter w;
  w.context = files;
  w.page = WritePage;
  return w;
}

bool PageFilesClose(PageFiles* files, std::string& error) {
  bool ok = true;
  if (files->kind == PageFileKind::Pdf) {
    std::vector<const PdfPage*> pages;
    for (const PdfPage& p : files->pdfPages) pages.push_back(&p);
    ok = WritePdf(files->target, pages, error);
  }
  delete files;
  return ok;
}

namespace {

// Completes the output after the stream's end: the output's own failure
// comes before a page's and before a stream that overdrew.
bool Complete(PageFiles* files, PclRenderer* r, std::string& error) {
  std::string pclError;
  bool pclOk = PclFinish(r, pclError);
  if (!PageFilesClose(files, error)) return false;
  if (!pclOk) error = pclError;
  return pclOk;
}

}  // namespace

bool RenderPclToPageFiles(PageFileKind kind, const std::string& target, const uint8_t* bytes,
                          size_t count, std::string& error) {
  PageFiles* files = PageFilesOpen(kind, target, error);
  if (!files) return false;
  PclRenderer* r = PclOpen(PageFilesWriter(files));
  PclFeed(r, bytes, count);
  bool ok = Complete(files, r, error);
  PclFree(r);
  return ok;
}

bool RenderPclFile(const std::string& in, PageFileKind kind, const std::string& out,
                   PclFileRender& result, std::string& error) {
  result = PclFileRender();
  FILE* file = std::fopen(in.c_str(), "rb");
  if (!file) {
    error = "cannot open " + in + ": " + std::strerror(errno);
    return false;
  }
  PageFiles* files = PageFilesOpen(kind, out, error);
  if (!files) {
    std::fclose(file);
    return false;
  }
  PclRenderer* r = PclOpen(PageFilesWriter(files));
  std::vector<uint8_t> buffer(65536);
  size_t n, total = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
    PclFeed(r, buffer.data(), n);
    total += n;
  }
  bool ok = !std::ferror(file);
  if (!ok) error = "cannot read " + in + ": " + std::strerror(errno);
  std::fclose(file);
  std::string finishError;
  if (!Complete(files, r, finishError) && ok) {
    ok = false;
    error = finishError;
  }
  result.pages = PclPageCount(r);
  result.problems = PclProblems(r);
  result.problemCount = PclProblemCount(r);
  result.skippedCommands = PclSkippedCommands(r);
  if (ok && total == 0) {
    result.problems.insert(result.problems.begin(), "the input is empty");
    ++result.problemCount;
  }
  PclFree(r);
  return ok;
}

// ---- The printer's session of pages ------------------------------------------------

// Every page is coded once: a finished page when the interpreter ejects it,
// the page still in the printer when a write finds it changed (and kept, so
// that its ejection unchanged costs nothing). A write puts on disk only what
// the files do not show yet. Whether the page in the printer changed is
// told by the interpreter's count of its changes, not by a copy of the
// page: when the count moved, the page's new code is compared with the
// code kept, the same code being the same page.
struct PageSession {
  PageFileKind kind = PageFileKind::Pdf;
  std::string target;
  PclRenderer* pcl = nullptr;
  std::vector<PdfPage> pages;          // finished, coded
  std::vector<bool> pageOnDisk;        // png: its file shows it
  bool pdfCurrent = false;             // pdf: the file shows every page and the open one
  bool haveOpen = false;               // the page in the printer, as last coded:
  uint64_t openChanges = 0;            // PclOpenPageChanges then
  bool openLandscape = false;
  PdfPage openPage;
  bool openOnDisk = false;             // png: its file shows it
  std::string codingError;             // a page that could not be coded
};

namespace {

// Whether the page in the printer is the one last coded, by its count of
// changes alone.
bool OpenPageUnchanged(const PageSession& s, const PclPage& page) {
  return s.haveOpen && s.openLandscape == page.landscape && s.openChanges == PclOpenPageChanges(s.pcl);
}

// Whether a page coded now is the one last coded: drawn over as it was.
bool SameAsOpenPage(const PageSession& s, const PclPage& page, const PdfPage& coded) {
  return s.haveOpen && s.openLandscape == page.landscape && s.openPage.image == coded.image;
}

bool SessionPage(void* context, const PclPage& page, int, std::string& error) {
  PageSession& s = *static_cast<PageSession*>(context);
  PdfPage coded;
  const bool unchanged = OpenPageUnchanged(s, page);
  if (!unchanged && !EncodePage(s.kind, page, coded, error)) {
    s.codingError = error;
    return false;
  }
  if (unchanged || SameAsOpenPage(s, page, coded)) {
    // Ejected as the files already show it.
    s.pages.push_back(std::move(s.openPage));
    s.pageOnDisk.push_back(s.openOnDisk);
  } else {
    s.pages.push_back(std::move(coded));
    s.pageOnDisk.push_back(false);
    s.pdfCurrent = false;
  }
  s.haveOpen = false;
  s.openPage = PdfPage();
  s.openOnDisk = false;
  return true;
}

// The page in the printer, coded again when it changed since the last time.
bool CodeOpenPage(PageSession& s, std::string& error) {
  const PclPage* open = PclOpenPage(s.pcl);
  if (!open || OpenPageUnchanged(s, *open)) return true;
  PdfPage coded;
  if (!EncodePage(s.kind, *open, coded, error)) return false;
  if (SameAsOpenPage(s, *open, coded)) {
    s.openChanges = PclOpenPageChanges(s.pcl);
    return true;
  }
  s.haveOpen = true;
  s.openChanges = PclOpenPageChanges(s.pcl);
  s.openLandscape = open->landscape;
  s.openPage = std::move(coded);
  s.openOnDisk = false;
  s.pdfCurrent = false;
  return true;
}

bool WriteSession(PageSession& s, std::string& error) {
  std::string problem;
  if (!CodeOpenPage(s, problem)) {
    error = "cannot write " + (s.kind == PageFileKind::Png ? PageFileName(s.target, int(s.pages.size()) + 1) : s.target) +
            ": " + problem;
    return false;
  }
  if (!s.codingError.empty()) {
    error = "cannot write " + s.target + ": " + s.codingError;
    return false;
  }
  if (s.kind == PageFileKind::Png) {
    for (size_t i = 0; i < s.pages.size(); ++i) {
      if (s.pageOnDisk[i]) continue;
      if (!ReplaceFile(PageFileName(s.target, int(i) + 1), s.pages[i].image, error)) return false;
      s.pageOnDisk[i] = true;
      s.pages[i].image = std::vector<uint8_t>();   // on disk: not needed again
    }
    if (s.haveOpen && !s.openOnDisk) {
      if (!ReplaceFile(PageFileName(s.target, int(s.pages.size()) + 1), s.openPage.image, error)) return false;
      s.openOnDisk = true;
    }
  } else if (!s.pdfCurrent) {
    std::vector<const PdfPage*> pages;
    for (const PdfPage& p : s.pages) pages.push_back(&p);
    if (s.haveOpen) pages.push_back(&s.openPage);
    if (!WritePdf(s.target, pages, error)) return false;
    s.pdfCurrent = true;
  }
  if (PclOverdrawn(s.pcl)) {
    error = "the stream asks for far more drawing than its size allows; some of its marks were left out";
    return false;
  }
  return true;
}

}  // namespace

PageSession* PageSessionOpen(PageFileKind kind, const std::string& target, std::string& error) {
  if (kind == PageFileKind::Png && !CheckPngTarget(target, error)) return nullptr;
  if (kind == PageFileKind::Pdf && target.empty()) {
    error = "no PDF file named";
    return nullptr;
  }
  PageSession* s = new PageSession;
  s->kind = kind;
  s->target = target;
  PclPageWriter w;
  w.context = s;
  w.page = SessionPage;
  s->pcl = PclOpen(w);
  return s;
}

void PageSessionFeed(PageSession* s, const uint8_t* bytes, size_t count) { PclFeed(s->pcl, bytes, count); }

bool PageSessionChanged(PageSession* s) {
  if (!s->codingError.empty()) return true;
  std::string problem;
  if (!CodeOpenPage(*s, problem)) return true;   // the write reports it
  if (s->kind == PageFileKind::Pdf) return !s->pdfCurrent;
  for (bool onDisk : s->pageOnDisk)
    if (!onDisk) return true;
  return s->haveOpen && !s->openOnDisk;
}

bool PageSessionWrite(PageSession* s, std::string& error) { return WriteSession(*s, error); }

void PageSessionStartAfresh(PageSession* s) {
  if (PageSessionChanged(s)) return;
  s->pages.clear();
  s->pageOnDisk.clear();
  s->haveOpen = false;
  s->openPage = PdfPage();
  s->openOnDisk = false;
}

bool PageSessionClose(PageSession* s, std::string& error) {
  std::string ignored;
  PclFinish(s->pcl, ignored);   // a page with marks comes out; what went wrong is the write's to tell
  bool ok = !PageSessionChanged(s) || WriteSession(*s, error);
  PclFree(s->pcl);
  delete s;
  return ok;
}
