// The capture stream end to end under wine and Xvfb: Kestrune.exe with a stand-in simulator installation whose
// DCS.exe shows the simulator's window, painted red and blue in the two halves of the installation's MFCD area.
// The window is made caption-less and moved onto the simulator area; the simulated cockpit flies the A-10C; a
// phone registered for capture viewports 101 and 102 receives both halves as whole JPEG frames of the halves'
// size and colours at the configured rate, while a phone of another plane receives none and a phone that never
// reads does not hold the others up. At exit the window gets its caption back. At 30 captures a second, with
// frames as detailed as the simulator's, a phone that reads slowly leaves a fast phone's frame rate and CDU screens
// as they are without it.
#include <winsock2.h>
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
// The same with a fine grain over the halves, as detailed as the simulator's displays: frames of tens of KB.
constexpr wchar_t kDetailedStandInWindow[] =
    L"--window 40,40,1200,900 --background 202020 --mfcd 1494,0,1920,922 --colours FF0000,0000FF --detail on";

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

  // Kestrune.exe with the installation, then the simulator, whose window the server places on the simulator area
  // and makes caption-less.
  struct Running {
    HWND main = nullptr;
    HWND game = nullptr;
    int tcpPort = 0;
    int linkPort = 0;
  };
  void StartWithSimulator(const std::string& simulator, Running& running, const wchar_t* window = kStandInWindow) {
    auto started = Start(kProgram);
    ASSERT_TRUE(started.has_value());
    program_ = *started;
    started_.push_back(program_);
    running.main = WaitForMainWindow(program_.id, kWaitMs);
    ASSERT_NE(running.main, nullptr);
    running.tcpPort = WaitForClientServerPort(running.main);
    ASSERT_NE(running.tcpPort, 0);
    ASSERT_TRUE(WaitUntil([&] { return (running.linkPort = LinkPortOf(program_.id)) != 0; }, kWaitMs));

    // The simulator starts after the server: its window is not the one found at start, so the server places it.
    auto dcs = Start(Widen(simulator), window);
    ASSERT_TRUE(dcs.has_value());
    started_.push_back(*dcs);
    const HWND game =
        WaitForWindow(dcs->id, [](HWND hwnd) { return TextOf(hwnd) == L"Digital Combat Simulator"; }, kWaitMs);
    ASSERT_NE(game, nullptr);
    running.game = game;
    ASSERT_TRUE(WaitUntil(
        [&] {
          RECT rect{};
          ::GetWindowRect(game, &rect);
          return rect.left == 0 && rect.top == 0 && rect.right == 1920 && rect.bottom == 1080;
        },
        kWaitMs))
        << "the simulator's window was not placed on the simulator area";
    EXPECT_EQ(::GetWindowLongPtrW(game, GWL_STYLE) & WS_CAPTION, 0);
  }

  std::string installFolder_;
  std::string savedGamesFolder_;
};

