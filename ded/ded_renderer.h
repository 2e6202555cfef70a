#pragma once
// Turns one F-16C DED export (a parsed list_indication list) into a DED screen.
#include <cstdint>
#include <string_view>

#include "ded/ded_page_tables.h"
#include "ded/ded_screen.h"
#include "indication/indication.h"
#include "net/packet_header.h"

namespace kestrune {

// Renders the export `list` into the first 240 bytes of the 480-byte `screenArea`; bytes 240 to 479 are never
// written. The page is drawn into a local screen and published to `screenArea` under the display lock, so a reader
// holding the lock sees either the whole old screen or the whole new one. The header is not needed for the choice.
//
// Returns 1 when a page was recognised and drawn. Returns 0, with the first 240 bytes zeroed, when no page fits.
// Returns 0 without touching the area when the list (or the area) is null. Keeps no state between calls.
int RenderDedScreen(const PacketHeader& header, const IndicationNode* list, uint8_t* screenArea);

// The page the export shows, by the ordered page tests; null when none fits.
const DedPage* SelectDedPage(const IndicationNode* list);

// True when the list has at least three items and the third one's name equals `text`.
bool ThirdItemNameIs(const IndicationNode* list, std::string_view text);

// Draws every item of `list` whose name is in the page's table, in list order, at its entry's position and with
// its attribute. Items with empty names or names in no entry are skipped. Always returns 1.
int LayOutDedPage(const DedPage& page, const IndicationNode* list, DedScreen& screen);

}  // namespace kestrune
