// Config\MonitorSetup\Plintara.Mon.lua: the simulator's monitor setup, rebuilt whole from the installation's
// layout. Every coordinate is relative to the simulator's window and written as a whole number.
#include <algorithm>
#include <array>

#include "base/number_format.h"
#include "base/ascii_text.h"
#include "simsetup/dcs_installation.h"
#include "simsetup/lua_script.h"

namespace kestrune {

CFloatRect SplitMfcdArea(const MonitorLayoutBlock& layout, int half) {
  CFloatRect area = layout.mfcdDesktop;
  const IntPoint centre = area.CenterPoint();
  const bool side = area.Width() > area.Height();
  if (half == 1) {
    (side ? area.right : area.bottom) = static_cast<float>(side ? centre.x : centre.y);
  } else {
    (side ? area.left : area.top) = static_cast<float>(side ? centre.x : centre.y);
  }
  return area;
}

namespace {

constexpr std::array<std::string_view, 21> kLuaKeywords = {
    "and", "break", "do",  "else", "elseif", "end",  "false", "for",   "function", "goto",  "if",
    "in",  "local", "nil", "not",  "or",     "repeat", "return", "then", "true",     "until"};

// A name that can stand on the left of "=" in the file: an identifier that is not a Lua keyword. Anything else
// would make the simulator's monitor setup fail to load, or run text the user never meant as code.
bool IsLuaName(std::string_view name) {
  if (!IsValidViewportName(name)) return false;
  return std::find(kLuaKeywords.begin(), kLuaKeywords.end(), name) == kLuaKeywords.end();
}

std::string Whole(double value) { return FormatFixed(value, 0); }

struct ViewportBlock {
  std::string banner;
  std::string name;
  CFloatRect rect;
  float widthFactor = 1.0f;
  float heightFactor = 1.0f;
};

void AppendBlock(CLuaScript& file, const ViewportBlock& block) {
  const CFloatRect& r = block.rect;
  const float width = (r.right - r.left) * block.widthFactor;
  const float height = (r.bottom - r.top) * block.heightFactor;
  file.AppendLine("");
  file.AppendLine("--/////////////////");
  file.AppendLine("-- " + block.banner);
  file.AppendLine("--/////////////////");
  file.AppendLine("");
  file.AppendLine(block.name + " =");
  file.AppendLine("{");
  file.AppendLine("    x = " + Whole(r.left) + ";");
  file.AppendLine("    y = " + Whole(r.top) + ";");
  file.AppendLine("    width = " + Whole(width) + ";");
  file.AppendLine("    height = " + Whole(height) + ";");
  file.AppendLine("}");
}

void AppendHeader(CLuaScript& file, const CFloatRect& center) {
  const double width = center.Width();
  const double height = center.Height();
  for (std::string_view line : {"_  = function(p) return p; end;", "name = _('Plintara');",
                                "Description = 'One monitor configuration'", "Viewports =", "{", "     Center =",
                                "     {"}) {
    file.AppendLine(std::string(line));
  }
  file.AppendLine("          x = " + Whole(center.left) + ";");
  file.AppendLine("          y = " + Whole(center.top) + ";");
  file.AppendLine("          width = " + Whole(width) + ";");
  file.AppendLine("          height = " + Whole(height) + ";");
  file.AppendLine("          viewDx = 0;");
  file.AppendLine("          viewDy = 0;");
  file.AppendLine("          aspect = " + Whole(width) + "/" + Whole(height) + ";");
  for (std::string_view line : {"     }", "}", "", "UIMainView = Viewports.Center", ""}) {
    file.AppendLine(std::string(line));
  }
}

// Takes the first enabled item of that name out of the working list: its rectangle, moved, or the default.
CFloatRect TakeReplacement(std::vector<CustomViewportItem>& working, std::string_view name,
                           const CFloatRect& fallback, double dx, double dy, int32_t& useDefault) {
  const auto it = std::find_if(working.begin(), working.end(), [&](const CustomViewportItem& item) {
    return item.enabled != 0 && EqualsIgnoreAsciiCase(item.name, name);
  });
  if (it == working.end()) return fallback;
  CFloatRect rect = it->rect;
  rect.OffsetRect(dx, dy);
  working.erase(it);
  useDefault = 0;
  return rect;
}

}  // namespace

bool CDCSInstallation::WriteMonitorSetupLua(const MonitorLayoutBlock& layout) {
  const double dx = -static_cast<double>(TruncateToInt(layout.simulatorDesktop.left));
  const double dy = -static_cast<double>(TruncateToInt(layout.simulatorDesktop.top));
  CFloatRect center = layout.centerDesktop;
  center.OffsetRect(dx, dy);

  CLuaScript file(*files_);
  AppendHeader(file, center);

  CFloatRect half1 = SplitMfcdArea(layout, 1);
  CFloatRect half2 = SplitMfcdArea(layout, 2);
  half1.OffsetRect(dx, dy);
  half2.OffsetRect(dx, dy);

  std::vector<CustomViewportItem> working = monitor.viewports;
  useDefaults = UseDefaultViewports{};
  std::vector<ViewportBlock> blackShark;
  std::vector<ViewportBlock> common;
  if (monitor.options.mfcd1On != 0) {
    const CFloatRect left = TakeReplacement(working, "LEFT_MFCD", half1, dx, dy, useDefaults.leftMfcd);
    common.push_back({"COMMON MFCD-LEFT", "LEFT_MFCD", left});
    blackShark.push_back({"BLACK SHARK - ABRIS", "ABRIS", left, 0.866f, 1.0f});
  }
  if (monitor.options.mfcd2On != 0) {
    const CFloatRect centre = TakeReplacement(working, "CENTER_MFCD", half2, dx, dy, useDefaults.centerMfcd);
    common.push_back({"COMMON MFCD-CENTER", "CENTER_MFCD", centre});
    blackShark.push_back({"BLACK SHARK - Shkval", "Shkval", centre, 1.0f, 0.616f});
    const CFloatRect right = TakeReplacement(working, "RIGHT_MFCD", half2, dx, dy, useDefaults.rightMfcd);
    common.push_back({"COMMON MFCD-RIGHT", "RIGHT_MFCD", right});
  }
  for (const ViewportBlock& block : blackShark) AppendBlock(file, block);
  for (const ViewportBlock& block : common) AppendBlock(file, block);
  for (const CustomViewportItem& item : working) {
    if (item.enabled == 0 || !IsLuaName(item.name)) continue;
    CFloatRect rect = item.rect;
    rect.OffsetRect(dx, dy);
    AppendBlock(file, {"COMMON MFCD-RIGHT", item.name, rect});
  }
  return file.Save(monitorSetupScriptPath);
}

}  // namespace kestrune
