// The update dialog's steps on a fake clock: one-shot timers fire in time order, and the view records what the
// window would show.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "update/update_flow.h"

namespace kestrune {
namespace {

struct Shown {
  int at;  // fake milliseconds
  std::string status;
  friend bool operator==(const Shown&, const Shown&) = default;
};

class UpdateFlowTest : public ::testing::Test, protected IUpdateTimers, protected IUpdateView {
 protected:
  // --- fake timers: one-shot, fired in time order by Run ---
  void Arm(int id, int ms) override { due_[id] = now_ + ms; }
  void Kill(int id) override { due_.erase(id); }
  // Fires the earliest timer until none is armed, the dialog ended or the next one is due after `until`.
  void Run(int until = INT_MAX) {
    while (!result_ && !due_.empty()) {
      auto next = due_.begin();
      for (auto it = due_.begin(); it != due_.end(); ++it) {
        if (it->second < next->second) next = it;
      }
      if (next->second > until) return;
      now_ = next->second;
      flow_->OnTimer(next->first);
    }
  }
  // Every test: at no moment was a button enabled while the window was collapsed over it.
  void TearDown() override { EXPECT_EQ(cutOffEnabled_, 0); }

  // --- fake view ---
  void SetStatusText(const std::string& text) override { shown_.push_back({now_, text}); }
  void ShowButton(UpdateButton b, bool show) override { visible_[b] = show; }
  void EnableButton(UpdateButton b, bool enable) override {
    enabled_[b] = enable;
    if (enable && !expanded_) ++cutOffEnabled_;
  }
  void SetAutoUpdateChecked(bool checked) override { autoChecked_ = checked; }
  void EnableAutoUpdate() override { autoEnabled_ = true; }
  void MeasureSizes() override { ++measured_; }
  void SetExpanded(bool expanded) override {
    expanded_ = expanded;
    for (const auto& [button, enabled] : enabled_) {
      if (enabled && !expanded) ++cutOffEnabled_;
    }
  }
  void StartMarquee() override { marquee_ = true; }
  void StopMarquee() override { marquee_ = false; }
  void SetProgress(int percent) override { progress_.push_back(percent); }
  void Redraw() override {}
  void EndDialog(int result) override { result_ = {now_, result}; }

  struct FakeFile : IDownloadedFile {
    explicit FakeFile(UpdateFlowTest& t) : test(t) {}
    ~FakeFile() override {
      if (!kept) test.deleted_ = true;
    }
    std::string Path() const override { return "C:\\private\\Kestrune.exe"; }
    void Keep() override { kept = true; }
    UpdateFlowTest& test;
    bool kept = false;
  };
  struct FakeSource : IUpdateSource {
    explicit FakeSource(UpdateFlowTest& t) : test(t) {}
    std::optional<UpdateInfo> FetchUpdateInfo() override { return offer; }
    std::unique_ptr<IDownloadedFile> Download(const UpdateInfo&, const DownloadProgress& progress) override {
      ++downloads;
      if (!arrives) return nullptr;
      progress(0, 10);  // no Content-Length: the bar stays
      progress(400, 100);
      progress(400, 399);
      progress(400, 400);
      return std::make_unique<FakeFile>(test);
    }
    UpdateFlowTest& test;
    std::optional<UpdateInfo> offer;
    bool arrives = true;
    int downloads = 0;
  };
  struct FakeVerifier : IUpdateVerifier {
    bool Verify(const std::string& path, const std::string& offered) override {
      checked = path + " " + offered;
      return passes;
    }
    bool passes = true;
    std::string checked;
  };
  struct FakeSetting : IAutoUpdateSetting {
    int Get() override { return value; }
    void Set(int v) override { writes.push_back(v); value = v; }
    int value = 1;
    std::vector<int> writes;
  };

