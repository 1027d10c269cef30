// The PCL interpreter's finished pages as files: one 1-bit PNG file per
// page (libpng), or one PDF (cairo) with a 300-dot image per page.
#include "platform/printer/page_files.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

struct PageFiles {
  PageFileKind kind = PageFileKind::Png;
  std::string target;
  int pages = 0;                     // offered so far
  cairo_surface_t* pdfSurface = nullptr;
  std::FILE* pdfFile = nullptr;      // what pdfSurface writes to
  int pdfWriteError = 0;             // errno of the first write that failed
};

namespace {

// A page pattern has at most one conversion, %d with an optional 0 flag and
// width; "%%" is a percent sign. Returns false for anything else.
bool CheckPattern(const std::string& pattern, bool& hasNumber) {
  hasNumber = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    size_t j = i + 1;
    if (j < pattern.size() && pattern[j] == '%') { i = j; continue; }
    if (j < pattern.size() && pattern[j] == '0') ++j;
    size_t digits = 0;
    while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && digits < 2) { ++j; ++digits; }
    if (j >= pattern.size() || pattern[j] != 'd' || hasNumber) return false;
    hasNumber = true;
    i = j;
  }
  return true;
}

std::string PageFileName(const std::string& pattern, int page) {
  bool hasNumber = false;
  CheckPattern(pattern, hasNumber);
  std::string p = pattern;
  if (!hasNumber) {
    size_t slash = p.find_last_of('/');
    size_t dot = p.find_last_of('.');
    size_t at = (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? dot : p.size();
    std::string escaped;
    for (char c : p.substr(0, at)) { escaped += c; if (c == '%') escaped += '%'; }
    std::string rest;
    for (char c : p.substr(at)) { rest += c; if (c == '%') rest += '%'; }
    p = escaped + "-%02d" + rest;
  }
  std::string out;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] != '%') { out += p[i]; continue; }
    if (p[i + 1] == '%') { out += '%'; ++i; continue; }
    size_t j = i + 1;
    bool zero = p[j] == '0';
    if (zero) ++j;
    int width = 0;
    while (p[j] >= '0' && p[j] <= '9') width = width * 10 + (p[j++] - '0');
    std::string n = std::to_string(page);
    while (static_cast<int>(n.size()) < width) n.insert(n.begin(), zero ? '0' : ' ');
    out += n;
    i = j;   // at the 'd'
  }
  return out;
}

struct PngFailure { char message[128]; };

void PngError(png_structp png, png_const_charp message) {
  PngFailure* f = static_cast<PngFailure*>(png_get_error_ptr(png));
  std::snprintf(f->message, sizeof f->message, "%s", message);
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

bool WritePng(const std::string& path, const PclPage& page, std::string& error) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  PngFailure failure{};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<uint8_t> row(static_cast<size_t>(page.stride));
  bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, static_cast<png_uint_32>(page.width), static_cast<png_uint_32>(page.height),
                 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, 11811, 11811, PNG_RESOLUTION_METER);   // 300 dots to the inch
    png_write_info(png, info);
    for (int y = 0; y < page.height; ++y) {
      const uint8_t* src = page.bits.data() + static_cast<size_t>(y) * page.stride;
      for (int i = 0; i < page.stride; ++i) row[i] = static_cast<uint8_t>(~src[i]);   // 0 is black
      png_write_row(png, row.data());
    }
    png_write_end(png, info);
  } else {
    ok = false;
    error = std::string("cannot write ") + path + ": " + (failure.message[0] ? failure.message : "out of memory");
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    error = "cannot write " + path + ": " + std::strerror(errno);
  }
  return ok;
}

uint8_t ReverseBits(uint8_t b) {
  b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

bool LittleEndian() {
  uint32_t one = 1;
  uint8_t first;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

std::string CairoProblem(cairo_surface_t* s) {
  return cairo_status_to_string(cairo_surface_status(s));
}

bool DrawPdfPage(PageFiles& f, const PclPage& page, std::string& error) {
  cairo_surface_t* pdf = f.pdfSurface;
  cairo_pdf_surface_set_size(pdf, page.width * 72.0 / 300.0, page.height * 72.0 / 300.0);
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, page.width, page.height);
  if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
    error = "cannot draw a PDF page: " + CairoProblem(mask);
    cairo_surface_destroy(mask);
    return false;
  }
  cairo_surface_flush(mask);
  uint8_t* data = cairo_image_surface_get_data(mask);
  int stride = cairo_image_surface_get_stride(mask);
  bool reverse = LittleEndian();   // A1 keeps the first pixel in the low bit there
  for (int y = 0; y < page.height; ++y) {
    const uint8_t* src = page.bits.data() + static_cast<size_t>(y) * page.stride;
    uint8_t* dst = data + static_cast<size_t>(y) * stride;
    std::memset(dst, 0, static_cast<size_t>(stride));
    for (int i = 0; i < page.stride; ++i) dst[i] = reverse ? ReverseBits(src[i]) : src[i];
  }
  cairo_surface_mark_dirty(mask);
  cairo_t* cr = cairo_create(pdf);
  cairo_scale(cr, 72.0 / 300.0, 72.0 / 300.0);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_mask(cr, pattern);
  cairo_pattern_destroy(pattern);
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(mask);
  if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) {
    error = "cannot write " + f.target + ": " +
            (f.pdfWriteError != 0 ? std::string(std::strerror(f.pdfWriteError)) : CairoProblem(pdf));
    return false;
  }
  return true;
}

