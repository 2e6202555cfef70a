#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the object goes.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace kestrune::testing {

class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = std::filesystem::temp_directory_path() /
              ("kestrune-simsetup-" + std::to_string(random()) + "-" + std::to_string(random()));
      if (std::filesystem::create_directory(path_)) return;
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder as a UTF-8 path for IFileSystem.
  std::string Path() const {
    const std::u8string text = path_.u8string();
    return std::string(text.begin(), text.end());
  }
  // folder + "\" + name, as the program builds its paths.
  std::string File(std::string_view name) const { return Path() + "\\" + std::string(name); }
  const std::filesystem::path& Native() const { return path_; }

  // Direct access, independent of the code under test.
  void Put(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  size_t EntryCount() const {
    size_t count = 0;
    for (auto it = std::filesystem::directory_iterator(path_); it != std::filesystem::directory_iterator(); ++it) {
      ++count;
    }
    return count;
  }

 private:
  std::filesystem::path path_;
};

// Reads a fixture of tests/simsetup/data as bytes.
inline std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(KESTRUNE_TEST_DATA) / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kestrune::testing
