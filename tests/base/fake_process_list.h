#pragma once
// A process list from a table, for the tests of the process queries and of the simulator watch.
#include <map>
#include <string>
#include <vector>

#include "base/process_list.h"

namespace kestrune::test {

class FakeProcessList : public IProcessList {
 public:
  std::vector<ProcessEntry> processes;
  std::map<uint32_t, std::string> imagePaths;

  std::vector<ProcessEntry> EnumerateProcesses() const override { return processes; }
  std::string GetProcessImagePath(uint32_t processId) const override {
    const auto it = imagePaths.find(processId);
    return it == imagePaths.end() ? std::string() : it->second;
  }
};

}  // namespace kestrune::test
