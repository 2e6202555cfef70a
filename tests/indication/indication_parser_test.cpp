#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "indication/display_lock.h"
#include "indication/indication.h"
#include "indication/name_hash.h"

namespace kestrune {
namespace {

const std::string kSep = "-----------------------------------------";

// Joins lines, each followed by a line feed.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

// One node as "name[=value][/count/mask][@delta]", nodes separated by " | "; "null" for no list.
std::string Describe(const IndicationNode* node) {
  if (node == nullptr) return "null";
  std::string out;
  for (; node != nullptr; node = node->next) {
    if (!out.empty()) out += " | ";
    out += node->name;
    if (node->value) {
      out += "=" + node->value->text + "/" + std::to_string(node->value->lineCount) + "/" +
             std::to_string(node->value->lineEndMask);
      EXPECT_EQ(node->value->length, node->value->text.size());
      EXPECT_EQ(node->value->kind, 6u);
    }
    if (node->depthDelta != 0) out += "@" + std::to_string(node->depthDelta);
  }
  return out;
}

std::string Parse(std::string text) {
  IndicationList list = ParseIndicationList(text.data(), static_cast<uint32_t>(text.size()));
  return Describe(list.get());
}

TEST(ParseIndication, Cases) {
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
  };
  const Case cases[] = {
      {"repeated name gets prefix", Lines({kSep, "Title", "Hello", kSep, "Title", "World"}),
       "Title=Hello/1/1 | 2.Title=World/1/1"},
      {"third repeat", Lines({kSep, "T", kSep, "T", kSep, "T"}), "T | 2.T | 3.T"},
      {"name is trimmed", Lines({kSep, "  Title \r", kSep, "Title"}), "Title | 2.Title"},
      {"multi-line value", Lines({kSep, "Item", "1", "2"}), "Item=1\n2/2/3"},
      {"extra line feeds stay in the name line", kSep + "\nAlpha\n\n\n" + kSep + "\nBeta\n", "Alpha | Beta"},
      {"value of spaces", Lines({kSep, "Item", "   "}), "Item=   /1/1"},
      {"zero-ended value line", kSep + "\nItem\nabc" + std::string(1, '\0'), "Item=abc/1/0"},
      {"empty line gives no value", kSep + "\nItem\n" + std::string(1, '\0') + "x\n", "Item=x/1/1"},
      {"opener and close", Lines({kSep, "Alpha", "children are {", kSep, "Beta", "x", "}", kSep, "Gamma"}),
       "Alpha@1 | Beta=x/1/1 | Gamma"},
      {"two closes after a name", Lines({kSep, "Alpha", "}", "}"}), "Alpha@-2"},
      {"opener in capitals", Lines({kSep, "Alpha", "CHILDREN ARE {"}), "Alpha@1"},
      {"indented opener is a value", Lines({kSep, "Alpha", "  children are {"}), "Alpha=  children are {/1/1"},
      {"value cancels the opener", Lines({kSep, "Alpha", "children are {", "v"}), "Alpha=v/1/1"},
      {"indented close", Lines({kSep, "Alpha", "  }", kSep, "B", "}xyz"}), "Alpha@-1 | B@-1"},
      {"indented dashes are a value", Lines({kSep, "Alpha", "  ----"}), "Alpha=  ----/1/1"},
      {"tab before close is a value", Lines({kSep, "Alpha", "\t}"}), "Alpha=\t}/1/1"},
      {"separator suffix ignored", Lines({"----x", "Alpha"}), "Alpha"},
      {"begins with a value line", Lines({"Hello", kSep, "A"}), "null"},
      {"begins with a close", Lines({"}", kSep, "A"}), "null"},
      {"begins with an empty line", Lines({"", kSep, "A"}), "null"},
      {"two separators", Lines({kSep, kSep, "A"}), "null"},
      {"close after separator", Lines({kSep, "}"}), "null"},
      {"name after close", Lines({kSep, "A", "}", "B"}), "null"},
      {"unended name line", kSep + "\nA", "null"},
      {"separator alone", Lines({kSep}), "null"},
      {"trailing bytes ignored", Lines({kSep, "A", "v"}) + "tail", "A=v/1/1"},
      {"close after value changes nothing", Lines({kSep, "A", "v", "}", "}"}), "A=v/1/1@-1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.expected) << c.name;
}

TEST(ParseIndication, RepeatCountsRestartOnEveryParse) {
  EXPECT_EQ(Parse(Lines({kSep, "Title", kSep, "Title"})), "Title | 2.Title");
  EXPECT_EQ(Parse(Lines({kSep, "Title"})), "Title");
}

TEST(ParseIndication, NamesWhoseHashesCollideKeepTheirOwnNames) {
  // h*33+b: "Aa" = 65*33+97 = 2242 and "BB" = 66*33+66 = 2244; "B@" = 66*33+64 = 2242 collides with "Aa".
  ASSERT_EQ(NameHash("Aa", 2), NameHash("B@", 2));
  EXPECT_EQ(Parse(Lines({kSep, "Aa", kSep, "B@", kSep, "Aa"})), "Aa | B@ | 2.Aa");
}

TEST(ParseIndication, SeventeenthValueLineSetsNoMaskBit) {
  std::vector<std::string> lines = {kSep, "Item"};
  std::string expected;
  for (int i = 1; i <= 17; ++i) {
    lines.push_back(std::to_string(i % 10));
    expected += (i > 1 ? "\n" : "") + std::to_string(i % 10);
  }
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  IndicationList list = ParseIndicationList(text.data(), static_cast<uint32_t>(text.size()));
  ASSERT_TRUE(list);
  ASSERT_TRUE(list->value);
  EXPECT_EQ(list->value->text, expected);
  EXPECT_EQ(list->value->lineCount, 17);
  EXPECT_EQ(list->value->lineEndMask, 0xFFFF);
}

TEST(ParseIndication, LineEndsAreZeroedAndDoubledFeedsKept) {
  std::string text = kSep + "\nAlpha\n\nx\n";
  ParseIndicationList(text.data(), static_cast<uint32_t>(text.size()));
  std::string expected = kSep + std::string(1, '\0') + "Alpha\n" + std::string(1, '\0') + "x" + std::string(1, '\0');
  EXPECT_EQ(text, expected);
}

TEST(ParseIndication, NeverReadsOrWritesPastTheLength) {
  // The length ends inside the text; the byte after it must neither end the line nor be touched.
  std::string text = Lines({kSep, "A", "value"});
  uint32_t length = static_cast<uint32_t>(text.size()) - 3;  // cut inside "value"
  std::vector<char> heap(text.begin(), text.begin() + length);  // exact-size heap block: ASan catches overreads
  IndicationList list = ParseIndicationList(heap.data(), length);
  EXPECT_EQ(Describe(list.get()), "A");

  std::string guarded = Lines({kSep, "B"}) + "Z";
  ParseIndicationList(guarded.data(), static_cast<uint32_t>(guarded.size()) - 1);
  EXPECT_EQ(guarded.back(), 'Z');
  EXPECT_EQ(ParseIndication(nullptr, 0), nullptr);
  char one = '-';
  EXPECT_EQ(ParseIndication(&one, 0), nullptr);
  EXPECT_EQ(one, '-');
}

TEST(NameHash, Definition) {
  EXPECT_EQ(NameHash(nullptr, 3), 0u);
  EXPECT_EQ(NameHash("", 0), 0u);
  EXPECT_EQ(NameHash("\0a", 2), 0u);
  EXPECT_EQ(NameHash("ab", 2), uint64_t{97} * 33 + 98);
  EXPECT_EQ(NameHash("abc", 2), NameHash("ab", 2));
  // wraps around in 64 bits
  std::string longName(40, '\xFF');
  uint64_t h = 0;
  for (int i = 0; i < 40; ++i) h = h * 33 + 0xFF;
  EXPECT_EQ(NameHash(longName.data(), 40), h);
}

// Threads that take the lock over and over, through the guard and through the plain calls, never find another
// one inside: each counts the holders it meets on entering.
TEST(DisplayLock, HoldersNeverOverlap) {
  constexpr int kRounds = 2000;
  InitDisplayLock();
  std::atomic<int> inside{0};
  std::atomic<int> overlaps{0};
  std::atomic<int> entries{0};
  const auto hold = [&] {
    if (inside.fetch_add(1) != 0) ++overlaps;
    // A little time inside, so that a second holder would meet this one.
    for (int spin = 0; spin < 20; ++spin) std::this_thread::yield();
    inside.fetch_sub(1);
    ++entries;
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        if (t % 2 == 0) {
          DisplayLockGuard guard;
          hold();
        } else {
          EnterDisplayLock();
          hold();
          LeaveDisplayLock();
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(entries.load(), 4 * kRounds);
  EXPECT_EQ(overlaps.load(), 0);
  DeleteDisplayLock();
}

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(KESTRUNE_TEST_DATA) + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(ParseIndication, RealCduDumpParsesIntoItsItems) {
  std::string text = ReadFixture("cdu_waypt.txt");
  ASSERT_FALSE(text.empty());
  IndicationList list = ParseIndicationList(text.data(), static_cast<uint32_t>(text.size()));
  ASSERT_TRUE(list);
  std::vector<std::string> names;
  std::vector<int> deltas;
  std::string waypointName, latitude;
  for (const IndicationNode* n = list.get(); n != nullptr; n = n->next) {
    names.push_back(n->name);
    deltas.push_back(n->depthDelta);
    if (n->name == "WAYPTName" && n->value) waypointName = n->value->text;
    if (n->name == "WAYPTLatitude" && n->value) latitude = n->value->text;
  }
  ASSERT_GE(names.size(), 8u);
  EXPECT_EQ(names[0], "LowerLeftCornerCDU");
  EXPECT_EQ(deltas[0], 1);
  EXPECT_EQ(names[1], "PageNameWAYPT");
  EXPECT_EQ(latitude, "N 41\xC2\xB0" "55.710'");  // the degree sign arrives as its two UTF-8 bytes
  EXPECT_EQ(waypointName, "INIT POSIT");
  // The second and third marker blocks get the repeat prefix.
  EXPECT_NE(std::find(names.begin(), names.end(), "2.LowerLeftCornerCDU"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "3.LowerLeftCornerCDU"), names.end());
}

TEST(ParseIndication, ListKeepsItsOwnTextsAfterTheBufferChanges) {
  std::string text = Lines({kSep, "  Alpha \r", "one", "children are {", "two", kSep, "Alpha", "x"});
  IndicationList list = ParseIndicationList(text.data(), static_cast<uint32_t>(text.size()));
  std::fill(text.begin(), text.end(), '#');
  EXPECT_EQ(Describe(list.get()), "Alpha=one\ntwo/2/3 | 2.Alpha=x/1/1");
  // Every name and value ends in a zero byte, for readers that take them as C strings.
  for (const IndicationNode* n = list.get(); n != nullptr; n = n->next) {
    EXPECT_EQ(n->name.c_str()[n->name.size()], '\0');
    if (n->value) {
      EXPECT_EQ(n->value->text.c_str()[n->value->text.size()], '\0');
    }
  }
}

TEST(ParseIndication, EveryNameHashIsTheHashOfItsName) {
  // Names of every length class of the hash (short, four to seven bytes, eight and more) and a repeat.
  std::string text = Lines({kSep, "EL", kSep, "ANNMAN", kSep, "WAYPTIdent1", kSep, "EL"});
  IndicationList list = ParseIndicationList(text.data(), static_cast<uint32_t>(text.size()));
  ASSERT_EQ(CountIndicationNodes(list.get()), 4u);
  for (const IndicationNode* n = list.get(); n != nullptr; n = n->next) {
    EXPECT_EQ(n->name.NameHash(), QuickNameHash(n->name.view())) << n->name;
  }
  // A name moved out keeps its hash; given a new text, it does not keep the old one.
  IndicationText kept = std::move(list->next->name);
  EXPECT_EQ(kept.NameHash(), QuickNameHash("ANNMAN"));
  kept = std::string_view("ANNX");
  EXPECT_EQ(kept.NameHash(), QuickNameHash("ANNX"));
}

TEST(ParseIndication, ExportLargerThanOneArenaBlockKeepsEveryItem) {
  // Short items (more than the first block expects) and one value of many lines split by openers.
  std::string text;
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    const std::string name = "N" + std::to_string(i % 1000);
    text += "----\n" + name + "\n";
    if (!expected.empty()) expected += " | ";
    expected += (i >= 1000 ? std::to_string(i / 1000 + 1) + "." : "") + name;
  }
  text += "----\nLong\n";
  std::string longValue;
  for (int i = 0; i < 2000; ++i) {
    text += (i % 2 == 0 ? "children are {\n" : "") + std::string("v\n");
    longValue += (i > 0 ? "\nv" : "v");
  }
  IndicationList list = ParseIndicationList(text.data(), static_cast<uint32_t>(text.size()));
  ASSERT_TRUE(list);
  std::string names;
  const IndicationNode* longItem = list.get();
  for (; longItem->next != nullptr; longItem = longItem->next) {
    if (!names.empty()) names += " | ";
    names += longItem->name;
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(longItem->name, "Long");
  ASSERT_TRUE(longItem->value);
  EXPECT_EQ(longItem->value->text, longValue);
  EXPECT_EQ(longItem->value->lineCount, 2000);
}

}  // namespace
}  // namespace kestrune
