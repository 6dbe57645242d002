#include "purlins/roofsnow.h"

#include "platform/numtext.h"
#include "shell/modMain.h"

namespace purlins {

using platform::ToSingle;

RoofSnowResult RoofSnow(const RoofSnowInputs& in) {
  RoofSnowResult out;
  const float sb = in.BasicSnowLoad;
  // The site snow load, never below 0 (a low site without a basic snow
  // load has none).
  const float k = ToSingle(0.1 * sb + 0.09);
  const float s0 = ToSingle(sb + (static_cast<double>(in.Altitude) - 100.0) / 100.0 * k);
  out.SiteSnowLoad = s0 < 0 ? 0.0f : s0;

  const float a = in.Slope;
  float delta = in.EavesAngle;
  if (delta > kMaxEavesAngle) delta = kMaxEavesAngle;
  if (!(delta >= kMinEavesAngle)) delta = kMinEavesAngle;

  float mu = 0.0f;
  if (a <= 30.0f) mu = 0.8f;
  else if (a < 60.0f) mu = ToSingle(0.8 * (60.0 - a) / 30.0);
  out.UniformCoeff = mu;

  std::array<float, 3> asym{};
  if (in.Shape == Pitched) {
    out.AsymLines = 1;
    if (a > 15.0f && a <= 30.0f) asym[0] = ToSingle(0.8 + 0.4 * (a - 15.0) / 15.0);
    else if (a > 30.0f && a < 60.0f) asym[0] = ToSingle(1.2 * (60.0 - a) / 30.0);
  } else if (in.Shape == Curved) {
    // Breakpoints on the roof slope; the eaves angle scales mu3 only.
    out.AsymLines = 3;
    if (a > 15.0f && a < 60.0f) {
      asym[0] = 0.4f;
      asym[1] = a <= 30.0f ? ToSingle(0.8 + 0.4 * (a - 15.0) / 15.0) : ToSingle(1.2 * (60.0 - a) / 30.0);
      asym[2] = ToSingle((60.0 - delta) * asym[1] / 30.0);
    }
  }
  out.AsymCoeff = asym;

  out.UniformLoad = ToSingle(static_cast<double>(mu) * out.SiteSnowLoad);
  for (int i = 0; i < 3; ++i) out.AsymLoad[i] = ToSingle(static_cast<double>(asym[i]) * out.SiteSnowLoad);
  // + 0 turns the -0 of a negative s0 times a zero coefficient into 0.
  out.Load = modMain::MaxOf(out.UniformLoad, out.AsymLoad[0], out.AsymLoad[1], out.AsymLoad[2]) + 0.0f;
  return out;
}

SnowCheck CheckSnow(SnowWindow window, const RoofSnowResult& snow, float slope, double imposed, bool update) {
  SnowCheck out;
  const double r = platform::LeadingNumber(platform::FormatPattern(snow.Load, "0.##0"));
  if (window == SnowWindow::UpTo25) {
    out.Limit = 0.6f;
    out.SnowLoad = r;
    out.Critical = r > 0.6;
  } else {
    // The minimum imposed load falls from 0.6 at 30 degrees to 0 at 60.
    float m = 0.6f;
    if (slope > 30.0f) m = ToSingle((60.0 - slope) / 30.0 * 0.6);
    if (m < 0.0f) m = 0.0f;
    const float rs = ToSingle(r);
    out.Limit = m;
    out.SnowLoad = rs;
    out.Critical = rs > m;
  }
  if (!update) return out;

  // The larger of the two: a snow load or limit never lowers the user's load.
  if (out.Critical)
    out.ImposedLoad = out.SnowLoad > imposed ? out.SnowLoad : imposed;
  else if (window == SnowWindow::Steep)
    out.ImposedLoad = out.Limit > imposed ? static_cast<double>(out.Limit) : imposed;
  else
    out.ImposedLoad = imposed;
  return out;
}

}  // namespace purlins
