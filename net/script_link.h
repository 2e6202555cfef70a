#pragma once
// The export script's side of the simulator link, as the fan-out and the ICP panel use it: send one line to the
// script and read the link's state. UdpScriptLink is the program's, over UdpServer; tests record the lines.
#include <string_view>

#include "net/udp_server.h"

namespace kestrune {

class IScriptLink {
 public:
  virtual ~IScriptLink() = default;
  // Sends one line to the export script; false when it could not be sent (no script yet).
  virtual bool SendLine(std::string_view line) = 0;
  virtual LinkState GetLinkState() const = 0;
};

class UdpScriptLink final : public IScriptLink {
 public:
  explicit UdpScriptLink(UdpServer& server) : server_(server) {}
  bool SendLine(std::string_view line) override { return server_.SendTo(line); }
  LinkState GetLinkState() const override { return server_.GetLinkState(); }

 private:
  UdpServer& server_;
};

}  // namespace kestrune
