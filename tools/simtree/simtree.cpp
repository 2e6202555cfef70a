#include "tools/simtree/simtree.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kestrune::simtree {

std::string OptionsLuaText() {
  return "options = {\n"
         "\t[\"VR\"] = {\n"
         "\t\t[\"enable\"] = false,\n"
         "\t\t[\"pixel_density\"] = 1,\n"
         "\t},\n"
         "\t[\"graphics\"] = {\n"
         "\t\t[\"MSAA\"] = 2,\n"
         "\t\t[\"aspect\"] = 1.7777777777778,\n"
         "\t\t[\"fullScreen\"] = true,\n"
         "\t\t[\"height\"] = 1080,\n"
         "\t\t[\"maxFPS\"] = 120,\n"
         "\t\t[\"multiMonitorSetup\"] = \"1camera\",\n"
         "\t\t[\"textures\"] = 2,\n"
         "\t\t[\"width\"] = 1920,\n"
         "\t},\n"
         "\t[\"sound\"] = {\n"
         "\t\t[\"music\"] = 50,\n"
         "\t\t[\"volume\"] = 80,\n"
         "\t},\n"
         "}\n";
}

std::string MdiRightInitText(bool linesActive) {
  const std::string comment = linesActive ? "" : "--";
  return "dofile(LockOn_Options.common_script_path..\"devices_specs/MDI.lua\")\n"
         "indicator_type = indicator_types.COMMON\n"
         "purposes = {render_purpose.GENERAL, render_purpose.HUD_ONLY_VIEW}\n"
         "\n" +
         comment + "dofile(LockOn_Options.common_script_path..\"ViewportHandling.lua\")\n" + comment +
         "try_find_assigned_viewport(\"RIGHT_MFCD\")\n"
         "\n"
         "page_subsets = {}\n";
}

std::string ViewportHandlingText(bool multiLineTable) {
  const std::string table = multiLineTable ? "\tdedicated_viewport = {\n\t\t0, 0, 1024, 768,\n\t}\n"
                                           : "\tdedicated_viewport = {0, 0, 1024, 768}\n";
  return "function try_find_assigned_viewport(exactly_name, abstract_name)\n"
         "\tlocal multimonitor_setup_name = \"Config/MonitorSetup/\"..get_multimonitor_preset_name()..\".lua\"\n"
         "\tdofile(multimonitor_setup_name)\n"
         "end\n"
         "\n"
         "function update_screenspace_diplacement(aspect, zoom_factor)\n"
         "\tlocal default_x = 0\n" +
         table +
         "\tdedicated_viewport_arcade = {0, 0, 1024, 768}\n"
         "end\n"
         "\n"
         "function compute_viewport_size()\n"
         "\treturn 1024, 768\n"
         "end\n";
}

bool MakeFolders(IFileSystem& files, const std::string& root, const std::string& relative) {
  std::string path = root;
  size_t start = 0;
  while (start <= relative.size()) {
    const size_t end = std::min(relative.find('\\', start), relative.size());
    if (end > start) {
      path = JoinPath(path, relative.substr(start, end - start));
      if (!files.MakeDirectory(path)) return false;
    }
    start = end + 1;
  }
  return true;
}

bool BuildSimTree(IFileSystem& files, const std::string& root, const SimTreeOptions& options, SimTree& tree) {
  tree.installFolder = JoinPath(root, options.installName);
  tree.executablePath = JoinPath(tree.installFolder, "bin\\DCS.exe");
  tree.savedGamesRoot = JoinPath(root, "Saved Games");
  const std::string variant = options.variantWord.empty() ? "DCS" : "DCS." + options.variantWord;
  tree.savedGamesFolder = JoinPath(tree.savedGamesRoot, variant);
  tree.optionsPath = JoinPath(tree.savedGamesFolder, "Config\\options.lua");
  const std::string mdiFolder =
      "Mods\\aircraft\\FA-18C\\Cockpit\\Scripts\\Multipurpose_Display_Group\\MDI_IP1556A\\indicator";
  tree.mdiRightInitPath = JoinPath(tree.installFolder, mdiFolder + "\\MDI_right_init.lua");
  const std::string cockpitFolder = "Scripts\\Aircrafts\\_Common\\Cockpit";
  tree.viewportHandlingPath = JoinPath(tree.installFolder, cockpitFolder + "\\ViewportHandling.lua");

  bool ok = MakeFolders(files, root, options.installName + "\\bin") &&
            MakeFolders(files, root, options.installName + "\\Config\\MonitorSetup") &&
            MakeFolders(files, root, options.installName + "\\" + cockpitFolder) &&
            files.WriteFileAtomic(tree.executablePath, "MZ stand-in for the simulator\n") &&
            files.WriteFileAtomic(tree.viewportHandlingPath, ViewportHandlingText(options.multiLineViewportTable));
  if (ok && !options.variantWord.empty()) {
    ok = files.WriteFileAtomic(JoinPath(tree.installFolder, "dcs_variant.txt"), options.variantWord + "\r\n");
  }
  if (ok && options.withFa18) {
    ok = MakeFolders(files, root, options.installName + "\\" + mdiFolder) &&
         files.WriteFileAtomic(tree.mdiRightInitPath, MdiRightInitText(options.rightMfcdLinesActive));
  }
  constexpr std::array<std::string_view, 7> kMarkers = {"Config", "Data", "Logs", "MissionEditor",
                                                        "Missions", "ImagesShop", "Scripts"};
  ok = ok && MakeFolders(files, root, "Saved Games\\" + variant);
  for (int i = 0; ok && i < options.savedGamesMarkers && i < static_cast<int>(kMarkers.size()); ++i) {
    ok = files.MakeDirectory(JoinPath(tree.savedGamesFolder, kMarkers[static_cast<size_t>(i)]));
  }
  if (ok && options.withOptions) {
    ok = files.MakeDirectory(JoinPath(tree.savedGamesFolder, "Config")) &&
         files.WriteFileAtomic(tree.optionsPath, OptionsLuaText());
  }
  return ok;
}

}  // namespace kestrune::simtree
