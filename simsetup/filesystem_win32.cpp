#include "simsetup/filesystem_win32.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>

#include "base/number_format.h"
#include "base/text_convert.h"

namespace kestrune {
namespace {

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  bool Close() {
    if (!Valid()) return true;
    const bool closed = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

DWORD Attributes(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }

bool IsFile(const std::wstring& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Creates a new, empty temporary file beside `target` and returns its path and handle.
std::wstring CreateTemporaryBeside(const std::wstring& target, HANDLE* handle) {
  static std::atomic<uint32_t> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string suffix = "." + FormatInt(GetCurrentProcessId()) + "-" + FormatInt(counter.fetch_add(1)) + ".tmp";
    const std::wstring candidate = target + std::wstring(suffix.begin(), suffix.end());
    *handle = CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (*handle != INVALID_HANDLE_VALUE) return candidate;
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  *handle = INVALID_HANDLE_VALUE;
  return std::wstring();
}

bool WriteAll(HANDLE handle, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

// Moves `temporary` over `target`; the temporary file is deleted when the move fails.
bool MoveOver(const std::wstring& temporary, const std::wstring& target, bool overwrite) {
  DWORD flags = MOVEFILE_WRITE_THROUGH;
  if (overwrite) flags |= MOVEFILE_REPLACE_EXISTING;
  if (MoveFileExW(temporary.c_str(), target.c_str(), flags)) return true;
  ::DeleteFileW(temporary.c_str());
  return false;
}

class Win32FileSystem final : public IFileSystem {
 public:
  std::optional<std::string> ReadWholeFile(const std::string& path) override {
    const auto wide = WidenStrict(path);
    if (!wide) return std::nullopt;
    Handle file(CreateFileW(wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 ||
        static_cast<uint64_t>(size.QuadPart) > kMaxReadBytes) {
      return std::nullopt;
    }
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
      DWORD read = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
      if (!::ReadFile(file.Get(), bytes.data() + done, chunk, &read, nullptr)) return std::nullopt;
      if (read == 0) break;
      done += read;
    }
    bytes.resize(done);
    return bytes;
  }

  bool WriteFileAtomic(const std::string& path, std::string_view bytes) override {
    const auto target = WidenStrict(path);
    if (!target || target->empty() || IsFolder(*target)) return false;
    HANDLE raw = INVALID_HANDLE_VALUE;
    const std::wstring temporary = CreateTemporaryBeside(*target, &raw);
    if (temporary.empty()) return false;
    Handle file(raw);
    const bool written = WriteAll(file.Get(), bytes) && FlushFileBuffers(file.Get());
    if (!file.Close() || !written) {
      ::DeleteFileW(temporary.c_str());
      return false;
    }
    return MoveOver(temporary, *target, true);
  }

  bool CopyFileAtomic(const std::string& from, const std::string& to, bool overwrite) override {
    const auto source = WidenStrict(from);
    const auto target = WidenStrict(to);
    if (!source || !target || !IsFile(*source) || IsFolder(*target)) return false;
    if (!overwrite && Attributes(*target) != INVALID_FILE_ATTRIBUTES) return false;
    HANDLE raw = INVALID_HANDLE_VALUE;
    const std::wstring temporary = CreateTemporaryBeside(*target, &raw);
    if (temporary.empty()) return false;
    CloseHandle(raw);
    if (!CopyFileW(source->c_str(), temporary.c_str(), FALSE)) {
      ::DeleteFileW(temporary.c_str());
      return false;
    }
    // A copied read-only file could not be replaced later; the copy is a file of ours.
    SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    return MoveOver(temporary, *target, overwrite);
  }

  bool RemoveFile(const std::string& path) override {
    const auto wide = WidenStrict(path);
    return wide && IsFile(*wide) && ::DeleteFileW(wide->c_str()) != 0;
  }

  bool FileExists(const std::string& path) override {
    const auto wide = WidenStrict(path);
    return wide && IsFile(*wide);
  }

  bool DirectoryExists(const std::string& path) override {
    const auto wide = WidenStrict(path);
    return wide && IsFolder(*wide);
  }

  bool MakeDirectory(const std::string& path) override {
    const auto wide = WidenStrict(path);
    if (!wide || wide->empty()) return false;
    if (CreateDirectoryW(wide->c_str(), nullptr)) return true;
    return GetLastError() == ERROR_ALREADY_EXISTS && IsFolder(*wide);
  }

  std::optional<std::vector<DirectoryEntry>> ListDirectory(const std::string& path) override {
    const auto wide = WidenStrict(JoinPath(path, "*"));
    if (!wide) return std::nullopt;
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(wide->c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_NOT_FOUND) return std::vector<DirectoryEntry>();
      return std::nullopt;
    }
    std::vector<DirectoryEntry> entries;
    do {
      const std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      entries.push_back({Narrow(data.cFileName), (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(find, &data));
    const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(find);
    if (!complete) return std::nullopt;
    return entries;
  }
};

}  // namespace

std::unique_ptr<IFileSystem> CreateWin32FileSystem() { return std::make_unique<Win32FileSystem>(); }

}  // namespace kestrune
