#include <algorithm>
#include <string>

#include "child_process.h"
#include "base/number_format.h"

namespace kestrune::testing {
namespace {

// The program that runs lua5.1: under wine, the host system's program through wine's Z: drive.
std::string LuaProgram() {
#ifdef _WIN32
  std::string path = "Z:" KESTRUNE_LUA51;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
#else
  return KESTRUNE_LUA51;
#endif
}

}  // namespace

bool RunSimCockpit(ChildProcess& cockpit, uint16_t udpPort, int plane, int seconds) {
  return cockpit.Start(LuaProgram(), {std::string(KESTRUNE_SOURCE_DIR) + "/tools/simcockpit/simcockpit.lua", "--port",
                                      FormatInt(udpPort), "--plane", FormatInt(plane), "--fps", "64", "--seconds",
                                      FormatInt(seconds), "--quiet"});
}

bool RunInstalledSimCockpit(ChildProcess& cockpit, const std::string& scriptPath, int plane, int seconds) {
  return cockpit.Start(LuaProgram(), {std::string(KESTRUNE_SOURCE_DIR) + "/tools/simcockpit/simcockpit.lua",
                                      "--script", scriptPath, "--plane", FormatInt(plane), "--fps", "64", "--seconds",
                                      FormatInt(seconds), "--quiet"});
}

}  // namespace kestrune::testing
