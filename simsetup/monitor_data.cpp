#include "simsetup/monitor_data.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

#include "base/ascii_text.h"
#include "base/text_convert.h"

namespace kestrune {
namespace {

constexpr size_t kMarkerSize = 24;
constexpr size_t kLayoutBytes = static_cast<size_t>(kMonitorLayoutBlockSize);
constexpr size_t kOptionsBytes = static_cast<size_t>(kMonitorOptionsBlockSize);
constexpr size_t kNameOffset = 4;
constexpr size_t kRectOffset = kNameOffset + kViewportNameUnits * 2;
static_assert(kMarkerSize + kLayoutBytes + kOptionsBytes + 4 == kMonitorDataHeaderSize);
static_assert(kRectOffset + 16 == kCustomViewportItemSize);

void PutU16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void PutI32(std::string& out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

void PutRect(std::string& out, const CFloatRect& rect) {
  for (float value : {rect.left, rect.top, rect.right, rect.bottom}) {
    PutI32(out, static_cast<int32_t>(std::bit_cast<uint32_t>(value)));
  }
}

uint32_t GetU32(const char* bytes) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[i]);
  return value;
}

uint16_t GetU16(const char* bytes) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) | (static_cast<uint8_t>(bytes[1]) << 8));
}

int32_t GetI32(const char* bytes) { return static_cast<int32_t>(GetU32(bytes)); }

CFloatRect GetRect(const char* bytes) {
  CFloatRect rect;
  rect.left = std::bit_cast<float>(GetU32(bytes));
  rect.top = std::bit_cast<float>(GetU32(bytes + 4));
  rect.right = std::bit_cast<float>(GetU32(bytes + 8));
  rect.bottom = std::bit_cast<float>(GetU32(bytes + 12));
  return rect;
}

// Written as a positive test, so NaN fails it.
bool InRange(const CFloatRect& rect) {
  for (float value : {rect.left, rect.top, rect.right, rect.bottom}) {
    if (!(std::fabs(static_cast<double>(value)) <= kMaxLayoutCoordinate)) return false;
  }
  return true;
}

std::string EncodeLayout(const MonitorLayoutBlock& block) {
  std::string out;
  PutI32(out, block.size);
  for (const CFloatRect* rect : {&block.simulatorCanvas, &block.centerCanvas, &block.mfcdCanvas,
                                 &block.simulatorDesktop, &block.centerDesktop, &block.mfcdDesktop}) {
    PutRect(out, *rect);
  }
  return out;
}

MonitorLayoutBlock DecodeLayout(const char* bytes) {
  MonitorLayoutBlock block;
  block.size = GetI32(bytes);
  CFloatRect* rects[] = {&block.simulatorCanvas, &block.centerCanvas, &block.mfcdCanvas,
                         &block.simulatorDesktop, &block.centerDesktop, &block.mfcdDesktop};
  for (size_t i = 0; i < 6; ++i) *rects[i] = GetRect(bytes + 4 + 16 * i);
  return block;
}

bool InRange(const MonitorLayoutBlock& block) {
  return InRange(block.simulatorCanvas) && InRange(block.centerCanvas) && InRange(block.mfcdCanvas) &&
         InRange(block.simulatorDesktop) && InRange(block.centerDesktop) && InRange(block.mfcdDesktop);
}

std::string EncodeOptions(const MonitorOptionsBlock& block) {
  std::string out;
  PutI32(out, block.size);
  PutI32(out, block.kneeboardOn);
  PutRect(out, block.kneeboardCanvas);
  PutRect(out, block.kneeboardDesktop);
  PutI32(out, block.mfcd1On);
  PutI32(out, block.mfcd2On);
  PutI32(out, block.initialised);
  out.append(reinterpret_cast<const char*>(block.reserved.data()), block.reserved.size());
  return out;
}

MonitorOptionsBlock DecodeOptions(const char* bytes) {
  MonitorOptionsBlock block;
  block.size = GetI32(bytes);
  block.kneeboardOn = GetI32(bytes + 4);
  block.kneeboardCanvas = GetRect(bytes + 8);
  block.kneeboardDesktop = GetRect(bytes + 24);
  block.mfcd1On = GetI32(bytes + 40);
  block.mfcd2On = GetI32(bytes + 44);
  block.initialised = GetI32(bytes + 48);
  std::memcpy(block.reserved.data(), bytes + 52, block.reserved.size());
  return block;
}

bool InRange(const MonitorOptionsBlock& block) {
  return InRange(block.kneeboardCanvas) && InRange(block.kneeboardDesktop);
}

MonitorLayoutBlock ZeroLayout() {
  MonitorLayoutBlock block;
  block.size = 0;
  return block;
}

MonitorOptionsBlock ZeroOptions() {
  MonitorOptionsBlock block;
  block.size = 0;
  block.mfcd1On = 0;
  block.mfcd2On = 0;
  block.initialised = 0;
  return block;
}

// The bytes of `available` laid over the encoded `defaults`: a block the file cuts short keeps what it has.
std::string Overlay(std::string defaults, std::string_view available) {
  std::copy(available.begin(), available.end(), defaults.begin());
  return defaults;
}

void ReadLayout(std::string_view available, MonitorLayoutBlock& block) {
  block = MonitorLayoutBlock{};
  const std::string bytes = Overlay(EncodeLayout(block), available);
  const MonitorLayoutBlock read = DecodeLayout(bytes.data());
  if (available.size() == kLayoutBytes) {
    block = read.size == kMonitorLayoutBlockSize && InRange(read) ? read : ZeroLayout();
  } else if (InRange(read)) {
    block = read;
  }
}

