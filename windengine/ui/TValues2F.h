// "Aerix - Directional data entry form": one value per wind sector for the
// new-site wizard (distance to sea, distance in town, or obstruction height
// and spacing), typed straight into the wizard's working copies.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QTableWidget>

#include "platform/controls.h"
#include "windengine/records.h"

namespace windengine {

class TValues2F : public QDialog {
  Q_OBJECT
 public:
  // mode: 1 distance to sea, 2 distance in town, 3 obstructions.
  explicit TValues2F(int mode, QWidget* parent = nullptr);
  ~TValues2F() override;

  QLabel* Label1 = nullptr;
  QTableWidget* SG1 = nullptr;
  platform::SSCommand* OKBtn = nullptr;
  platform::SSCommand* CancelBtn = nullptr;

  // A cell typed as the user would: stored when it converts, the sector
  // brought into line and the cell shown again.
  void EnterCell(int row, int sector, const QString& text);

  void reject() override;

 private:
  void Fill();
  void CellChanged(QTableWidgetItem* item);
  void Close(int result);
  int mode_;
  bool filling_ = false;
  TSiteRecord openedSite_{};
  TSectorDistances openedDistances_{};
};

// Shows the form modally in a mode; true when adopted.
bool EnterDirectionalValues(int mode, QWidget* parent = nullptr);

}  // namespace windengine
