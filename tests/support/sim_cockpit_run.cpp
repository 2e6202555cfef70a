#include <string>

#include "child_process.h"
#include "base/number_format.h"

namespace kestrune::testing {
namespace {

// The program that runs lua5.1, a program of the host system also under wine (see ChildProcess).
std::string LuaProgram() { return KESTRUNE_LUA51; }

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
