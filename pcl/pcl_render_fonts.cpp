// Fonts of the PCL interpreter: soft-font download (bitmap font headers of
// format 0 and 20, character descriptors of format 4, classes 1 and 2),
// font control, selection by ID and by characteristics, and the printing of
// one character at the cursor.
//
// A bitmap character arrives in the physical orientation of its font: its
// rows run along the raster scan and its offsets are measured on the paper.
// Like the PCL 5 LaserJets, the interpreter turns a font of any orientation
// to the orientation of the page, so a landscape font prints upright on a
// landscape page and a portrait font too.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include "platform/graphics/graphics.h"
#include "pcl/pcl_render_state.h"

namespace {

int U16(const uint8_t* d) { return d[0] << 8 | d[1]; }

// The dots set, eight bytes at a time: the target machine has no popcount
// instruction, and the library's is a call for every byte.
int64_t InkOf(const uint8_t* bytes, size_t count) {
  auto ones = [](uint64_t v) {
    v -= (v >> 1) & 0x5555555555555555ull;
    v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int64_t>((v * 0x0101010101010101ull) >> 56);
  };
  int64_t n = 0;
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    n += ones(word);
  }
  for (; i < count; ++i) n += ones(bytes[i]);
  return n;
}
int S16(const uint8_t* d) { return static_cast<int16_t>(static_cast<uint16_t>(d[0] << 8 | d[1])); }

PclFont* FindFont(PclRenderer& r, int id) {
  for (PclFont* f : r.softFonts) {
    if (f && f->id == id) return f;
  }
  return nullptr;
}

void DropGlyph(PclRenderer& r, PclFont& f, PclGlyph& g) {
  int64_t n = static_cast<int64_t>(g.bits.size());
  f.bytes -= n;
  r.fontBytes -= n;
  g = PclGlyph();
  if (r.lastGlyph == &g) r.lastGlyph = nullptr;
}

void DeleteFont(PclRenderer& r, int slot) {
  PclFont* f = r.softFonts[slot];
  if (!f) return;
  for (PclGlyph& g : f->glyphs) {
    if (r.lastGlyph == &g) r.lastGlyph = nullptr;
  }
  r.fontBytes -= f->bytes;
  delete f;
  r.softFonts[slot] = nullptr;
  ++r.fontsChanged;
}

// Bitmaps of class 2: per row a repeat count, then alternating runs of white
// and black dots (white first) until the row is full.
void Decompress(const uint8_t* in, int n, int width, int height, std::vector<uint8_t>& out) {
  int stride = (width + 7) / 8;
  out.assign(static_cast<size_t>(stride) * height, 0);
  int row = 0, i = 0;
  while (row < height && i < n) {
    int repeat = in[i++];
    int x = 0;
    bool black = false;
    std::vector<uint8_t> line(static_cast<size_t>(stride), 0);
    while (x < width && i < n) {
      int run = in[i++];
      if (black) {
        for (int k = 0; k < run && x + k < width; ++k) line[(x + k) >> 3] |= 0x80 >> ((x + k) & 7);
      }
      x += run;
      black = !black;
    }
    for (int k = 0; k <= repeat && row < height; ++k, ++row) {
      std::copy(line.begin(), line.end(), out.begin() + static_cast<long>(row) * stride);
    }
  }
}

bool SameRequest(const PclFontRequest& a, const PclFontRequest& b) {
  return a.symbolSet == b.symbolSet && a.spacing == b.spacing && a.pitch == b.pitch && a.height == b.height &&
         a.style == b.style && a.weight == b.weight && a.typeface == b.typeface && a.selectedId == b.selectedId;
}

const PclFont& ChooseFont(PclRenderer& r);

// The font chosen by the request in force; the same request over the same
// soft fonts chooses the same font, so the last choice stands until either
// changes.
const PclFont& CurrentFont(PclRenderer& r) {
  const PclFontRequest& q = r.secondaryActive ? r.secondary : r.primary;
  if (r.chosenFont == nullptr || r.chosenAt != r.fontsChanged || r.chosenSecondary != r.secondaryActive ||
      !SameRequest(r.chosenFor, q)) {
    r.chosenFont = &ChooseFont(r);
    r.chosenFor = q;
    r.chosenSecondary = r.secondaryActive;
    r.chosenAt = r.fontsChanged;
  }
  return *r.chosenFont;
}

