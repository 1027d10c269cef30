// The entry points the fuzz targets hand their inputs to, shared with the
// test that replays the inputs that once crashed (tests/fuzz_corpus). Each
// takes arbitrary bytes, runs them through the code that reads outside
// input, and returns false when a property that must hold for every input
// did not (a crash or a sanitizer report is the other kind of failure).
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/file_utils.h"
#include "common/text_utils.h"
#include "editor/files/colour_settings.h"
#include "editor/model/colour_config.h"
#include "editor/model/records.h"
#include "editor/model/schematic_file.h"
#include "editor/model/symbol_file.h"
#include "editor/model/symbol_library.h"
#include "editor/printing/print_commands.h"
#include "editor/printing/printer.h"
#include "editor/printing/symbol_raster.h"
#include "editor/render/outline.h"
#include "editor/render/schematic_drawing.h"
#include "editor/schematic/schematic.h"
#include "editor/shell/editor_main.h"
#include "editor/ui/pointer.h"
#include "platform/files/dos_files.h"
#include "platform/graphics/graphics.h"
#include "platform/input/input.h"
#include "pcl/pcl_render.h"
#include "platform/display/headless/script.h"
#include "symrast/raster_builder.h"

namespace fuzz {

// A private start directory for the targets that read files, made once per
// process and removed at its end; every input begins with it empty.
inline void RemoveScratch();
inline const std::string& ScratchDirectory() {
  // Kept until the very end: the removal at exit still needs the name.
  static const std::string* dir = [] {
    setenv("KIRV_DISPLAY", "headless", 1);
    unsetenv("KIRV_SCRIPT");
    // In memory where the host has a file system there (/dev/shm): the
    // inputs' files are written and read thousands of times a second.
    char tmpl[] = "/dev/shm/kirv-fuzz-XXXXXX";
    char disk[] = "/tmp/kirv-fuzz-XXXXXX";
    char* made = mkdtemp(tmpl);
    if (made == nullptr) made = mkdtemp(disk);
    if (made == nullptr || chdir(made) != 0) std::abort();
    DosFilesInit();
    std::atexit(RemoveScratch);
    return new std::string(made);
  }();
  return *dir;
}
inline void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(ScratchDirectory(), ignored);
  std::filesystem::remove(ScratchDirectory() + ".lpt", ignored);
}

// The target that last changed the scratch directory's files: a target
// that keeps files there from one input to the next sets them up again
// only after another target (the replay test runs them all in one process).
inline const char*& ScratchOwner() {
  static const char* owner = nullptr;
  return owner;
}
// True when the scratch directory was another target's until now. The DOS
// view is as at start again then (dos_paths leaves its own drives behind).
inline bool ClaimScratch(const char* target) {
  const bool other = ScratchOwner() != target;
  if (other && ScratchOwner() != nullptr && std::strcmp(ScratchOwner(), "dos_paths") == 0) {
    unsetenv("KIRV_DRIVES");
    if (chdir(ScratchDirectory().c_str()) != 0) std::abort();
    DosFilesInit();
  }
  ScratchOwner() = target;
  return other;
}

// The scratch directory's files go (its folders stay), by the host's own
// calls: through the DOS view each would be looked up in a fresh listing.
inline void EmptyScratch() {
  DIR* d = opendir(ScratchDirectory().c_str());
  if (d == nullptr) std::abort();
  while (const dirent* e = readdir(d))
    if (e->d_type != DT_DIR) unlinkat(dirfd(d), e->d_name, 0);
  closedir(d);
}

// An input's bytes as a file of the scratch directory, by the host's calls;
// only for a plain name, which the DOS view reaches as spelt.
inline bool WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  const int fd = openat(AT_FDCWD, (ScratchDirectory() + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  for (size_t at = 0; ok && at < size;) {
    const ssize_t n = write(fd, data + at, size - at);
    ok = n > 0;
    at += ok ? size_t(n) : 0;
  }
  return close(fd) == 0 && ok;
}

// The editor's drawing state as at start-up, with an outline table.
inline void FreshEditorState() {
  ResetGraphicsState();
  ResetInputState();
  static OutlineTable table;
  outlineTable = &table;
  ResetEditor();
}

inline std::vector<uint8_t> Bytes(const uint8_t* data, size_t size) {
  return std::vector<uint8_t>(data, data + size);
}

// ---- 1. The headless script ------------------------------------------------------
inline bool ScriptInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Script script;
  int errorLine = 0;
  std::string error;
  if (!ParseScript(text, "/tmp", script, errorLine, error)) return errorLine >= 1 && !error.empty();
  // The replay relies on events in time order and on none after the end.
  int64_t previous = 0;
  for (const ScriptEvent& e : script.events) {
    if (e.atMs < previous || e.atMs > script.endMs) return false;
    previous = e.atMs;
  }
  return true;
}