TEST_F(CaptureStreamProgram, PhonesOfTheCurrentPlaneReceiveBothMfcdHalves) {
  const auto simulator = BuildInstallation();
  ASSERT_TRUE(simulator.has_value());

  Running running;
  ASSERT_NO_FATAL_FAILURE(StartWithSimulator(*simulator, running));
  const HWND main = running.main;
  const HWND game = running.game;
  const int tcpPort = running.tcpPort;
  const int linkPort = running.linkPort;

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

bool IsCduScreen(const Packet& packet) {
  return packet.header.dataType == DataType::Display && packet.header.planeId == 2 && packet.header.device == 3 &&
         packet.bytes.size() == kPacketHeaderSize + 480;
}

// What a phone received in a stretch of time: capture frames of both viewports a second, and the CDU screens with
// the longest wait between two of them.
struct Reception {
  double framesPerSecond = 0;
  size_t frameBytes = 0;
  size_t screens = 0;
  std::chrono::milliseconds longestScreenGap{0};
};

std::string Describe(const Reception& reception) {
  return std::to_string(reception.framesPerSecond) + " frames a second (" + std::to_string(reception.frameBytes) +
         " bytes), " + std::to_string(reception.screens) + " CDU screens, longest gap " +
         std::to_string(reception.longestScreenGap.count()) + " ms";
}

// The phone's reception over the next milliseconds.
Reception ReceiveFor(TestPhone& phone, int milliseconds) {
  const auto from = std::chrono::steady_clock::now();
  ::Sleep(static_cast<DWORD>(milliseconds));
  const auto to = std::chrono::steady_clock::now();
  Reception reception;
  size_t frames = 0;
  std::optional<std::chrono::steady_clock::time_point> lastScreen;
  for (const Packet& packet : phone.Packets()) {
    if (packet.at < from || packet.at >= to) continue;
    if (IsFrame(packet, 1) || IsFrame(packet, 2)) {
      ++frames;
      reception.frameBytes += packet.bytes.size();
    } else if (IsCduScreen(packet)) {
      ++reception.screens;
      if (lastScreen) {
        const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(packet.at - *lastScreen);
        reception.longestScreenGap = std::max(reception.longestScreenGap, gap);
      }
      lastScreen = packet.at;
    }
  }
  reception.framesPerSecond = static_cast<double>(frames) / std::chrono::duration<double>(to - from).count();
  return reception;
}

// A phone that reads more slowly than the stream is made, but never so slowly that a send times out, joins a fast
// phone of the same plane and displays, with the capture stream at 30 a second and frames as large as the
// simulator's: the fast phone keeps its frame rate, its CDU screens keep their pace, and the slow phone stays
// connected. The fast phone alone is measured before the slow phone joins and after it has gone, so that a change
// in the machine's load over the test does not pass for the slow phone's doing.
TEST_F(CaptureStreamProgram, ASlowPhoneLeavesAFastPhonesFramesAndScreensAsTheyAreAlone) {
  constexpr int kFullRate = 30;
  constexpr int kMeasureMs = 4000;
  // Beside the slow phone the fast phone keeps at least this share of its frame rate alone. Alone, on an idle
  // machine, the rate holds within 1 % from one stretch to the next (on a busy one, the slow phone's own share of
  // the processor costs a few %), so a slow phone that cost the fast one more than a tenth of its frames shows,
  // and one that halved them shows by far.
  constexpr double kRateShare = 0.9;
  // A busy machine can slow any one stretch (a burst of other work starves the capture): the slow phone joins
  // again, up to this many times in all, and the fast phone must be as it is alone in one of them. A slow phone
  // that held the fast one up does so every time.
  constexpr int kRounds = 3;
  // The script exports the A-10C's displays every 0.2 s of model time; the cockpit runs in real time.
  constexpr std::chrono::milliseconds kScreenInterval{200};
  // Room for a late export of the script or the simulated cockpit, or a wait for wine's scheduler, on a loaded
  // machine. A slow phone that held the fast one up would add several hundred milliseconds.
  constexpr std::chrono::milliseconds kScreenMargin{200};
  // A KB or two every 10 ms through a small receive buffer: 150 KB a second, a small part of the stream, but
  // enough that what waits for it is sent well within the send time-out.
  constexpr kestrune::testing::ReadPace kSlowPace{.bytesPerSecond = 150 * 1024, .receiveBufferBytes = 16384};
  const auto registration = [](TestPhone& phone) { phone.Register(2, 999, "d3,m1,m2"); };

  SetProfileInt(L"Settings", L"SCPS", kFullRate);
  const auto simulator = BuildInstallation();
  ASSERT_TRUE(simulator.has_value());
  Running running;
  ASSERT_NO_FATAL_FAILURE(StartWithSimulator(*simulator, running, kDetailedStandInWindow));
  const uint16_t tcpPort = static_cast<uint16_t>(running.tcpPort);

  // The fast phone alone.
  TestPhone fast(tcpPort);
  registration(fast);
  kestrune::testing::ChildProcess cockpit;
  ASSERT_TRUE(kestrune::testing::RunSimCockpit(cockpit, static_cast<uint16_t>(running.linkPort), 2, 90));
  ASSERT_TRUE(fast.WaitFor([](const Packet& p) { return IsFrame(p, 1); }, 30000).has_value()) << Describe(fast);
  ASSERT_TRUE(fast.WaitFor([](const Packet& p) { return IsFrame(p, 2); }).has_value()) << Describe(fast);
  ASSERT_TRUE(fast.WaitFor(IsCduScreen).has_value()) << Describe(fast);
  ::Sleep(1000);  // the clock at its full rate
  Reception aloneBefore = ReceiveFor(fast, kMeasureMs);
  fast.Clear();

  std::string figures;
  bool asAlone = false;
  for (int round = 1; round <= kRounds && !asAlone; ++round) {
    // The slow phone joins; what it does not take piles up for a while before the fast phone is measured again.
    std::optional<TestPhone> slow(std::in_place, tcpPort, kSlowPace);
    registration(*slow);
    ASSERT_TRUE(slow->WaitFor([](const Packet& p) { return IsFrame(p, 1); }).has_value());
    ::Sleep(2000);
    const Reception beside = ReceiveFor(fast, kMeasureMs);
    fast.Clear();
    // The slow phone has been served the screens too, and is still connected.
    EXPECT_TRUE(slow->WaitFor(IsCduScreen, 0).has_value());
    EXPECT_FALSE(slow->WaitEnded(0)) << "the slow phone was closed after " << slow->Packets().size() << " packets";

    // The slow phone goes; the fast phone alone again.
    slow.reset();
    ::Sleep(1000);
    const Reception aloneAfter = ReceiveFor(fast, kMeasureMs);
    fast.Clear();
    const std::string roundFigures = "alone: " + Describe(aloneBefore) + "; beside a slow phone: " +
                                     Describe(beside) + "; alone again: " + Describe(aloneAfter);
    std::printf("round %d: %s\n", round, roundFigures.c_str());
    figures += "\nround " + std::to_string(round) + ": " + roundFigures;

    // Alone, the stream carries more than twice what the slow phone takes, and the screens come at the script's
    // pace. Beside the slow phone, the fast phone's frames and screens are as they are alone. Other work on the
    // machine slows a stretch down, and the script's screens held up by it then come in a burst: the slower of the
    // two stretches alone and the fewer screens are the fair measure.
    const size_t aloneFrameBytes = std::min(aloneBefore.frameBytes, aloneAfter.frameBytes);
    const double aloneRate = std::min(aloneBefore.framesPerSecond, aloneAfter.framesPerSecond);
    const size_t aloneScreens = std::min(aloneBefore.screens, aloneAfter.screens);
    const auto aloneGap = std::max({aloneBefore.longestScreenGap, aloneAfter.longestScreenGap, kScreenInterval});
    const bool streaming = aloneFrameBytes * 1000.0 / kMeasureMs > 2.0 * kSlowPace.bytesPerSecond && aloneScreens >= 10;
    asAlone = streaming && beside.framesPerSecond >= kRateShare * aloneRate && beside.screens + 3 >= aloneScreens &&
              beside.longestScreenGap <= aloneGap + kScreenMargin;
    aloneBefore = aloneAfter;
  }
  EXPECT_TRUE(asAlone) << "in no round did the fast phone, with a stream of more than twice what the slow phone "
                       << "takes, keep " << kRateShare << " of its frame rate alone and its screens' pace beside it:"
                       << figures;

  cockpit.Stop();
  EXPECT_EQ(ExitByQuestion(running.main), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace kestrune::probe
