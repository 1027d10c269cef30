// The PCL byte-stream parser and the commands it carries out. Escape
// sequences are parsed as PCL defines them: Esc, a parameterized character
// (33..47), an optional group character (96..126), then value fields each
// ended by a parameter character, lower case when another field follows and
// upper case at the end. A field ended by W carries that many data bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include "pcl/pcl_render_state.h"

namespace {

// Numbers in PCL run to 32767 with up to four decimals; beyond is clamped.
constexpr double kPclValueLimit = 32767.9999;

void ResetValue(PclRenderer& r) {
  r.valueSeen = r.valueSigned = r.valueNegative = r.valueFraction = false;
  r.value = 0;
  r.fractionScale = 1;
  r.valueDigits = 0;
}

double Value(const PclRenderer& r) {
  double v = std::min(r.value, kPclValueLimit);
  return r.valueNegative ? -v : v;
}

int IntValue(const PclRenderer& r) { return static_cast<int>(Value(r)); }

// A problem past the kept ones is counted only, so its text need not be
// made: a stream of stray bytes would otherwise spend most of its time so.
// Counts stop short of overflowing on a stream of gigabytes.
bool ProblemTextDropped(PclRenderer& r) {
  if (static_cast<int>(r.problems.size()) < kPclKeptProblems) return false;
  if (r.problemCount < INT32_MAX) ++r.problemCount;
  return true;
}

void Problem(PclRenderer& r, const std::string& text) {
  if (ProblemTextDropped(r)) return;
  if (r.problemCount < INT32_MAX) ++r.problemCount;
  r.problems.push_back(text);
}

std::string ByteName(uint8_t b) {
  char s[8];
  std::snprintf(s, sizeof s, "0x%02X", b);
  return s;
}

std::string Count(double v) {
  char s[32];
  std::snprintf(s, sizeof s, "%.0f", v);
  return s;
}

// The escape sequence being read as a message shows it: "Esc*b10W".
constexpr size_t kCommandTextLimit = 40;
static_assert(kCommandTextLimit + 7 <= sizeof(PclRenderer::commandText), "room for a last \\xHH and ...");

void AddCommandText(PclRenderer& r, const char* text, size_t n) {
  std::memcpy(r.commandText + r.commandLength, text, n);
  r.commandLength += static_cast<uint8_t>(n);
}

// Every byte of every command passes here: a fixed buffer, no allocation.
void NoteCommandByte(PclRenderer& r, uint8_t b) {
  if (r.commandLength >= kCommandTextLimit) return;
  if (b > 32 && b < 127) {
    r.commandText[r.commandLength++] = static_cast<char>(b);
  } else {
    static const char kHex[] = "0123456789ABCDEF";
    const char hex[4] = {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
    AddCommandText(r, hex, sizeof hex);
  }
  if (r.commandLength >= kCommandTextLimit) AddCommandText(r, "...", 3);
}

void StartCommand(PclRenderer& r) {
  r.commandAt = r.at;
  r.commandLength = 0;
  AddCommandText(r, "Esc", 3);
  r.parse = PclParse::Escape;
}

// What a data command carries, for messages.
std::string DataName(uint8_t param, uint8_t group) {
  if (param == '*' && group == 'b') return "raster row";
  if (param == ')' && group == 's') return "font header";
  if (param == '(' && group == 's') return "character data";
  if (param == '&' && group == 'p') return "transparent text";
  return "data";
}

// Units of the cursor commands: PCL units (dots unless &u#D changed them).
double PclUnitsToDots(const PclRenderer& r, double v) { return v * 300.0 / r.unitsPerInch; }

void MoveCursorX(PclRenderer& r, double dots) {
  double x = r.valueSigned ? r.cursorX + dots : dots;
  r.cursorX = std::clamp(x, 0.0, static_cast<double>(PclLogicalWidth(r)));
}

void MoveCursorY(PclRenderer& r, double dots) {
  double y = r.valueSigned ? r.cursorY + dots : dots;
  double lowest = -static_cast<double>(r.topMarginDots);
  double highest = (r.orientation % 2 ? kPclPaperWidth : kPclPaperLength) - r.topMarginDots;
  r.cursorY = std::clamp(y, lowest, highest);
}

void LineFeed(PclRenderer& r) {
  r.cursorY += r.vmi;
  double highest = (r.orientation % 2 ? kPclPaperWidth : kPclPaperLength) - r.topMarginDots;
  if (r.cursorY > highest) {
    PclEjectPage(r);   // text past the bottom runs onto the next page
  }
}

void CarriageReturn(PclRenderer& r) { r.cursorX = r.leftMargin; }

void SetOrientation(PclRenderer& r, int o) {
  if (o < 0 || o > 3) return;
  if (r.pageMarked) PclEjectPage(r);
  r.orientation = o;
  r.topMarginDots = kPclDefaultTopMargin;
  r.leftMargin = 0;
  r.rightMargin = PclLogicalWidth(r);
  PclStartPage(r);
  PclHomeCursor(r);
}

void Reset(PclRenderer& r) {
  if (r.pageMarked) PclEjectPage(r);
  PclDeleteFonts(r, true);
  PclResetState(r);
  PclStartPage(r);
}

// The symbol set as a value and a terminating letter: 8U is 8 * 32 + 21.
int SymbolSetCode(double value, uint8_t letter) {
  return static_cast<int>(value) * 32 + (letter - 64);
}

bool FontCharacteristic(PclRenderer& r, bool secondary, uint8_t param) {
  PclFontRequest& q = secondary ? r.secondary : r.primary;
  double v = Value(r);
  switch (param) {
    case 'P': q.spacing = v == 0 ? 0 : 1; break;
    case 'H': if (v > 0) q.pitch = v; break;
    case 'V': if (v > 0) q.height = v; break;
    case 'S': q.style = static_cast<int>(v); break;
    case 'B': q.weight = static_cast<int>(v); break;
    case 'T': q.typeface = static_cast<int>(v); break;
    default: return false;
  }
  q.selectedId = -1;   // a characteristic command chooses anew
  if (!secondary) r.hmiFromFont = true;
  return true;
}

bool NeedsData(uint8_t param, uint8_t group, uint8_t term) {
  if (term == 'W') return true;
  return param == '&' && group == 'p' && term == 'X';
}

// Data commands whose bytes the interpreter keeps; all others are skipped.
bool KeepsData(uint8_t param, uint8_t group, uint8_t term) {
  if (param == '*' && group == 'b' && term == 'W') return true;
  if (param == ')' && group == 's' && term == 'W') return true;
  if (param == '(' && group == 's' && term == 'W') return true;
  return param == '&' && group == 'p' && term == 'X';
}

void RunDataCommand(PclRenderer& r, const uint8_t* d, int n) {
  if (r.dataParam == '*' && r.dataGroup == 'b') {
    PclRasterRow(r, d, n);
  } else if (r.dataParam == ')' && r.dataGroup == 's') {
    PclFontHeader(r, d, n);
  } else if (r.dataParam == '(' && r.dataGroup == 's') {
    PclCharacterData(r, d, n);
  } else if (r.dataParam == '&' && r.dataGroup == 'p') {
    for (int i = 0; i < n; ++i) PclPrintCharacter(r, d[i]);
  }
}

// Carries out one command; false when it is one this renderer does not use.
bool Execute(PclRenderer& r, uint8_t param, uint8_t group, uint8_t term) {
  double v = Value(r);
  int n = IntValue(r);
  switch (param) {
    case '&':
      if (group == 'l') {
        switch (term) {
          case 'O': SetOrientation(r, n); return true;
          case 'E':
            if (n >= 0) {
              r.topMarginDots = std::min(static_cast<int>(n * r.vmi),
                                         r.orientation % 2 ? kPclPaperWidth : kPclPaperLength);
            }
            return true;
          case 'D': if (v > 0 && v <= 48) r.vmi = 300.0 / v; else if (n == 0) r.vmi = 0; return true;
          case 'C': if (v >= 0 && v <= 336) r.vmi = v * 300.0 / 48.0; return true;
          case 'H': if (n == 0 && r.pageMarked) PclEjectPage(r); return true;
          default: return false;
        }
      } else if (group == 'a') {
        switch (term) {
          case 'C': MoveCursorX(r, v * r.hmi); return true;
          case 'R':
            if (r.valueSigned) MoveCursorY(r, v * r.vmi);
            else MoveCursorY(r, v * r.vmi + 0.75 * r.vmi);
            return true;
          case 'H': MoveCursorX(r, v * 300.0 / 720.0); return true;
          case 'V': MoveCursorY(r, v * 300.0 / 720.0); return true;
          case 'L': if (n >= 0) r.leftMargin = std::min(n * r.hmi, r.rightMargin); return true;
          case 'M':
            if (n >= 0) r.rightMargin = std::clamp((n + 1) * r.hmi, r.leftMargin,
                                                   static_cast<double>(PclLogicalWidth(r)));
            return true;
          default: return false;
        }
      } else if (group == 'k') {
        if (term == 'H') {
          if (v >= 0) { r.hmi = v * 300.0 / 120.0; r.hmiFromFont = false; }
          return true;
        }
        if (term == 'G') {
          if (n >= 0 && n <= 3) r.lineTermination = n;
          return true;
        }
        if (term == 'S') {
          if (n == 0) r.hmi = 30;
          if (n == 2) r.hmi = 300.0 / 16.67;
          if (n == 4) r.hmi = 25;
          r.hmiFromFont = false;
          return true;
        }
      } else if (group == 'f') {
        if (term != 'S') return false;
        if (n == 0 && r.cursorDepth < kPclCursorStack) {
          r.cursorStackX[r.cursorDepth] = r.cursorX;
          r.cursorStackY[r.cursorDepth] = r.cursorY;
          ++r.cursorDepth;
        } else if (n == 1 && r.cursorDepth > 0) {
          --r.cursorDepth;
          r.cursorX = r.cursorStackX[r.cursorDepth];
          r.cursorY = r.cursorStackY[r.cursorDepth];
        }
        return true;
      } else if (group == 'u') {
        if (term != 'D') return false;
        if (n >= 96 && n <= 7200) r.unitsPerInch = n;
        return true;
      }
      return false;
    case '*':
      if (group == 'p') {
        if (term == 'X') { MoveCursorX(r, PclUnitsToDots(r, v)); return true; }
        if (term == 'Y') { MoveCursorY(r, PclUnitsToDots(r, v)); return true; }
      } else if (group == 'c') {
        switch (term) {
          case 'A': if (v >= 0) r.rectWidth = PclUnitsToDots(r, v); return true;
          case 'B': if (v >= 0) r.rectHeight = PclUnitsToDots(r, v); return true;
          case 'H': if (v >= 0) r.rectWidth = std::ceil(v * 300.0 / 720.0); return true;
          case 'V': if (v >= 0) r.rectHeight = std::ceil(v * 300.0 / 720.0); return true;
          case 'G': r.shading = n; return true;
          case 'P': PclFillRect(r, n); return true;
          case 'D': if (n >= 0) r.fontId = n; return true;
          case 'E': if (n >= 0 && n <= 65535) r.charCode = n; return true;
          case 'F': PclFontControl(r, n); return true;
          default: return false;
        }
      } else if (group == 't') {
        if (term != 'R') return false;
        if ((n == 75 || n == 100 || n == 150 || n == 300) && !r.rasterActive) r.rasterResolution = n;
        return true;
      } else if (group == 'r') {
        switch (term) {
          case 'A': PclStartRaster(r, n); return true;
          case 'B': case 'C': PclEndRaster(r); if (term == 'C') r.rasterCompression = 0; return true;
          case 'S': if (n >= 0) r.rasterWidthLimit = n; return true;
          default: return false;
        }
      } else if (group == 'b') {
        if (term == 'M') {
          if (n >= 0 && n <= 3) r.rasterCompression = n;
          return true;
        }
        if (term == 'Y') {
          if (n > 0) {
            if (!r.rasterActive) PclStartRaster(r, 0);
            for (int i = 0; i < std::min(n, 4000); ++i) PclRasterRow(r, nullptr, 0);
          }
          return true;
        }
      }
      return false;
    case '(':
    case ')': {
      bool secondary = param == ')';
      if (group == 's') return FontCharacteristic(r, secondary, term);
      if (group != 0) return false;
      if (term == 'X') {
        PclSelectById(r, secondary, n);
      } else if (term == '@') {
        PclFontRequest fresh;
        (secondary ? r.secondary : r.primary) = fresh;
      } else if (term >= 'A' && term <= 'Z' && term != 'W') {
        (secondary ? r.secondary : r.primary).symbolSet = SymbolSetCode(v, term);
        (secondary ? r.secondary : r.primary).selectedId = -1;
      } else {
        return false;
      }
      return true;
    }
    case '%':
      if (term == 'X') { Reset(r); return true; }   // universal exit language
      if (term == 'B') r.parse = PclParse::Graphics;  // HP-GL/2, which is not drawn
      return false;
    default:
      return false;
  }
}

// The control codes PCL has: back space, tab, line feed, form feed,
// carriage return, shift out and in (escape starts a command).
bool IsControlCode(uint8_t b) { return b == 8 || b == 9 || b == 10 || b == 12 || b == 13 || b == 14 || b == 15; }

void TextByte(PclRenderer& r, uint8_t b) {
  if (b < 32 && !IsControlCode(b)) {
    if (!ProblemTextDropped(r)) Problem(r, "control byte " + ByteName(b) + " at byte " + std::to_string(r.at) + ": not a PCL control code");
    return;
  }
  switch (b) {
    case 8:   // back space
      r.cursorX = std::max(0.0, r.cursorX - PclCurrentAdvance(r));
      return;
    case 9: {  // tab: to the next stop, every 8 columns
      double step = 8 * r.hmi;
      if (step > 0) r.cursorX = std::min((std::floor(r.cursorX / step) + 1) * step,
                                         static_cast<double>(PclLogicalWidth(r)));
      return;
    }
    case 10:
      if (r.lineTermination == 2 || r.lineTermination == 3) CarriageReturn(r);
      LineFeed(r);
      return;
    case 12:
      PclEjectPage(r);
      if (r.lineTermination == 2 || r.lineTermination == 3) CarriageReturn(r);
      return;
    case 13:
      CarriageReturn(r);
      if (r.lineTermination == 1 || r.lineTermination == 3) LineFeed(r);
      return;
    case 14: r.secondaryActive = true; return;
    case 15: r.secondaryActive = false; return;
    default:
      break;
  }
  PclPrintCharacter(r, b);
}

// The byte that ends a parameter group: runs the command and says how
// parsing goes on.
void ParameterChar(PclRenderer& r, uint8_t b) {
  bool last = b >= 64 && b <= 94;
  uint8_t term = last ? b : static_cast<uint8_t>(b - 32);
  if (NeedsData(r.paramChar, r.groupChar, term)) {
    bool keep = KeepsData(r.paramChar, r.groupChar, term);
    int count = 0;
    r.dataCount = r.valueNegative ? 0 : r.value;
    if (r.valueNegative && r.value > 0) {
      PclCommandProblem(r, "negative data count; no data read");
      keep = false;
    } else if (r.value > kPclMaxDataBytes) {
      count = kPclMaxDataBytes;   // as a printer reads a value past PCL's limit
    } else {
      count = static_cast<int>(r.value);
    }
    r.dataParam = r.paramChar;
    r.dataGroup = r.groupChar;
    r.dataContinues = !last;
    r.dataWanted = count;
    r.dataHave = 0;
    r.data.clear();
    r.dataSkip = keep ? 0 : count;
    ResetValue(r);
    if (count == 0) {
      if (keep) RunDataCommand(r, r.data.data(), 0);
      r.parse = last ? PclParse::Text : PclParse::Value;
    } else {
      r.parse = PclParse::Data;
    }
    return;
  }
  if (!Execute(r, r.paramChar, r.groupChar, term)) PclSkipCommand(r);
  ResetValue(r);
  if (r.parse == PclParse::Graphics) return;
  r.parse = last ? PclParse::Text : PclParse::Value;
}

// The data of a command has all arrived.
void DataDone(PclRenderer& r) {
  if (r.dataCount > kPclMaxDataBytes) {
    PclCommandProblem(r, DataName(r.dataParam, r.dataGroup) + " of " + Count(r.dataCount) +
                             " bytes is over PCL's limit: its first " + std::to_string(kPclMaxDataBytes) +
                             " were read as its data");
  }
  if (r.dataSkip == 0) RunDataCommand(r, r.data.data(), static_cast<int>(r.data.size()));
  r.parse = r.dataContinues ? PclParse::Value : PclParse::Text;
  r.data.clear();
}

// Raster rows one after another at `p`, each "Esc*b" COUNT "W" and all of
// its bytes at hand (a symbol's raster is hundreds of them): carried out as
// WholeCommand would one by one, the command state left as the last one
// leaves it, nothing of which a row reads. Returns the bytes taken, 0 when
// the first is not such a row.
size_t RasterRows(PclRenderer& r, const uint8_t* p, size_t n) {
  size_t took = 0, lastAt = 0, lastLength = 0;
  int lastCount = 0;
  constexpr int kBatch = 64;
  PclRowBytes batch[kBatch];
  int held = 0;
  for (;;) {
    const uint8_t* q = p + took;
    const size_t m = n - took;
    if (m < 6 || q[0] != 27 || q[1] != '*' || q[2] != 'b') break;
    int count = q[3] - '0';   // m >= 6: the first digit and the next two bytes are at hand
    if (count < 0 || count > 9) break;
    size_t k = 4;
    for (; k < 8 && k < m && q[k] >= '0' && q[k] <= '9'; ++k) count = count * 10 + (q[k] - '0');
    if (k >= m || q[k] != 'W' || count == 0 || count > kPclMaxDataBytes || m - k - 1 < size_t(count)) break;
    lastAt = took;
    lastLength = k;
    lastCount = count;
    batch[held++] = {q + k + 1, count};
    if (held == kBatch) {
      PclRasterRows(r, batch, held);
      held = 0;
    }
    took += k + 1 + size_t(count);
  }
  if (held > 0) PclRasterRows(r, batch, held);
  if (took == 0) return 0;
  r.commandAt = r.at + static_cast<int64_t>(lastAt);
  r.commandLength = 0;
  AddCommandText(r, "Esc", 3);
  AddCommandText(r, reinterpret_cast<const char*>(p + lastAt + 1), lastLength);
  r.paramChar = '*';
  r.groupChar = 'b';
  ResetValue(r);
  r.dataCount = lastCount;
  r.dataParam = '*';
  r.dataGroup = 'b';
  r.dataContinues = false;
  r.dataWanted = r.dataHave = lastCount;
  r.dataSkip = 0;
  r.data.clear();
  r.at += static_cast<int64_t>(took);
  r.parse = PclParse::Text;
  return took;
}

// A whole command of one field at `p` (Esc first) when the bytes at hand
// hold it: a parameterized and a group character, digits, an upper-case
// terminator, and a kept data command's bytes. Carried out as the byte
// parser would, state and messages alike, without a step per byte (a print
// job is tens of thousands of them). Returns the bytes taken; 0 leaves the
// command to the byte parser.
size_t WholeCommand(PclRenderer& r, const uint8_t* p, size_t n) {
  if (n < 4) return 0;
  const uint8_t param = p[1], group = p[2];
  if (param < 33 || param > 47 || group < 96 || group > 126) return 0;
  size_t k = 3;
  int value = 0;
  for (; k < n && k < 12 && p[k] >= '0' && p[k] <= '9'; ++k) value = value * 10 + (p[k] - '0');
  if (k >= n || p[k] < 64 || p[k] > 94) return 0;
  const uint8_t term = p[k];
  const bool data = NeedsData(param, group, term);
  if (data && (!KeepsData(param, group, term) || value == 0 || value > kPclMaxDataBytes || n - k - 1 < size_t(value)))
    return 0;
  r.commandAt = r.at;
  r.commandLength = 0;
  AddCommandText(r, "Esc", 3);
  AddCommandText(r, reinterpret_cast<const char*>(p + 1), k);
  r.paramChar = param;
  r.groupChar = group;
  ResetValue(r);
  if (data) {
    r.dataCount = value;
    r.dataParam = param;
    r.dataGroup = group;
    r.dataContinues = false;
    r.dataWanted = r.dataHave = value;
    r.dataSkip = 0;
    r.data.clear();
    const size_t took = k + 1 + size_t(value);
    r.at += static_cast<int64_t>(took);
    r.parse = PclParse::Data;
    RunDataCommand(r, p + k + 1, value);
    r.parse = PclParse::Text;
    return took;
  }
  r.valueSeen = k > 3;
  r.value = value;
  r.at += static_cast<int64_t>(k);   // at the terminator, as the byte parser is
  r.parse = PclParse::Value;
  if (!Execute(r, param, group, term)) PclSkipCommand(r);
  ResetValue(r);
  if (r.parse != PclParse::Graphics) r.parse = PclParse::Text;
  ++r.at;
  return k + 1;
}

void ValueByte(PclRenderer& r, uint8_t b) {
  if ((b >= '0' && b <= '9') || b == '+' || b == '-' || b == '.' || b == ' ' || (b >= 64 && b <= 126)) {
    NoteCommandByte(r, b);
  }
  if ((b == '+' || b == '-') && !r.valueSeen && !r.valueSigned) {
    r.valueSigned = true;
    r.valueNegative = b == '-';
    return;
  }
  if (b >= '0' && b <= '9') {
    r.valueSeen = true;
    if (r.valueFraction) {
      if (r.fractionScale > 1e-5) {
        r.fractionScale /= 10;
        r.value += (b - '0') * r.fractionScale;
      }
    } else if (r.value < 1e15) {   // exact in a double; messages show counts as written
      r.value = r.value * 10 + (b - '0');
    }
    return;
  }
  if (b == '.' && !r.valueFraction) {
    r.valueFraction = true;
    return;
  }
  if (b == ' ') return;
  if (b >= 64 && b <= 126) {
    ParameterChar(r, b);
    return;
  }
  // Anything else ends a malformed sequence; the byte is read as text again.
  if (!ProblemTextDropped(r)) PclCommandProblem(r, "broken off by byte " + ByteName(b) + " at byte " + std::to_string(r.at));
  r.parse = PclParse::Text;
  ResetValue(r);
  if (b == 27) StartCommand(r);
  else if (b >= 32 || IsControlCode(b)) TextByte(r, b);   // a stray byte is reported once
}

void Byte(PclRenderer& r, uint8_t b) {
  switch (r.parse) {
    case PclParse::Text:
      if (b == 27) StartCommand(r);
      else TextByte(r, b);
      return;
    case PclParse::Graphics:
      if (b == 27) StartCommand(r);
      return;
    case PclParse::Escape:
      if (b >= 33 && b <= 47) {
        NoteCommandByte(r, b);
        r.paramChar = b;
        r.groupChar = 0;
        ResetValue(r);
        r.parse = PclParse::Group;
        return;
      }
      r.parse = PclParse::Text;
      if (b >= 48 && b <= 126) {   // a two-character command
        if (b == 'E') Reset(r);
        else if (b == '9') { r.leftMargin = 0; r.rightMargin = PclLogicalWidth(r); }
        else if (b == '=') r.cursorY += r.vmi / 2;
        else PclSkipCommand(r);
        return;
      }
      if (!ProblemTextDropped(r)) PclCommandProblem(r, "followed by byte " + ByteName(b) + ", which starts no command");
      if (b == 27) StartCommand(r);
      else if (IsControlCode(b) || b == 32) TextByte(r, b);
      return;
    case PclParse::Group:
      if (b >= 96 && b <= 126) {
        NoteCommandByte(r, b);
        r.groupChar = b;
        r.parse = PclParse::Value;
        return;
      }
      r.parse = PclParse::Value;
      ValueByte(r, b);
      return;
    case PclParse::Value:
      ValueByte(r, b);
      return;
    case PclParse::Data:   // PclFeed takes data bytes itself
      break;
  }
}

}  // namespace

namespace {

PclRenderer* NewRenderer() {
  PclRenderer* r = new PclRenderer;
  r->builtin = &PclBuiltinFont();
  PclResetState(*r);
  PclStartPage(*r);
  return r;
}

}  // namespace

PclRenderer* PclOpen(int maxPages) {
  PclRenderer* r = NewRenderer();
  r->maxMemoryPages = std::clamp(maxPages, 0, 64);
  return r;
}

PclRenderer* PclOpen(const PclPageWriter& writer) {
  PclRenderer* r = NewRenderer();
  r->writer = writer;
  return r;
}

void PclFeed(PclRenderer* r, const uint8_t* bytes, size_t count) {
  constexpr int64_t kCreditCeiling = INT64_MAX / 2;
  int64_t bought = static_cast<int64_t>(std::min<uint64_t>(count, kCreditCeiling / kPclWorkPerByte)) * kPclWorkPerByte;
  r->workCredit = std::min(kCreditCeiling, r->workCredit + bought);
  size_t i = 0;
  while (i < count) {
    if (r->parse == PclParse::Data) {
      size_t room = static_cast<size_t>(r->dataWanted - r->dataHave);
      size_t take = std::min(room, count - i);
      if (r->dataSkip == 0) r->data.insert(r->data.end(), bytes + i, bytes + i + take);
      r->dataHave += static_cast<int>(take);
      i += take;
      r->at += static_cast<int64_t>(take);
      if (r->dataHave == r->dataWanted) DataDone(*r);
      continue;
    }
    if (r->parse == PclParse::Text && bytes[i] == 27) {
      size_t took = RasterRows(*r, bytes + i, count - i);
      if (took == 0) took = WholeCommand(*r, bytes + i, count - i);
      if (took > 0) {
        i += took;
        continue;
      }
    }
    Byte(*r, bytes[i]);
    ++i;
    ++r->at;
  }
  PclMergeRows(*r);   // the open page shows every row fed
}

void PclSkipCommand(PclRenderer& r) {
  if (r.skippedCommands < INT32_MAX) ++r.skippedCommands;
}

void PclCommandProblem(PclRenderer& r, const std::string& what) {
  if (ProblemTextDropped(r)) return;
  Problem(r, std::string(r.commandText, r.commandLength) + " at byte " + std::to_string(r.commandAt) + ": " + what);
}

bool PclFinish(PclRenderer* r, std::string& error) {
  switch (r->parse) {
    case PclParse::Escape:
    case PclParse::Group:
    case PclParse::Value:
      PclCommandProblem(*r, "truncated command (the input ends inside it)");
      break;
    case PclParse::Data:
      PclCommandProblem(*r, "data count " + Count(r->dataCount) + " runs past the end of the input (" +
                                std::to_string(r->dataHave) + " byte" + (r->dataHave == 1 ? "" : "s") + " left)");
      break;
    default:
      break;
  }
  r->parse = PclParse::Text;
  PclMergeRows(*r);
  if (r->pageMarked) PclEjectPage(*r);
  bool ok = true;
  if (!r->outputError.empty()) {
    error = r->outputError;
    ok = false;
  }
  if (ok && r->overdrawn) {
    error = "the stream asks for far more drawing than its size allows; some of its marks were left out";
    ok = false;
  }
  return ok;
}

int PclPageCount(const PclRenderer* r) { return r->pagesDone; }
const std::vector<PclPage>& PclPages(const PclRenderer* r) { return r->pages; }
const PclPage* PclOpenPage(const PclRenderer* r) { return r->pageMarked ? &r->page : nullptr; }
uint64_t PclOpenPageChanges(const PclRenderer* r) { return r->pageChanges; }
bool PclOverdrawn(const PclRenderer* r) { return r->overdrawn; }
const std::string& PclOutputError(const PclRenderer* r) { return r->outputError; }
const std::vector<std::string>& PclProblems(const PclRenderer* r) { return r->problems; }
int PclProblemCount(const PclRenderer* r) { return r->problemCount; }
int PclSkippedCommands(const PclRenderer* r) { return r->skippedCommands; }

void PclFree(PclRenderer* r) {
  if (!r) return;
  PclDeleteFonts(*r, false);
  PclKeepRoom(r->page);
  for (PclPage& page : r->pages) PclKeepRoom(page);
  delete r;
}

bool PclPageDot(const PclPage& page, int x, int y) {
  if (x < 0 || y < 0 || x >= page.width || y >= page.height) return false;
  return (page.bits[static_cast<size_t>(y) * page.stride + x / 8] >> (7 - x % 8)) & 1;
}

void PclPositionToPicture(bool landscape, int x, int y, int& px, int& py) {
  px = x + (landscape ? kPclLandscapeInset : kPclPortraitInset);
  py = y + kPclDefaultTopMargin;
}