// ---- 2. The PCL interpreter --------------------------------------------------------
// The stream is interpreted whole and in pieces whose lengths the input's
// first byte picks: the interpreter must not care how its bytes are split.
inline PclRenderer* RenderPcl(const uint8_t* data, size_t size, size_t piece) {
  // Each input makes and frees pages of a million bytes: freed memory stays
  // with the process, or the host's page faults cost more than the input.
  static const bool kept = mallopt(M_TRIM_THRESHOLD, 256 << 20) && mallopt(M_MMAP_THRESHOLD, 32 << 20);
  (void)kept;
  std::string error;
  PclRenderer* r = PclOpen(2);
  if (r == nullptr) return nullptr;
  for (size_t at = 0; at < size; at += piece) PclFeed(r, data + at, std::min(piece, size - at));
  PclFinish(r, error);
  return r;
}

inline bool SoundPages(const PclRenderer* r) {
  bool sound = PclPageCount(r) >= 0 && PclPages(r).size() <= 2;
  for (const PclPage& page : PclPages(r))
    sound = sound && page.bits.size() == size_t(page.stride) * size_t(page.height) && page.stride * 8 >= page.width;
  return sound;
}

// A kept page of the whole stream as its rows: those it marked, or all of
// them when it does not say. A row that a page did not mark is all 0.
struct PclRows {
  bool landscape = false;
  int width = 0, height = 0, stride = 0;
  std::vector<uint8_t> marked;   // a flag a row
  std::vector<size_t> at;        // where a marked row's bytes start in `bytes`
  std::vector<uint8_t> bytes;
};

inline void KeepRows(const PclPage& page, PclRows& rows) {
  rows.landscape = page.landscape;
  rows.width = page.width;
  rows.height = page.height;
  rows.stride = page.stride;
  const size_t height = size_t(page.height), stride = size_t(page.stride);
  const bool known = page.rowsMarked.size() == height;
  rows.marked.assign(height, 1);
  if (known) std::copy(page.rowsMarked.begin(), page.rowsMarked.end(), rows.marked.begin());
  rows.at.assign(height, 0);
  rows.bytes.clear();
  for (size_t y = 0; y < height; ++y)
    if (rows.marked[y]) {
      rows.at[y] = rows.bytes.size();
      rows.bytes.insert(rows.bytes.end(), page.bits.begin() + long(y * stride), page.bits.begin() + long((y + 1) * stride));
    }
}

// The same dots on a sound page as on the kept one: a row marked on either
// is compared (a row left unmarked is all 0), the others are 0 on both.
inline bool SameDots(const PclRows& kept, const PclPage& page) {
  if (kept.landscape != page.landscape || kept.width != page.width || kept.height != page.height ||
      kept.stride != page.stride)
    return false;
  static const uint8_t kBlank[512] = {};
  const size_t height = size_t(page.height), stride = size_t(page.stride);
  if (stride > sizeof kBlank) return false;
  const bool known = page.rowsMarked.size() == height;
  for (size_t y = 0; y < height; ++y) {
    const uint8_t* a = kept.marked[y] ? kept.bytes.data() + kept.at[y] : nullptr;
    const uint8_t* b = !known || page.rowsMarked[y] ? page.bits.data() + y * stride : nullptr;
    if ((a || b) && std::memcmp(a ? a : kBlank, b ? b : kBlank, stride) != 0) return false;
  }
  return true;
}

