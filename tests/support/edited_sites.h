// Site files edited by hand past the limits the site editor keeps, each
// with the line the calculation says for it: the value, its sector and its
// limits. The library's and the control's tests load the same files.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "windengine/inifile.h"

namespace editedsites {

struct Edit {
  std::string section, key, value;
};

struct EditedSite {
  const char* what;
  std::vector<Edit> edits;
  std::string said;  // the calculation's line, its stage code included
};

// The same key of every sector's section.
inline std::vector<Edit> EverySector(const std::string& section, const std::string& value) {
  std::vector<Edit> edits;
  for (int s = 0; s < 12; ++s) edits.push_back({section, std::to_string(s), value});
  return edits;
}

// "v,v,...,v", n values.
inline std::string Repeated(const std::string& v, int n) {
  std::string list = v;
  for (int k = 1; k < n; ++k) list += "," + v;
  return list;
}

// Hills no ground has, the same in every sector: a crest below its base,
// slopes of negative length, an upwind slope of none; with the line the
// calculation says for each.
struct BadHill {
  float crest, position, upwind, downwind;
  std::string said;
};
inline std::vector<BadHill> BadHills() {
  return {
      {-1000, 100, 5, 100, "ArxCalculate: Crest height of sector 0 is -1000 m - must be at least 0 m (34)"},
      {-100, 1e6f, 5, 1e6f, "ArxCalculate: Crest height of sector 0 is -100 m - must be at least 0 m (34)"},
      {-1e6f, 1e6f, 5, 1e6f, "ArxCalculate: Crest height of sector 0 is -1e+06 m - must be at least 0 m (34)"},
      {-100, 10, 5, 5, "ArxCalculate: Crest height of sector 0 is -100 m - must be at least 0 m (34)"},
      {-10, -10, -1, 100, "ArxCalculate: Crest height of sector 0 is -10 m - must be at least 0 m (34)"},
      {10, 1000, -0.1f, -1, "ArxCalculate: Upwind length of sector 0 is -0.1 m - must be above 0 m (34)"},
      {10, 100, 0, 100, "ArxCalculate: Upwind length of sector 0 is 0 m - must be above 0 m (34)"},
      {10, 100, 50, -1, "ArxCalculate: Downwind length of sector 0 is -1 m - must be at least 0 m (34)"},
  };
}

// A hill of every sector as a site file holds it.
inline std::vector<Edit> Hill(const BadHill& hill) {
  std::vector<Edit> edits;
  for (const auto& [section, value] : {std::pair<const char*, float>{"Crest height", hill.crest},
                                       {"Site position", hill.position},
                                       {"Upwind length", hill.upwind},
                                       {"Downwind length", hill.downwind}})
    for (const Edit& e : EverySector(section, windengine::FormatReal(double(value)))) edits.push_back(e);
  return edits;
}

inline std::vector<EditedSite> PastTheLimits() {
  const std::string p = "Site parameters";
  std::vector<EditedSite> sites = {
      {"BS speed 5000", {{p, "BaseV", "5000"}},
       "ArxCalculate: BS basic wind speed is 5000 m/s - must be at most 999.9 m/s (34)"},
      {"EN speed 5000", {{p, "ENukV", "5000"}},
       "ArxCalculate: EN basic wind speed is 5000 m/s - must be at most 999.9 m/s (34)"},
      {"BS speed 1e30", {{p, "BaseV", "1e30"}},
       "ArxCalculate: BS basic wind speed is 1e+30 m/s - must be at most 999.9 m/s (34)"},
      {"risk 2", {{p, "Risk", "2"}}, "ArxCalculate: Risk is 2 - must be below 1 (34)"},
      {"risk 0", {{p, "Risk", "0"}}, "ArxCalculate: Risk is 0 - must be above 0 (34)"},
      {"site altitude 1e30", {{p, "SiteAlt", "1e30"}},
       "ArxCalculate: Site altitude is 1e+30 m - must be at most 99999.9 m (34)"},
      // Land below the sea stands as far down as the terrain data reach.
      {"site altitude -1001", {{p, "SiteAlt", "-1001"}},
       "ArxCalculate: Site altitude is -1001 m - must be at least -1000 m (34)"},
      {"site altitude -1e30", {{p, "SiteAlt", "-1e30"}},
       "ArxCalculate: Site altitude is -1e+30 m - must be at least -1000 m (34)"},
      {"crest on a damaged base altitude", {{"Crest height", "3", "10"}, {"Base altitude", "3", "1e30"}},
       "ArxCalculate: Base altitude of sector 3 is 1e+30 m - must be at most 99999.9 m (34)"},
      {"base altitude past a single's reach", {{"Crest height", "11", "10"}, {"Base altitude", "11", "3.4e38"}},
       "ArxCalculate: Base altitude of sector 11 is 3.4e+38 m - must be at most 99999.9 m (34)"},
      {"base altitude far below any ground", {{"Base altitude", "0", "-1e30"}},
       "ArxCalculate: Base altitude of sector 0 is -1e+30 m - must be at least -1000 m (34)"},
      {"obstruction height 1000", {{"Obstruction height", "5", "1000"}},
       "ArxCalculate: Obstruction height of sector 5 is 1000 m - must be at most 999.99 m (34)"},
      {"obstruction spacing 0", {{"Obstruction separation", "7", "0"}},
       "ArxCalculate: Obstruction spacing of sector 7 is 0 m - must be above 0 m (34)"},
      {"obstruction spacing 1e6", {{"Obstruction separation", "2", "1e6"}},
       "ArxCalculate: Obstruction spacing of sector 2 is 1e+06 m - must be at most 9999.9 m (34)"},
      // Country out to 250 km: the sea lies further than any distance.
      {"terrain to 250 km", {{"Categories", "4", "2"}, {"Fetches", "4", Repeated("250", 20)}},
       "ArxCalculate: Distance to sea of sector 4 is 250 km - must be at most 200 km (102)"},
  };
  for (const BadHill& hill : BadHills()) sites.push_back({"a hill no ground has", Hill(hill), hill.said});
  return sites;
}

// The site file `from` with the edits made, written to `to`, as a hand in a
// text editor would leave it.
inline void EditSiteFile(const std::string& from, const std::string& to, const std::vector<Edit>& edits) {
  windengine::IniFile ini = windengine::IniFile::Load(from);
  for (const Edit& e : edits) ini.Write(e.section, e.key, e.value);
  ini.Save(to);
}

}  // namespace editedsites
