// ParseIndication plus RenderDedScreen on DED exports as the simulator sends them: the COM 1 page fixture, and a
// CMDS page, one of the largest tables, with every one of its 35 items exported.
#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ded/ded_renderer.h"
#include "indication/indication.h"

namespace {

std::string Com1Export() {
  std::ifstream in(std::string(KESTRUNE_SOURCE_DIR) + "/tests/ded/data/com1_uhf.txt", std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string CmdsExport() {
  const std::string sep = "-----------------------------------------\n";
  std::string text;
  for (const kestrune::DedEntry& entry : kestrune::kDedCmdsPage.entries) {
    text += sep;
    text.append(entry.name);
    text += "\n";
    text += entry.name.find("Asterisks") != std::string_view::npos ? "*" : "10";
    text += "\n";
  }
  return text;
}

void ParseAndRender(benchmark::State& state, const std::string& source) {
  if (source.empty()) {
    state.SkipWithError("export text missing");
    return;
  }
  std::vector<char> text(source.size());
  std::array<uint8_t, kestrune::kDedScreenAreaBytes> area{};
  const kestrune::PacketHeader header{};
  for (auto _ : state) {
    text.assign(source.begin(), source.end());  // the parser writes zero bytes into its input
    kestrune::IndicationList list = kestrune::ParseIndicationList(text.data(), static_cast<uint32_t>(text.size()));
    benchmark::DoNotOptimize(kestrune::RenderDedScreen(header, list.get(), area.data()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
  state.counters["export_bytes"] = static_cast<double>(source.size());
}

void BM_ParseAndRenderCom1(benchmark::State& state) { ParseAndRender(state, Com1Export()); }
void BM_ParseAndRenderCmds(benchmark::State& state) { ParseAndRender(state, CmdsExport()); }

BENCHMARK(BM_ParseAndRenderCom1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ParseAndRenderCmds)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
