// The graphics device: a 640x480 framebuffer of palette indexes 0..15, the
// 256 colour registers behind them, the project's own rasteriser and fonts,
// and the 80x25 text mode of 8x16 cells. Drawing never touches the host:
// the display backend (sdl or headless) only shows what is here.
//
// State follows the old graphics library: a current drawing colour, line
// thickness (1 or 3), fill colour, font and size. Text is always placed by
// its top-left corner. All operations clip to the screen.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;

// ---- Opening and mode -------------------------------------------------------
// Opens the 640x480 16-colour screen on the display backend that the
// program's start chose (a window, or nothing when headless). On failure returns false and GraphicsError()
// tells why. Opening resets the colour registers and clears the screen.
bool OpenGraphics();
const char* GraphicsError();
bool GraphicsOpen();
// Back to the 80x25 text mode (what a person sees becomes the text cells).
void CloseGraphics();
// Mode switches of a running program (the element listing). SetGraphicsMode
// restores 640x480, clears it and resets the colour registers to defaults.
void SetTextMode();
void SetGraphicsMode();
bool InTextMode();

// ---- Colour registers -------------------------------------------------------
// 6-bit components; the 16 palette indexes map to registers 0-5, 20, 7, 56-63.
void SetDacRegister(int reg, int red, int green, int blue);
void GetDacRegister(int reg, int& red, int& green, int& blue);
int PaletteRegister(int index);    // index 0..15 -> register
void ResetDacRegisters();          // the standard VGA defaults

// ---- Pixels and state ---------------------------------------------------------
void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);        // 0 outside the screen
void ClearScreen(int colour = 0);
void SetColour(int colour);
int GetColour();
void SetLineThickness(int thickness);  // 1 or 3
void SetFillColour(int colour);        // solid fill for Bar and FloodFill

// ---- Primitives (current colour, current thickness) ----------------------------
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Bar(int x1, int y1, int x2, int y2);      // filled with the fill colour, no outline
void Circle(int x, int y, int radius);
// Counter-clockwise from startDeg to endDeg (0 = +x, 90 = up); endDeg may exceed 360.
void Arc(int x, int y, int startDeg, int endDeg, int radius);
// 4-connected fill with the fill colour from (x, y), stopping at `border`.
// With `filled`, every run of pixels it painted is added there (the runs
// do not overlap), so a vector picture can carry exactly these pixels.
struct FillSpan { int16_t x1, x2, y; };
void FloodFill(int x, int y, int border, std::vector<FillSpan>* filled = nullptr);

// ---- Pictures ---------------------------------------------------------------------
enum class PutMode { Copy, Or };
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;   // width*height palette indexes, row by row
};
// Reserves room for a w x h picture (allocation at start-up, not per use).
void ReservePicture(Picture& p, int w, int h);
// Saves the rectangle (x1,y1)-(x2,y2) inclusive; pixels off the screen read as 0.
// A rectangle more than 4096 pixels wide or high gives an empty picture.
void GetImage(int x1, int y1, int x2, int y2, Picture& into);
// Puts a picture with its top-left at (x, y); pixels off the screen are skipped.
void PutImage(int x, int y, const Picture& p, PutMode mode);
// Whole rows of the screen in two colours, one bit a pixel (set: ink), for
// keeping lines on a plain ground in an eighth of the memory.
struct TwoColourRows {
  int y1 = 0, y2 = -1;
  uint8_t ground = 0, ink = 0;
  std::vector<uint8_t> bits;   // pixel x of row y: bit (x % 8) of byte ((y - y1) * 80 + x / 8)
};
// Saves rows y1..y2 (on the screen) when each of their pixels is `ground`
// or `ink`; false, and `into` empty, when one is neither.
bool GetTwoColourRows(int y1, int y2, int ground, int ink, TwoColourRows& into);
void PutTwoColourRows(const TwoColourRows& rows);

