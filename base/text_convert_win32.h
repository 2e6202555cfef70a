#pragma once
// Text in the system's ANSI code page, which some Windows tables still use (the adapter table), to UTF-8.
#include <string>
#include <string_view>

namespace kestrune {

std::string AnsiToUtf8(std::string_view ansi);

}  // namespace kestrune
