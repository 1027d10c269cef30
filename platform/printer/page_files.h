// The page writers of the pdf: and png: printers and of pclrender: the
// pages that our PCL interpreter (pcl/) finishes, written as one 1-bit PNG
// file per page (libpng) or drawn into one PDF (cairo) as a 300-dot image
// per page.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pcl/pcl_render.h"

enum class PageFileKind { Png, Pdf };

// Png: page n goes to the pattern with its one %d conversion (%02d and the
// like) replaced by n (1, 2, ...), or with "-NN" put before the extension
// when the pattern has none; the pattern is checked now. Pdf: all pages go
// into the one file, created now. nullptr with `error` when the output
// cannot be started.
struct PageFiles;
PageFiles* PageFilesOpen(PageFileKind kind, const std::string& target, std::string& error);
// The writer to hand PclOpen: each finished page is written at once.
PclPageWriter PageFilesWriter(PageFiles* files);
// Completes the output (a PDF without pages gets one blank page) and frees
// it. False with `error` when the output could not be completed.
bool PageFilesClose(PageFiles* files, std::string& error);

// A whole PCL stream into page files: the output's failure first, then a
// page's, then a stream that asked for more drawing than it paid for.
bool RenderPclToPageFiles(PageFileKind kind, const std::string& target, const uint8_t* bytes,
                          size_t count, std::string& error);

// A whole PCL host file into page files (pclrender); the input is opened
// first, so an unreadable one leaves no output behind. False with `error`
// when the input cannot be read or a page cannot be written; `result` says
// what was printed and what was wrong with the input (an empty input is a
// problem).
struct PclFileRender {
  int pages = 0;
  std::vector<std::string> problems;   // as PclProblems
  int problemCount = 0;
  int skippedCommands = 0;
};
bool RenderPclFile(const std::string& in, PageFileKind kind, const std::string& out,
                   PclFileRender& result, std::string& error);
