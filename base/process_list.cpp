#include "base/process_list.h"

#include "base/ascii_text.h"

namespace kestrune {

namespace {

// Ids 0 to 4 are the idle and system processes.
constexpr bool IsUserProcess(uint32_t id) { return id > 4; }

}  // namespace

std::optional<uint32_t> FindProcessId(const IProcessList& processes, std::string_view name) {
  if (name.size() < 2) return std::nullopt;
  std::string_view prefix = name;
  if (prefix.back() == '%') prefix.remove_suffix(1);
  for (const ProcessEntry& process : processes.EnumerateProcesses()) {
    if (!IsUserProcess(process.id)) continue;
    const std::string_view executable = process.executableName;
    if (executable.size() < prefix.size()) continue;
    if (EqualsIgnoreAsciiCase(executable.substr(0, prefix.size()), prefix)) return process.id;
  }
  return std::nullopt;
}

std::string GetProcessImagePathByName(const IProcessList& processes, std::string_view name) {
  for (const ProcessEntry& process : processes.EnumerateProcesses()) {
    if (IsUserProcess(process.id) && EqualsIgnoreAsciiCase(process.executableName, name)) {
      return processes.GetProcessImagePath(process.id);
    }
  }
  return {};
}

}  // namespace kestrune
