#pragma once
// The machine's processes as the main window needs them: find one by executable name, and the image path of a
// process. IProcessList is the platform's process enumeration; the Windows build implements it over the
// terminal-services enumeration (process_list_win32.h), tests use a table.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

struct ProcessEntry {
  uint32_t id = 0;
  std::string executableName;  // UTF-8, e.g. "DCS.exe"
};

class IProcessList {
 public:
  virtual ~IProcessList() = default;
  // Every process of this machine in the system's enumeration order; empty when the enumeration fails.
  virtual std::vector<ProcessEntry> EnumerateProcesses() const = 0;
  // The full path of the process's main module (UTF-8); empty when the process cannot be opened.
  virtual std::string GetProcessImagePath(uint32_t processId) const = 0;
};

// The first process, in enumeration order, whose id is above 4 and whose executable name begins with the name
// (ASCII letter case ignored). A trailing '%' is not compared. Names shorter than 2 characters find nothing.
std::optional<uint32_t> FindProcessId(const IProcessList& processes, std::string_view name);

// The image path of the first process whose id is above 4 and whose executable name equals the name (ASCII
// letter case ignored); empty when there is none.
std::string GetProcessImagePathByName(const IProcessList& processes, std::string_view name);

// Ids 0 to 3 are the system's own and have no image path.
inline constexpr bool HasImagePath(uint32_t processId) { return processId > 3; }

}  // namespace kestrune
