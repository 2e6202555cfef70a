#include "simsetup/monitor_data.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "failing_file_system.h"
#include "simsetup/filesystem_std.h"
#include "temp_folder.h"

namespace kestrune {
namespace {

using testing::TempFolder;

// Builds file bytes field by field from the format table, independently of the codec under test.
class FileBytes {
 public:
  FileBytes& Marker() { return Text("Tuvo DCS Monitor Script#"); }
  FileBytes& Text(const std::string& text) {
    bytes_ += text;
    return *this;
  }
  FileBytes& I32(int32_t value) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF));
    return *this;
  }
  FileBytes& F32(float value) { return I32(std::bit_cast<int32_t>(value)); }
  FileBytes& Rect(float l, float t, float r, float b) { return F32(l).F32(t).F32(r).F32(b); }
  FileBytes& Fill(size_t count, char value) {
    bytes_.append(count, value);
    return *this;
  }
  // A layout block: the size field and six rectangles, each (n, n + 1, n + 100, n + 50) for n = 10 * index.
  FileBytes& Layout(int32_t size) {
    I32(size);
    for (int i = 1; i <= 6; ++i) Rect(10.0f * i, 10.0f * i + 1, 10.0f * i + 100, 10.0f * i + 50);
    return *this;
  }
  FileBytes& Options(int32_t size, int32_t mfcd1, int32_t mfcd2, int32_t initialised, char reserved) {
    I32(size).I32(1).Rect(1300, 400, 1862, 1150).Rect(130, 40, 186.5f, 115);
    return I32(mfcd1).I32(mfcd2).I32(initialised).Fill(168, reserved);
  }
  FileBytes& Item(int32_t enabled, const std::u16string& name, float l, float t, float r, float b) {
    I32(enabled);
    for (size_t i = 0; i < 256; ++i) {
      const char16_t unit = i < name.size() ? name[i] : u'\0';
      bytes_.push_back(static_cast<char>(unit & 0xFF));
      bytes_.push_back(static_cast<char>(unit >> 8));
    }
    return Rect(l, t, r, b);
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

CFloatRect R(double l, double t, double r, double b) { return CFloatRect().SetRect(l, t, r, b); }

MonitorSetupData Decode(const std::string& bytes, MonitorDataStatus expected = MonitorDataStatus::kRead) {
  MonitorSetupData data;
  EXPECT_EQ(DecodeMonitorData(bytes, data), expected);
  return data;
}

TEST(MonitorData, AWholeFileIsReadFieldByField) {
  const MonitorSetupData data = Decode(FileBytes()
                                           .Marker()
                                           .Layout(100)
                                           .Options(220, 0, 1, 1, 0)
                                           .I32(2)
                                           .Item(1, u"KNEE_VIEW", 0, 0, 100000, 100000)
                                           .Item(0, u"Left_Mfcd", 1494, 0, 1920, 461)
                                           .Bytes());
  EXPECT_EQ(data.layout.size, 100);
  EXPECT_EQ(data.layout.simulatorCanvas, R(10, 11, 110, 60));
  EXPECT_EQ(data.layout.mfcdDesktop, R(60, 61, 160, 110));
  EXPECT_EQ(data.options.kneeboardOn, 1);
  EXPECT_EQ(data.options.kneeboardDesktop, R(130, 40, 186.5, 115));
  EXPECT_EQ(data.options.mfcd1On, 0);
  EXPECT_EQ(data.options.mfcd2On, 1);
  ASSERT_EQ(data.viewports.size(), 2u);
  EXPECT_EQ(data.viewports[0], (CustomViewportItem{1, "KNEE_VIEW", R(0, 0, 100000, 100000)}));
  EXPECT_EQ(data.viewports[1], (CustomViewportItem{0, "Left_Mfcd", R(1494, 0, 1920, 461)}));
}

TEST(MonitorData, RoundTripsByteForByteWithTheReservedBytes) {
  const std::string file = FileBytes()
                               .Marker()
                               .Layout(100)
                               .Options(220, 1, 0, 1, '\x5A')
                               .I32(2)
                               .Item(7, u"RIGHT_MFCD", -1920, 0, -1494, 461.5f)
                               .Item(0, u"_x9", 0.25f, 0.5f, 1, 1)
                               .Bytes();
  ASSERT_EQ(file.size(), 348u + 2 * 532u);
  MonitorSetupData data = Decode(file);
  EXPECT_EQ(data.options.reserved[0], 0x5A);
  EXPECT_EQ(data.options.reserved[167], 0x5A);
  EXPECT_EQ(EncodeMonitorData(data), file);

  TempFolder folder;
  auto files = CreateStdFileSystem();
  ASSERT_TRUE(WriteMonitorData(*files, folder.File("Plintara.Mon.dat"), data));
  EXPECT_EQ(folder.Get("Plintara.Mon.dat"), file);
  MonitorSetupData again;
  UseDefaultViewports flags;
  EXPECT_EQ(ReadMonitorData(*files, folder.File("Plintara.Mon.dat"), again, flags), MonitorDataStatus::kRead);
  EXPECT_EQ(again.layout, data.layout);
  EXPECT_EQ(again.options, data.options);
  EXPECT_EQ(again.viewports, data.viewports);
  EXPECT_EQ(flags, (UseDefaultViewports{1, 0, 1}));
}

TEST(MonitorData, DefaultsStandForWhatTheFileLacks) {
  const MonitorLayoutBlock zeroLayout{};
  const MonitorOptionsBlock defaultOptions{};

  // Only the marker: blocks at their defaults and an empty list.
  MonitorSetupData data;
  data.viewports.push_back({1, "OLD", R(0, 0, 1, 1)});
  EXPECT_EQ(DecodeMonitorData(FileBytes().Marker().Bytes(), data), MonitorDataStatus::kRead);
  EXPECT_EQ(data.layout, zeroLayout);
  EXPECT_EQ(data.options, defaultOptions);
  EXPECT_TRUE(data.viewports.empty());

  // A wrong marker or a short file leaves the list as it was.
  data.viewports.push_back({1, "OLD", R(0, 0, 1, 1)});
  EXPECT_EQ(DecodeMonitorData("Tuvo DCS Monitor Script", data), MonitorDataStatus::kBadMarker);
  EXPECT_EQ(DecodeMonitorData(FileBytes().Text("tuvo DCS Monitor Script#").Layout(100).Bytes(), data),
            MonitorDataStatus::kBadMarker);
  EXPECT_EQ(data.viewports.size(), 1u);
  EXPECT_EQ(data.layout, zeroLayout);

  TempFolder folder;
  auto files = CreateStdFileSystem();
  UseDefaultViewports flags{0, 0, 0};
  EXPECT_EQ(ReadMonitorData(*files, folder.File("absent.dat"), data, flags), MonitorDataStatus::kNoFile);
  EXPECT_EQ(flags, UseDefaultViewports{});
  EXPECT_EQ(data.viewports.size(), 1u);
}

TEST(MonitorData, BlocksWithAWrongSizeOrValueReadAsZero) {
  // A layout size of 99 zeroes the block, its size field included.
  MonitorSetupData data = Decode(FileBytes().Marker().Layout(99).Options(220, 1, 1, 1, 0).Bytes());
  MonitorLayoutBlock zero;
  zero.size = 0;
  EXPECT_EQ(data.layout, zero);
  EXPECT_EQ(data.options.kneeboardOn, 1);

  // Not initialised: both MFCDs and the flag come back on.
  data = Decode(FileBytes().Marker().Layout(100).Options(220, 0, 0, 0, 0).Bytes());
  EXPECT_EQ(data.options.mfcd1On, 1);
  EXPECT_EQ(data.options.mfcd2On, 1);
  EXPECT_EQ(data.options.initialised, 1);
  EXPECT_EQ(data.options.kneeboardOn, 1);

  // A wrong options size zeroes the block; only the MFCD flags and initialised are set again.
  data = Decode(FileBytes().Marker().Layout(100).Options(221, 0, 0, 1, '\x7F').Bytes());
  MonitorOptionsBlock expected;
  expected.size = 0;
  EXPECT_EQ(data.options, expected);

  // A coordinate that is not finite, or not on any desktop, is treated like a wrong size.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::string file = FileBytes().Marker().Layout(100).Options(220, 1, 1, 1, 0).Bytes();
  std::memcpy(file.data() + 24 + 4 + 16 * 4, &nan, 4);  // desktop simulator area's left
  EXPECT_EQ(Decode(file).layout, zero);
  file = FileBytes().Marker().Layout(100).I32(220).I32(1).Rect(0, 0, 2e6f, 10).Fill(196, 0).Bytes();
  EXPECT_EQ(Decode(file).options, expected);

  // A block cut short keeps the bytes it has.
  file = FileBytes().Marker().Layout(100).I32(220).I32(1).Bytes();
  data = Decode(file);
  EXPECT_EQ(data.options.kneeboardOn, 1);
  EXPECT_EQ(data.options.mfcd1On, 1);
  data = Decode(FileBytes().Marker().I32(100).Rect(1, 2, 3, 4).Bytes());
  EXPECT_EQ(data.layout.simulatorCanvas, R(1, 2, 3, 4));
  EXPECT_EQ(data.layout.centerCanvas, CFloatRect());
}

TEST(MonitorData, TheViewportListEndsAtTheFirstUnusableRectangle) {
  struct Case {
    const char* what;
    std::string file;
    size_t expected;
  };
  const auto header = [](int32_t count) {
    return FileBytes().Marker().Layout(100).Options(220, 1, 1, 1, 0).I32(count);
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"count 3, second of width 0",
       header(3).Item(1, u"A", 0, 0, 10, 10).Item(1, u"B", 5, 0, 5, 10).Item(1, u"C", 0, 0, 10, 10).Bytes(), 1},
      {"count 5, two present", header(5).Item(1, u"A", 0, 0, 10, 10).Item(1, u"B", 0, 0, 10, 10).Bytes(), 2},
      {"width 100000 kept, 100001 ends",
       header(3).Item(1, u"A", 0, 0, 100000, 100000).Item(1, u"B", 0, 0, 100001, 10).Item(1, u"C", 0, 0, 1, 1).Bytes(),
       1},
      {"inverted", header(1).Item(1, u"A", 10, 10, 0, 0).Bytes(), 0},
      {"negative height", header(1).Item(1, u"A", 0, 10, 10, 5).Bytes(), 0},
      {"not a number", header(1).Item(1, u"A", 0, 0, nan, 10).Bytes(), 0},
      {"infinite", header(1).Item(1, u"A", -inf, 0, 10, 10).Bytes(), 0},
      {"far off every desktop", header(1).Item(1, u"A", 3e9f, 0, 3e9f + 256, 10).Bytes(), 0},
      {"count beyond the records", header(0x7FFFFFFF).Item(1, u"A", 0, 0, 1, 1).Bytes(), 1},
      {"negative count", header(-1).Item(1, u"A", 0, 0, 1, 1).Bytes(), 0},
      {"count 1 of 2 present", header(1).Item(1, u"A", 0, 0, 1, 1).Item(1, u"B", 0, 0, 1, 1).Bytes(), 1},
      {"half a record", header(1).Fill(300, 0).Bytes(), 0},
      {"no count", FileBytes().Marker().Layout(100).Options(220, 1, 1, 1, 0).Fill(3, 1).Bytes(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.file).viewports.size(), c.expected) << c.what;
}

// The reader keeps every name the file holds, whatever it is (the monitor-setup Lua writer alone judges names):
// an item dropped here would be lost for good at the next write.
TEST(MonitorData, EveryItemWithANameIsKeptAndWrittenBackWhole) {
  const auto header = [](int32_t count) {
    return FileBytes().Marker().Layout(100).Options(220, 1, 1, 1, 0).I32(count);
  };
  const std::string file = header(7)
                               .Item(1, u"9LIVES", 0, 0, 1, 1)
                               .Item(0, u"2ND_MFCD", 10, 20, 30, 40)
                               .Item(1, u"", 0, 0, 1, 1)
                               .Item(1, u"BAD NAME", 0, 0, 1, 1)
                               .Item(1, u"x]]..os.exit()--", 0, 0, 1, 1)
                               .Item(1, u"\u00C4RGER", 0, 0, 1, 1)
                               .Item(1, std::u16string(255, u'Z'), 0, 0, 1, 1)
                               .Bytes();
  const MonitorSetupData data = Decode(file);
  std::vector<std::string> names;
  for (const CustomViewportItem& item : data.viewports) names.push_back(item.name);
  EXPECT_EQ(names, (std::vector<std::string>{"9LIVES", "2ND_MFCD", "", "BAD NAME", "x]]..os.exit()--",
                                             "\xC3\x84RGER", std::string(255, 'Z')}));
  ASSERT_EQ(data.viewports.size(), 7u);
  EXPECT_EQ(data.viewports[1], (CustomViewportItem{0, "2ND_MFCD", R(10, 20, 30, 40)}));
  // Written again, the file is the same, byte for byte.
  EXPECT_EQ(EncodeMonitorData(data), file);

  // A field without its terminating zero holds no name: only that item goes. An unpaired surrogate reads as
  // U+FFFD.
  const std::u16string unpaired = {u'A', static_cast<char16_t>(0xD800)};
  const MonitorSetupData odd = Decode(header(3)
                                          .Item(1, std::u16string(256, u'A'), 0, 0, 1, 1)
                                          .Item(1, unpaired, 0, 0, 1, 1)
                                          .Item(1, u"B", 0, 0, 1, 1)
                                          .Bytes());
  ASSERT_EQ(odd.viewports.size(), 2u);
  EXPECT_EQ(odd.viewports[0].name, "A\xEF\xBF\xBD");
  EXPECT_EQ(odd.viewports[1].name, "B");

  // The writer always leaves room for the terminating zero.
  MonitorSetupData longName;
  longName.viewports.push_back({1, std::string(300, 'Q'), R(0, 0, 1, 1)});
  EXPECT_EQ(Decode(EncodeMonitorData(longName)).viewports.at(0).name, std::string(255, 'Q'));
}

TEST(MonitorData, EnabledItemsReplaceTheDefaultViewportsOfTheirName) {
  const std::vector<CustomViewportItem> items = {
      {1, "right_mfcd", R(0, 0, 1, 1)},
      {1, "LEFT_MFCD", R(0, 0, 1, 1)},
      {0, "CENTER_MFCD", R(0, 0, 1, 1)},
      {1, "CENTER_MFCD_2", R(0, 0, 1, 1)},
  };
  EXPECT_EQ(FindReplacedDefaults(items), (UseDefaultViewports{0, 0, 1}));
  EXPECT_EQ(FindReplacedDefaults({}), (UseDefaultViewports{1, 1, 1}));
}

TEST(MonitorData, WritingSetsTheSizesAndReportsFailure) {
  MonitorSetupData data;
  data.layout.size = 3;
  data.options.size = 4;
  data.viewports.assign(3, {1, "A", R(0, 0, 1, 1)});
  TempFolder folder;
  auto files = CreateStdFileSystem();
  ASSERT_TRUE(WriteMonitorData(*files, folder.File("Plintara.Mon.dat"), data));
  EXPECT_EQ(data.layout.size, 100);
  EXPECT_EQ(data.options.size, 220);
  const std::string written = folder.Get("Plintara.Mon.dat");
  EXPECT_EQ(written.size(), 348u + 532u * 3);
  EXPECT_EQ(written.substr(0, 24), "Tuvo DCS Monitor Script#");
  EXPECT_EQ(written.substr(344, 4), std::string("\x03\x00\x00\x00", 4));

  testing::FailingWriteFileSystem failing(*files);
  data.viewports.clear();
  EXPECT_FALSE(WriteMonitorData(failing, folder.File("Plintara.Mon.dat"), data));
  EXPECT_EQ(folder.Get("Plintara.Mon.dat"), written);
}

TEST(MonitorData, ViewportNamesAreLuaIdentifiers) {
  for (const char* name : {"LEFT_MFCD", "_", "a1", "KNEE_VIEW"}) EXPECT_TRUE(IsValidViewportName(name)) << name;
  for (const char* name : {"", "1A", "A B", "A-B", "A]]", "\xC3\x84"}) EXPECT_FALSE(IsValidViewportName(name)) << name;
}

}  // namespace
}  // namespace kestrune
