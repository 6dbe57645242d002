#include "windengine/calculation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "windengine/bsfactors.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/sitelimits.h"

namespace windengine {

namespace {

void Stage(int code) { Engine().ErrorCode = std::uint16_t(code); }

// Dynamic pressure (Pa) of a wind speed (m/s).
float Pressure(float v) { return float(0.613 * double(v) * double(v)); }

// BS 6399-2 Figure 4 in closed form: the curve is that of the terrain at
// height z, which lies in town, in country or at the sea's edge by the
// heights the distances in town and to sea (km) would reach.
float SizeEffect(float a, float toSea, float inTown, float z) {
  if (a <= 5) return 1;
  // A distance of 0 or less (none, or one set negative) counts as none.
  const double xs = toSea <= 0 ? 0 : 4.8725 * std::pow(double(toSea), 0.641);
  const double xt = inTown <= 0 ? 0 : 6.8882 * std::pow(double(inTown), 0.5403);
  const double k = z < xt ? 0.48 : z < xs ? 0.40 : 0.33;
  return float(1 - (std::log(double(a)) - std::log(5.0)) * k / (std::log(1000.0) - std::log(5.0)));
}


// The first result that is not a finite number, by name and sector; empty
// when all are.
std::string NotFinite(const TWindResults& r) {
  if (!std::isfinite(r.BSStdVal)) return "BSStdVal";
  const std::pair<const char*, const PerSector<float>*> arrays[] = {
      {"BSMean", &r.BSMean},     {"BSTurb", &r.BSTurb},     {"BSGust", &r.BSGust},     {"BSDirVal", &r.BSDirVal},
      {"ENMean", &r.ENMean},     {"ENTurb", &r.ENTurb},     {"ENGust", &r.ENGust},     {"BSDGMean", &r.BSDGMean},
      {"BSDGTurb", &r.BSDGTurb}, {"BSDGGust", &r.BSDGGust}, {"BSDGVal", &r.BSDGVal},   {"ENDGMean", &r.ENDGMean},
      {"ENDGTurb", &r.ENDGTurb}, {"ENDGGust", &r.ENDGGust}, {"ENDGVal", &r.ENDGVal},   {"He", &r.He},
  };
  for (const auto& [name, values] : arrays)
    for (int s = 0; s < kSectors; ++s)
      if (!std::isfinite((*values)[s])) return std::string(name) + " of sector " + std::to_string(s);
  return "";
}

// The working copies of one calculation, committed only when it succeeds.
struct Working {
  TCalcFactors f{};
  TWindResults r{};
  TSectorDistances d{};
};

// Everything after the checks; false when the parameters could not be
// built, and throws when a stage fails, with ErrorCode at that stage.
bool Calculate(Working& w, Diagonal a, Height H) {
  const EngineState& engine = Engine();
  const TSiteRecord& site = engine.CurrentSite;
  TCalcFactors& f = w.f;
  TWindResults& r = w.r;
  const CalcContext c{site, engine.EngineOptions, w.d, f};

  Stage(100);
  r.H = H.m;
  r.a = a.m;
  r.Units = engine.EngineOptions.Units;
  Stage(101);
  if (!BuildFullParams(c, H)) {
    ReportError("ArxCalculate: Failed to build full parameters");
    return false;
  }
  Stage(102);
  for (int s = 0; s < kSectors; ++s) SectorDistances(w.d, site, s);
  // The distances come from the fetches, which only the editor limits.
  if (const std::string bad = DistancesOutsideLimits(w.d); !bad.empty()) {
    ReportError("ArxCalculate: " + bad);
    return false;
  }
  Stage(103);
  SetEffectiveHeights(c, H);
  r.He = f.He;
  Stage(104);
  if (!SetSh(c)) return false;
  Stage(105);
  SetDGFactors(c);

  // Basic speed times the probability, season, altitude and direction
  // factors: what every method multiplies by its own terrain factor.
  const double P = double(f.Sp) * f.Ss;
  PerSector<double> bs{}, en{};
  for (int s = 0; s < kSectors; ++s) {
    bs[s] = P * f.Sa[s] * f.Sd[s] * site.BaseV;
    // No EN speed: every EN and EN design-guide value is 0.
    en[s] = site.ENukV > 0 ? P * f.Calt[s] * f.Sd[s] * site.ENukV : 0.0;
  }
  // EN (10-minute mean) to BS (hourly mean) basic speed.
  constexpr double kENBasicRatio = 1.06;
  for (int s = 0; s < kSectors; ++s) {
    Stage(106);
    r.BSDGMean[s] = float(bs[s] * f.DGMeanFac[s]);
    r.ENDGMean[s] = float(en[s] * f.DGMeanFac[s]);
    Stage(107);
    r.BSDGTurb[s] = float(bs[s] * f.DGTurbFac[s]);
    r.ENDGTurb[s] = float(en[s] * f.DGTurbFac[s]);
    Stage(108);
    r.BSDGGust[s] = float(bs[s] * f.DGGustFac[s]);
    r.ENDGGust[s] = float(en[s] * f.DGGustFac[s] / kENBasicRatio);
  }
  Stage(109);
  SetDGDurations(c, a);
  Stage(110);
  SelectDGSteps(c);
  Stage(111);
  for (int s = 0; s < kSectors; ++s) {
    r.BSDGVal[s] = float(bs[s] * f.DGGustFac[s]);
    r.ENDGVal[s] = float(en[s] * f.DGGustFac[s] / kENBasicRatio);
  }

  Stage(112);
  SetFetchFactors(c);
  Stage(113);
  SetGustPeakFactors(c, Diagonal(5));
  Stage(114);
  SetTerrainFactors(c);
  const PerSector<bool> inENTables = SetENFactors(c);
  for (int s = 0; s < kSectors; ++s) {
    const bool en14 = inENTables[s];
    const double topography = 1 + double(f.Sh[s]);
    Stage(115);
    r.BSMean[s] = float(bs[s] * f.BSMeanFac[s]);
    r.ENMean[s] = en14 ? float(en[s] * topography * f.Cr[s] * f.CrT[s]) : 0.0f;
    Stage(116);
    r.BSTurb[s] = float(bs[s] * f.BSTurbFac[s]);
    r.ENTurb[s] = en14 ? float(double(r.ENMean[s]) * f.Iv[s] * f.kIT[s] / topography) : 0.0f;
    Stage(117);
    r.BSGust[s] = float(bs[s] * f.Sb[s]);
    if (!en14)
      r.ENGust[s] = 0;
    else if (f.He[s] > 50)
      r.ENGust[s] = float(double(r.ENMean[s]) + 3 * double(r.ENTurb[s]));
    else
      r.ENGust[s] = float(std::sqrt(double(f.Ce[s]) * f.CeT[s]) * en[s] * (topography + 0.6) / 1.6);
    r.CsZone[s] = f.CsZone[s];
  }
  Stage(118);
  SetGustPeakFactors(c, a);
  Stage(119);
  SetTerrainFactors(c);
  Stage(120);
  for (int s = 0; s < kSectors; ++s) r.BSDirVal[s] = float(bs[s] * f.Sb[s]);

  Stage(121);
  f.NearestInTown = *std::min_element(w.d.InTown.begin(), w.d.InTown.end());
  Stage(122);
  f.NearestToSea = *std::min_element(w.d.ToSea.begin(), w.d.ToSea.end());
  const char* where;
  if (f.NearestInTown > 2) {
    Stage(1251);
    where = "Site is in town";
  } else if (f.NearestInTown > 0) {
    Stage(1252);
    where = "Site is less than 2km in town";
  } else {
    Stage(1253);
    where = "Site is in country";
  }
  r.StdSite = std::string(where) + ", nearest distance to sea = " + FormatValue(5, true, f.NearestToSea) + "km.";
  Stage(126);
  f.BiggestHe = f.He[0];
  Stage(127);
  f.BiggestSa = float(AltitudeFactor(site.SiteAlt));
  for (int s = 0; s < kSectors; ++s) {
    Stage(128);
    f.BiggestHe = std::max(f.BiggestHe, f.He[s]);
    Stage(129);
    f.BiggestSa = std::max(f.BiggestSa, float(double(f.Sa[s]) + 0.6 * double(f.Sh[s])));
  }
  Stage(130);
  f.StdSb = StandardSb(f.NearestInTown * 1000 >= 2000, f.NearestToSea * 1000, f.BiggestHe);
  Stage(131);
  r.BSStdVal = float(P * f.BiggestSa * f.StdSb * site.BaseV);

  if (!engine.DGmode) {
    for (auto* values : {&r.BSDGMean, &r.BSDGTurb, &r.BSDGGust, &r.BSDGVal, &r.ENDGMean, &r.ENDGTurb, &r.ENDGGust,
                         &r.ENDGVal, &f.DGMeanFac, &f.DGGustFac, &f.DGTurbFac})
      values->fill(0);
  }

  if (r.Units == 1) {
    Stage(132);
    r.BSStdVal = Pressure(r.BSStdVal);
    // Per sector, in the order of the stages 133 to 140.
    const std::array<std::array<PerSector<float>*, 2>, 8> pairs{{
        {&r.BSMean, &r.ENMean},
        {&r.BSTurb, &r.ENTurb},
        {&r.BSGust, &r.ENGust},
        {&r.BSDirVal, nullptr},
        {&r.BSDGMean, &r.ENDGMean},
        {&r.BSDGTurb, &r.ENDGTurb},
        {&r.BSDGGust, &r.ENDGGust},
        {&r.BSDGVal, &r.ENDGVal},
    }};
    for (int s = 0; s < kSectors; ++s)
      for (std::size_t k = 0; k < pairs.size(); ++k) {
        Stage(133 + int(k));
        for (PerSector<float>* values : pairs[k])
          if (values) (*values)[s] = Pressure((*values)[s]);
      }
  }
  // Values the site's numbers carried past what a single holds are no
  // wind speeds: the calculation fails rather than report them.
  Stage(141);
  if (const std::string bad = NotFinite(r); !bad.empty()) {
    ReportError("ArxCalculate: Result not a finite number - " + bad);
    return false;
  }
  return true;
}

}  // namespace

bool ArxCalculate(Diagonal a, Height H) {
  if (H.m < 0) {
    Stage(31);
    ReportError("ArxCalculate: Height negative");
    return false;
  }
  if (a.m <= 0) {
    Stage(32);
    ReportError("ArxCalculate: Diagonal dimension zero or negative");
    return false;
  }
  // A site file without its basic speeds reads them as -99; no BS method has
  // a meaning without one. A site without an EN speed (the map has none for
  // square HP) still gets its BS values, with the EN ones unavailable.
  EngineState& engine = Engine();
  if (!(engine.CurrentSite.BaseV > 0)) {
    Stage(33);
    ReportError("ArxCalculate: Basic wind speed zero or negative");
    return false;
  }
  // Every value the calculation reads lies inside the limits the editor and
  // the puts keep, whichever way it came (a file, a cache, a put).
  if (const std::string bad = SiteOutsideLimits(engine.CurrentSite, engine.EngineOptions.TopogMode); !bad.empty()) {
    Stage(34);
    ReportError("ArxCalculate: " + bad);
    return false;
  }
  if (!(engine.CurrentSite.ENukV > 0)) {
    Stage(33);
    ReportError("ArxCalculate: EN basic wind speed zero or negative - EN values set to 0");
  }
  auto work = std::make_unique<Working>();
  const FactorMemo memo;
  try {
    if (!Calculate(*work, a, H)) return false;
  } catch (const std::exception& e) {
    ReportError(std::string("ArxCalculate: Exception - ") + e.what());
    return false;
  }
  engine.Factors = work->f;
  engine.Results = work->r;
  engine.CurrentDistances = work->d;
  return true;
}

float CalcStdCa() {
  const EngineState& engine = Engine();
  const TCalcFactors& f = engine.Factors;
  return SizeEffect(engine.Results.a, f.NearestToSea, f.NearestInTown, f.BiggestHe);
}

float CalcHybCa(int i) {
  if (i < 0 || i >= kSectors) return -999.0f;
  const EngineState& engine = Engine();
  return SizeEffect(engine.Results.a, engine.CurrentDistances.ToSea[i], engine.CurrentDistances.InTown[i],
                    engine.Results.He[i]);
}

std::string FormatValue(int width, bool trim, float v) {
  Stage(300);
  std::string text = FormatField(width, trim, v);
  Stage(303);
  return text;
}

std::string FormatSectorRow(std::string_view label, const PerSector<float>& values) {
  std::string row(label.substr(0, 15));
  row.insert(0, 15 - row.size(), ' ');
  row += " :";
  for (float v : values) row += FormatValue(6, false, v);
  return row;
}

}  // namespace windengine
