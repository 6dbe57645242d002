/*
 * Writes the report by driving the control through named values: a height H and a diagonal A are
 * put in, Calculate is run, and the results are read back as single numbers or as twelve direction
 * sectors. Results belong to the latest calculation, so the order of Calc and row calls within a
 * section matters. Build writes the provenance and then the chosen methods into the one document.
 * The first failed calculation ends all further ones; the lines in hand then say so and the later
 * sections are left out.
 */
#include "windhosts/aerix3/aerix3report.h"

#include <array>
#include <cmath>
#include <vector>

#include "platform/numtext.h"
#include "windengine/numbers.h"
#include "windengine/richlines.h"

namespace aerix3 {

namespace {

constexpr const char* kRed = "\\C$0000FF";
// The twelve columns match indices 0 to 11 of the sector values. The degree sign is spelt as UTF-8
// bytes; a hex escape takes in any hex digits after it, so a digit or a letter from A to F may not
// directly follow one.
constexpr const char* kDirectionHeader =
    "Direction (\xC2\xB0N) :\\T0\xC2\xB0\\T30\xC2\xB0\\T60\xC2\xB0\\T90\xC2\xB0\\T120\xC2\xB0\\T150\xC2\xB0\\T180\xC2\xB0"
    "\\T210\xC2\xB0\\T240\xC2\xB0\\T270\xC2\xB0\\T300\xC2\xB0\\T330\xC2\xB0";
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
// The pane's font, 11-pixel Arial, in points: the tab stops are laid out from it.
constexpr double kFontPoints = 8;
constexpr double kHeadingSize = 10, kTextSize = 8;

std::string F(double v, int decimals) { return windengine::FormatFixed(v, 6, decimals); }

class Report {
 public:
  Report(platform::RichDocument& doc, ControlReader& c, const ReportChoices& r,
         const std::function<void(const std::string&)>& status)
      : doc_(doc), c_(c), r_(r), status_(status) {}

  void Build() {
    Heading("\\BAerix3 :  An aid to the use of BS6399-2 and EN1991-1-4");
    windengine::AddPlainLine(doc_, "");
    // Follows the choices, while the labels in the rows follow the control's Units through Pa();
    // nothing here sets Units, so the caller has to bring the two into line.
    if (r_.unitsItem == 0) Heading("\\BDesign wind speeds in m/s");
    if (r_.unitsItem == 1) Heading("\\BDesign dynamic pressures in Pa");
    windengine::AddPlainLine(doc_, "");
    // Written whatever is chosen; its calculation is the first, so a failure there leaves out
    // every method.
    Provenance();
    if (r_.standard && !stopped_) Standard();
    if (r_.hybrid && !stopped_) Hybrid();
    if (r_.directional && !stopped_) Directional();
    if (r_.bsdg && !stopped_) BSDesignGuide();
    if (r_.enuk && !stopped_) ENNationalAnnex();
    if (r_.endg && !stopped_) ENDesignGuide();
    if (stopped_) Line(std::string(kRed) + "\\BReport stopped: calculation failed");
  }
  bool Stopped() const { return stopped_; }

 private:
  bool Pa() { return c_.Number("Units") != 0; }
  std::string U1() { return Pa() ? "dynamic pressures" : "wind speeds"; }
  std::string D() {
    std::string d = r_.gust ? "Effective gust" : "";
    if (r_.gust && r_.mean) d += " , ";
    if (r_.mean) d += "Mean and turbulence";
    return d;
  }
  std::string Lq(const char* speeds) { return Pa() ? "\\Iq\\I (Pa) :" : speeds; }
  std::string LV() { return Lq("\\IV\\I (m/s) :"); }
  std::string LVe() { return Lq("\\IVe\\I (m/s) :"); }

  void Line(const std::string& line) { windengine::AddFormattedLine(doc_, line); }
  void Heading(const std::string& line) {
    // The size stays in force for the text added next, so it is set back for the rows.
    doc_.insertionSize = kHeadingSize;
    Line(line);
    doc_.insertionSize = kTextSize;
  }