void ReadOptions(std::string_view available, MonitorOptionsBlock& block) {
  block = MonitorOptionsBlock{};
  const std::string bytes = Overlay(EncodeOptions(block), available);
  const MonitorOptionsBlock read = DecodeOptions(bytes.data());
  if (available.size() != kOptionsBytes) {
    if (InRange(read)) block = read;
    return;
  }
  block = read.size == kMonitorOptionsBlockSize && InRange(read) ? read : ZeroOptions();
  if (block.initialised == 0) {
    block.mfcd1On = 1;
    block.mfcd2On = 1;
    block.initialised = 1;
  }
}

bool IsNameStart(char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char16_t c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// The name of an item record: the units before the first zero, as UTF-8; nothing when the field has no zero.
// The name itself is not judged here: the monitor-setup Lua writer is the one place that needs a Lua name, and
// an item dropped on reading would be lost for good at the next write.
std::optional<std::string> ReadName(const char* field) {
  std::u16string name;
  for (size_t i = 0; i < kViewportNameUnits; ++i) {
    const char16_t unit = GetU16(field + 2 * i);
    if (unit == 0) return Utf16ToUtf8(name);
    name.push_back(unit);
  }
  return std::nullopt;  // no terminating zero
}

bool IsValidItemRect(const CFloatRect& rect) {
  const double width = rect.Width();
  const double height = rect.Height();
  return InRange(rect) && width > 0.0 && width <= kMaxViewportExtent && height > 0.0 &&
         height <= kMaxViewportExtent;
}

void EncodeItem(std::string& out, const CustomViewportItem& item) {
  PutI32(out, item.enabled);
  std::u16string name = Utf8ToUtf16(item.name);
  name.resize(kViewportNameUnits - 1);  // always room for the terminating zero
  name.push_back(u'\0');
  for (char16_t unit : name) PutU16(out, unit);
  PutRect(out, item.rect);
}

}  // namespace

bool IsValidViewportName(std::string_view name) {
  if (name.empty() || !IsNameStart(static_cast<unsigned char>(name.front()))) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return IsNameChar(static_cast<unsigned char>(c)); });
}

UseDefaultViewports FindReplacedDefaults(const std::vector<CustomViewportItem>& viewports) {
  UseDefaultViewports flags;
  for (const CustomViewportItem& item : viewports) {
    if (item.enabled == 0) continue;
    if (EqualsIgnoreAsciiCase(item.name, "LEFT_MFCD")) flags.leftMfcd = 0;
    if (EqualsIgnoreAsciiCase(item.name, "RIGHT_MFCD")) flags.rightMfcd = 0;
    if (EqualsIgnoreAsciiCase(item.name, "CENTER_MFCD")) flags.centerMfcd = 0;
  }
  return flags;
}

MonitorDataStatus DecodeMonitorData(std::string_view bytes, MonitorSetupData& data) {
  data.layout = MonitorLayoutBlock{};
  data.options = MonitorOptionsBlock{};
  if (bytes.size() < kMarkerSize || bytes.substr(0, kMarkerSize) != kMonitorDataMarker) {
    return MonitorDataStatus::kBadMarker;
  }
  std::string_view rest = bytes.substr(kMarkerSize);
  const auto take = [&rest](size_t size) {
    const std::string_view part = rest.substr(0, std::min(size, rest.size()));
    rest.remove_prefix(part.size());
    return part;
  };
  ReadLayout(take(kLayoutBytes), data.layout);
  ReadOptions(take(kOptionsBytes), data.options);
  data.viewports.clear();
  if (rest.size() < 4) return MonitorDataStatus::kRead;
  const int32_t count = GetI32(take(4).data());
  // The count only limits the loop; the records present in the file bound what is read.
  for (int32_t i = 0; i < count && rest.size() >= kCustomViewportItemSize; ++i) {
    const std::string_view record = take(kCustomViewportItemSize);
    CustomViewportItem item;
    item.rect = GetRect(record.data() + kRectOffset);
    if (!IsValidItemRect(item.rect)) break;
    auto name = ReadName(record.data() + kNameOffset);
    if (!name) continue;
    item.enabled = GetI32(record.data());
    item.name = std::move(*name);
    data.viewports.push_back(std::move(item));
  }
  return MonitorDataStatus::kRead;
}

std::string EncodeMonitorData(const MonitorSetupData& data) {
  std::string out(kMonitorDataMarker);
  MonitorLayoutBlock layout = data.layout;
  layout.size = kMonitorLayoutBlockSize;
  MonitorOptionsBlock options = data.options;
  options.size = kMonitorOptionsBlockSize;
  out += EncodeLayout(layout);
  out += EncodeOptions(options);
  PutI32(out, static_cast<int32_t>(data.viewports.size()));
  for (const CustomViewportItem& item : data.viewports) EncodeItem(out, item);
  return out;
}

MonitorDataStatus ReadMonitorData(IFileSystem& files, const std::string& path, MonitorSetupData& data,
                                  UseDefaultViewports& useDefaults) {
  useDefaults = UseDefaultViewports{};
  const auto bytes = files.ReadWholeFile(path);
  if (!bytes) {
    data.layout = MonitorLayoutBlock{};
    data.options = MonitorOptionsBlock{};
    return MonitorDataStatus::kNoFile;
  }
  const MonitorDataStatus status = DecodeMonitorData(*bytes, data);
  if (status == MonitorDataStatus::kRead) useDefaults = FindReplacedDefaults(data.viewports);
  return status;
}

bool WriteMonitorData(IFileSystem& files, const std::string& path, MonitorSetupData& data) {
  data.layout.size = kMonitorLayoutBlockSize;
  data.options.size = kMonitorOptionsBlockSize;
  return files.WriteFileAtomic(path, EncodeMonitorData(data));
}

}  // namespace kestrune
