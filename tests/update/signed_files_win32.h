#pragma once
// The files that make_signed_files.sh signs at test time (ctest runs it first as the fixture
// update_signed_files), as Windows paths.
#include <windows.h>

#include <string>

namespace kestrune::signed_files {

inline std::wstring Path(const wchar_t* name) {
  const std::wstring relative = std::wstring(L"" KESTRUNE_BINARY_DIR "/tests/update/signed/") + name;
  wchar_t full[MAX_PATH * 2] = {};
  ::GetFullPathNameW(relative.c_str(), MAX_PATH * 2, full, nullptr);
  return full;
}

inline const std::wstring kOldSignedA = Path(L"old-signed-a.exe");
inline const std::wstring kOldUnsigned = Path(L"old-unsigned.exe");
inline const std::wstring kNewSignedA = Path(L"new-signed-a.exe");
inline const std::wstring kNewSignedB = Path(L"new-signed-b.exe");
inline const std::wstring kNewUnsigned = Path(L"new-unsigned.exe");
inline const std::wstring kNewTampered = Path(L"new-tampered.exe");

}  // namespace kestrune::signed_files
