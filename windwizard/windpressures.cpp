/*
 * Works out the wind pressures on a building's walls, roof and parapets, face by face, from its
 * dimensions and the wind engine's gust and size-effect values. CalculateWindLoads drives the
 * chain: engine runs give values for twelve directions, CalcCp reduces them to one design set for
 * each face, and the wall, roof and parapet steps combine those with external and internal
 * coefficients. Each step reads what earlier ones left in the same WindResults, so their order
 * matters. The pitch-dependent roof coefficients come from shared tables, which LoadRoofCpe must
 * fill first. A step that fails shows a message and returns false.
 */
#include "windwizard/windpressures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/numtext.h"
#include "platform/ui_services.h"

namespace windwizard {

// The names are looked up by the zone's number, so their order must follow the Zone values. A
// number outside the list gives an empty text, not a read past the array.
const char* ZoneName(Zone z) {
  static const char* const names[kZones] = {"A", "AU", "AL", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
  return z >= 0 && z < kZones ? names[z] : "";
}

// The one shared set of results, created at the first call. CalculateWindLoads starts from a copy
// of it and writes it back only on success.
WindResults& Results() {
  static WindResults results;
  return results;
}

RoofTables& Tables() {
  static RoofTables tables;
  return tables;
}

// The tolerance is relative: for a limit of 45 a value may differ by about 0.000000045. With a
// limit of 0 just an exact 0 passes, because the tolerance then shrinks with the value itself.
bool OnLimit(double value, double limit) {
  return std::fabs(value - limit) <= 1e-9 * std::max(std::fabs(limit), std::fabs(value));
}

// ---------------------------------------------------------------- sectors

double FLdeg(double angle, double limit) {
  // Brings the sum back within one turn: 50 + 315 = 365 becomes 5. An exact 360 stays 360, so
  // SectorMax::Max has to turn it into 0 itself.
  double x = angle + limit;
  if (x > 360) x -= 360;
  if (x < 0) x += 360;
  return x;
}

// The multiple of 30 at or below the angle: 245 gives 240 and 360 gives 360. A negative angle
// falls through to 0.
int FindAngle1(double a) {
  for (int x = 360; x >= 0; x -= 30)
    if (x <= a) return x;
  return 0;
}

// The multiple of 30 at or above the angle: 245 gives 270. On an exact multiple it agrees with
// FindAngle1, so the two ends of the interpolation coincide. Above 360 it falls through to 0.
int FindAngle2(double a) {
  for (int x = 0; x <= 360; x += 30)
    if (x >= a) return x;
  return 0;
}

// The range includes both ends. The comparison is strict, so the first of equal peaks wins, and
// when no value is above zero the result is 0 with index 0.
double MaxInArray(const PerDirection& a, int from, int to, int& index) {
  index = 0;
  double best = 0;
  for (int i = from; i <= to; ++i)
    if (a[std::size_t(i)] > best) {
      best = a[std::size_t(i)];
      index = i;
    }
  return best;
}

namespace {
// Turns a direction into its place in the twelve-value array: 270 / 30 = 9. The remainder makes
// 360 read the same element as 0.
double At(const PerDirection& a, double degrees) { return a[std::size_t(int(degrees) / 30 % 12)]; }
// Linear interpolation over a 30-degree step. The triple holds the lower direction, the upper
// direction and the degrees past the lower one.
double Between(const PerDirection& a, const std::array<double, 3>& p) {
  return At(a, p[0]) + (At(a, p[1]) - At(a, p[0])) * p[2] / 30;
}
}  // namespace

// Finds the greatest q in a face's 90-degree sector from five points: the interpolated start,
// three 30-degree directions and the interpolated end. For a sector of 245 to 335 these are 245,
// 270, 300, 330 and 335. The points stay in work and the winner in index, so that Ca can read a
// factor at the same place.
double SectorMax::Max(const std::array<std::array<double, 2>, 5>& sectors, int face, const PerDirection& q) {
  const double s = sectors[std::size_t(face)][0], e = sectors[std::size_t(face)][1];
  std::array<double, 5> v{};
  double lo = FindAngle1(s), hi = FindAngle2(s);
  // The offset is taken before 360 is turned into 0. For a start of exactly 360 it is 360 - 360 =
  // 0; taken afterwards it would be 360 and the interpolation would run far outside its step.
  const double startOffset = s - lo;
  if (lo == 360) lo = 0;
  if (hi == 360) hi = 0;
  work[0] = {lo, hi, startOffset};
  v[0] = Between(q, work[0]);
  double a = lo;
  // Starting from the lower neighbour of the sector's start, three steps reach each 30-degree
  // direction inside the sector. This count relies on sectors 90 degrees wide, as CalcCp makes
  // them.
  for (int k = 1; k <= 3; ++k) {
    a += 30;
    if (a >= 360) a -= 360;
    work[std::size_t(k)] = {a, 0, 0};
    v[std::size_t(k)] = At(q, a);
  }
  lo = FindAngle1(e);
  hi = FindAngle2(e);
  const double endOffset = e - lo;
  if (lo < 0) lo += 360;
  if (lo == 360) lo = 0;
  if (hi == 360) hi = 0;
  work[4] = {lo, hi, endOffset};
  v[4] = Between(q, work[4]);
  const double m = *std::max_element(v.begin(), v.end());
  for (int k = 0; k < 5; ++k)
    if (v[std::size_t(k)] == m) index = k;  // the last equal point wins
  return m;
}

// Needs a call of Max first, since it reads the point Max recorded. It gives the factor belonging
// to the direction of the greatest q, which need not be the greatest factor. The two sector ends
// are interpolated and the inner points read directly.
double SectorMax::Ca(const PerDirection& ca) const {
  if (index == 0 || index == 4) return Between(ca, work[std::size_t(index)]);
  if (index >= 1 && index <= 3) return At(ca, work[std::size_t(index)][0]);
  return 0;
}

// ---------------------------------------------------------------- engine runs

namespace {

std::string Metres(double v) { return platform::FormatPattern(v, "0.##0"); }

// One run of the control for a height and diagonal: the gusts (kN/m2) and
// the size-effect factors of the twelve directions, read one array after
// the other or direction by direction. False, having said so, when the
// control refused any call: no earlier results are used.
bool EngineRun(WindControl& control, double H, double a, PerDirection* q, PerDirection* ca, bool byDirection = false) {
  // The height and diagonal must be in the control before Calculate, and the chain stops at the
  // first refusal.
  bool ok = control.Put(WindControl::kH, float(H)) && control.Put(WindControl::kA, float(a)) && control.Calculate();
  // Once a call has failed, the remaining reads do nothing. A null target skips its quantity,
  // which lets a caller ask for the size-effect factors alone.
  auto read = [&](const char* name, PerDirection* target, int i, double scale) {
    double v = 0;
    if (ok && target) {
      ok = control.Read(name, i, v);
      (*target)[std::size_t(i)] = v / scale;
    }
  };
  if (byDirection) {
    for (int i = 0; i < 12; ++i) {
      read("BSGust", q, i, 1000);
      read("BSHybCa", ca, i, 1);
    }
  } else {
    for (int i = 0; i < 12; ++i) read("BSGust", q, i, 1000);
    for (int i = 0; i < 12; ++i) read("BSHybCa", ca, i, 1);
  }
  if (!ok)
    platform::MsgBox("The wind engine could not calculate the dynamic pressures for a height of " + Metres(H) +
                         " m and a diagonal dimension of " + Metres(a) + " m.\nThe wind loads have not been calculated.",
                     platform::OKOnly | platform::Exclamation);
  return ok;
}

}  // namespace

// Fills the twelve-direction arrays that CalcCp later reduces to faces. The external factors use
// each part's own diagonal, the internal ones a diagonal derived from the building's volume.
bool CalcDirectionalPressures(WindControl& control, const WindBuildingRecord&, WindResults& r) {
  const WindForm& f = r.Form;
  // Ten times the cube root of the volume: 1000 m3 gives 10 x 10 = 100 m.
  r.InternalDimA = 10 * std::cbrt(f.Volume);
  PerDirection none{};
  // Everything is cleared first, because the results start as a copy of the last calculation and
  // would otherwise still hold its values.
  r.QRoofDir = r.CaeRoofDir = r.CaiRoofDir = r.QEavesDir = r.CaeSideDir = r.CaiEavesDir = none;
  r.QGableDir = r.CaeGableDir = r.CaiGableDir = none;
  if (!control.Put(WindControl::kUnits, 1) || !control.Put(WindControl::kUKSd, -1)) {
    platform::MsgBox("The wind engine control did not accept its options.\nThe wind loads have not been calculated.",
                     platform::OKOnly | platform::Exclamation);
    return false;
  }
  // The chain stops at the first run that fails, so the user sees one message and not one for each
  // remaining run.
  return EngineRun(control, f.ApexHeight, f.DimARoof, &r.QRoofDir, &r.CaeRoofDir) &&
         EngineRun(control, f.ApexHeight, r.InternalDimA, nullptr, &r.CaiRoofDir) &&
         EngineRun(control, f.H, f.DimASide, &r.QEavesDir, &r.CaeSideDir, true) &&
         EngineRun(control, f.H, r.InternalDimA, nullptr, &r.CaiEavesDir) &&
         EngineRun(control, f.GableHeight, f.DimAGable, &r.QGableDir, &r.CaeGableDir, true) &&
         // The apex height again, as the original does: equal to the roof's.
         EngineRun(control, f.ApexHeight, r.InternalDimA, nullptr, &r.CaiGableDir);
}

namespace {

// One set of a face: its design q and the two factors at the same point.
void FaceSet(const WindBuildingRecord& b, WindResults& r, int f, const PerDirection& q, const PerDirection& cae,
             const PerDirection& cai, double& qOut, double& caeOut, double& caiOut) {
  // With the orientation unknown the wind may come from anywhere, so the greatest of all twelve
  // directions serves and the face number plays no part. Either way both factors are taken at the
  // direction of the greatest q, not at their own peaks.
  if (b.OrientationUnknown == 1) {
    int index = 0;
    qOut = MaxInArray(q, 0, 11, index);
    caeOut = cae[std::size_t(index)];
    caiOut = cai[std::size_t(index)];
  } else {
    SectorMax sm;
    qOut = sm.Max(r.FaceSector, f, q);
    caeOut = sm.Ca(cae);
    caiOut = sm.Ca(cai);
  }
}

}  // namespace

void CalcCp(const WindBuildingRecord& b, WindResults& r) {
  // The four sectors follow one another round the compass, each 90 degrees wide. With 50 degrees
  // to north, face 1 covers 275 to 5 and face 2 covers 5 to 95. FaceSet reads them, so they are
  // set before the loop.
  const double d = b.DegreesToNorth;
  r.FaceSector[1] = {FLdeg(d, 225), FLdeg(d, 315)};
  r.FaceSector[2] = {FLdeg(d, 315), FLdeg(d, 45)};
  r.FaceSector[3] = {FLdeg(d, 45), FLdeg(d, 135)};
  r.FaceSector[4] = {FLdeg(d, 135), FLdeg(d, 225)};
  for (int f = 1; f <= 4; ++f) {
    const auto k = std::size_t(f);
    FaceSet(b, r, f, r.QRoofDir, r.CaeRoofDir, r.CaiRoofDir, r.QRoof[k], r.CaeRoof[k], r.CaiRoof[k]);
    FaceSet(b, r, f, r.QEavesDir, r.CaeSideDir, r.CaiEavesDir, r.QEaves[k], r.CaeSide[k], r.CaiEaves[k]);
    // A monopitch roof's faces other than the low eaves take the high side.
    if (b.RoofType == 4 && f >= 2)
      FaceSet(b, r, f, r.QGableDir, r.CaeGableDir, r.CaiGableDir, r.QEaves[k], r.CaeSide[k], r.CaiEaves[k]);
    FaceSet(b, r, f, r.QGableDir, r.CaeGableDir, r.CaiGableDir, r.QGable[k], r.CaeGable[k], r.CaiGable[k]);
  }
}

// ---------------------------------------------------------------- walls

namespace {
// The coefficient falls in a straight line from 0.85 at a ratio of 1 to 0.6 at 4 and is constant
// outside: 2.5 gives 0.85 - 1.5 x 0.25 / 3 = 0.725.
double WindwardCpe(double ratio) {
  if (!AtLeast(ratio, 1)) return 0.85;
  if (AtMost(ratio, 4)) return 0.85 - (ratio - 1) * 0.25 / 3;
  return 0.6;
}
}  // namespace

// Needs the face values and sectors from CalcCp. It also leaves CpiWindward and CaiWall, which the
// roof step takes over for faces with a dominant opening.
bool CalcResultsForWalls(WindControl& control, const WindBuildingRecord& b, WindResults& r) {
  const WindForm& form = r.Form;
  for (int f = 1; f <= 4; ++f) {
    const auto k = std::size_t(f);
    // Faces 1 and 3 are the long walls and take the eaves values; faces 2 and 4 take the gable
    // values.
    const bool longWall = f == 1 || f == 3;
    r.QWall[k] = longWall ? r.QEaves[k] : r.QGable[k];
    r.CaeWall[k] = longWall ? r.CaeSide[k] : r.CaeGable[k];
    r.CaiWallBase[k] = longWall ? r.CaiEaves[k] : r.CaiGable[k];
  }
  const bool mono = b.RoofType == 4;
  const double r13 = mono ? b.Span / b.ApexHeight : b.Span / b.EavesHeight;
  const double r24 = b.Length / b.ApexHeight;
  for (int f = 1; f <= 4; ++f) r.CpeWindward[std::size_t(f)] = WindwardCpe(f == 1 || f == 3 ? r13 : r24);
  // The loop above gave both long faces of a monopitch roof the ratio with the apex height. Face 1
  // is on the low side, so it is worked again with the eaves height.
  if (mono) r.CpeWindward[1] = WindwardCpe(b.Span / b.EavesHeight);

  // The internal term is subtracted from the windward pressure, so internal suction adds to the
  // load. CpiNeg is therefore preferred when it is below -0.01, and CpiPos serves otherwise.
  r.CpiWindwardBase = form.CpiNeg < -0.01 ? form.CpiNeg : form.CpiPos;
  for (int f = 1; f <= 4; ++f) {
    const auto k = std::size_t(f);
    r.CpiWindward[k] = r.CpiWindwardBase;
    r.CaiWall[k] = r.CaiWallBase[k];
    if (b.DomOpenFace[k - 1] != 1) continue;
    // A dominant opening passes on a share of the outside coefficient: 0.85 becomes 0.85 x 0.75 =
    // 0.6375 for ratio 2 and 0.85 x 0.90 = 0.765 otherwise.
    r.CpiWindward[k] = r.CpeWindward[k] * (b.DomOpenRatio == 2 ? 0.75 : 0.90);
    const double h = (f == 2 || f == 4 || (mono && f == 3)) ? form.GableHeight : form.H;
    PerDirection opening{};
    // The door's diagonal replaces the volume-based one for the internal factor. Only that factor
    // is wanted, so no target is given for the gusts.
    if (!EngineRun(control, h, b.DomOpenDimA(f), nullptr, &opening)) return false;
    SectorMax sm;
    // Max is called here for the point it records, which Ca uses on the next line; its return
    // value is not needed.
    sm.Max(r.FaceSector, f, r.QEavesDir);
    r.CaiWall[k] = sm.Ca(opening);
  }
  for (int f = 1; f <= 4; ++f) {
    const auto k = std::size_t(f);
    const double q = r.QWall[k], cae = r.CaeWall[k], cai = r.CaiWall[k];
    // External less internal pressure, each with its own size factor. With q = 1, factors 0.9 and
    // 0.8, 0.85 outside and -0.3 inside, this is 0.765 + 0.24 = 1.005 kN/m2.
    r.PWindward[k] = r.CpeWindward[k] * q * cae - r.CpiWindward[k] * q * cai;
    double cpi = form.CpiNeg > 0.01 ? form.CpiNeg : form.CpiPos;
    if (b.DomOpenFace[k - 1] == 1) cpi = r.CpiWindward[k];
    r.CpiLeeward[k] = cpi;
    r.PLeeward[k] = r.CpeLeeward * q * cae - cpi * q * cai;
    // Funnelling counts as on only at -1, whereas a dominant opening is marked by 1. It raises the
    // suction on all three side zones.
    const bool funnel = b.Funnelling[k - 1] == -1;
    r.CpeSideA[k] = funnel ? -1.6 : -1.3;
    r.CpeSideB[k] = funnel ? -0.9 : -0.8;
    r.CpeSideC[k] = funnel ? -0.9 : -0.5;
    r.PSideA[k] = r.CpeSideA[k] * q * cae - cpi * q * cai;
    r.PSideB[k] = r.CpeSideB[k] * q * cae - cpi * q * cai;
    r.PSideC[k] = r.CpeSideC[k] * q * cae - cpi * q * cai;
  }
  return true;
}

// ---------------------------------------------------------------- parapets

namespace {

// The parapet counterpart of FaceSet, with a single factor, as a parapet has no internal pressure.
// It writes only element f of the two output arrays.
void ParapetFace(const WindBuildingRecord& b, WindResults& r, int f, const PerDirection& q, const PerDirection& ca,
                 PerFace& qOut, PerFace& caOut) {
  const auto k = std::size_t(f);
  if (b.OrientationUnknown == 1) {
    int index = 0;
    qOut[k] = MaxInArray(q, 0, 11, index);
    caOut[k] = ca[std::size_t(index)];
  } else {
    SectorMax sm;
    qOut[k] = sm.Max(r.FaceSector, f, q);
    caOut[k] = sm.Ca(ca);
  }
}

// Return corners, marked by -1, lower the coefficients of zones A to C; zone D stays at 1.2. With
// q = 1 and a factor of 0.9, zone A gives 1.89 with corners and 3.06 without.
void ParapetCoefficients(WindResults& r, int f, std::int16_t returnCorners, const PerFace& q, const PerFace& ca) {
  const auto k = std::size_t(f);
  const bool with = returnCorners == -1;
  r.ParapetCpA[k] = with ? 2.1 : 3.4;
  r.ParapetCpB[k] = with ? 1.8 : 2.1;
  r.ParapetCpC[k] = with ? 1.4 : 1.7;
  r.ParapetCpD[k] = 1.2;
  r.ParapetPA[k] = ca[k] * q[k] * r.ParapetCpA[k];
  r.ParapetPB[k] = ca[k] * q[k] * r.ParapetCpB[k];
  r.ParapetPC[k] = ca[k] * q[k] * r.ParapetCpC[k];
  r.ParapetPD[k] = ca[k] * q[k] * r.ParapetCpD[k];
}

}  // namespace

bool CalcResultsForParapets(WindControl& control, const WindBuildingRecord& b, WindResults& r) {
  if (b.RoofType == 5) return true;  // a flat roof's parapets are in its roof coefficients
  const bool mono = b.RoofType == 4;
  // The gable parapets come before the side parapets because a monopitch roof may reuse this run
  // for its higher sides.
  if (b.GableParapets == 1) {
    r.QGableParapetDir = {};
    r.CaGableParapetDir = {};
    if (!EngineRun(control, b.GableParapetHr, b.GableParapetDimA, &r.QGableParapetDir, &r.CaGableParapetDir))
      return false;
    for (int f = 1; f <= 4; ++f) ParapetFace(b, r, f, r.QGableParapetDir, r.CaGableParapetDir, r.QGableParapet, r.CaGableParapet);
    // The design q is found for all four faces, but gable parapets stand on faces 2 and 4, so only
    // those get coefficients and pressures.
    for (int f : {2, 4}) ParapetCoefficients(r, f, b.GableReturnCorners, r.QGableParapet, r.CaGableParapet);
  }
  if (b.SideParapets == 1) {
    r.QSideParapetDir = {};
    r.CaSideParapetDir = {};
    if (!EngineRun(control, b.SideParapetHr, b.SideParapetDimA, &r.QSideParapetDir, &r.CaSideParapetDir)) return false;
    // A monopitch roof rates its higher sides at the gable's height: from
    // the gable parapets' run, or, without gable parapets, from a run of its
    // own for the side parapet raised to the high eaves.
    PerDirection highQ = r.QGableParapetDir, highCa = r.CaGableParapetDir;
    if (mono && b.GableParapets != 1) {
      // The side parapet is lifted by the difference between the high and low eaves: with Hr = 6,
      // H = 5 and a gable height of 8 it becomes 6 + (8 - 5) = 9 m.
      const double raised = b.SideParapetHr + (r.Form.GableHeight - r.Form.H);
      if (!EngineRun(control, raised, b.SideParapetDimA, &highQ, &highCa)) return false;
    }
    for (int f = 1; f <= 4; ++f) {
      if (mono && f >= 2) ParapetFace(b, r, f, highQ, highCa, r.QSideParapet, r.CaSideParapet);
      else ParapetFace(b, r, f, r.QSideParapetDir, r.CaSideParapetDir, r.QSideParapet, r.CaSideParapet);
    }
    for (int f : {1, 3}) ParapetCoefficients(r, f, b.SideReturnCorners, r.QSideParapet, r.CaSideParapet);
  }
  return true;
}

// ---------------------------------------------------------------- roof tables

namespace {

// Reads records of a whole-number key followed by a fixed number of values. The key is the row,
// and value c goes to row x rowStride + c: row 5, column 3 with a stride of 17 lands at 88.
// Element 0 of a row stays unused. A repeated key overwrites its row, and rows read before an
// error remain stored and marked as present.
bool ReadTable(const std::string& path, int headerLines, int columns, double* rows, int rowStride,
               std::array<bool, RoofTables::kRows>& present) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  for (int h = 0; h < headerLines; ++h)
    if (!std::getline(in, line)) return false;
  // Commas and line ends both separate fields.
  std::vector<std::string> fields;
  // All fields go into one list, so a record may run over several lines. Empty fields are dropped,
  // which means a blank line or trailing comma adds nothing. The stream is binary, so a lone
  // carriage return has to be dropped too.
  while (std::getline(in, line)) {
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, ',')) {
      field = platform::Trim(field);
      if (!field.empty() && field != "\r") fields.push_back(field);
    }
  }
  for (std::size_t i = 0; i < fields.size();) {
    const auto key = platform::TryLeadingNumber(fields[i]);
    if (!key || *key != std::floor(*key) || *key < 0 || *key >= RoofTables::kRows) return false;
    // The subtraction cannot wrap below zero, because the loop condition keeps i under the number
    // of fields.
    if (fields.size() - i - 1 < std::size_t(columns)) return false;  // a record cut short
    const int row = int(*key);
    for (int c = 1; c <= columns; ++c) {
      const auto v = platform::TryLeadingNumber(fields[i + std::size_t(c)]);
      if (!v) return false;
      rows[row * rowStride + c] = *v;
    }
    // Marked only after the whole row has been read; CalcRoofCpe refuses a pitch whose row lacks
    // this mark.
    present[std::size_t(row)] = true;
    i += std::size_t(columns) + 1;
  }
  return true;
}

}  // namespace