const PclFont& ChooseFont(PclRenderer& r) {
  const PclFontRequest& q = r.secondaryActive ? r.secondary : r.primary;
  if (q.selectedId >= 0) {
    if (const PclFont* f = FindFont(r, q.selectedId)) return *f;
  }
  // Selection by characteristics in PCL's order of priority: symbol set,
  // spacing, pitch, height, style, weight, typeface; a soft font before the
  // built-in one, then the lowest ID.
  const PclFont* best = r.builtin;
  double bestScore[8] = {};
  bool haveBest = false;
  auto consider = [&](const PclFont* f) {
    double pitch = f->pitchQuarterDots > 0 ? 1200.0 / f->pitchQuarterDots : 0;
    double height = f->heightQuarterDots * 72.0 / 1200.0;
    double s[8] = {
        f->symbolSet == q.symbolSet ? 0.0 : 1.0,
        f->spacing == q.spacing ? 0.0 : 1.0,
        q.spacing == 0 ? std::fabs(pitch - q.pitch) : 0.0,
        std::fabs(height - q.height) <= 0.25 ? 0.0 : std::fabs(height - q.height),
        f->style == q.style ? 0.0 : 1.0,
        std::fabs(static_cast<double>(f->weight - q.weight)),
        f->typeface == q.typeface ? 0.0 : 1.0,
        f->id < 0 ? 1e9 : static_cast<double>(f->id),
    };
    if (haveBest && !std::lexicographical_compare(s, s + 8, bestScore, bestScore + 8)) return;
    std::copy(s, s + 8, bestScore);
    best = f;
    haveBest = true;
  };
  for (const PclFont* f : r.softFonts) {
    if (f) consider(f);
  }
  consider(r.builtin);
  return *best;
}

void DrawGlyph(PclRenderer& r, const PclFont& f, const PclGlyph& g) {
  int stride = (g.width + 7) / 8;
  if (stride == 0) return;
  int rows = std::min<int>(g.height, static_cast<int>(g.bits.size()) / stride);
  // Blank bytes are passed over eight dots at a time; each dot set costs one.
  if (!PclSpendWork(r, static_cast<int64_t>(rows) * stride + g.ink)) return;
  int cx = static_cast<int>(std::floor(r.cursorX + 0.5));
  int cy = static_cast<int>(std::floor(r.cursorY + 0.5));
  if (f.orientation == 0) {
    // Upright: a byte of the glyph is eight dots of one row of the page.
    const unsigned last = g.width % 8 ? 0xFFu << (8 - g.width % 8) : 0xFFu;   // dots past the width
    for (int row = 0; row < rows; ++row) {
      const uint8_t* bits = g.bits.data() + static_cast<size_t>(row) * stride;
      const int y = cy + row - g.topOffset;
      for (int j = 0; j < stride; ++j) {
        const unsigned b = j == stride - 1 ? bits[j] & last : bits[j];
        if (b) PclMarkDots(r, cx + g.leftOffset + 8 * j, y, b);
      }
    }
    return;
  }
  for (int row = 0; row < rows; ++row) {
    const uint8_t* bits = g.bits.data() + static_cast<size_t>(row) * stride;
    for (int c = 0; c < g.width; ++c) {
      if (!bits[c >> 3]) {
        c |= 7;
        continue;
      }
      if (!((bits[c >> 3] >> (7 - (c & 7))) & 1)) continue;
      int px = g.leftOffset + c, py = row - g.topOffset;   // on the paper, from the reference point
      int dx = px, dy = py;
      switch (f.orientation) {
        case 1: dx = -py; dy = px; break;
        case 2: dx = -px; dy = -py; break;
        case 3: dx = py; dy = -px; break;
        default: break;
      }
      PclMarkDot(r, cx + dx, cy + dy);
    }
  }
}

}  // namespace

namespace {

// Four dots as eight, each twice.
constexpr uint8_t kDoubled[16] = {0x00, 0x03, 0x0C, 0x0F, 0x30, 0x33, 0x3C, 0x3F,
                                  0xC0, 0xC3, 0xCC, 0xCF, 0xF0, 0xF3, 0xFC, 0xFF};

void InitBuiltinFont(PclFont& f) {
  // The printer's own line-printer font: our 8x16 glyphs at twice their size
  // in an 18-dot cell (16.66 characters to the inch).
  f = PclFont();
  f.id = -1;
  f.permanent = true;
  for (int code = 33; code < 256; ++code) {
    const uint8_t* src = Glyph8x16(static_cast<unsigned char>(code));
    PclGlyph& g = f.glyphs[code];
    g.present = true;
    g.width = 16;
    g.height = 32;
    g.leftOffset = 1;
    g.topOffset = 22;   // capitals end on row 10: the baseline is below it
    g.deltaX = 72;
    g.bits.assign(2 * 32, 0);
    for (int y = 0; y < 16; ++y) {
      const uint16_t wide = static_cast<uint16_t>(kDoubled[src[y] >> 4] << 8 | kDoubled[src[y] & 15]);
      for (int k = 0; k < 2; ++k) {
        g.bits[static_cast<size_t>(2 * y + k) * 2] = static_cast<uint8_t>(wide >> 8);
        g.bits[static_cast<size_t>(2 * y + k) * 2 + 1] = static_cast<uint8_t>(wide & 0xFF);
      }
    }
    g.ink = InkOf(g.bits.data(), g.bits.size());
  }
}

}  // namespace

