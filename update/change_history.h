#pragma once
// The release history that the change-history notice shows after an update and from the system menu.
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The lines of the history, newest release first, in Korean or in English (UTF-8).
const std::vector<std::string_view>& ChangeHistoryLines(bool korean);
// The lines as the notice's edit control takes them: each followed by CR LF.
std::string ChangeHistoryText(bool korean);

}  // namespace kestrune
