#include "indication/indication.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <new>
#include <ostream>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "indication/name_index.h"

namespace kestrune {

// --- IndicationText ---------------------------------------------------------------------------------------------

IndicationText& IndicationText::operator=(const IndicationText& other) {
  if (this != &other) CopyFrom(other.view());
  return *this;
}

IndicationText& IndicationText::operator=(std::string_view text) {
  CopyFrom(text);
  return *this;
}

void IndicationText::CopyFrom(std::string_view text) {
  // The copy is made before the old text goes, since `text` may be part of it.
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  Release();
  data_ = copy;
  size_ = static_cast<uint32_t>(text.size());
  owned_ = true;
}

void IndicationText::Release() {
  if (owned_) delete[] data_;
  data_ = "";
  size_ = 0;
  owned_ = false;
  hash_ = 0;
}

void IndicationText::Swap(IndicationText& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
  std::swap(owned_, other.owned_);
  std::swap(hash_, other.hash_);
}

std::ostream& operator<<(std::ostream& out, const IndicationText& text) {
  return out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// --- IndicationArena ----------------------------------------------------------------------------------------------

// Bump allocation in a chain of blocks, freed all at once. The arena itself sits at the start of its first block.
class IndicationArena {
 public:
  static IndicationArena* Create(size_t bytes) {
    const size_t header = AlignUp(sizeof(Block)) + AlignUp(sizeof(IndicationArena));
    auto* block = static_cast<Block*>(::operator new(header + bytes));
    block->previous = nullptr;
    auto* arena = new (reinterpret_cast<char*>(block) + AlignUp(sizeof(Block))) IndicationArena;
    arena->last_ = block;
    arena->cursor_ = reinterpret_cast<char*>(block) + header;
    arena->limit_ = reinterpret_cast<char*>(block) + header + bytes;
    arena->blockBytes_ = bytes;
    return arena;
  }

  static void Destroy(IndicationArena* arena) {
    Block* block = arena->last_;
    while (block != nullptr) {
      Block* previous = block->previous;
      ::operator delete(block);
      block = previous;
    }
  }

  // `bytes` at an address aligned for any of the list's structures.
  void* Allocate(size_t bytes) { return AllocateAligned(bytes, kAlignment); }
  template <typename T>
  T* New() {
    static_assert(alignof(T) <= kAlignment);
    return new (Allocate(sizeof(T))) T();
  }
  // `bytes` of text, unaligned.
  char* AllocateText(size_t bytes) { return static_cast<char*>(AllocateAligned(bytes, 1)); }

  // True when the `bytes` at `start` are the last ones allocated and `more` bytes fit right after them.
  bool CanExtend(const char* start, size_t bytes, size_t more) const {
    return start + bytes == cursor_ && static_cast<size_t>(limit_ - cursor_) >= more;
  }
  void Extend(size_t more) { cursor_ += more; }

 private:
  struct Block {
    Block* previous;
  };
  static constexpr size_t kAlignment = alignof(std::max_align_t) < 16 ? alignof(std::max_align_t) : 16;
  static constexpr size_t AlignUp(size_t n, size_t alignment = kAlignment) {
    return (n + alignment - 1) & ~(alignment - 1);
  }

  void* AllocateAligned(size_t bytes, size_t alignment) {
    char* at = AlignedCursor(alignment);
    if (at > limit_ || static_cast<size_t>(limit_ - at) < bytes) {
      AddBlock(bytes + alignment);
      at = AlignedCursor(alignment);
    }
    cursor_ = at + bytes;
    return at;
  }

  char* AlignedCursor(size_t alignment) const {
    const auto address = reinterpret_cast<uintptr_t>(cursor_);
    return cursor_ + (AlignUp(address, alignment) - address);
  }

  // A new block of at least `bytes`, twice the size of the one before, so that growing costs linear time.
  void AddBlock(size_t bytes) {
    blockBytes_ = std::max(bytes, 2 * blockBytes_);
    const size_t header = AlignUp(sizeof(Block));
    auto* block = static_cast<Block*>(::operator new(header + blockBytes_));
    block->previous = last_;
    last_ = block;
    cursor_ = reinterpret_cast<char*>(block) + header;
    limit_ = cursor_ + blockBytes_;
  }

  Block* last_ = nullptr;
  char* cursor_ = nullptr;
  char* limit_ = nullptr;
  size_t blockBytes_ = 0;
};

namespace {

// --- line scanning ------------------------------------------------------------------------------------------------

bool IsTrimSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsTrimSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsTrimSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool IsSeparator(std::string_view line) {
  return line.size() >= 4 && line[0] == '-' && line[1] == '-' && line[2] == '-' && line[3] == '-';
}

bool IsClose(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  return i < line.size() && line[i] == '}';
}

bool IsOpener(std::string_view line) {
  static constexpr std::string_view kOpener = "children are {";
  if (line.size() != kOpener.size()) return false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kOpener[i]) return false;
  }
  return true;
}

#if !defined(__SSE2__)
// Eight bytes at a time in plain integers, where the compiler offers no vector instructions.
uint64_t Load64(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

constexpr uint64_t kEveryByte(uint8_t b) { return 0x0101010101010101ull * b; }

constexpr uint64_t kLow7 = kEveryByte(0x7F);

// Bit 7 of every byte of `word` that is not zero, exactly (no byte borrows from its neighbour).
constexpr uint64_t NonZeroBytes(uint64_t word) { return (((word & kLow7) + kLow7) | word) & kEveryByte(0x80); }

// The eight bit-7 flags of a word as its eight low bits, byte k as bit k.
constexpr uint64_t PackFlags(uint64_t flags) { return ((flags >> 7) * 0x0102040810204080ull) >> 56; }
#endif

// The line feeds and zero bytes of a text, one bit per byte (bit k of word b: byte 64 * b + k), found while the
// text is copied. Reading a whole export this way costs no branch per byte and no mispredicted loop exit per line.
struct LineEndMasks {
  uint64_t* feeds;
  uint64_t* zeros;
};

// Copies the 64 bytes at `from` to `to` and sets the bits of those that are line feeds and of those that are zero.
void CopyBlock(const char* from, char* to, uint64_t& feeds, uint64_t& zeros) {
#if defined(__SSE2__)
  // Sixteen bytes at a time where the compiler offers it (every x86-64 build).
  const __m128i feed = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  feeds = 0;
  zeros = 0;
  for (size_t k = 0; k < 4; ++k) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16 * k), bytes);
    const auto feedMask = static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, feed)));
    const auto zeroMask = static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)));
    feeds |= static_cast<uint64_t>(feedMask) << (16 * k);
    zeros |= static_cast<uint64_t>(zeroMask) << (16 * k);
  }
