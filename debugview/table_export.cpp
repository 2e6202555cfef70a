#include "debugview/table_export.h"

namespace kestrune::debugview {
namespace {

void AppendJoined(std::wstring& out, const std::vector<std::wstring>& cells, std::wstring_view separator,
                  CsvSeparator* csv) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i != 0) out += separator;
    out += csv != nullptr ? QuoteCsvField(cells[i], *csv) : cells[i];
  }
  out += L"\r\n";
}

std::vector<std::wstring> CutHeaders(const std::vector<std::wstring>& headers) {
  std::vector<std::wstring> cut;
  cut.reserve(headers.size());
  for (const auto& header : headers) cut.push_back(CutHeaderText(header));
  return cut;
}

}  // namespace

std::wstring CutHeaderText(std::wstring_view header) {
  return std::wstring(header.substr(0, kMaxHeaderChars));
}

std::wstring BuildClipboardText(const TableText& table) {
  std::wstring text;
  AppendJoined(text, CutHeaders(table.headers), L"\t", nullptr);
  for (const auto& row : table.rows) AppendJoined(text, row, L"\t", nullptr);
  return text;
}

CsvSeparator SeparatorForFileType(int fileType) { return fileType == 1 ? CsvSeparator::Comma : CsvSeparator::Tab; }

std::wstring QuoteCsvField(std::wstring_view field, CsvSeparator separator) {
  const wchar_t sep = separator == CsvSeparator::Comma ? L',' : L'\t';
  if (field.find_first_of(std::wstring{sep, L'"', L'\r', L'\n'}) == std::wstring_view::npos) {
    return std::wstring(field);
  }
  std::wstring quoted = L"\"";
  for (wchar_t c : field) {
    if (c == L'"') quoted += L'"';
    quoted += c;
  }
  quoted += L'"';
  return quoted;
}

std::wstring BuildCsvText(const TableText& table, CsvSeparator separator) {
  const std::wstring_view sep = separator == CsvSeparator::Comma ? L"," : L"\t";
  std::wstring text;
  AppendJoined(text, CutHeaders(table.headers), sep, &separator);
  for (const auto& row : table.rows) AppendJoined(text, row, sep, &separator);
  return text;
}

std::vector<uint8_t> EncodeUtf16LeWithBom(std::wstring_view text) {
  std::vector<uint8_t> bytes{0xFF, 0xFE};
  bytes.reserve(2 + 2 * text.size());
  auto put = [&bytes](uint32_t unit) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  };
  for (wchar_t c : text) {
    const auto code = static_cast<uint32_t>(c);
    // wchar_t holds UTF-32 where it has 32 bits: characters beyond the basic plane become surrogate pairs.
    if (code > 0xFFFF && code <= 0x10FFFF) {
      put(0xD800 + ((code - 0x10000) >> 10));
      put(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      put(code > 0xFFFF ? 0xFFFD : code);
    }
  }
  return bytes;
}

std::optional<std::wstring> BuildCreateTableStatement(const std::vector<std::wstring>& names,
                                                      const std::vector<bool>& included) {
  std::wstring columns;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i < included.size() && !included[i]) continue;
    const std::wstring& name = names[i];
    const bool bracketed = name.size() >= 2 && name.front() == L'[' && name.back() == L']' &&
                           name.find(L']') == name.size() - 1;
    if (bracketed) {
      columns += name;
    } else {
      if (name.find(L']') != std::wstring::npos) return std::nullopt;
      columns += L"[" + name + L"]";
    }
    columns += L" MEMO, ";
  }
  if (columns.empty()) return std::nullopt;
  columns.resize(columns.size() - 2);
  std::wstring statement = L"CREATE TABLE " + std::wstring(kWorkbookTable) + L" (" + columns + L")";
  // A header broken over lines would break the statement: each CR LF becomes a blank.
  for (size_t at; (at = statement.find(L"\r\n")) != std::wstring::npos;) statement.replace(at, 2, L" ");
  return statement;
}

std::wstring BuildValueList(const std::vector<std::wstring>& values) {
  std::wstring list;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i != 0) list += L", ";
    list += L'\'';
    for (wchar_t c : values[i]) {
      if (c == L'\'') list += L'\'';
      list += c;
    }
    list += L'\'';
  }
  return list;
}

std::wstring BuildInsertStatement(std::wstring_view valueList) {
  return L"INSERT INTO " + std::wstring(kWorkbookTable) + L" VALUES ( " + std::wstring(valueList) + L")";
}

}  // namespace kestrune::debugview
