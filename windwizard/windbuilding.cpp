/*
 * Keeps the wizard's shared data, moves the building record to and from its file, and tidies the
 * text of the entry boxes. SaveParams and LoadParams wrap the byte conversion in dialogs and error
 * messages, and both directions run through the one field list in Fields. The Leave functions
 * reformat a box's text and, on the second step, carry the change on to the heights that depend on
 * it. Two flags in Step2Boxes tell which heights the program worked out itself and may therefore
 * replace.
 */
#include "windwizard/windbuilding.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/atomicfile.h"
#include "platform/cp1252.h"
#include "platform/numtext.h"
#include "platform/ui_services.h"

namespace windwizard {

template <std::size_t N>
std::string TextField<N>::Utf8() const {
  std::string raw(bytes.begin(), bytes.end());
  // The length of 2 is needed because a plain literal would end at its NUL. Only trailing spaces
  // and NULs go; a field of nothing else gives an empty text.
  const std::size_t end = raw.find_last_not_of(std::string(" \0", 2));
  raw.erase(end == std::string::npos ? 0 : end + 1);
  return platform::Cp1252ToUtf8(raw);
}

template <std::size_t N>
void TextField<N>::Set(const std::string& utf8) {
  platform::WriteFixedText(bytes.data(), N, utf8);
}

// The member bodies live in this source file, so a field of another length needs its own line here
// or its users will not link.
template struct TextField<8>;
template struct TextField<158>;

// The first dimension stands apart from the other three in the file order, so faces are mapped by
// name and not by index. A face outside 1 to 4 reads as 0, and SetDomOpenDimA ignores it.
double WindBuildingRecord::DomOpenDimA(int f) const {
  switch (f) {
    case 1: return DomOpenDimA1;
    case 2: return DomOpenDimA2;
    case 3: return DomOpenDimA3;
    case 4: return DomOpenDimA4;
    default: return 0;
  }
}

void WindBuildingRecord::SetDomOpenDimA(int f, double v) {
  switch (f) {
    case 1: DomOpenDimA1 = v; break;
    case 2: DomOpenDimA2 = v; break;
    case 3: DomOpenDimA3 = v; break;
    case 4: DomOpenDimA4 = v; break;
    default: break;
  }
}

namespace {

// Every field in file order; the file packs them with no gaps.
template <typename Record, typename F>
void Fields(Record& r, F&& f) {
  // This order is the file format, for writing and reading alike. Moving, dropping or retyping a
  // field, the spare ones included, shifts all that follow and makes existing files unreadable or
  // wrongly read.
  f(r.RoofType);
  f(r.GridRef);
  f(r.ShowWizard);
  f(r.IgnoreTopography);
  f(r.ConsiderObstructions);
  f(r.WindSpare1);
  f(r.WindSpare2);
  f(r.WindSpare3);
  f(r.WindSpare4);
  f(r.Altitude);
  f(r.BasicSpeed);
  f(r.Length);
  f(r.Span);
  f(r.Pitch);
  f(r.EavesHeight);
  f(r.ApexHeight);
  f(r.GableHeight);
  f(r.DimARoof);
  f(r.DimASide);
  f(r.DimAGable);
  f(r.WindSpare5);
  f(r.OrientationUnknown);
  f(r.DegreesToNorth);
  f(r.CpiPos);
  f(r.CpiNeg);
  f(r.InternalVolume);
  f(r.ApplyFunnelling);
  f(r.DomOpenRatio);
  for (auto& v : r.DomOpenFace) f(v);
  f(r.DomOpenDimA1);
  f(r.DcBuildingType);
  f(r.DcKb);
  f(r.DcHeight);
  f(r.DcCr);
  f(r.SelectedFace);
  f(r.DomOpenDimA2);
  f(r.DomOpenDimA3);
  f(r.DomOpenDimA4);
  f(r.FlatEavesStyle);
  f(r.FlatParapetHeight);
  f(r.MansardAngle);
  f(r.EavesRadius);
  f(r.GableParapets);
  f(r.GableParapetH);
  f(r.GableParapetHr);
  f(r.GableReturnCorners);
  f(r.GableParapetDimA);
  f(r.SideParapets);
  f(r.SideParapetH);
  f(r.SideParapetHr);
  f(r.SideReturnCorners);
  f(r.SideParapetDimA);
  for (auto& v : r.FunnelGap) f(v);
  for (auto& v : r.Funnelling) f(v);
  f(r.WindReserve);
}

struct Writer {
  std::string& out;
  template <typename T>
  void operator()(const T& v) {
    // Text fields are told by their `bytes` member and go out raw, padding included. Other fields
    // go out as they lie in memory, so the size of each field's type is part of the format.
    if constexpr (requires { v.bytes; }) {
      out.append(v.bytes.data(), v.bytes.size());
    } else {
      char b[sizeof(T)];
      std::memcpy(b, &v, sizeof(T));  // little-endian on the machines we build for
      out.append(b, sizeof(T));
    }
  }
};

// Steps `at` through the input field by field without looking for its end; the caller must have
// checked the length first, as ParseWindBuilding does.
struct Reader {
  const std::string& in;
  std::size_t at = 0;
  template <typename T>
  void operator()(T& v) {
    if constexpr (requires { v.bytes; }) {
      std::memcpy(v.bytes.data(), in.data() + at, v.bytes.size());
      at += v.bytes.size();
    } else {
      std::memcpy(&v, in.data() + at, sizeof(T));
      at += sizeof(T);
    }
  }
};

}  // namespace

std::string SerializeWindBuilding(const WindBuildingRecord& record) {
  std::string out;
  out.reserve(kWindRecordBytes);
  Fields(record, Writer{out});
  return out;
}

std::optional<WindBuildingRecord> ParseWindBuilding(const std::string& bytes) {
  // The size must match exactly, since Reader would run past the end of a shorter string. The
  // values themselves are not checked here.
  if (bytes.size() != kWindRecordBytes) return std::nullopt;
  WindBuildingRecord record;
  Reader reader{bytes};
  Fields(record, reader);
  return record;
}

WindWizardData& Wizard() {
  // Built on the first call and then shared by the whole program. ResetWindWizard assigns over it
  // in place, so references already taken stay valid.
  static WindWizardData data;
  return data;
}

void ResetWindWizard() { Wizard() = {}; }

std::string ProposedParamsName(const std::string& windFileName, const std::string& projectFileName) {
  if (!windFileName.empty()) return windFileName;
  const std::string project = platform::Trim(projectFileName);
  if (project.empty()) return "";
  const std::size_t slash = project.find_last_of("/\\");
  const std::size_t dot = project.find_last_of('.');
  // Only the file name's own extension goes.
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  // "jobs/barn.prj" gives "jobs/barn.pxw". In "jobs.v2/barn" the only dot belongs to the folder,
  // so the name is kept whole and becomes "jobs.v2/barn.pxw".
  return (hasExtension ? project.substr(0, dot) : project) + ".pxw";
}

namespace {
constexpr const char* kParamsFilter = "Purlex Wind Calculator Files (*.pxw)|*.pxw";

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // Compares the files and not the spelling of their paths. An error, such as an empty or missing
  // name, counts as not the same, and SaveParams then asks before replacing.
  return std::filesystem::equivalent(a, b, ec);
}
}  // namespace

