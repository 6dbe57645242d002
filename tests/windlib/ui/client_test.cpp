// The library from outside: a C program loads libAerix30.so by name, finds
// every function, builds a site and calculates; its numbers must be the
// engine's own, calculated here in-process on the same data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "tests/support/test_env.h"
#include "windengine/calculation.h"
#include "windengine/engine.h"
#include "windengine/siteops.h"

namespace {

using namespace windengine;

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Aerix30Client, LoadsByNameAndGivesTheEnginesNumbers) {
  const std::string folder = testenv::TempDir() + "/aerix30_client/";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder + "data");
  std::filesystem::create_directories(folder + "out");
  testenv::LinkSampleEngineData(folder + "data/");

  // A console program: no desktop for the library to use.
  const std::string command = "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY LD_LIBRARY_PATH='" +
                              std::string(PURLEX_BIN_DIR) + "' AERIX_DATA_DIR='" + folder + "data/' '" +
                              std::string(PURLEX_BIN_DIR) + "/../tests/aerix30_client' '" + folder + "out' > '" +
                              folder + "stdout.txt' 2> '" + folder + "stderr.txt'";
  const int status = std::system(command.c_str());
  const std::string out = Slurp(folder + "stdout.txt");
  ASSERT_EQ(status, 0) << out << Slurp(folder + "stderr.txt");
  EXPECT_NE(out.find("exports 148"), std::string::npos);
  EXPECT_NE(out.find("failures 0"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folder + "out/x.RTF"));
  const std::string said = Slurp(folder + "stderr.txt");
  EXPECT_NE(said.find("Aerix30: Error: ShowPanel: Exception - no display to show the window on (900)"), std::string::npos)
      << said;
  EXPECT_NE(said.find("SelectDlg: Exception - no display"), std::string::npos) << said;

  // The same site and calculation in this process.
  ResetEngine();
  ASSERT_TRUE(StartEngine(folder + "data/"));
  ASSERT_EQ(BuildGBSite("TQ301802", true, 0), 1);
  ASSERT_TRUE(ArxCalculate(Diagonal{5}, Height{10}));
  const EngineState& e = Engine();
  std::map<std::string, std::function<float(int)>> expected = {
      {"A30_BSMean", [&](int i) { return e.Results.BSMean[i]; }},
      {"A30_BSTurb", [&](int i) { return e.Results.BSTurb[i]; }},
      {"A30_BSGust", [&](int i) { return e.Results.BSGust[i]; }},
      {"A30_BSDirVal", [&](int i) { return e.Results.BSDirVal[i]; }},
      {"A30_ENMean", [&](int i) { return e.Results.ENMean[i]; }},
      {"A30_ENTurb", [&](int i) { return e.Results.ENTurb[i]; }},
      {"A30_ENGust", [&](int i) { return e.Results.ENGust[i]; }},
      {"A30_He", [&](int i) { return e.Factors.He[i]; }},
      {"A30_Sd", [&](int i) { return e.Factors.Sd[i]; }},
      {"A30_Sa", [&](int i) { return e.Factors.Sa[i]; }},
      {"A30_Sb", [&](int i) { return e.Factors.Sb[i]; }},
      {"A30_Sc", [&](int i) { return e.Factors.Sc[i]; }},
      {"A30_St", [&](int i) { return e.Factors.St[i]; }},
      {"A30_Calt", [&](int i) { return e.Factors.Calt[i]; }},
      {"A30_Cr", [&](int i) { return e.Factors.Cr[i]; }},
      {"A30_Iv", [&](int i) { return e.Factors.Iv[i]; }},
      {"A30_Ce", [&](int i) { return e.Factors.Ce[i]; }},
      {"A30_getToSea", [&](int i) { return e.CurrentDistances.ToSea[i]; }},
      {"A30_getInTown", [&](int i) { return e.CurrentDistances.InTown[i]; }},
      {"A30_BSHybCa", [&](int i) { return CalcHybCa(i); }},
      {"A30_getBaseAlt", [&](int i) { return e.CurrentSite.BaseAlt[i]; }},
      {"A30_getObsHt", [&](int i) { return e.CurrentSite.ObsHt[i]; }},
      {"A30_BSStdVal", [&](int) { return e.Results.BSStdVal; }},
      {"A30_BSStdCa", [&](int) { return CalcStdCa(); }},
      {"A30_Sp", [&](int) { return e.Factors.Sp; }},
      {"A30_Ss", [&](int) { return e.Factors.Ss; }},
      {"A30_StdSb", [&](int) { return e.Factors.StdSb; }},
      {"A30_NearestToSea", [&](int) { return e.Factors.NearestToSea; }},
      {"A30_NearestInTown", [&](int) { return e.Factors.NearestInTown; }},
      {"A30_BiggestHe", [&](int) { return e.Factors.BiggestHe; }},
      {"A30_BiggestSa", [&](int) { return e.Factors.BiggestSa; }},
      {"A30_getSiteAlt", [&](int) { return e.CurrentSite.SiteAlt; }},
      {"A30_getBaseV", [&](int) { return e.CurrentSite.BaseV; }},
      {"A30_getENukV", [&](int) { return e.CurrentSite.ENukV; }},
  };
  std::istringstream lines(out);
  std::string word;
  int compared = 0, nonZero = 0;
  while (lines >> word) {
    if (word == "value") {
      std::string name;
      int i = 0;
      double value = 0;
      lines >> name >> i >> value;
      ASSERT_TRUE(expected.count(name)) << name;
      EXPECT_EQ(float(value), expected[name](i)) << name << " " << i;
      ++compared;
      nonZero += value != 0;
    } else if (word == "zone") {
      int i = 0;
      char zone = 0;
      lines >> i >> zone;
      EXPECT_EQ(zone, e.Factors.CsZone[std::size_t(i)]) << i;
    }
  }
  EXPECT_EQ(compared, 22 * 12 + 12);
  EXPECT_GT(nonZero, 200);
  ResetEngine();
}

}  // namespace
