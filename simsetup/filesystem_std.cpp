#include "simsetup/filesystem_std.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "base/number_format.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

fs::path ToNativePath(const std::string& path) {
  std::u8string text(path.begin(), path.end());
  if (fs::path::preferred_separator != u8'\\') {
    for (char8_t& c : text) {
      if (c == u8'\\') c = u8'/';
    }
  }
  return fs::path(text);
}

// A name in the folder of `target` that no file has yet: the target's name, a random suffix and ".tmp".
fs::path TemporaryPathBeside(const fs::path& target) {
  static std::atomic<uint64_t> counter{0};
  static const uint64_t seed = std::random_device{}();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const uint64_t number = seed ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    fs::path candidate = target;
    candidate += "." + FormatInt(static_cast<int64_t>(number % 1000000007ull)) + ".tmp";
    std::error_code error;
    if (!fs::exists(candidate, error) && !error) return candidate;
  }
  return {};
}

bool WriteNewFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  const bool written = static_cast<bool>(out);
  out.close();
  return written && !out.fail();
}

// Renames `temporary` over `target` and removes the temporary file when that fails.
bool ReplaceWith(const fs::path& temporary, const fs::path& target, bool overwrite) {
  std::error_code error;
  if (!overwrite && fs::exists(target, error)) {
    fs::remove(temporary, error);
    return false;
  }
  fs::rename(temporary, target, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  return true;
}

class StdFileSystem final : public IFileSystem {
 public:
  std::optional<std::string> ReadWholeFile(const std::string& path) override {
    const fs::path native = ToNativePath(path);
    std::error_code error;
    if (!fs::is_regular_file(native, error)) return std::nullopt;
    const uintmax_t size = fs::file_size(native, error);
    if (error || size > kMaxReadBytes) return std::nullopt;
    std::ifstream in(native, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    return bytes;
  }

  bool WriteFileAtomic(const std::string& path, std::string_view bytes) override {
    const fs::path target = ToNativePath(path);
    std::error_code error;
    if (fs::is_directory(target, error)) return false;
    const fs::path temporary = TemporaryPathBeside(target);
    if (temporary.empty()) return false;
    if (!WriteNewFile(temporary, bytes)) {
      fs::remove(temporary, error);
      return false;
    }
    return ReplaceWith(temporary, target, true);
  }

  bool CopyFileAtomic(const std::string& from, const std::string& to, bool overwrite) override {
    const fs::path source = ToNativePath(from);
    const fs::path target = ToNativePath(to);
    std::error_code error;
    if (!fs::is_regular_file(source, error)) return false;
    if (fs::is_directory(target, error)) return false;
    if (!overwrite && fs::exists(target, error)) return false;
    const fs::path temporary = TemporaryPathBeside(target);
    if (temporary.empty()) return false;
    if (!fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error)) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return false;
    }
    return ReplaceWith(temporary, target, overwrite);
  }

  bool RemoveFile(const std::string& path) override {
    const fs::path native = ToNativePath(path);
    std::error_code error;
    if (!fs::is_regular_file(native, error)) return false;
    return fs::remove(native, error) && !error;
  }

  bool FileExists(const std::string& path) override {
    std::error_code error;
    return fs::is_regular_file(ToNativePath(path), error);
  }

  bool DirectoryExists(const std::string& path) override {
    std::error_code error;
    return fs::is_directory(ToNativePath(path), error);
  }

  bool MakeDirectory(const std::string& path) override {
    const fs::path native = ToNativePath(path);
    std::error_code error;
    fs::create_directory(native, error);
    return fs::is_directory(native, error);
  }

  std::optional<std::vector<DirectoryEntry>> ListDirectory(const std::string& path) override {
    std::error_code error;
    fs::directory_iterator it(ToNativePath(path), error);
    if (error) return std::nullopt;
    std::vector<DirectoryEntry> entries;
    for (; it != fs::directory_iterator(); it.increment(error)) {
      if (error) return std::nullopt;
      const std::u8string name = it->path().filename().u8string();
      std::error_code typeError;
      entries.push_back({std::string(name.begin(), name.end()), it->is_directory(typeError)});
    }
    if (error) return std::nullopt;
    return entries;
  }
};

}  // namespace

std::unique_ptr<IFileSystem> CreateStdFileSystem() { return std::make_unique<StdFileSystem>(); }

}  // namespace kestrune
