// The installer: copies the distribution directory into drive:\kirv and
// hands over to the raster builder there.
#pragma once
#include <string>

// The whole program. Returns only when it ends without handing over.
int RunInstaller();
// Copies every file of the current directory into dir (existing files
// replaced, others kept), then deletes the copied "inst*" files there.
// Returns 0 or the errno of the first failure, with the file in `failed`.
int CopyDistribution(const std::string& dosDir, std::string& failed);
