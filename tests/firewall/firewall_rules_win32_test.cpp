// The firewall adapter against the system's firewall (under wine: stubs whose add stores nothing).
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "mainwnd/firewall_rules.h"

namespace kestrune {
namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// True when this thread has no COM apartment open, so every open was closed again.
bool ComIsClosedOnThisThread() {
  const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (SUCCEEDED(hr)) CoUninitialize();
  return hr == S_OK;
}

TEST(FirewallRulesWin32, ExecutablePathIsTheRunningProgram) {
  const std::string path = CurrentExecutablePath();
  EXPECT_TRUE(EndsWith(path, "test_firewall.exe")) << path;
  EXPECT_NE(path.find(':'), std::string::npos) << path;
}

TEST(FirewallRulesWin32, AddReportsOnlyWhatTheFirewallReallyHolds) {
  const std::string exe = CurrentExecutablePath();
  auto policy = MakeWindowsFirewallPolicy();
  std::ostringstream out;
  const bool added = AddFirewallRules(*policy, exe, out);
  // Whatever the firewall says about its single steps, success means all four rules can be read back.
  CFirewallRules rules(*policy, out);
  bool allPresent = rules.Init() >= 0;
  for (const auto& wanted : kServerFirewallRules) {
    const FirewallLookup found = rules.FindRule(wanted.name);
    allPresent = allPresent && found.status == FirewallLookup::Status::Found &&
                 RuleAllowsExecutable(found.rule, wanted, exe);
  }
  EXPECT_EQ(added, allPresent) << out.str();
  std::cout << "firewall add " << (added ? "succeeded" : "failed") << ", output:\n" << out.str();
}

// The system's firewall, except that unknown current profiles read as the private profile, so that adds reach the
// firewall's Add even where the profiles cannot be read (wine).
class ProfilesKnownPolicy final : public FirewallPolicy {
 public:
  HResult InitializeCom() override { return real_->InitializeCom(); }
  void UninitializeCom() override { real_->UninitializeCom(); }
  HResult CreatePolicy() override { return real_->CreatePolicy(); }
  void ReleasePolicy() override { real_->ReleasePolicy(); }
  HResult OpenRules() override { return real_->OpenRules(); }
  HResult GetCurrentProfileTypes(int32_t& profiles) override {
    if (real_->GetCurrentProfileTypes(profiles) < 0) profiles = FirewallProfile::Private;
    return 0;
  }
  FirewallLookup FindRule(const std::string& name) override { return real_->FindRule(name); }
  FirewallAddResult AddRule(const FirewallRule& rule) override {
    const FirewallAddResult result = real_->AddRule(rule);
    if (result.failedStep == FirewallAddResult::Step::Done) ++addsReportedDone;
    return result;
  }
  HResult RemoveRule(const std::string& name) override { return real_->RemoveRule(name); }

  int addsReportedDone = 0;

 private:
  std::unique_ptr<FirewallPolicy> real_ = MakeWindowsFirewallPolicy();
};

TEST(FirewallRulesWin32, AddThatTheFirewallAcceptsCountsOnlyWhenTheRulesAreThere) {
  const std::string exe = CurrentExecutablePath();
  ProfilesKnownPolicy policy;
  std::ostringstream out;
  const bool added = AddFirewallRules(policy, exe, out);
  CFirewallRules rules(policy, out);
  ASSERT_GE(rules.Init(), 0);
  int present = 0;
  for (const auto& wanted : kServerFirewallRules) {
    const FirewallLookup found = rules.FindRule(wanted.name);
    present += found.status == FirewallLookup::Status::Found && RuleAllowsExecutable(found.rule, wanted, exe);
  }
  EXPECT_EQ(added, present == 4) << out.str();
  std::cout << "firewall accepted " << policy.addsReportedDone << " adds, " << present << " rules present, output:\n"
            << out.str();
  if (added) RemoveFirewallRules(policy, out);
}

TEST(FirewallRulesWin32, EveryUseClosesTheComItOpened) {
  auto policy = MakeWindowsFirewallPolicy();
  std::ostringstream out;
  AddFirewallRules(*policy, CurrentExecutablePath(), out);
  EXPECT_TRUE(ComIsClosedOnThisThread());
  RemoveFirewallRules(*policy, out);
  EXPECT_TRUE(ComIsClosedOnThisThread());
}

TEST(FirewallRulesWin32, ComAlreadyOpenInAnotherModelIsLeftOpen) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  auto policy = MakeWindowsFirewallPolicy();
  std::ostringstream out;
  AddFirewallRules(*policy, CurrentExecutablePath(), out);
  // Still open in the multithreaded model: a further open in that model only counts up.
  const HRESULT again = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  EXPECT_EQ(again, S_FALSE);
  if (SUCCEEDED(again)) CoUninitialize();
  CoUninitialize();
  EXPECT_TRUE(ComIsClosedOnThisThread());
}

}  // namespace
}  // namespace kestrune
