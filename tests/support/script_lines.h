#pragma once
// What the tests and the benchmark send as the export script: "dcsworld" lines and the recorded display texts.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "base/number_format.h"

namespace kestrune::testing {

// A "dcsworld" line of the script (source 1) with the data.
inline std::string DcsLine(int type, int plane, int device, const std::string& data) {
  std::string line = "dcsworld,2,0,1,";
  for (int64_t field : {int64_t{type}, int64_t{plane}, int64_t{device}, static_cast<int64_t>(data.size())}) {
    AppendInt(line, field);
    line += ',';
  }
  line += data;
  return line;
}

// The file's bytes, or an empty string.
inline std::string ReadTextFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace kestrune::testing
