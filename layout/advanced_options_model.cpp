#include "layout/advanced_options_model.h"

#include <algorithm>
#include <climits>

namespace kestrune {
namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
unsigned char UpperAscii(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

// Characters of a UTF-8 text: every byte that does not continue a sequence starts one.
size_t CountCharacters(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperAscii(static_cast<unsigned char>(x)) == UpperAscii(static_cast<unsigned char>(y));
         });
}

bool InRange(int value, int least, int most) { return value >= least && value <= most; }

}  // namespace

ViewportRow RowFromItem(const CustomViewportItem& item) {
  ViewportRow row;
  row.enabled = item.enabled != 0;
  row.name = item.name;
  row.x = TruncateToInt(item.rect.left);
  row.y = TruncateToInt(item.rect.top);
  row.width = TruncateToInt(item.rect.right - item.rect.left);
  row.height = TruncateToInt(item.rect.bottom - item.rect.top);
  return row;
}

CustomViewportItem ItemFromRow(const ViewportRow& row) {
  CustomViewportItem item;
  item.enabled = row.enabled ? 1 : 0;
  item.name = row.name.substr(0, kMostNameLength);
  item.rect.left = static_cast<float>(row.x);
  item.rect.top = static_cast<float>(row.y);
  item.rect.right = item.rect.left + static_cast<float>(row.width);
  item.rect.bottom = item.rect.top + static_cast<float>(row.height);
  return item;
}

std::vector<CustomViewportItem> ItemsFromRows(const std::vector<ViewportRow>& rows) {
  std::vector<CustomViewportItem> items;
  items.reserve(rows.size());
  for (const ViewportRow& row : rows) items.push_back(ItemFromRow(row));
  return items;
}

int FindListRowByName(const std::vector<ViewportRow>& rows, std::string_view name) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (EqualsIgnoringAsciiCase(rows[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

bool EnabledFromText(std::string_view cell, std::string_view trueText) { return cell == trueText; }

ValidationResult ValidateInput(ViewportRow& fields, const std::vector<ViewportRow>& rows, int row) {
  std::string& name = fields.name;
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());

  const size_t length = CountCharacters(name);
  if (length < kLeastNameLength || length > kMostNameLength) return {false, kViewportNameField, 0};

  const bool lettersOnly = std::all_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return IsAsciiLetter(byte) || IsAsciiDigit(byte) || byte == '_';
  });
  // A leading digit would make "1MFCD = {" in the monitor-setup Lua file, which the simulator cannot load.
  if (!lettersOnly || IsAsciiDigit(static_cast<unsigned char>(name.front()))) {
    return {false, kViewportNameField, kBadNameCharactersText};
  }

  if (!InRange(fields.x, kLeastCoordinate, kMostCoordinate)) return {false, kViewportXField, 0};
  if (!InRange(fields.y, kLeastCoordinate, kMostCoordinate)) return {false, kViewportYField, 0};
  if (!InRange(fields.width, kLeastExtent, kMostExtent)) return {false, kViewportWidthField, 0};
  if (!InRange(fields.height, kLeastExtent, kMostExtent)) return {false, kViewportHeightField, 0};

  std::transform(name.begin(), name.end(), name.begin(),
                 [](char c) { return static_cast<char>(UpperAscii(static_cast<unsigned char>(c))); });

  const int found = FindListRowByName(rows, name);
  if (found != -1 && found != row) return {false, 0, kSameNameText};
  return {true, 0, 0};
}

int ParseLeadingInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && IsAsciiDigit(static_cast<unsigned char>(text[i])); ++i) {
    value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int StepField(std::string_view text, int delta, int least, int most) {
  const long long value = static_cast<long long>(ParseLeadingInt(text)) + (delta < 0 ? 1 : -1);
  return static_cast<int>(std::clamp<long long>(value, least, most));
}

}  // namespace kestrune
