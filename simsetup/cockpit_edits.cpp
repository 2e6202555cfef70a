// The two cockpit scripts in the installation folder that follow the user's export settings: the F/A-18C's
// MDI_right_init.lua (the right display on the RIGHT_MFCD viewport or not) and the dedicated_viewport table of
// ViewportHandling.lua (the kneeboard's place).
#include <algorithm>

#include "base/ascii_text.h"
#include "simsetup/dcs_installation.h"
#include "simsetup/lua_script.h"
#include "simsetup/sim_folders.h"

namespace kestrune {
namespace {

constexpr std::string_view kActiveLoading = "dofile(LockOn_Options.common_script_path..\"ViewportHandling.lua\")";
constexpr std::string_view kCommentedLoading = "--dofile(LockOn_Options.common_script_path..\"ViewportHandling.lua\")";
constexpr std::string_view kActiveAssignment = "try_find_assigned_viewport(\"RIGHT_MFCD\")";
constexpr std::string_view kCommentedAssignment = "--try_find_assigned_viewport(\"RIGHT_MFCD\")";

constexpr std::string_view kFunctionHeader = "functionupdate_screenspace_diplacement";
constexpr std::string_view kTableKey = "dedicated_viewport";

// Removes the "--" that follows the line's leading white space; false when the line does not go on with it.
bool Uncomment(std::string& line) {
  size_t start = 0;
  while (start < line.size() && IsAsciiBlank(line[start])) ++start;
  if (line.compare(start, 2, "--") != 0) return false;
  line.erase(start, 2);
  return true;
}

size_t FindIgnoringCase(std::string_view text, std::string_view key) {
  if (key.size() > text.size()) return std::string_view::npos;
  for (size_t i = 0; i + key.size() <= text.size(); ++i) {
    if (EqualsIgnoreAsciiCase(text.substr(i, key.size()), key)) return i;
  }
  return std::string_view::npos;
}

// An optional minus sign and one to nine digits: what IntToString writes for a place on the desktop.
bool IsWholeNumberText(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

FileEdit CDCSInstallation::UpdateMdiRightInit() {
  CLuaScript script(*files_);
  if (!script.Load(MdiRightInitPath())) return FileEdit::kNotFound;
  const bool rightMfcd = std::any_of(monitor.viewports.begin(), monitor.viewports.end(), [](const CustomViewportItem& item) {
    return item.enabled != 0 && EqualsIgnoreAsciiCase(item.name, "RIGHT_MFCD");
  });
  if (rightMfcd) {
    std::string* loading = script.FindLineMatch(kCommentedLoading, LineMatch::kEqual);
    std::string* assignment = script.FindLineMatch(kCommentedAssignment, LineMatch::kEqual);
    if (loading == nullptr || assignment == nullptr) return FileEdit::kUnchanged;
    std::string newLoading = *loading;
    std::string newAssignment = *assignment;
    if (!Uncomment(newLoading) || !Uncomment(newAssignment)) return FileEdit::kUnchanged;
    *loading = std::move(newLoading);
    *assignment = std::move(newAssignment);
  } else {
    std::string* loading = script.FindLineMatch(kActiveLoading, LineMatch::kEqual);
    std::string* assignment = script.FindLineMatch(kActiveAssignment, LineMatch::kEqual);
    if (loading == nullptr || assignment == nullptr) return FileEdit::kUnchanged;
    loading->insert(0, "--");
    assignment->insert(0, "--");
  }
  return script.Save(std::string()) ? FileEdit::kSaved : FileEdit::kWriteFailed;
}

bool CDCSInstallation::AccessViewportTable(std::vector<std::string>& values, int mode) {
  if (mode == 1 && (values.size() != 4 || !std::all_of(values.begin(), values.end(), [](const std::string& value) {
                      return IsWholeNumberText(value);
                    }))) {
    return false;
  }
  CLuaScript script(*files_);
  if (!script.Load(ViewportHandlingPath())) return false;
  const auto header = script.FindLineFrom(0, kFunctionHeader);
  if (!header) return false;
  const auto nextFunction = script.FindLineFrom(header->index + 1, "function");
  const auto table = script.FindLineFrom(header->index + 1, kTableKey);
  if (!table) return false;
  if (nextFunction && nextFunction->index < table->index) return false;  // the table is not in this function

  // The table's text runs from its key to the first closing brace, over as many lines as it takes.
  const size_t keyAt = FindIgnoringCase(*table->line, kTableKey);
  if (keyAt == std::string::npos) return false;
  std::string text = table->line->substr(keyAt);
  size_t lastLine = table->index;
  while (text.find('}') == std::string::npos && lastLine + 1 < script.GetLineCount()) {
    ++lastLine;
    text += *script.GetLineAt(lastLine);
  }
  std::string compact;
  std::copy_if(text.begin(), text.end(), std::back_inserter(compact),
               [](char c) { return c != '\t' && c != '\r' && c != '\n' && c != ' '; });
  const size_t open = compact.find('{');
  const size_t close = compact.find('}');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  const std::string inner = compact.substr(open + 1, close - open - 1);
  if (inner.size() <= 6 || inner.size() >= 256) return false;

  std::vector<std::string> pieces;
  for (size_t start = 0; start <= inner.size() && pieces.size() < 4;) {
    const size_t comma = std::min(inner.find(',', start), inner.size());
    if (comma > start) pieces.push_back(inner.substr(start, comma - start));
    start = comma + 1;
  }
  if (pieces.size() < 4) return false;
  if (mode == 0) {
    values = std::move(pieces);
    return true;
  }

  // Only the text from the key to the closing brace is replaced: what stands before the key on its line and
  // after the brace on the table's last line stays.
  const std::string& closingLine = *script.GetLineAt(lastLine);
  const size_t closingFrom = lastLine == table->index ? keyAt : 0;
  const std::string tail = closingLine.substr(closingLine.find('}', closingFrom) + 1);
  std::string replaced = table->line->substr(0, keyAt);
  replaced += std::string(kTableKey) + " = { " + values[0] + ", " + values[1] + ", " + values[2] + ", " +
              values[3] + "}" + tail;
  // Continuation lines go from the highest index down, so each erase leaves the others' indexes as they were.
  for (size_t index = lastLine; index > table->index; --index) script.EraseLineAt(index);
  *table->line = std::move(replaced);
  return script.Save(std::string());
}

std::vector<std::string> CDCSInstallation::KneeboardViewportValues() const {
  const CFloatRect& area = monitor.layout.simulatorDesktop;
  CFloatRect knee = monitor.options.kneeboardDesktop;
  knee.OffsetRect(-static_cast<double>(TruncateToInt(area.left)), -static_cast<double>(TruncateToInt(area.top)));
  return {IntToString(TruncateToInt(knee.left)), IntToString(TruncateToInt(knee.top)),
          IntToString(TruncateToInt(knee.right - knee.left)), IntToString(TruncateToInt(knee.bottom - knee.top))};
}

}  // namespace kestrune