#else
  std::memcpy(to, from, 64);
  feeds = 0;
  zeros = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (size_t k = 0; k < 8; ++k) {
      const uint64_t word = Load64(from + 8 * k);
      feeds |= PackFlags(NonZeroBytes(word ^ kEveryByte('\n')) ^ kEveryByte(0x80)) << (8 * k);
      zeros |= PackFlags(NonZeroBytes(word) ^ kEveryByte(0x80)) << (8 * k);
    }
  } else {
    for (size_t k = 0; k < 64; ++k) {
      feeds |= uint64_t{from[k] == '\n'} << k;
      zeros |= uint64_t{from[k] == '\0'} << k;
    }
  }
#endif
}

// Copies `length` bytes of `text` to `copy` and fills the masks (length / 64 + 1 words each).
void CopyAndFindLineEnds(const char* text, char* copy, size_t length, LineEndMasks masks) {
  size_t block = 0;
  for (; 64 * block + 64 <= length; ++block) {
    CopyBlock(text + 64 * block, copy + 64 * block, masks.feeds[block], masks.zeros[block]);
  }
  uint64_t feeds = 0;
  uint64_t zeros = 0;
  for (size_t i = 64 * block; i < length; ++i) {
    copy[i] = text[i];
    feeds |= uint64_t{text[i] == '\n'} << (i - 64 * block);
    zeros |= uint64_t{text[i] == '\0'} << (i - 64 * block);
  }
  masks.feeds[block] = feeds;
  masks.zeros[block] = zeros;
}

