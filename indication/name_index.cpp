#include "indication/name_index.h"

namespace kestrune {

NameIndex::NameIndex(std::span<const std::pair<std::string_view, uint32_t>> names) {
  size_t slotCount = 16;
  while (slotCount < 2 * names.size()) slotCount *= 2;
  slots_.assign(slotCount, Slot{});
  mask_ = slotCount - 1;
  for (const auto& [name, number] : names) {
    for (size_t i = QuickNameHash(name) & mask_;; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.number != kNotFound && !SameName(slot.name, name)) continue;
      if (slot.number == kNotFound) slot = {name, number};
      break;
    }
  }
}

}  // namespace kestrune
