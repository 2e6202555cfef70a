#pragma once
// The table export of a report list: to the clipboard, to a CSV file and to an Excel workbook through ODBC.
// The texts come from table_export.h; this file reads the list, asks for the file and writes it.
#include <windows.h>
#include <sql.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "debugview/table_export.h"
#include "ui/shell.h"

namespace kestrune::debugview {

// The save-file dialog; tests put a chooser of their own in its place (the common dialog is the system's).
using SaveFileChooser = std::function<std::optional<ui::FileChoice>(const ui::FileDialogOptions&)>;
SaveFileChooser DefaultSaveFileChooser();

// The header texts (each read with a 256-character buffer) and the texts of the given rows; rows -1 means the
// selected rows. Null when the list has no header or a header text cannot be read.
std::optional<TableText> ReadListTable(HWND list, int columns, int rows);

// rows -1: the selected rows; else rows 0 to rows - 1. Nothing when the list cannot be read.
void CopyListToClipboard(HWND list, int columns, int rows);
// Asks for a file ("CSV Files(Comma)" or "CSV Files(TAB)") and writes rows 0 to rows - 1 as UTF-16 with its
// byte order mark. A file that cannot be written shows "file open error".
void SaveListToCsv(HWND list, int columns, int rows, const SaveFileChooser& choose = DefaultSaveFileChooser());
// Asks for a file ("XLS Files") and writes the table result with rows 0 to rows - 1 through the Excel ODBC
// driver. A workbook that cannot be opened, a table that cannot be made and rows that fail are reported in a
// message box with the driver's own message.
void SaveListToXls(HWND list, int columns, int rows, const SaveFileChooser& choose = DefaultSaveFileChooser());

// The caption and the texts of the workbook export's failure messages.
inline constexpr wchar_t kExportErrorCaption[] = L"error";
inline constexpr wchar_t kXlsOpenFailed[] =
    L"The workbook could not be opened. Saving to XLS needs the Microsoft Excel ODBC driver.";
inline constexpr wchar_t kXlsTableFailed[] = L"The table could not be created in the workbook.";
inline constexpr wchar_t kXlsRowsFailed[] = L"Some rows could not be written to the workbook.";

struct ExcelColumn {
  int index = 0;
  int include = 1;
};

// A workbook written through ODBC: one table, text columns, records inserted one by one.
class CExcel {
 public:
  CExcel();
  virtual ~CExcel();
  CExcel(const CExcel&) = delete;
  CExcel& operator=(const CExcel&) = delete;

  // Opens the workbook at path with the Excel driver (closing one that is open). False when it did not open;
  // LastError then holds the driver's message.
  bool Open(const std::wstring& path);
  bool CreateTable(const std::vector<std::wstring>& names, const std::vector<ExcelColumn>& columns, int count);
  // values: the value list, each value quoted (BuildValueList).
  bool InsertRow(const std::wstring& values);
  void Close();
  bool IsOpen() const { return connection_ != SQL_NULL_HDBC; }
  const std::wstring& LastError() const { return lastError_; }

  static constexpr wchar_t kDriver[] = L"Microsoft Excel Driver (*.xls, *.xlsx, *.xlsm, *.xlsb)";

 protected:
  // "DRIVER={<driver>}; DriverId=790; READONLY=0; DBQ=<path>". Tests only run the writer against another driver.
  virtual std::wstring ConnectionText(const std::wstring& path) const;

 private:
  bool Execute(const std::wstring& statement);

  SQLHENV environment_ = SQL_NULL_HENV;
  SQLHDBC connection_ = SQL_NULL_HDBC;
  std::wstring driver_;
  std::wstring path_;
  std::wstring lastError_;
};

}  // namespace kestrune::debugview
