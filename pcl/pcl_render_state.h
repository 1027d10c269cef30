// Inside the PCL interpreter only: its whole state in one record, and the
// functions its parts (parser, page, fonts, output) call on each other.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "pcl/pcl_render.h"

// Fixed limits that keep any input within bounded memory.
constexpr int kPclMaxDataBytes = 32767;        // one data-carrying command
constexpr int kPclMaxSoftFonts = 32;
constexpr int64_t kPclFontBudget = 8 << 20;    // bytes of glyph data in all soft fonts
constexpr int kPclMaxGlyphBytes = 65536;       // one character, continuations included
constexpr int kPclMaxPages = 2000;             // pages one stream may produce
constexpr int kPclCursorStack = 20;
// Drawing is paid for by the input: every byte fed buys kPclWorkPerByte dot
// operations, and a stream starts with kPclBaseWork (a few full pages), so
// a short stream of huge fills or giant characters cannot keep the
// interpreter busy for minutes. A drawing it cannot pay for is left out.
constexpr int64_t kPclBaseWork = 16LL * kPclPaperWidth * kPclPaperLength;
constexpr int64_t kPclWorkPerByte = 256;

// A character as downloaded: its dots in the physical orientation of the
// font (rows along the raster scan), placed by offsets from the reference point.
struct PclGlyph {
  bool present = false;
  int16_t leftOffset = 0, topOffset = 0;
  uint16_t width = 0, height = 0;
  int16_t deltaX = 0;                // quarter dots (proportional fonts)
  std::vector<uint8_t> bits;         // rows of (width + 7) / 8 bytes; may be short
  int64_t ink = 0;                   // dots set in `bits`: what printing it costs
};

struct PclFont {
  int id = -1;                       // -1 for the built-in font
  bool permanent = false;
  int orientation = 0;               // 0..3, quarter turns counter-clockwise
  int fontType = 0;
  int spacing = 0;                   // 0 fixed, 1 proportional
  int symbolSet = 277;               // 8U
  int pitchQuarterDots = 72;         // advance of a fixed-pitch font
  int heightQuarterDots = 142;
  int style = 0, weight = 0, typeface = 0;
  int64_t bytes = 0;                 // glyph data held, counted in the budget
  PclGlyph glyphs[256];
};

// Font characteristics asked for by the (s...; commands (primary or secondary).
struct PclFontRequest {
  int symbolSet = 277;
  int spacing = 0;
  double pitch = 16.66;              // characters per inch
  double height = 8.5;               // points
  int style = 0, weight = 0, typeface = 0;
  int selectedId = -1;               // a soft font chosen by ID, -1 none
};

enum class PclParse { Text, Escape, Group, Value, Data, Graphics };

struct PclRenderer {
  // ---- output
  PclPageWriter writer;              // none: the pages are kept
  int maxMemoryPages = 8;
  int pagesDone = 0;
  std::vector<PclPage> pages;        // kept finished pages
  std::string outputError;
  int64_t workCredit = kPclBaseWork;  // dot operations still paid for
  bool overdrawn = false;            // a drawing was left out for want of credit

  // ---- parser
  PclParse parse = PclParse::Text;
  uint8_t paramChar = 0, groupChar = 0;
  bool valueSeen = false, valueSigned = false, valueNegative = false, valueFraction = false;
  double value = 0, fractionScale = 1;
  int valueDigits = 0;
  uint8_t dataParam = 0, dataGroup = 0;        // the data command being read
  bool dataContinues = false;        // a lower-case w: the sequence goes on after the data
  int dataWanted = 0, dataHave = 0, dataSkip = 0;
  std::vector<uint8_t> data;         // at most kPclMaxDataBytes
  double dataCount = 0;              // the count as written, which may be over the limit

  // ---- what was wrong with the input
  int64_t at = 0;                    // offset of the byte being read
  int64_t commandAt = 0;             // where the escape sequence being read began
  char commandText[48] = {};         // its first bytes, as a message shows them
  uint8_t commandLength = 0;
  std::vector<std::string> problems; // the first kPclKeptProblems
  int problemCount = 0;
  int skippedCommands = 0;

  // ---- page
  PclPage page;
  bool pageMarked = false;
  uint64_t pageChanges = 0;          // PclOpenPageChanges
  int orientation = 0;
  int topMarginDots = kPclDefaultTopMargin;
  double leftMargin = 0, rightMargin = 0;   // dots from the logical page's left edge
  double vmi = 50, hmi = 18;                 // dots
  bool hmiFromFont = true;
  double cursorX = 0, cursorY = 0;           // dots; y from the top margin
  double cursorStackX[kPclCursorStack] = {}, cursorStackY[kPclCursorStack] = {};
  int cursorDepth = 0;
  int lineTermination = 0;
  int unitsPerInch = 300;