  // A calculation at (h, a); a failure is said in the rows that follow
  // instead of showing the values of an earlier one. After the first
  // failure nothing more is calculated: the rows of the height in hand say
  // so and the report ends there.
  void Calc(std::optional<double> h, std::optional<double> a) {
    if (stopped_) {
      calculated_ = false;
      return;
    }
    // An absent value leaves the one put last in place: Calc(std::nullopt, 20.0) keeps the height
    // and changes only the diagonal.
    if (h) c_.Put("H", *h);
    if (a) c_.Put("A", *a);
    calculated_ = c_.Calculate();
    // Nothing sets this back, so later calls return above without touching H or A, and the lines
    // still name the height that failed.
    stopped_ = !calculated_;
  }
  std::string Failed() { return "calculation failed"; }

  // Reads the twelve sectors of the latest calculation; add is put on each value before it is
  // formatted, as for an orographic factor of 1 + Sh. A failed calculation gives one message in
  // place of the values.
  void SectorRow(const std::string& label, const char* member, int decimals, double add = 0) {
    if (!calculated_) return Line(label + "\\T" + Failed());
    std::string line = label;
    for (int i = 0; i < 12; ++i) line += "\\T" + F(c_.Number(member, i) + add, decimals);
    Line(line);
  }
  void RedRow(const std::string& label, const char* member, int decimals, double add = 0) {
    if (r_.qa) SectorRow(kRed + label, member, decimals, add);
  }
  // Site rows read the site, not a calculation.
  void SiteRow(const std::string& label, const char* member, int decimals) {
    std::string line = label;
    for (int i = 0; i < 12; ++i) line += "\\T" + F(c_.Number(member, i), decimals);
    Line(line);
  }
  void ZoneRow(const std::string& label) {
    if (!calculated_) return Line(label + "\\T" + Failed());
    std::string line = label;
    for (int i = 0; i < 12; ++i) line += "\\T" + c_.Text("CsZone", i);
    Line(line);
  }

  void Tabs(bool table) {
    std::array<double, 12> stops{};
    // In points: a table has stops at 0, 40, 80 and so on; a sector section has them at 85, 117,
    // 149 up to 437, which leaves 85 for the label and 32 for each direction.
    for (int k = 0; k < 12; ++k) stops[std::size_t(k)] = table ? 5 * kFontPoints * k : 85 + 4 * kFontPoints * k;
    windengine::SetTabStops(doc_, stops);
  }
  void Frame(const std::string& title, bool table) {
    if (status_) status_("REPORTING: " + title);
    Tabs(table);
    Heading("\\B" + title);
    Line(c_.Text("SiteID") + "\\T\\T" + c_.Text("Title"));
  }
  void End() { windengine::AddPlainLine(doc_, " "); }

  void HeightLine() {
    // Read back from the control, so Calc for this height must have run first.
    Line("\\BHeight above ground = " + F(c_.Number("H"), 1) + " m");
    Line(kDirectionHeader);
  }
  // For the rows that come before any diagonal's own; 5 m when none is chosen.
  double FirstDiagonal() { return r_.diagonals.empty() ? 5.0 : r_.diagonals.front(); }

  // ---- provenance

