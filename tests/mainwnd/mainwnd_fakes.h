#pragma once
// Fakes of the services the main window's logic uses. Every call lands in one shared log, so a test can check
// the order of timers, pauses and steps; every step can be made to fail.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/fake_process_list.h"
#include "mainwnd/model/simulator_watch.h"
#include "mainwnd/model/startup_checklist.h"
#include "mainwnd/model/ui_text.h"
#include "mainwnd/model/window_timers.h"

namespace kestrune::test {

using CallLog = std::vector<std::string>;

// The English string table of the status rows.
class FakeTexts : public ITextSource {
 public:
  UiLanguage language = UiLanguage::English;

  std::string Text(int id) const override {
    const auto& table = language == UiLanguage::Korean ? Korean() : English();
    const auto it = table.find(id);
    return it == table.end() ? std::string() : it->second;
  }
  UiLanguage Language() const override { return language; }

  static const std::map<int, std::string>& English() {
    static const std::map<int, std::string> table = {
        {147, "Success"},
        {148, "N/A"},
        {149, "StandBy"},
        {150, "Firewall"},
        {151, "Check 'Windows firewall' and open."},
        {152, "Network Adapter"},
        {153, "Network adapter not found."},
        {154, "DCS Com-Server"},
        {155, "UDP Server open failed."},
        {156, "Mobile Com-Server"},
        {157, "TCP Server open failed."},
        {158, "Run Check"},
        {159, "DCS - in cockpit!"},
        {160, "DCS - paused!"},
        {161, "DCS - waiting..."},
        {162, "DCS updating now."},
        {163, "DCS not running."},
        {164, "Network adapter <%d ea> detected."},
        {165, "DCS Com-server open success"},
        {166, "Mobile Com-Server <%d> open success"},
        {167, "Mobile Detector"},
        {168, "Mobile detection ready."},
        {169, "Script Check"},
        {170, "Custom script is ready for use."},
        {184, "Plane type"},
        {230, "Virtual joystick <%s> is ready for use."},
    };
    return table;
  }
  static const std::map<int, std::string>& Korean() {
    static const std::map<int, std::string> table = {
        {147, "성공"},
        {148, "실패"},
        {149, "대기"},
        {150, "방화벽"},
        {151, "'윈도우 방화벽' 상태 확인"},
        {152, "랜카드"},
        {153, "랜카드 찾기 실패"},
        {154, "서버 통신"},
        {155, "서버 통신 초기화 실패"},
        {156, "모바일 통신"},
        {157, "모바일 통신 초기화 실패"},
        {158, "동작 확인"},
        {161, "DCS - 대기..."},
        {164, "랜카드 <%d 개>발견 됨."},
        {165, "서버 통신 연결 성공"},
        {166, "모바일 통신 포트 <%d> 연결 성공"},
        {167, "모바일 검출"},
        {168, "모바일 검출 준비 성공"},
        {169, "스크립트 확인"},
        {170, "사용자 정의 스크립트 확인 성공"},
        {184, "비행기 종류"},
    };
    return table;
  }
};

class FakeTimers : public IWindowTimers {
 public:
  explicit FakeTimers(CallLog& log) : log_(log) {}
  std::map<int, int> armed;  // id -> interval

  void SetTimer(int id, int milliseconds) override {
    armed[id] = milliseconds;
    log_.push_back("SetTimer " + std::to_string(id) + " " + std::to_string(milliseconds));
  }
  void KillTimer(int id) override {
    armed.erase(id);
    log_.push_back("KillTimer " + std::to_string(id));
  }
  void Wait(int milliseconds) override { log_.push_back("Wait " + std::to_string(milliseconds)); }

 private:
  CallLog& log_;
};

// Gives the values in turn, then repeats the last one.
class FakeDelays : public IDelaySource {
 public:
  explicit FakeDelays(std::vector<uint32_t> values) : values_(std::move(values)) {}
  uint32_t Next() override {
    const uint32_t value = values_.at(next_ < values_.size() ? next_ : values_.size() - 1);
    ++next_;
    return value;
  }