  // Opens the dialog (as OnInitDialog does) and runs it until it waits for a button, ends, or the next timer is
  // due after `until`.
  void Open(uint32_t running = 0x03010101, int until = INT_MAX) {
    due_.clear();
    result_.reset();
    shown_.clear();
    now_ = 0;
    flow_.emplace(UpdateFlowServices{*this, *this, source_, verifier_, setting_, running, dotPasses_, latest_});
    flow_->Start();
    Run(until);
  }
  void Press(UpdateButton button) {
    switch (button) {
      case UpdateButton::Update: flow_->OnUpdate(); break;
      case UpdateButton::Later: flow_->OnLater(); break;
      case UpdateButton::Ok: flow_->OnOk(); break;
    }
  }
  // Presses buttons that cannot be seen, as Tab and Space would reach them, and checks that they are disabled and
  // that nothing follows: no timer armed or moved, no end of the dialog, no download.
  void ExpectPressesDoNothing(const char* when, std::initializer_list<UpdateButton> buttons) {
    SCOPED_TRACE(when);
    const std::map<int, int> dueBefore = due_;
    const int downloadsBefore = source_.downloads;
    for (const UpdateButton button : buttons) {
      EXPECT_FALSE(flow_->ButtonUsable(button));
      EXPECT_FALSE(enabled_.at(button));
      Press(button);
    }
    EXPECT_EQ(due_, dueBefore);
    EXPECT_FALSE(result_);
    EXPECT_EQ(source_.downloads, downloadsBefore);
  }
  std::vector<std::string> Statuses() const {
    std::vector<std::string> texts;
    for (const Shown& s : shown_) texts.push_back(s.status);
    return texts;
  }
  static UpdateInfo Offer(const char* version) { return {"2026-12-01", "http://127.0.0.1/k.exe", 400, version}; }

  int now_ = 0;
  std::map<int, int> due_;
  std::vector<Shown> shown_;
  std::map<UpdateButton, bool> visible_;
  std::map<UpdateButton, bool> enabled_;
  int cutOffEnabled_ = 0;
  std::optional<bool> autoChecked_;
  bool autoEnabled_ = false;
  int measured_ = 0;
  bool expanded_ = false;
  bool marquee_ = false;
  std::vector<int> progress_;
  std::optional<std::pair<int, int>> result_;
  bool deleted_ = false;