// The interpreter keeps the room of a few freed pages for the next ones.
// Rooms as large as a landscape page, made once, serve a page of either
// orientation; and with the whole stream's renderer freed before the
// pieces' opens, no input needs more rooms than are kept. Under the
// sanitizer every fresh page is freshly mapped memory, and making and
// ending its million bytes took most of an input's time.
inline void KeepPageRooms() {
  static const bool kept = [] {
    static const char kFourLandscapePages[] = "\x1b" "E\x1b&l1Ox\fx\fx\fx\f";
    PclRenderer* r = PclOpen(4);
    if (r == nullptr) return false;
    PclFeed(r, reinterpret_cast<const uint8_t*>(kFourLandscapePages), sizeof kFourLandscapePages - 1);
    std::string error;
    PclFinish(r, error);
    PclFree(r);
    return true;
  }();
  (void)kept;
}

inline bool PclInput(const uint8_t* data, size_t size) {
  KeepPageRooms();
  static PclRows kept[2];
  PclRenderer* whole = RenderPcl(data, size, std::max<size_t>(size, 1));
  if (whole == nullptr || !SoundPages(whole)) {
    PclFree(whole);
    return false;
  }
  const int count = PclPageCount(whole);
  const size_t pages = PclPages(whole).size();
  for (size_t i = 0; i < pages; ++i) KeepRows(PclPages(whole)[i], kept[i]);
  PclFree(whole);
  PclRenderer* pieces = RenderPcl(data, size, size > 0 ? size_t(data[0] % 64) + 1 : 1);
  bool same = pieces && SoundPages(pieces) && PclPageCount(pieces) == count && PclPages(pieces).size() == pages;
  for (size_t i = 0; same && i < pages; ++i) same = SameDots(kept[i], PclPages(pieces)[i]);
  PclFree(pieces);
  return same;
}

// ---- 3. The text-file line reader and the number fields ----------------------------
// First byte: the line width; second and third: a field's column and width.
inline bool TextLinesInput(const uint8_t* data, size_t size) {
  if (size < 3) return true;
  const int width = data[0];
  const int column = data[1] % 32 + 1, fieldWidth = data[2] % 16;
  const std::vector<uint8_t> bytes = Bytes(data + 3, size - 3);
  TextLineReader reader;
  StartTextLines(reader, bytes);
  ShortString<255> line;
  size_t lines = 0;
  while (NextTextLine(reader, width, line)) {
    if (line.Length() > width || ++lines > bytes.size() + 1) return false;
    for (int c = 1; c <= line.Length(); ++c)
      if (line.Column(c) == '\r' || line.Column(c) == '\n' || line.Column(c) == 26) return false;
    TextToInt(line);
    ReadNumberField(line, column, fieldWidth);
    // A field's value is the value of its text with the spaces taken out.
    if (fieldWidth > 0 && column <= line.Length()) {
      const Text field(line.View().substr(size_t(column - 1), size_t(fieldWidth)));
      if (ReadNumberField(line, column, fieldWidth) != TextToInt(StripChar('A', ' ', field))) return false;
    }
  }
  return !NextTextLine(reader, width, line);   // an ended file stays ended
}

// ---- 4. The symbol library ------------------------------------------------------------
// The input's first two bytes give the index's length (low byte first); the
// index follows, then the symbol file of the index's first name. Every
// symbol that loads is drawn in all eight orientations.
inline bool SymbolLibraryInput(const uint8_t* data, size_t size) {
  ScratchDirectory();
  FreshEditorState();
  if (size < 2) return true;
  const size_t indexLength = std::min(size - 2, size_t(data[0] | data[1] << 8));
  const uint8_t* split = data + 2 + indexLength;
  const uint8_t* end = data + size;
  if (!ParseSymbolIndex(std::vector<uint8_t>(data + 2, split), symbolIndex).message.empty()) return true;
  // The symbol file is the first name's; a name that is not that file's
  // (names match without regard to case) has none and stops the load.
  const std::vector<uint8_t> symbolFile(split, end);
  const std::string firstFile = UpperCase(Text(SymbolNameOf(1).View())).Str();
  int16_t loaded = 0;
  while (loaded < symbolIndex.count) {
    const int16_t k = int16_t(loaded + 1);
    if (UpperCase(Text(SymbolNameOf(k).View())).Str() != firstFile) break;
    if (!ParseSymbolOutline(symbolFile, symbolIndex, k, *outlineTable).message.empty()) break;
    ++loaded;
  }
  if (outlineTable->total > kOutlineSlots) return false;
  // Each orientation at one of the places in turn (off the screen, whole,
  // over the corner) and centred either way (29: as the picker and the
  // rotation dialog centre it). The drawing stops after kDrawnLines outline
  // lines: a library of long outlines is honest work of seconds, not a hang.
  static const int kPlaces[][2] = {{-99, -99}, {300, 200}, {630, 470}};
  constexpr int kDrawnLines = 4000;
  int drawn = 0;
  for (int16_t k = 1; k <= loaded && drawn < kDrawnLines; ++k) {
    const int next = k < loaded ? SymbolFirstLine(int16_t(k + 1)) : outlineTable->total + 1;
    for (int i = 0; i < 8; ++i) {
      const int* p = kPlaces[(k + i) % 3];
      SetColour(15);
      DrawSymbol(p[0], p[1], k, "RULDruld"[i], i % 2 ? 29 : 0);
    }
    drawn += 8 * std::max(1, next - SymbolFirstLine(k));
  }
  return true;
}

