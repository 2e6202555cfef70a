// The export script's installation: the script file from the program's resource, its port line, and the
// loading line at the top of the user's Export.lua.
#include <algorithm>

#include "base/number_format.h"
#include "simsetup/dcs_installation.h"
#include "simsetup/lua_script.h"
#include "simsetup/sim_folders.h"

namespace kestrune {
namespace {

// The version word of a script: its first 255 bytes split at "- :\r\n"; when the first piece is "version", the
// second piece. Empty otherwise. A NUL byte ends the text, as it ends a C string.
std::string ScriptVersion(std::string_view bytes) {
  bytes = bytes.substr(0, 255);
  bytes = bytes.substr(0, bytes.find('\0'));
  constexpr std::string_view kSeparators = "- :\r\n";
  std::vector<std::string_view> pieces;
  size_t position = 0;
  while (pieces.size() < 2) {
    position = bytes.find_first_not_of(kSeparators, position);
    if (position == std::string_view::npos) break;
    const size_t end = std::min(bytes.find_first_of(kSeparators, position), bytes.size());
    pieces.push_back(bytes.substr(position, end - position));
    position = end;
  }
  if (pieces.size() < 2 || pieces[0] != "version") return std::string();
  return std::string(pieces[1]);
}

// Export.lua is the user's own file, shared with other exporters. One that holds NUL bytes (a UTF-16 file, or
// a damaged one) is not edited line by line.
bool IsEditableText(std::string_view bytes) { return bytes.find('\0') == std::string_view::npos; }

}  // namespace

bool CDCSInstallation::ScriptNeedsRewrite(std::string_view resource) {
  const auto installed = files_->ReadWholeFile(ScriptFilePath());
  if (!installed) return false;  // an unreadable script is left as it is
  return ScriptVersion(resource) != ScriptVersion(*installed);
}

bool CDCSInstallation::WritePortLine(uint16_t port) {
  CLuaScript script(*files_);
  if (!script.Load(ScriptFilePath())) return true;  // no script file: nothing to give a port
  // The line always follows the port that the server bound, whatever an earlier run wrote there.
  std::string* line = script.FindLineMatch("pxnPort=", LineMatch::kPrefix);
  if (line == nullptr) return true;
  const std::string wanted = "pxnPort = " + FormatInt(port);
  if (*line == wanted) return true;
  *line = wanted;
  return script.Save(std::string());
}

ExportScriptResult CDCSInstallation::InstallExportScript(uint16_t port) {
  if (!IsSavedGamesFolder(*files_, SavedGamesFolder())) return ExportScriptResult::kNotSavedGames;
  bool written = files_->MakeDirectory(ScriptsFolder());
  if (written && !files_->FileExists(ExportLuaPath())) written = files_->WriteFileAtomic(ExportLuaPath(), "");
  if (written) written = files_->MakeDirectory(ScriptFolder());
  if (!written) return ExportScriptResult::kWriteFailed;

  if (const auto resource = resources_->LoadRcData(kExportScriptResourceId)) {
    if (!files_->FileExists(ScriptFilePath()) || ScriptNeedsRewrite(*resource)) {
      if (!files_->WriteFileAtomic(ScriptFilePath(), *resource)) return ExportScriptResult::kWriteFailed;
    }
  }
  if (!WritePortLine(port)) return ExportScriptResult::kWriteFailed;
  return files_->FileExists(ScriptFilePath()) ? ExportScriptResult::kInstalled : ExportScriptResult::kWriteFailed;
}

int CDCSInstallation::SetExportLine(int on) {
  const auto bytes = files_->ReadWholeFile(ExportLuaPath());
  if (!bytes || !IsEditableText(*bytes)) return 0;
  // Only an edit inside a qualifying Saved Games folder adds the line; taking it out again is always allowed.
  if (on != 0 && !IsSavedGamesFolder(*files_, SavedGamesFolder())) return 0;
  CLuaScript exportLua(*files_);
  if (!exportLua.Load(ExportLuaPath())) return 0;
  exportLua.FindLine(kEarlierExportLoadingLine, true);
  if (on != 0) {
    if (exportLua.FindLine(kExportLoadingLine, false)) return 1;
    exportLua.InsertLineFront(std::string(kExportLoadingLine));
    return exportLua.Save(std::string()) ? 1 : 0;
  }
  // Without the current line the file is not saved, so an earlier line alone stays where it is.
  if (!exportLua.FindLine(kExportLoadingLine, true)) return 1;
  return exportLua.Save(std::string()) ? 1 : 0;
}

int CDCSInstallation::IsExportLinePresent() {
  const auto bytes = files_->ReadWholeFile(ExportLuaPath());
  if (!bytes || !IsEditableText(*bytes)) return 0;
  CLuaScript exportLua(*files_);
  if (!exportLua.Load(ExportLuaPath())) return 0;
  return exportLua.FindLine(kExportLoadingLine, false) ? 1 : 0;
}

}  // namespace kestrune
