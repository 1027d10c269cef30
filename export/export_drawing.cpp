// The library and colours of a directory, and one drawing read and handed
// to its format.
#include <cerrno>
#include <cstring>
#include <string>

#include "common/file_utils.h"
#include "common/text_utils.h"
#include "editor/model/colour_config.h"
#include "editor/model/records.h"
#include "editor/model/schematic_file.h"
#include "editor/model/schematic_table.h"
#include "editor/model/symbol_library.h"
#include "editor/ui/colours.h"
#include "editor/ui/command_bar.h"
#include "editor/ui/pointer.h"
#include "export/export_internal.h"
#include "platform/files/dos_files.h"
#include "platform/files/host_files.h"
#include "platform/graphics/graphics.h"

namespace {

// Loads a directory's symbol library and colours, then reads one drawing and passes it to the
// writer for the requested format. UseExportLibrary has to succeed first, because ExportDrawing
// checks symbols against the shared symbolIndex and reads into the shared schematic.
// PrepareExportScreen takes its colours from the configuration kept in `library`. One library and
// one drawing are held at a time, so each new one replaces the last.
struct ExportLibrary {
  std::string dir;          // the host directory read; empty: none yet
  bool hasConfig = false;
  ColourConfig config;
};
ExportLibrary library;
OutlineTable exportTable;

}  // namespace

bool UseExportLibrary(const std::string& hostDir, std::string& problem) {
  // The paths are compared as text, so "lib" and "./lib" count as different directories and cause
  // a reload.
  if (!library.dir.empty() && library.dir == hostDir) return true;
  library = ExportLibrary();
  // The library's directory is the start directory the readers see, as it
  // is the editor's; the print job finds the rasters there too.
  DosFilesInitAt(hostDir);
  outlineTable = &exportTable;
  ResetSymbolLibrary();
  exportTable.total = 0;
  const LibraryProblem p = LoadSymbolLibrary();
  if (!p.message.empty() || p.error != 0) {
    std::string why = p.message;
    // Trims spaces at both ends. A blank message is emptied by the first erase, and the second
    // then starts at npos + 1 = 0, which is valid on an empty string.
    why.erase(0, why.find_first_not_of(' '));
    why.erase(why.find_last_not_of(' ') + 1);
    if (p.error != 0) why += (why.empty() ? "" : ": ") + std::string(std::strerror(p.error));
    problem = hostDir + "/sym_scr.idx: the symbol library cannot be read: " + why;
    ResetSymbolLibrary();
    return false;
  }
  // The colour file is optional: without it hasConfig stays false and PrepareExportScreen uses the
  // defaults. One that exists but cannot be read fails the whole call.
  if (FileExists("kirv.cfg")) {
    std::vector<uint8_t> bytes;
    if (const int error = ReadTextFileBytes("kirv.cfg", bytes); error != 0) {
      problem = hostDir + "/kirv.cfg: cannot read: " + std::strerror(error);
      ResetSymbolLibrary();
      return false;
    }
    library.hasConfig = true;
    library.config = ReadColourConfig(bytes);
  }
  // Set only after everything has loaded. A failed call leaves dir empty, so asking for the same
  // directory again makes a new attempt instead of reporting success.
  library.dir = hostDir;
  return true;
}

std::string ExportLibraryFor(const std::string& drawingPath, const std::string& libraryOption) {
  const size_t slash = drawingPath.rfind('/');
  // "amp" gives ".", "/amp" gives "/" and "plans/amp" gives "plans". The root needs its own case
  // because cutting at slash 0 would leave an empty name.
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : drawingPath.substr(0, slash);
  if (!HostEntryIgnoringCase(dir, "sym_scr.idx").empty()) return dir;
  // The option is returned without a check; a directory lacking a library is reported later by
  // UseExportLibrary.
  if (!libraryOption.empty()) return libraryOption;
  return HostProgramDirectory();
}

