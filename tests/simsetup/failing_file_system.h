#pragma once
// File systems over a real one whose writes fail, all of them or those to one kind of path: they show that a
// failed save is reported and what depends on it is skipped.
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

// Writes to paths that end with `failing` fail; everything else goes to the real file system.
class FailOneFile final : public IFileSystem {
 public:
  explicit FailOneFile(IFileSystem& inner) : inner_(inner) {}
  std::string failing = "<none>";
  std::optional<std::string> ReadWholeFile(const std::string& path) override { return inner_.ReadWholeFile(path); }
  bool WriteFileAtomic(const std::string& path, std::string_view bytes) override {
    return !Fails(path) && inner_.WriteFileAtomic(path, bytes);
  }
  bool CopyFileAtomic(const std::string& from, const std::string& to, bool overwrite) override {
    return !Fails(to) && inner_.CopyFileAtomic(from, to, overwrite);
  }
  bool RemoveFile(const std::string& path) override { return inner_.RemoveFile(path); }
  bool FileExists(const std::string& path) override { return inner_.FileExists(path); }
  bool DirectoryExists(const std::string& path) override { return inner_.DirectoryExists(path); }
  bool MakeDirectory(const std::string& path) override { return inner_.MakeDirectory(path); }
  std::optional<std::vector<DirectoryEntry>> ListDirectory(const std::string& path) override {
    return inner_.ListDirectory(path);
  }

 private:
  bool Fails(const std::string& path) const {
    return path.size() >= failing.size() && path.compare(path.size() - failing.size(), failing.size(), failing) == 0;
  }
  IFileSystem& inner_;
};

}  // namespace kestrune::testing
