#pragma once
// The file-system seam of the simulator-setup code. Every read and write of a simulator file goes through
// IFileSystem, so the same logic runs over Win32 in the program and over temporary folders in the native tests.
//
// Paths are UTF-8 and use "\" between folders, as the installation paths do; an implementation for another
// platform maps the separator. Files are bytes: nothing here converts line ends or code pages.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

struct DirectoryEntry {
  std::string name;  // the entry's own name, without its folder
  bool isDirectory = false;
};

class IFileSystem {
 public:
  // Larger files are refused by ReadWholeFile; no simulator file the program edits comes near it.
  static constexpr uint64_t kMaxReadBytes = 64ull * 1024 * 1024;

  virtual ~IFileSystem() = default;

  // The whole file as bytes. Nothing when it cannot be opened or read, or is larger than kMaxReadBytes.
  virtual std::optional<std::string> ReadWholeFile(const std::string& path) = 0;

  // Writes the bytes to a new temporary file in the same folder, flushes it and renames it over `path`.
  // False when any step fails; the old file is then whole and no temporary file is left.
  virtual bool WriteFileAtomic(const std::string& path, std::string_view bytes) = 0;

  // Copies `from` to `to` through a temporary file in the folder of `to` and a rename. With overwrite false an
  // existing `to` is kept and the copy fails.
  virtual bool CopyFileAtomic(const std::string& from, const std::string& to, bool overwrite) = 0;

  virtual bool RemoveFile(const std::string& path) = 0;

  // True for an existing file (not a folder).
  virtual bool FileExists(const std::string& path) = 0;
  // True for an existing folder.
  virtual bool DirectoryExists(const std::string& path) = 0;

  // Makes one folder whose parent exists. True when it was made or already is a folder.
  virtual bool MakeDirectory(const std::string& path) = 0;

  // The entries of a folder, without "." and "..", in no particular order. Nothing when it cannot be listed.
  virtual std::optional<std::vector<DirectoryEntry>> ListDirectory(const std::string& path) = 0;
};

// folder + "\" + name; a folder that already ends in a separator gets none added.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace kestrune
