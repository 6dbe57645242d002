// "Transverse Snow Drift Loading": purlins laid out across a snow drift,
// each with its load, capacity and utilisation; the user may change any
// purlin's centres or section, and Optimise works out the widest spacing
// each purlin can take.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "shell/settings.h"
#include "snow/transverse.h"

class QComboBox;
class QLabel;
namespace platform {
class DrawSurface;
class MSFlexGrid;
class SSCommand;
class SSPanel;
class TextBox;
}  // namespace platform

namespace snow {

class frmTransverse : public QDialog {
  Q_OBJECT
 public:
  // Opened by the drift calculator for case `caseIndex`. When the set-up
  // fails the window says so and is not Loaded(); it is then not shown.
  frmTransverse(QWidget* parent, std::int16_t caseIndex);
  ~frmTransverse() override;

  bool Loaded() const { return loaded_; }

  // Fills TransverseReport.
  void AssignParameters();
  void Optimise();
  void DisplayGrid();
  void DisplayDiagram();
  TransverseLayout& Layout() { return *layout_; }

  // ---- Window state ----
  std::int16_t DriftCaseIndex = 0;
  modMain::LoadFactorSet Factors;
  std::vector<std::int16_t> SectionMap;  // ZSections row of each list entry
  std::int16_t DesignRow = 0;
  std::int16_t Loading = 0;

  // ---- Controls, by their original names ----
  std::array<QLabel*, 7> Label3{};  // span, drift length, active length, Sd, dead, service, wind
  QLabel* Label4 = nullptr;         // message line
  platform::TextBox* Text2 = nullptr;  // "Original section"
  platform::SSCommand* SSCommand2 = nullptr;  // "Optimise"
  platform::DrawSurface* Picture1 = nullptr;
  platform::SSPanel* GridPanel = nullptr;
  platform::MSFlexGrid* MSFlexGrid1 = nullptr;
  platform::TextBox* Text1 = nullptr;  // centres editor
  QComboBox* Combo1 = nullptr;         // section editor
  std::array<platform::SSCommand*, 2> SSCommand1{};  // Print, Close

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Build();
  void Load();
  void GetLoadFactors();
  void Refresh();
  void GridClicked();
  void PlaceEditor(QWidget* editor, int row, int col);
  void HideEditors();
  void CentresKey(int& key);
  void SectionChosen(int index);
  void Print();

  std::unique_ptr<TransverseLayout> layout_;
  bool loaded_ = false;
};

}  // namespace snow
