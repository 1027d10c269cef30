// Our PCL interpreter: turns a printer byte stream into pages of dots, as a
// LaserJet of the editor's time lays them on US Letter at 300 dots to the
// inch. It touches nothing of the host: the finished pages are kept for the
// caller or handed to a page writer (platform/printer's PNG files and PDF).
//
// What it understands: reset, orientation, margins, cursor positioning
// (signed values move relative), rectangle fills, raster graphics (rows run
// across the physical page whatever the orientation, as on the printer the
// symbol rasters are made for), soft-font download and selection by ID or
// by characteristics (a built-in line-printer font answers when no soft
// font matches), text at the cursor advancing by the font's pitch, line and
// form feeds. Other well-formed commands are parsed, counted and skipped.
// Malformed input never crashes it and never makes it hold more than a
// fixed amount of memory; what was wrong with it is reported.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

// The physical page: US Letter, portrait, 300 dots to the inch.
constexpr int kPclPaperWidth = 2550;
constexpr int kPclPaperLength = 3300;
// Where the logical page lies on the paper (dots): the left edge of the
// logical page is inset from the paper's edge, and PCL's y = 0 is the top
// margin, half an inch below the top of the logical page after a reset.
constexpr int kPclPortraitInset = 75;
constexpr int kPclPortraitWidth = 2400;
constexpr int kPclLandscapeInset = 60;
constexpr int kPclLandscapeWidth = 3180;
constexpr int kPclDefaultTopMargin = 150;

// A page's memory comes from the system blank and is not cleared once more:
// a page of a million bytes costs only the rows that are drawn on, and the
// interpreter clears those itself before it uses the memory again.
template <class T>
struct PclBlankAllocator {
  using value_type = T;
  PclBlankAllocator() = default;
  template <class U>
  PclBlankAllocator(const PclBlankAllocator<U>&) {}
  T* allocate(size_t n) {
    void* p = std::calloc(n, sizeof(T));
    if (!p) std::abort();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) { std::free(p); }
  template <class U>
  void construct(U*) {}   // blank already
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
  friend bool operator==(PclBlankAllocator, PclBlankAllocator) { return true; }
};
using PclBits = std::vector<uint8_t, PclBlankAllocator<uint8_t>>;

// A finished page as a person looks at it: landscape pages are 3300 wide and
// 2550 high, portrait pages 2550 by 3300. One bit per dot, 1 = black, rows of
// `stride` bytes, bit 7 of a byte leftmost.
struct PclPage {
  int width = 0, height = 0, stride = 0;
  bool landscape = false;
  PclBits bits;
  // One flag a row: 0 when no dot was ever set in it, so that its bytes
  // are all 0 and need not be read (a row flagged 1 may be blank too).
  // Empty: any row may have dots.
  std::vector<uint8_t> rowsMarked;
};
bool PclPageDot(const PclPage& page, int x, int y);   // false outside the page
// Where PCL position (x, y) of a page with the default margins lands in the
// page's picture.
void PclPositionToPicture(bool landscape, int x, int y, int& px, int& py);

struct PclRenderer;   // the interpreter's state (pcl_render_state.h)

// Where finished pages go when they are not kept: `page` takes page number
// `number` (from 1) and returns false with `error` when it could not be
// written; no later page is offered then, and PclFinish reports the error.
struct PclPageWriter {
  void* context = nullptr;
  bool (*page)(void* context, const PclPage& page, int number, std::string& error) = nullptr;
};

// Keeps at most maxPages finished pages for the caller to look at.
PclRenderer* PclOpen(int maxPages = 8);
// Hands every finished page to the writer, keeping none.
PclRenderer* PclOpen(const PclPageWriter& writer);
// Interprets bytes; may be called with any split of the stream.
void PclFeed(PclRenderer* r, const uint8_t* bytes, size_t count);
// Ends the stream: a page with marks that is still open is printed. False
// with `error` when a page could not be written, or when the stream asked
// for more drawing than it paid for.
bool PclFinish(PclRenderer* r, std::string& error);
// Pages finished so far (kept or written alike); the pages themselves only
// when they are kept.
int PclPageCount(const PclRenderer* r);
const std::vector<PclPage>& PclPages(const PclRenderer* r);
// The page still in the printer as it would come out if it were ejected
// now; null while nothing is marked on it. Valid until the next PclFeed.
const PclPage* PclOpenPage(const PclRenderer* r);
// A count that changes whenever the page in the printer may have changed:
// a mark, a white fill, a new page. The same count, the same page.
uint64_t PclOpenPageChanges(const PclRenderer* r);
// Whether the stream so far asked for more drawing than it paid for.
bool PclOverdrawn(const PclRenderer* r);
// The first write failure, empty while there was none.
const std::string& PclOutputError(const PclRenderer* r);
// What was wrong with the input: commands cut off or broken by a stray
// byte, data counts that are negative, over PCL's limit or run past the end
// of the input, font data a printer refuses, control bytes PCL does not
// have. Each message names the byte offset (from 0) where the trouble
// starts, and the first kPclKeptProblems are kept in stream order; the list
// is complete once PclFinish has run. Well-formed commands this renderer
// does not carry out are ordinary PCL: they are only counted.
constexpr int kPclKeptProblems = 8;
const std::vector<std::string>& PclProblems(const PclRenderer* r);
int PclProblemCount(const PclRenderer* r);     // all found, kept or not
int PclSkippedCommands(const PclRenderer* r);
void PclFree(PclRenderer* r);
