// The panel's frames under each plane: the LCD lines written back, the script lines sent and the keys pressed.
#include <gtest/gtest.h>

#include "icp/icp_frame_handler.h"
#include "icp_fakes.h"

namespace kestrune {
namespace {

using testing::RecordingKeyboard;
using testing::RecordingPanelPort;
using testing::RecordingScriptLink;

const std::string kBlank(24, ' ');

struct FrameCase {
  const char* name;
  int64_t plane;
  std::vector<std::string> frames;  // one read each
  std::vector<std::string> written;
  std::vector<std::string> sent;
  std::vector<std::string> keys;
};

std::string Padded(std::string text) {
  text.resize(24, ' ');
  return text;
}

class IcpFrames : public ::testing::Test {
 protected:
  IcpFrames() : source(display, bms), handler(plane, source, script, keyboard) {
    // DED row 0 " COM1  UHF  a" with an inverse "UHF"; row 2 holds 'o' (down arrow).
    const std::string row0 = " COM1  UHF  a";
    for (size_t i = 0; i < row0.size(); ++i) display[2 * i] = static_cast<uint8_t>(row0[i]);
    for (size_t i = 7; i < 10; ++i) display[2 * i + 1] = kDedInverse;
    display[2 * (2 * 24 + 23)] = 'o';
    BmsDedLines lines{};
    const std::string bms = "STPT \"  5";
    std::copy(bms.begin(), bms.end(), lines.rows[1].characters.begin());
    lines.rows[1].inverse[8] = kBmsInverseFlag;
    bmsBuffer().Store(lines);
  }
  BmsDedBuffer& bmsBuffer() { return bms; }

  void Run(const FrameCase& c) {
    plane.Exchange(c.plane);
    for (const std::string& frame : c.frames) {
      handler.OnIcpFrame(reinterpret_cast<const uint8_t*>(frame.data()), frame.size(), port);
    }
  }

