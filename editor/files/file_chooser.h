// The file chooser of "Load".
#pragma once
#include <string_view>
#include "common/short_string.h"

extern ShortString<79> currentPath;
void FileChooser(std::string_view pattern);
