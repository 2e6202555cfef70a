// kestrune-simtree <folder> [variant]: builds a stand-in simulator installation and Saved Games folder under an
// existing folder and prints their paths, for the demo and for trying the installer by hand.
#include <cstdio>
#include <string>

#include "simsetup/filesystem_std.h"
#include "tools/simtree/simtree.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kestrune-simtree <existing folder> [variant word]\n");
    return 2;
  }
  auto files = kestrune::CreateStdFileSystem();
  kestrune::simtree::SimTreeOptions options;
  if (argc >= 3) options.variantWord = argv[2];
  kestrune::simtree::SimTree tree;
  if (!kestrune::simtree::BuildSimTree(*files, argv[1], options, tree)) {
    std::fprintf(stderr, "could not build the tree under %s\n", argv[1]);
    return 1;
  }
  std::printf("install folder: %s\nsaved games:    %s\n", tree.installFolder.c_str(), tree.savedGamesFolder.c_str());
  return 0;
}
