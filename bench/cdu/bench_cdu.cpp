// Parse + render of a real WAYPT export (the golden fixture tests/cdu/data/waypt_first_form.cdu).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cdu/cdu_renderer.h"
#include "indication/indication.h"
#include "net/packet_header.h"

namespace {

// The fixture's export section.
std::string WayptExport() {
  std::ifstream file(KESTRUNE_SOURCE_DIR "/tests/cdu/data/waypt_first_form.cdu", std::ios::binary);
  std::string text;
  std::string line;
  bool inExport = false;
  while (std::getline(file, line)) {
    if (line.starts_with("@@ ")) {
      inExport = line == "@@ export";
      continue;
    }
    if (inExport) text += line + "\n";
  }
  return text;
}

void BM_ParseAndRenderWaypt(benchmark::State& state) {
  const std::string source = WayptExport();
  if (source.empty()) {
    state.SkipWithError("WAYPT fixture not found");
    return;
  }
  std::vector<char> text(source.size());
  kestrune::PacketHeader header;
  kestrune::InitPacketHeader(header);
  kestrune::CduScreen screen;
  for (auto _ : state) {
    text.assign(source.begin(), source.end());  // the parser writes zero bytes into its input
    kestrune::IndicationList list = kestrune::ParseIndicationList(text.data(), static_cast<uint32_t>(text.size()));
    benchmark::DoNotOptimize(kestrune::RenderCduScreen(header, list.get(), screen));
    benchmark::DoNotOptimize(screen);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_ParseAndRenderWaypt)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
