#include "mainwnd/firewall_rules.h"

#include <gtest/gtest.h>

#include <sstream>

#include "firewall/fake_firewall_policy.h"

namespace kestrune {
namespace {

constexpr char kExe[] = "C:\\Program Files\\Kestrune\\Kestrune.exe";
constexpr HResult kAccessDenied = static_cast<HResult>(0x80070005);
constexpr HResult kClassNotRegistered = static_cast<HResult>(0x80040154);
constexpr HResult kNotImplemented = static_cast<HResult>(0x80004001);

FirewallRule AllowRule(const std::string& name, int32_t protocol, int32_t direction, const std::string& path) {
  FirewallRule rule;
  rule.name = name;
  rule.applicationName = path;
  rule.protocol = protocol;
  rule.direction = direction;
  rule.action = kFirewallActionAllow;
  rule.enabled = true;
  return rule;
}

void AddAllFourRules(FakeFirewallPolicy& policy, const std::string& path) {
  for (const auto& wanted : kServerFirewallRules) {
    policy.rules[wanted.name] = AllowRule(wanted.name, wanted.protocol, wanted.direction, path);
  }
}

TEST(FirewallRules, ProfilesOfNewRulesDropPublicOnlyWhenAnotherIsActive) {
  struct Case {
    int32_t current;
    int32_t expected;
  };
  const Case cases[] = {
      {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 1}, {6, 2}, {7, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(RuleProfilesFor(c.current), c.expected) << c.current;
}

TEST(FirewallRules, CodesAreWrittenAsEightLowerCaseHexDigits) {
  EXPECT_EQ(FormatHResult(kAccessDenied), "0x80070005");
  EXPECT_EQ(FormatHResult(0), "0x00000000");
  EXPECT_EQ(FormatHResult(0xABCDEF), "0x00abcdef");
  EXPECT_EQ(FormatHResult(-1), "0xffffffff");
}

TEST(FirewallRules, AddsTheFourRulesInOrderWithTheirFields) {
  FakeFirewallPolicy policy;
  policy.currentProfiles = FirewallProfile::Domain | FirewallProfile::Public;
  std::ostringstream out;
  EXPECT_TRUE(AddFirewallRules(policy, kExe, out));
  EXPECT_EQ(out.str(), "");

  ASSERT_EQ(policy.added.size(), 4u);
  const char* names[] = {"Kestrune (TCP-In)", "Kestrune (TCP-Out)", "Kestrune (UDP-In)", "Kestrune (UDP-Out)"};
  const int32_t protocols[] = {6, 6, 17, 17};
  const int32_t directions[] = {1, 2, 1, 2};
  for (size_t i = 0; i < 4; ++i) {
    const FirewallRule& rule = policy.added[i];
    EXPECT_EQ(rule.name, names[i]);
    EXPECT_EQ(rule.description, "");
    EXPECT_EQ(rule.applicationName, kExe);
    EXPECT_EQ(rule.protocol, protocols[i]);
    EXPECT_EQ(rule.localPorts, "");
    EXPECT_EQ(rule.direction, directions[i]);
    EXPECT_EQ(rule.grouping, "");
    EXPECT_EQ(rule.profiles, FirewallProfile::Domain);
    EXPECT_EQ(rule.action, 1);
    EXPECT_TRUE(rule.enabled);
  }
  // COM is opened once and closed once, after the policy is released.
  EXPECT_EQ(policy.calls.front(), "InitializeCom");
  EXPECT_EQ(policy.calls[policy.calls.size() - 2], "ReleasePolicy");
  EXPECT_EQ(policy.calls.back(), "UninitializeCom");
}

TEST(FirewallRules, PublicProfileAloneStaysOnNewRules) {
  FakeFirewallPolicy policy;
  policy.currentProfiles = FirewallProfile::Public;
  std::ostringstream out;
  EXPECT_TRUE(AddFirewallRules(policy, kExe, out));
  ASSERT_EQ(policy.added.size(), 4u);
  for (const auto& rule : policy.added) EXPECT_EQ(rule.profiles, FirewallProfile::Public);
}

TEST(FirewallRules, ExistingRuleIsLeftAloneAndTheOtherThreeAreAdded) {
  FakeFirewallPolicy policy;
  policy.rules["Kestrune (UDP-In)"] = AllowRule("Kestrune (UDP-In)", 17, 1, kExe);
  std::ostringstream out;
  EXPECT_TRUE(AddFirewallRules(policy, kExe, out));
  EXPECT_EQ(policy.Count("Add "), 3u);
  EXPECT_EQ(policy.Count("Add Kestrune (UDP-In)"), 0u);
}

TEST(FirewallRules, ExistingRuleForAnotherExecutableIsKeptButReportedAsFailure) {
  FakeFirewallPolicy policy;
  const FirewallRule elsewhere = AllowRule("Kestrune (UDP-In)", 17, 1, "D:\\Old\\Kestrune.exe");
  policy.rules["Kestrune (UDP-In)"] = elsewhere;
  std::ostringstream out;
  EXPECT_FALSE(AddFirewallRules(policy, kExe, out));
  EXPECT_EQ(policy.Count("Add "), 3u);
  EXPECT_EQ(policy.rules["Kestrune (UDP-In)"].applicationName, elsewhere.applicationName);
}

TEST(FirewallRules, AllFourPresentAddsNothing) {
  FakeFirewallPolicy policy;
  AddAllFourRules(policy, "c:\\program files\\kestrune\\KESTRUNE.EXE");  // paths compare without case
  std::ostringstream out;
  EXPECT_TRUE(AddFirewallRules(policy, kExe, out));
  EXPECT_EQ(policy.Count("Add "), 0u);
  EXPECT_EQ(out.str(), "");
}

TEST(FirewallRules, RefusedAddIsReportedForEachRuleAndTheAddFails) {
  FakeFirewallPolicy policy;
  policy.addResult = kAccessDenied;
  std::ostringstream out;
  EXPECT_FALSE(AddFirewallRules(policy, kExe, out));
  EXPECT_EQ(policy.Count("Add "), 4u);
  EXPECT_EQ(out.str(),
            "Firewall Rule Add failed: 0x80070005\n"
            "Firewall Rule Add failed: 0x80070005\n"
            "Firewall Rule Add failed: 0x80070005\n"
            "Firewall Rule Add failed: 0x80070005\n");
}

TEST(FirewallRules, AddThatStoresNothingIsNotReportedAsSuccess) {
  FakeFirewallPolicy policy;
  policy.addStoresRule = false;
  std::ostringstream out;
  EXPECT_FALSE(AddFirewallRules(policy, kExe, out));
  EXPECT_EQ(policy.Count("Add "), 4u);
}

TEST(FirewallRules, FailingStepsWriteTheirTextsAndStopThatRule) {
  struct Case {
    HResult rules, profiles, createRule;
    const char* line;
  };
  const Case cases[] = {
      {kAccessDenied, 0, 0, "get_Rules failed: 0x80070005\n"},
      {0, kNotImplemented, 0, "get_CurrentProfileTypes failed: 0x80004001\n"},
      {0, 0, kClassNotRegistered, "CoCreateInstance for Firewall Rule failed: 0x80040154\n"},
  };
  for (const Case& c : cases) {
    FakeFirewallPolicy policy;
    policy.rulesResult = c.rules;
    policy.profilesResult = c.profiles;
    policy.createRuleResult = c.createRule;
    std::ostringstream out;
    EXPECT_FALSE(AddFirewallRules(policy, kExe, out));
    EXPECT_TRUE(policy.added.empty());
    EXPECT_EQ(out.str(), std::string(c.line) + c.line + c.line + c.line) << c.line;
  }
}

TEST(FirewallRules, InitFailureAddsAndRemovesNothing) {
  struct Case {
    HResult com, createPolicy;
    const char* output;
    size_t uninitializeCalls;
  };
  const Case cases[] = {
      {static_cast<HResult>(0x8007000E), 0, "", 0},  // CoInitializeEx fails: no policy is even tried
      {0, kClassNotRegistered, "CoCreateInstance for INetFwPolicy2 failed: 0x80040154\n", 1},
      {1, kClassNotRegistered, "CoCreateInstance for INetFwPolicy2 failed: 0x80040154\n", 1},  // S_FALSE
      {kRpcChangedMode, kClassNotRegistered, "CoCreateInstance for INetFwPolicy2 failed: 0x80040154\n", 0},
  };
  for (const Case& c : cases) {
    for (const bool add : {true, false}) {
      FakeFirewallPolicy policy;
      AddAllFourRules(policy, kExe);
      policy.comResult = c.com;
      policy.createPolicyResult = c.createPolicy;
      std::ostringstream out;
      EXPECT_FALSE(add ? AddFirewallRules(policy, kExe, out) : RemoveFirewallRules(policy, out));
      EXPECT_EQ(policy.Count("Add "), 0u);
      EXPECT_EQ(policy.Count("Remove "), 0u);
      EXPECT_EQ(policy.Count("CreatePolicy"), c.com < 0 && c.com != kRpcChangedMode ? 0u : 1u);
      EXPECT_EQ(policy.Count("ReleasePolicy"), 0u);
      EXPECT_EQ(policy.Count("UninitializeCom"), c.uninitializeCalls) << FormatHResult(c.com);
      EXPECT_EQ(out.str(), c.output);
    }
  }
}

TEST(FirewallRules, ComOpenedInAnotherModelIsUsedButNotClosed) {
  FakeFirewallPolicy policy;
  policy.comResult = kRpcChangedMode;
  std::ostringstream out;
  EXPECT_TRUE(AddFirewallRules(policy, kExe, out));
  EXPECT_EQ(policy.Count("Add "), 4u);
  EXPECT_EQ(policy.Count("UninitializeCom"), 0u);
}

TEST(FirewallRules, RemoveDeletesOnlyTheRulesThatExist) {
  FakeFirewallPolicy policy;
  policy.rules["Kestrune (TCP-Out)"] = AllowRule("Kestrune (TCP-Out)", 6, 2, kExe);
  policy.rules["Kestrune (UDP-Out)"] = AllowRule("Kestrune (UDP-Out)", 17, 2, kExe);
  policy.rules["Other"] = AllowRule("Other", 6, 1, kExe);
  std::ostringstream out;
  EXPECT_TRUE(RemoveFirewallRules(policy, out));
  EXPECT_EQ(policy.Count("Remove "), 2u);
  EXPECT_EQ(policy.rules.size(), 1u);
  EXPECT_EQ(policy.rules.count("Other"), 1u);

  // Nothing left: nothing is removed and nothing reported.
  FakeFirewallPolicy empty;
  std::ostringstream quiet;
  EXPECT_TRUE(RemoveFirewallRules(empty, quiet));
  EXPECT_EQ(empty.Count("Remove "), 0u);
  EXPECT_EQ(quiet.str(), "");
}

TEST(FirewallRules, RemoveThatCannotReadProfilesReportsAndKeepsTheRules) {
  FakeFirewallPolicy policy;
  AddAllFourRules(policy, kExe);
  policy.profilesResult = kNotImplemented;
  std::ostringstream out;
  EXPECT_FALSE(RemoveFirewallRules(policy, out));
  EXPECT_EQ(policy.Count("Remove "), 0u);
  EXPECT_EQ(policy.rules.size(), 4u);
  EXPECT_EQ(out.str().find("get_CurrentProfileTypes failed: 0x80004001\n"), 0u);
}

}  // namespace
}  // namespace kestrune
