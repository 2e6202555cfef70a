#include "mainwnd/model/status_rows.h"

#include "mainwnd/model/ui_text.h"

namespace kestrune {

bool StatusRows::SetStatusRow(int row, int image, std::string_view item, std::string_view status,
                              std::string_view description) {
  if (row < 0) return true;
  while (RowCount() <= row) {
    rows_.push_back(StatusRow{std::nullopt, std::string(kGapText), std::string(kGapText), std::string(kGapText)});
    if (RowCount() <= row) Notify(RowCount() - 1);
  }
  StatusRow& target = rows_[static_cast<size_t>(row)];
  if (!item.empty()) target.item = item;
  if (!status.empty()) target.status = status;
  if (!description.empty()) target.description = description;
  target.image = image;
  Notify(row);
  return true;
}

void StatusRows::Notify(int row) const {
  if (listener_) listener_(row, rows_[static_cast<size_t>(row)]);
}

void WritePlaneTypeRow(StatusRows& rows, const ITextSource& texts, bool known, std::string_view planeName) {
  rows.SetStatusRow(StatusRowId::PlaneType, known ? StatusImage::GreenTick : StatusImage::GreyTick,
                    texts.Text(StringId::PlaneType), texts.Text(known ? StringId::Success : StringId::NotAvailable),
                    planeName);
}

void WriteIcpPortChosenRow(StatusRows& rows, const ITextSource& texts, std::string_view portName) {
  rows.SetStatusRow(StatusRowId::Icp, StatusImage::GreenTick, kIcpItem, texts.Text(StringId::StandBy), portName);
}

}  // namespace kestrune
