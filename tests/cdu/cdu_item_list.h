#pragma once
// Builds an item list directly, without the parser (so repeated names keep their exact spelling), for tests and
// the fuzzer.
#include <optional>
#include <string>
#include <utility>

#include "indication/indication.h"

namespace kestrune::testing_cdu {

// Appends an item named `name` (with a value when one is given) to `list`, whose last node is `last`.
inline IndicationNode* AppendCduItem(IndicationList& list, IndicationNode*& last, std::string name,
                                     const std::optional<std::string>& value = std::nullopt) {
  auto* node = new IndicationNode;
  node->name = std::move(name);
  if (value) node->value = NewIndicationValue(*value);
  if (!list) {
    list.reset(node);
  } else {
    last->next = node;
  }
  last = node;
  return node;
}

}  // namespace kestrune::testing_cdu