  void Provenance() {
    if (status_) status_("REPORTING: Provenance");
    Tabs(false);
    // Gives the factors read below a calculation of their own, at 10 m height and 5 m diagonal,
    // whatever the control held before.
    Calc(10.0, 5.0);
    Heading("\\BProvenance");
    Line("Report generated by Aerix " + r_.fileVersion + ", " + r_.now);
    const std::string id = c_.Text("SiteID");
    Line((id == "SV000000" ? std::string("Unknown NGR") : id) + "\\T\\T" + c_.Text("Title"));
    Line("Design annual risk = " + windengine::FormatFixed(c_.Number("Risk"), 8, 5));
    Line(std::string("Shelter effect from obstructions is ") + (c_.Number("Obstructions") == 0 ? "\\BNOT\\B " : "") +
         "included.");
    Line("Site altitude = " + windengine::FormatFixed(c_.Number("SiteAltitude"), 5, 1) + "m.");
    const int topog = int(c_.Number("TopogMode"));
    std::string topography = "Topographic increment from ";
    if (topog == 0) {
      // The range the site's topography was computed with (negative: not
      // known), not SiteRange, the range of the next analysis.
      const long range = long(c_.Number("TopographyRange"));
      topography += "internal parameters. (" +
                    (range >= 0 ? "Range = " + std::to_string(range) + " m" : std::string("Range not known")) +
                    ", Tolerances: " + F(c_.Number("getSaMin"), 3) + " to " + F(c_.Number("getSaMax"), 3) + ".)";
    } else if (topog == 1) {
      topography += "external data file " + c_.Text("ShFile") + ".";
    } else if (topog == 2) {
      topography += "altitude of site.";
    }
    // Plain, because a formatted line reads a backslash as the start of a code, and a file's path
    // may hold some.
    windengine::AddPlainLine(doc_, topography);
    const int season = int(c_.Number("Season"));
    const int month = int(c_.Number("StartMonth"));
    static const char* const seasons[] = {"all year.", "6 months of winter.", "6 months of summer.", "4", "2",
                                          "month of "};
    // Entries 3 and 4 are only the number of months: season 3 with month 9 reads "4 months
    // starting October", and season 5 with it "month of October". A value outside the tables adds
    // no text.
    std::string line = "Season length is ";
    if (season >= 0 && season <= 5) line += seasons[season];
    if (season == 3 || season == 4) line += " months starting ";
    if (season >= 3 && season <= 5) line += month >= 0 && month < 12 ? kMonthNames[month] : "";
    Line(line);
    Line(c_.Number("UKSd") != 0 ? "Using UK direction factors." : "\\BUsing unity direction factors.");
    const double bs = c_.Number("BSBaseV"), en = c_.Number("ENBaseV");
    Line("Basic wind speeds :");
    Line("\\TBS\\IVb\\I (1 hour) = " + F(bs, 1) + " m/s.");
    Line("\\TEN\\IVb\\I,map (10 min.) = " + F(en, 1) + " m/s. (10 min.)");
    if (r_.qa) {
      Line(std::string(kRed) + "\\T(EN equiv. 1 hour = " + F(en * 1.06, 1) + " m/s.  " + "Ratio EN/BS = " +
           F(en * 1.06 / bs, 3) + ".)");
      windengine::AddPlainLine(doc_, "");
      Line(std::string(kRed) + "Site altitude = " + F(c_.Number("SiteAltitude"), 1) + "m");
      // Single values do not go through SectorRow, which checks for a failure, so the check is
      // made here.
      Line(std::string(kRed) + "Probability factor, \\ISp\\I & \\ICprob\\I = " +
           (calculated_ ? F(c_.Number("Sp"), 3) : Failed()));
      Line(std::string(kRed) + "Seasonal factor, \\ISs\\I & \\ICseason\\I = " +
           (calculated_ ? F(c_.Number("Ss"), 3) : Failed()));
      Line(std::string(kRed) + kDirectionHeader);
      SectorRow(std::string(kRed) + "Dir. fac. \\ISd\\I & \\ICdir\\I :", "Sd", 3);
      if (topog == 1) {
        Line(std::string(kRed) + "Topographic increment from external file");
      } else if (topog == 2) {
        Line(std::string(kRed) + "Topography not significant - assumed to be flat");
      } else if (topog == 0) {
        Line(std::string(kRed) + "\\BTopography :");
        SiteRow(std::string(kRed) + "Crest height (m) :", "getCrestHt", 1);
        SiteRow(std::string(kRed) + "Site location (m) :", "getCrestX", 1);
        SiteRow(std::string(kRed) + "Upwind length (m) :", "getUpwLen", 0);
        SiteRow(std::string(kRed) + "Dnwind length (m) :", "getDnwLen", 0);
        SiteRow(std::string(kRed) + "Base altitude  (m) :", "getBaseAlt", 1);
        // Crest height over upwind length: 30 m over 400 m gives 0.075. The tab is written for an
        // empty slope too, so later sectors stay under their directions.
        std::string slope = std::string(kRed) + "Upwind slope :";
        for (int i = 0; i < 12; ++i) {
          const double up = c_.Number("getUpwLen", i);
          // A slope with no upwind length has no value.
          slope += "\\T" + (up != 0 ? F(c_.Number("getCrestHt", i) / up, 3) : std::string());
        }
        Line(slope);
      }
    }
    End();
  }

  // ---- factor groups

