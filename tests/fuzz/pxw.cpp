// The wind wizard's building-parameters file (".pxw"), loaded as the
// wizard's Load button does: through the open dialog, into the record and
// the step boxes. A file of any other length is refused and changes
// nothing; a record that loads saves to the very bytes it was read from.
#include <algorithm>
#include <cmath>

#include "platform/ui_services.h"
#include "tests/fuzz/fuzz_support.h"
#include "windwizard/wizardsteps.h"

namespace {

using namespace windwizard;

// The control as far as loading a record reaches it: it takes any site
// reference and gives it back.
class QuietControl : public WizardControl {
 public:
  bool Put(int, double) override { return true; }
  bool Calculate() override { return true; }
  bool Read(const std::string&, int, double& value) override {
    value = 0;
    return true;
  }
  bool PutText(int dispid, const std::string& value) override {
    if (dispid == kSiteID) site = value;
    return true;
  }
  std::optional<std::string> GetText(int dispid) override {
    return dispid == kSiteID ? std::optional<std::string>(site) : std::nullopt;
  }
  std::optional<double> GetNumber(int) override { return 0.0; }
  std::optional<int> Call(int) override { return 0; }
  std::string site;
};

platform::ScriptedUi& g_ui = fuzz::Messages();

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::PrepareHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(fuzz::Bytes(data, size));
  const std::string path = fuzz::WriteHomeFile("building.pxw", bytes);
  g_ui.Clear();
  ResetWindWizard();
  QuietControl control;
  WindWizardSteps steps(control, fuzz::Home() + "/", "");
  g_ui.fileAnswers.push_back(path);
  steps.LoadBuildingParameters();

  if (size != kWindRecordBytes) {
    FUZZ_CHECK(g_ui.shown.size() == 1);
    FUZZ_CHECK(Wizard().WindFileName.empty());
    FUZZ_CHECK(SerializeWindBuilding(Building()) == SerializeWindBuilding(WindBuildingRecord{}));
    return 0;
  }
  FUZZ_CHECK(g_ui.shown.empty());
  FUZZ_CHECK(Wizard().WindFileName == path);

  // The loader puts an impossible face right; everything else is kept.
  WindBuildingRecord& b = Building();
  FUZZ_CHECK(b.SelectedFace >= 1 && b.SelectedFace <= 4);
  const auto parsed = ParseWindBuilding(bytes);
  FUZZ_CHECK(parsed);
  std::string expected = bytes;
  if (parsed->SelectedFace != b.SelectedFace) {
    WindBuildingRecord corrected = *parsed;
    corrected.SelectedFace = b.SelectedFace;
    expected = SerializeWindBuilding(corrected);
  }
  // Compared as bytes: a double field may hold a NaN.
  const std::string saved = SerializeWindBuilding(b);
  FUZZ_CHECK(saved.size() == kWindRecordBytes);
  FUZZ_CHECK(saved == expected);
  const auto again = ParseWindBuilding(saved);
  FUZZ_CHECK(again && SerializeWindBuilding(*again) == saved);

  // What the window shows of the record.
  FUZZ_CHECK(steps.pressedRoofType >= 0 && steps.pressedRoofType <= 5);
  FUZZ_CHECK(steps.DiagramIndex() >= 0 && steps.DiagramIndex() <= 8);
  FUZZ_CHECK(steps.nextEnabled == !steps.txtGR.empty());
  steps.SelectFlatStyle(std::clamp<int>(b.FlatEavesStyle, 0, 3));
  (void)steps.FlatEaves();
  (void)RoofTypeName(b.RoofType);
  Step2Boxes diagram;
  ShowDimsOnDiag(diagram, b);
  // The grid reference's text stored back keeps it; only a byte Windows-1252
  // leaves unassigned (shown as U+FFFD) comes back as "?".
  const std::string gridRef = b.GridRef.Utf8();
  TextField<8> stored;
  stored.Set(gridRef);
  if (gridRef.find("\xEF\xBF\xBD") == std::string::npos) FUZZ_CHECK(stored.Utf8() == gridRef);
  TextField<8> restored;
  restored.Set(stored.Utf8());
  FUZZ_CHECK(restored == stored);
  (void)b.WindReserve.Utf8();
  return 0;
}
