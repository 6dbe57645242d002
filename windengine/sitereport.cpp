/*
 * Turns the wind calculation held by the engine into a formatted report and writes it as an RTF
 * file. BuildReport sends one Builder through the chosen sections in a fixed order, and the
 * sections read the results and factors straight from the shared engine state instead of receiving
 * them. The caller must therefore have calculated for ReportH and ReportA beforehand, as the first
 * sections print what they find. Sections that need another height or diagonal recalculate in the
 * middle, which overwrites that state, and put it back before they end so that the next section
 * starts from the report's own case.
 */
#include "windengine/sitereport.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "platform/atomicfile.h"
#include "platform/numtext.h"
#include "windengine/calculation.h"
#include "windengine/engine.h"
#include "windengine/richlines.h"
#include "windengine/topography.h"

namespace windengine {

// One settings object for the whole program, created on first use. The report functions below take
// their settings as a parameter, so a changed value counts only when this object is the one handed
// to them.
ReportSettings& ReportState() {
  static ReportSettings settings;
  return settings;
}

// Overwrites all seven choices, so a bit left out switches its section off: 37 (32 + 4 + 1)
// selects EN, directional and standard and clears the rest. ReportDGmode is not part of the mask;
// bits 8 and 64 without it give only the notice that the option is disabled.
void SetReportMethods(ReportSettings& s, int mask) {
  s.ReportStandard = mask & 1;
  s.ReportHybrid = mask & 2;
  s.ReportDirectional = mask & 4;
  s.ReportBSDG = mask & 8;
  s.ReportFactors = mask & 16;
  s.ReportEN = mask & 32;
  s.ReportENDG = mask & 64;
}

// std::tm counts months from 0 and years from 1900, hence the two additions. A time of exactly
// 00:00:00 is left out unless timeAtMidnight asks for it; one second past midnight is printed
// either way.
std::string ReportDateTime(const std::tm& when, bool timeAtMidnight) {
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", when.tm_mday, when.tm_mon + 1, when.tm_year + 1900);
  std::string result = text;
  if (timeAtMidnight || when.tm_hour || when.tm_min || when.tm_sec) {
    std::snprintf(text, sizeof text, " %02d:%02d:%02d", when.tm_hour, when.tm_min, when.tm_sec);
    result += text;
  }
  return result;
}

namespace {

// Markup put in front of text to colour it. Being a plain pointer, it can be joined to a literal
// only when one of the two is made a std::string first, as the sections below do.
const char* const kRed = "\\C$0000FF";
// Twelve columns in sector order, 30 degrees apart: sector 0 stands under 0, sector 3 under 90.
// The rows made by Cells rely on this order. The bytes C2 B0 are the degree sign in UTF-8.
const char* const kDirectionHeader =
    "Direction (\xC2\xB0N) :\\T0\xC2\xB0\\T30\xC2\xB0\\T60\xC2\xB0\\T90\xC2\xB0\\T120\xC2\xB0\\T150\xC2\xB0"
    "\\T180\xC2\xB0\\T210\xC2\xB0\\T240\xC2\xB0\\T270\xC2\xB0\\T300\xC2\xB0\\T330\xC2\xB0";
const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

// Months count from 0, so 0 is January and 11 December; a number outside that range gives an empty
// name instead of reading past the table.
std::string Month(int m) { return m >= 0 && m < 12 ? kMonths[m] : ""; }
// Takes the decimals before the precision, the reverse of FormatFixed, so that most calls can
// leave the precision at 6.
std::string F(double v, int decimals, int precision = 6) { return FormatFixed(v, precision, decimals); }

// One build: the document, what to write, and the engine's state read afresh
// after every recalculation.
class Builder {
 public:
  // Keeps references only, so the document, settings and dialect must outlive the builder.
  Builder(platform::RichDocument& doc, const ReportSettings& s, const ReportDialect& d) : doc_(doc), s_(s), d_(d) {}

  void Provenance();
  void Standard();
  void Hybrid();
  void Directional();
  void EN();
  void BSDG();
  void ENDG();
  void Failed();

