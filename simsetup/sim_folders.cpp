#include "simsetup/sim_folders.h"

#include <algorithm>

#include "base/number_format.h"
#include "base/ascii_text.h"

namespace kestrune {

bool IsInstallFolder(IFileSystem& files, const std::string& folder) {
  for (std::string_view marker : kInstallFolderMarkers) {
    if (!files.DirectoryExists(JoinPath(folder, marker))) return false;
  }
  return files.FileExists(JoinPath(folder, "bin\\DCS.exe"));
}

bool IsSavedGamesFolder(IFileSystem& files, const std::string& folder) {
  if (folder.empty()) return false;
  const auto present = std::count_if(kSavedGamesMarkers.begin(), kSavedGamesMarkers.end(),
                                     [&](std::string_view marker) { return files.DirectoryExists(JoinPath(folder, marker)); });
  return present >= kMinSavedGamesMarkers;
}

bool IsPlainFolderWord(std::string_view word) {
  constexpr size_t kMaxWordLength = 200;
  if (word.empty() || word.size() > kMaxWordLength) return false;
  if (word.find("..") != std::string_view::npos || word.back() == '.') return false;
  return std::all_of(word.begin(), word.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) return false;
    return std::string_view("\\/:*?\"<>|").find(c) == std::string_view::npos;
  });
}

std::string GetVariantFolderName(IFileSystem& files, const std::string& installFolder) {
  constexpr std::string_view kDefault = "DCS";
  const auto bytes = files.ReadWholeFile(JoinPath(installFolder, "dcs_variant.txt"));
  if (!bytes) return std::string(kDefault);
  std::string_view rest(*bytes);
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  while (!rest.empty()) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    std::string line;
    for (char c : rest.substr(0, end)) {
      if (c != '\r' && c != '\n' && c != '\t') line.push_back(c);
    }
    rest.remove_prefix(std::min(end + 1, rest.size()));
    const std::string_view word = TrimAsciiBlanks(line);
    if (word.empty()) continue;
    // The first non-blank line decides; a word that is no plain folder name never becomes part of a path.
    if (!IsPlainFolderWord(word)) return std::string(kDefault);
    return std::string(kDefault) + "." + std::string(word);
  }
  return std::string(kDefault);
}

std::string CutTrailingSeparators(std::string_view folder) {
  if (!folder.empty() && folder.back() == '\\') folder.remove_suffix(1);
  if (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  return std::string(folder);
}

std::string FolderCompareKey(std::string_view folder) {
  std::string key;
  key.reserve(folder.size());
  for (char c : folder) {
    if (!IsAsciiBlank(c)) key.push_back(ToLowerAscii(c));
  }
  return key;
}

std::string IntToString(int value) { return FormatInt(value); }

}  // namespace kestrune
