#pragma once
// The rows of the main window's remote-client list: one per connection, lit when the client sends, greyed when
// it is idle. The list view only draws these rows.
//
// Rows are keyed by the connection, not by the address text, so two clients behind one address never share a
// row. A row shows "TCP", the peer's address and its port; its activity time is kept in whole seconds, and a row
// stays lit only within the second of its last activity.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/monotonic_clock.h"
#include "net/socket_api.h"

namespace kestrune {

// Images of the status image list that a row shows.
enum class ClientRowImage : int { Idle = 0, New = 1, Active = 5 };

// Shown in both address columns when the peer address of a connection cannot be read.
inline constexpr char kUnknownPeerText[] = "?";

struct ClientRow {
  SocketHandle connection = kInvalidSocket;
  std::string type;     // "TCP"
  std::string address;  // "%d.%d.%d.%d"
  std::string port;     // "%d"
  int64_t lastActivitySeconds = 0;
  ClientRowImage image = ClientRowImage::New;
  friend bool operator==(const ClientRow&, const ClientRow&) = default;
};

class ClientRows {
 public:
  using PeerLookup = std::function<std::optional<Ipv4Endpoint>()>;

  // The clock must outlive the rows.
  explicit ClientRows(const IMonotonicClock& clock) : clock_(clock) {}

  // The connection's row shows activity now; a connection without a row gets a new one at the end (the peer is
  // read only then). Returns the row's index.
  size_t FindOrAddClientRow(SocketHandle connection, const PeerLookup& peer);
  // Deletes the connection's row.
  void RemoveRow(SocketHandle connection);
  // The timer's pass: every row idle since an earlier second turns grey, and every row whose connection is no
  // longer live is deleted.
  void Refresh(const std::function<bool(SocketHandle)>& isLive);

  std::vector<ClientRow> Rows() const;
  // Changes whenever a row changes, so the window knows when to redraw.
  uint64_t Revision() const;

 private:
  int64_t NowSeconds() const;

  const IMonotonicClock& clock_;
  mutable std::mutex lock_;
  std::vector<ClientRow> rows_;
  uint64_t revision_ = 0;
};

}  // namespace kestrune
