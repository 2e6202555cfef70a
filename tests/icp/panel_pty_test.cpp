// The simulated panel (tools/panel) against the frame handler over a real pty pair: the server side reads the
// pty's master end one read at a time, as the listener reads the serial port, and answers through it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "icp/icp_frame_handler.h"
#include "icp_fakes.h"
#include "tools/panel/panel_link.h"

namespace kestrune {
namespace {

using testing::RecordingKeyboard;
using testing::RecordingScriptLink;

class FdPanelPort final : public IIcpPanelPort {
 public:
  explicit FdPanelPort(int fd) : fd_(fd) {}
  void WriteLine(const uint8_t* data, size_t length) override { EXPECT_EQ(write(fd_, data, length), ssize_t(length)); }

 private:
  int fd_;
};

class PanelOverPty : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&server_, &panelSide_, nullptr, nullptr, nullptr), 0);
    ASSERT_TRUE(panel::MakeRaw(panelSide_));
    // The DED row 0 "UHF  242.00" with an inverse frequency; row 4 "a" (up arrow).
    const std::string row0 = "UHF  242.00";
    for (size_t i = 0; i < row0.size(); ++i) display_[2 * i] = static_cast<uint8_t>(row0[i]);
    for (size_t i = 5; i < 11; ++i) display_[2 * i + 1] = kDedInverse;
    display_[2 * (4 * 24)] = 'a';
    plane_.Exchange(6);
    listener_ = std::thread([this] { Listen(); });
  }
  void TearDown() override {
    stop_ = true;
    if (listener_.joinable()) listener_.join();
    close(panelSide_);
    close(server_);
  }

  void Listen() {
    FdPanelPort port(server_);
    uint8_t buffer[101];
    while (!stop_.load()) {
      pollfd p{server_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = read(server_, buffer, 100);
      if (n > 0) handler_.OnIcpFrame(buffer, static_cast<size_t>(n), port);
    }
  }

  int server_ = -1;
  int panelSide_ = -1;
  std::array<uint8_t, kDedScreenAreaBytes> display_{};
  BmsDedBuffer bms_;
  CurrentPlane plane_;
  DisplayDedLineSource source_{display_, bms_};
  RecordingScriptLink script_;
  RecordingKeyboard keyboard_;
  IcpFrameHandler handler_{plane_, source_, script_, keyboard_};
  std::atomic<bool> stop_{false};
  std::thread listener_;
};

TEST_F(PanelOverPty, AsksForLinesAndSendsKeysAndWheels) {
  std::vector<std::string> lines;
  ASSERT_TRUE(panel::RequestLines(panelSide_, '6', lines, 3000));
  const std::string blank(24, ' ');
  EXPECT_EQ(lines, (std::vector<std::string>{"UHF  \xB2\xB4\xB2\xAE\xB0\xB0             ", blank, blank, blank,
                                             "@" + std::string(23, ' ')}));
  ASSERT_TRUE(panel::RequestLines(panelSide_, '4', lines, 3000));
  EXPECT_EQ(lines, std::vector<std::string>{"@" + std::string(23, ' ')});

  EXPECT_EQ(panel::KeyFrame(20, 1), "$6[20]1]");
  EXPECT_EQ(panel::WheelFrame(1, 7), "#6[01]07");
  ASSERT_TRUE(panel::WriteFrame(panelSide_, panel::KeyFrame(20, 1)));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(panel::WriteFrame(panelSide_, panel::WheelFrame(1, 7)));
  for (int i = 0; i < 100 && script_.Lines().size() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(script_.Lines(), (std::vector<std::string>{"dcsworld,2,0,2,6,6,6,9,17,3031,-1",
                                                       "dcsworld,2,0,2,6,6,6,9,17,3020,0.6"}));
  // A request for line 5 gets no answer.
  ASSERT_TRUE(panel::WriteFrame(panelSide_, panel::LineRequest('5')));
  EXPECT_TRUE(panel::StaysQuiet(panelSide_, 200));
  EXPECT_EQ(panel::Printable("A\xC0\\"), "A\\xC0\\x5C");
}

}  // namespace
}  // namespace kestrune
