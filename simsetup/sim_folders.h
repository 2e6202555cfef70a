#pragma once
// Tests and names of the simulator's folders: whether a folder is a simulator installation or a simulator user
// folder under Saved Games, the user folder's name from dcs_variant.txt, and the forms in which folders are
// compared.
#include <array>
#include <string>
#include <string_view>

#include "simsetup/filesystem.h"

namespace kestrune {

inline constexpr std::array<std::string_view, 2> kInstallFolderMarkers = {"bin", "Config"};
inline constexpr std::array<std::string_view, 7> kSavedGamesMarkers = {
    "Config", "Data", "ImagesShop", "Logs", "MissionEditor", "Missions", "Scripts"};
// A simulator user folder holds at least this many of the markers.
inline constexpr int kMinSavedGamesMarkers = 4;

// Every install marker folder and bin\DCS.exe exist under `folder`.
bool IsInstallFolder(IFileSystem& files, const std::string& folder);
// At least four of the seven Saved Games marker folders exist under `folder`. Every write that creates or edits a
// file in a Saved Games folder is gated by this test; the undo at exit is not, as it only reverts the program's
// own changes.
bool IsSavedGamesFolder(IFileSystem& files, const std::string& folder);

// A word that can stand after "DCS." as one folder name: printable ASCII without \ / : * ? " < > |, no "..", not
// ending in a dot, at most 200 characters.
bool IsPlainFolderWord(std::string_view word);

// "DCS", or "DCS." and the first non-blank line of install folder\dcs_variant.txt when that line is a plain
// folder word. Tabs, CR and LF are removed from a line and blanks trimmed; a leading UTF-8 byte-order mark is
// skipped.
std::string GetVariantFolderName(IFileSystem& files, const std::string& installFolder);

// The folder without one trailing "\" and then without one trailing "/".
std::string CutTrailingSeparators(std::string_view folder);
// The form in which two install folders are compared: A-Z lowered and blanks removed.
std::string FolderCompareKey(std::string_view folder);

// Decimal text as "%d" writes it.
std::string IntToString(int value);

}  // namespace kestrune
