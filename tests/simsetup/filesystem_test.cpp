#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "simsetup/filesystem.h"
#include "simsetup/filesystem_std.h"
#include "temp_folder.h"
#ifdef KESTRUNE_TEST_WIN32_FILESYSTEM
#include "simsetup/filesystem_win32.h"
#endif

namespace kestrune {
namespace {

using testing::TempFolder;

struct Implementation {
  const char* name;
  std::function<std::unique_ptr<IFileSystem>()> create;
};

class FileSystemTest : public ::testing::TestWithParam<Implementation> {
 protected:
  std::unique_ptr<IFileSystem> files_ = GetParam().create();
  TempFolder folder_;
};

TEST_P(FileSystemTest, SavesReplaceTheFileWholeAndLeaveNoTemporaryFile) {
  const std::string path = folder_.File("options.lua");
  EXPECT_FALSE(files_->ReadWholeFile(path).has_value());
  ASSERT_TRUE(files_->WriteFileAtomic(path, std::string("a\r\nb\0c", 6)));
  EXPECT_EQ(*files_->ReadWholeFile(path), std::string("a\r\nb\0c", 6));
  ASSERT_TRUE(files_->WriteFileAtomic(path, "new"));
  EXPECT_EQ(folder_.Get("options.lua"), "new");
  ASSERT_TRUE(files_->WriteFileAtomic(path, ""));
  EXPECT_EQ(*files_->ReadWholeFile(path), "");
  EXPECT_EQ(folder_.EntryCount(), 1u);
}

TEST_P(FileSystemTest, AFailedSaveIsReportedAndLeavesNothingBehind) {
  // Into a folder that does not exist.
  EXPECT_FALSE(files_->WriteFileAtomic(folder_.File("missing\\file.lua"), "x"));
  // Over a folder: the rename cannot replace it, and the folder stays as it was.
  ASSERT_TRUE(files_->MakeDirectory(folder_.File("Config")));
  folder_.Put("Config/keep.txt", "kept");
  EXPECT_FALSE(files_->WriteFileAtomic(folder_.File("Config"), "x"));
  EXPECT_EQ(folder_.Get("Config/keep.txt"), "kept");
  EXPECT_EQ(folder_.EntryCount(), 1u);
}

TEST_P(FileSystemTest, CopiesKeepOrReplaceTheTargetAsAsked) {
  folder_.Put("options.lua", "current");
  folder_.Put("options.lua.org", "original");
  const std::string file = folder_.File("options.lua");
  const std::string backup = folder_.File("options.lua.org");
  EXPECT_FALSE(files_->CopyFileAtomic(file, backup, false));  // a backup is never overwritten
  EXPECT_EQ(folder_.Get("options.lua.org"), "original");
  EXPECT_TRUE(files_->CopyFileAtomic(backup, file, true));
  EXPECT_EQ(folder_.Get("options.lua"), "original");
  EXPECT_TRUE(files_->CopyFileAtomic(file, folder_.File("options.lua.dcs"), false));
  EXPECT_EQ(folder_.Get("options.lua.dcs"), "original");
  EXPECT_FALSE(files_->CopyFileAtomic(folder_.File("absent"), folder_.File("other"), true));
  EXPECT_TRUE(files_->RemoveFile(backup));
  EXPECT_FALSE(files_->RemoveFile(backup));
  EXPECT_EQ(folder_.EntryCount(), 2u);
}

TEST_P(FileSystemTest, FoldersAreMadeTestedAndListed) {
  const std::string scripts = folder_.File("Scripts");
  EXPECT_FALSE(files_->DirectoryExists(scripts));
  EXPECT_TRUE(files_->MakeDirectory(scripts));
  EXPECT_TRUE(files_->MakeDirectory(scripts));  // already there
  EXPECT_FALSE(files_->MakeDirectory(folder_.File("a\\b")));  // parent missing
  EXPECT_TRUE(files_->MakeDirectory(scripts + "\\PLINTARA"));
  ASSERT_TRUE(files_->WriteFileAtomic(scripts + "\\Export.lua", ""));
  EXPECT_TRUE(files_->DirectoryExists(scripts));
  EXPECT_FALSE(files_->FileExists(scripts));
  EXPECT_TRUE(files_->FileExists(scripts + "\\Export.lua"));
  EXPECT_FALSE(files_->DirectoryExists(scripts + "\\Export.lua"));
  folder_.Put("plain", "x");
  EXPECT_FALSE(files_->MakeDirectory(folder_.File("plain")));

  auto entries = files_->ListDirectory(scripts);
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 2u);
  std::sort(entries->begin(), entries->end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  EXPECT_EQ((*entries)[0].name, "Export.lua");
  EXPECT_FALSE((*entries)[0].isDirectory);
  EXPECT_EQ((*entries)[1].name, "PLINTARA");
  EXPECT_TRUE((*entries)[1].isDirectory);
  EXPECT_FALSE(files_->ListDirectory(folder_.File("absent")).has_value());
}

TEST_P(FileSystemTest, NonAsciiPathsAreUtf8) {
  const std::string folder = folder_.File("\xEC\x84\xB8\xEC\x9D\xB4\xEB\xB8\x8C");  // Korean "save"
  ASSERT_TRUE(files_->MakeDirectory(folder));
  ASSERT_TRUE(files_->WriteFileAtomic(folder + "\\options.lua", "x"));
  EXPECT_EQ(*files_->ReadWholeFile(folder + "\\options.lua"), "x");
  const auto entries = files_->ListDirectory(folder_.Path());
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 1u);
  EXPECT_EQ(entries->front().name, "\xEC\x84\xB8\xEC\x9D\xB4\xEB\xB8\x8C");
}

TEST(JoinPath, AddsOneSeparator) {
  EXPECT_EQ(JoinPath("C:\\Games\\DCS World", "Config"), "C:\\Games\\DCS World\\Config");
  EXPECT_EQ(JoinPath("C:\\", "Config"), "C:\\Config");
  EXPECT_EQ(JoinPath("", "Config"), "Config");
}

std::vector<Implementation> Implementations() {
  std::vector<Implementation> list = {{"Std", [] { return CreateStdFileSystem(); }}};
#ifdef KESTRUNE_TEST_WIN32_FILESYSTEM
  list.push_back({"Win32", [] { return CreateWin32FileSystem(); }});
#endif
  return list;
}

INSTANTIATE_TEST_SUITE_P(Each, FileSystemTest, ::testing::ValuesIn(Implementations()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrune
