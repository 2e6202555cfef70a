#include "simsetup/lua_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "failing_file_system.h"
#include "simsetup/filesystem_std.h"
#include "temp_folder.h"

namespace kestrune {
namespace {

using testing::TempFolder;

std::vector<std::string> Lines(CLuaScript& script) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < script.GetLineCount(); ++i) lines.push_back(*script.GetLineAt(i));
  return lines;
}

class LuaScriptTest : public ::testing::Test {
 protected:
  // Loads `bytes` through a real file.
  std::vector<std::string> LoadBytes(const std::string& bytes) {
    folder_.Put("file.lua", bytes);
    EXPECT_TRUE(script_.Load(folder_.File("file.lua")));
    return Lines(script_);
  }

  std::unique_ptr<IFileSystem> files_ = CreateStdFileSystem();
  TempFolder folder_;
  CLuaScript script_{*files_};
};

TEST_F(LuaScriptTest, LoadSplitsLinesAsTextModeReadsThem) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::string longLine(20000, 'x');
  const Case cases[] = {
      {"\xEF\xBB\xBFlocal a\n", {"local a"}},
      {"\xEF\xBB\xBF", {"\xEF\xBB\xBF"}},  // nothing after the mark: it stays
      {"a\r\nb", {"a", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\rb\r\n", {"a\rb"}},  // a lone CR stays in its line
      {"", {}},
      {"\n", {""}},
      {"a\n\n", {"a", ""}},
      {longLine + "\nend", {longLine, "end"}},
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},  // the whole line, so a save loses nothing
  };
  for (const Case& c : cases) EXPECT_EQ(LoadBytes(c.bytes), c.lines) << c.bytes.substr(0, 20);
}

TEST_F(LuaScriptTest, SaveWritesLfLineEndsWithoutAMark) {
  LoadBytes("\xEF\xBB\xBF-- header\r\npxnPort = 9100\r\n\r\nend");
  *script_.FindLineMatch("pxnPort=", LineMatch::kPrefix) = "pxnPort = 9101";
  script_.InsertLineFront("local pllfs=require('lfs'); dofile(pllfs.writedir()..[[Scripts\\PLINTARA\\PLINTARA.lua]])");
  ASSERT_TRUE(script_.Save(""));  // the stored path
  EXPECT_EQ(folder_.Get("file.lua"),
            "local pllfs=require('lfs'); dofile(pllfs.writedir()..[[Scripts\\PLINTARA\\PLINTARA.lua]])\n"
            "-- header\npxnPort = 9101\n\nend\n");
  ASSERT_TRUE(script_.Save(folder_.File("copy.lua")));
  EXPECT_EQ(folder_.Get("copy.lua"), folder_.Get("file.lua"));
  EXPECT_EQ(script_.GetPath(), folder_.File("file.lua"));
}

TEST_F(LuaScriptTest, FailuresAreReported) {
  EXPECT_FALSE(script_.Load(folder_.File("absent.lua")));
  EXPECT_EQ(script_.GetLineCount(), 0u);
  EXPECT_FALSE(script_.Read(folder_.Path()));  // exists, but is no file that can be opened
  CLuaScript empty(*files_);
  EXPECT_FALSE(empty.Save(""));   // no path
  EXPECT_FALSE(empty.Write(folder_.File("raw.lua")));  // no raw buffer: nothing is truncated
  EXPECT_EQ(folder_.EntryCount(), 0u);

  folder_.Put("Export.lua", "old\n");
  testing::FailingWriteFileSystem failing(*files_);
  CLuaScript script(failing);
  ASSERT_TRUE(script.Load(folder_.File("Export.lua")));
  script.AppendLine("new");
  EXPECT_FALSE(script.Save(""));
  EXPECT_EQ(folder_.Get("Export.lua"), "old\n");
}

TEST_F(LuaScriptTest, RawReadAndWriteConvertLineEndsOnlyOnWrite) {
  folder_.Put("raw.lua", "a\nb\r\nc");
  ASSERT_TRUE(script_.Read(folder_.File("raw.lua")));
  EXPECT_EQ(script_.RawBytes(), "a\nb\r\nc");
  EXPECT_EQ(script_.GetLineCount(), 0u);
  ASSERT_TRUE(script_.Write(""));
  EXPECT_EQ(folder_.Get("raw.lua"), "a\r\nb\r\nc");  // the existing CR LF is not doubled
}