  FakeSource source_{*this};
  FakeVerifier verifier_;
  FakeSetting setting_;
  int dotPasses_ = 0;
  UpdateInfo latest_;
  std::optional<UpdateFlow> flow_;
};

std::vector<Shown> Dots(int from, int passes) {
  std::vector<Shown> dots;
  int at = from;
  for (int pass = 0; pass < passes; ++pass) {
    dots.push_back({at, "Check update server."});
    dots.push_back({at += 50, "Check update server.."});
    dots.push_back({at += 50, "Check update server..."});
    at += 50;
  }
  return dots;
}

TEST_F(UpdateFlowTest, DotsRunFourPassesTheFirstTimeAndOnePassLater) {
  source_.offer = Offer("3.1.1.1");
  Open();
  std::vector<Shown> expected{{0, "Ready!"}};
  for (const Shown& s : Dots(100, 4)) expected.push_back(s);
  // The last "..." is at 100 + 3 * 150 + 100 = 650; the fetch follows after 200 ms.
  expected.insert(expected.end(), {{850, "Read update information."},
                                   {1150, "Compare lastest version."},
                                   {1650, "The latest version."}});
  EXPECT_EQ(shown_, expected);
  EXPECT_EQ(result_, (std::pair{2150, kUpdateResultCancel}));
  EXPECT_EQ(measured_, 1);
  EXPECT_TRUE(marquee_);
  EXPECT_EQ(autoChecked_, true);

  Open();
  std::vector<Shown> again{{0, "Ready!"}};
  for (const Shown& s : Dots(100, 1)) again.push_back(s);
  again.insert(again.end(), {{400, "Read update information."},
                             {700, "Compare lastest version."},
                             {1200, "The latest version."}});
  EXPECT_EQ(shown_, again);
  EXPECT_EQ(dotPasses_, 5);
}

TEST_F(UpdateFlowTest, ConnectFailedShowsTheErrorStateAndOkCancels) {
  dotPasses_ = 4;
  latest_ = Offer("3.0.0.0");
  source_.offer.reset();
  Open();
  EXPECT_EQ(Statuses().back(), "Connect failed.");
  EXPECT_EQ(shown_.back().at, 400);
  EXPECT_EQ(latest_, Offer("3.0.0.0"));  // a failed fetch keeps the last information
  // Timer 10, 300 ms later: the error state, waiting for Ok.
  EXPECT_EQ(now_, 700);
  EXPECT_FALSE(result_);
  EXPECT_EQ(visible_, (std::map<UpdateButton, bool>{{UpdateButton::Update, false}, {UpdateButton::Later, false},
                                                    {UpdateButton::Ok, true}}));
  EXPECT_TRUE(autoEnabled_);
  EXPECT_TRUE(expanded_);
  EXPECT_FALSE(marquee_);
  EXPECT_EQ(progress_, std::vector<int>{100});
  EXPECT_TRUE(flow_->ErrorShown());
  flow_->OnOk();
  EXPECT_EQ(result_->second, kUpdateResultCancel);
}

TEST_F(UpdateFlowTest, AnEmptyVersionClosesSilently) {
  dotPasses_ = 4;
  source_.offer = Offer("");
  Open();
  EXPECT_EQ(Statuses().back(), "Read update information.");
  EXPECT_EQ(result_, (std::pair{700, kUpdateResultCancel}));
}

TEST_F(UpdateFlowTest, ANewerVersionIsOfferedAndADownloadThatPassesEndsWithOk) {
  dotPasses_ = 4;
  source_.offer = Offer("3.2.0.0");
  Open(0x03010101);
  EXPECT_EQ(Statuses().back(), "New version [3.2.0.0] found. Update now?");
  EXPECT_TRUE(due_.empty());  // waits for Update or Later
  EXPECT_FALSE(visible_.at(UpdateButton::Ok));
  EXPECT_TRUE(expanded_);
  EXPECT_TRUE(autoEnabled_);
  EXPECT_EQ(enabled_, (std::map<UpdateButton, bool>{{UpdateButton::Update, true}, {UpdateButton::Later, true},
                                                    {UpdateButton::Ok, false}}));

  const int clicked = now_;
  flow_->OnUpdate();
  Run();
  EXPECT_EQ(source_.downloads, 1);
  EXPECT_EQ(verifier_.checked, "C:\\private\\Kestrune.exe 3.2.0.0");
  EXPECT_EQ(progress_, (std::vector<int>{25, 99, 100}));
  const std::vector<Shown> tail(shown_.end() - 2, shown_.end());
  EXPECT_EQ(tail, (std::vector<Shown>{{clicked + 200, "Download complete."}, {clicked + 700, "Update complete."}}));
  EXPECT_FALSE(visible_.at(UpdateButton::Update));
  EXPECT_FALSE(visible_.at(UpdateButton::Later));
  EXPECT_TRUE(visible_.at(UpdateButton::Ok));
  EXPECT_EQ(enabled_, (std::map<UpdateButton, bool>{{UpdateButton::Update, false}, {UpdateButton::Later, false},
                                                    {UpdateButton::Ok, true}}));
  EXPECT_FALSE(deleted_);
  flow_->OnOk();
  EXPECT_EQ(result_->second, kUpdateResultOk);
  EXPECT_EQ(flow_->HandOverDownload(), "C:\\private\\Kestrune.exe");
  flow_.reset();
  EXPECT_FALSE(deleted_);  // handed over: the updater's to replace the executable with
}

TEST_F(UpdateFlowTest, AFailedOrUnverifiedDownloadIsDeletedAndOkCancels) {
  for (const bool arrives : {false, true}) {
    SCOPED_TRACE(arrives ? "arrived, not verified" : "did not arrive");
    dotPasses_ = 4;
    deleted_ = false;
    source_.offer = Offer("3.2.0.0");
    source_.arrives = arrives;
    verifier_.passes = false;
    Open();
    const int clicked = now_;
    flow_->OnUpdate();
    Run();
    EXPECT_EQ(Statuses().back(), "Download failed.");
    EXPECT_EQ(shown_.back().at, clicked + 200);
    EXPECT_EQ(now_, clicked + 700);  // timer 10, 500 ms after the download
    EXPECT_EQ(deleted_, arrives);
    EXPECT_TRUE(visible_.at(UpdateButton::Ok));
    EXPECT_FALSE(visible_.at(UpdateButton::Update));
    flow_->OnOk();
    EXPECT_EQ(result_->second, kUpdateResultCancel);
    EXPECT_EQ(flow_->HandOverDownload(), "");
  }
}

TEST_F(UpdateFlowTest, LaterCancelsAndTheOfferedVersionIsNeverAFormat) {
  dotPasses_ = 4;
  source_.offer = Offer("9.%s%n%d");
  Open();
  EXPECT_EQ(Statuses().back(), "New version [9.%s%n%d] found. Update now?");
  flow_->OnLater();
  EXPECT_EQ(result_->second, kUpdateResultCancel);
  EXPECT_EQ(source_.downloads, 0);
}

TEST_F(UpdateFlowTest, OkBeforeAnyDownloadNeverHandsOverAFile) {
  dotPasses_ = 4;
  source_.offer = Offer("3.2.0.0");
  Open();
  flow_->OnOk();  // hidden while the offer waits: nothing happens
  EXPECT_FALSE(result_);
  EXPECT_EQ(flow_->HandOverDownload(), "");
}

TEST_F(UpdateFlowTest, ButtonsThatCannotBeSeenAreDisabledAndTheirPressesDoNothing) {
  using enum UpdateButton;
  dotPasses_ = 4;
  source_.offer = Offer("3.2.0.0");
  Open(0x03010101, 100);
  ASSERT_EQ(Statuses().back(), "Check update server.");
  ExpectPressesDoNothing("collapsed, before the offer", {Update, Later, Ok});
  Run();
  ASSERT_EQ(Statuses().back(), "New version [3.2.0.0] found. Update now?");
  ExpectPressesDoNothing("hidden while the offer waits", {Ok});
  flow_->OnUpdate();
  const int clicked = now_;
  Run(clicked + 200);
  ASSERT_EQ(Statuses().back(), "Download complete.");
  ExpectPressesDoNothing("collapsed over a verified download: no second one, no end", {Update, Later, Ok});
  Run();
  ASSERT_EQ(Statuses().back(), "Update complete.");
  ExpectPressesDoNothing("hidden once the update is complete", {Update, Later});
  flow_->OnOk();
  EXPECT_EQ(result_->second, kUpdateResultOk);
  EXPECT_EQ(source_.downloads, 1);
  EXPECT_EQ(flow_->HandOverDownload(), "C:\\private\\Kestrune.exe");
}

TEST_F(UpdateFlowTest, AfterAnErrorOnlyOkActs) {
  using enum UpdateButton;
  dotPasses_ = 4;
  source_.offer.reset();
  Open(0x03010101, 400);
  ASSERT_EQ(Statuses().back(), "Connect failed.");
  ExpectPressesDoNothing("collapsed over the error", {Update, Later, Ok});
  Run();
  EXPECT_TRUE(flow_->ErrorShown());
  ExpectPressesDoNothing("hidden in the error state", {Update, Later});
  flow_->OnOk();
  EXPECT_EQ(result_->second, kUpdateResultCancel);
}

TEST_F(UpdateFlowTest, AVerifiedDownloadThatIsNotHandedOverIsDeletedWithTheDialog) {
  struct Case {
    const char* name;
    bool pressOk;
    bool handOver;
    const char* handedOver;
    bool deleted;
  } const cases[] = {
      {"the dialog ended without Ok", false, true, "", true},
      {"Ok, but the dialog's run did not end with it", true, false, "", true},
      {"Ok and handed over", true, true, "C:\\private\\Kestrune.exe", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dotPasses_ = 4;
    deleted_ = false;
    source_.offer = Offer("3.2.0.0");
    Open();
    flow_->OnUpdate();
    Run();
    ASSERT_EQ(Statuses().back(), "Update complete.");
    if (c.pressOk) flow_->OnOk();
    if (c.handOver) {
      EXPECT_EQ(flow_->HandOverDownload(), c.handedOver);
    }
    EXPECT_FALSE(deleted_);  // held while the dialog runs
    flow_.reset();
    EXPECT_EQ(deleted_, c.deleted);
  }
}

TEST_F(UpdateFlowTest, AutoUpdateIsWrittenAtOnce) {
  setting_.value = 0;
  dotPasses_ = 4;
  source_.offer = Offer("3.2.0.0");
  Open();
  EXPECT_EQ(autoChecked_, false);
  flow_->OnAutoUpdate(true);
  flow_->OnAutoUpdate(false);
  EXPECT_EQ(setting_.writes, (std::vector<int>{1, 0}));
  flow_->OnLater();
  EXPECT_EQ(setting_.value, 0);
}

TEST(UpdateFlowKeys, EnterAndEscAreSwallowed) {
  EXPECT_TRUE(UpdateFlow::SwallowsKey(0x0D));
  EXPECT_TRUE(UpdateFlow::SwallowsKey(0x1B));
  EXPECT_FALSE(UpdateFlow::SwallowsKey(0x20));
  EXPECT_FALSE(UpdateFlow::SwallowsKey(0x09));
}

TEST_F(UpdateFlowTest, UnknownTimersDoNothing) {
  source_.offer = Offer("3.2.0.0");
  flow_.emplace(UpdateFlowServices{*this, *this, source_, verifier_, setting_, 0, dotPasses_, latest_});
  Arm(3333, 10);
  flow_->OnTimer(3333);
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(due_.size(), 1u);
}

}  // namespace
}  // namespace kestrune
