// The installer's questions and messages, and the hand-over to SYMRAST.
#include "install/installer.h"
#include <cstring>
#include <string>
#include <vector>
#include "common/beeps.h"
#include "common/clock_wait.h"
#include "common/file_utils.h"
#include "common/text_screen.h"
#include "platform/files/dos_files.h"
#include "platform/platform.h"
#include "platform/textscreen/text_screen.h"
#include "platform/clock/timer.h"

namespace {

// The editor's timed wait, except that a clock that never gets there only
// beeps: the installer has nothing to protect by stopping.
void InstallerWait(int16_t milliseconds) {
  // A false return from the wait is not fatal: after two beeps the caller carries on as if the
  // time had passed.
  if (!WaitOnClock(milliseconds)) {
    TwoToneBeep();
    TwoToneBeep();
  }
}

// The screen is restored before the program ends. Callers rely on this not returning: after Esc,
// AskForDrive has no return of its own.
[[noreturn]] void EndInstaller() {
  TextScreenRestore();
  EndProgram(0);
}

void Centred(int row, int colour, const std::string& text) { WriteCentred(row, colour, 0, text); }

// Two lines under the question; they stay until the next message.
void Complain(const std::string& first, const std::string& second) {
  TwoToneBeep();
  Centred(18, 11, first);
  Centred(20, 10, second);
}

// Asks until it gets a usable drive and returns its letter as upper case, C to Z. The screen is
// not cleared here, so a complaint from the previous try stays readable under the question.
char AskForDrive() {
  for (;;) {
    Centred(10, 14, "Install KIRV on which hard drive (C, D, E, etc)?");
    Centred(12, 12, "(Hit Esc to cancel)");
    TextScreenGotoXY(65, 10);
    InstallerWait(500);
    int key = TextScreenReadKey();
    // Folds lower case to upper: 'c' (99) becomes 'C' (67).
    if (key >= 'a' && key <= 'z') key -= 32;
    if (key == 27) EndInstaller();
    if (key < 'C' || key > 'Z') {
      Complain(" Sorry, KIRV can only be installed on a hard drive", "Try Again");
      continue;
    }
    char drive = static_cast<char>(key);
    if (DosFreeSpace(drive) < 0) {
      Complain(std::string("Drive ") + drive + ": is not there", "Try Again");
      continue;
    }
    return drive;
  }
}

}  // namespace

// Stops at the first failure and leaves the files already copied in place. When the listing itself
// fails, `failed` is "." for the current directory.
int CopyDistribution(const std::string& dosDir, std::string& failed) {
  std::vector<DosDirEntry> files;
  if (!DosFindAll("*.*", kAttrReadOnly | kAttrArchive, files)) {
    failed.assign(1, '.');
    return 5;
  }
  for (const DosDirEntry& f : files) {
    if (f.attributes & (kAttrDirectory | kAttrVolume)) continue;
    // The copy keeps the file's own spelling ("kirvanto", not "KIRVANTO").
    std::string host = DosToHostPath(f.name);
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is the
    // name.
    std::string name = host.substr(host.find_last_of('/') + 1);
    if (int e = DosCopyFile(f.name, dosDir + "\\" + name); e != 0) {
      failed = f.name;
      return e;
    }
  }
  // Reached only after every copy succeeded. The results of this clean-up are ignored, so a file
  // that can't be deleted does not fail the installation.
  std::vector<DosDirEntry> own;
  DosFindAll(dosDir + "\\inst*.*", kAttrReadOnly | kAttrArchive, own);
  for (const DosDirEntry& f : own) DosDeleteFile(dosDir + "\\" + f.name);
  return 0;
}

int RunInstaller() {
  DosFilesInit();
  DetectTextDisplay();
  TextScreenClear();
  if (!FileExists("sym_scr.idx")) {
    ShowNoIndexScreen();
    DelayMs(400);
    TextScreenReadKey();
    EndInstaller();
  }
  for (;;) {
    char drive = AskForDrive();
    std::string dir = std::string(1, drive) + ":\\kirv";
    TextScreenClear();
    Centred(10, 10, "Please Wait");
    Centred(12, 12, "Copying Files.....");
    TextScreenGotoXY(40, 22);
    // An empty `problem` means all is well so far; once it is set, the remaining steps are skipped
    // and the drive is asked for again.
    std::string problem;
    if (!FileExists((dir + "\\*.*").c_str())) {
      if (int e = DosMakeDirectory(dir); e != 0)
        problem = "Can not make " + dir + ": " + std::strerror(e);
    }
    std::string failed;
    if (problem.empty()) {
      if (int e = CopyDistribution(dir, failed); e != 0)
        problem = "Can not copy " + failed + " to " + dir + ": " + std::strerror(e);
    }
    if (problem.empty()) {
      TextScreenClear();
      // Must follow the copy, because CopyDistribution lists its source files in the current
      // directory.
      if (int e = DosChangeDirectory(dir); e != 0)
        problem = "Can not change to " + dir + ": " + std::strerror(e);
    }
    if (!problem.empty()) {
      TextScreenClear();
      Complain(problem, "Try Again");
      continue;
    }
    // The raster builder takes over this process in the new directory.
    TextScreenPrint("symrast ALL\n");
    // Done before the hand-over, since a successful ReplaceProcess does not come back here; the
    // lines after it handle only its failure.
    TextScreenRestore();
    std::string hostDir = DosToHostPath(dir);
    int e = ReplaceProcess(DosToHostPath(dir + "\\SYMRAST"), {"ALL"}, hostDir);
    RuntimeError(e);
  }
}