  void SiteFactorRows(bool en) {
    // The sections call this before their own first Calc, so the values come from the calculation
    // before, possibly at another height or diagonal; only factors that do not depend on these
    // belong here.
    Line(std::string(kRed) + kDirectionHeader);
    SectorRow(std::string(kRed) + (en ? "Direction factor, \\ICdir\\I :" : "Direction factor, \\ISd\\I :"), "Sd", 3);
    SectorRow(std::string(kRed) + "Dist. to sea (km) :", "getToSea", 1);
    SectorRow(std::string(kRed) + "Dist. in town (km) :", "getInTown", 1);
    if (!en) SectorRow(std::string(kRed) + "Altitude factor, \\ISa\\I :", "Sa", 3);
    SiteRow(std::string(kRed) + (en ? "Obst. ht. \\IHave\\I (m) :" : "Obst. height, \\IHo\\I (m) :"), "getObsHt", 1);
    SiteRow(std::string(kRed) + "Obst. space, \\IXo\\I (m) :", "getObsSep", 1);
    SectorRow(std::string(kRed) + (en ? "Displ. ht. \\IHdis\\I (m) :" : "Displ. height, \\IHd\\I (m) :"), "Zd", 1);
  }

  void HeightFactorRows(bool en) {
    if (en) {
      SectorRow(std::string(kRed) + "Eff. height, \\IZe\\I (m) :", "He", 1);
      SectorRow(std::string(kRed) + "Alt. factor \\ICalt\\I :", "Calt", 3);
      // Sh is the increment; the orographic factor is one more, so 0.12 is printed as 1.120.
      SectorRow(std::string(kRed) + "Orog. factor \\ICo\\I :", "Sh", 3, 1);
    } else {
      SectorRow(std::string(kRed) + "Eff. height, \\IHe\\I (m) :", "He", 1);
      SectorRow(std::string(kRed) + "Topog. incr. \\ISh\\I :", "Sh", 3);
      SectorRow(std::string(kRed) + "Factor \\ISc\\I :", "Sc", 3);
      SectorRow(std::string(kRed) + "Factor \\ISt\\I :", "St", 3);
      SectorRow(std::string(kRed) + "Factor \\ITc\\I :", "Tc", 3);
      SectorRow(std::string(kRed) + "Factor \\ITt\\I :", "Tt", 3);
    }
  }

  // ---- methods

  void Standard() {
    Frame("BS6399-2 Standard Method - Effective gust " + U1(), true);
    Line(c_.Text("BSStdSite"));
    const bool pa = Pa();
    std::string filler;
    // One tab for each diagonal after the first: with three diagonals, two tabs carry the red
    // headings past their columns.
    for (std::size_t k = 1; k < r_.diagonals.size(); ++k) filler += "\\T";
    const std::string red = kRed;
    Line(std::string(pa ? "Height\\TDesign\\TSize" : "Height\\TEffective\\TSize") + filler +
         (r_.qa ? red + "\\TBiggest\\TBiggest\\TTerrain &" : ""));
    Line(std::string(pa ? "above\\Tdynamic\\Teffect" : "above\\Twind\\Teffect") + filler +
         (r_.qa ? red + "\\Teffective\\Taltitude\\Tbuilding" : ""));
    Line(std::string(pa ? "ground\\Tpressure\\Tfactor" : "ground\\Tspeed\\Tfactor") + filler +
         (r_.qa ? red + "\\Theight\\Tfactor\\Tfactor" : ""));
    std::string fourth = pa ? "(m)\\T(Pa)" : "(m)\\T(m/s)";
    // Only the heading is rounded, halves to even (12.5 reads a=12m); the calculation takes the
    // diagonal as given.
    for (float d : r_.diagonals)
      fourth += "\\Ta=" + std::to_string(long(platform::RoundHalfEven(double(d)))) + "m";
    Line(fourth + (r_.qa ? red + "\\T(m)\\T\\ISa\\TSb" : ""));
    for (float h : r_.heights) {
      if (stopped_) break;
      Calc(double(h), 5.0);
      if (!calculated_) {
        Line(F(h, 1) + "\\T" + Failed());
        continue;
      }
      // Read before the diagonals are gone through, since each Calc below replaces the results.
      std::string row = F(c_.Number("H"), 1) + "\\T" + F(c_.Number("BSStdVal"), 1);
      for (float d : r_.diagonals) {
        // After a failure the remaining diagonals are not calculated and say so too, which keeps
        // one cell for each.
        Calc(std::nullopt, double(d));
        row += "\\T" + (calculated_ ? F(c_.Number("BSStdCa"), 3) : Failed());
      }
      // These cells come from the last diagonal's calculation and are left off when it failed.
      if (r_.qa && calculated_)
        row += red + "\\T" + F(c_.Number("BSStdHe"), 1) + "\\T" + F(c_.Number("StdSa"), 3) + "\\T" +
               F(c_.Number("StdSb"), 3);
      Line(row);
    }
    End();
  }

