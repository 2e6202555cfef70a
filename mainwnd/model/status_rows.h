#pragma once
// The rows of the main window's status list (list control 1000). SetStatusRow is their one writer; the window
// shows what the model holds and redraws a row when the model reports it changed.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// Rows by number.
namespace StatusRowId {
enum : int {
  Firewall = 0,
  Adapters = 1,
  UdpServer = 2,
  TcpServer = 3,
  Discovery = 4,
  SimulatorWatch = 5,
  Script = 6,
  PlaneType = 7,
  Joystick = 8,
  Icp = 9,
};
}

// Images of the status rows (indexes into the status image list).
namespace StatusImage {
enum : int { GreyTick = 0, GreenTick = 1, GreyCross = 2, RedCross = 3 };
}

struct StatusRow {
  std::optional<int> image;  // none for a row added only to fill a gap
  std::string item;
  std::string status;
  std::string description;

  bool operator==(const StatusRow&) const = default;
};

class StatusRows {
 public:
  // Called with the number of each row that was added or changed, in that order.
  using Listener = std::function<void(int row, const StatusRow& content)>;

  void SetListener(Listener listener) { listener_ = std::move(listener); }

  // Writes one row. Rows missing before it are first added with "..." in all three texts and no image. Each
  // text is written only when it is not empty; the image always. Always true. A negative row changes nothing.
  bool SetStatusRow(int row, int image, std::string_view item, std::string_view status,
                    std::string_view description);

  int RowCount() const { return static_cast<int>(rows_.size()); }
  const StatusRow& Row(int row) const { return rows_.at(static_cast<size_t>(row)); }
  const std::vector<StatusRow>& Rows() const { return rows_; }

 private:
  void Notify(int row) const;

  std::vector<StatusRow> rows_;
  Listener listener_;
};

class ITextSource;

// OnPlaneStatus: row 7, "Plane type", with the current plane's name; success when the plane is known.
void WritePlaneTypeRow(StatusRows& rows, const ITextSource& texts, bool known, std::string_view planeName);
// The ICP menu chose a port: row 9 "ICP", image 1, "StandBy", the port's display name.
void WriteIcpPortChosenRow(StatusRows& rows, const ITextSource& texts, std::string_view portName);

}  // namespace kestrune
