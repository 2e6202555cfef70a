#include "debugview/table_export_win32.h"

#include <commctrl.h>
#include <sqlext.h>

#include <cstdio>

#include "ui/wnd.h"

namespace kestrune::debugview {
namespace {

constexpr int kHeaderBufferChars = static_cast<int>(kMaxHeaderChars) + 1;

std::wstring CellText(HWND list, int row, int column) {
  // The list copies at most the buffer's size: grow until the text fits.
  for (int size = 256;; size *= 2) {
    std::wstring buffer(static_cast<size_t>(size), L'\0');
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = size;
    const auto length = static_cast<int>(::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)));
    if (length < size - 1 || size >= (1 << 24)) {
      buffer.resize(static_cast<size_t>(length));
      return buffer;
    }
  }
}

std::optional<std::wstring> HeaderText(HWND header, int column) {
  wchar_t buffer[kHeaderBufferChars] = {};
  HDITEMW item{};
  item.mask = HDI_TEXT;
  item.pszText = buffer;
  item.cchTextMax = kHeaderBufferChars;
  if (!::SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item))) return std::nullopt;
  return CutHeaderText(item.pszText != nullptr ? item.pszText : L"");
}

std::wstring DiagnosticText(SQLSMALLINT type, SQLHANDLE handle) {
  std::wstring text;
  SQLWCHAR state[6] = {};
  SQLWCHAR message[1024] = {};
  SQLINTEGER nativeError = 0;
  SQLSMALLINT length = 0;
  for (SQLSMALLINT record = 1;; ++record) {
    const SQLRETURN result = ::SQLGetDiagRecW(type, handle, record, state, &nativeError, message,
                                              static_cast<SQLSMALLINT>(std::size(message)), &length);
    if (!SQL_SUCCEEDED(result)) break;
    if (!text.empty()) text += L"\n";
    text += reinterpret_cast<const wchar_t*>(message);
  }
  return text.empty() ? std::wstring(L"(the driver gave no message)") : text;
}

// The headline, a blank line and the driver's own message.
void ShowExportError(std::wstring_view headline, std::wstring_view detail) {
  std::wstring text(headline);
  text.append(L"\n\n").append(detail);
  ui::MessageBoxText(nullptr, text, kExportErrorCaption, MB_OK | MB_ICONERROR);
}

ui::FileDialogOptions SaveOptions(std::vector<std::pair<std::wstring, std::wstring>> filters, std::wstring extension) {
  ui::FileDialogOptions options;
  options.owner = ui::MainWindow();
  options.filters = std::move(filters);
  options.defaultExtension = std::move(extension);
  options.flags = OFN_ENABLESIZING | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  return options;
}

}  // namespace

SaveFileChooser DefaultSaveFileChooser() {
  return [](const ui::FileDialogOptions& options) { return ui::SaveFileDialog(options); };
}

std::optional<TableText> ReadListTable(HWND list, int columns, int rows) {
  const auto header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
  if (header == nullptr) return std::nullopt;
  TableText table;
  for (int c = 0; c < columns; ++c) {
    auto text = HeaderText(header, c);
    if (!text) return std::nullopt;
    table.headers.push_back(std::move(*text));
  }
  auto addRow = [&](int row) {
    std::vector<std::wstring> cells;
    for (int c = 0; c < columns; ++c) cells.push_back(CellText(list, row, c));
    table.rows.push_back(std::move(cells));
  };
  if (rows == -1) {
    for (int row = -1; (row = static_cast<int>(::SendMessageW(list, LVM_GETNEXTITEM, row, LVNI_SELECTED))) != -1;) {
      addRow(row);
    }
  } else {
    for (int row = 0; row < rows; ++row) addRow(row);
  }
  return table;
}

void CopyListToClipboard(HWND list, int columns, int rows) {
  const auto table = ReadListTable(list, columns, rows);
  if (table) ui::SetClipboardText(BuildClipboardText(*table));
}

void SaveListToCsv(HWND list, int columns, int rows, const SaveFileChooser& choose) {
  if (::SendMessageW(list, LVM_GETHEADER, 0, 0) == 0) return;
  const auto choice =
      choose(SaveOptions({{L"CSV Files(Comma)", L"*.csv"}, {L"CSV Files(TAB)", L"*.csv"}}, L"csv"));
  if (!choice) return;
  const auto table = ReadListTable(list, columns, rows);
  if (!table) return;
  const std::vector<uint8_t> bytes =
      EncodeUtf16LeWithBom(BuildCsvText(*table, SeparatorForFileType(choice->filterIndex)));
  FILE* file = ::_wfopen(choice->path.c_str(), L"wb");
  if (file == nullptr) {
    ui::MessageBoxText(nullptr, L"file open error", kExportErrorCaption, MB_OK);
    return;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) ui::MessageBoxText(nullptr, L"file open error", kExportErrorCaption, MB_OK);
}

