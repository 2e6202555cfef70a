#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugview/table_export.h"

namespace kestrune::debugview {
namespace {

TableText Table() {
  TableText t;
  t.headers = {L"No.", L"Name"};
  t.rows = {{L"0001", L"O'Neil"}, {L"0002", L"a,b"}};
  return t;
}

TEST(TableExport, ClipboardTextEndsEveryRowWithCrLf) {
  EXPECT_EQ(BuildClipboardText(Table()), L"No.\tName\r\n0001\tO'Neil\r\n0002\ta,b\r\n");
  TableText headerOnly = Table();
  headerOnly.rows.clear();  // Ctrl+C with no selected row
  EXPECT_EQ(BuildClipboardText(headerOnly), L"No.\tName\r\n");
}

TEST(TableExport, HeaderCutAt255CellsWhole) {
  TableText t;
  t.headers = {std::wstring(300, L'h')};
  t.rows = {{std::wstring(5000, L'c')}};
  EXPECT_EQ(BuildClipboardText(t), std::wstring(255, L'h') + L"\r\n" + std::wstring(5000, L'c') + L"\r\n");
}

TEST(TableExport, CsvWithCommaOrTabAndQuoting) {
  EXPECT_EQ(BuildCsvText(Table(), CsvSeparator::Comma), L"No.,Name\r\n0001,O'Neil\r\n0002,\"a,b\"\r\n");
  EXPECT_EQ(BuildCsvText(Table(), CsvSeparator::Tab), L"No.\tName\r\n0001\tO'Neil\r\n0002\ta,b\r\n");
  EXPECT_EQ(SeparatorForFileType(1), CsvSeparator::Comma);
  EXPECT_EQ(SeparatorForFileType(2), CsvSeparator::Tab);
  struct Case {
    const wchar_t* field;
    CsvSeparator separator;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"plain", CsvSeparator::Comma, L"plain"},
      {L"say \"hi\"", CsvSeparator::Comma, L"\"say \"\"hi\"\"\""},
      {L"two\nlines", CsvSeparator::Tab, L"\"two\nlines\""},
      {L"cr\r", CsvSeparator::Comma, L"\"cr\r\""},
      {L"tab\there", CsvSeparator::Tab, L"\"tab\there\""},
      {L"tab\there", CsvSeparator::Comma, L"tab\there"},
  };
  for (const auto& c : cases) EXPECT_EQ(QuoteCsvField(c.field, c.separator), c.expected) << c.field;
}

TEST(TableExport, Utf16FileBytesBeginWithTheByteOrderMark) {
  EXPECT_EQ(EncodeUtf16LeWithBom(L"A\u00e9\r\n"),
            (std::vector<uint8_t>{0xFF, 0xFE, 'A', 0, 0xE9, 0, '\r', 0, '\n', 0}));
  EXPECT_EQ(EncodeUtf16LeWithBom(L"\uD55C"), (std::vector<uint8_t>{0xFF, 0xFE, 0x5C, 0xD5}));
}

TEST(TableExport, SqlStatements) {
  EXPECT_EQ(BuildCreateTableStatement({L"No.", L"Name"}, {true, true}),
            L"CREATE TABLE result ([No.] MEMO, [Name] MEMO)");
  EXPECT_EQ(BuildCreateTableStatement({L"[No.]", L"Skip", L"Val\r\nue"}, {true, false, true}),
            L"CREATE TABLE result ([No.] MEMO, [Val ue] MEMO)");
  EXPECT_FALSE(BuildCreateTableStatement({L"No.", L"a] MEMO); DROP TABLE x; --"}, {true, true}).has_value());
  EXPECT_FALSE(BuildCreateTableStatement({L"[a]b]"}, {true}).has_value());
  EXPECT_FALSE(BuildCreateTableStatement({L"No."}, {false}).has_value());
  EXPECT_EQ(BuildValueList({L"0001", L"O'Neil", L"''"}), L"'0001', 'O''Neil', ''''''");
  EXPECT_EQ(BuildInsertStatement(BuildValueList({L"0001", L"O'Neil"})),
            L"INSERT INTO result VALUES ( '0001', 'O''Neil')");
}

}  // namespace
}  // namespace kestrune::debugview
