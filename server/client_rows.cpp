#include "server/client_rows.h"

#include <algorithm>

#include "base/number_format.h"

namespace kestrune {
namespace {

std::string AddressText(uint32_t address) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    AppendInt(text, (address >> shift) & 0xFF);
    if (shift > 0) text += '.';
  }
  return text;
}

}  // namespace

int64_t ClientRows::NowSeconds() const {
  const int64_t ms = clock_.NowMs();
  return ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
}

size_t ClientRows::FindOrAddClientRow(SocketHandle connection, const PeerLookup& peer) {
  const int64_t now = NowSeconds();
  std::lock_guard<std::mutex> guard(lock_);
  ++revision_;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].connection == connection) {
      rows_[i].image = ClientRowImage::Active;
      rows_[i].lastActivitySeconds = now;
      return i;
    }
  }
  ClientRow row;
  row.connection = connection;
  row.type = "TCP";
  const std::optional<Ipv4Endpoint> endpoint = peer ? peer() : std::nullopt;
  if (endpoint) {
    row.address = AddressText(endpoint->address);
    AppendInt(row.port, endpoint->port);
  } else {
    // Built as new strings: assigning the literal into the row trips a false -Wrestrict of g++ 12.
    row.address = std::string(kUnknownPeerText);
    row.port = std::string(kUnknownPeerText);
  }
  row.lastActivitySeconds = now;
  row.image = ClientRowImage::New;
  rows_.push_back(std::move(row));
  return rows_.size() - 1;
}

void ClientRows::RemoveRow(SocketHandle connection) {
  std::lock_guard<std::mutex> guard(lock_);
  const auto erased = std::erase_if(rows_, [&](const ClientRow& row) { return row.connection == connection; });
  if (erased > 0) ++revision_;
}

void ClientRows::Refresh(const std::function<bool(SocketHandle)>& isLive) {
  const int64_t now = NowSeconds();
  std::lock_guard<std::mutex> guard(lock_);
  for (ClientRow& row : rows_) {
    if (row.lastActivitySeconds < now && row.image != ClientRowImage::Idle) {
      row.image = ClientRowImage::Idle;
      ++revision_;
    }
  }
  if (std::erase_if(rows_, [&](const ClientRow& row) { return !isLive(row.connection); }) > 0) ++revision_;
}

std::vector<ClientRow> ClientRows::Rows() const {
  std::lock_guard<std::mutex> guard(lock_);
  return rows_;
}

uint64_t ClientRows::Revision() const {
  std::lock_guard<std::mutex> guard(lock_);
  return revision_;
}

}  // namespace kestrune
