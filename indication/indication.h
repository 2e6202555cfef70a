#pragma once
// Parsed list_indication text: one display export as a singly linked list of named items.
//
// A parse makes one allocation for the whole list, an arena: it starts with a copy of the export text, in which
// names and values are read where they stand, and holds every node and value after it. The list is freed whole
// through its first node, and it never points into the caller's buffer. Lists built by hand (tests, tools) are
// made with new and own their texts instead.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "indication/name_index.h"

namespace kestrune {

// The text of a name or a value, always followed by a zero byte (so c_str() is safe). A parsed list borrows it from
// its arena, which lives as long as the list; assigning a text makes an owned copy.
class IndicationText {
 public:
  IndicationText() = default;
  explicit IndicationText(std::string_view text) { CopyFrom(text); }
  IndicationText(const IndicationText& other) { *this = other; }
  IndicationText(IndicationText&& other) noexcept { Swap(other); }
  ~IndicationText() { Release(); }
  IndicationText& operator=(const IndicationText& other);
  IndicationText& operator=(IndicationText&& other) noexcept {
    Swap(other);
    return *this;
  }
  IndicationText& operator=(std::string_view text);

  // A text that is not copied: `zeroEnded[size]` must be a zero byte, and the bytes must outlive the text.
  // `hash`, when not 0, is QuickNameHash of the text, which the parser has already computed for every name.
  static IndicationText Borrow(const char* zeroEnded, uint32_t size, uint64_t hash = 0) {
    IndicationText text;
    text.data_ = zeroEnded;
    text.size_ = size;
    text.hash_ = hash;
    return text;
  }

  // QuickNameHash of the text: the one the parser kept, or computed now.
  uint64_t NameHash() const { return hash_ != 0 ? hash_ : QuickNameHash(view()); }

  const char* data() const { return data_; }
  const char* c_str() const { return data_; }
  size_t size() const { return size_; }
  size_t length() const { return size_; }
  bool empty() const { return size_ == 0; }
  char operator[](size_t i) const { return data_[i]; }
  const char* begin() const { return data_; }
  const char* end() const { return data_ + size_; }
  std::string_view view() const { return {data_, size_}; }
  operator std::string_view() const { return view(); }
  // A copy, for code that keeps names as strings; hot paths read view() instead.
  operator std::string() const { return std::string(view()); }
  bool starts_with(std::string_view prefix) const { return view().starts_with(prefix); }
  bool ends_with(std::string_view suffix) const { return view().ends_with(suffix); }
  size_t find(std::string_view what, size_t from = 0) const { return view().find(what, from); }
  size_t find(char what, size_t from = 0) const { return view().find(what, from); }

  friend bool operator==(const IndicationText& a, const IndicationText& b) { return a.view() == b.view(); }
  friend bool operator==(const IndicationText& a, std::string_view b) { return a.view() == b; }
  friend std::string operator+(std::string_view a, const IndicationText& b) {
    std::string joined(a);
    joined.append(b.view());
    return joined;
  }
  friend std::string operator+(const IndicationText& a, std::string_view b) {
    std::string joined(a.view());
    joined.append(b);
    return joined;
  }
  friend std::ostream& operator<<(std::ostream& out, const IndicationText& text);

 private:
  void CopyFrom(std::string_view text);
  void Release();
  void Swap(IndicationText& other) noexcept;

  const char* data_ = "";
  uint32_t size_ = 0;
  bool owned_ = false;
  uint64_t hash_ = 0;  // 0: not kept
};

// The value lines of one item, untrimmed, joined by single line feeds.
struct IndicationValue {
  uint32_t kind = 6;
  uint32_t length = 0;       // byte length of text
  uint16_t lineCount = 0;    // number of value lines joined in text, at least 1
  uint16_t lineEndMask = 0;  // bit k: value line k+1 ended with a line feed (lines after the 16th record nothing)
  IndicationText text;
  bool inArena = false;  // made by the parser: freed with its list's arena, never on its own
};

// Deletes a value made on the heap; a value in a parsed list's arena goes with the arena.
struct IndicationValueDeleter {
  void operator()(IndicationValue* value) const {
    if (value != nullptr && !value->inArena) delete value;
  }
};
using IndicationValuePtr = std::unique_ptr<IndicationValue, IndicationValueDeleter>;

class IndicationArena;

struct IndicationNode {
  IndicationText name;  // trimmed name line, with the "N." prefix when the name repeats in the same text
  IndicationValuePtr value;
  int32_t depthDelta = 0;  // +1 per "children are {" of this item, -1 per "}" counted against it
  IndicationNode* next = nullptr;
  // Set on the first node of a parsed list: the arena that holds every node of the list, freed whole without running
  // the nodes' destructors (so a parsed node is given no owned text or heap value). Null for nodes made with new,
  // which are deleted one by one.
  IndicationArena* arena = nullptr;
};

// Frees every node from `first` to the end of the list. Null is allowed.
void FreeIndicationList(IndicationNode* first);

struct IndicationListDeleter {
  void operator()(IndicationNode* first) const { FreeIndicationList(first); }
};
using IndicationList = std::unique_ptr<IndicationNode, IndicationListDeleter>;

// A new value on the heap holding one line: lineCount 1, lineEndMask 0.
IndicationValuePtr NewIndicationValue(std::string_view line);
// The value with a line feed and `line` appended (a null value gives NewIndicationValue). lineEndMask is kept.
IndicationValuePtr AppendIndicationValueLine(IndicationValuePtr value, std::string_view line);

// Parses `length` bytes of list_indication text. Every byte that ends a line is overwritten with a zero byte;
// nothing outside the given length is read or written. Returns the first node, or null when the text holds no item
// or breaks the format. The caller owns the list, which keeps its own copy of every name and value.
IndicationNode* ParseIndication(char* text, uint32_t length);

// ParseIndication with ownership in a smart pointer.
inline IndicationList ParseIndicationList(char* text, uint32_t length) {
  return IndicationList(ParseIndication(text, length));
}

// Number of nodes from `first` to the end of the list.
size_t CountIndicationNodes(const IndicationNode* first);

}  // namespace kestrune