// ---- 5. A schematic file, loaded and redrawn -------------------------------------------
// The fixed library: one symbol of each primitive and a filled one.
inline void WriteFixedLibrary() {
  auto write = [](const std::string& name, const std::string& text) {
    DosWriteFile(name, std::vector<uint8_t>(text.begin(), text.end()));
  };
  write("sym_scr.idx", "0001RES\r\n0002CAP\r\n0003GND\r\n");
  write("RES.scr", "05 10\r\nL  0 -10  0 -6\r\nL -3 -6  3 -6\r\nL -3  6  3  6\r\nL  0  6  0 10\r\n");
  write("CAP.scr", "06 06\r\nA  0  0  0 18006\r\nL -6  0  6  0\r\nC  3  3  2\r\n");
  write("GND.scr", "08 08\r\nC  0  0  8\r\nL -8  0  8  0\r\nF  2  2\r\n");
}

// A library of three symbols RES, CAP and GND read from its texts, as the
// start-up reads the files. It is no input's, so it is read once a process
// and each input gets a copy of the tables as read.
struct KeptLibrary {
  SymbolIndex index;
  OutlineTable table;
  bool read = false;
};
inline KeptLibrary* ReadLibrary(const char* const (&files)[3]) {
  auto bytes = [](std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); };
  KeptLibrary* kept = new KeptLibrary();
  kept->read = ParseSymbolIndex(bytes("0001RES\r\n0002CAP\r\n0003GND\r\n"), kept->index).message.empty();
  for (int16_t k = 1; kept->read && k <= 3; ++k)
    kept->read = ParseSymbolOutline(bytes(files[k - 1]), kept->index, k, kept->table).message.empty();
  return kept;
}
inline bool UseLibrary(const KeptLibrary& kept) {
  if (!kept.read) return false;
  symbolIndex.count = kept.index.count;
  std::copy(kept.index.entries, kept.index.entries + kept.index.count + 1, symbolIndex.entries);
  outlineTable->total = kept.table.total;
  std::copy(kept.table.lines, kept.table.lines + kept.table.total + 1, outlineTable->lines);
  return true;
}

// The fixed library.
inline bool LoadFixedLibrary() {
  static const char* const kFiles[] = {
      "05 10\r\nL  0 -10  0 -6\r\nL -3 -6  3 -6\r\nL -3  6  3  6\r\nL  0  6  0 10\r\n",
      "06 06\r\nA  0  0  0 18006\r\nL -6  0  6  0\r\nC  3  3  2\r\n",
      "08 08\r\nC  0  0  8\r\nL -8  0  8  0\r\nF  2  2\r\n",
  };
  static const KeptLibrary* kept = ReadLibrary(kFiles);
  return UseLibrary(*kept);
}

// The drawing as the redraw shows it, in the framebuffer; false when it
// stopped at a symbol that the library lacks, which a loaded drawing never places.
inline bool Redrawn(bool afterAnother) {
  // The redraw clears the drawing area only; a symbol reaching into the
  // bar above would leave its marks there for the next redraw to fill
  // around. A fresh editor state's screen is clear already.
  if (afterAnother) ClearScreen(0);
  return DrawSchematic().complete;
}

