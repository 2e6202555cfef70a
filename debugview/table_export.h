#pragma once
// The texts of the table export: a report list's header and rows as clipboard text, as a CSV file and as the two
// SQL statements of the workbook. The list's texts are the window's own UTF-16, so they are kept as wide text
// here and go out as UTF-16 (clipboard, CSV) or to the wide ODBC calls.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::debugview {

// A header item is read with a buffer of 256 characters: longer texts keep their first 255.
inline constexpr size_t kMaxHeaderChars = 255;

struct TableText {
  std::vector<std::wstring> headers;
  std::vector<std::vector<std::wstring>> rows;  // one text per header column
};

// A header text as the export reads it: cut to kMaxHeaderChars.
std::wstring CutHeaderText(std::wstring_view header);

// Header texts joined by TAB, then every row's cells joined by TAB; "\r\n" after every line, the last included.
std::wstring BuildClipboardText(const TableText& table);

enum class CsvSeparator { Comma, Tab };
// The separator for the save dialog's file type (1-based): the first is comma, every other TAB.
CsvSeparator SeparatorForFileType(int fileType);
// A field as one CSV value: quoted, with inner quotes doubled, when it holds the separator, a double quote, CR or
// LF; else as it is.
std::wstring QuoteCsvField(std::wstring_view field, CsvSeparator separator);
// The header line and one line per row, each ended by CR LF.
std::wstring BuildCsvText(const TableText& table, CsvSeparator separator);
// UTF-16 little-endian bytes with the byte order mark FF FE first.
std::vector<uint8_t> EncodeUtf16LeWithBom(std::wstring_view text);

// The workbook's table name.
inline constexpr std::wstring_view kWorkbookTable = L"result";

// "CREATE TABLE result ([No.] MEMO, [Name] MEMO)" for the included columns. Every name goes into brackets (one
// already written as "[name]" stays as it is); a name that holds "]" anywhere else could end its bracket early and
// is refused, as is a table without columns: null then.
std::optional<std::wstring> BuildCreateTableStatement(const std::vector<std::wstring>& names,
                                                      const std::vector<bool>& included);
// "'0001', 'O''Neil'": each value in apostrophes with its own apostrophes doubled, joined by ", ".
std::wstring BuildValueList(const std::vector<std::wstring>& values);
// "INSERT INTO result VALUES ( " + value list + ")".
std::wstring BuildInsertStatement(std::wstring_view valueList);

}  // namespace kestrune::debugview
