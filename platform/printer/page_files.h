// The page writers of the pdf: and png: printers and of pclrender: the
// pages that our PCL interpreter (pcl/) finishes, written as one 1-bit PNG
// file per page or one PDF with a 300-dot image per page. Every
// file is written under a temporary name and renamed over the old one, so
// the previous file stays whole when a write fails or the writer dies.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pcl/pcl_render.h"

enum class PageFileKind { Png, Pdf };

// Whether a PDF's page images are deflated (the default: Up-filtered rows,
// /FlateDecode with PNG prediction) or run-length coded alone
// (/RunLengthDecode), a PDF as good, only larger, as the browser's build,
// which has no deflate, always writes.
void SetPdfImagesDeflated(bool deflated);

// Png: page n goes to the pattern with its one %d conversion (%02d and the
// like) replaced by n (1, 2, ...), or with "-NN" put before the extension
// when the pattern has none; the pattern is checked now. Pdf: all pages go
// into the one file, written when the output completes. nullptr with
// `error` when the output cannot be started.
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

// A printer's session: the stream fed as it comes, each page coded once
// (a finished page when it is ejected, the page still in the printer when
// a write finds it changed), and the files written only with something
// new: a page added or changed since the last write (a PDF at least once).
// Targets as for PageFilesOpen.
struct PageSession;
PageSession* PageSessionOpen(PageFileKind kind, const std::string& target, std::string& error);
void PageSessionFeed(PageSession* session, const uint8_t* bytes, size_t count);
// Whether the files do not yet show every page, the open one included
// (which is coded now when it changed).
bool PageSessionChanged(PageSession* session);
// The files as the session stands; false with `error` ("cannot write NAME:
// reason", or a stream that asked for more drawing than it paid for).
bool PageSessionWrite(PageSession* session, std::string& error);
// From now on the files show only the pages printed after this call (the
// browser offers each job's pages as a PDF of their own); the
// interpreter's state, fonts included, stays. Does nothing while the files
// do not show every page yet.
void PageSessionStartAfresh(PageSession* session);
// Ends the stream (a page with marks is ejected), writes what changed, and frees.
bool PageSessionClose(PageSession* session, std::string& error);