void PrepareExportScreen() {
  ResetGraphicsState();
  ResetColourRoles();
  // The colour roles as the editor's start-up sets them (editor/files'
  // DefaultColours and ApplyColourSettings), from kirv.cfg or the defaults.
  if (library.hasConfig) {
    // Lines with a register outside 0 to 255 are skipped and the others still apply.
    for (const ColourConfigLine& c : library.config.lines)
      if (c.reg >= 0 && c.reg <= 255) SetColourRegister(c.reg, c.red, c.green, c.blue);
    buttonTextColour = library.config.buttonTextColour;
  } else {
    SetColourRegister(kScreenRegister, 22, 22, 20);
    SetColourRegister(kButtonRegister, 23, 36, 42);
    SetColourRegister(kEdgeRegister, 27, 55, 63);
    SetColourRegister(kBarRegister, 58, 31, 27);
    buttonTextColour = 4;
  }
  ResetPointerState();
  pointer.spriteX = 320;   // the readout as the start-up shows it
  pointer.spriteY = 100;
  ResetScreen();
}

// Paper is a fixed black on white. Otherwise the colours come from the palette as it stands now,
// so the registers must be set before this call.
void ExportInkAndBackground(bool paper, uint8_t ink[3], uint8_t background[3]) {
  if (paper) {
    ink[0] = ink[1] = ink[2] = 0;
    background[0] = background[1] = background[2] = 255;
    return;
  }
  VisibleColour(15, ink);
  VisibleColour(12, background);
}

namespace {

// Where the reader's refusal lies: the first line past 500, or the first
// line that places a symbol the library lacks.
std::string RefusalMessage(const std::string& name, const std::vector<uint8_t>& bytes, const ReadStatus& status) {
  // The status is used only for its two text lines, so the bytes are read again from the start to
  // find a line number. The earliest offending line is reported, whichever of the two causes it
  // has.
  TextLineReader reader;
  StartTextLines(reader, bytes);
  Text line;
  int number = 0;
  while (NextTextLine(reader, 22, line)) {
    ++number;
    if (number > kMaxElements)
      return name + ":" + std::to_string(number) + ": more than " + std::to_string(kMaxElements) +
             " records: the editor loads no longer drawing";
    Element e = line;
    if (ElementKind(e) != ElementKindValue::Symbol) continue;
    const ShortString<15> symbol = RecordSymbolName(e);
    if (FindSymbolByName(symbolIndex, symbol.View()) == 0) {
      std::string shown = symbol.Str();
      for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
      return name + ":" + std::to_string(number) + ": unknown symbol \"" + shown +
             "\": the library has no such symbol";
    }
  }
  // Reached when neither cause is found; the reader's own words are given, without a line number.
  return name + ": " + status.line1 + " " + status.line2;
}

}  // namespace

int ExportDrawing(const std::string& name, const std::vector<uint8_t>& drawing, const ExportRequest& request,
                  std::vector<uint8_t>& output, std::string& message) {
  // Cleared before reading, so a refused drawing leaves no bytes of an earlier output.
  output.clear();
  ResetSchematicTable();
  const ReadStatus status = ReadSchematicFile(drawing, symbolIndex, schematic);
  if (!status.ok) {
    message = RefusalMessage(name, drawing, status);
    return kExportBadDrawing;
  }
  // Each case that breaks goes on to ExportPcl, which serves PCL itself and the printed forms of
  // PNG and PDF. SVG ignores the printed flag.
  switch (request.format) {
    case ExportFormat::Png:
      if (!request.printed) return ExportPng(request, output, message);
      break;
    case ExportFormat::Svg:
      return ExportVector(name, request, output, message);
    case ExportFormat::Pdf:
      if (!request.printed) return ExportVector(name, request, output, message);
      break;
    case ExportFormat::Pcl:
      break;
  }
  return ExportPcl(name, request, output, message);
}
