// The capture stream end to end under wine and Xvfb: Kestrune.exe with a stand-in simulator installation whose
// DCS.exe shows the simulator's window, painted red and blue in the two halves of the installation's MFCD area.
// The window is made caption-less and moved onto the simulator area; the simulated cockpit flies the A-10C; a
// phone registered for capture viewports 101 and 102 receives both halves as whole JPEG frames of the halves'
// size and colours at the configured rate, while a phone of another plane receives none and a phone that never
// reads does not hold the others up. At exit the window gets its caption back.
#include <winsock2.h>
#include <windows.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/text_convert.h"
#include "net/packet_header.h"
#include "simsetup/filesystem_win32.h"
#include "simsetup/platform_win32.h"
#include "support/child_process.h"
#include "support/test_phone.h"
#include "support/program_test_win32.h"
#include "tests/capture/jpeg_check_win32.h"
#include "tools/simtree/simtree.h"

namespace kestrune::probe {
namespace {

using kestrune::testing::Packet;
using kestrune::testing::TestPhone;

constexpr wchar_t kManualPathKey[] = L"Software\\Trovanel\\Kestrune\\ManualPath";
constexpr int kCapturesPerSecond = 10;
// Long enough for the window's placement, the link's evaluation and the rate's measurement.
constexpr int kCockpitSeconds = 15;

// The default layout of an installation on this 1920 x 1080 screen: the simulator area is the whole monitor and the
// MFCD area 426 x 922 at its top right, cut into an upper and a lower 426 x 461 half. Once the window sits on the
// simulator area, its client coordinates are desktop coordinates.
constexpr wchar_t kStandInWindow[] =
    L"--window 40,40,1200,900 --background 202020 --mfcd 1494,0,1920,922 --colours FF0000,0000FF";

bool IsFrame(const Packet& packet, uint16_t device) {
  return packet.header.dataType == DataType::JpegFrame && packet.header.device == device;
}

std::vector<uint8_t> JpegOf(const Packet& packet) {
  return std::vector<uint8_t>(packet.bytes.begin() + kPacketHeaderSize, packet.bytes.end());
}

// A frame whose JPEG decodes to the half's size and colour.
bool ShowsHalf(const Packet& packet, const kestrune::testing::Rgb& colour) {
  const auto decoded = kestrune::testing::DecodeJpeg(JpegOf(packet));
  return decoded && decoded->width == 426 && decoded->height == 461 && kestrune::testing::AllNear(*decoded, colour);
}

// What a phone has received, for a failure's message.
std::string Describe(TestPhone& phone) {
  std::string text;
  size_t frames = 0;
  for (const Packet& packet : phone.Packets()) {
    if (packet.header.dataType != DataType::JpegFrame) {
      text += "type " + std::to_string(packet.header.dataType) + "; ";
      continue;
    }
    if (++frames > 3) continue;
    const auto decoded = kestrune::testing::DecodeJpeg(JpegOf(packet));
    text += "frame of device " + std::to_string(packet.header.device);
    if (decoded) {
      text += ": " + std::to_string(decoded->width) + " x " + std::to_string(decoded->height) + ", centre " +
              std::to_string(decoded->samples[0].r) + "," + std::to_string(decoded->samples[0].g) + "," +
              std::to_string(decoded->samples[0].b);
    }
    text += "; ";
  }
  return text + std::to_string(frames) + " frames";
}

size_t CountFrames(TestPhone& phone, uint16_t device) {
  size_t count = 0;
  for (const Packet& packet : phone.Packets()) count += IsFrame(packet, device) ? 1 : 0;
  return count;
}

class CaptureStreamProgram : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SetProfileText(L"Settings", L"Serial", L"Off");
    SetProfileInt(L"Settings", L"AutoUpdate", 0);
    SetProfileInt(L"Settings", L"SCPS", kCapturesPerSecond);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kManualPathKey);
  }
  void TearDown() override {
    ProgramTest::TearDown();  // the program has ended and put the simulator's files back before they go
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Trovanel\\Kestrune\\Settings", L"SCPS");
    std::error_code ignored;
    if (!installFolder_.empty()) std::filesystem::remove_all(Widen(installFolder_), ignored);
    if (!savedGamesFolder_.empty()) std::filesystem::remove_all(Widen(savedGamesFolder_), ignored);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kManualPathKey);
  }

  // A stand-in installation in the user's folder whose bin\DCS.exe is the simulator stand-in; its path.
  std::optional<std::string> BuildInstallation() {
    const std::string savedGames = CreateWin32KnownFolders()->GetSavedGamesRoot();
    const size_t cut = savedGames.find_last_of('\\');
    if (savedGames.empty() || cut == std::string::npos) return std::nullopt;
    simtree::SimTreeOptions options;
    options.installName = "KestruneCaptureInstall";
    options.variantWord = "capture";
    options.savedGamesMarkers = 7;
    simtree::SimTree tree;
    if (!simtree::BuildSimTree(*CreateWin32FileSystem(), savedGames.substr(0, cut), options, tree)) return std::nullopt;
    installFolder_ = tree.installFolder;
    savedGamesFolder_ = tree.savedGamesFolder;
    if (!::CopyFileW(kSimulatorStandIn, Widen(tree.executablePath).c_str(), FALSE)) return std::nullopt;
    SetProfileText(L"ManualPath", L"1600000000", Widen(tree.installFolder));
    return tree.executablePath;
  }

  std::string installFolder_;
  std::string savedGamesFolder_;
};

