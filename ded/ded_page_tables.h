#pragma once
// The DED pages as constant tables. A page is nothing but its table: each entry names an exported item and gives
// the row, column and attribute its value is drawn with. Pages have no code of their own; the one layout routine
// in ded_renderer.h draws every table.
#include <cstdint>
#include <span>
#include <string_view>

namespace kestrune {

struct DedEntry {
  std::string_view name;  // compared whole and case-sensitively with an item's name
  uint8_t row;
  uint8_t column;
  uint8_t attribute;  // kDedNormal or kDedInverse
};

struct DedPage {
  std::string_view name;  // for logs and tests only
  std::span<const DedEntry> entries;
};

// One way of recognising a page in an export. Every condition that is not empty must hold.
struct DedPageTest {
  std::string_view firstName;   // the first item's name equals this
  std::string_view firstValue;  // the first item has a value and its text equals this
  std::string_view thirdName;   // the list has a third item and its name equals this
  const DedPage* page;
};

// The page tests in the order they are tried; the first that holds picks the page.
std::span<const DedPageTest> DedPageTests();

// Every distinct page table, in no particular order.
std::span<const DedPage* const> DedPages();

extern const DedPage kDedCom1Page;
extern const DedPage kDedCom2Page;
extern const DedPage kDedIffPage;
extern const DedPage kDedIntgPage;
extern const DedPage kDedDlnkPage;
extern const DedPage kDedLink16Page;
extern const DedPage kDedLink16StnPage;
extern const DedPage kDedSummaryPage;
extern const DedPage kDedTilsPage;
extern const DedPage kDedListPage;
extern const DedPage kDedTitlePage;  // the pages known only by their title item
extern const DedPage kDedBingoPage;
extern const DedPage kDedNavPage;
extern const DedPage kDedManPage;
extern const DedPage kDedInsPage;
extern const DedPage kDedCmdsPage;
extern const DedPage kDedMasterModePage;
extern const DedPage kDedMiscPage;
extern const DedPage kDedMagvPage;
extern const DedPage kDedLasrPage;
extern const DedPage kDedAlowPage;
extern const DedPage kDedSteerpointPage;

}  // namespace kestrune
