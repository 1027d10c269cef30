// What a reader of a file's bytes says about them: taken, or refused with
// the two lines of the message that the editor shows for it.
#pragma once
#include <string>

struct ReadStatus {
  bool ok = true;
  std::string line1, line2;
};

inline ReadStatus Refused(std::string line1, std::string line2) { return {false, std::move(line1), std::move(line2)}; }
