// The COM-port list, the choice of the panel's port, and opening and closing it through the handle interface.
#include <gtest/gtest.h>

#include "icp/icp_port_manager.h"
#include "icp_fakes.h"

namespace kestrune {
namespace {

using testing::FakeRegistry;
using testing::FakeSerialApi;
using testing::RecordingHost;
using testing::RecordingKeyboard;
using testing::RecordingScriptLink;
using Strings = std::vector<std::string>;

const std::string kUsb = "SYSTEM\\CurrentControlSet\\Enum\\USB";

FakeRegistry MachineWithPorts() {
  FakeRegistry registry;
  registry.values["HARDWARE\\DEVICEMAP\\SERIALCOMM"] = {"COM1", "COM3", "COM31", "CO"};
  registry.subKeys[kUsb] = {"VID_2341&PID_003D", "VID_0000&PID_0001", "VID_1111&PID_2222"};
  // The board has two instance keys; the one that names the port now is not the first.
  registry.subKeys[kUsb + "\\VID_2341&PID_003D"] = {"old", "now"};
  registry.texts[kUsb + "\\VID_2341&PID_003D\\old|FriendlyName"] = "Arduino Due (COM9)";
  registry.texts[kUsb + "\\VID_2341&PID_003D\\now|FriendlyName"] = "Arduino Due (COM3)";
  // No instance with a friendly name.
  registry.subKeys[kUsb + "\\VID_0000&PID_0001"] = {"0"};
  registry.subKeys[kUsb + "\\VID_1111&PID_2222"] = {"0"};
  registry.texts[kUsb + "\\VID_1111&PID_2222\\0|FriendlyName"] = "USB Serial Device (COM31)";
  return registry;
}

TEST(EnumerateComPorts, ListsSerialCommWithUsbFriendlyNames) {
  FakeRegistry registry = MachineWithPorts();
  std::vector<ComPortEntry> ports;
  ASSERT_EQ(EnumerateComPorts(registry, ports), 4);
  EXPECT_EQ(ports[0].number, 1);
  EXPECT_EQ(ports[0].displayName, "Communications Port (COM1)");
  EXPECT_EQ(ports[1].port, "COM3");
  EXPECT_EQ(ports[1].displayName, "Arduino Due (COM3)");
  // "(COM3)" never renames COM31.
  EXPECT_EQ(ports[2].number, 31);
  EXPECT_EQ(ports[2].displayName, "USB Serial Device (COM31)");
  // A name shorter than three characters has no number.
  EXPECT_EQ(ports[3].number, 0);
  EXPECT_EQ(ports[3].displayName, "Communications Port (CO)");

  FakeRegistry empty;
  EXPECT_EQ(EnumerateComPorts(empty, ports), 0);
  EXPECT_TRUE(ports.empty());
}

TEST(FindArduinoDuePort, MatchesTheBoardNameBeforeThePort) {
  struct Case {
    Strings displayNames;
    std::string port;
  };
  const Case cases[] = {
      {{"Communications Port (COM1)", "Arduino Due (COM5)"}, "COM5"},
      {{"  arduino DUE \t(COM5)"}, "COM5"},
      {{"Arduino Due Programming Port (COM5)"}, ""},
      {{"Communications Port (COM5)"}, ""},
      {{"(COM5) Arduino Due"}, ""},
      {{"Arduino Due"}, ""},
      {{"Arduino Due (COM7)", "Arduino Due (COM5)"}, "COM7"},
  };
  for (const Case& c : cases) {
    std::vector<ComPortEntry> ports;
    for (const std::string& name : c.displayNames) {
      const size_t p = name.find("(COM");
      ports.push_back({0, p == std::string::npos ? "COM0" : name.substr(p + 1, name.find(')') - p - 1), name});
    }
    std::string displayName = "unchanged";
    EXPECT_EQ(FindArduinoDuePort(ports, displayName), c.port) << c.displayNames.back();
    if (!c.port.empty()) {
      EXPECT_NE(displayName.find("(" + c.port + ")"), std::string::npos);
    }
  }
}

TEST(ComPortNames, SettingTextAndValidation) {
  EXPECT_EQ(PortNameFromSetting("Communications Port (COM1)"), "COM1");
  EXPECT_EQ(PortNameFromSetting("Arduino Due (COM7)"), "COM7");
  EXPECT_EQ(PortNameFromSetting("COM4"), "COM4");
  EXPECT_EQ(PortNameFromSetting("  (COM12)  "), "COM12");
  EXPECT_EQ(PortNameFromSetting("x (COM3) (y)"), "COM3 y");
  for (const char* good : {"COM1", "COM12", "COM256"}) EXPECT_TRUE(IsComPortName(good)) << good;
  for (const char* bad : {"", "COM", "com1", "COM1 ", "COM1\\..\\x", "LPT1", "COM-1", "COM123456", "\\\\.\\COM1"}) {
    EXPECT_FALSE(IsComPortName(bad)) << bad;
  }
  EXPECT_EQ(ComPortDevicePath("COM12"), "\\\\.\\COM12");
}

TEST(CheckSerialSetup, AcceptsTheStandardLineFormats) {
  EXPECT_EQ(CheckSerialSetup(128000, 8, 0, 0), 0u);
  EXPECT_EQ(CheckSerialSetup(110, 5, 4, 2), 0u);
  for (unsigned baud : {250000u, 230400u, 0u, 9601u}) EXPECT_EQ(CheckSerialSetup(baud, 8, 0, 0), 87u) << baud;
  EXPECT_EQ(CheckSerialSetup(9600, 4, 0, 0), 87u);
  EXPECT_EQ(CheckSerialSetup(9600, 9, 0, 0), 87u);
  EXPECT_EQ(CheckSerialSetup(9600, 8, 5, 0), 87u);
  EXPECT_EQ(CheckSerialSetup(9600, 8, 0, 3), 87u);
  EXPECT_EQ(CheckSerialHandshake(2), 0u);
  EXPECT_EQ(CheckSerialHandshake(3), 87u);
}

class IcpPortManagerTest : public ::testing::Test {
 protected:
  IcpPortManagerTest()
      : registry(MachineWithPorts()),
        source(display, bms),
        frames(plane, source, script, keyboard),
        manager(serial, registry, host, frames) {
    manager.RefreshPorts();
  }

