// The updater's wait for the server on a fake clock: how long it waits and whether it ends the process.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "updater/server_end.h"

namespace kestrune {
namespace {

constexpr uint32_t kEndsAfterTerminateMs = 50;

class FakeServer : public IServerProcess {
 public:
  FakeServer(std::optional<uint32_t> endsAt, bool runsTarget) : endsAt_(endsAt), runsTarget_(runsTarget) {}

  bool WaitForEnd(uint32_t milliseconds) override {
    if (endsAt_ && *endsAt_ <= now_ + milliseconds) {
      now_ = std::max(now_, *endsAt_);
      return true;
    }
    now_ += milliseconds;
    return false;
  }
  bool RunsTarget() override { return runsTarget_; }
  void Terminate() override {
    terminatedAt_ = now_;
    endsAt_ = now_ + kEndsAfterTerminateMs;
  }

  uint32_t Now() const { return now_; }
  std::optional<uint32_t> TerminatedAt() const { return terminatedAt_; }

 private:
  uint32_t now_ = 0;
  std::optional<uint32_t> endsAt_;
  bool runsTarget_;
  std::optional<uint32_t> terminatedAt_;
};

TEST(AwaitServerEnd, WaitsForEveryProcessButEndsOnlyTheServer) {
  struct Case {
    const char* name;
    std::optional<uint32_t> endsAt;  // nothing: runs on until it is ended
    bool runsTarget;
    bool ended;
    std::optional<uint32_t> terminatedAt;
    uint32_t returnsAt;
  } const cases[] = {
      {"the server ends by itself", 800, true, true, std::nullopt, 800},
      {"an unidentified process ends by itself", 800, false, true, std::nullopt, 800},
      {"an unidentified process still shutting down is waited for", 5000, false, true, std::nullopt, 5000},
      {"an unidentified process ends just within the bound", kServerEndBoundMs, false, true, std::nullopt,
       kServerEndBoundMs},
      {"the server that does not end is ended after its own-end wait", std::nullopt, true, true, kServerOwnEndWaitMs,
       kServerOwnEndWaitMs + kEndsAfterTerminateMs},
      {"an unidentified process that does not end is never ended", std::nullopt, false, false, std::nullopt,
       kServerEndBoundMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer server(c.endsAt, c.runsTarget);
    EXPECT_EQ(AwaitServerEnd(server), c.ended);
    EXPECT_EQ(server.TerminatedAt(), c.terminatedAt);
    EXPECT_EQ(server.Now(), c.returnsAt);
  }
  EXPECT_EQ(kServerEndBoundMs, 12000u);
}

}  // namespace
}  // namespace kestrune