// --- repeat counts ------------------------------------------------------------------------------------------------

// How often each trimmed name occurred so far in one text: an open-addressing table of views into the text, on
// the stack for the usual few dozen names and moved into the arena when an export has more.
class NameCounts {
 public:
  explicit NameCounts(IndicationArena& arena) : arena_(arena) {}

  // Counts one more occurrence of `name`, whose QuickNameHash is `hash`, and returns the new count (1 the first
  // time).
  uint32_t Add(std::string_view name, uint64_t hash) {
    Entry* entry = Find(slots_, hash & mask_, mask_, name);
    if (entry->name != nullptr) return ++entry->count;
    *entry = {name.data(), static_cast<uint32_t>(name.size()), 1};
    if (++used_ * 2 > mask_ + 1) Grow();
    return 1;
  }

 private:
  struct Entry {
    const char* name;
    uint32_t size;
    uint32_t count;
  };
  static constexpr size_t kInlineSlots = 128;

  static Entry* Find(Entry* slots, size_t start, size_t mask, std::string_view name) {
    for (size_t i = start;; i = (i + 1) & mask) {
      Entry& entry = slots[i];
      if (entry.name == nullptr) return &entry;
      if (SameName({entry.name, entry.size}, name)) return &entry;
    }
  }

  void Grow() {
    const size_t slotCount = 2 * (mask_ + 1);
    auto* slots = static_cast<Entry*>(arena_.Allocate(slotCount * sizeof(Entry)));
    std::fill(slots, slots + slotCount, Entry{nullptr, 0, 0});
    for (size_t i = 0; i <= mask_; ++i) {
      const Entry& entry = slots_[i];
      if (entry.name == nullptr) continue;
      const std::string_view name(entry.name, entry.size);
      *Find(slots, QuickNameHash(name) & (slotCount - 1), slotCount - 1, name) = entry;
    }
    slots_ = slots;
    mask_ = slotCount - 1;
  }

  IndicationArena& arena_;
  Entry inline_[kInlineSlots] = {};
  Entry* slots_ = inline_;
  size_t mask_ = kInlineSlots - 1;
  size_t used_ = 0;
};

// --- the parse ------------------------------------------------------------------------------------------------------

enum class ParseState { Start, AfterSeparator, AfterName, InBody, AfterClose };

// The arena's first block: the copy of the text, and room for the nodes and values of a typical export (an item
// takes at least a separator and a name line); more blocks follow when an export needs them.
size_t FirstBlockBytes(uint32_t length) {
  const size_t items = length / 32 + 4;
  return size_t{length} + 16 + 2 * (length / 64 + 1) * sizeof(uint64_t) + items * (sizeof(IndicationNode) + sizeof(IndicationValue) + 32);
}

class Parser {
 public:
  explicit Parser(IndicationArena& arena) : arena_(arena), counts_(arena) {}

  IndicationNode* First() const { return first_; }

  // One line of the copy (its end byte already zero); false when the line breaks the format.
  bool Line(std::string_view line, bool feedEnded) {
    if (IsSeparator(line)) {
      if (state_ == ParseState::AfterSeparator) return false;  // two separators in a row
      state_ = ParseState::AfterSeparator;
      return true;
    }
    if (IsClose(line)) {
      switch (state_) {
        case ParseState::AfterName:
        case ParseState::AfterClose:
          current_->depthDelta -= 1;
          state_ = ParseState::AfterClose;
          return true;
        case ParseState::InBody:
          state_ = ParseState::AfterClose;
          return true;
        default:
          return false;
      }
    }
    switch (state_) {
      case ParseState::AfterSeparator:
        AddNode(line);
        state_ = ParseState::AfterName;
        return true;
      case ParseState::AfterName:
      case ParseState::InBody:
        if (IsOpener(line)) {
          current_->depthDelta += 1;
        } else {
          AddValueLine(line, feedEnded);
        }
        state_ = ParseState::InBody;
        return true;
      default:
        return false;  // a value or name line before the first separator or after a close
    }
  }

