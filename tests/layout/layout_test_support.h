#pragma once
// Synthetic monitor lists and a picture of them in a window of a given size, for the geometry tests.
#include <initializer_list>
#include <vector>

#include "layout/layout_canvas.h"
#include "layout/monitor_picture.h"

namespace kestrune::testing {

inline MonitorRecord Monitor(int left, int top, int right, int bottom, bool primary = false) {
  MonitorRecord record;
  record.monitor = {left, top, right, bottom};
  record.workArea = record.monitor;
  record.primary = primary ? 1 : 0;
  record.flags = primary ? 1u : 0u;
  return record;
}

// A picture of the monitors in a window created width x height, drawn once.
inline MonitorPicture Picture(std::vector<MonitorRecord> monitors, int width, int height) {
  MonitorPicture picture(std::move(monitors));
  CFloatRect window;
  window.SetRect(0, 0, width, height);
  picture.SetCreatedRect(window);
  picture.Layout();
  return picture;
}

// A desktop rectangle in canvas coordinates of the picture.
inline CFloatRect ToCanvas(const MonitorPicture& picture, double left, double top, double right, double bottom) {
  CFloatRect rect;
  rect.SetRect(left, top, right, bottom);
  picture.MonitorToClient(rect);
  return rect;
}

// The client point of a desktop point.
inline IntPoint ClientPointOf(const MonitorPicture& picture, double x, double y) {
  const CFloatRect canvas = ToCanvas(picture, x, y, x, y);
  return {TruncateToInt(canvas.left + kPictureMargin), TruncateToInt(canvas.top + kPictureMargin)};
}

// The whole-pixel centre of a region, where a user would press it.
inline IntPoint CentreOf(const LayoutCanvas& canvas, int region) {
  const CFloatRect rect = canvas.GetRegionRect(region);
  return {TruncateToInt((rect.left + rect.right) / 2.0), TruncateToInt((rect.top + rect.bottom) / 2.0)};
}

}  // namespace kestrune::testing
