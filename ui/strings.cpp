#include "ui/strings.h"

#include <atomic>

#include "ui/wnd.h"

namespace kestrune::ui {
namespace {

std::atomic<LANGID> g_language{kEnglish};

// Finds string id in its block of sixteen (RT_STRING block id / 16 + 1) in one language.
bool FindInBlock(HMODULE module, UINT id, LANGID language, std::wstring& text) {
  const HRSRC resource =
      ::FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
  if (resource == nullptr) return false;
  const HGLOBAL loaded = ::LoadResource(module, resource);
  if (loaded == nullptr) return false;
  const auto* p = static_cast<const WCHAR*>(::LockResource(loaded));
  const DWORD bytes = ::SizeofResource(module, resource);
  if (p == nullptr) return false;
  const WCHAR* end = p + bytes / sizeof(WCHAR);
  // Each entry is a length followed by that many characters; skip to the entry of this id.
  for (UINT i = 0; i < id % 16; ++i) {
    if (p >= end) return false;
    p += 1 + *p;
  }
  if (p >= end || *p == 0 || p + 1 + *p > end) return false;
  text.assign(p + 1, *p);
  return true;
}

}  // namespace

bool SetLanguage(LANGID language) {
  g_language = language;
  if (::SetThreadUILanguage(language) == language) return true;
  ::SetThreadLocale(MAKELCID(language, SORT_DEFAULT));
  return false;
}

LANGID Language() { return g_language; }

std::wstring LoadText(UINT id, HMODULE module) {
  if (module == nullptr) module = ResourceModule();
  std::wstring text;
  if (FindInBlock(module, id, g_language, text)) return text;
  if (FindInBlock(module, id, kEnglish, text)) return text;
  if (FindInBlock(module, id, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), text)) return text;
  return {};
}

std::string LoadTextUtf8(UINT id, HMODULE module) { return Narrow(LoadText(id, module)); }

}  // namespace kestrune::ui
