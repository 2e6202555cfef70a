#pragma once
// Windows Firewall rules that let mobile clients reach the server and let its discovery packets out.
//
// `CFirewallRules` holds the rule logic (which rules, which profiles, what is reported) over `FirewallPolicy`, a
// small view of the system's firewall. The Windows build implements it over COM's INetFwPolicy2
// (firewall_rules_win32.cpp); tests use a fake.
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace kestrune {

// A COM result code, kept as its 32-bit pattern. Negative means failure.
using HResult = int32_t;

inline constexpr HResult kRpcChangedMode = static_cast<HResult>(0x80010106);  // RPC_E_CHANGED_MODE

// Values of the firewall's own enumerations.
namespace FirewallProtocol {
enum : int32_t { Tcp = 6, Udp = 17 };
}
namespace FirewallDirection {
enum : int32_t { In = 1, Out = 2 };
}
namespace FirewallProfile {
enum : int32_t { Domain = 1, Private = 2, Public = 4 };
}
inline constexpr int32_t kFirewallActionAllow = 1;

// One firewall rule as the system stores it. Texts are UTF-8.
struct FirewallRule {
  std::string name;
  std::string description;
  std::string applicationName;
  int32_t protocol = 0;
  std::string localPorts;
  int32_t direction = 0;
  std::string grouping;
  int32_t profiles = 0;
  int32_t action = 0;
  bool enabled = false;
};

// Outcome of adding one rule: which step failed, with the system's code.
struct FirewallAddResult {
  enum class Step { Done, CreateRule, AddRule };
  Step failedStep = Step::Done;
  HResult code = 0;
};

// Outcome of looking a rule up by name.
struct FirewallLookup {
  enum class Status { Found, NotFound, Failed };
  Status status = Status::NotFound;
  FirewallRule rule;  // filled when found
  HResult code = 0;   // the failure when the lookup itself failed
};

// The system's firewall, as far as the rules need it. One object serves one thread.
class FirewallPolicy {
 public:
  virtual ~FirewallPolicy() = default;
  // Opens COM for the calling thread, apartment-threaded (CoInitializeEx).
  virtual HResult InitializeCom() = 0;
  // Closes COM once for a successful InitializeCom (CoUninitialize).
  virtual void UninitializeCom() = 0;
  // Creates the policy object; the other operations need it.
  virtual HResult CreatePolicy() = 0;
  virtual void ReleasePolicy() = 0;
  // Checks that the policy's rule collection can be read (get_Rules).
  virtual HResult OpenRules() = 0;
  virtual HResult GetCurrentProfileTypes(int32_t& profiles) = 0;
  virtual FirewallLookup FindRule(const std::string& name) = 0;
  // Creates a rule object, sets its fields and adds it to the collection.
  virtual FirewallAddResult AddRule(const FirewallRule& rule) = 0;
  virtual HResult RemoveRule(const std::string& name) = 0;
};

// The profiles a new rule carries: the current ones, without the public profile when another profile is active
// too. The public profile alone stays.
int32_t RuleProfilesFor(int32_t currentProfiles);

// "0x" and the code as eight lower-case hexadecimal digits, as "0x%08lx" writes it.
std::string FormatHResult(HResult code);

// The wrapper over the firewall policy. Failures are written to `out` (standard output in the program).
class CFirewallRules {
 public:
  explicit CFirewallRules(FirewallPolicy& policy, std::ostream& out);
  ~CFirewallRules();
  CFirewallRules(const CFirewallRules&) = delete;
  CFirewallRules& operator=(const CFirewallRules&) = delete;

  // Opens COM and creates the policy object. Until it succeeds, AddRule and RemoveRule do nothing.
  HResult Init();
  // Adds an allow rule unless a rule of that name exists; an existing rule is left as it is.
  void AddRule(const std::string& name, const std::string& description, const std::string& applicationPath,
               int32_t protocol, int32_t direction);
  // Removes the rule of that name when it exists.
  void RemoveRule(const std::string& name);
  // The rule of that name, when the lookup succeeds and finds one.
  FirewallLookup FindRule(const std::string& name);

  bool IsReady() const { return ready_; }

 private:
  // Reads the rule collection and the current profile types, writing the failure when one fails.
  bool ReadRulesAndProfiles(int32_t& profiles);

  FirewallPolicy& policy_;
  std::ostream& out_;
  bool comInitialized_ = false;  // CoUninitialize only for a successful CoInitializeEx
  bool policyCreated_ = false;
  bool ready_ = false;
};

// The server's four rules, in the order they are added and removed.
struct FirewallRuleDefinition {
  const char* name;
  int32_t protocol;
  int32_t direction;
};
inline constexpr FirewallRuleDefinition kServerFirewallRules[] = {
    {"Kestrune (TCP-In)", FirewallProtocol::Tcp, FirewallDirection::In},
    {"Kestrune (TCP-Out)", FirewallProtocol::Tcp, FirewallDirection::Out},
    {"Kestrune (UDP-In)", FirewallProtocol::Udp, FirewallDirection::In},
    {"Kestrune (UDP-Out)", FirewallProtocol::Udp, FirewallDirection::Out},
};

// True when `rule` is an enabled allow rule of the given protocol and direction for `executablePath` (paths are
// compared without regard to ASCII letter case, as Windows does).
bool RuleAllowsExecutable(const FirewallRule& rule, const FirewallRuleDefinition& wanted, const std::string& executablePath);

// Adds the four rules for `executablePath`. True only when all four exist afterwards and allow that executable.
bool AddFirewallRules(FirewallPolicy& policy, const std::string& executablePath, std::ostream& out);
// Removes the four rules. True only when the firewall was reached and none of them exists afterwards.
bool RemoveFirewallRules(FirewallPolicy& policy, std::ostream& out);

// Windows build only: the system's firewall over INetFwPolicy2, and the full path of the running executable.
std::unique_ptr<FirewallPolicy> MakeWindowsFirewallPolicy();
std::string CurrentExecutablePath();

}  // namespace kestrune
