#include "members/siderailcalc.h"

#include <algorithm>
#include <cmath>

#include "members/memberdesign.h"
#include "purlins/purlincalc.h"
#include "shell/designresults.h"
#include "shell/modMain.h"

namespace members {

namespace {

constexpr double kE = 205000.0;     // N/mm2
constexpr double kWindFactor = 1.4;
constexpr float kTan30 = 0.57735f;

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

const modMain::SectionTable& RailTable(bool zSection) { return zSection ? modMain::ZSections : modMain::CSections; }

float RailBeta(std::int16_t cladding, std::int16_t system, std::int16_t n) {
  if (n < 1 || n > 3) return 0.0f;
  const int i = n - 1;
  switch (system) {
    case RailSleeved: {
      static constexpr float vertical[3] = {-0.9535f, -0.6253f, -0.3401f};
      static constexpr float horizontal[3] = {-1.438f, 0.7025f, 0.869f};
      if (cladding == RailVertical) return vertical[i];
      if (cladding == RailHorizontal) return horizontal[i];
      return 0.0f;
    }
    case RailButted: {
      if (cladding != RailVertical && cladding != RailHorizontal) return 0.0f;
      static constexpr float butted[3] = {0.0f, 1.0f, 0.75f};
      return butted[i];
    }
    case RailDoubleSpan: {
      static constexpr float doubleSpan[3] = {-0.8333f, 0.5f, 0.9076f};
      return doubleSpan[i];
    }
    default: return 0.0f;
  }
}

double RailMomentCoefficient(std::int16_t system, std::int16_t n) {
  if (n < 1 || n > 3) return 0.0;
  const int i = n - 1;
  switch (system) {
    case RailSleeved: {
      // The larger of the two products of each count.
      static constexpr double a[3] = {0.129, 0.22933, 0.3225};
      static constexpr double b[3] = {0.1855, 0.25688, 0.33875};
      return std::max(a[i], b[i]);
    }
    case RailButted: return 1.0 / (5 - n);
    case RailDoubleSpan: {
      static constexpr double k[3] = {3.0 / 16.0, 1.0 / 3.0, 15.0 / 32.0};
      return k[i];
    }
    default: return 0.0;
  }
}

double RailDeflectionCoefficient(std::int16_t system, std::int16_t n) {
  if (n < 1 || n > 3) return 0.0;
  const int i = n - 1;
  switch (system) {
    case RailSleeved: {
      static constexpr float k[3] = {0.012848417f, 0.02136535f, 0.029587593f};
      return k[i];
    }
    case RailButted: {
      static constexpr double k[3] = {1.0 / 48.0, 23.0 / 648.0, 19.0 / 384.0};
      return k[i];
    }
    case RailDoubleSpan: {
      static constexpr double k[3] = {0.00932, 0.0152, 0.0209};
      return k[i];
    }
    default: return 0.0;
  }
}

float RailRatio(float typed) {
  if (!Finite(typed)) return 0.0f;
  const float r = std::nearbyint(typed);  // the default rounding sends halves to even
  return r > 0.0f ? r : 0.0f;
}

SideRailDesign DesignSideRails(const SideRailInputs& in, const modMain::SectionTable& table) {
  using modMain::SectionResults;
  SideRailDesign d;
  const bool vertical = in.Cladding == RailVertical;
  const double L = in.Span;
  const double c = in.Centres;
  const double p = in.Pressure;
  const double s = in.Suction;
  const double w = vertical ? in.CladdingWeight : 0.0;
  const int n = std::clamp<int>(in.Count, 1, 3);
  d.PointCount = static_cast<std::int16_t>(n);
  d.Ratio = RailRatio(in.Ratio);
  // A ratio the box could not read is no licence to skip the check.
  const bool ratioUnreadable = !Finite(in.Ratio);
  const double R = d.Ratio;
  const double limit = R > 0 ? L / R * 1000.0 : 0.0;
  d.DeflectionLimit = static_cast<float>(limit);

  const double Fp = c * L * kWindFactor * p;
  const double Fs = c * L * kWindFactor * s;
  const double W = c * std::max(p, s) * L;
  const double Pu = W / (n + 1);
  const double P = kWindFactor * Pu;
  d.Fp = static_cast<float>(Fp);
  d.Fs = static_cast<float>(Fs);
  d.W = static_cast<float>(W);
  d.Pu = static_cast<float>(Pu);
  d.P = static_cast<float>(P);
  const double M = vertical ? 0.0 : RailMomentCoefficient(in.System, static_cast<std::int16_t>(n)) * P * L;
  d.M = static_cast<float>(M);
  if (vertical) {
    const float r = static_cast<float>(c / (L / (n + 1)));
    d.TieAngleCode = r < kTan30 ? 1 : 2;
  }

  const float shape = in.ZSection ? 4.0f : 2.0f;
  const int rows = DesignedRows(table);
  if (SectionResults.size() < static_cast<std::size_t>(rows) + 1) modMain::ClearSectionResults(static_cast<std::size_t>(rows));
  if (rows == 0) return d;

  const double Le = 0.9 * L / (n + 1);
  const float beta = RailBeta(in.Cladding, in.System, static_cast<std::int16_t>(n));
  const double kDeflection = RailDeflectionCoefficient(in.System, static_cast<std::int16_t>(n));

  for (int i = 1; i <= rows; ++i) {
    const modMain::SectionProps& row = table[static_cast<std::size_t>(i)];
    modMain::SectionResult& res = SectionResults[static_cast<std::size_t>(i)];
    // Nothing of an earlier run, of either cladding, stays behind.
    res = modMain::SectionResult{};
    res.Values[rail::Deflection] = -1.0f;

    // A row without the properties the checks divide by fails quietly.
    const bool usable = row.Ixx > 0.0f && row.Ryy > 0.0f;

    bool deflectionOk = true;
    double deflection = -1.0;
    if (R > 0) {
      const double Lmm = L * 1000.0;
      const double Ixx = static_cast<double>(row.Ixx) * 10000.0;
      if (vertical && in.System == RailSleeved)
        deflection = W * 1000.0 * Lmm * Lmm * Lmm / (27444785.0 * Ixx);
      else if (vertical)
        deflection = 5.0 * W * 1000.0 * Lmm * Lmm * Lmm / (90815000.0 * Ixx);
      else
        deflection = kDeflection * Pu * 1000.0 * Lmm * Lmm * Lmm / (kE * Ixx);
      deflectionOk = Finite(deflection) && deflection < limit;
      res.Values[rail::Deflection] = static_cast<float>(deflection);
    }

    const float mb = purlins::Mb(row.Mcxx, row.Zxc, row.Py, row.Ryy, static_cast<float>(Le), row.Area, row.Depth,
                                 row.Thickness, beta, shape);

    bool pressureOk = false;
    bool suctionOk = false;
    if (vertical) {
      const bool butted = in.System == RailButted;
      const float f = n == 1 ? (butted ? row.RailFactorButted1 : row.RailFactorSleeved1)
                             : (butted ? row.RailFactorButted2 : row.RailFactorSleeved2);
      const double Wc = f * w * L * c;
      const double K = in.System == RailSleeved ? 11.63 : in.System == RailButted ? 9.0 : 0.0;
      const double pressure = K * row.Mcxx / L - Wc;
      const double suction = K * std::min<double>(row.Mcxx, mb) / L - Wc;
      res.Values[rail::PressureCapacity] = static_cast<float>(pressure);
      res.Values[rail::SuctionCapacity] = static_cast<float>(suction);
      pressureOk = Finite(pressure) && pressure > 0 && pressure >= Fp;
      suctionOk = Finite(mb) && Finite(suction) && suction > 0 && suction >= Fs;
    } else {
      pressureOk = true;
      suctionOk = Finite(mb) && mb > 0 && Finite(M) && M <= mb;
      res.Values[rail::Moment] = static_cast<float>(M);
      res.ExtraValue = mb;
      res.Values[rail::MomentPercent] = static_cast<float>(M / mb * 100.0);
      // Without a limit the percentage has nothing to refer to: it stays 0.
      if (R > 0) res.Values[rail::DeflectionPercent] = static_cast<float>(deflection / limit * 100.0);
    }
    res.Pass = usable && !ratioUnreadable && deflectionOk && pressureOk && suctionOk ? -1 : 0;
  }
  return d;
}

std::int16_t FindLightestRailPass(const modMain::SectionTable& table) {
  return LightestPass(table, modMain::SectionResults);
}

SideRailDesign RecalculateSideRails(const SideRailInputs& in) {
  const modMain::SectionTable& table = RailTable(in.ZSection);
  SideRailDesign d = DesignSideRails(in, table);
  d.OptimumRow = FindLightestRailPass(table);
  return d;
}

}  // namespace members
