#pragma once
// UTF-8 <-> UTF-16 conversion, the one place the program converts text. The core's text is UTF-8; windows, file
// names and the monitor-setup file take UTF-16.
//
// One rule for invalid input: every byte that does not begin a well-formed UTF-8 sequence (and every unpaired
// surrogate on the UTF-16 side) becomes U+FFFD, and conversion goes on with the next unit. The strict forms give
// nothing instead, for text such as a path or a host name that must never quietly name something else.
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
std::optional<std::u16string> Utf8ToUtf16Strict(std::string_view utf8);

// The same for wchar_t text at the Win32 boundary: UTF-16 where wchar_t has 16 bits (Windows), UTF-32 elsewhere.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view text);
std::optional<std::wstring> WidenStrict(std::string_view utf8);

}  // namespace kestrune