 private:
  void AddNode(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    const uint64_t hash = QuickNameHash(trimmed);
    const uint32_t count = counts_.Add(trimmed, hash);
    auto* node = arena_.New<IndicationNode>();
    if (count == 1) {
      // The name stays where it is in the copy; the byte after it becomes its end. Its hash goes with it, so that
      // the renderers' lookups need not compute it again.
      const_cast<char*>(trimmed.data())[trimmed.size()] = '\0';
      node->name = IndicationText::Borrow(trimmed.data(), static_cast<uint32_t>(trimmed.size()), hash);
    } else {
      node->name = PrefixedName(count, trimmed);
    }
    (current_ == nullptr ? first_ : current_->next) = node;
    current_ = node;
    builtText_ = nullptr;
  }

  // "N." and the name, in the arena.
  IndicationText PrefixedName(uint32_t count, std::string_view name) {
    char digits[10];
    size_t n = 0;
    for (; count != 0; count /= 10) digits[n++] = static_cast<char>('0' + count % 10);
    const size_t size = n + 1 + name.size();
    char* out = arena_.AllocateText(size + 1);
    for (size_t k = 0; k < n; ++k) out[k] = digits[n - 1 - k];
    out[n] = '.';
    std::memcpy(out + n + 1, name.data(), name.size());
    out[size] = '\0';
    return IndicationText::Borrow(out, static_cast<uint32_t>(size));
  }

  void AddValueLine(std::string_view line, bool feedEnded) {
    IndicationNode& node = *current_;
    if (node.value) {
      IndicationValue& value = *node.value;
      value.text = JoinLine(value.text, line);
      value.length = static_cast<uint32_t>(value.text.size());
      if (value.lineCount < UINT16_MAX) ++value.lineCount;
      const uint16_t count = value.lineCount;
      if (feedEnded && count <= 16) value.lineEndMask = static_cast<uint16_t>(value.lineEndMask | (1u << (count - 1)));
    } else if (!line.empty()) {
      auto* value = arena_.New<IndicationValue>();
      value->inArena = true;
      value->text = IndicationText::Borrow(line.data(), static_cast<uint32_t>(line.size()));
      value->length = static_cast<uint32_t>(line.size());
      value->lineCount = 1;
      value->lineEndMask = feedEnded ? 1 : 0;
      node.value.reset(value);
    }
    // A value line right after "children are {" cancels that opener.
    node.depthDelta = 0;
  }

  // The value text with a line feed and `line` appended. Lines that follow each other in the copy are joined where
  // they stand, by turning the zero byte between them back into a line feed; otherwise (an opener line between
  // them) the text is built at the end of the arena, where later lines extend it in place.
  IndicationText JoinLine(const IndicationText& text, std::string_view line) {
    const size_t oldSize = text.size();
    const size_t newSize = oldSize + 1 + line.size();
    char* start = const_cast<char*>(text.data());
    if (builtText_ == nullptr && start + oldSize + 1 == line.data()) {
      start[oldSize] = '\n';
      return IndicationText::Borrow(start, static_cast<uint32_t>(newSize));
    }
    if (builtText_ == start && arena_.CanExtend(start, oldSize + 1, line.size() + 1)) {
      arena_.Extend(line.size() + 1);
    } else {
      char* moved = arena_.AllocateText(newSize + 1);
      std::memcpy(moved, start, oldSize);
      start = moved;
      builtText_ = start;
    }
    start[oldSize] = '\n';
    std::memcpy(start + oldSize + 1, line.data(), line.size());
    start[newSize] = '\0';
    return IndicationText::Borrow(start, static_cast<uint32_t>(newSize));
  }

