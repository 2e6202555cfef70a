#pragma once
// A stand-in simulator installation for the GUI tests of Kestrune.exe, built with tools/simtree beside the user's
// own Saved Games folder (the folder the program finds through the known folder). Each test uses an installation
// name and variant of its own, and removes its installation again.
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "base/text_convert.h"
#include "simsetup/filesystem_win32.h"
#include "simsetup/platform_win32.h"
#include "tools/simtree/simtree.h"

namespace kestrune::probe {

struct StandInInstallation {
  simtree::SimTree tree;
  std::string root;           // the folder that holds "Saved Games" and the install folder
  std::string variantFolder;  // "DCS.<variant>"

  std::string ScriptPath() const { return tree.savedGamesFolder + "\\Scripts\\PLINTARA\\PLINTARA.lua"; }
  std::string ExportLuaPath() const { return tree.savedGamesFolder + "\\Scripts\\Export.lua"; }
  std::string MonitorLuaPath() const { return tree.installFolder + "\\Config\\MonitorSetup\\Plintara.Mon.lua"; }
  std::string MonitorDataPath() const { return tree.installFolder + "\\Config\\MonitorSetup\\Plintara.Mon.dat"; }
  std::string OptionsBackupPath() const { return tree.optionsPath + ".org"; }
};

inline std::optional<StandInInstallation> BuildStandInInstallation(const std::string& installName,
                                                                  const std::string& variant) {
  const std::string savedGames = CreateWin32KnownFolders()->GetSavedGamesRoot();
  const size_t cut = savedGames.find_last_of('\\');
  if (savedGames.empty() || cut == std::string::npos) return std::nullopt;
  StandInInstallation installation;
  installation.root = savedGames.substr(0, cut);
  installation.variantFolder = "DCS." + variant;
  simtree::SimTreeOptions options;
  options.installName = installName;
  options.variantWord = variant;
  options.savedGamesMarkers = 7;
  if (!simtree::BuildSimTree(*CreateWin32FileSystem(), installation.root, options, installation.tree)) {
    return std::nullopt;
  }
  return installation;
}

inline void RemoveStandInInstallation(const StandInInstallation& installation) {
  std::error_code ignored;
  std::filesystem::remove_all(Widen(installation.tree.installFolder), ignored);
  std::filesystem::remove_all(Widen(installation.tree.savedGamesFolder), ignored);
}

// The whole file, or "<missing>" when it cannot be opened.
inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(std::filesystem::path(Widen(path)), std::ios::binary);
  if (!in) return "<missing>";
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace kestrune::probe