  std::array<uint8_t, kDedScreenAreaBytes> display{};
  BmsDedBuffer bms;
  CurrentPlane plane;
  DisplayDedLineSource source;
  RecordingPanelPort port;
  RecordingScriptLink script;
  RecordingKeyboard keyboard;
  IcpFrameHandler handler;
};

const std::string kKeyLine = "dcsworld,2,0,2,6,6,6,9,17,";

const FrameCase kCases[] = {
    {"plane 0 notice", 0, {"@4LCD6"}, {kBlank, Padded("   UNSUPPORTED PLANE"), Padded("          OR"),
                                      Padded("     NOT IN FLIGHT"), kBlank}, {}, {}},
    {"plane 1 notice", 1, {"@4LCD0", "@4LCD1", "@4LCD2", "@4LCD3", "@4LCD4"},
     {kBlank, Padded("   UNSUPPORTED : FA18C"), kBlank, kBlank, kBlank}, {}, {}},
    {"plane 2 notice", 2, {"@4LCD1"}, {Padded("   UNSUPPORTED : A10C")}, {}, {}},
    {"plane 5 notice", 5, {"@4LCD3"}, {Padded("     NOT IN FLIGHT")}, {}, {}},
    {"digits 5 and 7 ask for nothing", 0, {"@4LCD5", "@4LCD7", "@4LCDx"}, {}, {}, {}},
    {"plane 6 DED rows", 6, {"@4LCD6"},
     {Padded(" COM1  uhf  @"), kBlank, std::string(23, ' ') + "^", kBlank, kBlank}, {}, {}},
    {"plane 7 DED rows", 7, {"@4LCD1"}, {Padded("STPT @  \xB5")}, {}, {}},
    {"reads of 5, 7, 14 and 16 bytes are ignored", 6,
     {"@4LCD", "@4LCD66", "$6[20]1]@4LCD6", "$6[20]1]$6[20]1]", "$6[20]1", "#6[01]071"}, {}, {}, {}},
    {"another prefix is ignored", 6, {"@5LCD6", "$7[20]1]", "#5[01]07"}, {}, {}, {}},
    {"plane 6 keys", 6, {"$6[20]1]", "$6[06]0]", "$6[45]1]", "$6[-1]1]", "$6[xy]1]", "$6[ 3]1]"}, {},
     {kKeyLine + "3031,-1", kKeyLine + "3003,0", kKeyLine + "45,1", kKeyLine + "-1,1", kKeyLine + "3012,1",
      kKeyLine + "3015,1"}, {}},
    {"plane 6 negated keys on release", 6, {"$6[22]0]", "$6[30]1]"}, {}, {kKeyLine + "3026,0",
     kKeyLine + "3027,-1"}, {}},
    {"plane 6 wheels", 6, {"#6[01]06", "#6[09]06", "#6[01]07", "#6[00]12", "#6[02]00", "#6[03]12"}, {},
     {kKeyLine + "3020,0.5", kKeyLine + "9,1.0", kKeyLine + "3020,0.6", kKeyLine + "3022,0.0",
      kKeyLine + "3023,1.0", kKeyLine + "3021,1.0"}, {}},
    {"planes 1 and 2 send nothing", 2, {"$6[20]1]", "#6[01]07"}, {}, {}, {}},
    {"plane 0 sends nothing", 0, {"$6[20]1]", "#6[01]07"}, {}, {}, {}},
    {"plane 7 key 5 acts on release", 7, {"$6[05]1]", "$6[05]0]"}, {}, {}, {"press 0x75 ext=0 scan=0"}},
    {"plane 7 key 28 acts on press with Shift", 7, {"$6[28]0]", "$6[28]1]"}, {}, {},
     {"down 0x10", "press 0x0D ext=0 scan=0", "up 0x10"}},
    {"plane 7 key 27 acts always", 7, {"$6[27]0]", "$6[27]1]"}, {}, {},
     {"press 0x6F ext=1 scan=0", "press 0x6F ext=1 scan=0"}},
    {"plane 7 keypad keys", 7, {"$6[06]0]", "$6[15]0]", "$6[16]0]", "$6[17]0]", "$6[19]0]", "$6[20]0]"}, {}, {},
     {"press 0x61 ext=0 scan=0", "press 0x60 ext=0 scan=0", "press 0x6E ext=0 scan=0", "press 0x0D ext=1 scan=0",
      "press 0x6B ext=0 scan=78", "press 0x6D ext=0 scan=74"}},
    {"plane 7 shifted and arrow keys", 7, {"$6[18]0]", "$6[21]0]", "$6[22]0]", "$6[25]0]"}, {}, {},
     {"down 0x10", "press 0x6F ext=1 scan=0", "up 0x10", "down 0x10", "press 0x21 ext=1 scan=0", "up 0x10",
      "down 0x10", "press 0x2D ext=1 scan=0", "up 0x10", "press 0x25 ext=1 scan=0"}},
    {"plane 7 keys without a keystroke", 7, {"$6[29]0]", "$6[30]0]", "$6[31]0]", "$6[-1]0]"}, {}, {}, {}},
    {"plane 7 wheel 0", 7, {"#6[00]03", "#6[00]03", "#6[00]01"}, {}, {},
     {"down 0x10", "down 0x11", "press 0x6D ext=0 scan=74", "up 0x10", "up 0x11", "down 0x10", "down 0x11",
      "press 0x6B ext=0 scan=78", "up 0x10", "up 0x11"}},
    {"plane 7 wheel 2 with Alt", 7, {"#6[02]05"}, {}, {},
     {"down 0x10", "down 0x12", "press 0x6D ext=0 scan=74", "up 0x10", "up 0x12"}},
    {"plane 7 wheels 1 and 3 and outside 0-3", 7, {"#6[01]05", "#6[03]05", "#6[04]05", "#6[-1]05", "#6[99]05"},
     {}, {}, {}},
};

TEST_F(IcpFrames, AnswersSendsAndPressesByPlane) {
  for (const FrameCase& c : kCases) {
    SCOPED_TRACE(c.name);
    port.lines.clear();
    script.lines.clear();
    keyboard.events.clear();
    Run(c);
    EXPECT_EQ(port.lines, c.written);
    EXPECT_EQ(script.lines, c.sent);
    EXPECT_EQ(keyboard.events, c.keys);
  }
}

TEST_F(IcpFrames, WheelTableKeepsItsValuesAcrossPlanes) {
  Run({"", 7, {"#6[01]05", "#6[00]04"}, {}, {}, {}});
  Run({"", 0, {"#6[00]09"}, {}, {}, {}});
  EXPECT_EQ(handler.Wheels().values, (std::array<int, 4>{4, 5, 0, 0}));
  keyboard.events.clear();
  Run({"", 7, {"#6[00]04"}, {}, {}, {}});
  EXPECT_TRUE(keyboard.events.empty());
}

TEST(ParseIcpNumber, ReadsLikeDecimalText) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {{"20", 20}, {"06", 6}, {" 7", 7}, {"-1", -1}, {"+4", 4}, {"5x", 5}, {"xy", 0}, {"--", 0},
                        {"  ", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ParseIcpNumber(reinterpret_cast<const uint8_t*>(c.text), 2), c.value) << c.text;
  }
}

}  // namespace
}  // namespace kestrune
