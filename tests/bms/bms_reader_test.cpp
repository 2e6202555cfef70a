#include "icp/bms/bms_reader.h"
#include "bms/bms_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kestrune {
namespace {

using std::chrono::milliseconds;
using testing::RecordingPlaneSink;
using testing::RowText;

struct FakeProcessWatch : IBmsProcessWatch {
  std::atomic<bool> running{false};
  bool IsSimulatorRunning() override { return running.load(); }
};

struct FakeAreas : IBmsSharedMemory {
  bool areaExists = true;
  bool area2Exists = true;
  bool areaMapped = false;
  bool area2Mapped = false;
  int areaOpens = 0;
  int areaCloses = 0;
  std::vector<uint8_t> area = std::vector<uint8_t>(kBmsAreaMinimumSize, 0);

  bool IsAreaMapped() override { return areaMapped; }
  bool OpenArea() override {
    ++areaOpens;
    areaMapped = areaExists;
    return areaMapped;
  }
  bool IsArea2Mapped() override { return area2Mapped; }
  bool OpenArea2() override {
    area2Mapped = area2Exists;
    return area2Mapped;
  }
  void CloseArea() override {
    ++areaCloses;
    areaMapped = false;
  }
  View AreaView() override { return areaMapped ? View{area.data(), area.size()} : View{}; }
};

std::vector<uint8_t> RowFlags(const BmsDedBuffer& buffer, int row) {
  BmsDedRow out;
  buffer.CopyRow(row, out);
  return std::vector<uint8_t>(out.inverse.begin(), out.inverse.end());
}

// Writes a DED line (26 bytes, blank-padded) and its flags into the area's two fields.
void PutLine(std::vector<uint8_t>& area, int row, const std::string& text, const std::vector<uint8_t>& flags = {}) {
  std::string padded = text;
  padded.resize(kBmsDedColumns, ' ');
  std::memcpy(&area[kBmsDedLinesOffset + static_cast<size_t>(row) * kBmsDedColumns], padded.data(), kBmsDedColumns);
  for (size_t i = 0; i < flags.size(); ++i) area[kBmsDedInverseOffset + static_cast<size_t>(row) * kBmsDedColumns + i] = flags[i];
}

class BmsReaderTest : public ::testing::Test {
 protected:
  FakeProcessWatch processes;
  FakeAreas areas;
  RecordingPlaneSink sink;
  BmsDedBuffer buffer;
  BmsReader reader{processes, areas, sink, buffer};
};

TEST_F(BmsReaderTest, AbsentSimulatorReportsPlaneZeroOnceAndPollsSlowly) {
  for (int pass = 0; pass < 4; ++pass) EXPECT_EQ(reader.Step(), milliseconds(2500));
  EXPECT_EQ(sink.Planes(), (std::vector<int64_t>{0}));
  EXPECT_EQ(reader.state(), BmsReaderState::kAbsent);
  EXPECT_EQ(areas.areaOpens, 0);
  EXPECT_EQ(RowText(buffer, 0), std::string(26, '\0'));
}

TEST_F(BmsReaderTest, AppearingSimulatorReportsPlaneSevenOnceAndCopies) {
  reader.Step();
  processes.running = true;
  PutLine(areas.area, 0, "COM1  305.00");
  for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(reader.Step(), milliseconds(100));
  EXPECT_EQ(sink.Planes(), (std::vector<int64_t>{0, 7}));
  EXPECT_EQ(reader.state(), BmsReaderState::kCopying);
  EXPECT_EQ(RowText(buffer, 0), "COM1  305.00              ");
  EXPECT_EQ(areas.areaOpens, 1);  // opened once, then held
}

TEST_F(BmsReaderTest, StartingWithTheSimulatorRunningReportsOnlyPlaneSeven) {
  processes.running = true;
  reader.Step();
  EXPECT_EQ(sink.Planes(), (std::vector<int64_t>{7}));
}

TEST_F(BmsReaderTest, MissingSecondAreaKeepsPlaneSevenAndCopiesNothing) {
  processes.running = true;
  areas.area2Exists = false;
  PutLine(areas.area, 0, "STPT");
  for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(reader.Step(), milliseconds(100));
  EXPECT_EQ(sink.Planes(), (std::vector<int64_t>{7}));
  EXPECT_EQ(reader.state(), BmsReaderState::kRunning);
  EXPECT_EQ(RowText(buffer, 0), std::string(26, '\0'));

  areas.area2Exists = true;
  reader.Step();
  EXPECT_EQ(reader.state(), BmsReaderState::kCopying);
  EXPECT_EQ(RowText(buffer, 0), "STPT                      ");
}

TEST_F(BmsReaderTest, MissingFirstAreaIsTriedAgainEveryPass) {
  processes.running = true;
  areas.areaExists = false;
  reader.Step();
  reader.Step();
  EXPECT_EQ(areas.areaOpens, 2);
  EXPECT_EQ(reader.state(), BmsReaderState::kRunning);
  EXPECT_EQ(sink.Planes(), (std::vector<int64_t>{7}));
}

TEST_F(BmsReaderTest, CopyShowsByteOneAsQuoteAndByteTwoAsStarAndKeepsTheFlags) {
  processes.running = true;
  PutLine(areas.area, 1, std::string("\x01") + "305.00" + "\x01" + " " + "\x02" + "AUTO", {2, 0, 0, 0, 0, 0, 0, 2, 0, 2});
  PutLine(areas.area, 4, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  reader.Step();
  EXPECT_EQ(RowText(buffer, 1), "\"305.00\" *AUTO            ");
  std::vector<uint8_t> flags(26, 0);
  flags[0] = 2;
  flags[7] = 2;
  flags[9] = 2;
  EXPECT_EQ(RowFlags(buffer, 1), flags);
  EXPECT_EQ(RowText(buffer, 4), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // The area itself is only read.
  EXPECT_EQ(areas.area[kBmsDedLinesOffset + kBmsDedColumns], 1);
}

TEST_F(BmsReaderTest, ExitReportsPlaneZeroOnceClosesTheFirstAreaAndReturnReopensIt) {
  processes.running = true;
  reader.Step();
  processes.running = false;
  EXPECT_EQ(reader.Step(), milliseconds(2500));
  reader.Step();
  EXPECT_EQ(sink.Planes(), (std::vector<int64_t>{7, 0}));
  EXPECT_FALSE(areas.areaMapped);
  EXPECT_TRUE(areas.area2Mapped);  // the second area stays mapped

  processes.running = true;
  PutLine(areas.area, 2, "BACK");
  reader.Step();
  EXPECT_EQ(sink.Planes(), (std::vector<int64_t>{7, 0, 7}));
  EXPECT_EQ(areas.areaOpens, 2);
  EXPECT_EQ(RowText(buffer, 2), "BACK                      ");
}

TEST_F(BmsReaderTest, AreaSmallerThanTheDedFieldsIsNotRead) {
  processes.running = true;
  areas.area.resize(kBmsAreaMinimumSize - 1);
  reader.Step();
  EXPECT_EQ(reader.state(), BmsReaderState::kRunning);
  EXPECT_EQ(RowText(buffer, 0), std::string(26, '\0'));
}

TEST(BmsProcessMatch, SameSessionOtherProcessAnyLetterCase) {
  const std::vector<BmsProcessEntry> processes = {
      {4, 0, "System"}, {100, 1, "test_bms.exe"}, {200, 2, "Falcon BMS.exe"}, {300, 1, "FALCON bms.EXE"}};
  struct Case {
    uint32_t ownId;
    uint32_t ownSession;
    const char* name;
    bool expected;
  };
  const Case cases[] = {
      {100, 1, "Falcon BMS.exe", true},   // letter case ignored, same session
      {300, 1, "Falcon BMS.exe", false},  // only this process has the name in session 1
      {100, 3, "Falcon BMS.exe", false},  // other sessions do not count
      {100, 2, "Falcon BMS.exe", true},
      {100, 1, "test_bms.exe", false},    // this program never counts
      {100, 1, "Falcon BMS", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOtherSessionProcessRunning(processes, c.name, c.ownId, c.ownSession), c.expected)
        << c.name << " id " << c.ownId << " session " << c.ownSession;
  }
}

// Waits up to five seconds for the sink to hold `count` planes.
bool WaitForPlanes(RecordingPlaneSink& sink, size_t count) {
  for (int i = 0; i < 500 && sink.Planes().size() < count; ++i) std::this_thread::sleep_for(milliseconds(10));
  return sink.Planes().size() >= count;
}

class BmsReaderControlTest : public ::testing::Test {
 protected:
  FakeProcessWatch processes;
  FakeAreas areas;
  RecordingPlaneSink sink;
  BmsDedBuffer buffer;
  BmsReaderControl control;
  int readersMade = 0;
  BmsReaderControl::ReaderFactory factory = [this] {
    ++readersMade;
    return std::make_unique<BmsReader>(processes, areas, sink, buffer);
  };
};

TEST_F(BmsReaderControlTest, StopWakesTheAbsentWaitJoinsAndStaysStopped) {
  EXPECT_FALSE(control.IsStopped());
  ASSERT_TRUE(control.Start(factory));
  ASSERT_TRUE(WaitForPlanes(sink, 1));
  EXPECT_TRUE(control.Start(factory));  // a running reader is left as it is
  EXPECT_EQ(readersMade, 1);

  // The reader now waits 2.5 s; Stop must not wait for that.
  const auto before = std::chrono::steady_clock::now();
  control.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - before, milliseconds(500));
  EXPECT_TRUE(control.IsStopped());
  EXPECT_FALSE(control.IsRunning());

  // Nothing runs any more: a simulator that appears now is never reported.
  processes.running = true;
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_EQ(sink.Planes(), (std::vector<int64_t>{0}));
  EXPECT_TRUE(control.IsStopped());
}

TEST_F(BmsReaderControlTest, StopWithoutReaderOnlySetsTheFlagAndStartClearsIt) {
  control.Stop();
  EXPECT_TRUE(control.IsStopped());
  EXPECT_EQ(readersMade, 0);
  processes.running = true;
  ASSERT_TRUE(control.Start(factory));
  EXPECT_FALSE(control.IsStopped());
  ASSERT_TRUE(WaitForPlanes(sink, 1));
  EXPECT_EQ(sink.Planes().front(), 7);
  control.Stop();
}

}  // namespace
}  // namespace kestrune
