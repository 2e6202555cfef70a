#pragma once
// Parsed list_indication text: one display export as a singly linked list of named items.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kestrune {

// The value lines of one item, untrimmed, joined by single line feeds.
struct IndicationValue {
  uint32_t kind = 6;
  uint32_t length = 0;       // byte length of text
  uint16_t lineCount = 0;    // number of value lines joined in text, at least 1
  uint16_t lineEndMask = 0;  // bit k: value line k+1 ended with a line feed (lines after the 16th record nothing)
  std::string text;
};

struct IndicationNode {
  std::string name;  // trimmed name line, with the "N." prefix when the name repeats in the same text
  std::unique_ptr<IndicationValue> value;
  int32_t depthDelta = 0;  // +1 per "children are {" of this item, -1 per "}" counted against it
  IndicationNode* next = nullptr;
};

// Frees every node from `first` to the end of the list. Null is allowed.
void FreeIndicationList(IndicationNode* first);

struct IndicationListDeleter {
  void operator()(IndicationNode* first) const { FreeIndicationList(first); }
};
using IndicationList = std::unique_ptr<IndicationNode, IndicationListDeleter>;

// How often each trimmed name occurred in the text being parsed. Keyed by NameHash, but the names themselves are
// compared, so two names whose hashes collide keep separate counts.
class NodeNameCounts {
 public:
  // Counts one more occurrence of `name` and returns the new count (1 the first time).
  uint32_t Add(std::string_view name);
  void Clear() { counts_.clear(); }

 private:
  std::unordered_map<uint64_t, std::vector<std::pair<std::string, uint32_t>>> counts_;
};

// A new node named after the trimmed `line`, prefixed "N." when the name has occurred before (counts updated).
IndicationNode* NewIndicationNode(NodeNameCounts& counts, std::string_view line);
// A new value holding one line: lineCount 1, lineEndMask 0.
std::unique_ptr<IndicationValue> NewIndicationValue(std::string_view line);
// The value with a line feed and `line` appended (a null value gives NewIndicationValue). lineEndMask is kept.
std::unique_ptr<IndicationValue> AppendIndicationValueLine(std::unique_ptr<IndicationValue> value, std::string_view line);

// Parses `length` bytes of list_indication text. Every byte that ends a line is overwritten with a zero byte;
// nothing outside the given length is read or written. Returns the first node, or null when the text holds no item
// or breaks the format. The caller owns the list.
IndicationNode* ParseIndication(char* text, uint32_t length);

// ParseIndication with ownership in a smart pointer.
inline IndicationList ParseIndicationList(char* text, uint32_t length) {
  return IndicationList(ParseIndication(text, length));
}

// Number of nodes from `first` to the end of the list.
size_t CountIndicationNodes(const IndicationNode* first);

}  // namespace kestrune
