// The wind wizard's loads (BS 6399-2:1997): the site's directional dynamic
// pressures from the wind engine control, reduced to one design value per
// building face; the wall and parapet pressures; the roof pressure
// coefficients of the six roof types; and the roof net pressures. Plain
// code over a small interface to the control, so tests drive it with a
// recording fake.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "windwizard/windbuilding.h"

namespace windwizard {

// Per-face arrays: element f (1..4) for wind onto face f; 0 unused.
using PerFace = std::array<double, 5>;
// Per wind direction i (i x 30 degrees).
using PerDirection = std::array<double, 12>;

// The control as the wizard calls it, late-bound: puts by DISPID, the
// calculation, and the named readers with a direction index. Each says
// whether the call succeeded.
class WindControl {
 public:
  virtual ~WindControl() = default;
  static constexpr int kCalculate = 13, kUnits = 125, kUKSd = 126, kH = 130, kA = 131;
  virtual bool Put(int dispid, double value) = 0;  // Booleans as 0/-1
  // The calculation's own result (false when the engine refused it).
  virtual bool Calculate() = 0;
  virtual bool Read(const std::string& name, int direction, double& value) = 0;
};

// The rest of the control the wizard window uses: text and number puts and
// gets by DISPID and the site operations. Each answer is empty when the
// call failed.
class WizardControl : public WindControl {
 public:
  static constexpr int kEdit = 7, kWizard = 9, kBrowse = 10, kGBSite = 11, kSelectDlg = 15, kRTFReport = 17;
  static constexpr int kBSBaseV = 111, kSiteID = 113, kSiteAltitude = 116, kErrormode = 120, kAutoSite = 122;
  static constexpr int kAutoWizard = 123, kTopogMode = 124, kObstructions = 127, kTick = 128, kRTFMethods = 132;
  virtual bool PutText(int dispid, const std::string& value) = 0;
  virtual std::optional<std::string> GetText(int dispid) = 0;
  virtual std::optional<double> GetNumber(int dispid) = 0;
  // A method's result as a number (Booleans -1/0; 0 for none).
  virtual std::optional<int> Call(int dispid) = 0;
};

enum Zone : int { A, AU, AL, B, C, D, E, F, G, H, I, J, kZones };
const char* ZoneName(Zone z);

// The window's values the loads read (copied from its boxes).
struct WindForm {
  double L = 0, S = 0, Pitch = 0, H = 0, ApexHeight = 0, GableHeight = 0;
  double DimARoof = 0, DimASide = 0, DimAGable = 0, Volume = 0;
  double CpiPos = 0, CpiNeg = 0;
};

struct WindResults {
  WindForm Form;
  // Directional pressures (kN/m2) and size-effect factors.
  double InternalDimA = 0;
  PerDirection QRoofDir{}, CaeRoofDir{}, CaiRoofDir{};
  PerDirection QEavesDir{}, CaeSideDir{}, CaiEavesDir{};
  PerDirection QGableDir{}, CaeGableDir{}, CaiGableDir{};
  std::array<std::array<double, 2>, 5> FaceSector{};
  PerFace QRoof{}, CaeRoof{}, CaiRoof{};
  PerFace QEaves{}, CaeSide{}, CaiEaves{};
  PerFace QGable{}, CaeGable{}, CaiGable{};
  // Walls.
  PerFace QWall{}, CaeWall{}, CaiWallBase{}, CaiWall{};
  PerFace CpeWindward{}, CpiWindward{}, PWindward{};
  double CpiWindwardBase = 0;
  double CpeLeeward = -0.5;
  PerFace CpiLeeward{}, PLeeward{};
  PerFace CpeSideA{}, CpeSideB{}, CpeSideC{}, PSideA{}, PSideB{}, PSideC{};
  // Parapets.
  PerDirection QGableParapetDir{}, CaGableParapetDir{}, QSideParapetDir{}, CaSideParapetDir{};
  PerFace QGableParapet{}, CaGableParapet{}, QSideParapet{}, CaSideParapet{};
  PerFace ParapetCpA{}, ParapetCpB{}, ParapetCpC{}, ParapetCpD{};
  PerFace ParapetPA{}, ParapetPB{}, ParapetPC{}, ParapetPD{};
  // Roofs: coefficients and net pressures by zone.
  std::array<PerFace, kZones> RoofCpeNeg{}, RoofCpePos{}, RoofPNeg{}, RoofPPos{};
  PerFace CpiRoof{};
};

// The results of the last calculation, for the results plan and report.
WindResults& Results();

// A ratio against a tabulated limit: a ratio equal to the limit within
// rounding (1e-9 relative) is on it, so a range that includes the limit
// includes the ratio (0.7 / 14 is an h/b of 0.05, not below it).
bool OnLimit(double value, double limit);
inline bool AtLeast(double value, double limit) { return value >= limit || OnLimit(value, limit); }
inline bool AtMost(double value, double limit) { return value <= limit || OnLimit(value, limit); }

// The flat-roof eaves ratio of one face group (long faces 1 and 3, short
// faces 2 and 4), h/b for parapets or r/b for curved eaves, with b the
// smaller of the group's dimension and twice the eaves height: the message
// when the tables do not cover it, "" when they do (and for other styles).
std::string FlatEavesRangeMessage(int style, double value, bool longFaces, double length, double span,
                                  double eavesHeight);

// The face-sector rules.
double FLdeg(double angle, double limit);
int FindAngle1(double a);
int FindAngle2(double a);
// The largest element of a[from..to], above 0 (0 otherwise), and its index.
double MaxInArray(const PerDirection& a, int from, int to, int& index);

// One face's sector maximum: the five points and the one chosen.
struct SectorMax {
  std::array<std::array<double, 3>, 5> work{};  // per point: lower, upper direction, offset
  int index = 0;
  double Max(const std::array<std::array<double, 2>, 5>& sectors, int face, const PerDirection& q);
  // The factor at the point the last Max chose.
  double Ca(const PerDirection& ca) const;
};

// The roof pressure coefficient tables, read from the program's folder.
struct RoofTables {
  static constexpr int kRows = 46;
  std::array<std::array<double, 17>, kRows> DuopitchPlusCpe{}, DuopitchMinusCpe{};
  std::array<std::array<double, 20>, kRows> MonopitchCpe{};
  std::array<std::array<double, 13>, kRows> HippedCpe{};
  // Which rows a file named (a roof type never calculates from an absent row).
  std::array<std::array<bool, kRows>, 4> present{};
};
RoofTables& Tables();
constexpr const char* kRoofTableFiles[4] = {"duopitchplus.csv", "duopitchminus.csv", "monopitch.csv", "hipped.csv"};
// Reads the four files from folder (ending with '/'); false after the first
// failure, with the message "Error loading data from <path>".
bool LoadRoofCpe(const std::string& folder);

// The steps of a calculation, in the order the wizard runs them. Each
// returns false, having said why, when it could not give sound results.
bool CalcDirectionalPressures(WindControl& control, const WindBuildingRecord& b, WindResults& r);
void CalcCp(const WindBuildingRecord& b, WindResults& r);
bool CalcResultsForWalls(WindControl& control, const WindBuildingRecord& b, WindResults& r);
bool CalcRoofCpe(const WindBuildingRecord& b, WindResults& r);
bool CalcResultsForRoofs(const WindBuildingRecord& b, WindResults& r);
bool CalcResultsForParapets(WindControl& control, const WindBuildingRecord& b, WindResults& r);

// The whole calculation into Results(): directional pressures, face values,
// walls, roofs, parapets. The results change only when every step worked.
bool CalculateWindLoads(WindControl& control, const WindBuildingRecord& b, const WindForm& form);

}  // namespace windwizard
