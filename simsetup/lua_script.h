#pragma once
// CLuaScript: the small editor for the simulator's Lua files. It holds a file either as a list of 8-bit lines
// (Load / Save), found by a forgiving comparison, or as one raw byte buffer (Read / Write) that CLuaScriptOption
// parses. Lines are bytes in whatever encoding the file uses; nothing converts them.
//
// Saves go through IFileSystem::WriteFileAtomic: a failed save reports false and leaves the old file whole.
#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <string_view>

#include "simsetup/filesystem.h"

namespace kestrune {

// The form in which lines and keys are compared: letters A-Z lowered; every blank, "[", "]", "'", "\" and "/"
// removed; then tabs, CR, LF, vertical tabs and form feeds trimmed at both ends.
std::string NormalizeLuaLine(std::string_view text);

// Splits file bytes into lines as Load reads them: CR LF read as LF, a leading UTF-8 byte-order mark dropped when
// more bytes follow it, each LF ending a line, and a last unended line kept when it is not empty.
std::list<std::string> SplitLuaLines(std::string_view bytes);

enum class LineMatch {
  kEqual,   // the normalised line equals the normalised key
  kPrefix,  // the normalised line begins with the normalised key
};

class CLuaScript {
 public:
  // A found line: its index in the list and the stored line itself, which the caller may change in place.
  struct FoundLine {
    size_t index = 0;
    std::string* line = nullptr;
  };

  explicit CLuaScript(IFileSystem& files) : files_(files) {}
  virtual ~CLuaScript() = default;
  CLuaScript(const CLuaScript&) = delete;
  CLuaScript& operator=(const CLuaScript&) = delete;

  // Stores the path, clears, and reads the file into the line list. False when it cannot be read.
  virtual bool Load(const std::string& path);
  // Writes every line followed by one LF, to `path` or, when it is empty, to the stored path. False when the
  // file could not be written; the old file is then unchanged.
  virtual bool Save(const std::string& path);
  // Stores the path, clears, and reads the whole file into the raw buffer. False when it cannot be read.
  virtual bool Read(const std::string& path);
  // Writes the raw buffer with LF written as CR LF. False, and nothing written, when there is no raw buffer or
  // the write fails.
  virtual bool Write(const std::string& path);

  // True when a line equals the key (normalised); with erase set, that line is removed.
  bool FindLine(std::string_view key, bool erase);
  // The first line that matches the key in the given way, or null.
  std::string* FindLineMatch(std::string_view key, LineMatch mode);
  // The first line at or after `start` whose normalised form contains the normalised key; nothing when none does.
  std::optional<FoundLine> FindLineFrom(size_t start, std::string_view key);

  // Lines are taken as they are: "%" has no meaning here, numbers are formatted by the caller.
  void InsertLineFront(std::string line);
  void AppendLine(std::string line);
  // Removes the line at index; nothing past the end.
  void EraseLineAt(size_t index);
  // The stored line at index, or null past the end. It stays valid while other lines are inserted or erased.
  std::string* GetLineAt(size_t index);
  size_t GetLineCount() const { return lines_.size(); }

  // Empties the line list and drops the raw buffer.
  void Clear();

  const std::string& GetPath() const { return path_; }
  bool HasRawBuffer() const { return raw_.has_value(); }
  std::string_view RawBytes() const { return raw_ ? std::string_view(*raw_) : std::string_view(); }

 protected:
  IFileSystem& Files() { return files_; }
  // The path argument, or the stored path when it is empty.
  const std::string& TargetPath(const std::string& path) const { return path.empty() ? path_ : path; }

 private:
  IFileSystem& files_;
  std::string path_;
  std::list<std::string> lines_;
  std::optional<std::string> raw_;
};

}  // namespace kestrune