// ---- Text on the graphics screen --------------------------------------------------
enum class Font { Bitmap8x8, Stroked };
// Bitmap8x8 at size n: 8n x 8n cells. Stroked at size 4, 5, 6 (others are
// taken as the nearest): advance 6, 7, 8 and rows 9, 11, 13 pixels.
void SetFont(Font font, int size);
// Draws text in the current colour with its top-left corner at (x, y).
void OutTextXY(int x, int y, std::string_view text);
int TextWidth(std::string_view text);
int TextHeight();
// Console text on the graphics screen: 8x8 characters written at a text
// cursor that moves on, wraps at column 80 and advances rows on '\n'.
void ConsoleGotoXY(int column, int row);   // 1-based cells of 8x8 pixels
void ConsoleWrite(std::string_view text);
void ConsoleClear();
// One 8x16 character cell at (column, row), both from 1, on the graphics
// screen (the colour editor's 80x30 grid): foreground on background.
void WriteGraphicsCell(int column, int row, char ch, int foreground, int background);

// ---- Text mode -------------------------------------------------------------------
struct TextCell { uint8_t ch = ' '; uint8_t attribute = 7; };
// Writes one cell of the 80x25 text screen (1-based); attribute = bg*16 + fg,
// all 16 colours for both (bit 7 is a bright background, nothing blinks).
void WriteTextCell(int column, int row, char ch, uint8_t attribute);
TextCell ReadTextCell(int column, int row);
void ClearTextScreen(uint8_t attribute = 7);
void SetTextCursor(int column, int row);

// Back to the state of a fresh start: registers at defaults, a clear screen,
// colour 15, thickness 1, fill 15, the 8x8 font, graphics mode (for tests).
void ResetGraphicsState();

// ---- What a person sees -------------------------------------------------------
// The visible picture as RGB bytes: 640x480 in graphics mode through the
// colour registers, 640x400 in text mode. Returns width and height.
// A 6-bit component c shows as c * 255 / 63 (integer division: 63 -> 255,
// 42 -> 170, 21 -> 85). The text-mode cursor is not drawn.
void RenderVisible(std::vector<uint8_t>& rgb, int& width, int& height);
// Writes what a person sees now (RenderVisible) as an RGB PNG (a headless
// script's snapshots); false with the reason in `error`.
bool WriteScreenPng(const std::string& path, std::string& error);
// The framebuffer's palette indexes of (x, y, width, height), each pixel
// made a scale x scale block, as an indexed PNG in memory whose palette is
// `palette` (16 RGB triples). Quick to make: fast compression. False with
// the reason.
bool EncodeFramebufferPng(int x, int y, int width, int height, int scale, const uint8_t palette[16][3],
                          std::vector<uint8_t>& png, std::string& error);
// The RGB a palette index shows now, through its colour register (as
// RenderVisible computes it).
void VisibleColour(int index, uint8_t rgb[3]);
// Any 8-bit RGB picture of width x height as a PNG.
bool WriteRgbPng(const std::string& path, const uint8_t* rgb, int width, int height,
                 std::string& error);
// Raw framebuffer access for tests and benchmarks.
const uint8_t* FramebufferData();
// Bumped by every change to pixels, registers or mode (the backend presents on change).
uint64_t ScreenGeneration();

// ---- Glyph data (font_*.cpp) --------------------------------------------------------
// 8x8 and 8x16 bitmaps for codes 0..255 (row bytes, bit 7 leftmost); codes
// outside 32..126 are empty. The stroked font draws strokes on a grid whose
// size-4 characters take a 6-pixel advance and 9-pixel rows.
const uint8_t* Glyph8x8(unsigned char code);
const uint8_t* Glyph8x16(unsigned char code);
// The strokes that OutTextXY draws for text in the stroked font at `size`
// with its top-left at (x, y), in pixels between pixel centres: each is a
// one-pixel line from (x1, y1) to (x2, y2), a dot when both ends are one.
struct Stroke { int x1, y1, x2, y2; };
void StrokedTextStrokes(int x, int y, std::string_view text, int size, std::vector<Stroke>& strokes);

// ---- 1-bit rasters ----------------------------------------------------------------
// Eight row bytes, the first in bits 63-56, as a square of bits turned over
// its diagonal: bit 7 - k of byte r becomes bit 7 - r of byte k, so eight
// rows become eight columns (a raster turned a quarter).
inline uint64_t TransposeBits8x8(uint64_t x) {
  uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
  x ^= t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
  x ^= t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
  return x ^ t ^ (t << 28);
}
