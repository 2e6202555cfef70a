#pragma once
// A firewall in memory, with every call recorded and every step able to fail.
#include <map>
#include <string>
#include <vector>

#include "mainwnd/firewall_rules.h"

namespace kestrune {

class FakeFirewallPolicy final : public FirewallPolicy {
 public:
  // Results the steps give.
  HResult comResult = 0;
  HResult createPolicyResult = 0;
  HResult rulesResult = 0;
  HResult profilesResult = 0;
  int32_t currentProfiles = FirewallProfile::Private;
  HResult createRuleResult = 0;
  HResult addResult = 0;
  bool addStoresRule = true;  // false: the add reports success and stores nothing, as wine's stub does

  std::map<std::string, FirewallRule> rules;
  std::vector<std::string> calls;  // "InitializeCom", "Add <name>", "Remove <name>", ...
  std::vector<FirewallRule> added;

  HResult InitializeCom() override {
    calls.push_back("InitializeCom");
    return comResult;
  }
  void UninitializeCom() override { calls.push_back("UninitializeCom"); }
  HResult CreatePolicy() override {
    calls.push_back("CreatePolicy");
    return createPolicyResult;
  }
  void ReleasePolicy() override { calls.push_back("ReleasePolicy"); }
  HResult OpenRules() override { return rulesResult; }
  HResult GetCurrentProfileTypes(int32_t& profiles) override {
    profiles = currentProfiles;
    return profilesResult;
  }
  FirewallLookup FindRule(const std::string& name) override {
    const auto it = rules.find(name);
    if (it == rules.end()) return {};
    return {FirewallLookup::Status::Found, it->second, 0};
  }
  FirewallAddResult AddRule(const FirewallRule& rule) override {
    calls.push_back("Add " + rule.name);
    if (createRuleResult < 0) return {FirewallAddResult::Step::CreateRule, createRuleResult};
    if (addResult < 0) return {FirewallAddResult::Step::AddRule, addResult};
    added.push_back(rule);
    if (addStoresRule) rules[rule.name] = rule;
    return {};
  }
  HResult RemoveRule(const std::string& name) override {
    calls.push_back("Remove " + name);
    rules.erase(name);
    return 0;
  }

  size_t Count(const std::string& call) const {
    size_t n = 0;
    for (const auto& c : calls) n += (c.rfind(call, 0) == 0) ? 1 : 0;
    return n;
  }
};

}  // namespace kestrune