  void Hybrid() {
    Frame("BS6399-2 Hybrid Method - Effective gust " + U1(), false);
    if (r_.qa) SiteFactorRows(false);
    for (float h : r_.heights) {
      if (stopped_) break;
      // The speed or pressure is given for a 5 m diagonal, and the rows after it give BSHybCa for
      // each chosen one.
      Calc(double(h), 5.0);
      HeightLine();
      if (r_.qa) {
        HeightFactorRows(false);
        SectorRow(std::string(kRed) + "Peak factor \\Igt\\I :", "gt", 3);
        SectorRow(std::string(kRed) + "Factor \\ISb\\I :", "Sb", 3);
      }
      SectorRow(Pa() ? "Dynamic, \\Iq\\I (Pa) :" : "Eff. speed, \\IVe\\I (m/s) :", "BSDirVal", 1);
      for (float d : r_.diagonals) {
        Calc(std::nullopt, double(d));
        SectorRow("\\Ia\\I = " + F(c_.Number("A"), 1) + "m, \\ICa\\I :", "BSHybCa", 3);
      }
    }
    End();
  }

  void Directional() {
    Frame("BS6399-2 Directional Method - " + D() + " " + U1(), false);
    if (r_.qa) SiteFactorRows(false);
    for (float h : r_.heights) {
      if (stopped_) break;
      // The height rows use the first diagonal; the loop calculates again for each one, as gt, Sb
      // and BSDirVal are read per diagonal.
      Calc(double(h), FirstDiagonal());
      HeightLine();
      if (r_.qa) HeightFactorRows(false);
      if (r_.gust) {
        for (float d : r_.diagonals) {
          Calc(std::nullopt, double(d));
          const std::string a = "\\Ia\\I = " + F(c_.Number("A"), 1);
          RedRow(a + " m, \\Igt\\I :", "gt", 3);
          RedRow(a + " m, \\ISb\\I :", "Sb", 3);
          SectorRow(a + (Pa() ? " m, \\Iq\\I (Pa) :" : " m, \\IVe\\I (m/s) :"), "BSDirVal", 1);
        }
      }
      if (r_.mean) {
        // The loop above leaves A at its last diagonal; the mean, 1 s gust and turbulence rows are
        // all read at 5 m.
        Calc(std::nullopt, 5.0);
        RedRow("Mean factor :", "BSMeanFac", 3);
        SectorRow("Mean " + LV(), "BSMean", 1);
        RedRow("\\It\\I = 1s, \\ISb\\I  :", "Sb", 3);
        SectorRow("1s gust " + LV(), "BSGust", 1);
        RedRow("Turbulence factor :", "BSTurbFac", 3);
        SectorRow("Turbulence " + LV(), "BSTurb", 2);
      }
    }
    End();
  }

  void ENNationalAnnex() {
    Frame("EN1991-1-4 UK National Annex Method - " + D() + " " + U1(), false);
    if (r_.qa) SiteFactorRows(true);
    for (float h : r_.heights) {
      if (stopped_) break;
      Calc(double(h), FirstDiagonal());
      HeightLine();
      if (r_.qa) HeightFactorRows(true);
      if (r_.gust) {
        // The chosen diagonals are not used for this method's results, which are read at 5 m; the
        // first one serves only the height rows.
        Calc(std::nullopt, 5.0);
        RedRow("Exposure fac. \\ICe\\I  :", "Ce", 3);
        SectorRow(Pa() ? "EN peak \\Iqp\\I (Pa) :" : "EN peak gust \\IV\\I (m/s) :", "ENGust", 1);
      }
      if (r_.mean) {
        Calc(std::nullopt, 5.0);
        RedRow("Rough. fac. \\ICr\\I :", "Cr", 3);
        RedRow("Rough. corr. \\ICrT\\I :", "CrT", 3);
        SectorRow("Mean " + LV(), "ENMean", 1);
        RedRow("Turb. flat \\IIv\\I :", "Iv", 3);
        RedRow("Turb. corr \\IkIT\\I :", "kIT", 3);
        SectorRow("Turbulence " + LV(), "ENTurb", 2);
      }
    }
    End();
  }

