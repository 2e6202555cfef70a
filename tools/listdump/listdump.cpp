// kestrune-listdump <file> <device>: parses a list_indication dump the way the server does and prints its items,
// their values and the plane the display identification finds.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "indication/display_identification.h"
#include "indication/indication.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kestrune-listdump <file> <device>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  std::vector<char> text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int device = std::atoi(argv[2]);
  kestrune::IndicationList list = kestrune::ParseIndicationList(text.data(), static_cast<uint32_t>(text.size()));
  if (!list) {
    std::printf("not a list_indication text\n");
    return 1;
  }
  int depth = 0;
  for (const kestrune::IndicationNode* node = list.get(); node != nullptr; node = node->next) {
    std::printf("%*s%s", depth * 2, "", node->name.c_str());
    if (node->value) {
      std::string shown = node->value->text;
      for (char& c : shown) if (c == '\n') c = '|';
      std::printf(" = \"%s\"", shown.c_str());
    }
    std::printf("\n");
    depth += node->depthDelta;
    if (depth < 0) depth = 0;
  }
  int plane = kestrune::IdentifyDisplay(list.get(), device);
  std::printf("identified plane: %d (%s)\n", plane, kestrune::PlaneTypeName(plane));
  return 0;
}
