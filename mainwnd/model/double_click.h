#pragma once
// What a double click on the window's lists opens. The installed-games list opens only an existing folder of
// the installation (its Saved Games folder or its installation folder), never a file; the adapter list opens
// the network-connections control panel.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The folders of one listed installation (UTF-8 Windows paths).
struct InstallationFolders {
  std::string savedGamesRoot;  // e.g. "C:\Users\me\Saved Games"
  std::string variant;         // the variant folder word, e.g. "DCS" or "DCS.openbeta"
  std::string installFolder;
};

// Whether a path names an existing directory. The Windows build asks the file system.
class IDirectoryProbe {
 public:
  virtual ~IDirectoryProbe() = default;
  virtual bool IsDirectory(const std::string& path) const = 0;
};

// A variant word is one plain folder name: letters, digits, '.', '_', '-' and blanks, not "." or "..", at most 64
// characters. Anything else (separators, drive colons, wildcards) could point outside the Saved Games root.
bool IsValidVariantWord(std::string_view word);

// The folder to open for a double click on row, column of the installed-games list: column 0 the Saved Games
// root joined with the variant word, any other column the installation folder. None when the row is not an
// installation, the word is not valid or the folder does not exist (the handler's result then stays -1).
std::optional<std::string> InstalledGamesDoubleClickTarget(int row, int column,
                                                           const std::vector<InstallationFolders>& installations,
                                                           const IDirectoryProbe& probe);

// A double click on the adapter list's name or address opens "control.exe ncpa.cpl"; the port column does not.
constexpr bool OpensNetworkConnections(int row, int column) { return row >= 0 && (column == 0 || column == 1); }
inline constexpr std::string_view kControlPanelProgram = "control.exe";
inline constexpr std::string_view kNetworkConnectionsApplet = "ncpa.cpl";

}  // namespace kestrune

namespace kestrune {

// The directory probe over std::filesystem (UTF-8 paths), for both builds.
class FileSystemDirectoryProbe : public IDirectoryProbe {
 public:
  bool IsDirectory(const std::string& path) const override;
};

}  // namespace kestrune
