// "Transverse Drift Load": on which side of the obstruction the purlins
// lie; sets DriftSide.
#pragma once

#include <QDialog>
#include <array>

namespace platform {
class SSCommand;
class SSOption;
}  // namespace platform

namespace snow {

class frmTransverseDialog : public QDialog {
  Q_OBJECT
 public:
  explicit frmTransverseDialog(QWidget* parent = nullptr);

  std::array<platform::SSOption*, 2> Option1{};  // left, right
  platform::SSCommand* SSCommand1 = nullptr;

  // The dialog has no other way out than its button: closing it answers
  // with the side that is selected.
  void reject() override;

 private:
  void Confirm();
};

}  // namespace snow
