#include "simsetup/lua_script_option.h"

#include <utility>

#include "base/ascii_text.h"
#include "simsetup/text_mode.h"

namespace kestrune {

LuaOptionNode* LuaOptionTree::NewNode(std::string_view name, std::string_view value) {
  auto node = std::make_unique<LuaOptionNode>();
  node->name = name;
  node->value = value;
  nodes_.push_back(std::move(node));
  return nodes_.back().get();
}

namespace {

// The last significant thing the parser met.
enum class Last { kStart, kText, kEquals, kComma, kOpen, kClose };

class OptionParser {
 public:
  explicit OptionParser(std::string_view text) : text_(text) {}

  std::optional<LuaOptionTree> Run() {
    for (size_t i = 0; i < text_.size(); ++i) {
      const char c = text_[i];
      if (IsAsciiBlank(c)) continue;
      // After an inner closing brace only its comma may follow; after the outermost one, nothing.
      if (last_ == Last::kClose && (depth_ == 0 || c != ',')) return std::nullopt;
      if (!Step(i)) return std::nullopt;
    }
    if (afterEquals_ || depth_ != 0) return std::nullopt;
    if (last_ != Last::kStart && last_ != Last::kComma && last_ != Last::kClose) return std::nullopt;
    return std::move(tree_);
  }

