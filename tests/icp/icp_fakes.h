#pragma once
// Recording stand-ins for the ICP panel's platform services: the panel's port, the script link, the keyboard,
// the serial handle interface, the registry and the main window.
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "icp/icp_port_manager.h"

namespace kestrune::testing {

inline std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%02X", value);
  return text;
}

class RecordingPanelPort final : public IIcpPanelPort {
 public:
  void WriteLine(const uint8_t* data, size_t length) override {
    lines.emplace_back(reinterpret_cast<const char*>(data), length);
  }
  std::vector<std::string> lines;
};

class RecordingScriptLink final : public IScriptLink {
 public:
  bool SendLine(std::string_view line) override {
    std::lock_guard<std::mutex> guard(lock_);
    lines.emplace_back(line);
    return true;
  }
  LinkState GetLinkState() const override { return LinkState::Sending; }
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> guard(lock_);
    return lines;
  }
  std::vector<std::string> lines;

 private:
  std::mutex lock_;
};

// Records "down 0x10", "up 0x10" and "press 0x6D ext=0 scan=74".
class RecordingKeyboard final : public IKeyboard {
 public:
  void SendKeyDown(uint16_t vk) override { events.push_back("down " + Hex(vk)); }
  void SendKeyUp(uint16_t vk) override { events.push_back("up " + Hex(vk)); }
  void SendKeyPress(uint16_t vk, bool extended, uint16_t scan) override {
    events.push_back("press " + Hex(vk) + " ext=" + (extended ? "1" : "0") + " scan=" + std::to_string(scan));
  }
  std::vector<std::string> events;
};

// The handle interface as calls of text: "open 1 \\.\COM1", "setup 1 128000 8 0 0", ... A step can be made to
// fail with a code.
class FakeSerialApi final : public ISerialPortApi {
 public:
  SerialHandle Create() override {
    Record("create");
    return createFails ? SerialHandle{-1} : ++lastHandle;
  }
  void Destroy(SerialHandle h) override { Record("destroy " + std::to_string(h)); }
  uint32_t Open(SerialHandle h, const std::string& name) override { return Step("open " + Id(h) + " " + name); }
  uint32_t Setup(SerialHandle h, unsigned baud, unsigned data, unsigned parity, unsigned stop) override {
    return Step("setup " + Id(h) + " " + std::to_string(baud) + " " + std::to_string(data) + " " +
                std::to_string(parity) + " " + std::to_string(stop));
  }
  uint32_t SetHandshake(SerialHandle h, unsigned mode) override {
    return Step("handshake " + Id(h) + " " + std::to_string(mode));
  }
  uint32_t SetEventMask(SerialHandle h, uint32_t mask) override {
    return Step("mask " + Id(h) + " " + Hex(mask));
  }
  uint32_t SetReadMode(SerialHandle h, unsigned blocking) override {
    return Step("readmode " + Id(h) + " " + std::to_string(blocking));
  }
  void SetCallback(SerialHandle h, SerialCallback cb) override {
    Record("callback " + Id(h));
    callback = std::move(cb);
  }
  uint32_t StartListener(SerialHandle h) override { return Step("start " + Id(h)); }
  void StopListener(SerialHandle h) override { Record("stop " + Id(h)); }
  uint32_t Write(SerialHandle h, const uint8_t* data, uint32_t length, uint32_t* written) override {
    writes.emplace_back(Id(h) + ":" + std::string(reinterpret_cast<const char*>(data), length));
    *written = length;
    return 0;
  }

  std::vector<std::string> calls;
  std::vector<std::string> writes;
  SerialCallback callback;
  std::string failStep;  // a call that starts with this text returns failCode
  uint32_t failCode = 2;
  bool createFails = false;
  SerialHandle lastHandle = 0;

 private:
  static std::string Id(SerialHandle h) { return std::to_string(h); }
  void Record(const std::string& call) { calls.push_back(call); }
  uint32_t Step(const std::string& call) {
    Record(call);
    return !failStep.empty() && call.starts_with(failStep) ? failCode : 0;
  }
};

class FakeRegistry final : public IRegistryReader {
 public:
  std::vector<std::string> ValueTexts(const std::string& key) override { return values[key]; }
  std::vector<std::string> SubKeyNames(const std::string& key) override { return subKeys[key]; }
  bool ReadText(const std::string& key, const std::string& name, std::string& text) override {
    const auto found = texts.find(key + "|" + name);
    if (found == texts.end()) return false;
    text = found->second;
    return true;
  }
  std::map<std::string, std::vector<std::string>> values;
  std::map<std::string, std::vector<std::string>> subKeys;
  std::map<std::string, std::string> texts;  // "key|name" -> text
};

class RecordingHost final : public IIcpPortHost {
 public:
  void ShowIcpStatus(bool ready, const std::string& description) override {
    std::lock_guard<std::mutex> guard(lock_);
    events.push_back(std::string(ready ? "status 1 " : "status 0 ") + description);
  }
  void PostIcpPortMessage(int open) override {
    std::lock_guard<std::mutex> guard(lock_);
    events.push_back("post " + std::to_string(open));
  }
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> guard(lock_);
    return events;
  }
  std::vector<std::string> events;

 private:
  std::mutex lock_;
};

}  // namespace kestrune::testing