// The folder is joined to the file name as it stands, so it must end with a separator. Loading
// stops at the first file that fails, while tables already read stay in place.
bool LoadRoofCpe(const std::string& folder) {
  RoofTables& t = Tables();
  struct File {
    int headers, columns, stride;
    double* data;
  };
  // The order must match kRoofTableFiles, the present flags and the table numbers in CalcRoofCpe.
  // Each stride is one more than the column count, because columns are numbered from 1.
  const File files[4] = {{1, 16, 17, t.DuopitchPlusCpe[0].data()},
                         {1, 16, 17, t.DuopitchMinusCpe[0].data()},
                         {1, 19, 20, t.MonopitchCpe[0].data()},
                         {2, 12, 13, t.HippedCpe[0].data()}};
  for (int n = 0; n < 4; ++n) {
    const std::string path = folder + kRoofTableFiles[n];
    if (!ReadTable(path, files[n].headers, files[n].columns, files[n].data, files[n].stride, t.present[std::size_t(n)])) {
      platform::MsgBox("Error loading data from " + path, platform::OKOnly | platform::Critical, "Purlex Design Suite");
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------- roof coefficients

namespace {

// Set (1..4) x zone (A..F) x r/S (0.1, 0.2, 0.3) x H/S (0, 0.25, 0.5).
constexpr double kCurved[4][6][3][3] = {
    {{{0.3, -0.8, -1.27}, {0.5, -0.2, -0.4}, {0.6, 0.2, 0.2}},
     {{-0.2, -0.65, -0.85}, {-0.1, -0.7, -0.8}, {0.2, -0.55, -0.3}},
     {{-0.4, -0.7, -0.85}, {-0.6, -0.95, -0.95}, {-0.75, -0.85, -0.95}},
     {{-0.4, -0.7, -0.75}, {-0.4, -0.8, -0.8}, {-0.5, -0.7, -0.75}},
     {{-0.2, -0.55, -0.6}, {-0.2, -0.55, -0.55}, {-0.2, -0.5, -0.55}},
     {{-0.2, -0.4, -0.45}, {-0.2, -0.55, -0.55}, {-0.2, -0.5, -0.55}}},
    {{{0.3, -0.8, -1.27}, {0.5, -0.2, -0.4}, {0.6, 0.2, -0.2}},
     {{-0.2, -0.65, -0.85}, {-0.1, -0.7, -0.8}, {-0.2, -0.55, -0.3}},
     {{-0.4, -0.7, -0.85}, {-0.6, -0.95, -0.95}, {-0.75, -0.85, -0.95}},
     {{-0.4, -0.7, -0.75}, {-0.4, -0.8, -0.8}, {-0.5, -0.7, -0.75}},
     {{-0.2, -0.55, -0.6}, {-0.2, -0.55, -0.55}, {-0.2, -0.5, -0.55}},
     {{-0.2, -0.4, -0.45}, {-0.2, -0.55, -0.55}, {-0.2, -0.5, -0.55}}},
    {{{-1, -1.1, -1.3}, {-1.1, -1.2, -1.4}, {-1.1, -1.3, -1.4}},
     {{-1.5, -1.6, -1.5}, {-1.3, -1.7, -2}, {-1.1, -1.3, -2}},
     {{-0.7, -0.75, -0.95}, {-0.7, -0.8, -1}, {-0.7, -0.7, -0.8}},
     {{0.2, -0.2, -0.25}, {0.2, -0.2, -0.35}, {0.2, -0.2, -0.4}},
     {{0.2, 0.2, -0.2}, {0.2, 0.2, -0.2}, {0.2, 0.2, -0.2}},
     {{0.2, 0.2, 0.2}, {0.2, 0.2, 0.2}, {0.2, 0.2, 0.2}}},
    {{{-1, -1.1, -1.3}, {-1.1, -1.2, -1.4}, {-1.1, -1.3, -1.4}},
     {{-1.5, -1.6, -1.5}, {-1.3, -1.7, -2}, {-1.1, -1.3, -2}},
     {{-0.7, -0.75, -0.95}, {-0.7, -0.8, -1}, {-0.7, -0.7, -0.8}},
     {{-0.2, -0.2, -0.25}, {-0.2, -0.2, -0.35}, {-0.2, -0.2, -0.4}},
     {{-0.2, -0.2, -0.2}, {-0.2, -0.2, -0.2}, {-0.2, -0.2, -0.2}},
     {{-0.2, -0.2, -0.2}, {-0.2, -0.2, -0.2}, {-0.2, -0.2, -0.2}}},
};

// False, having said so, when the roof's ratios lie outside the tables:
// there are no coefficients to show then.
bool CurvedRoof(const WindBuildingRecord& b, WindResults& r) {
  // The rise and the eaves height, both over the span: eaves 5, apex 8 and span 20 give r/S = 0.15
  // and H/S = 0.25. Both are checked before use, so the tables are not extended past their largest
  // ratios.
  const double rs = (b.ApexHeight - b.EavesHeight) / b.Span, hs = b.EavesHeight / b.Span;
  if (!AtLeast(rs, 0.1) || !AtMost(rs, 0.3) || !AtMost(hs, 0.5)) {
    platform::MsgBox("The curved roof's r/S or H/S lies outside 0.1 <= r/S <= 0.3, H/S <= 0.5.\nThe wind loads have "
                     "not been calculated.",
                     platform::OKOnly | platform::Exclamation);
    return false;
  }
  static const Zone zones[6] = {A, B, C, D, E, F};
  for (int s = 0; s < 4; ++s)
    for (int z = 0; z < 6; ++z) {
      // Interpolates over H/S within one r/S row; the line after it interpolates between two such
      // rows. For r/S = 0.15 and H/S = 0.125, zone A of the first set gives u(0) = -0.25 and u(1)
      // = 0.15, hence -0.05.
      auto u = [&](int x) {
        const double* t = kCurved[s][z][x];
        return AtLeast(hs, 0.25) ? t[1] + (t[2] - t[1]) / 0.25 * (hs - 0.25) : t[0] + hs * (t[1] - t[0]) / 0.25;
      };
      const double c = AtLeast(rs, 0.2) ? u(1) + (u(2) - u(1)) / 0.1 * (rs - 0.2) : u(0) + (u(1) - u(0)) / 0.1 * (rs - 0.1);
      // Sets 0 and 2 hold the positive case and sets 1 and 3 the negative one; the first two
      // belong to faces 1 and 3, the last two to faces 2 and 4.
      auto& target = (s == 0 || s == 2) ? r.RoofCpePos[zones[z]] : r.RoofCpeNeg[zones[z]];
      for (int f : (s < 2 ? std::array<int, 2>{1, 3} : std::array<int, 2>{2, 4})) target[std::size_t(f)] = c;
    }
  return true;
}

// Faces as bits: 1 << f.
constexpr int kF1 = 2, kF2 = 4, kF3 = 8, kF4 = 16, kLong = kF1 | kF3, kShort = kF2 | kF4, kAll = kLong | kShort;
// Faces outside the mask keep their values, so several columns can fill one zone in turn.
void SetFaces(PerFace& a, int faces, double v) {
  for (int f = 1; f <= 4; ++f)
    if (faces & (1 << f)) a[std::size_t(f)] = v;
}

// The length that eaves ratios are measured against. With length 30, span 12 and eaves 8 the long
// faces use min(30, 16) = 16 and the short ones min(12, 16) = 12, so one parapet can have two
// different ratios.
double FlatScale(bool longFaces, double length, double span, double eavesHeight) {
  return std::min(longFaces ? length : span, 2 * eavesHeight);
}

// Sets a face group's zones A, B and C from a ratio the tables cover.
void FlatGroup(const WindBuildingRecord& b, WindResults& r, bool longFaces) {
  const int faces = longFaces ? kLong : kShort;
  const double scale = FlatScale(longFaces, b.Length, b.Span, b.EavesHeight);
  auto set = [&](double a, double bb, double c) {
    SetFaces(r.RoofCpeNeg[A], faces, a);
    SetFaces(r.RoofCpeNeg[B], faces, bb);
    SetFaces(r.RoofCpeNeg[C], faces, c);
  };
  if (b.FlatEavesStyle == 2) {
    // Two straight pieces that meet at 0.1, where both give -0.75, -0.8 and -0.3. A ratio of 0.15
    // gives -0.65, -0.675 and -0.3. The caller has already refused ratios outside 0.05 to 0.2.
    const double rb = b.EavesRadius / scale;
    if (!AtMost(rb, 0.1)) set(-0.75 + 2 * (rb - 0.1), -0.8 + 2.5 * (rb - 0.1), -0.3);
    else set(-1.05 + 6 * (rb - 0.05), -1.2 + 8 * (rb - 0.05), -0.4 + 2 * (rb - 0.05));
    return;
  }
  // Above 0.2 the values stay constant, which is why a parapet ratio has a lower limit but no
  // upper one. A ratio of 0.15 gives -1.625, -1.15 and -0.7.
  const double hb = b.FlatParapetHeight / scale;
  if (!AtMost(hb, 0.2)) set(-1.4, -1.0, -0.7);
  else if (!AtMost(hb, 0.1)) set(-1.85 + 4.5 * (hb - 0.1), -1.3 + 3 * (hb - 0.1), -0.7);
  else set(-1.9 + (hb - 0.05), -1.3, -0.7);
}

// False, having said which, when a face group's eaves ratio lies outside
// the tables: such a group has no coefficients to show.
bool FlatRoof(const WindBuildingRecord& b, WindResults& r) {
  // Zone D is the same for every eaves style and is the only flat-roof zone with a positive case.
  SetFaces(r.RoofCpeNeg[D], kAll, -0.2);
  SetFaces(r.RoofCpePos[D], kAll, 0.2);
  auto set = [&](double a, double bb, double c) {
    SetFaces(r.RoofCpeNeg[A], kAll, a);
    SetFaces(r.RoofCpeNeg[B], kAll, bb);
    SetFaces(r.RoofCpeNeg[C], kAll, c);
  };
  switch (b.FlatEavesStyle) {
    case 0:
      set(-2.0, -1.4, -0.7);
      return true;
    case 1: {
      // Three straight pieces that meet at 45 and 60 degrees: at 45 the first two both give -1.2,
      // -1.3 and -0.4. At 90 the last one reaches -2.0, -1.4 and -0.7, the sharp-eaves values.
      const double a = b.MansardAngle;
      if (AtMost(a, 45)) set(-0.95 - (a - 30) * 0.25 / 15, -1.0 - (a - 30) * 0.3 / 15, -0.3 - (a - 30) * 0.1 / 15);
      else if (AtMost(a, 60)) set(-1.2 - (a - 45) * 0.15 / 15, -1.3 + (a - 45) * 0.05 / 15, -0.4 - (a - 45) * 0.2 / 15);
      else set(-1.35 - (a - 60) * 0.65 / 30, -1.25 - (a - 60) * 0.15 / 30, -0.6 - (a - 60) * 0.1 / 30);
      return true;
    }
    case 2:
    case 3: {
      bool covered = true;
      const double value = b.FlatEavesStyle == 2 ? b.EavesRadius : b.FlatParapetHeight;
      // Both groups are tried even when the first is refused, so the user sees each ratio that is
      // out of range before the closing message.
      for (const bool longFaces : {true, false}) {
        const std::string outside =
            FlatEavesRangeMessage(b.FlatEavesStyle, value, longFaces, b.Length, b.Span, b.EavesHeight);
        if (outside.empty()) {
          FlatGroup(b, r, longFaces);
          continue;
        }
        platform::MsgBox(outside, platform::OKOnly);
        covered = false;
      }
      if (!covered)
        platform::MsgBox("The wind loads have not been calculated.", platform::OKOnly | platform::Exclamation);
      return covered;
    }
    default:
      return true;
  }
}

// Says where one column of a table file goes: the negative or positive coefficients, the zone, and
// the faces as bits. Entry 0 of each list is a filler, so that an entry's index equals its column
// number in the file.
struct Column {
  bool negative;
  Zone zone;
  int faces;
};

// Columns 1 to 6 are the suctions on the long faces, 7 to 12 their positive values and 13 to 16
// the suctions on the short faces. CalcRoofCpe relies on these bounds when it leaves out the
// middle group.
const Column kDuopitchColumns[17] = {
    {}, {true, A, kLong}, {true, B, kLong}, {true, C, kLong}, {true, E, kLong}, {true, F, kLong}, {true, G, kLong},
    {false, A, kLong}, {false, B, kLong}, {false, C, kLong}, {false, E, kLong}, {false, F, kLong}, {false, G, kLong},
    {true, A, kShort}, {true, B, kShort}, {true, C, kShort}, {true, D, kShort}};
// Faces 1 and 3 have separate suction columns because one is the low side and the other the high
// side. On the short faces zone A is split into AU and AL.
const Column kMonopitchColumns[20] = {
    {}, {true, A, kF1}, {true, B, kF1}, {true, C, kF1}, {true, AU, kShort}, {true, AL, kShort}, {true, B, kShort},
    {true, C, kShort}, {true, D, kShort}, {true, A, kF3}, {true, B, kF3}, {true, C, kF3}, {false, A, kLong},
    {false, B, kLong}, {false, C, kLong}, {false, AU, kShort}, {false, AL, kShort}, {false, B, kShort},
    {false, C, kShort}, {false, D, kShort}};
const Column kHippedColumns[13] = {
    {}, {true, A, kAll}, {true, B, kAll}, {true, C, kAll}, {true, E, kAll},
    {true, F, kAll}, {true, G, kAll}, {true, H, kAll}, {true, I, kAll},
    {true, J, kAll}, {false, A, kAll}, {false, B, kAll}, {false, C, kAll}};

template <std::size_t N>
void CopyRow(WindResults& r, const std::array<double, N>& row, const Column* columns, int first, int last) {
  for (int c = first; c <= last; ++c) {
    const Column& col = columns[c];
    SetFaces(col.negative ? r.RoofCpeNeg[col.zone] : r.RoofCpePos[col.zone], col.faces, row[std::size_t(c)]);
  }
}

}  // namespace

// An empty text means the ratio is covered. It uses the same FlatScale as FlatGroup, so the ratio
// checked is the one later used. Styles other than 2 and 3 have no limits here.
std::string FlatEavesRangeMessage(int style, double value, bool longFaces, double length, double span,
                                  double eavesHeight) {
  const std::string group = longFaces ? "long" : "short";
  const double ratio = value / FlatScale(longFaces, length, span, eavesHeight);
  if (style == 2 && !(AtLeast(ratio, 0.05) && AtMost(ratio, 0.2)))
    return "Curved eaves ratio r/b for the " + group + " face is outside the range 0.05 to 0.2";
  if (style == 3 && !AtLeast(ratio, 0.05)) return "Parapet ratio h/b for the " + group + " face is <0.05";
  return "";
}

// Clears the coefficients first, so zones the current roof type does not fill read as zero and not
// as the previous roof's values. Curved and flat roofs are computed; the other types take one row
// of a loaded table.
bool CalcRoofCpe(const WindBuildingRecord& b, WindResults& r) {
  for (int z = 0; z < kZones; ++z) {
    if (z == AU || z == AL) continue;  // kept from the last monopitch roof
    r.RoofCpeNeg[std::size_t(z)] = {};
    r.RoofCpePos[std::size_t(z)] = {};
  }
  const RoofTables& t = Tables();
  int table = -1;
  switch (b.RoofType) {
    case 0: table = 0; break;
    case 1: table = 1; break;
    case 4: table = 2; break;
    case 3: table = 3; break;
    case 2: return CurvedRoof(b, r);
    case 5: return FlatRoof(b, r);
    default: return true;
  }
  // The minus table is keyed by the size of the pitch, so a pitch of -15 looks up row 15. The
  // pitch is then rounded to a whole degree, with no interpolation between rows.
  const double pitch = b.RoofType == 1 ? -r.Form.Pitch : r.Form.Pitch;
  const double row = platform::RoundHalfAway(pitch);
  // Coefficients that were never read are not zero: the calculation stops.
  if (row < 0 || row >= RoofTables::kRows || !t.present[std::size_t(table)][std::size_t(row)]) {
    platform::MsgBox("No roof pressure coefficients for a pitch of " + platform::FormatPattern(row, "0") +
                         " degrees were loaded from " + kRoofTableFiles[table] +
                         ".\nThe wind loads have not been calculated.",
                     platform::OKOnly | platform::Exclamation);
    return false;
  }
  const auto k = std::size_t(row);
  switch (table) {
    case 0: CopyRow(r, t.DuopitchPlusCpe[k], kDuopitchColumns, 1, 16); break;
    case 1:
      CopyRow(r, t.DuopitchMinusCpe[k], kDuopitchColumns, 1, 6);
      // Columns 7 to 12 of the minus table are skipped, so the positive coefficients of this roof
      // type stay at zero.
      CopyRow(r, t.DuopitchMinusCpe[k], kDuopitchColumns, 13, 16);
      break;
    case 2: CopyRow(r, t.MonopitchCpe[k], kMonopitchColumns, 1, 19); break;
    case 3: CopyRow(r, t.HippedCpe[k], kHippedColumns, 1, 12); break;
    default: break;
  }
  return true;
}

// ---------------------------------------------------------------- roof pressures

bool CalcResultsForRoofs(const WindBuildingRecord& b, WindResults& r) {
  for (int z = 0; z < kZones; ++z) {
    r.RoofPNeg[std::size_t(z)] = {};
    r.RoofPPos[std::size_t(z)] = {};
  }
  if (!CalcRoofCpe(b, r)) return false;
  for (int j = 1; j <= 4; ++j) {
    const auto k = std::size_t(j);
    r.CpiRoof[k] = b.CpiPos;
    if (b.DomOpenFace[k - 1] == 1) {
      r.CpiRoof[k] = r.CpiWindward[k];
      r.CaiRoof[k] = r.CaiWall[k];
    }
  }
  // Suction is paired with CpiRoof: a positive internal pressure pushes the same way and increases
  // the uplift. With q = 1, -1.0 outside at 0.9 and 0.2 inside at 0.8 this is -0.9 - 0.16 = -1.06
  // kN/m2.
  auto neg = [&](Zone z, std::initializer_list<int> faces) {
    for (int f : faces) {
      const auto k = std::size_t(f);
      r.RoofPNeg[z][k] = r.RoofCpeNeg[z][k] * r.QRoof[k] * r.CaeRoof[k] - r.CpiRoof[k] * r.QRoof[k] * r.CaiRoof[k];
    }
  };
  // Downward pressure is paired with CpiNeg, since internal suction pulls the same way: 0.3 x 0.9
  // + 0.3 x 0.8 = 0.51 kN/m2 for q = 1 and a CpiNeg of -0.3.
  auto pos = [&](Zone z, std::initializer_list<int> faces) {
    for (int f : faces) {
      const auto k = std::size_t(f);
      r.RoofPPos[z][k] = r.RoofCpePos[z][k] * r.QRoof[k] * r.CaeRoof[k] - r.Form.CpiNeg * r.QRoof[k] * r.CaiRoof[k];
    }
  };
  const auto all = {1, 2, 3, 4};
  // The zones and faces listed here have to agree with those the coefficient step fills for the
  // same roof type. AU and AL appear only under type 4, so the coefficients kept from an earlier
  // monopitch roof do not enter another roof's pressures.
  switch (b.RoofType) {
    case 0:
    case 1:
      for (Zone z : {A, B, C}) pos(z, {1, 3});
      for (Zone z : {A, B, C}) neg(z, all);
      neg(D, {2, 4});
      for (Zone z : {E, F, G}) neg(z, {1, 3});
      break;
    case 2:
      for (Zone z : {A, B, C, D, E, F}) {
        pos(z, all);
        neg(z, all);
      }
      break;
    case 3:
      for (Zone z : {A, B, C, D, E, F, G, H, I, J}) {
        pos(z, all);
        neg(z, all);
      }
      break;
    case 4:
      pos(A, {1});
      for (Zone z : {AL, AU, D}) pos(z, {2, 4});
      for (Zone z : {B, C}) pos(z, {1, 2, 4});
      neg(A, {1, 3});
      for (Zone z : {AL, AU, D}) neg(z, {2, 4});
      for (Zone z : {B, C}) neg(z, all);
      break;
    case 5:
      pos(D, all);
      for (Zone z : {A, B, C, D}) neg(z, all);
      break;
    default:
      break;
  }
  return true;
}

bool CalculateWindLoads(WindControl& control, const WindBuildingRecord& b, const WindForm& form) {
  // Worked on a copy: a step that fails leaves the last results whole.
  WindResults r = Results();
  r.Form = form;
  if (!CalcDirectionalPressures(control, b, r)) return false;
  CalcCp(b, r);
  // The walls come first, as the roof step reads their internal values, and the chain ends at the
  // first failure. The failing step has already told the user, so nothing more is shown here.
  if (!CalcResultsForWalls(control, b, r) || !CalcResultsForRoofs(b, r) || !CalcResultsForParapets(control, b, r))
    return false;
  Results() = r;
  return true;
}

}  // namespace windwizard