  const Strings kOpenCom1 = {"create", "open 1 \\\\.\\COM1", "setup 1 128000 8 0 0", "handshake 1 1",
                             "mask 1 0x1F9", "readmode 1 0", "callback 1", "start 1"};

  FakeSerialApi serial;
  FakeRegistry registry;
  RecordingHost host;
  std::array<uint8_t, kDedScreenAreaBytes> display{};
  BmsDedBuffer bms;
  CurrentPlane plane;
  DisplayDedLineSource source;
  RecordingScriptLink script;
  RecordingKeyboard keyboard;
  IcpFrameHandler frames;
  IcpPortManager manager;
};

TEST_F(IcpPortManagerTest, OffAndAutoWithoutBoardOpenNothing) {
  manager.OnIcpPortMessage(1);  // the setting starts as "Off"
  manager.SetSetting("Auto");
  registry.texts.clear();
  manager.RefreshPorts();
  manager.OnIcpPortMessage(1);
  EXPECT_TRUE(serial.calls.empty());
  EXPECT_FALSE(manager.IsPortHeld());
}

TEST_F(IcpPortManagerTest, OpensTheSettingsPortOnceAndClosesIt) {
  manager.SetSetting("Communications Port (COM1)");
  EXPECT_EQ(manager.OnIcpPortMessage(1), 0);
  manager.OnIcpPortMessage(1);
  manager.OnIcpPortMessage(2);
  EXPECT_EQ(serial.calls, kOpenCom1);
  EXPECT_TRUE(manager.IsPortHeld());
  serial.calls.clear();
  manager.OnIcpPortMessage(0);
  manager.OnIcpPortMessage(0);
  EXPECT_EQ(serial.calls, (Strings{"stop 1", "destroy 1"}));
  EXPECT_FALSE(manager.IsPortHeld());
  EXPECT_TRUE(host.Events().empty());
}

TEST_F(IcpPortManagerTest, AutoOpensTheBoardsPort) {
  manager.SetSetting("Auto");
  manager.OnIcpPortMessage(1);
  ASSERT_GE(serial.calls.size(), 2u);
  EXPECT_EQ(serial.calls[1], "open 1 \\\\.\\COM3");
}

TEST_F(IcpPortManagerTest, AFailedStepReleasesThePortAndShowsTheFailure) {
  for (const char* step : {"open", "setup", "handshake", "mask", "readmode", "start"}) {
    SCOPED_TRACE(step);
    serial.calls.clear();
    host.events.clear();
    serial.failStep = step;
    manager.SetSetting("Arduino Due (COM3)");
    manager.OnIcpPortMessage(1);
    EXPECT_FALSE(manager.IsPortHeld());
    ASSERT_GE(serial.calls.size(), 2u);
    EXPECT_EQ(serial.calls.back(), "destroy " + std::to_string(serial.lastHandle));
    EXPECT_EQ(serial.calls[serial.calls.size() - 2], "stop " + std::to_string(serial.lastHandle));
    EXPECT_EQ(host.Events(), Strings{"status 0 COM3"});
  }
  serial.failStep.clear();
  serial.createFails = true;
  host.events.clear();
  manager.OnIcpPortMessage(1);
  EXPECT_FALSE(manager.IsPortHeld());
  EXPECT_EQ(host.Events(), Strings{"status 0 COM3"});
}

TEST_F(IcpPortManagerTest, OnlyComPortNamesReachTheSystem) {
  for (const char* setting : {"Evil (COM1\\..\\..\\x)", "(COMX)", "\\\\server\\pipe\\x", "LPT1"}) {
    host.events.clear();
    manager.SetSetting(setting);
    manager.OnIcpPortMessage(1);
    EXPECT_TRUE(serial.calls.empty()) << setting;
    EXPECT_EQ(host.Events().size(), 1u) << setting;
  }
  manager.SetSetting("COM4");
  manager.OnIcpPortMessage(1);
  ASSERT_GE(serial.calls.size(), 2u);
  EXPECT_EQ(serial.calls[1], "open 1 \\\\.\\COM4");
}

TEST_F(IcpPortManagerTest, DataGoesToTheFrameHandlerAndRepliesToThePort) {
  manager.SetSetting("COM1");
  manager.OnIcpPortMessage(1);
  ASSERT_TRUE(serial.callback);
  unsigned char request[] = "@4LCD1";
  EXPECT_EQ(serial.callback(1, request, 6), 1);
  EXPECT_EQ(serial.writes, Strings{"1:   UNSUPPORTED PLANE    "});
  plane.Exchange(6);
  unsigned char key[] = "$6[20]1]";
  EXPECT_EQ(serial.callback(1, key, 8), 1);
  EXPECT_EQ(script.Lines(), Strings{"dcsworld,2,0,2,6,6,6,9,17,3031,-1"});
  EXPECT_EQ(serial.callback(1, key, 0), 1);
  EXPECT_EQ(serial.callback(8, nullptr, 0), 1);
}

TEST_F(IcpPortManagerTest, ALineErrorOfOneKindStopsTheListener) {
  manager.SetSetting("COM1");
  manager.OnIcpPortMessage(1);
  struct Case {
    uint32_t bits;
    int result;
  };
  const Case cases[] = {{1, 0}, {2, 0}, {4, 0}, {8, 0}, {16, 0}, {256, 0}, {1024, 0}, {32768, 0},
                        {0, 1}, {3, 1}, {32, 1}, {0x10000, 1}};
  for (const Case& c : cases) {
    host.events.clear();
    unsigned char bits[4] = {static_cast<unsigned char>(c.bits), static_cast<unsigned char>(c.bits >> 8),
                             static_cast<unsigned char>(c.bits >> 16), static_cast<unsigned char>(c.bits >> 24)};
    EXPECT_EQ(serial.callback(128, bits, 4), c.result) << c.bits;
    EXPECT_EQ(host.Events(), c.result == 0 ? Strings{"status 0 COM1"} : Strings{}) << c.bits;
  }
  unsigned char two[4] = {2, 0, 0, 0};
  EXPECT_EQ(serial.callback(128, two, 3), 1);
  EXPECT_EQ(serial.callback(128, nullptr, 4), 1);
  // The object stays held until a close releases it; an open meanwhile does nothing.
  serial.calls.clear();
  manager.OnIcpPortMessage(1);
  EXPECT_TRUE(serial.calls.empty());
}

TEST_F(IcpPortManagerTest, DeviceChangesFollowTheBoardUnderAuto) {
  manager.SetSetting("Auto");
  manager.OnDeviceChange(kDbtDevNodesChanged);
  EXPECT_EQ(host.Events(), (Strings{"status 1 Arduino Due (COM3)", "post 1"}));

  host.events.clear();
  registry.values["HARDWARE\\DEVICEMAP\\SERIALCOMM"] = {"COM1"};
  manager.OnDeviceChange(kDbtDevNodesChanged);
  EXPECT_EQ(host.Events(), (Strings{"status 0 ...", "post 0"}));
  EXPECT_EQ(manager.Ports().size(), 1u);

  host.events.clear();
  manager.OnDeviceChange(0x8000);  // DBT_DEVICEARRIVAL: not looked at
  manager.SetSetting("COM1");
  registry.values["HARDWARE\\DEVICEMAP\\SERIALCOMM"] = {"COM1", "COM2"};
  manager.OnDeviceChange(kDbtDevNodesChanged);
  EXPECT_TRUE(host.Events().empty());
  EXPECT_EQ(manager.Ports().size(), 2u);
  EXPECT_TRUE(serial.calls.empty());
}

TEST_F(IcpPortManagerTest, DestructionClosesAHeldPort) {
  {
    IcpPortManager other(serial, registry, host, frames);
    other.SetSetting("COM1");
    other.OnIcpPortMessage(1);
    serial.calls.clear();
  }
  EXPECT_EQ(serial.calls, (Strings{"stop 1", "destroy 1"}));
}

}  // namespace
}  // namespace kestrune
