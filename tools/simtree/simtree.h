#pragma once
// A stand-in for a simulator installation and its user folder, for the tests and the demo: the install folder
// with bin\DCS.exe, Config\MonitorSetup, dcs_variant.txt and the two cockpit scripts the program edits, and a
// Saved Games root with the variant's user folder, its marker folders and Config\options.lua in the
// simulator's own layout.
#include <string>

#include "simsetup/filesystem.h"

namespace kestrune::simtree {

struct SimTreeOptions {
  std::string installName = "DCS World OpenBeta";
  std::string variantWord = "openbeta";  // empty: no dcs_variant.txt, user folder "DCS"
  int savedGamesMarkers = 5;             // how many of the seven marker folders the user folder gets
  bool withFa18 = true;                  // the F/A-18C module with MDI_right_init.lua
  bool rightMfcdLinesActive = true;      // its two lines active (true) or commented out
  bool multiLineViewportTable = false;   // dedicated_viewport over three lines
  bool withOptions = true;               // Config\options.lua
};

struct SimTree {
  std::string installFolder;
  std::string executablePath;
  std::string savedGamesRoot;
  std::string savedGamesFolder;  // root + "\" + variant folder
  std::string optionsPath;
  std::string mdiRightInitPath;
  std::string viewportHandlingPath;
};

// The texts the tree's files start with.
std::string OptionsLuaText();
std::string MdiRightInitText(bool linesActive);
std::string ViewportHandlingText(bool multiLineTable);

// Makes `folder` and every missing folder above it up to `root`, which must exist.
bool MakeFolders(IFileSystem& files, const std::string& root, const std::string& relative);

// Builds the tree under `root` (an existing folder). False when a folder or file could not be made.
bool BuildSimTree(IFileSystem& files, const std::string& root, const SimTreeOptions& options, SimTree& tree);

}  // namespace kestrune::simtree
