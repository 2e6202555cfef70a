#pragma once
// The updater's command line: the server's process id, the downloaded file and the server's executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrune {

struct UpdaterArguments {
  uint32_t processId = 0;
  std::string downloadedFile;  // UTF-8
  std::string targetExecutable;
};

// `arguments` are those after the program's own name; arguments beyond the third are ignored. Nothing with fewer
// than three.
std::optional<UpdaterArguments> ParseUpdaterArguments(const std::vector<std::string>& arguments);

// The process id as the C runtime reads a decimal number: blanks, an optional sign, digits up to the first other
// character. Text without digits, a negative number or one beyond 32 bits gives 0, which names no process.
uint32_t ParseProcessId(const std::string& text);

// The name of the temporary copy beside the target, renamed over it once it is complete.
std::string ReplacementTempPath(const std::string& targetExecutable);

}  // namespace kestrune
