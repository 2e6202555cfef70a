#include "mainwnd/model/ui_text.h"

#include <string>

namespace kestrune {

std::string_view FixedTextIn(FixedText text, UiLanguage language) {
  const bool korean = language == UiLanguage::Korean;
  switch (text) {
    case FixedText::DiscoveryFailed:
      return korean ? "모바일 검출 실패 (브로드캐스트 소켓 없음)" : "Mobile detection failed: no broadcast socket.";
    case FixedText::ScriptNotInstalled:
      return korean ? "사용자 정의 스크립트 설치 실패" : "Custom script is not installed.";
  }
  return {};
}

namespace {

std::string ReplaceFirst(std::string_view templ, std::string_view placeholder, std::string_view value) {
  const size_t at = templ.find(placeholder);
  if (at == std::string_view::npos) return std::string(templ);
  std::string out;
  out.reserve(templ.size() + value.size());
  out.append(templ.substr(0, at));
  out.append(value);
  out.append(templ.substr(at + placeholder.size()));
  return out;
}

}  // namespace

std::string FormatFirstInt(std::string_view templ, long long value) {
  return ReplaceFirst(templ, "%d", std::to_string(value));
}

std::string FormatFirstText(std::string_view templ, std::string_view text) {
  return ReplaceFirst(templ, "%s", text);
}

}  // namespace kestrune