// The file is read as File/Load reads it; the saved bytes, read again,
// must give the same records and the same picture.
inline bool SchematicInput(const uint8_t* data, size_t size) {
  ScratchDirectory();
  FreshEditorState();
  if (!LoadFixedLibrary()) return false;
  if (!ReadSchematicFile(Bytes(data, size), symbolIndex, schematic).ok) return true;   // Load refuses it
  // The first picture is kept in one buffer for the process and the second
  // compared in the framebuffer itself: two fresh copies of the screen an
  // input took more time than the redraws.
  constexpr size_t kPixels = size_t(kScreenWidth) * kScreenHeight;
  static std::vector<uint8_t> picture(kPixels);
  if (!Redrawn(false)) return false;
  std::memcpy(picture.data(), FramebufferData(), kPixels);
  const std::vector<uint8_t> saved = SchematicFileBytes(schematic);
  if (!ReadSchematicFile(saved, symbolIndex, schematic).ok || !Redrawn(true)) return false;
  return SchematicFileBytes(schematic) == saved && std::memcmp(picture.data(), FramebufferData(), kPixels) == 0;
}

// ---- 6. The colour settings file ---------------------------------------------------------
inline bool ColourConfigInput(const uint8_t* data, size_t size) {
  ScratchDirectory();
  FreshEditorState();
  ApplyColourSettings(ReadColourConfig(Bytes(data, size)));
  for (int reg = 0; reg < 256; ++reg) {
    int r, g, b;
    GetDacRegister(reg, r, g, b);
    if (r < 0 || r > 63 || g < 0 || g > 63 || b < 0 || b > 63) return false;
  }
  return buttonTextColour <= 15;
}

// ---- 7. A symbol's raster file, printed -------------------------------------------------
// The first byte picks one of three symbols (their boxes differ, so their
// raster files do); the rest is its ".ptr" file, printed in all eight
// orientations to a printer that takes every byte.
// The printer writes into a capture file beside the scratch directory;
// opening it again empties it.
inline const std::string& CaptureFile() {
  static const std::string* path = new std::string(ScratchDirectory() + ".lpt");
  return *path;
}
inline bool PrinterToNowhere() {
  setenv("KIRV_PRINTER", CaptureFile().c_str(), 1);
  unsetenv("KIRV_PRINTER_STATUS");
  int error = 0;
  return OpenPrinterDevice(error);
}

inline bool SymbolRasterInput(const uint8_t* data, size_t size) {
  const bool printer = PrinterToNowhere();
  if (!printer || size < 1) return printer;
  ScratchDirectory();
  FreshEditorState();
  ClearPrinterFailure();
  static const char* const kFiles[] = {"16  4\r\nL-16  0 16  0\r\n", "12  8\r\nL-12  0 12  0\r\n",
                                       " 8  8\r\nC  0  0  8\r\n"};
  static const KeptLibrary* kept = ReadLibrary(kFiles);
  if (!UseLibrary(*kept)) return false;
  const int16_t k = int16_t(1 + data[0] % 3);
  const std::vector<uint8_t> raster = Bytes(data + 1, size - 1);
  for (const char o : std::string_view("RULDruld")) {
    std::string problem;
    PrintRasterBytes(300, 200, k, raster, SymbolNameOf(k).Str() + ".ptr", o, problem);
  }
  return true;
}

