#pragma once
// The advanced-options dialog apart from its window: its rows of custom viewports, the checks of a new or changed
// row, the steps of its up-down controls, and the conversion between rows and the CustomViewportItem list of the
// export-settings dialog. Every name that reaches a row is a bare Lua name (it becomes "NAME = {" in the
// monitor-setup Lua file), upper case and unique in the list.
#include <string>
#include <string_view>
#include <vector>

#include "simsetup/monitor_data.h"

namespace kestrune {

// Ids of the dialog's fields, where a refused input puts the focus.
inline constexpr int kViewportNameField = 1011;
inline constexpr int kViewportXField = 1012;
inline constexpr int kViewportYField = 1013;
inline constexpr int kViewportWidthField = 1014;
inline constexpr int kViewportHeightField = 1015;

// String ids of the messages of a refused input.
inline constexpr int kBadNameCharactersText = 226;  // "Only letters, numbers and '_' are supported."
inline constexpr int kSameNameText = 227;           // "The same name exists."

inline constexpr int kLeastCoordinate = -100000;
inline constexpr int kMostCoordinate = 100000;
inline constexpr int kLeastExtent = 1;
inline constexpr int kMostExtent = 100000;
inline constexpr size_t kLeastNameLength = 2;
inline constexpr size_t kMostNameLength = 255;

// One row of the item list, and the dialog's fields.
struct ViewportRow {
  bool enabled = true;
  std::string name;
  int x = 0;
  int y = 0;
  int width = 100;
  int height = 100;
  friend bool operator==(const ViewportRow&, const ViewportRow&) = default;
};

// An item as a row: the rectangle's left, top, width and height, each truncated toward zero.
ViewportRow RowFromItem(const CustomViewportItem& item);
// A row as an item: the name cut to 255 characters; left and top the row's X and Y, right and bottom left + width
// and top + height, added as floats.
CustomViewportItem ItemFromRow(const ViewportRow& row);
std::vector<CustomViewportItem> ItemsFromRows(const std::vector<ViewportRow>& rows);

// The row whose name equals `name` without regard to ASCII letter case; -1 when there is none.
int FindListRowByName(const std::vector<ViewportRow>& rows, std::string_view name);

// The enabled column read back: true only for the exact "TRUE" text of the language in use.
bool EnabledFromText(std::string_view cell, std::string_view trueText);

struct ValidationResult {
  bool accepted = false;
  int focusField = 0;  // the field that gets the focus when refused; 0 for none
  int messageId = 0;   // the message shown when refused; 0 for none
};

// Checks fields that will replace `row` (-1 for a new row) in this order: spaces removed from the name; 2 to 255
// characters; only ASCII letters, digits and '_', and not a digit first (the name must be a Lua name); X and Y in
// -100000 ... 100000, width and height in 1 ... 100000; then upper case, and unique among the other rows. On
// acceptance `fields.name` is the cleaned name. The name is cleaned (spaces removed, and upper case once every
// check before the uniqueness passed) also when a later check refuses it, as the fields then show it.
ValidationResult ValidateInput(ViewportRow& fields, const std::vector<ViewportRow>& rows, int row);

// The number at the start of a field's text: leading blanks, a sign and digits; 0 when it does not start with a
// number. Values beyond the int range give its nearest limit.
int ParseLeadingInt(std::string_view text);
// An up-down step: a negative delta adds 1, any other delta takes 1 away; the result is clamped to least ... most.
int StepField(std::string_view text, int delta, int least, int most);

}  // namespace kestrune