bool SaveParams(const std::string& projectFileName) {
  platform::FileDialogRequest request;
  request.title = "Save Building Parameters";
  request.filter = kParamsFilter;
  request.defaultExt = "pxw";
  request.fileName = ProposedParamsName(Wizard().WindFileName, projectFileName);
  // The dialog's own question is turned off because the one below is asked only when the target is
  // not the current file.
  request.overwritePrompt = false;
  const auto chosen = platform::Ui().SaveFileDialog(request);
  if (!chosen || chosen->empty()) return false;
  std::error_code ec;
  // Replacing a file other than the one this run saved or loaded asks first.
  if (std::filesystem::exists(*chosen, ec) && !SameFile(*chosen, Wizard().WindFileName) &&
      platform::MsgBox(*chosen + " already exists.\nDo you want to replace it?",
                       platform::YesNo | platform::Exclamation | platform::DefaultButton2,
                       "Save Building Parameters") != platform::ResultYes)
    return false;
  try {
    platform::WriteFileAtomically(*chosen, SerializeWindBuilding(Building()));
  } catch (const std::exception& e) {
    platform::MsgBox(e.what(), platform::OKOnly | platform::Critical, "Error saving parameters");
    return false;
  }
  // Reached only after a successful write, so a cancelled or failed save leaves the remembered
  // name alone.
  Wizard().WindFileName = *chosen;
  return true;
}