// The PDF goes through our own writes, so that one the host refuses (a full
// disk, the file-size limit) is told with its reason, whenever it happens.
cairo_status_t WritePdfBytes(void* closure, const unsigned char* data, unsigned int length) {
  PageFiles& f = *static_cast<PageFiles*>(closure);
  if (f.pdfWriteError != 0) return CAIRO_STATUS_WRITE_ERROR;
  if (std::fwrite(data, 1, length, f.pdfFile) == length) return CAIRO_STATUS_SUCCESS;
  f.pdfWriteError = errno != 0 ? errno : EIO;
  return CAIRO_STATUS_WRITE_ERROR;
}

bool WritePage(void* context, const PclPage& page, int number, std::string& error) {
  PageFiles& f = *static_cast<PageFiles*>(context);
  ++f.pages;
  if (f.kind == PageFileKind::Png) return WritePng(PageFileName(f.target, number), page, error);
  return DrawPdfPage(f, page, error);
}

}  // namespace

PageFiles* PageFilesOpen(PageFileKind kind, const std::string& target, std::string& error) {
  PageFiles* f = new PageFiles;
  f->kind = kind;
  f->target = target;
  if (kind == PageFileKind::Png) {
    bool hasNumber = false;
    if (target.empty() || !CheckPattern(target, hasNumber)) {
      error = "bad page file pattern \"" + target + "\" (one %d, %02d or the like at most)";
      delete f;
      return nullptr;
    }
    return f;
  }
  if (target.empty()) {
    error = "no PDF file named";
    delete f;
    return nullptr;
  }
  f->pdfFile = std::fopen(target.c_str(), "wb");
  if (!f->pdfFile) {
    error = "cannot create " + target + ": " + std::strerror(errno);
    delete f;
    return nullptr;
  }
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(WritePdfBytes, f, kPclPaperLength * 72.0 / 300.0,
                                                           kPclPaperWidth * 72.0 / 300.0);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    error = "cannot create " + target + ": " + CairoProblem(s);
    cairo_surface_destroy(s);
    std::fclose(f->pdfFile);
    delete f;
    return nullptr;
  }
  f->pdfSurface = s;
  return f;
}

PclPageWriter PageFilesWriter(PageFiles* files) {
  PclPageWriter w;
  w.context = files;
  w.page = WritePage;
  return w;
}

bool PageFilesClose(PageFiles* files, std::string& error) {
  PageFiles& f = *files;
  bool ok = true;
  if (f.pdfSurface) {
    cairo_surface_t* pdf = f.pdfSurface;
    if (f.pages == 0) {
      // A PDF has at least one page: a stream without pages gives a blank one.
      cairo_t* cr = cairo_create(pdf);
      cairo_show_page(cr);
      cairo_destroy(cr);
    }
    cairo_surface_finish(pdf);
    ok = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    if (!ok && f.pdfWriteError == 0) error = "cannot write " + f.target + ": " + CairoProblem(pdf);
    cairo_surface_destroy(pdf);
    if (std::fclose(f.pdfFile) != 0 && f.pdfWriteError == 0) f.pdfWriteError = errno;
    if (f.pdfWriteError != 0) {
      ok = false;
      error = "cannot write " + f.target + ": " + std::strerror(f.pdfWriteError);
    }
  }
  delete files;
  return ok;
}

namespace {

// Completes the output after the stream's end: the output's own failure
// comes before a page's and before a stream that overdrew.
bool Complete(PageFiles* files, PclRenderer* r, std::string& error) {
  std::string pclError;
  bool pclOk = PclFinish(r, pclError);
  if (!PageFilesClose(files, error)) return false;
  if (!pclOk) error = pclError;
  return pclOk;
}

}  // namespace

bool RenderPclToPageFiles(PageFileKind kind, const std::string& target, const uint8_t* bytes,
                          size_t count, std::string& error) {
  PageFiles* files = PageFilesOpen(kind, target, error);
  if (!files) return false;
  PclRenderer* r = PclOpen(PageFilesWriter(files));
  PclFeed(r, bytes, count);
  bool ok = Complete(files, r, error);
  PclFree(r);
  return ok;
}

bool RenderPclFile(const std::string& in, PageFileKind kind, const std::string& out,
                   PclFileRender& result, std::string& error) {
  result = PclFileRender();
  FILE* file = std::fopen(in.c_str(), "rb");
  if (!file) {
    error = "cannot open " + in + ": " + std::strerror(errno);
    return false;
  }
  PageFiles* files = PageFilesOpen(kind, out, error);
  if (!files) {
    std::fclose(file);
    return false;
  }
  PclRenderer* r = PclOpen(PageFilesWriter(files));
  std::vector<uint8_t> buffer(65536);
  size_t n, total = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
    PclFeed(r, buffer.data(), n);
    total += n;
  }
  bool ok = !std::ferror(file);
  if (!ok) error = "cannot read " + in + ": " + std::strerror(errno);
  std::fclose(file);
  std::string finishError;
  if (!Complete(files, r, finishError) && ok) {
    ok = false;
    error = finishError;
  }
  result.pages = PclPageCount(r);
  result.problems = PclProblems(r);
  result.problemCount = PclProblemCount(r);
  result.skippedCommands = PclSkippedCommands(r);
  if (ok && total == 0) {
    result.problems.insert(result.problems.begin(), "the input is empty");
    ++result.problemCount;
  }
  PclFree(r);
  return ok;
}
