/*
 * Builds the quick report as text lines from the engine's site, options and results. Heading lines
 * come first, then the worst-case values, then a table with one cell per sector. The table prints
 * stored results, so a calculation has to precede it; only the Ca factors are asked for while the
 * report is written. The dialect changes wording and cell format, not the order of rows.
 */
#include "windengine/quickreport.h"

#include "windengine/calculation.h"
#include "windengine/engine.h"
#include "windengine/topography.h"

namespace windengine {

// One object, built on the first call; changes made through the reference last. QuickReportLines
// does not read it: its height and diagonal come from the results.
QuickReportSettings& QuickReportState() {
  static QuickReportSettings settings;
  return settings;
}

namespace {

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
// m counts from 0, so 3 is April; outside 0 to 11 the name is empty.
std::string Month(int m) { return m >= 0 && m < 12 ? kMonths[m] : ""; }

std::string FileNamePart(const std::string& path) {
  // The colon counts as a separator too, so C:a.dat gives a.dat; a path ending in a separator
  // gives an empty name.
  const std::size_t cut = path.find_last_of("/\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::vector<std::string> QuickReportLines(const QuickReportDialect& dialect) {
  const EngineState& e = Engine();
  const TSiteRecord& site = e.CurrentSite;
  const TCalcOptions& o = e.EngineOptions;
  const TWindResults& r = e.Results;
  auto row = [&](const std::string& label, const PerSector<float>& values) {
    if (!dialect.truncatedNegatives) return FormatSectorRow(label, values);
    // SectorLine takes a vector, hence the copy; the flag writes -0.4 as -0.400.
    return SectorLine(label, std::vector<float>(values.begin(), values.end()), true);
  };

  std::vector<std::string> lines;
  lines.push_back(site.SiteID.str() + " : " + site.Title.str());
  lines.push_back("Design annual risk = " + FormatFixed(site.Risk, 8, 5));
  std::string options = "Options :";
  options += o.UKSd ? " UK Direction factors" : " Unity Direction factors";
  options += o.Obstructions ? ", Obstructions set" : ", No obstructions";
  if (dialect.alwaysTopographyFile) {
    options += ", Topography in " + FileNamePart(site.ShFile.str());
  } else {
    switch (o.TopogMode) {
      case 0: {
        const std::optional<int> range = KnownSiteRange(site);
        options += range ? ", Internal topography (Range=" + std::to_string(*range) + "m)"
                         : ", Internal topography (Range not known)";
        break;
      }
      case 1: options += ", Topography in " + FileNamePart(site.ShFile.str()); break;
      case 2: options += ", No topography"; break;
      default: break;
    }
  }
  // StartMonth matters only for seasons 3 to 5; a value above 5 adds no text.
  switch (o.Season) {
    case 0: options += ", Whole year."; break;
    case 1: options += ", Winter."; break;
    case 2: options += ", Summer."; break;
    case 3: options += ", 4 months starting " + Month(o.StartMonth) + "."; break;
    case 4: options += ", 2 months starting " + Month(o.StartMonth) + "."; break;
    case 5: options += ", 1 month starting " + Month(o.StartMonth) + "."; break;
    default: break;
  }
  lines.push_back(options);
  lines.push_back((dialect.librarySpeedLine ? "Basic wind speeds: BS Vb = " : "Basic wind speeds:  BS Vb = ") +
                  FormatFixed(site.BaseV, 6, 1) + "m/s" + (dialect.librarySpeedLine ? ", EN Vb = " : ",EN Vb = ") +
                  FormatFixed(site.ENukV, 6, 1) + "m/s");
  // Text of the last calculation, as are H and a below, whereas the lines above describe the
  // current site and options.
  lines.push_back(r.StdSite.str());
  lines.push_back("Height above ground = " + FormatFixed(r.H, 6, 1) + "m, Diagonal dimension = " +
                  FormatFixed(r.a, 6, 1) + "m");

  const std::string header =
      "Direction (deg) :     0    30    60    90   120   150   180   210   240   270   300   330";
  std::string zones = "    EN Cs zone : ";
  // Three blanks, the letter and two blanks fill a 6-character cell after a 17-character prefix,
  // which keeps the letters in the header's columns.
  for (char z : r.CsZone) zones += std::string("   ") + z + "  ";
  const bool dg = e.DGmode;
  const bool speeds = o.Units == 0;
  // A row whose condition is false is left out whole, so the number of lines varies with DGmode.
  auto add = [&](bool when, const std::string& label, const PerSector<float>& values) {
    if (when) lines.push_back(row(label, values));
  };
  if (speeds) {
    lines.push_back("Worst case Standard Ve = " + FormatFixed(r.BSStdVal, 6, 1) + "m/s");
    lines.push_back("Worst case Standard Ca = " + FormatFixed(CalcStdCa(), 6, 3));
  } else {
    lines.push_back("Worst case Standard qs = " + FormatFixed(r.BSStdVal, 6, 1) + "Pa");
  }
  lines.push_back(header);
  add(true, "Eff. height He", r.He);
  add(true, speeds ? "Directional Ve" : "Directional qs", r.BSDirVal);
  // SectorLine cuts labels to 15 characters, so in its rows the unit at the end of the Design
  // Guide labels is lost.
  add(dg, speeds ? "BS Design Guide Ve" : "BS Design Guide q", r.BSDGVal);
  add(dg, speeds ? "EN Design Guide Ve" : "EN Design Guide q", r.ENDGVal);
  add(true, speeds ? "BS 1s Gust V" : "BS 1s Gust q", r.BSGust);
  if (speeds) {
    // With a at 10.0 the prefix is 17 characters, and a blank plus a value such as 0.925 fills 6,
    // matching the sector rows.
    std::string ca = "  a = " + FormatFixed(r.a, 6, 1) + "m, Ca :";
    for (int i = 0; i < kSectors; ++i) ca += " " + FormatFixed(CalcHybCa(i), 6, 3);
    lines.push_back(ca);
  }
  add(true, speeds ? "EN 1 sec Gust V" : "EN 1s Gust q", r.ENGust);
  lines.push_back(zones);
  add(dg, speeds ? "BS-DG 1s Gust V" : "BS-DG 1s Gust q", r.BSDGGust);
  add(dg, speeds ? "EN-DG 1s Gust V" : "EN-DG 1s Gust q", r.ENDGGust);
  add(true, speeds ? "BS Mean V" : "BS Mean q", r.BSMean);
  add(true, speeds ? "EN Mean V" : dialect.enMeanPressureLabel, r.ENMean);
  add(dg, speeds ? "BS-DG Mean V" : "BS-DG Mean q", r.BSDGMean);
  add(dg, speeds ? "EN-DG Mean V" : "EN-DG Mean q", r.ENDGMean);
  add(true, speeds ? "BS Turb. V" : "BS Turb. q", r.BSTurb);
  add(true, speeds ? "EN Turb. V" : "EN Turb. q", r.ENTurb);
  add(dg, speeds ? "BS-DG Turb. V" : "BS-DG Turb. q", r.BSDGTurb);
  add(dg, speeds ? "EN-DG Turb. V" : "EN-DG Turb. q", r.ENDGTurb);
  return lines;
}

}  // namespace windengine