bool LoadParams() {
  platform::FileDialogRequest request;
  request.title = "Load Building Parameters";
  request.filter = "Purlex wind calculator files(*.pxw)|*.pxw";
  request.defaultExt = "pxw";
  request.mustExist = true;
  const auto chosen = platform::Ui().OpenFileDialog(request);
  if (!chosen || chosen->empty()) return false;
  std::optional<WindBuildingRecord> record;
  try {
    record = ParseWindBuilding(platform::ReadWholeFile(*chosen, kWindRecordBytes + 1));
    // Thrown inside the try so that a file of the wrong size ends in the same message as a failed
    // read.
    if (!record) throw std::runtime_error(*chosen + " is not a building parameters file");
  } catch (const std::exception& e) {
    platform::MsgBox(e.what(), platform::OKOnly | platform::Exclamation, "Error loading parameters");
    return false;
  }
  // The building in use is replaced only once the whole record has been parsed; any earlier exit
  // leaves it and the file name as they were.
  Building() = *record;
  Wizard().WindFileName = *chosen;
  return true;
}

std::string RoofTypeName(double roofType) {
  static const char* const names[] = {"Positive Duopitch", "Negative Duopitch", "Curved", "Hipped", "Monopitch", "Flat"};
  // Written as a negated range so that NaN is refused too. Fractions such as 2.5 also give an
  // empty name, which leaves only whole indexes 0 to 5 for the table.
  if (!(roofType >= 0 && roofType < 6) || roofType != std::floor(roofType)) return "";
  return names[int(roofType)];
}

// ---------------------------------------------------------------- boxes

double BoxValue(const std::string& text) { return platform::LeadingNumber(text); }

namespace {
std::string P3(double v) { return platform::FormatPattern(v, "0.##0"); }
constexpr double kPi = 3.14159265358979;
}  // namespace

void LeaveL(Step2Boxes& b) { b.Length = b.L = P3(BoxValue(b.L)); }
void LeaveS(Step2Boxes& b) {
  // Has to be stored before RederiveHeights, which reads the span from it. LeaveL needs no such
  // call, as no height depends on the length.
  b.Width = b.S = P3(BoxValue(b.S));
  RederiveHeights(b);
}

void LeavePitch(Step2Boxes& b) {
  // On a curved roof the pitch box holds a rise, not an angle, and is simply added to the eaves
  // height: 4 and 1.5 give 5.500 for both apex and gable.
  if (b.roofType == 2) {
    b.Pitch = P3(BoxValue(b.Pitch));
    b.RoofHeight = b.GableHeight = P3(BoxValue(b.H) + BoxValue(b.Pitch));
    b.roofHeightDerived = b.gableHeightDerived = true;
  } else {
    b.Pitch = platform::FormatPattern(BoxValue(b.Pitch), "0.0");
    RederiveHeights(b);
  }
}

namespace {
// The apex from the eaves height, span and pitch of a roof that is not curved.
std::string DerivedApex(const Step2Boxes& b) {
  const double H = BoxValue(b.H), S = BoxValue(b.S), p = BoxValue(b.Pitch);
  // A monopitch roof rises over the whole span, the others over half of it. With eaves 4, span 10
  // and 45 degrees the apex is 14.000 for type 4 and 9.000 otherwise. Without a positive pitch the
  // eaves text is returned as it stands.
  const double rise = b.roofType == 4 ? S * std::tan(p * kPi / 180) : S / 2 * std::tan(p * kPi / 180);
  return p > 0 ? platform::FormatPattern(H + rise, "0.000") : b.H;
}
// A hipped roof takes the eaves height here, every other type the apex, so RoofHeight must be up
// to date before this is called.
std::string DerivedGable(const Step2Boxes& b) { return b.roofType == 3 ? b.H : b.RoofHeight; }
}  // namespace

