// Where the drawing's primitives go. The outlines and the drawing area are
// drawn once, by one piece of code, into a target: the framebuffer (the
// rasteriser, what the editor shows) unless a caller sets one of its own,
// which may keep a second picture of the same primitives (krvexport's
// vector pages) beside the framebuffer's.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

struct FillSpan;

struct DrawTarget {
  void* context = nullptr;
  // In the current colour and line thickness, screen pixels.
  void (*line)(void* context, int x1, int y1, int x2, int y2) = nullptr;
  void (*circle)(void* context, int x, int y, int radius) = nullptr;
  // Counter-clockwise from startDeg to endDeg >= startDeg.
  void (*arc)(void* context, int x, int y, int startDeg, int endDeg, int radius) = nullptr;
  // An outline's F at an on-screen seed: the seed pixel cleared to 0, then
  // the flood fill in colour 15 up to colour 15.
  void (*fill)(void* context, int x, int y) = nullptr;
  // A drawing's text: the stroked font at size 4, its top-left at (x, y).
  void (*text)(void* context, int x, int y, std::string_view text) = nullptr;
  // Around the primitives of one placed symbol (both may be null): symbol
  // k of the library in an orientation, its outline's (0, 0) at (x, y).
  // The primitives come as always; a target may keep those of a symbol and
  // orientation once and place them again.
  void (*beginSymbol)(void* context, int16_t k, char orientation, int x, int y) = nullptr;
  void (*endSymbol)(void* context) = nullptr;
};

// The rasteriser's calls, as the editor draws.
extern const DrawTarget kFramebufferTarget;
// Its fill, adding the runs it paints to `filled` when given.
void FillOnFramebuffer(int x, int y, std::vector<FillSpan>* filled);
// From now on the outlines and the drawing go to `target` (nullptr: the
// framebuffer again). The target must outlive its use.
void SetDrawTarget(const DrawTarget* target);
const DrawTarget& CurrentDrawTarget();