const PclFont& PclBuiltinFont() {
  static const PclFont* font = [] {
    PclFont* f = new PclFont;
    InitBuiltinFont(*f);
    return f;
  }();
  return *font;
}

void PclDeleteFonts(PclRenderer& r, bool temporaryOnly) {
  for (int i = 0; i < kPclMaxSoftFonts; ++i) {
    if (r.softFonts[i] && (!temporaryOnly || !r.softFonts[i]->permanent)) DeleteFont(r, i);
  }
  r.lastGlyph = nullptr;
}

void PclFontControl(PclRenderer& r, int op) {
  PclFont* f = FindFont(r, r.fontId);
  switch (op) {
    case 0: PclDeleteFonts(r, false); break;
    case 1: PclDeleteFonts(r, true); break;
    case 2:
      for (int i = 0; i < kPclMaxSoftFonts; ++i) {
        if (r.softFonts[i] && r.softFonts[i]->id == r.fontId) DeleteFont(r, i);
      }
      break;
    case 3:
      if (f && r.charCode < 256) DropGlyph(r, *f, f->glyphs[r.charCode]);
      break;
    case 4: if (f) f->permanent = false; break;
    case 5: if (f) f->permanent = true; break;
    default: break;
  }
}

void PclFontHeader(PclRenderer& r, const uint8_t* d, int n) {
  std::string refused = "font header of " + std::to_string(n) + " bytes refused: ";
  if (n < 3) {
    PclCommandProblem(r, refused + "too short to name its format");
    return;
  }
  int format = d[2];
  if (format == 10 || format == 11 || format == 15 || format == 16) {
    PclSkipCommand(r);                   // scalable fonts: valid PCL, not printed here
    return;
  }
  if (format != 0 && format != 20) {
    PclCommandProblem(r, refused + "format " + std::to_string(format) + " is no PCL font format");
    return;
  }
  if (n < (format == 20 ? 68 : 64)) {
    PclCommandProblem(r, refused + "a bitmap font header takes at least " + std::to_string(format == 20 ? 68 : 64));
    return;
  }
  if (format == 20 && (U16(d + 64) != 300 || U16(d + 66) != 300)) {
    PclSkipCommand(r);                   // only 300-dot bitmap fonts are understood
    return;
  }
  int orientation = d[12], spacing = d[13];
  if (orientation > 3 || spacing > 1) {
    PclCommandProblem(r, refused + (orientation > 3 ? "orientation " + std::to_string(orientation)
                                                    : "spacing " + std::to_string(spacing)));
    return;
  }
  for (int i = 0; i < kPclMaxSoftFonts; ++i) {
    if (r.softFonts[i] && r.softFonts[i]->id == r.fontId) DeleteFont(r, i);
  }
  int slot = -1;
  for (int i = 0; i < kPclMaxSoftFonts && slot < 0; ++i) {
    if (!r.softFonts[i]) slot = i;
  }
  if (slot < 0) return;                    // font memory full: the font is discarded
  PclFont* f = new PclFont;
  f->id = r.fontId;
  f->fontType = d[3];
  f->orientation = orientation;
  f->spacing = spacing;
  f->symbolSet = U16(d + 14);
  f->pitchQuarterDots = U16(d + 16);
  f->heightQuarterDots = U16(d + 18);
  f->style = d[4] << 8 | d[23];
  f->weight = static_cast<int8_t>(d[24]);
  f->typeface = d[26] << 8 | d[25];
  r.softFonts[slot] = f;
  ++r.fontsChanged;
  r.lastGlyph = nullptr;
}