// ---- 8. The raster builder's reading of the library -------------------------------------
// The input as for the symbol library. SYMRAST reads the index and
// rasterises the first entries; a raster it wrote for a symbol the editor
// also accepts, and small enough for the printer's raster matrix, must print.
inline bool RasterBuilderInput(const uint8_t* data, size_t size) {
  if (!PrinterToNowhere()) return false;
  ClaimScratch("raster_builder");
  EmptyScratch();
  FreshEditorState();
  ClearPrinterFailure();
  if (size < 2) return true;
  const size_t indexLength = std::min(size - 2, size_t(data[0] | data[1] << 8));
  const uint8_t* split = data + 2 + indexLength;
  if (!WriteScratchFile("sym_scr.idx", data + 2, indexLength)) return false;
  if (ReadRasterIndex() != 0 || rasterIndex.count < 1) return true;
  const std::string name = RasterSymbolName(1).Str();
  // SYMRAST reads no file for a name it refuses (nor can a host name hold a NUL).
  if (SymbolNameProblem(name) == nullptr && name.find('\0') == std::string::npos &&
      !WriteScratchFile(name + ".scr", split, size_t(data + size - split)))
    return false;
  // The first entries only, each name once (the same name makes the same
  // file again): a whole library of long symbols is honest work of many
  // seconds, not a hang.
  std::set<std::string> made;
  for (int k = 1; k <= std::min<int>(rasterIndex.count, 4); ++k) {
    if (!made.insert(RasterSymbolName(k).Str()).second) continue;
    std::string problem;
    if (RasterizeSymbol(k, problem) != 0) return true;   // a file error: SYMRAST stops
  }
  std::vector<DosDirEntry> raster;
  DosFindAll(name + ".ptr", kAttrReadOnly | kAttrHidden | kAttrSystem, raster);
  if (raster.empty()) return true;
  // The editor reads the same index and symbol file; every entry must name
  // that one file (names match without regard to case) for its library to load.
  if (!ParseSymbolIndex(std::vector<uint8_t>(data + 2, split), symbolIndex).message.empty()) return true;
  const std::vector<uint8_t> symbolFile(split, data + size);
  for (int16_t k = 1; k <= symbolIndex.count; ++k) {
    if (UpperCase(Text(SymbolNameOf(k).View())).Str() != UpperCase(Text(name)).Str()) return true;
    if (!ParseSymbolOutline(symbolFile, symbolIndex, k, *outlineTable).message.empty()) return true;
  }
  int halfWidth = 0, halfHeight = 0;
  SymbolHalves(PrintableSymbol(name), halfWidth, halfHeight);
  if (halfWidth > 29 || halfHeight > 30) return true;   // too big for the printer's matrix: the print says so
  for (const char o : std::string_view("RULDruld")) {
    std::string problem;
    if (!PrintSymbolRaster(300, 200, name, o, problem)) return false;
  }
  return true;
}

// ---- 9. Host names in the DOS view ---------------------------------------------------------
// The input is host file names separated by NUL bytes ('/' becomes '_').
// Every file must be listed once, under a DOS name that reaches it.
inline bool HostNamesInput(const uint8_t* data, size_t size) {
  const std::filesystem::path dir = ScratchDirectory();
  // The directory as the DOS view names it (the host's spelling of it with
  // every link resolved), and the files the last input made there.
  static const std::string canonical = std::filesystem::canonical(dir).string();
  static std::set<std::string> left;
  std::error_code ec;
  if (ClaimScratch("host_names")) {
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
    // The view's drives and current directories; the names made below
    // change nothing of them (a listing is taken afresh when its
    // directory changed), so this input's files need no new start.
    DosFilesInit();
    left.clear();
  }
  // The names are plain names in one directory: a file is reached when the
  // view's host path for it is the path it was made at.
  std::set<std::string> names;
  const uint8_t* end = data + size;
  for (const uint8_t* p = data; p < end && names.size() < 24;) {
    const uint8_t* q = static_cast<const uint8_t*>(std::memchr(p, 0, size_t(end - p)));
    if (q == nullptr) q = end;
    std::string name(p, q);
    for (char& c : name) c = c == '/' ? '_' : c;
    if (!name.empty() && name != "." && name != ".." && name.size() <= 200) names.insert(std::move(name));
    p = q + 1;
  }
  // The directory then holds this input's names alone, each an empty file.
  // The last input's files of the same names stay as they are: the view
  // lists a directory in the order of its names, whatever order the host
  // made them in, and making and removing a file took a fifth of an input.
  for (const std::string& name : left)
    if (names.count(name) == 0) unlink((canonical + "/" + name).c_str());
  std::set<std::string> made;
  std::set<std::string> kept;
  for (const std::string& name : names) {
    const std::string path = canonical + "/" + name;
    if (left.count(name) == 0) {
      const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0) continue;
      close(fd);
    }
    made.insert(path);
    kept.insert(name);
  }
  left.swap(kept);
  std::vector<DosDirEntry> entries;
  if (!DosFindAll("*.*", kAttrReadOnly | kAttrHidden | kAttrSystem, entries)) return false;
  std::set<std::string> reached;
  for (const DosDirEntry& e : entries) {
    const std::string host = DosToHostPath(e.name);
    if (host.empty() || !reached.insert(host).second) return false;
  }
  return reached == made;
}