void SaveListToXls(HWND list, int columns, int rows, const SaveFileChooser& choose) {
  if (::SendMessageW(list, LVM_GETHEADER, 0, 0) == 0) return;
  const auto choice = choose(SaveOptions({{L"XLS Files", L"*.xls"}}, L"xls"));
  if (!choice) return;
  CExcel excel;
  if (!excel.Open(choice->path)) {
    ShowExportError(kXlsOpenFailed, excel.LastError());
    return;
  }
  const auto table = ReadListTable(list, columns, rows);
  if (!table) return;
  std::vector<ExcelColumn> records;
  for (int c = 0; c < columns; ++c) records.push_back(ExcelColumn{c, 1});
  if (!excel.CreateTable(table->headers, records, columns)) {
    ShowExportError(kXlsTableFailed, excel.LastError());
    return;
  }
  int failed = 0;
  std::wstring firstError;
  for (const auto& row : table->rows) {
    if (excel.InsertRow(BuildValueList(row))) continue;
    if (failed++ == 0) firstError = excel.LastError();
  }
  if (failed != 0) {
    const std::wstring headline = std::wstring(kXlsRowsFailed) + L" (" + std::to_wstring(failed) + L" of " +
                                  std::to_wstring(table->rows.size()) + L")";
    ShowExportError(headline, firstError);
  }
}

CExcel::CExcel() = default;

CExcel::~CExcel() { Close(); }

void CExcel::Close() {
  if (connection_ != SQL_NULL_HDBC) {
    ::SQLDisconnect(connection_);
    ::SQLFreeHandle(SQL_HANDLE_DBC, connection_);
    connection_ = SQL_NULL_HDBC;
  }
  if (environment_ != SQL_NULL_HENV) {
    ::SQLFreeHandle(SQL_HANDLE_ENV, environment_);
    environment_ = SQL_NULL_HENV;
  }
}

std::wstring CExcel::ConnectionText(const std::wstring& path) const {
  return L"DRIVER={" + driver_ + L"}; DriverId=790; READONLY=0; DBQ=" + path;
}

bool CExcel::Open(const std::wstring& path) {
  Close();
  driver_ = kDriver;
  path_ = path;
  lastError_.clear();
  if (!SQL_SUCCEEDED(::SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment_)) ||
      !SQL_SUCCEEDED(::SQLSetEnvAttr(environment_, SQL_ATTR_ODBC_VERSION,
                                     reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(SQL_OV_ODBC3)), 0))) {
    lastError_ = L"ODBC is not available.";
    Close();
    return false;
  }
  SQLHDBC connection = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(::SQLAllocHandle(SQL_HANDLE_DBC, environment_, &connection))) {
    lastError_ = DiagnosticText(SQL_HANDLE_ENV, environment_);
    Close();
    return false;
  }
  std::wstring text = ConnectionText(path);
  SQLWCHAR out[1024];
  SQLSMALLINT outLength = 0;
  const SQLRETURN result =
      ::SQLDriverConnectW(connection, nullptr, reinterpret_cast<SQLWCHAR*>(text.data()), SQL_NTS, out,
                          static_cast<SQLSMALLINT>(std::size(out)), &outLength, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(result)) {
    lastError_ = DiagnosticText(SQL_HANDLE_DBC, connection);
    ::SQLFreeHandle(SQL_HANDLE_DBC, connection);
    Close();
    return false;
  }
  connection_ = connection;
  return true;
}

bool CExcel::Execute(const std::wstring& statement) {
  if (!IsOpen()) {
    lastError_ = L"The workbook is not open.";
    return false;
  }
  SQLHSTMT handle = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(::SQLAllocHandle(SQL_HANDLE_STMT, connection_, &handle))) {
    lastError_ = DiagnosticText(SQL_HANDLE_DBC, connection_);
    return false;
  }
  std::wstring text = statement;
  const SQLRETURN result = ::SQLExecDirectW(handle, reinterpret_cast<SQLWCHAR*>(text.data()), SQL_NTS);
  const bool ok = SQL_SUCCEEDED(result);
  if (!ok) lastError_ = DiagnosticText(SQL_HANDLE_STMT, handle);
  ::SQLFreeHandle(SQL_HANDLE_STMT, handle);
  return ok;
}

bool CExcel::CreateTable(const std::vector<std::wstring>& names, const std::vector<ExcelColumn>& columns, int count) {
  if (!IsOpen()) {
    lastError_ = L"The workbook is not open.";
    return false;
  }
  std::vector<std::wstring> included;
  for (int i = 0; i < count && i < static_cast<int>(columns.size()); ++i) {
    const ExcelColumn& column = columns[static_cast<size_t>(i)];
    if (column.include != 0 && column.index >= 0 && column.index < static_cast<int>(names.size())) {
      included.push_back(names[static_cast<size_t>(column.index)]);
    }
  }
  const auto statement = BuildCreateTableStatement(included, std::vector<bool>(included.size(), true));
  if (!statement) {
    lastError_ = L"A column title holds \"]\", which a column name cannot hold.";
    return false;
  }
  return Execute(*statement);
}

bool CExcel::InsertRow(const std::wstring& values) { return Execute(BuildInsertStatement(values)); }

}  // namespace kestrune::debugview
