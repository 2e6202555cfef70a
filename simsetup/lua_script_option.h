#pragma once
// CLuaScriptOption: reads a Lua file that holds one nested table of named entries, as the simulator's
// options.lua does, lets a caller read and replace the value text of an entry named by up to three names, and
// writes the whole table back in the simulator's own layout (tab indents, a comma after every entry and every
// inner closing brace, CR LF line ends). Entries are never added or removed, so the file keeps its shape.
//
// The parser knows double-quoted strings, "=", ",", "{" and "}", and nothing else of Lua. Text that the writer
// could not reproduce fails the read, so a file is only ever written back when every byte of it is accounted
// for: a last entry without its comma, a comment, an escaped quote, a single-quoted or long-bracket string,
// an entry without a name or value, unbalanced braces or anything after the outermost table.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "simsetup/lua_script.h"

namespace kestrune {

// One entry of the table. A table entry has an empty value; a plain entry never does.
struct LuaOptionNode {
  std::string name;   // as written, brackets and quotes included: ["graphics"]
  std::string value;  // as written, quotes included: false, 1280, "1camera"; empty for a table
  LuaOptionNode* parent = nullptr;
  LuaOptionNode* next = nullptr;
  LuaOptionNode* child = nullptr;

  bool IsTable() const { return value.empty(); }
};

// The parsed entries. Nodes live as long as the tree and never move.
class LuaOptionTree {
 public:
  LuaOptionNode* Root() const { return root_; }
  LuaOptionNode* NewNode(std::string_view name, std::string_view value);
  void SetRoot(LuaOptionNode* root) { root_ = root; }

 private:
  std::vector<std::unique_ptr<LuaOptionNode>> nodes_;
  LuaOptionNode* root_ = nullptr;
};

// Tables nested deeper than this fail the parse; options.lua goes four levels deep.
inline constexpr int kMaxLuaTableDepth = 100;

// The entries of `text`, or nothing when the text is not in a form that SerializeLuaOptions reproduces.
std::optional<LuaOptionTree> ParseLuaOptions(std::string_view text);

// The tree in the simulator's layout, with LF line ends.
std::string SerializeLuaOptions(const LuaOptionTree& tree);

// The first node named `key` (A-Z compared without regard to case) in pre-order from `start`: the node, its
// children's subtrees, then its following siblings with theirs. Null when there is none.
const LuaOptionNode* FindLuaOption(const LuaOptionNode* start, std::string_view key);

class CLuaScriptOption : public CLuaScript {
 public:
  explicit CLuaScriptOption(IFileSystem& files) : CLuaScript(files) {}

  // Drops the tree, reads the file raw and parses it. False when the file cannot be read or parsed.
  bool Read(const std::string& path) override;
  // Writes the tree to `path`, or to the stored path when it is empty. False, and nothing written, when no
  // read has succeeded or the write fails.
  bool Write(const std::string& path) override;

  // Name 1 is searched in the whole tree, name 2 among the entries inside the entry found for name 1, name 3
  // inside the one found for name 2; an empty name ends the walk. The value text of the entry found, or empty
  // when a name is missing.
  std::string GetValue(std::string_view name1, std::string_view name2 = {}, std::string_view name3 = {}) const;
  // Replaces the value text of the entry found as GetValue finds it. False, and nothing changed, when a name is
  // missing, the entry is a table, or the value is not one plain value text on one line that the file can hold
  // (strings must carry their double quotes).
  bool SetValue(std::string_view value, std::string_view name1, std::string_view name2 = {},
                std::string_view name3 = {});

  const LuaOptionNode* Root() const { return tree_ ? tree_->Root() : nullptr; }

 private:
  const LuaOptionNode* Find(std::string_view name1, std::string_view name2, std::string_view name3) const;

  std::optional<LuaOptionTree> tree_;
};

}  // namespace kestrune