void PclCharacterData(PclRenderer& r, const uint8_t* d, int n) {
  PclFont* f = FindFont(r, r.fontId);
  std::string refused = "character data of " + std::to_string(n) + " bytes refused: ";
  if (!f) {
    PclCommandProblem(r, refused + "font " + std::to_string(r.fontId) + " has no header");
    r.lastGlyph = nullptr;
    return;
  }
  if (n < 2) {
    PclCommandProblem(r, refused + "too short for a character descriptor");
    r.lastGlyph = nullptr;
    return;
  }
  if (d[0] == 10 || d[0] == 15) {          // a scalable font's character: not printed here
    PclSkipCommand(r);
    r.lastGlyph = nullptr;
    return;
  }
  if (d[0] != 4) {
    PclCommandProblem(r, refused + "format " + std::to_string(d[0]) + " is no PCL character format");
    r.lastGlyph = nullptr;
    return;
  }
  if (d[1] != 0) {                         // continuation of the last character
    PclGlyph* g = r.lastGlyph;
    if (!g) {
      PclCommandProblem(r, refused + "a continuation with no character to continue");
      return;
    }
    int room = std::min<int>(r.lastGlyphFull, kPclMaxGlyphBytes) - static_cast<int>(g->bits.size());
    int take = std::clamp(n - 2, 0, std::max(room, 0));
    if (r.fontBytes + take > kPclFontBudget) return;
    g->bits.insert(g->bits.end(), d + 2, d + 2 + take);
    g->ink += InkOf(d + 2, static_cast<size_t>(take));
    f->bytes += take;
    r.fontBytes += take;
    return;
  }
  r.lastGlyph = nullptr;
  if (n < 16) {
    PclCommandProblem(r, refused + "too short for a character descriptor");
    return;
  }
  int descriptor = d[2], cls = d[3], orientation = d[4];
  int width = U16(d + 10), height = U16(d + 12);
  std::string wrong;
  if (descriptor < 14) wrong = "descriptor size " + std::to_string(descriptor);
  else if (cls != 1 && cls != 2) wrong = "class " + std::to_string(cls);
  else if (orientation != f->orientation) wrong = "orientation " + std::to_string(orientation) + " differs from its font's";
  else if (width < 1 || width > 16384 || height < 1 || height > 16384)
    wrong = "size " + std::to_string(width) + " x " + std::to_string(height);
  if (!wrong.empty()) {
    PclCommandProblem(r, refused + wrong);
    return;
  }
  if (r.charCode > 255) {                  // beyond the symbol sets printed here
    PclSkipCommand(r);
    return;
  }
  PclGlyph& g = f->glyphs[r.charCode];
  DropGlyph(r, *f, g);
  int stride = (width + 7) / 8;
  int64_t full = static_cast<int64_t>(stride) * height;
  int start = std::min(2 + descriptor, n);
  std::vector<uint8_t> bits;
  if (cls == 1) {
    int64_t take = std::min<int64_t>({static_cast<int64_t>(n - start), full, kPclMaxGlyphBytes});
    bits.assign(d + start, d + start + take);
  } else {
    if (full > kPclMaxGlyphBytes) return;
    Decompress(d + start, n - start, width, height, bits);
  }
  if (r.fontBytes + static_cast<int64_t>(bits.size()) > kPclFontBudget) return;
  g.present = true;
  g.leftOffset = static_cast<int16_t>(S16(d + 6));
  g.topOffset = static_cast<int16_t>(S16(d + 8));
  g.width = static_cast<uint16_t>(width);
  g.height = static_cast<uint16_t>(height);
  g.deltaX = static_cast<int16_t>(S16(d + 14));
  g.bits = std::move(bits);
  g.ink = InkOf(g.bits.data(), g.bits.size());
  f->bytes += static_cast<int64_t>(g.bits.size());
  r.fontBytes += static_cast<int64_t>(g.bits.size());
  if (cls == 1) {
    r.lastGlyph = &g;
    r.lastGlyphFull = static_cast<int>(std::min<int64_t>(full, kPclMaxGlyphBytes));
  }
}

void PclSelectById(PclRenderer& r, bool secondary, int id) {
  if (!FindFont(r, id)) return;            // no such font: the command is ignored
  (secondary ? r.secondary : r.primary).selectedId = id;
  if (!secondary) r.hmiFromFont = true;
}

double PclCurrentAdvance(PclRenderer& r) {
  return r.hmiFromFont ? CurrentFont(r).pitchQuarterDots / 4.0 : r.hmi;
}

void PclPrintCharacter(PclRenderer& r, uint8_t code) {
  const PclFont& f = CurrentFont(r);
  const PclGlyph& g = f.glyphs[code];
  if (g.present) DrawGlyph(r, f, g);
  double advance;
  if (f.spacing == 1 && g.present) advance = g.deltaX / 4.0;
  else if (r.hmiFromFont) advance = f.pitchQuarterDots / 4.0;
  else advance = r.hmi;
  if (r.hmiFromFont && f.spacing == 0) r.hmi = f.pitchQuarterDots / 4.0;
  r.cursorX = std::min(r.cursorX + advance, static_cast<double>(PclLogicalWidth(r)));
}
