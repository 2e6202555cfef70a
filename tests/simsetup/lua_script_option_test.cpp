#include "simsetup/lua_script_option.h"

#include <gtest/gtest.h>

#include <string>

#include "simsetup/filesystem_std.h"
#include "temp_folder.h"

namespace kestrune {
namespace {

using testing::ReadFixture;
using testing::TempFolder;

// The expected bytes of a text written with CR LF line ends (the fixtures have LF line ends).
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

class LuaScriptOptionTest : public ::testing::Test {
 protected:
  bool ReadText(const std::string& text) {
    folder_.Put("options.lua", text);
    return options_.Read(folder_.File("options.lua"));
  }
  std::string Written() { return folder_.Get("options.lua"); }

  std::unique_ptr<IFileSystem> files_ = CreateStdFileSystem();
  TempFolder folder_;
  CLuaScriptOption options_{*files_};
};

TEST_F(LuaScriptOptionTest, TheSimulatorsOptionsFileRoundTripsWithCrLfLineEnds) {
  const std::string original = ReadFixture("options.lua");
  ASSERT_FALSE(original.empty());
  ASSERT_TRUE(ReadText(original));
  ASSERT_TRUE(options_.Write(""));
  EXPECT_EQ(Written(), WithCrLf(original));
  // Read back in its CR LF form, it is written the same again.
  ASSERT_TRUE(options_.Read(folder_.File("options.lua")));
  ASSERT_TRUE(options_.Write(""));
  EXPECT_EQ(Written(), WithCrLf(original));
}

TEST_F(LuaScriptOptionTest, GraphicsEntriesAreSetInPlace) {
  ASSERT_TRUE(ReadText(ReadFixture("options.lua")));
  const char* graphics = "[\"GRAPHICS\"]";  // any letter case
  EXPECT_EQ(options_.GetValue(graphics, "[\"multiMonitorSetup\"]"), "\"1camera\"");
  EXPECT_EQ(options_.GetValue("[\"graphics\"]", "[\"width\"]"), "1280");
  EXPECT_EQ(options_.GetValue("[\"plugins\"]", "[\"FA-18C\"]", "[\"hmdEye\"]"), "1");
  EXPECT_EQ(options_.GetValue("[\"graphics\"]", "", "[\"hmdEye\"]"), "");  // an empty name 2 ends the walk
  EXPECT_TRUE(options_.SetValue("\"plintara.mon\"", graphics, "[\"multiMonitorSetup\"]"));
  EXPECT_TRUE(options_.SetValue("1920", graphics, "[\"width\"]"));
  EXPECT_TRUE(options_.SetValue("1080", graphics, "[\"height\"]"));
  EXPECT_TRUE(options_.SetValue("1.777778", graphics, "[\"aspect\"]"));
  EXPECT_TRUE(options_.SetValue("false", graphics, "[\"fullScreen\"]"));
  ASSERT_TRUE(options_.Write(""));
  EXPECT_EQ(Written(), WithCrLf(ReadFixture("options_plintara.lua")));
}

TEST_F(LuaScriptOptionTest, MissingNamesChangeNothing) {
  const std::string text =
      "options = {\n"
      "\t[\"graphics\"] = {\n"
      "\t\t[\"height\"] = 768,\n"
      "\t},\n"
      "\t[\"views\"] = {\n"
      "\t\t[\"width\"] = 5,\n"
      "\t},\n"
      "}\n";
  ASSERT_TRUE(ReadText(text));
  // A name missing from its section is not looked for in the sections after it.
  EXPECT_EQ(options_.GetValue("[\"graphics\"]", "[\"width\"]"), "");
  EXPECT_FALSE(options_.SetValue("1920", "[\"graphics\"]", "[\"width\"]"));
  EXPECT_FALSE(options_.SetValue("1", "[\"sound\"]"));
  EXPECT_EQ(options_.GetValue("[\"views\"]", "[\"width\"]"), "5");
  ASSERT_TRUE(options_.Write(""));
  EXPECT_EQ(Written(), WithCrLf(text));
}

TEST_F(LuaScriptOptionTest, OnlyValuesTheFileCanHoldAreSet) {
  ASSERT_TRUE(ReadText("options = {\n\t[\"graphics\"] = {\n\t\t[\"width\"] = 1280,\n\t},\n}\n"));
  const char* refused[] = {"", " 1", "1,", "{", "}", "a = b", "\"open", "1 -- note", "x\ny", "'single'"};
  for (const char* value : refused) {
    EXPECT_FALSE(options_.SetValue(value, "[\"graphics\"]", "[\"width\"]")) << value;
  }
  EXPECT_FALSE(options_.SetValue("1", "[\"graphics\"]"));  // a table keeps its entries
  EXPECT_TRUE(options_.SetValue("\"a, b = {c}\"", "[\"graphics\"]", "[\"width\"]"));
  ASSERT_TRUE(options_.Write(""));
  EXPECT_EQ(Written(), "options = {\r\n\t[\"graphics\"] = {\r\n\t\t[\"width\"] = \"a, b = {c}\",\r\n\t},\r\n}\r\n");
}

TEST(LuaOptionParser, AcceptsWhatTheWriterReproduces) {
  struct Case {
    const char* text;
    const char* written;
  };
  const Case cases[] = {
      // Structure characters inside strings do not count; string values keep their quotes.
      {"t = { [\"a,=}{\"] = \"x, y = {z}\", }", "t = {\n\t[\"a,=}{\"] = \"x, y = {z}\",\n}\n"},
      // Escapes other than a quote are carried over as they are.
      {"t={[\"p\"]=\"C:\\\\Games\\\\\",}", "t = {\n\t[\"p\"] = \"C:\\\\Games\\\\\",\n}\n"},
      // An empty table is closed at its own depth.
      {"t = { e = {}, f = { g = {}, }, }", "t = {\n\te = {\n\t},\n\tf = {\n\t\tg = {\n\t\t},\n\t},\n}\n"},
      {"t = {}", "t = {\n}\n"},
      // Top-level entries without a table form a chain; a table may end it.
      {"a = 1, b = 2,", "a = 1,\nb = 2,\n"},
      {"a = 1, t = { b = 2, }", "a = 1,\nt = {\n\tb = 2,\n}\n"},
      {"", ""},
      {" \r\n\t", ""},
      // Inner blanks of a value are kept.
      {"t = { a = 1 + 2, b = -1, }", "t = {\n\ta = 1 + 2,\n\tb = -1,\n}\n"},
  };
  for (const Case& c : cases) {
    const auto tree = ParseLuaOptions(c.text);
    ASSERT_TRUE(tree.has_value()) << c.text;
    EXPECT_EQ(SerializeLuaOptions(*tree), c.written) << c.text;
  }
}

TEST(LuaOptionParser, RefusesWhatTheWriterCannotReproduce) {
  const char* cases[] = {
      "t = { a = 1 }",                        // last entry without its comma
      "t = { a = { b = 1, } }",               // a last table without its comma
      "t = { a = \"x\\\"y\", }",              // an escaped quote
      "t = { a = 1, -- note\n}",              // a comment
      "-- header\nt = { a = 1, }",            // a comment before the table
      "t = { a = 1, }\n--[[ end ]]",          // a comment after it
      "t = { a = 'x,y', }",                   // single-quoted strings are not understood
      "t = { a = [[x,y]], }",                 // nor long brackets
      "t = { a = \"open, }",                  // an unterminated string
      "t = { a = \"two\nlines\", }",          // a line end inside a string
      "t = { , a = 1, }",                     // a comma at the start of a table
      "t = { a = {}, , }",                    // a second comma after a closing brace
      "t = { 1, 2, }",                        // entries without a name
      "t = { = 1, }",                         // an empty name
      "t = { a = , }",                        // an empty value
      "t = { a = b = 1, }",                   // two equals signs
      "t = { a = f { }, }",                   // a call, not a table
      "t = { { a = 1, }, }",                  // a table without a name
      "t = { a = 1, }}",                      // a brace too many
      "a = 1, }",                             // closing a table that was never opened
      "t = { a = 1,",                         // cut short
      "t = { a = 1, },",                      // a comma after the outermost table
      "t = { a = 1, } u = { }",               // anything after it
      "t = { a = 1, } x",
      "t = { a = {} b = 1, }",                // an inner table without its comma
      "a = 1",                                // a top-level entry without its comma
      "a = 1, b",                             // a name without a value at the end
  };
  for (const char* text : cases) EXPECT_FALSE(ParseLuaOptions(text).has_value()) << text;
  EXPECT_FALSE(ParseLuaOptions(std::string("t = { a = 1,\0 }", 15)).has_value());  // a NUL byte
  // Nesting is bounded: n tables inside each other, each inner one with its comma.
  const auto nest = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "t = {";
    text += "}";
    for (int i = 1; i < n; ++i) text += ",}";
    return text;
  };
  EXPECT_TRUE(ParseLuaOptions(nest(kMaxLuaTableDepth)).has_value());
  EXPECT_FALSE(ParseLuaOptions(nest(kMaxLuaTableDepth + 1)).has_value());
}

TEST_F(LuaScriptOptionTest, AFailedReadLeavesNothingToWrite) {
  EXPECT_FALSE(ReadText("options = {\n\t[\"graphics\"] = {\n\t\t[\"width\"] = 1280\n\t},\n}\n"));
  EXPECT_EQ(options_.Root(), nullptr);
  EXPECT_EQ(options_.GetValue("[\"graphics\"]", "[\"width\"]"), "");
  EXPECT_FALSE(options_.Write(""));
  EXPECT_EQ(Written(), "options = {\n\t[\"graphics\"] = {\n\t\t[\"width\"] = 1280\n\t},\n}\n");
  EXPECT_FALSE(options_.Read(folder_.File("absent.lua")));
}

TEST(LuaOptionLookup, SearchesInPreOrderWithoutRegardToCase) {
  const auto tree = ParseLuaOptions("a = { x = 1, b = { x = 2, }, }, c = 3,");
  ASSERT_FALSE(tree.has_value());  // a table followed by a top-level entry is not reproduced
  const auto chain = ParseLuaOptions("c = 3, A = { X = 1, b = { x = 2, }, }");
  ASSERT_TRUE(chain.has_value());
  const LuaOptionNode* x = FindLuaOption(chain->Root(), "x");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->value, "1");
  EXPECT_EQ(x->parent, FindLuaOption(chain->Root(), "a"));
  EXPECT_EQ(FindLuaOption(FindLuaOption(chain->Root(), "b"), "x")->value, "2");
  EXPECT_EQ(FindLuaOption(chain->Root(), "y"), nullptr);
}

}  // namespace
}  // namespace kestrune
