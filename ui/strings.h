#pragma once
// Text at the Win32 boundary and the string table. The core's text is UTF-8; windows take UTF-16. The string
// table holds every entry in English and in Korean; LoadText reads the block of the language chosen with
// SetLanguage, so the choice takes effect at once on every Windows version (and under wine), whatever the
// system does with the thread's user-interface language.
#include <windows.h>

#include <string>
#include <string_view>

#include "base/text_convert.h"

namespace kestrune::ui {

using ::kestrune::Narrow;
using ::kestrune::Widen;

inline constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);  // 1033
inline constexpr LANGID kKorean = MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN);        // 1042

// Chooses the language of the string table for this process and sets the calling thread's user-interface
// language. True when the thread's language became that language.
bool SetLanguage(LANGID language);
LANGID Language();

// String id of the table in the chosen language; an id missing there comes from English, then from any
// language. Empty when the id exists nowhere.
std::wstring LoadText(UINT id, HMODULE module = nullptr);
std::string LoadTextUtf8(UINT id, HMODULE module = nullptr);

}  // namespace kestrune::ui
