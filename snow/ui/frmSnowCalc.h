// "Calculate Snow Drift Loads": the drift lengths, shape coefficients and
// drift loads of the eleven drift cases, from the dimensions the user types
// and the project's site snow load; opens the checks along and across the
// purlins for the purlin design in progress.
#pragma once

#include <QDialog>
#include <array>
#include <string>
#include <cstdint>

#include "snow/driftcases.h"

class QLabel;
class QListWidget;
namespace platform {
class SSCommand;
class SSFrame;
class SSPanel;
class TextBox;
}  // namespace platform

namespace snow {

class frmSnowCalc : public QDialog {
  Q_OBJECT
 public:
  explicit frmSnowCalc(QWidget* parent = nullptr);

  // Copies the seven dimensions into DriftGeometry.
  void AssignParameters();

  // The selected case; the window works it out when an input is left.
  int CaseIndex() const;
  void SelectCase(int index);

  // ---- Window state ----
  DriftDimensions Inputs{};  // as last read
  DriftResults Results;      // as last worked out
  std::int16_t Loading = 0;  // -1 while the window fills its list

  // ---- Controls, by their original names ----
  QListWidget* List1 = nullptr;
  std::array<platform::TextBox*, kDimensionCount> Text1{};
  std::array<QLabel*, kDimensionCount> lblInput{};  // caption of each input
  std::array<QLabel*, kDimensionCount> lblUnit{};
  std::array<platform::TextBox*, 3> Text2{};  // altitude, Sb, So
  std::array<QLabel*, kResultCount> Label3{};  // result captions
  std::array<QLabel*, kResultCount> Label4{};  // result values
  std::array<QLabel*, kResultCount> lblResultUnit{};
  QLabel* Picture1 = nullptr;
  QWidget* FigureArea = nullptr;
  platform::SSPanel* RightPanel = nullptr;
  platform::SSPanel* ButtonPanel = nullptr;
  platform::SSFrame* FrameDimensions = nullptr;
  platform::SSFrame* FrameResults = nullptr;
  std::array<platform::SSCommand*, 3> SSCommand1{};  // Close, Longitudinal, Transverse

  // The message for a dimension box's text that the window refuses: the
  // widths b1, b2, b3 and heights ho1, ho2 (boxes 0 to 4) must be greater than
  // 0 m, the angles alpha and beta (boxes 5 and 6) at least 0 and less than
  // 90 degrees; empty when taken (an empty box is not yet given).
  static std::string DimensionRefusal(int index, const QString& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildRightPanel();
  void BuildButtons();
  void CaseSelected();
  void DisableAll();
  void CentrePicture();
  void InputLeft(int index);
  void Calculate();
  void LongitudinalClicked();
  void TransverseClicked();
  float SiteSnowLoad() const;
  // A check needs every dimension of its case: false, told, when one is
  // missing.
  bool DimensionsGiven();
};

}  // namespace snow
