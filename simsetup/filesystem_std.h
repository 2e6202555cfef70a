#pragma once
// IFileSystem over std::filesystem. The native build uses it everywhere; the Windows build's tests use it beside
// the Win32 implementation. "\" in a path is read as a folder separator on every platform.
#include <memory>

#include "simsetup/filesystem.h"

namespace kestrune {

std::unique_ptr<IFileSystem> CreateStdFileSystem();

}  // namespace kestrune
