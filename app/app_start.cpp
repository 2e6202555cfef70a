#include "app/app_start.h"

#include <charconv>

#include "base/number_format.h"

namespace kestrune {
namespace {

bool IsVersionSeparator(char c) { return c == '.' || c == ',' || c == ' '; }

// The leading decimal number of a part, as a C runtime's atoi reads it: digits until the first other character.
uint32_t LeadingNumber(std::string_view part) {
  uint32_t value = 0;
  for (char c : part) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<uint32_t>(c - '0');
    value &= 0xFFFFu;  // only the low byte is kept; this keeps the sum from overflowing on long digit runs
  }
  return value;
}

}  // namespace

StartDecision DecideStart(const std::vector<std::string>& arguments, int autoUpdateSetting) {
  StartDecision decision;
  decision.runUpdateDialog = autoUpdateSetting != 0 && arguments.empty();
  decision.startedWithSkip = arguments.size() == 1 && arguments[0] == "skip";
  return decision;
}

uint32_t PackProductVersion(std::string_view text) {
  uint32_t version = 0;
  int parts = 0;
  size_t i = 0;
  while (parts < 4) {
    while (i < text.size() && IsVersionSeparator(text[i])) ++i;
    if (i == text.size()) return 0;
    const size_t start = i;
    while (i < text.size() && !IsVersionSeparator(text[i])) ++i;
    version = (version << 8) | (LeadingNumber(text.substr(start, i - start)) & 0xFFu);
    ++parts;
  }
  return version;
}

std::string FormatVersionTitle(std::string_view title, uint32_t version) {
  std::string text(title);
  text += " v";
  for (int shift = 24; shift >= 0; shift -= 8) {
    text += FormatInt(static_cast<int>((version >> shift) & 0xFFu));
    if (shift != 0) text += '.';
  }
  return text;
}

std::string ExecutableFolder(std::string_view path) {
  for (size_t i = path.size(); i > 1; --i) {
    if (path[i - 1] == '\\') return std::string(path.substr(0, i));
  }
  return std::string(path);
}

std::optional<std::string> BuildUpdaterCommandLine(std::string_view updaterPath, uint32_t processId,
                                                   std::string_view downloadedFile, std::string_view executablePath) {
  std::string line;
  line += '"';
  line += updaterPath;
  line += "\" ";
  line += FormatInt(static_cast<int64_t>(processId));
  line += " \"";
  line += downloadedFile;
  line += "\" \"";
  line += executablePath;
  line += '"';
  if (line.size() > kUpdaterCommandLineLimit) return std::nullopt;
  return line;
}

int64_t ParseWindowHandleText(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

}  // namespace kestrune
