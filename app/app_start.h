#pragma once
// The application's start and exit decisions, kept apart from the Windows calls so that both builds test them:
// the start decision from the command line, the product version packed into four bytes, the window title, the
// folder of the executable and the updater's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// What InitInstance does after the single-instance check.
struct StartDecision {
  bool runUpdateDialog = false;  // auto-update on and no argument at all
  bool startedWithSkip = false;  // exactly the one argument "skip" (case-sensitive)
};

// `arguments` are the command-line arguments after the program's own path.
StartDecision DecideStart(const std::vector<std::string>& arguments, int autoUpdateSetting);

// Packs a product version text such as "3.1.1.1" into four bytes, the first part in the most significant byte.
// The text is split at '.', ',' and blanks (runs of separators count as one); four parts are needed, parts after
// the fourth are ignored. Each part is its leading decimal number, cut to its low 8 bits so that one part never
// spills into its neighbour. 0 when fewer than four parts are present.
uint32_t PackProductVersion(std::string_view productVersion);

// "<title> v<a>.<b>.<c>.<d>" with the four bytes of a packed version from the most significant down.
std::string FormatVersionTitle(std::string_view title, uint32_t version);

// The executable's folder: the path up to and including its last backslash. The search stops before the first
// character, so a path without a backslash (or with one only at its very start) stays whole.
std::string ExecutableFolder(std::string_view executablePath);

// The updater's command line: the updater path in double quotes, the process id in decimal, the downloaded file
// and the executable in double quotes, separated by blanks. Nothing when the line would not fit 4095 characters
// (a cut line would hand the updater a wrong path).
inline constexpr size_t kUpdaterCommandLineLimit = 4095;
std::optional<std::string> BuildUpdaterCommandLine(std::string_view updaterPath, uint32_t processId,
                                                   std::string_view downloadedFile, std::string_view executablePath);

// The stored main-window handle: a signed 64-bit decimal text ("%I64u" of the handle). Text that is not a whole
// number, or that does not fit, gives 0 (no window).
int64_t ParseWindowHandleText(std::string_view text);

}  // namespace kestrune
