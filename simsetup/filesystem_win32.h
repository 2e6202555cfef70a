#pragma once
// IFileSystem over the Win32 file API: UTF-8 paths become UTF-16 at this boundary, and saves go through a
// temporary file that is flushed and moved over the target with MoveFileExW.
#include <memory>

#include "simsetup/filesystem.h"

namespace kestrune {

std::unique_ptr<IFileSystem> CreateWin32FileSystem();

}  // namespace kestrune