// ---- 10. A schematic file, printed ----------------------------------------------------------
// The drawing is printed element by element as the print job does, with
// rasters SYMRAST made for the fixed library. A text read from the file
// must not add printer commands: the stream holds as many Esc bytes as it
// does with every text blanked.
// The Esc bytes of the stream, read back from the capture file in blocks
// of one buffer kept for the process (a stream by the byte cost more than
// the print job).
inline int64_t PrintedEscapes() {
  PrinterToNowhere();
  StartRasterJob();
  for (int i = 1; i <= schematic.count; ++i) {
    std::string problem;
    PrintElement(schematic.elements[i], problem);
  }
  EndRasterJob();
  FlushPrinter();
  static std::vector<uint8_t> block(size_t(256) << 10);
  const int fd = open(CaptureFile().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  int64_t escapes = 0;
  for (ssize_t n; (n = read(fd, block.data(), block.size())) > 0;)
    escapes += std::count(block.begin(), block.begin() + n, uint8_t(0x1b));
  close(fd);
  return escapes;
}

inline bool PrintInput(const uint8_t* data, size_t size) {
  static const char kTarget[] = "print";
  const bool setUp = ClaimScratch(kTarget);
  if (setUp) EmptyScratch();
  FreshEditorState();
  // The rasters are made once, by SYMRAST from the library's files; the
  // print job only reads them, so they stay for the next input (copies of
  // them come back after another target used the directory).
  static std::vector<std::vector<uint8_t>> rasters;
  static const char* const kNames[] = {"RES", "CAP", "GND"};
  if (rasters.empty()) {
    WriteFixedLibrary();
    if (ReadRasterIndex() != 0) return false;
    for (int k = 1; k <= rasterIndex.count; ++k) {
      std::string problem;
      if (RasterizeSymbol(k, problem) != 0 || !problem.empty()) return false;
    }
    for (const char* n : kNames) {
      rasters.emplace_back();
      if (DosReadFile(std::string(n) + ".ptr", rasters.back()) != 0) return false;
    }
    FreshEditorState();
  }
  if (setUp)
    for (int i = 0; i < 3; ++i) DosWriteFile(std::string(kNames[i]) + ".ptr", rasters[size_t(i)]);
  if (!LoadFixedLibrary()) return false;
  if (!ReadSchematicFile(Bytes(data, size), symbolIndex, schematic).ok) return true;   // Load refuses it
  const int64_t printed = PrintedEscapes();
  for (int i = 1; i <= schematic.count; ++i) {
    Element& e = schematic.elements[i];
    if (ElementKind(e) != ElementKindValue::Text) continue;
    for (int c = 11; c <= e.Length(); ++c) e.chars[c - 1] = ' ';
  }
  return printed >= 0 && printed == PrintedEscapes();
}

// ---- 11. DOS paths ---------------------------------------------------------------------
// The drives' directory, on disk, made once a process and removed at its
// end. The paths' lookups ask mostly for names that are not there (every
// spelling of a part in either case), and a disk's file system keeps those
// answers while one in memory finds each out afresh, in twice the time.
inline void RemoveDrives();
inline const std::string& DrivesDirectory() {
  static const std::string* dir = [] {
    ScratchDirectory();
    char tmpl[] = "/tmp/kirv-fuzz-drives-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) std::abort();
    std::atexit(RemoveDrives);
    return new std::string(tmpl);
  }();
  return *dir;
}
inline void RemoveDrives() {
  std::error_code ignored;
  std::filesystem::remove_all(DrivesDirectory(), ignored);
}

// Up to four DOS paths separated by NUL bytes, each first tried as a change
// of directory, against a drive table whose three drives are directories of
// the drives' directory. No path may lead outside its drive's directory.
inline bool DosPathsInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const fs::path dir = DrivesDirectory();
  // The drives' files are made once: a change of directory and a search
  // leave them as they are.
  // After an input that changed a directory (one whose every change failed
  // left the view as at start) each drive changes back to the directory it
  // started in, the current drive last: a fresh start of the view looks up
  // every drive's directories on the host again.
  static bool moved = true, started = false;
  static std::string startDirs[3];
  if (ClaimScratch("dos_paths")) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    for (const char* d : {"c/WORK/Long Name", "d/x.y.z", "e/SUB"}) fs::create_directories(dir / d, ec);
    std::ofstream(dir / "c/WORK/AMP.KRV") << "T 1 1 A\r\n";
    std::ofstream(dir / "e/SUB/a long file.txt") << "x";
    const std::string drives =
        "C=" + (dir / "c").string() + ",D=" + (dir / "d").string() + ",E=" + (dir / "e").string();
    setenv("KIRV_DRIVES", drives.c_str(), 1);
    moved = true;
    started = false;
  }
  if (moved && started) {
    for (const std::string& d : {startDirs[1], startDirs[2], startDirs[0]}) DosChangeDirectory(d);
    started = DosDriveCurrentDirectory('D') == startDirs[1] && DosDriveCurrentDirectory('E') == startDirs[2] &&
              DosCurrentDirectory() == startDirs[0];
  }
  if (moved && !started) {
    if (chdir((dir / "c/WORK").c_str()) != 0) return false;
    DosFilesInit();
    startDirs[0] = DosCurrentDirectory();
    startDirs[1] = DosDriveCurrentDirectory('D');
    startDirs[2] = DosDriveCurrentDirectory('E');
    started = true;
  }
  moved = false;
  static const std::string roots[] = {(dir / "c").string(), (dir / "d").string(), (dir / "e").string()};
  auto inside = [&](const std::string& host) {
    if (host.empty()) return true;
    // A path without "." or ".." parts and without doubled slashes is its
    // own normal form: only the others pay for the library's normalising.
    bool plain = host.find("//") == std::string::npos;
    for (size_t at = 0; plain && at < host.size();) {
      size_t end = host.find('/', at);
      if (end == std::string::npos) end = host.size();
      const std::string_view part(host.data() + at, end - at);
      plain = part != "." && part != "..";
      at = end + 1;
    }
    const std::string normal = plain ? host : fs::path(host).lexically_normal().string();
    for (const std::string& root : roots)
      if (normal.compare(0, root.size(), root) == 0 && (normal.size() == root.size() || normal[root.size()] == '/'))
        return true;
    return false;
  };
  std::vector<std::string> paths;
  const uint8_t* end = data + size;
  for (const uint8_t* p = data; p < end && paths.size() < 4;) {
    const uint8_t* q = static_cast<const uint8_t*>(std::memchr(p, 0, size_t(end - p)));
    if (q == nullptr) q = end;
    paths.emplace_back(p, q);
    p = q + 1;
  }
  // A change that fails leaves the view as it was, and every path leads
  // and finds what it did: the paths are tried again only after one that
  // succeeded.
  bool sound = true, changed = true;
  for (const std::string& path : paths) {
    if (DosChangeDirectory(path) == 0) moved = changed = true;
    if (!changed) continue;
    changed = false;
    for (const std::string& other : paths) {
      sound = sound && inside(DosToHostPath(other));
      std::vector<DosDirEntry> found;
      DosFindAll(other, kAttrAnyFile, found);
    }
    sound = sound && inside(DosToHostPath(DosCurrentDirectory()));
  }
  // The next target to claim the scratch directory sets the DOS view back.
  return sound;
}

// Every target by the name of its seeds folder, for the replays and the
// benchmark of the targets' rates.
struct Target {
  const char* name;
  bool (*entry)(const uint8_t*, size_t);
};
inline const Target kTargets[] = {
    {"script", ScriptInput},
    {"pcl", PclInput},
    {"text_lines", TextLinesInput},
    {"symbol_library", SymbolLibraryInput},
    {"schematic", SchematicInput},
    {"colour_config", ColourConfigInput},
    {"symbol_raster", SymbolRasterInput},
    {"raster_builder", RasterBuilderInput},
    {"host_names", HostNamesInput},
    {"print", PrintInput},
    {"dos_paths", DosPathsInput},
};

}  // namespace fuzz
