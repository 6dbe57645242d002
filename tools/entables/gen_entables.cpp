// Writes the compiled-in EN tables: gen_entables <output file>. Prints how
// far the tables stray from the published values and the annex's identities.
#include <cstdio>
#include <fstream>

#include "tools/entables/entables_model.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_entables <entables_data.inc>\n");
    return 2;
  }
  const auto tables = entables::BuildTables();
  const auto d = entables::Check(tables);
  std::printf("worst deviation: published values %.3f %%, ce identity %.3f %%, ce,T identity %.3f %%, "
              "peak pressure routes above 50 m %.3f %%\n",
              100 * d.published, 100 * d.ceIdentity, 100 * d.ceTIdentity, 100 * d.routes);
  std::ofstream out(argv[1], std::ios::binary);
  out << entables::DataFileText(tables);
  return out ? 0 : 1;
}
