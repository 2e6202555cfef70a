// The Windows Firewall behind FirewallPolicy, over COM's INetFwPolicy2.
#include <windows.h>
#include <netfw.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "mainwnd/firewall_rules.h"

#include "base/text_convert.h"

namespace kestrune {
namespace {

// The firewall's classes and interfaces; libuuid does not carry them.
constexpr GUID kClsidNetFwPolicy2 = {0xE2B3C97F, 0x6AE1, 0x41AC, {0x81, 0x7A, 0xF6, 0xF9, 0x21, 0x66, 0xD7, 0xDD}};
constexpr GUID kIidINetFwPolicy2 = {0x98325047, 0xC671, 0x4174, {0x8D, 0x81, 0xDE, 0xFC, 0xD3, 0xF0, 0x31, 0x86}};
constexpr GUID kClsidNetFwRule = {0x2C5BC43E, 0x3369, 0x4C33, {0xAB, 0x0C, 0xBE, 0x94, 0x69, 0x67, 0x7A, 0xF4}};
constexpr GUID kIidINetFwRule = {0xAF230D27, 0xBABA, 0x4E42, {0xAC, 0xED, 0xF5, 0x24, 0xF2, 0x2C, 0xFC, 0xE2}};

// Owns one reference of a COM interface.
template <typename T>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() { Reset(); }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  T** Out() {
    Reset();
    return &ptr_;
  }
  void Reset() {
    if (ptr_ != nullptr) ptr_->Release();
    ptr_ = nullptr;
  }
  T* operator->() const { return ptr_; }
  T* Get() const { return ptr_; }

 private:
  T* ptr_ = nullptr;
};

// Owns one BSTR.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(const std::wstring& text) : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  ~Bstr() { SysFreeString(text_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR Get() const { return text_; }
  BSTR* Out() {
    SysFreeString(text_);
    text_ = nullptr;
    return &text_;
  }

 private:
  BSTR text_ = nullptr;
};

std::string BstrToUtf8(BSTR text) { return Narrow(std::wstring_view(text, text == nullptr ? 0 : SysStringLen(text))); }

class WindowsFirewallPolicy final : public FirewallPolicy {
 public:
  ~WindowsFirewallPolicy() override { ReleasePolicy(); }

  HResult InitializeCom() override { return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void UninitializeCom() override { CoUninitialize(); }

  HResult CreatePolicy() override {
    return CoCreateInstance(kClsidNetFwPolicy2, nullptr, CLSCTX_INPROC_SERVER, kIidINetFwPolicy2,
                            reinterpret_cast<void**>(policy_.Out()));
  }
  void ReleasePolicy() override { policy_.Reset(); }

  HResult OpenRules() override {
    ComRef<INetFwRules> rules;
    return GetRules(rules);
  }

  HResult GetCurrentProfileTypes(int32_t& profiles) override {
    if (policy_.Get() == nullptr) return E_POINTER;
    long types = 0;
    const HRESULT hr = policy_->get_CurrentProfileTypes(&types);
    profiles = static_cast<int32_t>(types);
    return hr;
  }

  FirewallLookup FindRule(const std::string& name) override {
    FirewallLookup lookup;
    ComRef<INetFwRules> rules;
    HRESULT hr = GetRules(rules);
    if (FAILED(hr)) return {FirewallLookup::Status::Failed, {}, hr};
    Bstr ruleName(Widen(name));
    ComRef<INetFwRule> rule;
    hr = rules->Item(ruleName.Get(), rule.Out());
    if (hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) return lookup;
    if (FAILED(hr)) return {FirewallLookup::Status::Failed, {}, hr};
    if (rule.Get() == nullptr) return lookup;

    lookup.status = FirewallLookup::Status::Found;
    lookup.rule.name = name;
    Bstr application;
    if (SUCCEEDED(rule->get_ApplicationName(application.Out()))) {
      lookup.rule.applicationName = BstrToUtf8(application.Get());
    }
    long protocol = 0;
    if (SUCCEEDED(rule->get_Protocol(&protocol))) lookup.rule.protocol = static_cast<int32_t>(protocol);
    NET_FW_RULE_DIRECTION direction = NET_FW_RULE_DIR_MAX;
    if (SUCCEEDED(rule->get_Direction(&direction))) lookup.rule.direction = static_cast<int32_t>(direction);
    long profiles = 0;
    if (SUCCEEDED(rule->get_Profiles(&profiles))) lookup.rule.profiles = static_cast<int32_t>(profiles);
    NET_FW_ACTION action = NET_FW_ACTION_MAX;
    if (SUCCEEDED(rule->get_Action(&action))) lookup.rule.action = static_cast<int32_t>(action);
    VARIANT_BOOL enabled = VARIANT_FALSE;
    if (SUCCEEDED(rule->get_Enabled(&enabled))) lookup.rule.enabled = enabled != VARIANT_FALSE;
    return lookup;
  }

  FirewallAddResult AddRule(const FirewallRule& rule) override {
    ComRef<INetFwRules> rules;
    HRESULT hr = GetRules(rules);
    if (FAILED(hr)) return {FirewallAddResult::Step::AddRule, hr};
    ComRef<INetFwRule> created;
    hr = CoCreateInstance(kClsidNetFwRule, nullptr, CLSCTX_INPROC_SERVER, kIidINetFwRule,
                          reinterpret_cast<void**>(created.Out()));
    if (FAILED(hr)) return {FirewallAddResult::Step::CreateRule, hr};

    // The protocol goes in before the ports, which the firewall checks against it. A setter that fails shows in
    // the check after the add, so its result is not looked at here.
    Bstr name(Widen(rule.name));
    Bstr description(Widen(rule.description));
    Bstr application(Widen(rule.applicationName));
    Bstr ports(Widen(rule.localPorts));
    Bstr grouping(Widen(rule.grouping));
    created->put_Name(name.Get());
    created->put_Description(description.Get());
    created->put_ApplicationName(application.Get());
    created->put_Protocol(rule.protocol);
    created->put_LocalPorts(ports.Get());
    created->put_Direction(static_cast<NET_FW_RULE_DIRECTION>(rule.direction));
    created->put_Grouping(grouping.Get());
    created->put_Profiles(rule.profiles);
    created->put_Action(static_cast<NET_FW_ACTION>(rule.action));
    created->put_Enabled(rule.enabled ? VARIANT_TRUE : VARIANT_FALSE);

    hr = rules->Add(created.Get());
    if (FAILED(hr)) return {FirewallAddResult::Step::AddRule, hr};
    return {};
  }

  HResult RemoveRule(const std::string& name) override {
    ComRef<INetFwRules> rules;
    const HRESULT hr = GetRules(rules);
    if (FAILED(hr)) return hr;
    Bstr ruleName(Widen(name));
    return rules->Remove(ruleName.Get());
  }

 private:
  HRESULT GetRules(ComRef<INetFwRules>& rules) {
    if (policy_.Get() == nullptr) return E_POINTER;
    const HRESULT hr = policy_->get_Rules(rules.Out());
    if (SUCCEEDED(hr) && rules.Get() == nullptr) return E_POINTER;
    return hr;
  }

  ComRef<INetFwPolicy2> policy_;
};

}  // namespace

std::unique_ptr<FirewallPolicy> MakeWindowsFirewallPolicy() { return std::make_unique<WindowsFirewallPolicy>(); }

std::string CurrentExecutablePath() {
  // Grows the buffer until the whole path fits, so a long path never yields a truncated rule.
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return Narrow(std::wstring_view(buffer.data(), length));
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace kestrune
