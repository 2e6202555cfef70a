#include "mainwnd/model/double_click.h"

namespace kestrune {

namespace {

constexpr size_t kMaxVariantLength = 64;

bool IsVariantCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-' || c == ' ';
}

}  // namespace

bool IsValidVariantWord(std::string_view word) {
  if (word.empty() || word.size() > kMaxVariantLength) return false;
  if (word == "." || word == "..") return false;
  for (char c : word) {
    if (!IsVariantCharacter(c)) return false;
  }
  return true;
}

std::optional<std::string> InstalledGamesDoubleClickTarget(int row, int column,
                                                           const std::vector<InstallationFolders>& installations,
                                                           const IDirectoryProbe& probe) {
  if (row < 0 || static_cast<size_t>(row) >= installations.size()) return std::nullopt;
  const InstallationFolders& installation = installations[static_cast<size_t>(row)];
  std::string path;
  if (column == 0) {
    if (installation.savedGamesRoot.empty() || !IsValidVariantWord(installation.variant)) return std::nullopt;
    path = installation.savedGamesRoot + "\\" + installation.variant;
  } else {
    path = installation.installFolder;
  }
  if (path.empty() || !probe.IsDirectory(path)) return std::nullopt;
  return path;
}

}  // namespace kestrune

#include <filesystem>
#include <system_error>

namespace kestrune {

bool FileSystemDirectoryProbe::IsDirectory(const std::string& path) const {
  const std::filesystem::path fsPath(std::u8string(path.begin(), path.end()));
  std::error_code error;
  return std::filesystem::is_directory(fsPath, error);
}

}  // namespace kestrune