  // ---- rectangles
  double rectWidth = 0, rectHeight = 0;
  int shading = 0;

  // ---- raster graphics
  int rasterResolution = 75;
  bool rasterActive = false;
  double rasterX = 0, rasterY = 0;           // where the next row starts
  int rasterRow = 0;
  int rasterCompression = 0;
  int rasterWidthLimit = 0;                  // *r#S, 0 = none
  std::vector<uint8_t> seedRow;              // for delta-row compression
  // Full-resolution rows of a landscape page are columns of the paper:
  // those of one byte column are held, byte k of each row in a lane of
  // heldRows[k], and merged into the page a byte per paper row at once.
  std::vector<uint64_t> heldRows;
  int heldColumn = -1;                       // the paper's byte column, -1 none held
  int heldY = 0, heldStep = 0;               // the paper row of each row's first dot, and its direction
  int heldFirst = 0, heldLast = -1;          // the bytes k held

  // ---- fonts
  PclFont* softFonts[kPclMaxSoftFonts] = {};
  int64_t fontBytes = 0;
  const PclFont* builtin = nullptr;          // the printer's own font, one for every renderer
  int fontId = 0;                            // *c#D
  int charCode = 0;                          // *c#E
  PclGlyph* lastGlyph = nullptr;             // for continuation records
  int lastGlyphFull = 0;                     // bytes the last glyph's descriptor asks for
  PclFontRequest primary, secondary;
  bool secondaryActive = false;
  // The font the last character was printed in and what chose it: the
  // request and the soft fonts as they were (fontsChanged counts every
  // download and deletion of one). Every character of a text asks again.
  const PclFont* chosenFont = nullptr;
  PclFontRequest chosenFor;
  bool chosenSecondary = false;
  uint64_t fontsChanged = 0, chosenAt = 0;
};

// pcl_render.cpp
// Takes `cost` dot operations from the credit; false (and nothing taken)
// when the stream has not paid for them: the caller draws nothing.
inline bool PclSpendWork(PclRenderer& r, int64_t cost) {
  if (cost > r.workCredit) {
    r.overdrawn = true;
    return false;
  }
  r.workCredit -= cost;
  return true;
}
// Records a problem with the input; `what` follows "<command> at byte N: ".
void PclCommandProblem(PclRenderer& r, const std::string& what);
void PclSkipCommand(PclRenderer& r);   // a well-formed command not carried out

// pcl_render_page.cpp
// A new page has no dots until its first mark: the page's bits are made then.
void PclStartPage(PclRenderer& r);
// Keeps a page's room for the next page that is made (a few at most); the
// page is left without bits.
void PclKeepRoom(PclPage& page);
void PclEjectPage(PclRenderer& r);               // prints the page, starts a new one
void PclResetState(PclRenderer& r);              // what Esc E restores (fonts aside)
void PclHomeCursor(PclRenderer& r);
int PclLogicalWidth(const PclRenderer& r);
// Marks a dot at a logical position (dots, y from the top margin), clipped.
void PclMarkDot(PclRenderer& r, int x, int y);
// The dots of `bits` (bit 7 first) at x..x+7 of logical row y, as PclMarkDot
// marks each.
void PclMarkDots(PclRenderer& r, int x, int y, unsigned bits);
void PclFillRect(PclRenderer& r, int pattern);
void PclRasterRow(PclRenderer& r, const uint8_t* bytes, int count);
// Raster rows one after another, as PclRasterRow takes each.
struct PclRowBytes {
  const uint8_t* bytes;
  int count;
};
void PclRasterRows(PclRenderer& r, const PclRowBytes* rows, int n);
// Puts the held raster rows on the page: before the page is read, ejected
// or cleared anywhere (marks are ORed in, so other marks may come between).
void PclMergeRows(PclRenderer& r);
void PclStartRaster(PclRenderer& r, int mode);
void PclEndRaster(PclRenderer& r);

// pcl_render_fonts.cpp
const PclFont& PclBuiltinFont();
void PclDeleteFonts(PclRenderer& r, bool temporaryOnly);
void PclFontControl(PclRenderer& r, int op);
void PclFontHeader(PclRenderer& r, const uint8_t* bytes, int count);
void PclCharacterData(PclRenderer& r, const uint8_t* bytes, int count);
void PclSelectById(PclRenderer& r, bool secondary, int id);
void PclPrintCharacter(PclRenderer& r, uint8_t code);
double PclCurrentAdvance(PclRenderer& r);