 private:
  char At(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

  // Handles the character at i (which a string may move past); false when the text cannot be reproduced.
  bool Step(size_t& i) {
    switch (text_[i]) {
      case '\0':
        return false;
      case '"':
        last_ = Last::kText;
        return SkipString(i);
      case '\'':
        return false;  // single-quoted strings are not understood
      case '-':
        last_ = Last::kText;
        return At(i + 1) != '-';  // a comment
      case '[':
        last_ = Last::kText;
        return At(i + 1) != '[' && At(i + 1) != '=';  // a long-bracket string or comment
      case '=':
        return Equals(i);
      case ',':
        return Comma(i);
      case '{':
        return Open(i);
      case '}':
        return Close();
      default:
        last_ = Last::kText;
        return true;
    }
  }

  // Moves i onto the closing quote of the string that starts at i.
  bool SkipString(size_t& i) {
    for (size_t j = i + 1; j < text_.size(); ++j) {
      const char c = text_[j];
      if (c == '"') {
        i = j;
        return true;
      }
      if (c == '\r' || c == '\n' || c == '\0') return false;
      if (c == '\\') {
        const char escaped = At(j + 1);
        if (escaped == '"' || escaped == '\r' || escaped == '\n' || escaped == '\0') return false;
        ++j;
      }
    }
    return false;  // unterminated
  }

  bool Equals(size_t i) {
    if (afterEquals_) return false;
    pendingName_ = TrimAsciiBlanks(text_.substr(nameStart_, i - nameStart_));
    if (pendingName_.empty()) return false;
    valueStart_ = i + 1;
    afterEquals_ = true;
    last_ = Last::kEquals;
    return true;
  }

  bool Comma(size_t i) {
    if (!afterEquals_) {
      // Only the comma after an inner closing brace stands without an entry.
      if (last_ != Last::kClose) return false;
    } else {
      const std::string_view value = TrimAsciiBlanks(text_.substr(valueStart_, i - valueStart_));
      if (value.empty() || !Store(value)) return false;
      afterEquals_ = false;
    }
    nameStart_ = i + 1;
    last_ = Last::kComma;
    return true;
  }

  bool Open(size_t i) {
    if (!afterEquals_) return false;
    if (!TrimAsciiBlanks(text_.substr(valueStart_, i - valueStart_)).empty()) return false;
    if (++depth_ > kMaxLuaTableDepth) return false;
    LuaOptionNode* table = Store({});
    if (table == nullptr) return false;
    current_ = table;
    lastStored_ = nullptr;
    afterEquals_ = false;
    nameStart_ = i + 1;
    last_ = Last::kOpen;
    return true;
  }

  bool Close() {
    // A closing brace directly after a value, an equals sign or another closing brace means an entry without
    // its comma.
    if (last_ != Last::kComma && last_ != Last::kOpen) return false;
    LuaOptionNode* closed = lastStored_ != nullptr ? lastStored_->parent : current_;
    if (closed == nullptr) return false;
    --depth_;
    lastStored_ = closed;
    current_ = closed;
    last_ = Last::kClose;
    return true;
  }

  // Links a new node for the pending name: the root, the next sibling of the last stored node, or the first
  // child of the table just opened.
  LuaOptionNode* Store(std::string_view value) {
    LuaOptionNode* node = nullptr;
    if (tree_.Root() == nullptr) {
      node = tree_.NewNode(pendingName_, value);
      tree_.SetRoot(node);
    } else if (lastStored_ != nullptr) {
      node = tree_.NewNode(pendingName_, value);
      node->parent = lastStored_->parent;
      lastStored_->next = node;
    } else if (current_ != nullptr) {
      node = tree_.NewNode(pendingName_, value);
      node->parent = current_;
      current_->child = node;
    } else {
      return nullptr;
    }
    lastStored_ = node;
    return node;
  }

  std::string_view text_;
  LuaOptionTree tree_;
  Last last_ = Last::kStart;
  size_t nameStart_ = 0;
  size_t valueStart_ = 0;
  std::string_view pendingName_;
  bool afterEquals_ = false;
  int depth_ = 0;
  LuaOptionNode* current_ = nullptr;
  LuaOptionNode* lastStored_ = nullptr;
};

void AppendClosing(std::string& out, int depth) {
  out.append(static_cast<size_t>(depth), '\t');
  out += depth > 0 ? "},\n" : "}\n";
}

// Writes a chain of siblings at `depth`; each table's closing line is written by the last entry of its chain.
void SerializeChain(std::string& out, const LuaOptionNode* node, int depth) {
  for (; node != nullptr; node = node->next) {
    out.append(static_cast<size_t>(depth), '\t');
    out += node->name;
    if (node->IsTable()) {
      out += " = {\n";
    } else {
      out += " = ";
      out += node->value;
      out += ",\n";
    }
    if (node->child != nullptr) {
      SerializeChain(out, node->child, depth + 1);
    } else if (node->IsTable()) {
      AppendClosing(out, depth);
    }
    if (node->next == nullptr && depth > 0) AppendClosing(out, depth - 1);
  }
}

}  // namespace

std::optional<LuaOptionTree> ParseLuaOptions(std::string_view text) { return OptionParser(text).Run(); }

std::string SerializeLuaOptions(const LuaOptionTree& tree) {
  std::string out;
  SerializeChain(out, tree.Root(), 0);
  return out;
}

const LuaOptionNode* FindLuaOption(const LuaOptionNode* start, std::string_view key) {
  std::vector<const LuaOptionNode*> pending;
  if (start != nullptr) pending.push_back(start);
  while (!pending.empty()) {
    const LuaOptionNode* node = pending.back();
    pending.pop_back();
    if (EqualsIgnoreAsciiCase(node->name, key)) return node;
    if (node->next != nullptr) pending.push_back(node->next);
    if (node->child != nullptr) pending.push_back(node->child);
  }
  return nullptr;
}

bool CLuaScriptOption::Read(const std::string& path) {
  tree_.reset();
  if (!CLuaScript::Read(path)) return false;
  tree_ = ParseLuaOptions(RawBytes());
  return tree_.has_value();
}

bool CLuaScriptOption::Write(const std::string& path) {
  const std::string& target = TargetPath(path);
  if (target.empty() || !tree_) return false;
  return Files().WriteFileAtomic(target, LfToCrLf(SerializeLuaOptions(*tree_)));
}

const LuaOptionNode* CLuaScriptOption::Find(std::string_view name1, std::string_view name2,
                                             std::string_view name3) const {
  if (!tree_) return nullptr;
  const LuaOptionNode* node = FindLuaOption(tree_->Root(), name1);
  // A deeper name is looked for only inside the entry found so far, never in a following section.
  for (std::string_view name : {name2, name3}) {
    if (node == nullptr || name.empty()) break;
    node = FindLuaOption(node->child, name);
  }
  return node;
}

std::string CLuaScriptOption::GetValue(std::string_view name1, std::string_view name2,
                                       std::string_view name3) const {
  const LuaOptionNode* node = Find(name1, name2, name3);
  return node != nullptr ? node->value : std::string();
}

namespace {

// A value the writer can put on its entry's line and read back unchanged.
bool IsWritableValue(std::string_view value) {
  if (value.empty() || TrimAsciiBlanks(value) != value) return false;
  if (value.find_first_of("\r\n") != std::string_view::npos) return false;
  std::string probe = "x = ";
  probe += value;
  probe += ",";
  const auto tree = ParseLuaOptions(probe);
  return tree && tree->Root() != nullptr && tree->Root()->next == nullptr && tree->Root()->value == value;
}

}  // namespace

bool CLuaScriptOption::SetValue(std::string_view value, std::string_view name1, std::string_view name2,
                                std::string_view name3) {
  // The tree is this object's own, and this call is not const.
  auto* node = const_cast<LuaOptionNode*>(Find(name1, name2, name3));
  if (node == nullptr || node->IsTable() || !IsWritableValue(value)) return false;
  node->value = value;
  return true;
}

}  // namespace kestrune