 private:
  const TSiteRecord& Site() const { return Engine().CurrentSite; }
  const TCalcOptions& Options() const { return Engine().EngineOptions; }
  const TWindResults& R() const { return Engine().Results; }
  const TCalcFactors& Fa() const { return Engine().Factors; }
  bool Pa() const { return Options().Units != 0; }
  std::string Units() const { return Pa() ? "dynamic pressures" : "wind speeds"; }
  // Chooses the wording alone. The same result field is printed in both cases, so the results must
  // have been calculated under the Units setting that is in force now.
  std::string U(const char* speeds, const char* pressures) const { return Pa() ? pressures : speeds; }

  void Line(const std::string& line) { AddFormattedLine(doc_, line); }
  // Red lines show the intermediate factors, only when asked for.
  void Red(const std::string& line) {
    if (s_.ReportFactors) Line(kRed + line);
  }
  // Takes a function of the sector index, so that stored arrays and values worked out on demand,
  // such as CalcHybCa, share one layout. Each cell begins with its tab, which leaves the space
  // before the first stop to the row's label.
  template <typename Value>
  std::string Cells(Value value, int decimals) const {
    std::string cells;
    for (int i = 0; i < kSectors; ++i) cells += "\\T" + F(double(value(i)), decimals);
    return cells;
  }
  void Row(const std::string& label, const PerSector<float>& values, int decimals) {
    Line(label + Cells([&](int i) { return values[std::size_t(i)]; }, decimals));
  }
  void RedRow(const std::string& label, const PerSector<float>& values, int decimals) {
    if (s_.ReportFactors) Row(kRed + label, values, decimals);
  }
  void ZoneRow(const std::string& label) {
    std::string line = label;
    // The letter is made a string first: adding a char to the literal would move the pointer
    // instead of appending.
    for (char zone : R().CsZone) line += "\\T" + std::string(1, zone);
    Line(line);
  }
  // Replaces the engine's results and factors, so anything needed from the previous case must be
  // printed or copied before this call. The dialect's own calculation takes precedence when there
  // is one. ArxCalculate takes the diagonal first; the Diagonal and Height wrappers keep the two
  // numbers from being exchanged.
  void Recalculate(float H, float a) {
    if (d_.calculate) d_.calculate(H, a);
    else ArxCalculate(Diagonal{a}, Height{H});
  }
  // Must end any section that recalculated, because the following sections print without
  // calculating first.
  void Restore() { Recalculate(s_.ReportH, s_.ReportA); }

  // The first stop at 85 leaves room for the row labels; the twelve sector columns follow at four
  // text sizes each.
  void TabsA() {
    std::array<double, 12> stops{};
    for (int i = 0; i < 12; ++i) stops[std::size_t(i)] = 85 + 4 * kReportTextSize * i;
    SetTabStops(doc_, stops);
  }
  // Evenly spaced columns from the left edge, for the standard method's table, which has no label
  // column.
  void TabsB() {
    std::array<double, 12> stops{};
    for (int i = 0; i < 12; ++i) stops[std::size_t(i)] = 5 * kReportTextSize * i;
    SetTabStops(doc_, stops);
  }
  // The insertion size belongs to the document and holds for whatever is added next, so it is set
  // back to the text size at once.
  void Title(const std::string& title) {
    doc_.insertionSize = kReportTitleSize;
    Line("\\B" + title);
    doc_.insertionSize = kReportTextSize;
  }
  void SiteLine() { Line(Site().SiteID.str() + "\\T\\T" + Site().Title.str()); }
  // Each section sets its own tab stops, since the one before may have used the other layout.
  void Head(const std::string& title, bool layoutB = false) {
    layoutB ? TabsB() : TabsA();
    Title(title);
    SiteLine();
  }
  void End() { AddPlainLine(doc_, " "); }
  // A Design Guide section when the mode is off: its title and a blank, both
  // in the title size.
  void Disabled(const std::string& method) {
    doc_.insertionSize = kReportTitleSize;
    Line("\\B" + method + "OPTION DISABLED");
    AddPlainLine(doc_, " ");
    doc_.insertionSize = kReportTextSize;
  }

