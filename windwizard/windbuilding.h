// The wind wizard's building record, its 512-byte building-parameters
// file (".pxw"), the saving and loading of that file, and the rules of the
// step-2 and step-3 input boxes. Plain code: the wizard window shows the
// boxes and passes their texts here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace windwizard {

// A text field as the file holds it: Windows-1252 bytes, zero when never
// written.
template <std::size_t N>
struct TextField {
  std::array<char, N> bytes{};
  std::string Utf8() const;  // the text, trailing blanks and zeros dropped
  void Set(const std::string& utf8);  // converted, cut and padded with blanks
  bool operator==(const TextField&) const = default;
};

struct WindBuildingRecord {
  std::int16_t RoofType = 0;  // 0 duopitch +, 1 duopitch -, 2 curved, 3 hipped, 4 monopitch, 5 flat
  TextField<8> GridRef;
  std::int16_t ShowWizard = 0, IgnoreTopography = 0, ConsiderObstructions = 0;
  std::int16_t WindSpare1 = 0, WindSpare2 = 0;
  double WindSpare3 = 0, WindSpare4 = 0;
  double Altitude = 0, BasicSpeed = 0;
  double Length = 0, Span = 0, Pitch = 0, EavesHeight = 0, ApexHeight = 0, GableHeight = 0;
  double DimARoof = 0, DimASide = 0, DimAGable = 0;
  std::int16_t WindSpare5 = 0;
  std::int16_t OrientationUnknown = 0;
  double DegreesToNorth = 0, CpiPos = 0, CpiNeg = 0, InternalVolume = 0;
  std::int16_t ApplyFunnelling = 0;
  std::int16_t DomOpenRatio = 0;
  std::array<std::int16_t, 4> DomOpenFace{};  // DomOpenFace1 .. 4
  double DomOpenDimA1 = 0;
  std::int16_t DcBuildingType = 0;
  double DcKb = 0, DcHeight = 0, DcCr = 0;
  std::int16_t SelectedFace = 0;
  double DomOpenDimA2 = 0, DomOpenDimA3 = 0, DomOpenDimA4 = 0;
  std::int16_t FlatEavesStyle = 0;  // 0 sharp, 1 mansard, 2 curved, 3 parapet
  double FlatParapetHeight = 0, MansardAngle = 0, EavesRadius = 0;
  std::int16_t GableParapets = 0;
  double GableParapetH = 0, GableParapetHr = 0;
  std::int16_t GableReturnCorners = 0;
  double GableParapetDimA = 0;
  std::int16_t SideParapets = 0;
  double SideParapetH = 0, SideParapetHr = 0;
  std::int16_t SideReturnCorners = 0;
  double SideParapetDimA = 0;
  std::array<double, 4> FunnelGap{};         // FunnelGap1 .. 4
  std::array<std::int16_t, 4> Funnelling{};  // Funnelling1 .. 4
  TextField<158> WindReserve;

  // The door diagonal of face f (1..4).
  double DomOpenDimA(int f) const;
  void SetDomOpenDimA(int f, double v);
  bool operator==(const WindBuildingRecord&) const = default;
};

constexpr std::size_t kWindRecordBytes = 512;

std::string SerializeWindBuilding(const WindBuildingRecord& record);
// Nothing unless the bytes are exactly one record.
std::optional<WindBuildingRecord> ParseWindBuilding(const std::string& bytes);

// The wizard's module data: the record, the blank record copied over it at
// each opening of the wizard, and the file last saved or loaded.
struct WindWizardData {
  WindBuildingRecord WindBuilding;
  std::string WindFileName;
  std::string CurvedRoofMessage;
  // The reference the site was last built for in this opening of the window.
  std::string LastSiteID;
  int WindReportMode = 0;      // 3 results tables, 4 loading report
  std::string RoofDetailKind;  // "Roof" or "Parapet"
};
WindWizardData& Wizard();
void ResetWindWizard();
inline WindBuildingRecord& Building() { return Wizard().WindBuilding; }

// The name the save dialog proposes: the last file, else the project file
// with its extension replaced by ".pxw" (a folder with a full stop stays
// whole; a name without one gets ".pxw"); "" without either.
std::string ProposedParamsName(const std::string& windFileName, const std::string& projectFileName);

// Saves the record through the save dialog: true when written. Saving over
// another existing file asks first; a failure says so.
bool SaveParams(const std::string& projectFileName);
// Loads a record through the open dialog into the record and WindFileName:
// true when the whole file was read. A file that cannot be read, or of
// another length, is refused with a message and changes nothing.
bool LoadParams();

std::string RoofTypeName(double roofType);

// ---- the step-2 and step-3 boxes, as texts

// A box read as the handlers read it: empty or non-numeric text is 0.
double BoxValue(const std::string& text);

struct Step2Boxes {
  int roofType = 0;
  std::string L, S, Pitch, H, RoofHeight, GableHeight, DimAR, DimAS, DimAG;
  // The building diagram's locked boxes.
  std::string Length, Width, Height;
  // Whether the apex and gable boxes hold heights derived from the others
  // (not typed): those follow a change of roof type.
  bool roofHeightDerived = false, gableHeightDerived = false;
};

void LeaveL(Step2Boxes& b);
void LeaveS(Step2Boxes& b);
void LeavePitch(Step2Boxes& b);
void LeaveH(Step2Boxes& b);  // with the derived apex and gable heights
void LeaveRoofHeight(Step2Boxes& b);
// After a change of roof type, span, pitch or eaves height: derived apex and
// gable heights are derived again (a curved roof's come from its rise).
void RederiveHeights(Step2Boxes& b);
// The gable height and the three diagonal boxes: "0.##0".
std::string LeavePlain(const std::string& text);
// The flat-roof eaves value box under the selected style (0 sharp leaves it).
std::string LeaveFlatAlt(const std::string& text, int style);
// Degrees to north: outside 0..359.9 becomes 0; "0".
std::string LeaveDegreesToNorth(const std::string& text);
std::string LeaveCpiPos(const std::string& text);
// A positive Cpi -ve is negated.
std::string LeaveCpiNeg(const std::string& text);

// The internal-pressure preset buttons 0..4: the two texts, or nothing for
// "Manual Entry" (the boxes are enabled and keep their texts).
struct CpiPreset {
  std::string pos, neg;
};
std::optional<CpiPreset> CpiPresetOf(int button);

// The flat-roof eaves style: the label and the value shown for a style
// (1..3; style 0 shows no value).
struct FlatEavesBox {
  bool visible = false;
  std::string label, value;
};
FlatEavesBox FlatEavesBoxOf(int style, const WindBuildingRecord& record);

// The three diagram boxes from the record ("0.000").
void ShowDimsOnDiag(Step2Boxes& b, const WindBuildingRecord& record);

}  // namespace windwizard
