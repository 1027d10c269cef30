// krvexport: drawings as SVG, PDF, PNG or PCL without a screen. The drawing
// and the library are read by the model's readers and drawn by the one
// redraw of editor/render, into the headless framebuffer (PNG), into a
// vector page beside it (SVG, PDF), or printed by the print job's own
// commands into a capture (PCL, and through our PCL interpreter the printed
// page as PDF or PNG).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class ExportFormat { Svg, Pdf, Png, Pcl };
enum class PdfSheet { A4, Letter };

struct ExportRequest {
  ExportFormat format = ExportFormat::Png;
  bool paper = false;     // black on white instead of the screen's colours
  bool sheet = false;     // PNG: the drawing area alone
  bool printed = false;   // PDF, PNG: the page as the printer prints it
  int scale = 1;          // PNG: each pixel an N x N block
  PdfSheet pdfSheet = PdfSheet::A4;
};

// The exit codes.
constexpr int kExportOk = 0;
constexpr int kExportBadDrawing = 1;
constexpr int kExportUsage = 2;
constexpr int kExportCannotWrite = 3;

// The symbol library (sym_scr.idx with its .scr files and the printer
// rasters) and the colours (kirv.cfg, or the defaults) of a host directory,
// read once and kept until another directory is asked for. False with the
// message (naming the file) when the library cannot be read.
bool UseExportLibrary(const std::string& hostDir, std::string& problem);
// The library a drawing is drawn with: its own directory's when that holds
// sym_scr.idx, else `libraryOption` when given, else the program's directory.
std::string ExportLibraryFor(const std::string& drawingPath, const std::string& libraryOption);

// One drawing (its file's bytes; `name` for messages) into the output's
// bytes with the library in use. kExportOk, or kExportBadDrawing with a
// message naming the file and the line, or kExportCannotWrite when the
// output could not be made.
int ExportDrawing(const std::string& name, const std::vector<uint8_t>& drawing, const ExportRequest& request,
                  std::vector<uint8_t>& output, std::string& message);

// The program: arguments as main has them; returns the exit code.
int ExportProgram(int argc, char** argv);
