#pragma once
// Joystick packets (the 12 data bytes) and the feeder calls each must cause, written by hand from the control
// table: codes 1-128 buttons, 1001-1008 axis usages 0x31-0x38, 2001-2004 four-direction hats, 2011-2014
// continuous hats. Calls are written as the stand-in driver logs them: the name, then the arguments in decimal.
#include <cstdint>
#include <string>
#include <vector>

namespace kestrune {

struct JoystickPacketCase {
  const char* what;
  std::vector<uint8_t> data;
  std::vector<std::string> calls;
};

inline const std::vector<JoystickPacketCase>& JoystickPacketCases() {
  static const std::vector<JoystickPacketCase> cases = {
      {"axis 1005 on device 1",
       {0x01, 0, 0, 0, 0xED, 0x03, 0, 0, 0x00, 0x40, 0, 0},
       {"AcquireVJD 1", "SetAxis 16384 1 53", "isVJDExists 1"}},
      {"first axis code",
       {0x02, 0, 0, 0, 0xE9, 0x03, 0, 0, 0, 0, 0, 0},
       {"AcquireVJD 2", "SetAxis 0 2 49", "isVJDExists 2"}},
      {"last axis code on device 16",
       {0x10, 0, 0, 0, 0xF0, 0x03, 0, 0, 0x00, 0x80, 0, 0},
       {"AcquireVJD 16", "SetAxis 32768 16 56", "isVJDExists 16"}},
      {"axis value uses all four bytes",
       {0x01, 0, 0, 0, 0xEA, 0x03, 0, 0, 0x78, 0x56, 0x34, 0x12},
       {"AcquireVJD 1", "SetAxis 305419896 1 50", "isVJDExists 1"}},
      {"code 1000 sets nothing", {0x01, 0, 0, 0, 0xE8, 0x03, 0, 0, 1, 0, 0, 0}, {"AcquireVJD 1", "isVJDExists 1"}},
      {"code 1009 sets nothing", {0x01, 0, 0, 0, 0xF1, 0x03, 0, 0, 1, 0, 0, 0}, {"AcquireVJD 1", "isVJDExists 1"}},
      {"button 1 pressed",
       {0x03, 0, 0, 0, 0x01, 0, 0, 0, 0x01, 0, 0, 0},
       {"AcquireVJD 3", "SetBtn 1 3 1", "isVJDExists 3"}},
      {"button 128 released",
       {0x03, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0},
       {"AcquireVJD 3", "SetBtn 0 3 128", "isVJDExists 3"}},
      {"any non-zero value presses",
       {0x03, 0, 0, 0, 0x07, 0, 0, 0, 0x00, 0x01, 0, 0},
       {"AcquireVJD 3", "SetBtn 1 3 7", "isVJDExists 3"}},
      {"code 129 sets nothing", {0x03, 0, 0, 0, 0x81, 0, 0, 0, 1, 0, 0, 0}, {"AcquireVJD 3", "isVJDExists 3"}},
      {"code 0 sets nothing", {0x03, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, {"AcquireVJD 3", "isVJDExists 3"}},
      {"hat 1 centred",
       {0x04, 0, 0, 0, 0xD1, 0x07, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
       {"AcquireVJD 4", "SetDiscPov -1 4 1", "isVJDExists 4"}},
      {"hat 4 pointing south",
       {0x04, 0, 0, 0, 0xD4, 0x07, 0, 0, 0x02, 0, 0, 0},
       {"AcquireVJD 4", "SetDiscPov 2 4 4", "isVJDExists 4"}},
      {"code 2005 sets nothing", {0x04, 0, 0, 0, 0xD5, 0x07, 0, 0, 0, 0, 0, 0}, {"AcquireVJD 4", "isVJDExists 4"}},
      {"code 2010 sets nothing", {0x04, 0, 0, 0, 0xDA, 0x07, 0, 0, 0, 0, 0, 0}, {"AcquireVJD 4", "isVJDExists 4"}},
      {"continuous hat 1",
       {0x05, 0, 0, 0, 0xDB, 0x07, 0, 0, 0x28, 0x23, 0, 0},
       {"AcquireVJD 5", "SetContPov 9000 5 1", "isVJDExists 5"}},
      {"continuous hat 4 centred",
       {0x05, 0, 0, 0, 0xDE, 0x07, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
       {"AcquireVJD 5", "SetContPov 4294967295 5 4", "isVJDExists 5"}},
      {"code 2015 sets nothing", {0x05, 0, 0, 0, 0xDF, 0x07, 0, 0, 0, 0, 0, 0}, {"AcquireVJD 5", "isVJDExists 5"}},
      {"device 0 is ignored", {0x00, 0, 0, 0, 0x01, 0, 0, 0, 1, 0, 0, 0}, {}},
      {"device 17 is ignored", {0x11, 0, 0, 0, 0x01, 0, 0, 0, 1, 0, 0, 0}, {}},
      {"device 257 is ignored", {0x01, 0x01, 0, 0, 0x01, 0, 0, 0, 1, 0, 0, 0}, {}},
      {"code with a high byte sets nothing",
       {0x01, 0, 0, 0, 0x01, 0, 0, 0x01, 1, 0, 0, 0},
       {"AcquireVJD 1", "isVJDExists 1"}},
  };
  return cases;
}

}  // namespace kestrune
