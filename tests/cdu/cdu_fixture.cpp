#include "cdu/cdu_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cdu/cdu_renderer.h"
#include "indication/indication.h"
#include "net/packet_header.h"

namespace kestrune::testing_cdu {
namespace {

const std::string kSeparator = "-----------------------------------------";

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

bool ParseCellLine(const std::string& line, CduScreen& screen, std::string& error) {
  std::istringstream in(line);
  int row = -1;
  int column = -1;
  std::string value;
  in >> row >> column;
  std::getline(in >> std::ws, value);
  if (!in.eof() && in.fail()) value.clear();
  if (row < 0 || row >= kCduRows || column < 0 || column >= kCduColumns || value.empty()) {
    error = "bad cell line: " + line;
    return false;
  }
  uint16_t cell = 0;
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    std::string bytes = value.substr(1, value.size() - 2);
    if (bytes.empty() || bytes.size() > 2) {
      error = "a quoted cell holds one or two bytes: " + line;
      return false;
    }
    cell = static_cast<uint8_t>(bytes[0]);
    if (bytes.size() == 2) cell = static_cast<uint16_t>(cell + 256 * static_cast<uint8_t>(bytes[1]));
  } else {
    char* end = nullptr;
    unsigned long number = std::strtoul(value.c_str(), &end, 0);
    if (end == value.c_str() || *end != '\0' || number > 0xFFFF) {
      error = "bad cell value: " + line;
      return false;
    }
    cell = static_cast<uint16_t>(number);
  }
  screen.cells[static_cast<size_t>(row)][static_cast<size_t>(column)] = cell;
  return true;
}

std::string StripBars(const std::string& line) {
  if (line.size() == kCduColumns + 2 && line.front() == '|' && line.back() == '|') {
    return line.substr(1, kCduColumns);
  }
  return line;
}

}  // namespace

bool LoadCduFixture(const std::string& path, CduFixture& fixture, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open " + path;
    return false;
  }
  std::stringstream content;
  content << file.rdbuf();

  std::string section;
  std::string exportText;
  std::vector<std::string> grid;
  std::vector<std::string> cells;
  std::string resultText;
  for (const std::string& line : SplitLines(content.str())) {
    if (line.starts_with("@@ ")) {
      section = line.substr(3);
      continue;
    }
    if (section == "export") {
      exportText += line + "\n";
      continue;
    }
    if (line.empty() || line.starts_with("#")) continue;
    if (section == "screen") {
      grid.push_back(line);
    } else if (section == "cells") {
      cells.push_back(line);
    } else if (section == "result") {
      resultText = line;
    } else {
      error = "line outside a section: " + line;
      return false;
    }
  }
  if (exportText.empty() || grid.size() != kCduRows) {
    error = path + ": needs an export section and a screen of exactly 10 lines";
    return false;
  }
  for (const std::string& row : grid) {
    std::string cellsOfRow = StripBars(row);
    if (cellsOfRow.size() != kCduColumns) {
      error = "screen line is not 24 cells between bars: " + row;
      return false;
    }
  }
  fixture.exportText = exportText;
  fixture.expected = CduScreenFromGrid(grid);
  for (const std::string& line : cells) {
    if (!ParseCellLine(line, fixture.expected, error)) return false;
  }
  fixture.expectedResult = resultText.empty() ? 1 : std::atoi(resultText.c_str());
  return true;
}

std::vector<std::string> ListCduFixtures(const std::string& folder) {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".cdu") paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

CduScreen CduScreenFromGrid(const std::vector<std::string>& rows) {
  CduScreen screen;
  for (size_t r = 0; r < rows.size() && r < kCduRows; ++r) {
    std::string line = StripBars(rows[r]);
    for (size_t c = 0; c < line.size() && c < kCduColumns; ++c) {
      auto byte = static_cast<unsigned char>(line[c]);
      screen.cells[r][c] = byte == ' ' ? 0 : byte;
    }
  }
  return screen;
}

std::string FormatCduScreen(const CduScreen& screen) {
  std::string grid;
  std::string others;
  for (int r = 0; r < kCduRows; ++r) {
    grid += '|';
    for (int c = 0; c < kCduColumns; ++c) {
      uint16_t cell = screen.cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
      if (cell == 0) {
        grid += ' ';
      } else if (cell > 0x20 && cell < 0x7F) {
        grid += static_cast<char>(cell);
      } else {
        grid += '?';
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%d %d 0x%04X\n", r, c, cell);
        others += buffer;
      }
    }
    grid += "|\n";
  }
  return grid + others;
}

::testing::AssertionResult CduScreensEqual(const CduScreen& expected, const CduScreen& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  std::string differences;
  for (int r = 0; r < kCduRows; ++r) {
    for (int c = 0; c < kCduColumns; ++c) {
      uint16_t want = expected.cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
      uint16_t got = actual.cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
      if (want == got) continue;
      char buffer[80];
      std::snprintf(buffer, sizeof buffer, "  (%d, %d): expected 0x%04X, got 0x%04X\n", r, c, want, got);
      differences += buffer;
    }
  }
  return ::testing::AssertionFailure() << "\nexpected:\n"
                                       << FormatCduScreen(expected) << "actual:\n"
                                       << FormatCduScreen(actual) << "differing cells:\n"
                                       << differences;
}

std::string CduExportText(const std::vector<CduItem>& items) {
  std::string text = kSeparator + "\nLowerLeftCornerCDU\nchildren are {\n";
  for (const auto& [name, value] : items) {
    text += kSeparator + "\n" + name + "\n";
    if (value) text += *value + "\n";
  }
  text += "}\n";
  return text;
}

CduRenderResult RenderCduExportText(std::string text) {
  CduRenderResult out;
  IndicationList list = ParseIndicationList(text.data(), static_cast<uint32_t>(text.size()));
  out.parsed = list != nullptr;
  PacketHeader header;
  InitPacketHeader(header);
  out.result = RenderCduScreen(header, list.get(), out.screen);
  return out;
}

::testing::AssertionResult RendersAsCduFixture(const std::string& path) {
  CduFixture fixture;
  std::string error;
  if (!LoadCduFixture(path, fixture, error)) return ::testing::AssertionFailure() << error;
  CduRenderResult rendered = RenderCduExportText(fixture.exportText);
  if (!rendered.parsed) return ::testing::AssertionFailure() << path << ": the parser rejected the export";
  if (rendered.result != fixture.expectedResult) {
    return ::testing::AssertionFailure() << path << ": result " << rendered.result << ", expected "
                                         << fixture.expectedResult;
  }
  ::testing::AssertionResult same = CduScreensEqual(fixture.expected, rendered.screen);
  if (!same) return ::testing::AssertionFailure() << path << same.message();
  return same;
}

}  // namespace kestrune::testing_cdu
