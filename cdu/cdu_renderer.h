#pragma once
// The CDU dispatcher: one parsed A-10C CDU export becomes one CduScreen.
#include <optional>
#include <string_view>

#include "cdu/cdu_screen.h"
#include "indication/indication.h"
#include "net/packet_header.h"

namespace kestrune {

// Renders the export `list` into `screen`. Returns non-zero when a page layout ran, 0 otherwise.
// An absent list or an empty first name leaves the screen untouched; every other call zeroes it first. The first
// item must be the "LowerLeftCornerCDU" marker; the second item's whole name picks the page. The header is not
// read. The layout runs while the display lock is held, so `screen` should be the caller's own (local) screen;
// PublishCduScreen copies it into a shared buffer.
int RenderCduScreen(const PacketHeader& header, const IndicationNode* list, CduScreen& screen);

// Renders into a local screen and then copies it into `shared` under the display lock, so readers of `shared`
// never see half a render. Returns RenderCduScreen's result; `shared` is left alone when the list or its first
// name is absent.
int RenderCduScreenShared(const PacketHeader& header, const IndicationNode* list, CduScreen& shared);

// The WIND and WNDEDIT sub-dispatch: the first PAGE_NUM item (from the title item on) whose value reads 1 or 2
// picks page 1 or page 2. Returns that layout's result, or 0 when none is picked.
int RenderCduWindPage(const IndicationNode* items, CduScreen& screen);
int RenderCduWindEditPage(const IndicationNode* items, CduScreen& screen);

// The decimal number at the start of `text`, read like atoi (leading white space, an optional sign, digits up to
// the first other character; none reads 0). A number too large for an int has no value (never 1 or 2).
std::optional<int> ReadPageNumber(std::string_view text);

}  // namespace kestrune