TEST(LuaLineNormalisation, RemovesCaseBlanksBracketsQuotesAndSlashes) {
  struct Case {
    const char* text;
    const char* normalized;
  };
  const Case cases[] = {
      {"pxnPort=", "pxnport="},
      {"  pxnPort = 9100", "pxnport=9100"},
      {"pxnPort\t=\t9100", "pxnport\t=\t9100"},  // inner tabs stay
      {"\tdofile(lfs.writedir()..[[Scripts\\PLINTARA\\PLINTARA.lua]])\r",
       "dofile(lfs.writedir()..scriptsplintaraplintara.lua)"},
      {"try_find_assigned_viewport(\"RIGHT_MFCD\")", "try_find_assigned_viewport(\"right_mfcd\")"},
      {"'a' / \\ [b]", "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeLuaLine(c.text), c.normalized) << c.text;
}

TEST_F(LuaScriptTest, SearchesMatchEqualPrefixAndContainedForms) {
  LoadBytes(
      "  pxnPort = 9101\n"
      "PXNPORT=1\n"
      "pxn_Port=1\n"
      "pxnPort\t=\t9100\n"
      "DOFILE( LFS.writedir()..[[Scripts/PLINTARA/PLINTARA.lua]] )\n"
      "function update_screenspace_diplacement(x)\n");
  const auto prefix = [&](const char* key) { return script_.FindLineMatch(key, LineMatch::kPrefix); };
  ASSERT_NE(prefix("pxnPort="), nullptr);
  EXPECT_EQ(*prefix("pxnPort="), "  pxnPort = 9101");
  EXPECT_EQ(prefix("PXNPORT=1"), script_.GetLineAt(1));
  EXPECT_EQ(prefix("pxn_Port=2"), nullptr);
  // Tabs are not removed, so the tabbed line does not equal the spaced key.
  EXPECT_EQ(script_.FindLineMatch("pxnPort = 9100", LineMatch::kEqual), nullptr);
  EXPECT_EQ(script_.FindLineMatch("pxnPort\t=\t9100", LineMatch::kEqual), script_.GetLineAt(3));
  EXPECT_TRUE(script_.FindLine("dofile(lfs.writedir()..[[Scripts\\PLINTARA\\PLINTARA.lua]])", false));

  // A match on line 0 is told apart from no match.
  const auto first = script_.FindLineFrom(0, "pxnport");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->index, 0u);
  EXPECT_EQ(first->line, script_.GetLineAt(0));
  EXPECT_EQ(script_.FindLineFrom(1, "pxnPort =")->index, 1u);
  EXPECT_EQ(script_.FindLineFrom(0, "functionupdate_screenspace_diplacement")->index, 5u);
  EXPECT_FALSE(script_.FindLineFrom(0, "dedicated_viewport").has_value());
  EXPECT_FALSE(script_.FindLineFrom(6, "pxnport").has_value());

  // Erasing by search takes only the first equal line.
  EXPECT_TRUE(script_.FindLine("pxnport=1", true));
  EXPECT_EQ(*script_.GetLineAt(1), "pxn_Port=1");
  EXPECT_FALSE(script_.FindLine("pxnport=1", false));
}

TEST_F(LuaScriptTest, LinesHandedOutStayValidWhileOthersChange) {
  LoadBytes("a\nb\nc\n");
  std::string* b = script_.GetLineAt(1);
  script_.InsertLineFront("front");
  script_.AppendLine("back 100%d");  // taken as it is
  script_.EraseLineAt(0);
  script_.EraseLineAt(99);
  EXPECT_EQ(*b, "b");
  *b = "B";
  EXPECT_EQ(Lines(script_), (std::vector<std::string>{"a", "B", "c", "back 100%d"}));
  EXPECT_EQ(script_.GetLineAt(4), nullptr);
  script_.Clear();
  EXPECT_EQ(script_.GetLineCount(), 0u);
}

}  // namespace
}  // namespace kestrune