  void SiteFactors(bool en);
  // The orography factor is the topographic increment plus one: an increment of 0.25 is shown as
  // 1.250.
  void CoRow() {
    PerSector<float> co{};
    for (int i = 0; i < kSectors; ++i) co[std::size_t(i)] = 1 + Fa().Sh[std::size_t(i)];
    RedRow("Factor \\ICo\\I :", co, 3);
  }
  // The Design Guide rows for a 5 m diagonal at 10 m, read after the
  // recalculation.
  void FiveMetreRows(PerSector<float> TWindResults::*value, PerSector<float> TWindResults::*gust) {
    // The member pointers select the BS or the EN fields, and are applied to the results only
    // after the recalculation. The engine is left at 10 m and 5 m on return: the callers print
    // their turbulence rows from that state and then call Restore.
    Recalculate(10, 5);
    RedRow("\\Ia\\I = 5 m, \\It\\I (s) :", Fa().DGDuration, 1);
    RedRow("\\Ia\\I = " + F(R().a, 1) + " m, \\ISg\\I :", Fa().DGGustFac, 3);
    Row("\\Ia\\I = 5 m, :" + U("\\IVe\\I (m/s) :", "\\Iq\\I (Pa) :"), R().*value, 1);
    Row("1s gust, " + U("\\IV\\I (m/s) :", "\\Iq\\I (Pa) :"), R().*gust, 1);
  }
  void HeightFactors();
  void HeightLine(float H) {
    Line("\\BHeight above ground = " + F(H, 1) + " m");
    Line(kDirectionHeader);
  }

