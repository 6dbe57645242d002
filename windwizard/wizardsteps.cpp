/*
 * Takes the user from site to results in four steps, with the box texts as the working copy and
 * the record from Building() as the accepted one. Nav passes Next to the check for the current
 * step, which writes to the record and moves CurrentStep on only when the entries pass; loading a
 * file runs the other way, from record to boxes. Step 1 must build the site in the control before
 * later steps read its altitude and wind speed. Leaving step 3 runs the load calculation on both
 * the record and the boxes, and Finish on step 4 saves.
 */
#include "windwizard/wizardsteps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/numtext.h"
#include "platform/ui_services.h"

namespace windwizard {

namespace {

std::string P(double v, const char* pattern) { return platform::FormatPattern(v, pattern); }
void Say(const std::string& text) { platform::MsgBox(text, platform::OKOnly); }
// The largest internal pressure coefficient, either sign, taken as sound.
constexpr double kCpiLimit = 1.5;
// A Single as its plain text.
std::string PlainSingle(double v) { return platform::ShortestText(float(v)); }

}  // namespace

// The control is held by reference, so it must outlive this object. The program folder must end
// with '/', because LoadRoofCpe receives it unchanged.
WindWizardSteps::WindWizardSteps(WizardControl& control, std::string programFolder, std::string projectFile)
    : control_(control), programFolder_(std::move(programFolder)), projectFile_(std::move(projectFile)) {}

void WindWizardSteps::Open() {
  CurrentStep = 1;
  LoadRoofCpe(programFolder_);
  Building() = WindBuildingRecord{};
  // With no last site, the comparison in NextOnStep1 fails for the first reference entered, so
  // that site gets built even if an earlier run used the same one.
  Wizard().LastSiteID.clear();
  takeEavesFromRecord_ = true;
  ShowStep();
}

std::string WindWizardSteps::HelpLine() const {
  switch (CurrentStep) {
    case 1: return "Step 1.  Enter or select the OS grid reference for the site and select the roof type.";
    case 2: return "Step 2.  Enter building dimensions.";
    case 3: return "Step 3.  Enter orientation of building, dominant openings and internal volume.";
    default: return "Step 4.  Results.";
  }
}

// For roof type 2 the Pitch box holds a height in metres, not an angle: ShowStep adds it to the
// eaves height and NextOnStep2 divides it by the span.
std::string WindWizardSteps::PitchLabel() const { return Building().RoofType == 2 ? "Rise (m)" : "Pitch (deg.)"; }
std::string WindWizardSteps::EavesLabel() const {
  return Building().RoofType == 4 ? "Low Eaves (m)" : "Height to eaves (m)";
}
std::string WindWizardSteps::ApexLabel() const { return Building().RoofType == 4 ? "Roof Height (m)" : "Apex height (m)"; }
std::string WindWizardSteps::GableLabel() const {
  return Building().RoofType == 4 ? "High Eaves (m)" : "Gable height (m)";
}

FlatEavesBox WindWizardSteps::FlatEaves() const {
  FlatEavesBox box = FlatEavesBoxOf(flatStyle, Building());
  box.visible = box.visible && FlatOptionsVisible();
  return box;
}

// A flat roof with an eaves option has its own picture: style 2 gives 5 + 2 = 7, while style 0
// stays at 5. Other types are clamped, since a loaded record may hold a number outside 0..5.
int WindWizardSteps::DiagramIndex() const {
  const int type = Building().RoofType;
  if (type == 5 && flatStyle >= 1 && flatStyle <= 3) return 5 + flatStyle;
  return std::clamp(type, 0, 5);
}

// Prepares the state for the step just entered, so CurrentStep must be set before the call. Steps
// 1 and 3 need no preparation.
void WindWizardSteps::ShowStep() {
  WindBuildingRecord& b = Building();
  if (CurrentStep == 2) {
    if (b.RoofType == 2) {
      // The top of a curved roof is its eaves height plus its rise: 4 and 1.5 give 5.5 for both
      // boxes. Both are marked as derived, not entered.
      const double top = BoxValue(boxes.H) + BoxValue(boxes.Pitch);
      boxes.RoofHeight = boxes.GableHeight = P(top, "0.##0");
      boxes.roofHeightDerived = boxes.gableHeightDerived = true;
      boxes.Pitch = P(BoxValue(boxes.Pitch), "0.##0");
    } else {
      boxes.Pitch = P(BoxValue(boxes.Pitch), "0.0");
    }
    for (std::string* box : {&boxes.RoofHeight, &boxes.GableHeight, &boxes.Pitch})
      if (BoxValue(*box) == 0) box->clear();
    // Going Back and Next again must not overwrite an eaves value the user has typed, so the flag
    // is dropped after one use. With another roof type it stays set until a flat roof first
    // reaches this step.
    if (b.RoofType == 5 && takeEavesFromRecord_) {
      flatStyle = std::clamp<int>(b.FlatEavesStyle, 0, 3);
      SelectFlatStyle(flatStyle);
      takeEavesFromRecord_ = false;
    }
  }
  if (CurrentStep == 4) {
    // A loaded or blank record may hold any face: the plan shows one of four.
    if (b.SelectedFace < 1 || b.SelectedFace > 4) b.SelectedFace = 1;
  }
}

void WindWizardSteps::RefreshSite() {
  // A failed read shows as 0 here, not as an error.
  txtAltitude = PlainSingle(control_.GetNumber(WizardControl::kSiteAltitude).value_or(0));
  TxtBasicWindSpeed = PlainSingle(control_.GetNumber(WizardControl::kBSBaseV).value_or(0));
}

// Any button other than 0 and 2 counts as Next. Back only lowers the step; it undoes nothing in
// the boxes, the record or the control.
WindWizardSteps::Outcome WindWizardSteps::Nav(int button) {
  control_.Put(WizardControl::kErrormode, 2);
  switch (button) {
    case 0:
      if (CurrentStep == 1) return Outcome::Stay;
      --CurrentStep;
      ShowStep();
      return Outcome::Moved;
    case 2:
      return Outcome::Close;
    default:
      break;
  }
  switch (CurrentStep) {
    case 1: return NextOnStep1() ? Outcome::Moved : Outcome::Stay;
    case 2: return NextOnStep2() ? Outcome::Moved : Outcome::Stay;
    case 3: return NextOnStep3() ? Outcome::Moved : Outcome::Stay;
    // When SaveParams returns false the wizard stays open, so the results are still there to save
    // again.
    default: return SaveParams(projectFile_) ? Outcome::Close : Outcome::Stay;
  }
}

bool WindWizardSteps::NextOnStep1() {
  if (!nextEnabled || platform::Trim(txtGR).empty()) return false;
  // The control refuses what is no grid reference.
  if (!control_.PutText(WizardControl::kSiteID, txtGR)) {
    Say("\"" + txtGR + "\" is not an OS grid reference.\nPlease enter or select the site again.");
    return false;
  }
  // These options go to the control before kGBSite and kWizard are called below, so both run with
  // the user's choices. kAutoWizard is the reverse of the tick box: showing the wizard puts 0.
  control_.Put(WizardControl::kAutoSite, -1);
  control_.Put(WizardControl::kTick, 0);
  control_.Put(WizardControl::kAutoWizard, showWizard ? 0 : -1);
  control_.Put(WizardControl::kTopogMode, ignoreTopography ? 2 : 0);
  control_.Put(WizardControl::kObstructions, considerObstructions ? -1 : 0);
  // The reference is read back so that the control's own form of it is compared, not the typed
  // text. The same site is not built twice, and LastSiteID changes only after a build that
  // returned 1, so a failed one is tried again.
  const std::string site = control_.GetText(WizardControl::kSiteID).value_or("");
  if (site != Wizard().LastSiteID) {
    // Only a site that was built counts; a cancelled or failed build stays.
    if (control_.Call(WizardControl::kGBSite).value_or(0) != 1) {
      Say("The site at " + site + " has not been built.\nPress Next to build it again.");
      return false;
    }
    Wizard().LastSiteID = site;
  }
  // An empty answer or 2 keeps step 1. The site already counts as built by then, so the next press
  // goes straight to this call if the reference is unchanged.
  const auto wizard = control_.Call(WizardControl::kWizard);
  if (!wizard || *wizard == 2) return false;
  // This must run before the altitude is stored, because the record takes it from the text this
  // refreshes.
  RefreshSite();
  WindBuildingRecord& b = Building();
  b.Altitude = BoxValue(txtAltitude);
  b.BasicSpeed = control_.GetNumber(WizardControl::kBSBaseV).value_or(0);
  // -1 means no roof type was pressed, and the record keeps the type it had.
  if (pressedRoofType >= 0) b.RoofType = std::int16_t(pressedRoofType);
  b.GridRef.Set(control_.GetText(WizardControl::kSiteID).value_or(txtGR));
  b.IgnoreTopography = ignoreTopography ? 1 : 0;
  b.ConsiderObstructions = considerObstructions ? 1 : 0;
  b.ShowWizard = showWizard ? 1 : 0;
  // A flat roof describes its parapet through eaves style 3, so the separate parapet flags must
  // not stay set from an earlier roof type.
  if (b.RoofType == 5) {
    b.GableParapets = 0;
    b.SideParapets = 0;
  }
  // Heights are worked out again only when the type has changed; coming back through step 1 with
  // the same roof keeps the user's figures.
  if (boxes.roofType != b.RoofType) {
    boxes.roofType = b.RoofType;
    RederiveHeights(boxes);
  }
  CurrentStep = 2;
  ShowStep();
  ShowDimsOnDiag(boxes, b);
  return true;
}

// Runs through the checks without stopping at the first failure, so the user hears of several
// faults in one press. The record is written only if every check passed.
bool WindWizardSteps::NextOnStep2() {
  const WindBuildingRecord& b = Building();
  const int type = b.RoofType;
  const double L = BoxValue(boxes.L), S = BoxValue(boxes.S), pitch = BoxValue(boxes.Pitch);
  bool ok = true;
  std::vector<std::string> empty;
  if (!(L > 0)) empty.push_back("Length");
  if (!(S > 0)) empty.push_back("Span");
  // Called twice: for length and span, then for the other sizes. Clearing the list keeps the
  // second message from naming the first boxes again.
  auto refuseEmpty = [&] {
    if (empty.empty()) return;
    std::string list;
    for (const std::string& e : empty) list += (list.empty() ? "" : ", ") + e;
    Say("Please enter a value above 0 for: " + list + ".");
    ok = false;
    empty.clear();
  };
  refuseEmpty();
  auto fail = [&](const std::string& message) {
    Say(message);
    ok = false;
  };
  if (type == 1) {
    // Type 1 takes negative pitches, from -45 to -5 with both ends allowed, so the steepest roof
    // has the lowest number.
    if (!AtMost(pitch, -5)) fail("Pitch should be equal to or less than -5 deg.");
    if (!AtLeast(pitch, -45)) fail("Please enter a pitch greater than -45 deg.");
  }
  if (type == 2) {
    // The span of the diagram box, or the span box when that is not set yet.
    const double span = BoxValue(boxes.Width) > 0 ? BoxValue(boxes.Width) : S;
    if (span > 0) {
      auto limit = [&](const std::string& message) {
        Wizard().CurvedRoofMessage = message;
        if (showCurvedRoofLimits) showCurvedRoofLimits();
        ok = false;
      };
      // A rise of 2 on a span of 10 gives 0.2, which passes; eaves of 6 on the same span give 0.6,
      // which is refused. The rise and height checks are separate, so both can report.
      const double rs = pitch / span, hs = BoxValue(boxes.H) / span;
      if (!AtLeast(rs, 0.1)) limit("r/S<0.1\nTreat the roof as flat");
      else if (!AtMost(rs, 0.3)) limit("r/S>0.3\nThis is not covered in the software");
      if (!AtMost(hs, 0.5)) limit("H/S>0.5\nThis is not covered in the software");
    }
  }
  if (type == 5) {
    // Exactly 5 or -5 is refused here because the pitched types accept those values, so the ranges
    // meet without overlapping.
    if (AtLeast(pitch, 5) || AtMost(pitch, -5)) fail("Pitch should be less than 5 deg.");
    const double value = BoxValue(txtFlatAlt);
    if (flatStyle == 1 && !AtLeast(value, 30)) fail("Please enter a bevel angle >= 30 deg.");
    // The mansard table ends at 90 degrees, where the eaves are sharp.
    if (flatStyle == 1 && !AtMost(value, 90)) fail("Please enter a bevel angle <= 90 deg.");
    if (flatStyle == 2 && !(value > 0)) fail("Please enter a curved eaved radius");
    if (flatStyle == 3 && !(value > 0)) fail("Please enter a parapet height");
    // A face group whose eaves ratio the tables do not cover has no result.
    if ((flatStyle == 2 || flatStyle == 3) && value > 0 && L > 0 && S > 0 && BoxValue(boxes.H) > 0)
      for (const bool longFaces : {true, false}) {
        // Each face group has its own b, so one can be covered and the other not. With length 20,
        // span 6 and eaves 5, twice the eaves height is 10, so the two values of b are 10 and 6; a
        // 0.6 parapet then gives ratios of 0.06 and 0.1.
        const std::string outside = FlatEavesRangeMessage(flatStyle, value, longFaces, L, S, BoxValue(boxes.H));
        if (!outside.empty()) fail(outside);
      }
  }
  if (type == 0 || type == 3 || type == 4) {
    if (!AtLeast(pitch, 5)) fail("Please enter a pitch equal to or greater than 5 deg. or use flat roof type");
    if (!AtMost(pitch, 45)) fail("Please enter a pitch less than 45 deg.");
  }
  const std::pair<const std::string*, const char*> sizes[] = {
      {&boxes.H, "Eaves height"}, {&boxes.RoofHeight, "Apex height"}, {&boxes.GableHeight, "Gable height"},
      {&boxes.DimAR, "Dim a roof"}, {&boxes.DimAS, "Dim a side"},     {&boxes.DimAG, "Dim a gable"}};
  for (const auto& [box, name] : sizes)
    if (!(BoxValue(*box) > 0)) empty.push_back(name);
  refuseEmpty();
  const double eaves = BoxValue(boxes.H), apex = BoxValue(boxes.RoofHeight);
  const bool pitched = type == 0 || type == 1 || type == 3 || type == 4;
  // Both heights must be above 0 before they are compared, so a box already reported as empty does
  // not bring a second message.
  if (pitched && eaves > 0 && apex > 0 && !AtLeast(apex, eaves))
    fail(type == 4 ? "Please enter a roof height equal to or greater than the low eaves"
                   : "Please enter an apex height equal to or greater than the height to eaves");
  if (!ok) return false;

  WindBuildingRecord& r = Building();
  r.ApexHeight = BoxValue(boxes.RoofHeight);
  r.DimAGable = BoxValue(boxes.DimAG);
  r.DimARoof = BoxValue(boxes.DimAR);
  r.DimASide = BoxValue(boxes.DimAS);
  r.GableHeight = BoxValue(boxes.GableHeight);
  r.EavesHeight = BoxValue(boxes.H);
  r.Length = L;
  r.Pitch = pitch;
  r.Span = S;
  // Read again from the control, since the site editor may have changed the site after step 1
  // stored these values.
  r.Altitude = control_.GetNumber(WizardControl::kSiteAltitude).value_or(0);
  r.BasicSpeed = control_.GetNumber(WizardControl::kBSBaseV).value_or(0);
  r.FlatEavesStyle = std::int16_t(flatStyle);
  // One box serves three eaves styles. Only the field of the chosen style is overwritten, so the
  // values of the other two remain in the record.
  const double value = BoxValue(txtFlatAlt);
  if (flatStyle == 1) r.MansardAngle = value;
  if (flatStyle == 2) r.EavesRadius = value;
  if (flatStyle == 3) r.FlatParapetHeight = value;
  CurrentStep = 3;
  ShowStep();
  if (!orientationUnknown && drawCompass) drawCompass(r.DegreesToNorth);
  return true;
}

WindForm WindWizardSteps::FormFromBoxes() const {
  WindForm f;
  f.L = BoxValue(boxes.L);
  f.S = BoxValue(boxes.S);
  f.Pitch = BoxValue(boxes.Pitch);
  f.H = BoxValue(boxes.H);
  f.ApexHeight = BoxValue(boxes.RoofHeight);
  f.GableHeight = BoxValue(boxes.GableHeight);
  f.DimARoof = BoxValue(boxes.DimAR);
  f.DimASide = BoxValue(boxes.DimAS);
  f.DimAGable = BoxValue(boxes.DimAG);
  f.Volume = BoxValue(txtInternalVolume);
  f.CpiPos = BoxValue(txtCpiPos);
  f.CpiNeg = BoxValue(txtCpiNeg);
  return f;
}

bool WindWizardSteps::NextOnStep3() {
  const double cpiPos = BoxValue(txtCpiPos), cpiNeg = BoxValue(txtCpiNeg), volume = BoxValue(txtInternalVolume);
  bool ok = true;
  // One coefficient may be 0, such as 0.2 with 0; only both at 0 counts as not entered.
  if (cpiPos == 0 && cpiNeg == 0) {
    Say("Please select or enter values for Cpi");
    ok = false;
  } else if (!AtMost(std::fabs(cpiPos), kCpiLimit) || !AtMost(std::fabs(cpiNeg), kCpiLimit)) {
    Say("Please enter values of Cpi between -1.5 and 1.5");
    ok = false;
  }
  if (!(volume > 0)) {
    Say("Please enter a value for internal volume");
    ok = false;
  }
  if (!ok) return false;
  // The record must be filled before the calculation, which reads it. If the calculation fails,
  // these values stay in the record although the step does not change.
  WindBuildingRecord& b = Building();
  b.OrientationUnknown = orientationUnknown ? 1 : 0;
  b.DegreesToNorth = BoxValue(txtDegreesToN);
  b.CpiPos = cpiPos;
  b.CpiNeg = cpiNeg;
  b.InternalVolume = volume;
  // A calculation that fails has said why; the step stays.
  if (!CalculateWindLoads(control_, b, FormFromBoxes())) return false;
  CurrentStep = 4;
  // This must come before the drawing, because it brings SelectedFace into 1..4.
  ShowStep();
  if (drawDiagram) drawDiagram(b.SelectedFace);
  return true;
}

// A failed call or an answer of 0 leaves the current reference alone. Otherwise both reference
// texts take what the control now holds, and Next is enabled only if that is not empty.
void WindWizardSteps::EnterGridRef() {
  const auto chosen = control_.Call(WizardControl::kSelectDlg);
  if (!chosen || *chosen == 0) return;
  txtGR = txtGR2 = control_.GetText(WizardControl::kSiteID).value_or("");
  nextEnabled = !txtGR.empty();
}

void WindWizardSteps::SelectLocation() {
  const auto chosen = control_.Call(WizardControl::kBrowse);
  if (!chosen || *chosen == 0) return;
  txtGR = txtGR2 = control_.GetText(WizardControl::kSiteID).value_or("");
  nextEnabled = !txtGR.empty();
}

void WindWizardSteps::SiteEditor() {
  const auto result = control_.Call(WizardControl::kEdit);
  if (result && *result != 0) RefreshSite();
}

void WindWizardSteps::ClickObstructions(bool ticked) {
  considerObstructions = ticked;
  control_.Put(WizardControl::kObstructions, ticked ? -1 : 0);
  lblObstructions = ticked ? "Standard Aerix values for obstructions Ho and Xo, to edit please select 'Show wizard'" : "";
}

// The choice waits here until NextOnStep1 copies it into the record, so labels that depend on the
// record's roof type do not change yet.
void WindWizardSteps::PressRoofType(int type) { pressedRoofType = std::clamp(type, 0, 5); }

void WindWizardSteps::LoadBuildingParameters() {
  if (!LoadParams()) return;
  WindBuildingRecord& b = Building();
  if (b.SelectedFace < 1 || b.SelectedFace > 4) b.SelectedFace = 1;
  // The control gets the loaded reference first, so the text read back is in its own form; the
  // file's text is used only if that read fails.
  control_.PutText(WizardControl::kSiteID, b.GridRef.Utf8());
  txtGR = txtGR2 = control_.GetText(WizardControl::kSiteID).value_or(b.GridRef.Utf8());
  pressedRoofType = std::clamp<int>(b.RoofType, 0, 5);
  nextEnabled = !txtGR.empty();
  showWizard = b.ShowWizard != 0;
  ignoreTopography = b.IgnoreTopography != 0;
  considerObstructions = b.ConsiderObstructions != 0;
  // Matching the loaded type here stops NextOnStep1 from deriving the heights again over the
  // file's own, unless the user presses a different roof type.
  boxes.roofType = b.RoofType;
  boxes.roofHeightDerived = boxes.gableHeightDerived = false;
  takeEavesFromRecord_ = true;
  boxes.RoofHeight = P(b.ApexHeight, "0.##0");
  boxes.DimAG = P(b.DimAGable, "0.##0");
  boxes.DimAR = P(b.DimARoof, "0.##0");
  boxes.DimAS = P(b.DimASide, "0.##0");
  boxes.GableHeight = P(b.GableHeight, "0.##0");
  boxes.H = P(b.EavesHeight, "0.##0");
  boxes.L = P(b.Length, "0.##0");
  boxes.S = P(b.Span, "0.##0");
  boxes.Pitch = P(b.Pitch, "0.0");
  orientationUnknown = b.OrientationUnknown != 0;
  txtDegreesToN = P(b.DegreesToNorth, "0");
  txtCpiPos = P(b.CpiPos, "0.#0");
  txtCpiNeg = P(b.CpiNeg, "0.#0");
  cpiNegTyped = false;
  txtInternalVolume = P(b.InternalVolume, "0.##0");
}

// The value box is refilled from the record, so a number typed under the previous style does not
// carry over to one with a different meaning. A style without a visible box leaves the text as it
// was.
void WindWizardSteps::SelectFlatStyle(int style) {
  flatStyle = std::clamp(style, 0, 3);
  const FlatEavesBox box = FlatEavesBoxOf(flatStyle, Building());
  if (box.visible) txtFlatAlt = box.value;
}

void WindWizardSteps::ClickCpiPreset(int button) {
  const auto preset = CpiPresetOf(button);
  // A button without a preset opens the boxes for typing and leaves the present values there as a
  // start.
  cpiBoxesEnabled = !preset;
  if (!preset) return;
  txtCpiPos = preset->pos;
  txtCpiNeg = preset->neg;
  cpiNegTyped = false;
}

void WindWizardSteps::ClickOrientationUnknown(bool ticked) { orientationUnknown = ticked; }

void WindWizardSteps::LeaveDegreesToN() {
  txtDegreesToN = windwizard::LeaveDegreesToNorth(txtDegreesToN);
  if (drawCompass) drawCompass(BoxValue(txtDegreesToN));
}

void WindWizardSteps::LeaveCpi(bool negativeBox) {
  // A preset disables the boxes, which can take the focus from one: the
  // preset's values stand as it gives them. So does a preset's or a loaded
  // file's Cpi -ve that is only passed through: only what the user typed
  // there is negated.
  if (!cpiBoxesEnabled) return;
  if (!negativeBox) {
    txtCpiPos = windwizard::LeaveCpiPos(txtCpiPos);
  } else if (cpiNegTyped) {
    txtCpiNeg = windwizard::LeaveCpiNeg(txtCpiNeg);
    // Clearing the flag keeps a second pass through the box from negating the same entry again.
    cpiNegTyped = false;
  }
}

void WindWizardSteps::SelectFace(int face) {
  face = std::clamp(face, 1, 4);
  if (drawDiagram) drawDiagram(face);
  Building().SelectedFace = std::int16_t(face);
}

// Pairs each height with its own dimension: 0 is eaves with side, 1 is gable height with gable,
// and other values are apex with roof. The sizes come from the record, so step 2 must have been
// accepted first.
void WindWizardSteps::EngineReport(int which) {
  const WindBuildingRecord& b = Building();
  const double H = which == 0 ? b.EavesHeight : which == 1 ? b.GableHeight : b.ApexHeight;
  const double a = which == 0 ? b.DimASide : which == 1 ? b.DimAGable : b.DimARoof;
  control_.Put(WindControl::kH, float(H));
  control_.Put(WindControl::kA, float(a));
  // The calculation must follow both puts and precede the report, so that the report describes
  // this size. The control keeps this height and dimension afterwards.
  control_.Calculate();
  control_.Put(WizardControl::kRTFMethods, 19);
  control_.Call(WizardControl::kRTFReport);
}

void WindWizardSteps::ShowResults(int mode) {
  // Stored before the window opens, because the callback takes no argument and the mode is how the
  // window knows what to show. ShowDetails passes its kind in the same way.
  Wizard().WindReportMode = mode;
  if (showPreview) showPreview();
}

void WindWizardSteps::ShowDetails(const char* kind) {
  Wizard().RoofDetailKind = kind;
  if (showZonePopUp) showZonePopUp();
}

}  // namespace windwizard
