#include <gtest/gtest.h>

#include "mainwnd/model/status_rows.h"
#include "mainwnd_fakes.h"

namespace kestrune {
namespace {

TEST(StatusRows, WritingBeyondTheLastRowFillsTheGapWithDots) {
  StatusRows rows;
  std::vector<int> notified;
  rows.SetListener([&](int row, const StatusRow&) { notified.push_back(row); });
  EXPECT_TRUE(rows.SetStatusRow(7, 1, "Plane type", "Success", "A-10C"));
  ASSERT_EQ(rows.RowCount(), 8);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(rows.Row(i), (StatusRow{std::nullopt, "...", "...", "..."})) << i;
  EXPECT_EQ(rows.Row(7), (StatusRow{1, "Plane type", "Success", "A-10C"}));
  EXPECT_EQ(notified, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

  // A row inside the list is rewritten in place.
  rows.SetStatusRow(2, 0, "DCS Com-Server", "N/A", "UDP Server open failed.");
  EXPECT_EQ(rows.RowCount(), 8);
  EXPECT_EQ(rows.Row(2), (StatusRow{0, "DCS Com-Server", "N/A", "UDP Server open failed."}));
}

TEST(StatusRows, EmptyTextsKeepWhatTheRowHadButTheImageAlwaysChanges) {
  StatusRows rows;
  rows.SetStatusRow(0, 1, "Firewall", "Success", "Check");
  rows.SetStatusRow(0, 3, "", "", "");
  EXPECT_EQ(rows.Row(0), (StatusRow{3, "Firewall", "Success", "Check"}));
  rows.SetStatusRow(0, 0, "", "N/A", "");
  EXPECT_EQ(rows.Row(0), (StatusRow{0, "Firewall", "N/A", "Check"}));
}

TEST(StatusRows, NegativeRowChangesNothing) {
  StatusRows rows;
  EXPECT_TRUE(rows.SetStatusRow(-1, 1, "x", "y", "z"));
  EXPECT_EQ(rows.RowCount(), 0);
}

TEST(StatusRows, PlaneTypeAndIcpChoiceRows) {
  StatusRows rows;
  test::FakeTexts texts;
  WritePlaneTypeRow(rows, texts, true, "A-10C");
  EXPECT_EQ(rows.Row(7), (StatusRow{1, "Plane type", "Success", "A-10C"}));
  texts.language = UiLanguage::Korean;
  WritePlaneTypeRow(rows, texts, false, "Unknown");
  EXPECT_EQ(rows.Row(7), (StatusRow{0, "비행기 종류", "실패", "Unknown"}));
  WriteIcpPortChosenRow(rows, texts, "USB Serial (COM5)");
  EXPECT_EQ(rows.Row(9), (StatusRow{1, "ICP", "대기", "USB Serial (COM5)"}));
  EXPECT_EQ(rows.Row(8), (StatusRow{std::nullopt, "...", "...", "..."}));
}

}  // namespace
}  // namespace kestrune
