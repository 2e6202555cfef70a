#include "simsetup/lua_script.h"

#include <iterator>

#include "base/ascii_text.h"
#include "simsetup/text_mode.h"

namespace kestrune {

namespace {

bool IsRemoved(char c) { return c == ' ' || c == '[' || c == ']' || c == '\'' || c == '\\' || c == '/'; }

}  // namespace

std::string NormalizeLuaLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (IsRemoved(c)) continue;
    out.push_back(ToLowerAscii(c));
  }
  return std::string(TrimAsciiBlanks(out));
}

std::list<std::string> SplitLuaLines(std::string_view bytes) {
  const std::string text = CrLfToLf(bytes);
  std::string_view rest(text);
  // The mark is dropped only when the first read brings more than the mark itself.
  if (rest.size() > 3 && rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  std::list<std::string> lines;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
      lines.emplace_back(rest);
      break;
    }
    lines.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end + 1);
  }
  return lines;
}

bool CLuaScript::Load(const std::string& path) {
  path_ = path;
  Clear();
  const auto bytes = files_.ReadWholeFile(path);
  if (!bytes) return false;
  lines_ = SplitLuaLines(*bytes);
  return true;
}

bool CLuaScript::Save(const std::string& path) {
  const std::string& target = TargetPath(path);
  if (target.empty()) return false;
  std::string bytes;
  for (const std::string& line : lines_) {
    bytes += line;
    bytes += '\n';
  }
  return files_.WriteFileAtomic(target, bytes);
}

bool CLuaScript::Read(const std::string& path) {
  path_ = path;
  Clear();
  auto bytes = files_.ReadWholeFile(path);
  if (!bytes) return false;
  raw_ = std::move(*bytes);
  return true;
}

bool CLuaScript::Write(const std::string& path) {
  const std::string& target = TargetPath(path);
  if (target.empty() || !raw_) return false;
  return files_.WriteFileAtomic(target, LfToCrLf(*raw_));
}

namespace {

bool Matches(const std::string& line, const std::string& normalizedKey, LineMatch mode) {
  // Normalising never lengthens a text, so a shorter line cannot match.
  if (line.size() < normalizedKey.size()) return false;
  const std::string normalized = NormalizeLuaLine(line);
  if (mode == LineMatch::kEqual) return normalized == normalizedKey;
  return normalized.compare(0, normalizedKey.size(), normalizedKey) == 0;
}

}  // namespace

bool CLuaScript::FindLine(std::string_view key, bool erase) {
  const std::string normalizedKey = NormalizeLuaLine(key);
  for (auto it = lines_.begin(); it != lines_.end(); ++it) {
    if (!Matches(*it, normalizedKey, LineMatch::kEqual)) continue;
    if (erase) lines_.erase(it);
    return true;
  }
  return false;
}

std::string* CLuaScript::FindLineMatch(std::string_view key, LineMatch mode) {
  const std::string normalizedKey = NormalizeLuaLine(key);
  for (std::string& line : lines_) {
    if (Matches(line, normalizedKey, mode)) return &line;
  }
  return nullptr;
}

std::optional<CLuaScript::FoundLine> CLuaScript::FindLineFrom(size_t start, std::string_view key) {
  const std::string normalizedKey = NormalizeLuaLine(key);
  size_t index = 0;
  for (std::string& line : lines_) {
    if (index >= start && line.size() >= normalizedKey.size() &&
        NormalizeLuaLine(line).find(normalizedKey) != std::string::npos) {
      return FoundLine{index, &line};
    }
    ++index;
  }
  return std::nullopt;
}

void CLuaScript::InsertLineFront(std::string line) { lines_.push_front(std::move(line)); }

void CLuaScript::AppendLine(std::string line) { lines_.push_back(std::move(line)); }

void CLuaScript::EraseLineAt(size_t index) {
  if (index >= lines_.size()) return;
  lines_.erase(std::next(lines_.begin(), static_cast<std::ptrdiff_t>(index)));
}

std::string* CLuaScript::GetLineAt(size_t index) {
  if (index >= lines_.size()) return nullptr;
  return &*std::next(lines_.begin(), static_cast<std::ptrdiff_t>(index));
}

void CLuaScript::Clear() {
  lines_.clear();
  raw_.reset();
}

}  // namespace kestrune
