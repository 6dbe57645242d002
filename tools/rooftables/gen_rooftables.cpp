// Writes the sample roof pressure coefficient tables into a folder.
// Run: gen_rooftables <folder>
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/rooftables/rooftables.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_rooftables <folder>\n");
    return 2;
  }
  for (int n = 0; n < 4; ++n) {
    const std::string path = std::string(argv[1]) + "/" + rooftables::TableFile(n);
    std::ofstream out(path, std::ios::binary);
    out << rooftables::TableText(n);
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("wrote %s\n", path.c_str());
  }
  return 0;
}
