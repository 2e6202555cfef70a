#pragma once
// A file system whose writes all fail, over a real one for reads: shows that a failed save is reported.
#include "simsetup/filesystem.h"

namespace kestrune::testing {

class FailingWriteFileSystem final : public IFileSystem {
 public:
  explicit FailingWriteFileSystem(IFileSystem& inner) : inner_(inner) {}
  std::optional<std::string> ReadWholeFile(const std::string& path) override { return inner_.ReadWholeFile(path); }
  bool WriteFileAtomic(const std::string&, std::string_view) override { return false; }
  bool CopyFileAtomic(const std::string&, const std::string&, bool) override { return false; }
  bool RemoveFile(const std::string&) override { return false; }
  bool FileExists(const std::string& path) override { return inner_.FileExists(path); }
  bool DirectoryExists(const std::string& path) override { return inner_.DirectoryExists(path); }
  bool MakeDirectory(const std::string&) override { return false; }
  std::optional<std::vector<DirectoryEntry>> ListDirectory(const std::string& path) override {
    return inner_.ListDirectory(path);
  }

 private:
  IFileSystem& inner_;
};

// Everything works but the copies that make ".org" backups.
class NoBackupFileSystem final : public IFileSystem {
 public:
  explicit NoBackupFileSystem(IFileSystem& inner) : inner_(inner) {}
  std::optional<std::string> ReadWholeFile(const std::string& path) override { return inner_.ReadWholeFile(path); }
  bool WriteFileAtomic(const std::string& path, std::string_view bytes) override {
    return inner_.WriteFileAtomic(path, bytes);
  }
  bool CopyFileAtomic(const std::string& from, const std::string& to, bool overwrite) override {
    return !to.ends_with(".org") && inner_.CopyFileAtomic(from, to, overwrite);
  }
  bool RemoveFile(const std::string& path) override { return inner_.RemoveFile(path); }
  bool FileExists(const std::string& path) override { return inner_.FileExists(path); }
  bool DirectoryExists(const std::string& path) override { return inner_.DirectoryExists(path); }
  bool MakeDirectory(const std::string& path) override { return inner_.MakeDirectory(path); }
  std::optional<std::vector<DirectoryEntry>> ListDirectory(const std::string& path) override {
    return inner_.ListDirectory(path);
  }

 private:
  IFileSystem& inner_;
};

}  // namespace kestrune::testing
