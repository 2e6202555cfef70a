#pragma once
// A folder of this process's own, for files it loads as code.
//
// The libraries the program writes and then loads must not sit under fixed names in a folder that other programs
// of the user can write: an elevated server would then load whatever was put there. The folder gets a random name
// and a protected access list that lets only the process's owner (the Administrators group when elevated) and
// the system change it.
#include <windows.h>

#include <string>

namespace kestrune {

// The user's temporary folder as GetTempPathW gives it, ending in a backslash; empty on failure.
std::wstring GetTempFolder();

// Creates a new folder "<parent><prefix><32 random hex digits>\" and returns its path with the trailing backslash;
// empty when none could be made.
std::wstring CreatePrivateFolder(const std::wstring& parent, const std::wstring& prefix);

}  // namespace kestrune
