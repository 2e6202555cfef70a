#include "indication/indication.h"

#include "indication/name_hash.h"
#include "base/number_format.h"

namespace kestrune {
namespace {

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
  size_t i = line.find_first_not_of(' ');
  return i != std::string_view::npos && line[i] == '}';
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

enum class ParseState { Start, AfterSeparator, AfterName, InBody, AfterClose };

void AddValueLine(IndicationNode& node, std::string_view line, bool feedEnded) {
  if (node.value) {
    node.value = AppendIndicationValueLine(std::move(node.value), line);
    uint16_t count = node.value->lineCount;
    if (feedEnded && count <= 16) node.value->lineEndMask = static_cast<uint16_t>(node.value->lineEndMask | (1u << (count - 1)));
  } else if (!line.empty()) {
    node.value = NewIndicationValue(line);
    node.value->lineEndMask = feedEnded ? 1 : 0;
  }
  // A value line right after "children are {" cancels that opener.
  node.depthDelta = 0;
}

}  // namespace

uint32_t NodeNameCounts::Add(std::string_view name) {
  uint64_t key = NameHash(name.data(), static_cast<uint16_t>(name.size()));
  auto& bucket = counts_[key];
  for (auto& [known, count] : bucket) {
    if (known == name) return ++count;
  }
  bucket.emplace_back(std::string(name), 1);
  return 1;
}

void FreeIndicationList(IndicationNode* first) {
  while (first != nullptr) {
    IndicationNode* next = first->next;
    delete first;
    first = next;
  }
}

IndicationNode* NewIndicationNode(NodeNameCounts& counts, std::string_view line) {
  std::string_view trimmed = Trim(line);
  auto* node = new IndicationNode;
  uint32_t count = counts.Add(trimmed);
  if (count > 1) {
    node->name = FormatInt(count);
    node->name += '.';
  }
  node->name.append(trimmed);
  return node;
}

std::unique_ptr<IndicationValue> NewIndicationValue(std::string_view line) {
  auto value = std::make_unique<IndicationValue>();
  value->text.assign(line);
  value->length = static_cast<uint32_t>(value->text.size());
  value->lineCount = 1;
  value->lineEndMask = 0;
  return value;
}

std::unique_ptr<IndicationValue> AppendIndicationValueLine(std::unique_ptr<IndicationValue> value,
                                                           std::string_view line) {
  if (!value) return NewIndicationValue(line);
  value->text += '\n';
  value->text.append(line);
  value->length = static_cast<uint32_t>(value->text.size());
  if (value->lineCount < UINT16_MAX) ++value->lineCount;
  return value;
}

IndicationNode* ParseIndication(char* text, uint32_t length) {
  if (text == nullptr || length == 0) return nullptr;
  NodeNameCounts counts;
  IndicationList list;
  IndicationNode* current = nullptr;
  ParseState state = ParseState::Start;

  size_t lineStart = 0;
  for (size_t i = 0; i < length; ++i) {
    char c = text[i];
    bool feedEnds = c == '\n' && !(i + 1 < length && text[i + 1] == '\n');
    if (c != '\0' && !feedEnds) continue;

    text[i] = '\0';
    std::string_view line(text + lineStart, i - lineStart);
    lineStart = i + 1;
    bool feedEnded = c == '\n';

    if (IsSeparator(line)) {
      if (state == ParseState::Start || state == ParseState::AfterName || state == ParseState::InBody ||
          state == ParseState::AfterClose) {
        state = ParseState::AfterSeparator;
        continue;
      }
      return nullptr;  // two separators in a row; `list` frees what was made
    }
    if (IsClose(line)) {
      switch (state) {
        case ParseState::AfterName:
        case ParseState::AfterClose:
          current->depthDelta -= 1;
          state = ParseState::AfterClose;
          continue;
        case ParseState::InBody:
          state = ParseState::AfterClose;
          continue;
        default:
          return nullptr;
      }
    }
    switch (state) {
      case ParseState::AfterSeparator: {
        IndicationNode* node = NewIndicationNode(counts, line);
        if (current == nullptr) {
          list.reset(node);
        } else {
          current->next = node;
        }
        current = node;
        state = ParseState::AfterName;
        break;
      }
      case ParseState::AfterName:
      case ParseState::InBody:
        if (IsOpener(line)) {
          current->depthDelta += 1;
        } else {
          AddValueLine(*current, line, feedEnded);
        }
        state = ParseState::InBody;
        break;
      default:
        return nullptr;  // a value or name line before the first separator or after a close
    }
  }
  return list.release();
}

size_t CountIndicationNodes(const IndicationNode* first) {
  size_t n = 0;
  for (; first != nullptr; first = first->next) ++n;
  return n;
}

}  // namespace kestrune