TEST_F(CaptureStreamProgram, PhonesOfTheCurrentPlaneReceiveBothMfcdHalves) {
  const auto simulator = BuildInstallation();
  ASSERT_TRUE(simulator.has_value());

  auto started = Start(kProgram);
  ASSERT_TRUE(started.has_value());
  program_ = *started;
  started_.push_back(program_);
  const HWND main = WaitForMainWindow(program_.id, kWaitMs);
  ASSERT_NE(main, nullptr);
  const int tcpPort = WaitForClientServerPort(main);
  int linkPort = 0;
  ASSERT_TRUE(WaitUntil([&] { return (linkPort = LinkPortOf(program_.id)) != 0; }, kWaitMs));

  // The simulator starts after the server: its window is not the one found at start, so the server places it.
  auto dcs = Start(Widen(*simulator), kStandInWindow);
  ASSERT_TRUE(dcs.has_value());
  started_.push_back(*dcs);
  HWND game = WaitForWindow(dcs->id, [](HWND hwnd) { return TextOf(hwnd) == L"Digital Combat Simulator"; }, kWaitMs);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(WaitUntil(
      [&] {
        RECT rect{};
        ::GetWindowRect(game, &rect);
        return rect.left == 0 && rect.top == 0 && rect.right == 1920 && rect.bottom == 1080;
      },
      kWaitMs))
      << "the simulator's window was not placed on the simulator area";
  EXPECT_EQ(::GetWindowLongPtrW(game, GWL_STYLE) & WS_CAPTION, 0);

  TestPhone viewer(static_cast<uint16_t>(tcpPort));
  TestPhone otherPlane(static_cast<uint16_t>(tcpPort));
  TestPhone stalled(static_cast<uint16_t>(tcpPort), false);
  viewer.Register(2, 999, "m1,m2");
  otherPlane.Register(6, 999, "m1,m2");
  stalled.Register(2, 999, "m1,m2");

  kestrune::testing::ChildProcess cockpit;
  ASSERT_TRUE(kestrune::testing::RunSimCockpit(cockpit, static_cast<uint16_t>(linkPort), 2, kCockpitSeconds));

  // Frames of both halves, plane 0, whole JPEGs of the halves' size and painted colours.
  const auto upper = viewer.WaitFor([](const Packet& p) { return IsFrame(p, 1) && ShowsHalf(p, {0xFF, 0, 0}); }, 30000);
  ASSERT_TRUE(upper.has_value()) << Describe(viewer);
  const auto lower = viewer.WaitFor([](const Packet& p) { return IsFrame(p, 2) && ShowsHalf(p, {0, 0, 0xFF}); }, 15000);
  ASSERT_TRUE(lower.has_value());
  for (const Packet* frame : {&*upper, &*lower}) {
    EXPECT_EQ(frame->header.planeId, 0);
    EXPECT_EQ(frame->header.source, 2u);
    EXPECT_EQ(frame->header.dataLength, frame->bytes.size() - kPacketHeaderSize);
    EXPECT_TRUE(kestrune::testing::IsWholeJpeg(JpegOf(*frame)));
  }

  // The configured rate, loosely: 10 a second for each half, over three seconds.
  viewer.Clear();
  const auto start = std::chrono::steady_clock::now();
  WaitUntil([&] { return CountFrames(viewer, 1) >= 3 * kCapturesPerSecond; }, 6000);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const size_t frames = CountFrames(viewer, 1);
  EXPECT_GE(frames, static_cast<size_t>(3 * kCapturesPerSecond)) << "in " << seconds << " s";
  EXPECT_LE(seconds, 4.5) << frames << " frames";
  EXPECT_GE(CountFrames(viewer, 2), static_cast<size_t>(2 * kCapturesPerSecond));

  // Another plane's phone gets no frame; the phone that never reads has not held the viewer up (above).
  for (const Packet& packet : otherPlane.Packets()) EXPECT_NE(packet.header.dataType, DataType::JpegFrame);

  // The cockpit ends: no frames once the link is no longer sending.
  ASSERT_TRUE(cockpit.Wait(60000));
  ASSERT_TRUE(WaitUntil(
      [&] {
        const size_t before = CountFrames(viewer, 1);
        ::Sleep(1500);  // longer than a few capture periods: a running stream would add frames
        return CountFrames(viewer, 1) == before;
      },
      kWaitMs));

  // At exit the window gets its caption back.
  EXPECT_EQ(ExitByQuestion(main), std::optional<DWORD>(0));
  EXPECT_NE(::GetWindowLongPtrW(game, GWL_STYLE) & WS_CAPTION, 0);
}

}  // namespace
}  // namespace kestrune::probe
