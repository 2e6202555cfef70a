#include "updater/updater_args.h"

#include "update/update_info.h"

namespace kestrune {

std::optional<UpdaterArguments> ParseUpdaterArguments(const std::vector<std::string>& arguments) {
  if (arguments.size() < 3) return std::nullopt;
  return UpdaterArguments{ParseProcessId(arguments[0]), arguments[1], arguments[2]};
}

uint32_t ParseProcessId(const std::string& text) {
  const LeadingNumber number = ReadLeadingNumber(text);
  uint64_t value = 0;
  for (const char digit : number.digits) {
    value = value * 10 + static_cast<uint64_t>(digit - '0');
    if (value > UINT32_MAX) return 0;
  }
  return number.negative ? 0 : static_cast<uint32_t>(value);
}

std::string ReplacementTempPath(const std::string& targetExecutable) { return targetExecutable + ".update"; }

}  // namespace kestrune
