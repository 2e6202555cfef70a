#include "debugview/debug_export.h"

#include <algorithm>
#include <utility>

namespace kestrune::debugview {
namespace {

std::string CutToWorkingBuffer(const std::string& text) {
  return text.size() > kMaxElementTextBytes ? text.substr(0, kMaxElementTextBytes) : text;
}

}  // namespace

DebugExport BuildDebugExport(const PacketHeader& header, const IndicationNode* first, const uint8_t* data, int length) {
  DebugExport update;
  update.device = header.device;
  update.plane = header.planeId;
  for (const IndicationNode* node = first; node != nullptr && update.elements.size() < kMaxDebugRows;
       node = node->next) {
    DebugElement element;
    element.name = CutToWorkingBuffer(node->name);
    element.depthDelta = node->depthDelta;
    if (node->value) {
      element.hasValue = true;
      element.value = CutToWorkingBuffer(node->value->text);
      element.lineCount = node->value->lineCount;
      element.lineEndMask = node->value->lineEndMask;
    }
    update.elements.push_back(std::move(element));
  }
  if (data != nullptr && length > 0) update.raw.assign(data, data + length);
  return update;
}

bool DebugExportMailbox::Offer(DebugExport update) {
  std::lock_guard lock(mutex_);
  const bool wasEmpty = pending_.empty();
  std::erase_if(pending_, [&update](const DebugExport& waiting) {
    return waiting.device == update.device && waiting.plane == update.plane;
  });
  if (pending_.size() >= kMaxWaitingDisplays) pending_.erase(pending_.begin());
  pending_.push_back(std::move(update));
  return wasEmpty;
}

std::vector<DebugExport> DebugExportMailbox::Take() {
  std::lock_guard lock(mutex_);
  return std::exchange(pending_, {});
}

}  // namespace kestrune::debugview