void LeaveH(Step2Boxes& b) {
  b.Height = b.H = P3(BoxValue(b.H));
  if (b.roofType == 2) {
    b.RoofHeight = b.GableHeight = P3(BoxValue(b.H) + BoxValue(b.Pitch));
    b.roofHeightDerived = b.gableHeightDerived = true;
    return;
  }
  // An apex already given ends the derivation; the gable is left alone too.
  // Heights the program derived follow the eaves, though.
  if (BoxValue(b.RoofHeight) > 0) {
    // With span 10 and 45 degrees, raising the eaves from 4 to 5 moves a derived apex from 9.000
    // to 10.000, while one not flagged as derived stays.
    RederiveHeights(b);
    return;
  }
  b.RoofHeight = DerivedApex(b);
  b.roofHeightDerived = true;
  // A gable height already given is kept and its flag left alone; only an empty or zero one is
  // filled from the new apex.
  if (BoxValue(b.GableHeight) > 0) return;
  b.GableHeight = DerivedGable(b);
  b.gableHeightDerived = true;
}

void LeaveRoofHeight(Step2Boxes& b) {
  b.RoofHeight = P3(BoxValue(b.RoofHeight));
  if (b.roofType == 2) {
    // The reverse of the sum in LeaveH: an apex of 5.5 over eaves of 4 puts 1.500 in the pitch
    // box. The gable of a curved roof follows the apex.
    b.Pitch = P3(BoxValue(b.RoofHeight) - BoxValue(b.H));
    b.GableHeight = b.RoofHeight;
    b.gableHeightDerived = true;
  }
}

void RederiveHeights(Step2Boxes& b) {
  // Curved roofs are handled by their callers with a plain sum; the tangent in DerivedApex would
  // take their rise for an angle.
  if (b.roofType == 2) return;
  // The apex comes first because the gable may be copied from it.
  if (b.roofHeightDerived) b.RoofHeight = DerivedApex(b);
  if (b.gableHeightDerived) b.GableHeight = DerivedGable(b);
}

std::string LeavePlain(const std::string& text) { return P3(BoxValue(text)); }

std::string LeaveFlatAlt(const std::string& text, int style) {
  // Uses the same formats per style as FlatEavesBoxOf, so a value looks the same when typed as
  // when read back from the record.
  switch (style) {
    case 1: return platform::FormatPattern(BoxValue(text), "0");
    case 2:
    case 3: return P3(BoxValue(text));
    default: return text;
  }
}

std::string LeaveDegreesToNorth(const std::string& text) {
  double v = BoxValue(text);
  // Values out of range are set to 0, not wrapped round: 370 gives 0 and not 10.
  if (v < 0 || v > 359.9) v = 0;
  return platform::FormatPattern(v, "0");
}

std::string LeaveCpiPos(const std::string& text) { return platform::FormatPattern(BoxValue(text), "0.#0"); }

std::string LeaveCpiNeg(const std::string& text) {
  double v = BoxValue(text);
  // A suction typed without its sign is turned negative: 0.3 becomes -0.30. LeaveCpiPos keeps
  // whatever sign was typed.
  if (v > 0) v = -v;
  return platform::FormatPattern(v, "0.#0");
}

std::optional<CpiPreset> CpiPresetOf(int button) {
  // The texts are already in the two-decimal form of LeaveCpiPos and LeaveCpiNeg. Any other
  // button, manual entry among them, has no preset.
  switch (button) {
    case 0: return CpiPreset{"0.20", "0.20"};
    case 1:
    case 2: return CpiPreset{"-0.30", "-0.30"};
    case 3: return CpiPreset{"0.20", "-0.30"};
    default: return std::nullopt;
  }
}

FlatEavesBox FlatEavesBoxOf(int style, const WindBuildingRecord& r) {
  switch (style) {
    case 1: return {true, "Mansard angle (deg.)", platform::FormatPattern(r.MansardAngle, "0")};
    case 2: return {true, "Eaves radius (m)", P3(r.EavesRadius)};
    case 3: return {true, "Parapet height (m)", P3(r.FlatParapetHeight)};
    default: return {};
  }
}

void ShowDimsOnDiag(Step2Boxes& b, const WindBuildingRecord& r) {
  // Refreshes only the diagram's texts from the record; the entry boxes and the derived flags are
  // not touched. Roof type 4 shows its apex height here, the others their eaves height.
  b.Length = platform::FormatPattern(r.Length, "0.000");
  b.Width = platform::FormatPattern(r.Span, "0.000");
  b.Height = platform::FormatPattern(r.RoofType == 4 ? r.ApexHeight : r.EavesHeight, "0.000");
}

}  // namespace windwizard
