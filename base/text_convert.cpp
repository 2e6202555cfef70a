#include "base/text_convert.h"

#include <cstdint>

namespace kestrune {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

// Decodes one code point at text[i]; advances i past it. A malformed sequence (bad lead or continuation byte,
// truncation, overlong form, surrogate, beyond U+10FFFF) gives nothing and advances by one byte.
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& i) {
  const auto lead = static_cast<uint8_t>(text[i]);
  size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, least = 0x10000;
  }
  bool valid = length > 0 && length <= text.size() - i;
  for (size_t k = 1; valid && k < length; ++k) {
    const auto next = static_cast<uint8_t>(text[i + k]);
    valid = (next & 0xC0) == 0x80;
    code = (code << 6) | (next & 0x3F);
  }
  if (!valid || code < least || code > 0x10FFFF || IsSurrogate(code)) {
    ++i;
    return std::nullopt;
  }
  i += length;
  return code;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

template <class Unit>
void AppendUtf16(std::basic_string<Unit>& out, char32_t code) {
  if (code < 0x10000) {
    out.push_back(static_cast<Unit>(code));
    return;
  }
  code -= 0x10000;
  out.push_back(static_cast<Unit>(0xD800 + (code >> 10)));
  out.push_back(static_cast<Unit>(0xDC00 + (code & 0x3FF)));
}

// UTF-8 to UTF-16 units (Unit of 16 bits) or code points (Unit of 32 bits); nothing when strict and malformed.
template <class Unit>
std::optional<std::basic_string<Unit>> FromUtf8(std::string_view utf8, bool strict) {
  std::basic_string<Unit> out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const std::optional<char32_t> code = DecodeUtf8(utf8, i);
    if (!code && strict) return std::nullopt;
    if constexpr (sizeof(Unit) == 2) {
      AppendUtf16(out, code.value_or(kReplacement));
    } else {
      out.push_back(static_cast<Unit>(code.value_or(kReplacement)));
    }
  }
  return out;
}

template <class Unit>
std::string ToUtf8(std::basic_string_view<Unit> text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    auto code = static_cast<char32_t>(text[i]);
    if constexpr (sizeof(Unit) == 2) {
      code &= 0xFFFF;
      if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size()) {
        const auto low = static_cast<char32_t>(text[i + 1]) & 0xFFFF;
        if (low >= 0xDC00 && low <= 0xDFFF) {
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          ++i;
        }
      }
    }
    if (IsSurrogate(code) || code > 0x10FFFF) code = kReplacement;
    AppendUtf8(out, code);
  }
  return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) { return *FromUtf8<char16_t>(utf8, false); }
std::optional<std::u16string> Utf8ToUtf16Strict(std::string_view utf8) { return FromUtf8<char16_t>(utf8, true); }
std::string Utf16ToUtf8(std::u16string_view utf16) { return ToUtf8(utf16); }

std::wstring Widen(std::string_view utf8) { return *FromUtf8<wchar_t>(utf8, false); }
std::optional<std::wstring> WidenStrict(std::string_view utf8) { return FromUtf8<wchar_t>(utf8, true); }
std::string Narrow(std::wstring_view text) { return ToUtf8(text); }

}  // namespace kestrune