  IndicationArena& arena_;
  NameCounts counts_;
  IndicationNode* first_ = nullptr;
  IndicationNode* current_ = nullptr;
  // The current value's text when it was built in the arena rather than read in the copy.
  char* builtText_ = nullptr;
  ParseState state_ = ParseState::Start;
};

// Feeds every line of `copy` to the parser, zeroing each line's end byte in `text` and in `copy`; false when a line
// breaks the format. A line ends at a zero byte or at a line feed that is not followed by another one (the first of
// two line feeds stays in the line).
bool ParseLines(Parser& parser, char* text, char* copy, size_t length, LineEndMasks masks) {
  size_t lineStart = 0;
  const size_t blocks = length / 64 + 1;
  for (size_t block = 0; block < blocks; ++block) {
    const uint64_t feeds = masks.feeds[block];
    const uint64_t nextFeeds = block + 1 < blocks ? masks.feeds[block + 1] : 0;
    const uint64_t feedFollows = (feeds >> 1) | (nextFeeds << 63);
    for (uint64_t ends = (feeds & ~feedFollows) | masks.zeros[block]; ends != 0; ends &= ends - 1) {
      const unsigned k = static_cast<unsigned>(std::countr_zero(ends));
      const size_t i = 64 * block + k;
      const bool feedEnded = ((feeds >> k) & 1) != 0;
      text[i] = '\0';
      copy[i] = '\0';
      const std::string_view line(copy + lineStart, i - lineStart);
      lineStart = i + 1;
      if (!parser.Line(line, feedEnded)) return false;
    }
  }
  return true;
}

}  // namespace

void FreeIndicationList(IndicationNode* first) {
  if (first == nullptr) return;
  if (first->arena != nullptr) {
    // Everything of a parsed list is in its arena and owns nothing else: no destructor needs to run.
    IndicationArena::Destroy(first->arena);
    return;
  }
  while (first != nullptr) {
    IndicationNode* next = first->next;
    delete first;
    first = next;
  }
}

IndicationValuePtr NewIndicationValue(std::string_view line) {
  IndicationValuePtr value(new IndicationValue);
  value->text = line;
  value->length = static_cast<uint32_t>(value->text.size());
  value->lineCount = 1;
  value->lineEndMask = 0;
  return value;
}

IndicationValuePtr AppendIndicationValueLine(IndicationValuePtr value, std::string_view line) {
  if (!value) return NewIndicationValue(line);
  std::string joined(value->text.view());
  joined += '\n';
  joined.append(line);
  value->text = joined;
  value->length = static_cast<uint32_t>(value->text.size());
  if (value->lineCount < UINT16_MAX) ++value->lineCount;
  return value;
}

IndicationNode* ParseIndication(char* text, uint32_t length) {
  if (text == nullptr || length == 0) return nullptr;
  IndicationArena* arena = IndicationArena::Create(FirstBlockBytes(length));
  // The list reads its names and values in its own copy of the text, so it never depends on the caller's buffer.
  char* copy = arena->AllocateText(size_t{length} + 1);
  copy[length] = '\0';
  const size_t blocks = size_t{length} / 64 + 1;
  auto* maskWords = static_cast<uint64_t*>(arena->Allocate(2 * blocks * sizeof(uint64_t)));
  const LineEndMasks masks{maskWords, maskWords + blocks};
  CopyAndFindLineEnds(text, copy, length, masks);

  Parser parser(*arena);
  if (!ParseLines(parser, text, copy, length, masks)) {
    IndicationArena::Destroy(arena);
    return nullptr;
  }
  IndicationNode* first = parser.First();
  if (first == nullptr) {
    IndicationArena::Destroy(arena);
    return nullptr;
  }
  first->arena = arena;
  return first;
}

size_t CountIndicationNodes(const IndicationNode* first) {
  size_t n = 0;
  for (; first != nullptr; first = first->next) ++n;
  return n;
}

}  // namespace kestrune