  platform::RichDocument& doc_;
  const ReportSettings& s_;
  const ReportDialect& d_;
};

// The BS and EN methods share these rows except for the altitude factor, which en switches from Sa
// to Calt.
void Builder::SiteFactors(bool en) {
  if (!s_.ReportFactors) return;
  const TSectorDistances& dist = Engine().CurrentDistances;
  Red(kDirectionHeader);
  RedRow("Direction factor, \\ISd\\I :", Fa().Sd, 3);
  RedRow("Dist. to sea (km) :", dist.ToSea, 1);
  RedRow("Dist. in town (km) :", dist.InTown, 1);
  if (en) RedRow("Altitude factor, \\ICalt\\I :", Fa().Calt, 3);
  else RedRow("Altitude factor, \\ISa\\I :", Fa().Sa, 3);
  RedRow("Obst. height, \\IHo\\I (m) :", Site().ObsHt, 1);
  RedRow("Obst. spacing, \\IXo\\I (m) :", Site().ObsSep, 1);
  RedRow("Displ. height, \\IHd\\I (m) :", Fa().Zd, 1);
}

// Prints the factors of the latest calculation, so a section that changes the height or diagonal
// must do so before calling this.
void Builder::HeightFactors() {
  RedRow("Eff. height, \\IHe\\I (m) :", Fa().He, 1);
  RedRow("Topog. incr. \\ISh\\I :", Fa().Sh, 3);
  RedRow("Factor \\ISc\\I :", Fa().Sc, 3);
  RedRow("Factor \\ISt\\I :", Fa().St, 3);
  RedRow("Factor \\ITc\\I :", Fa().Tc, 3);
  RedRow("Factor \\ITt\\I :", Fa().Tt, 3);
}

// Takes the height and diagonal from the settings, not from the results, which do not belong to
// this request when the calculation failed. The second \B ends the bold text.
void Builder::Failed() {
  TabsA();
  Title("Report not available");
  Line(kRed + std::string("\\BThe calculation for this report failed") + "\\B: H = " + F(s_.ReportH, 1) +
       " m, a = " + F(s_.ReportA, 1) + " m. See the engine's error messages.");
  End();
}

void Builder::Provenance() {
  const TSiteRecord& site = Site();
  const TCalcOptions& o = Options();
  TabsA();
  Title("Provenance");
  // The dialect may supply its own clock, which makes the printed time repeatable; otherwise it is
  // the local time now.
  const std::tm when = d_.now ? d_.now() : [] {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
  }();
  Line("Report generated by " + s_.ReportProvenance + ", " + ReportDateTime(when, d_.timeAtMidnight));
  SiteLine();
  // Five decimals keep small risks readable: 0.02 appears as 0.02000.
  Line("Design annual risk = " + F(site.Risk, 5, 8));
  Line(std::string("Shelter effect from obstructions is ") + (o.Obstructions ? "" : "\\BNOT\\B ") + "included.");
  Line("Site altitude = " + F(site.SiteAlt, 1, 5) + "m.");
  std::string topography = "Topographic increment from ";
  switch (o.TopogMode) {
    case 0: {
      // The range the site's topography was computed with, not the one the
      // next analysis would use.
      const std::optional<int> range = KnownSiteRange(site);
      topography += range ? "internal parameters (Range =" + std::to_string(*range) + "m)."
                          : "internal parameters (Range not known).";
      break;
    }
    case 1: topography += "external data file " + site.ShFile.str() + "."; break;
    case 2: topography += "altitude of site."; break;
    default: break;
  }
  // Added as plain text because it may contain a file path, whose characters must not be taken for
  // markup.
  AddPlainLine(doc_, topography);
  std::string season = "Season length is ";
  // Only modes 3 to 5 use the start month; the first three describe fixed seasons.
  switch (o.Season) {
    case 0: season += "all year."; break;
    case 1: season += "6 months of winter."; break;
    case 2: season += "6 months of summer."; break;
    case 3: season += "4 months starting " + Month(o.StartMonth); break;
    case 4: season += "2 months starting " + Month(o.StartMonth); break;
    case 5: season += "month of " + Month(o.StartMonth); break;
    default: break;
  }
  Line(season);
  Line(o.UKSd ? "Using UK direction factors." : "\\BUsing unity direction factors.");
  Line("BS Basic wind speed \\IVb\\I = " + F(site.BaseV, 1) + "m/s");
  if (s_.ReportEN) Line("EN Basic wind speed \\IVb\\I = " + F(site.ENukV, 1) + "m/s");
  if (s_.ReportFactors) {
    Red("Site altitude = " + F(site.SiteAlt, 1) + "m");
    Red("Probability factor, \\ISp\\I = " + F(Fa().Sp, 3));
    Red("Seasonal factor, \\ISs\\I = " + F(Fa().Ss, 3));
    TabsA();
    Red(kDirectionHeader);
    RedRow("Dir factor, \\ISd\\I  :", Fa().Sd, 3);
    switch (o.TopogMode) {
      case 1: Red("Topographic increment from external file"); break;
      case 2: Red("Topography not significant - assumed to be flat"); break;
      case 0: {
        Red("\\BTopography :");
        RedRow("Crest height (m) :", site.CrestHt, 1);
        RedRow("Site location (m) :", site.CrestX, 1);
        RedRow("Upwind length (m) :", site.UpwLen, 0);
        RedRow("Dnwind length (m) :", site.DnwLen, 0);
        RedRow("Base altitude  (m) :", site.BaseAlt, 1);
        // A sector without an upwind slope has no gradient to show.
        std::string slope = std::string(kRed) + "Upwind slope :";
        for (int i = 0; i < kSectors; ++i) {
          const auto k = std::size_t(i);
          // A crest of 50 m over an upwind length of 400 m gives 0.125. A length of 0 gives a
          // dash, which also avoids dividing by zero.
          slope += "\\T" + (site.UpwLen[k] > 0 ? F(double(site.CrestHt[k]) / double(site.UpwLen[k]), 3) : "-");
        }
        Line(slope);
        break;
      }
      default: break;
    }
  }
  End();
}

// Prints single values instead of one per sector, all from the calculation already held, so
// nothing has to be restored.
void Builder::Standard() {
  Head("BS6399-2 Standard Method - Effective gust " + Units(), true);
  Line(R().StdSite.str());
  const bool f = s_.ReportFactors;
  // The column headings are stacked over four lines and read downwards, "Height above ground (m)".
  // The red columns are appended to the heading lines and to the values under the same flag, so a
  // new column needs its cell in each of them.
  Line(U("Height\\TEffective\\TSize", "Height\\TDesign\\TSize") + (f ? kRed + std::string("\\TBiggest\\TBiggest\\TTerrain &") : ""));
  Line(U("above\\Twind\\Teffect", "above\\Tdynamic\\Teffect") + (f ? kRed + std::string("\\Teffective\\Taltitude\\Tbuilding") : ""));
  Line(U("ground\\Tspeed\\Tfactor", "ground\\Tpressure\\Tfactor") + (f ? kRed + std::string("\\Theight\\Tfactor\\Tfactor") : ""));
  // Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4; lround then only converts a number
  // that is already whole.
  const long a = std::lround(platform::RoundHalfEven(R().a));
  Line(U("(m)\\T(m/s)", "(m)\\T(Pa)") + "\\Ta=" + std::to_string(a) + "m" + (f ? kRed + std::string("\\T(m)\\T\\ISa\\TSb") : ""));
  std::string values = F(R().H, 1) + "\\T" + F(R().BSStdVal, 1) + "\\T" + F(CalcStdCa(), 3);
  if (f) values += kRed + std::string("\\T") + F(Fa().BiggestHe, 1) + "\\T" + F(Fa().BiggestSa, 3) + "\\T" + F(Fa().StdSb, 3);
  Line(values);
  End();
}

void Builder::Hybrid() {
  Head("BS6399-2 Hybrid Method - Effective gust " + Units());
  SiteFactors(false);
  // The speeds or pressures of this table are for a 5 m diagonal at the report's height; the size
  // effect of the real diagonal is given separately in the last row.
  Recalculate(s_.ReportH, 5);
  HeightLine(s_.ReportH);
  HeightFactors();
  RedRow("Peak factor \\Igt\\I :", Fa().gt, 3);
  RedRow("Factor \\ISb\\I :", Fa().Sb, 3);
  Row(U("Eff. speed, \\IVe\\I (m/s) :", "Dynamic, \\Iq\\I (Pa) :"), R().BSDirVal, 1);
  // Has to come before the last row: both R().a and CalcHybCa must see the report's own diagonal,
  // not the 5 m one.
  Restore();
  Line("\\Ia\\I = " + F(R().a, 1) + "m, \\ICa\\I :" + Cells([](int i) { return CalcHybCa(i); }, 3));
  End();
}

// Works in two stages: the effective gust and mean for the report's height and diagonal come
// first, then the 1 s gust and turbulence from a recalculation at 10 m with a 5 m diagonal. Moving
// a row across that call changes the case its figures belong to.
void Builder::Directional() {
  Head("BS6399-2 Directional Method - Effective gust plus mean, gust and turbulence " + Units());
  SiteFactors(false);
  HeightLine(R().H);
  HeightFactors();
  const std::string a = F(R().a, 1);
  RedRow("\\Ia\\I = " + a + " m, \\Igt\\I :", Fa().gt, 3);
  RedRow("\\Ia\\I = " + a + " m, \\ISb\\I :", Fa().Sb, 3);
  Row("\\Ia\\I = " + a + U(" m, \\IVe\\I (m/s) :", " m, \\Iq\\I (Pa) :"), R().BSDirVal, 1);
  RedRow("Mean factor :", Fa().BSMeanFac, 3);
  Row(U("Mean \\IV\\I (m/s) :", "Mean \\Iq\\I (Pa) :"), R().BSMean, 1);
  Recalculate(10, 5);
  RedRow("\\It\\I = 1s, \\ISb\\I  :", Fa().Sb, 3);
  Row(U("1s gust \\IV\\I (m/s) :", "1s gust \\Iq\\I (Pa) :"), R().BSGust, 1);
  RedRow("Turbulence factor :", Fa().BSTurbFac, 3);
  Row(U("Turbulence \\IV\\I (m/s) :", "Turbulence \\Iq\\I (Pa) :"), R().BSTurb, 2);
  Restore();
  End();
}

// All rows come from the calculation already held, so unlike the other sector tables this one
// neither recalculates nor restores.
void Builder::EN() {
  Head("EN1991-1-4 UKNA Method - Mean, gust and turbulence " + Units());
  SiteFactors(true);
  HeightLine(R().H);
  RedRow("Eff. height, \\IHe\\I (m) :", Fa().He, 1);
  CoRow();
  RedRow("Factor \\ICr\\I :", Fa().Cr, 3);
  RedRow("Factor \\ICrT\\I :", Fa().CrT, 3);
  RedRow("Factor \\IIv\\I :", Fa().Iv, 3);
  RedRow("Factor \\IkIT\\I :", Fa().kIT, 3);
  RedRow("Factor \\ICe\\I :", Fa().Ce, 3);
  RedRow("Factor \\ICeT\\I :", Fa().CeT, 3);
  Row(U(" Gust \\IVe\\I (m/s) :", " Gust \\Iq\\I (Pa) :"), R().ENGust, 1);
  ZoneRow("EN \\ICs\\I zone :");
  Row(U("Mean \\IV\\I (m/s) :", "Mean \\Iq\\I (Pa) :"), R().ENMean, 1);
  Row(U("Turbulence \\IV\\I (m/s) :", "Turbulence \\Iq\\I (Pa) :"), R().ENTurb, 2);
  End();
}

// With the Design Guide mode off it leaves before touching the engine. Otherwise the rows for the
// report's diagonal and the mean must precede FiveMetreRows, which replaces the results they are
// read from.
void Builder::BSDG() {
  const std::string method = "BS6399-2 Design Guide Method - ";
  if (!s_.ReportDGmode) return Disabled(method);
  Head(method + "Effective gust plus mean, gust and turbulence " + Units());
  SiteFactors(false);
  HeightLine(R().H);
  RedRow("Eff. height, \\IHe\\I (m) :", Fa().He, 1);
  RedRow("Topog. incr. \\ISh\\I :", Fa().Sh, 3);
  const std::string a = F(R().a, 1);
  RedRow("\\Ia\\I = " + a + " m, \\It\\I (s) :", Fa().DGDuration, 1);
  RedRow("\\Ia\\I = " + a + " m, \\ISg\\I :", Fa().DGGustFac, 3);
  Row("\\Ia\\I = " + a + " m, " + U("\\IVe\\I (m/s) :", "\\Iq\\I (Pa) :"), R().BSDGVal, 1);
  RedRow("Mean factor :", Fa().DGMeanFac, 3);
  Row("Mean " + U("\\IV\\I (m/s) :", "\\Iq\\I (Pa) :"), R().BSDGMean, 1);
  FiveMetreRows(&TWindResults::BSDGVal, &TWindResults::BSDGGust);
  RedRow("Turbulence factor :", Fa().DGTurbFac, 3);
  Row("Turbulence, " + U("\\IV\\I (m/s) :", "\\Iq\\I (Pa) :"), R().BSDGTurb, 2);
  Restore();
  End();
}

// Uses the same DG factor fields as the BS section but the EN results. The mean is printed before
// the 5 m recalculation and the turbulence after it.
void Builder::ENDG() {
  const std::string method = "Eurocode Design Guide Method - ";
  if (!s_.ReportDGmode) return Disabled(method);
  Head(method + "Mean, gust and turbulence " + Units());
  SiteFactors(true);
  HeightLine(R().H);
  RedRow("Eff. height, \\IHe\\I (m) :", Fa().He, 1);
  CoRow();
  RedRow("Mean factor :", Fa().DGMeanFac, 3);
  Row("Mean " + U("\\IV\\I (m/s) :", "\\Iq\\I (Pa) :"), R().ENDGMean, 1);
  FiveMetreRows(&TWindResults::ENDGVal, &TWindResults::ENDGGust);
  ZoneRow("EN \\ICs\\I zone : ");
  RedRow("Turbulence factor :", Fa().DGTurbFac, 3);
  Row("Turbulence, " + U("\\IV\\I (m/s) :", "\\Iq\\I (Pa) :"), R().ENDGTurb, 2);
  Restore();
  End();
}

}  // namespace

// Clears the document first, so one that was used before can be passed again. When the calculation
// failed, the failure notice is the whole report and no results are read.
void BuildReport(platform::RichDocument& document, const ReportSettings& settings, const ReportDialect& dialect,
                 bool calculated) {
  document.Clear();
  document.insertionSize = kReportTextSize;
  Builder b(document, settings, dialect);
  if (!calculated) return b.Failed();
  b.Provenance();
  if (settings.ReportStandard) b.Standard();
  if (settings.ReportHybrid) b.Hybrid();
  if (settings.ReportDirectional) b.Directional();
  if (settings.ReportEN) b.EN();
  if (settings.ReportBSDG) b.BSDG();
  if (settings.ReportENDG) b.ENDG();
}

// A dot counts as the start of an extension only after the last slash: "out/site.dat" becomes
// "out/site.RTF", while "out.d/site" keeps its folder and becomes "out.d/site.RTF".
std::string ReportFileName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? path.substr(0, dot) : path) + ".RTF";
}

// The report is completed in memory before the file is written, so an error while building it
// leaves an earlier report of that name as it was.
void RTFFile(const std::string& path, const ReportSettings& settings, const ReportDialect& dialect, bool calculated) {
  platform::RichDocument document;
  BuildReport(document, settings, dialect, calculated);
  platform::WriteFileAtomically(ReportFileName(path), platform::WriteRtf(document));
}

}  // namespace windengine
