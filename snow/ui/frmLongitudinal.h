// "Longitudinal Snow Loading": the purlin being designed checked against a
// snow drift along it, over an end bay and two inner bays, each with its
// own section and span and one common spacing.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <vector>

#include "shell/sectiontables.h"
#include "shell/settings.h"
#include "snow/longitudinal.h"

class QComboBox;
class QLabel;
namespace platform {
class SSCommand;
class SSPanel;
class TextBox;
}  // namespace platform

namespace snow {

class frmLongitudinal : public QDialog {
  Q_OBJECT
 public:
  // Opened by the drift calculator for case `caseIndex` with the bay factor
  // row of the drift length to span ratio.
  frmLongitudinal(QWidget* parent, std::int16_t caseIndex, const modMain::BayFactorRow& bayFactors);

  // Fills LongitudinalReport from the window.
  void AssignParameters();
  void RecalcBays();
  void CheckContinuity();

  // ---- Window state ----
  std::int16_t DriftCaseIndex = 0;
  float Sd = 0;  // kN/m2, as shown
  float DeadLoad = 0;
  float ServiceLoad = 0;
  int System = 0;
  float MomentCoeff = 0;
  std::array<float, 3> BayFactor{};  // bays 1 to 3
  modMain::LoadFactorSet Factors;
  std::vector<std::int16_t> SectionMap;  // ZSections row of each list entry
  std::array<BayCheck, 3> Bays{};
  std::array<bool, 3> BayDefined{};
  std::int16_t Loading = 0;

  // ---- Controls, by their original names; index 0 to 2 is bay 1 to 3 ----
  std::array<QComboBox*, 3> Combo1{};
  std::array<platform::TextBox*, 3> Text1{};  // span
  std::array<platform::TextBox*, 3> Text2{};  // centres
  std::array<QLabel*, 3> lblCapacity{};
  std::array<QLabel*, 3> lblApplied{};
  std::array<QLabel*, 3> lblStatus{};
  std::array<QLabel*, 4> Label2{};  // drift length, Sd, dead load, service load
  std::array<QLabel*, 2> Label3{};  // continuity note, system
  QLabel* Picture1 = nullptr;
  platform::TextBox* Text3 = nullptr;  // "Reference"
  std::array<platform::SSCommand*, 2> SSCommand1{};  // Print, Close

 private:
  platform::SSPanel* BuildBay(int k);
  bool Refused(platform::TextBox* box, double lo, double hi, const char* outside);
  void GetLoadFactors();
  void Print();
  std::int16_t ChosenRow(int k) const;
};

}  // namespace snow
