// The framebuffer target and the current one.
#include "editor/render/draw_target.h"

#include "platform/graphics/graphics.h"

namespace {

void FramebufferLine(void*, int x1, int y1, int x2, int y2) { Line(x1, y1, x2, y2); }
void FramebufferCircle(void*, int x, int y, int radius) { Circle(x, y, radius); }
void FramebufferArc(void*, int x, int y, int startDeg, int endDeg, int radius) {
  Arc(x, y, startDeg, endDeg, radius);
}
void FramebufferFill(void*, int x, int y) { FillOnFramebuffer(x, y, nullptr); }
void FramebufferText(void*, int x, int y, std::string_view text) {
  SetFont(Font::Stroked, 4);
  OutTextXY(x, y, text);
}

const DrawTarget* current = &kFramebufferTarget;

}  // namespace

void FillOnFramebuffer(int x, int y, std::vector<FillSpan>* filled) {
  // The seed pixel is cleared first so that a seed on an outline still fills.
  PutPixel(x, y, 0);
  SetFillColour(15);
  FloodFill(x, y, 15, filled);
}

const DrawTarget kFramebufferTarget{nullptr, FramebufferLine, FramebufferCircle, FramebufferArc,
                                    FramebufferFill, FramebufferText, nullptr, nullptr};

void SetDrawTarget(const DrawTarget* target) { current = target ? target : &kFramebufferTarget; }

const DrawTarget& CurrentDrawTarget() { return *current; }
