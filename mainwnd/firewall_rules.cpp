#include "mainwnd/firewall_rules.h"

namespace kestrune {

int32_t RuleProfilesFor(int32_t currentProfiles) {
  const bool publicActive = (currentProfiles & FirewallProfile::Public) != 0;
  const bool otherActive = (currentProfiles & ~FirewallProfile::Public) != 0;
  if (publicActive && otherActive) return currentProfiles & ~FirewallProfile::Public;
  return currentProfiles;
}

std::string FormatHResult(HResult code) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const auto bits = static_cast<uint32_t>(code);
  std::string text = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) text += kDigits[(bits >> shift) & 0xF];
  return text;
}

CFirewallRules::CFirewallRules(FirewallPolicy& policy, std::ostream& out) : policy_(policy), out_(out) {}

CFirewallRules::~CFirewallRules() {
  if (policyCreated_) policy_.ReleasePolicy();
  if (comInitialized_) policy_.UninitializeCom();
}

HResult CFirewallRules::Init() {
  const HResult com = policy_.InitializeCom();
  // S_FALSE (already open on this thread) also needs its CoUninitialize; RPC_E_CHANGED_MODE leaves COM usable in
  // the thread's other model but must not be balanced.
  comInitialized_ = com >= 0;
  if (com < 0 && com != kRpcChangedMode) return com;

  const HResult created = policy_.CreatePolicy();
  if (created < 0) {
    out_ << "CoCreateInstance for INetFwPolicy2 failed: " << FormatHResult(created) << "\n";
    return created;
  }
  policyCreated_ = true;
  ready_ = true;
  return created;
}

bool CFirewallRules::ReadRulesAndProfiles(int32_t& profiles) {
  const HResult rules = policy_.OpenRules();
  if (rules < 0) {
    out_ << "get_Rules failed: " << FormatHResult(rules) << "\n";
    return false;
  }
  const HResult types = policy_.GetCurrentProfileTypes(profiles);
  if (types < 0) {
    out_ << "get_CurrentProfileTypes failed: " << FormatHResult(types) << "\n";
    return false;
  }
  return true;
}

void CFirewallRules::AddRule(const std::string& name, const std::string& description,
                             const std::string& applicationPath, int32_t protocol, int32_t direction) {
  if (!ready_) return;
  int32_t current = 0;
  if (!ReadRulesAndProfiles(current)) return;
  // A rule of that name is left as it is, whatever it allows: the user may have changed it on purpose.
  if (policy_.FindRule(name).status == FirewallLookup::Status::Found) return;

  FirewallRule rule;
  rule.name = name;
  rule.description = description;
  rule.applicationName = applicationPath;
  rule.protocol = protocol;
  rule.direction = direction;
  rule.profiles = RuleProfilesFor(current);
  rule.action = kFirewallActionAllow;
  rule.enabled = true;
  const FirewallAddResult result = policy_.AddRule(rule);
  switch (result.failedStep) {
    case FirewallAddResult::Step::Done:
      break;
    case FirewallAddResult::Step::CreateRule:
      out_ << "CoCreateInstance for Firewall Rule failed: " << FormatHResult(result.code) << "\n";
      break;
    case FirewallAddResult::Step::AddRule:
      out_ << "Firewall Rule Add failed: " << FormatHResult(result.code) << "\n";
      break;
  }
}

void CFirewallRules::RemoveRule(const std::string& name) {
  if (!ready_) return;
  int32_t unused = 0;
  if (!ReadRulesAndProfiles(unused)) return;
  if (policy_.FindRule(name).status != FirewallLookup::Status::Found) return;
  policy_.RemoveRule(name);
}

FirewallLookup CFirewallRules::FindRule(const std::string& name) {
  if (!ready_) return {FirewallLookup::Status::Failed, {}, 0};
  return policy_.FindRule(name);
}

namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace

bool RuleAllowsExecutable(const FirewallRule& rule, const FirewallRuleDefinition& wanted, const std::string& executablePath) {
  return rule.enabled && rule.action == kFirewallActionAllow && rule.protocol == wanted.protocol &&
         rule.direction == wanted.direction && EqualIgnoringAsciiCase(rule.applicationName, executablePath);
}

bool AddFirewallRules(FirewallPolicy& policy, const std::string& executablePath, std::ostream& out) {
  CFirewallRules rules(policy, out);
  if (rules.Init() < 0) return false;
  for (const FirewallRuleDefinition& wanted : kServerFirewallRules) {
    rules.AddRule(wanted.name, "", executablePath, wanted.protocol, wanted.direction);
  }
  // Success means the traffic is really allowed now, not merely that every call was made.
  bool allAllowed = true;
  for (const FirewallRuleDefinition& wanted : kServerFirewallRules) {
    const FirewallLookup found = rules.FindRule(wanted.name);
    if (found.status != FirewallLookup::Status::Found || !RuleAllowsExecutable(found.rule, wanted, executablePath)) {
      allAllowed = false;
    }
  }
  return allAllowed;
}

bool RemoveFirewallRules(FirewallPolicy& policy, std::ostream& out) {
  CFirewallRules rules(policy, out);
  if (rules.Init() < 0) return false;
  for (const FirewallRuleDefinition& wanted : kServerFirewallRules) rules.RemoveRule(wanted.name);
  bool noneLeft = true;
  for (const FirewallRuleDefinition& wanted : kServerFirewallRules) {
    if (rules.FindRule(wanted.name).status != FirewallLookup::Status::NotFound) noneLeft = false;
  }
  return noneLeft;
}

}  // namespace kestrune