 private:
  std::vector<uint32_t> values_;
  size_t next_ = 0;
};

class FakeWatchHost : public ISimulatorWatchHost {
 public:
  explicit FakeWatchHost(CallLog& log) : log_(log) {}
  int linkState = 0;
  bool bmsStopped = false;
  bool addsNewInstallation = true;

  void StopBmsReader() override {
    bmsStopped = true;
    log_.push_back("StopBmsReader");
  }
  bool IsBmsReaderStopped() override { return bmsStopped; }
  void StartBmsReader() override { log_.push_back("StartBmsReader"); }
  void UpdateLinkState(int windowSeconds) override { log_.push_back("UpdateLinkState " + std::to_string(windowSeconds)); }
  int GetLinkState() override { return linkState; }
  bool AddInstallationOfProcess(uint32_t processId) override {
    log_.push_back("AddInstallationOfProcess " + std::to_string(processId));
    const bool added = addsNewInstallation;
    addsNewInstallation = false;  // the installation is listed from now on
    return added;
  }
  void ShowInstallationAddedNotice() override { log_.push_back("Notice"); }
  void RestartCapture() override { log_.push_back("RestartCapture"); }

 private:
  CallLog& log_;
};

class FakeScripts : public IScriptInstaller {
 public:
  explicit FakeScripts(CallLog& log) : log_(log) {}
  int installedCount = 1;
  int InstallExportScripts() override {
    log_.push_back("InstallExportScripts");
    return installedCount;
  }
  void RefreshInstalledGames() override { log_.push_back("RefreshInstalledGames"); }

 private:
  CallLog& log_;
};

class FakeFirewall : public IFirewallStep {
 public:
  explicit FakeFirewall(CallLog& log) : log_(log) {}
  bool succeeds = true;
  bool AddFirewallRules() override {
    log_.push_back("AddFirewallRules");
    return succeeds;
  }

 private:
  CallLog& log_;
};

class FakeAdapters : public IAdapterList {
 public:
  std::vector<AdapterInfo> records;
  std::vector<std::vector<std::string>> shown;  // name, address, port

  std::vector<AdapterInfo> Records() override { return records; }
  int ShownRowCount() override { return static_cast<int>(shown.size()); }
  void AppendShownRow(const std::string& name, const std::string& address) override {
    shown.push_back({name, address, ""});
  }
  void SetShownPorts(const std::string& port) override {
    for (auto& row : shown) row[2] = port;
  }
};

class FakeServer : public IServerStep {
 public:
  FakeServer(CallLog& log, std::string name) : log_(log), name_(std::move(name)) {}
  bool freePort = true;
  bool running = false;
  uint16_t port = 9100;

  bool IsRunning() override { return running; }
  bool StartOnFreePort() override {
    log_.push_back("Start " + name_);
    running = freePort;
    if (!freePort) port = 9111;
    return freePort;
  }
  uint16_t Port() override { return port; }

 private:
  CallLog& log_;
  std::string name_;
};

class FakeJoystick : public IJoystickStep {
 public:
  explicit FakeJoystick(CallLog& log) : log_(log) {}
  bool enabled = true;
  std::string manufacturer = "Acme";

  void SetNotifyWindow() override { log_.push_back("SetNotifyWindow"); }
  bool EnableJoystick() override { return enabled; }
  std::string ManufacturerString() override { return manufacturer; }

 private:
  CallLog& log_;
};

class FakeIcp : public IIcpStep {
 public:
  explicit FakeIcp(CallLog& log) : log_(log) {}
  int portCount = 2;
  std::string setting = "Off";
  std::optional<std::string> arduino;
  bool opens = true;
  std::optional<std::string> openName;

  std::optional<std::string> OpenPortName() override { return openName; }
  int EnumerateComPorts() override {
    log_.push_back("EnumerateComPorts");
    return portCount;
  }
  std::string SerialSetting() override { return setting; }
  std::optional<std::string> FindArduinoDuePort() override { return arduino; }
  bool OpenPort() override {
    log_.push_back("OpenPort");
    if (opens) openName = setting == "Auto" ? arduino : std::optional<std::string>(setting);
    return opens;
  }

 private:
  CallLog& log_;
};

}  // namespace kestrune::test