  void BSDesignGuide() {
    Frame("BS6399-2 Design Guide Method - " + D() + " " + U1(), false);
    if (r_.qa) SiteFactorRows(false);
    for (float h : r_.heights) {
      if (stopped_) break;
      // The 1 s gust row is read from this calculation, before the loop moves on to each diagonal.
      Calc(double(h), FirstDiagonal());
      HeightLine();
      RedRow("Eff. height, \\IHe\\I (m) :", "He", 1);
      RedRow("Topog. incr. \\ISh\\I :", "Sh", 3);
      if (r_.gust) {
        SectorRow("1s gust, " + LV(), "BSDGGust", 1);
        for (float d : r_.diagonals) {
          Calc(std::nullopt, double(d));
          const std::string a = "\\Ia\\I = " + F(c_.Number("A"), 1);
          RedRow(a + " m, \\It\\I (s) :", "DGDuration", 1);
          RedRow(a + " m, \\ISg\\I :", "DGGustFac", 3);
          SectorRow(a + " m, " + LVe(), "BSDGVal", 1);
        }
      }
      if (r_.mean) {
        Calc(std::nullopt, 5.0);
        RedRow("Mean factor :", "DGMeanFac", 3);
        SectorRow("Mean " + LV(), "BSDGMean", 1);
        RedRow("\\Ia\\I = 5 m, \\It\\I (s) :", "DGDuration", 1);
        RedRow("\\Ia\\I = " + F(c_.Number("A"), 1) + " m, \\ISg\\I :", "DGGustFac", 3);
        SectorRow("\\Ia\\I = 5 m, :" + LVe(), "BSDGVal", 1);
        RedRow("Turbulence factor :", "DGTurbFac", 3);
        SectorRow("Turbulence, " + LV(), "BSDGTurb", 3);
      }
    }
    End();
  }

  void ENDesignGuide() {
    Frame("EN1991-1-4 Design Guide Method - " + D() + " " + U1(), false);
    if (r_.qa) SiteFactorRows(true);
    for (float h : r_.heights) {
      if (stopped_) break;
      Calc(double(h), FirstDiagonal());
      HeightLine();
      RedRow("Eff. height, \\IZe\\I (m) :", "He", 1);
      RedRow("Orog. fac. \\ISh\\I :", "Sh", 3, 1);
      if (r_.gust) {
        // As in the National Annex section, both groups are read at 5 m and each calculates for
        // itself, since either may be chosen alone.
        Calc(std::nullopt, 5.0);
        RedRow("Std. gust, \\It\\I (s) :", "DGDuration", 1);
        RedRow("Gust factor, \\ISg\\I :", "DGGustFac", 3);
        SectorRow(LVe(), "ENDGGust", 1);
      }
      if (r_.mean) {
        Calc(std::nullopt, 5.0);
        RedRow("Mean factor :", "DGMeanFac", 3);
        SectorRow("Mean " + LV(), "ENDGMean", 1);
        RedRow("Turbulence factor :", "DGTurbFac", 3);
        SectorRow("Turbulence, " + LV(), "ENDGTurb", 3);
      }
    }
    End();
  }

  // These are references: the arguments have to outlive the report, which lives only within the
  // call that builds it.
  platform::RichDocument& doc_;
  ControlReader& c_;
  const ReportChoices& r_;
  const std::function<void(const std::string&)>& status_;
  // True until a Calc fails; after that both flags keep their values to the end of the report.
  bool calculated_ = true;
  bool stopped_ = false;
};

}  // namespace

// False means that the control's GoodSite is 0, and then neither the document nor stopped is
// touched. A report cut short by a failure still returns true, with stopped set when given. The
// control is left at the last H and A put in.
bool BuildMultiMethodReport(platform::RichDocument& doc, ControlReader& control, const ReportChoices& choices,
                            const std::function<void(const std::string&)>& status, bool* stopped) {
  if (control.Number("GoodSite") == 0) return false;
  doc = platform::RichDocument{};
  doc.insertionSize = kTextSize;
  Report report(doc, control, choices, status);
  report.Build();
  if (stopped) *stopped = report.Stopped();
  return true;
}

}  // namespace aerix3
