// ParseIndication plus IdentifyDisplay on a realistic A-10C CDU export of about 2 KB.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "indication/display_identification.h"
#include "indication/indication.h"

namespace {

std::string CduExport() {
  const std::string sep = "-----------------------------------------\n";
  std::string text = sep + "LowerLeftCornerCDU\nchildren are {\n";
  const char* items[][2] = {
      {"PageNameWAYPT", "WAYPT"},      {"CurrentPage", "1"},         {"WAYPTNumber", "0"},
      {"WAYPTName", "INIT POSIT"},     {"WAYPTLatitude", "N 41\xC2\xB0" "55.710'"},
      {"WAYPTLongitude", "E 041\xC2\xB0" "52.374'"},                 {"WAYPTElevation", "     52"},
      {"WAYPTMode", "WAYPT"},          {"MGRS_Grid", "37T"},         {"MGRS_Area", "GG"},
      {"MGRS_Easting", "52134"},       {"MGRS_Northing", "45123"},   {"DTOT", "12:00:00"},
      {"WAYPTAttrib", "ATTRIB"},       {"Scratchpad", ""},           {"ScratchBorderLft", "["},
      {"ScratchBorderRt", "]"},        {"ScratchString", "ABCDEFGHIJKLMNOP"},
      {"ANNUN_FPM", "FPM"},            {"ANNUN_MAN", "MAN"},         {"ANNUN_AUTO", "AUTO"},
      {"STEER_MODE", "TO FROM"},       {"CursorPosition", "_"},      {"Arrow_L_1", "<"},
      {"Arrow_R_1", ">"},              {"Arrow_L_2", "<"},           {"Arrow_R_2", ">"},
      {"Arrow_L_3", "<"},              {"Arrow_R_3", ">"},           {"Rotary", "+/-"},
      {"FlightPlan", "FPLAN 01 NEW"},  {"Distance", "12.4 NM"},      {"TimeToGo", "00:04:12"},
      {"Bearing", "287\xC2\xB0"},      {"Heading", "290\xC2\xB0" "M"}, {"Speed", "350 KTS"},
  };
  for (const auto& item : items) {
    text += sep + item[0] + "\n";
    if (item[1][0] != '\0') text += std::string(item[1]) + "\n";
  }
  text += "}\n";
  for (int block = 0; block < 3; ++block) {
    text += sep + "LowerLeftCornerCDU\nchildren are {\n" + sep + "Border\n[                      ]\n}\n";
  }
  return text;
}

void BM_ParseAndIdentifyCduExport(benchmark::State& state) {
  const std::string source = CduExport();
  std::vector<char> text(source.size());
  for (auto _ : state) {
    text.assign(source.begin(), source.end());  // the parser writes zero bytes into its input
    kestrune::IndicationList list = kestrune::ParseIndicationList(text.data(), static_cast<uint32_t>(text.size()));
    benchmark::DoNotOptimize(kestrune::IdentifyDisplay(list.get(), 3));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
  state.counters["export_bytes"] = static_cast<double>(source.size());
}
BENCHMARK(BM_ParseAndIdentifyCduExport)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
