// "Purlex Side Rail Design": one line of side rails in a wall, Z sections
// or C channels, under vertical or horizontal cladding, for a new section
// or an edited one of the project.
#pragma once

#include <optional>

#include <array>

#include "members/siderailcalc.h"
#include "purlins/ui/designwindow.h"

class QComboBox;
class QLabel;

namespace members {

class frmSideRail : public purlins::DesignWindow {
  Q_OBJECT
 public:
  explicit frmSideRail(QWidget* parent = nullptr);

  void Recalculate() override;
  void AssignParameters() override;
  // Prepares the grid and SectionResults for the active table, with the
  // columns of the chosen cladding.
  void FillGrid();
  SideRailInputs ReadInputs() const;

  // True while "Z Section" is chosen: the active table is ZSections.
  bool IsZSection = true;
  // Pairs of sag bars or point loads of the last run, 1 to 3.
  std::int16_t PointCount = 1;
  // 1 "<30 deg.", 2 ">=30 deg." after a vertical run; 0 before the first.
  std::int16_t TieAngleCode = 0;
  // The span the box last took: at the end of loading, then after each
  // span entry; a typed span different from it moves the sag bars.
  float SpanOnEntry = 0;
  SideRailDesign Design;

  // ---- Controls, by their original names ----
  std::array<platform::SSPanel*, 3> SSPanel1{};  // 0 " Dimensional Data", 1 " Sheet Details", 2 " Sections"
  platform::SSPanel* SSPanel2 = nullptr;         // the bar of buttons
  platform::SSPanel* SSPanel3 = nullptr;         // holds the result grid
  // 0 sheet number, 1 description, 2 selected section, 3 revision date
  std::array<platform::TextBox*, 4> Text2{};
  // 0 span, 1 centres, 2 wind pressure, 3 wind suction, 4 cladding self-weight
  std::array<platform::TextBox*, 5> Text1{};
  QComboBox* cboCladding = nullptr;
  QComboBox* cboSectionType = nullptr;
  QComboBox* cboSystem = nullptr;
  QComboBox* cboDeflection = nullptr;
  QComboBox* cboSags = nullptr;
  QLabel* lblDeflectionLimit = nullptr;
  QLabel* lblSags = nullptr;
  std::array<QLabel*, 2> lblCladdingSW{};
  platform::SSFrame* fraPointLoads = nullptr;
  std::array<platform::SSOption*, 3> optPointLoads{};
  platform::SSCommand* sscmdUDL = nullptr;  // "Wind UDL Calculator"
  std::array<QLabel*, 4> lblLoad{};
  QLabel* lblFWP = nullptr;
  QLabel* lblFWS = nullptr;
  std::array<QLabel*, 2> lblDTA{};  // 0 the angle, 1 its caption
  platform::MSFlexGrid* MSFlexGrid1 = nullptr;

  // The ratio the box's text gives: 0 (no deflection check) for the empty
  // entry or a negative number, 1 to 999 otherwise; nothing for a text the
  // box refuses.
  static std::optional<float> RatioIn(const QString& text);

 protected:
  modMain::ManualPage ManualPageSetting() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool CommitEntry() override;

 private:
  void Build();
  void BuildInputPanel();
  void Open();
  void ShowCladding();
  void FillResultsGrid();
  void CladdingClicked();
  void SectionTypeClicked();
  void SystemClicked();
  void SagsClicked();
  // False when the ratio typed was refused.
  bool RatioLeft();
  void SpanFollowUp();
  void UdlClicked();
  void SetSags(int index);
  std::int16_t ChosenPointCount() const;

  bool ratioChanged_ = false;
  QString lastRatioText_;  // the ratio box's last accepted text
  bool sagsQuiet_ = false;
  bool spanTyped_ = false;
  float typedSpan_ = 0;
};

}  // namespace members
