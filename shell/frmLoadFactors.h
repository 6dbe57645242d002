// The five partial load factors in force for this run.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <optional>

namespace platform {
class SSCommand;
class SSFrame;
class TextBox;
}  // namespace platform

class frmLoadFactors : public QDialog {
  Q_OBJECT
 public:
  explicit frmLoadFactors(QWidget* parent = nullptr);

  platform::SSFrame* Frame1 = nullptr;
  std::array<platform::TextBox*, 5> Text1{};
  std::array<platform::SSCommand*, 3> SSCommand1{};  // OK, Cancel, Default

 // A factor the window takes: a number greater than 0.
  static std::optional<float> FactorIn(const QString& text);

 private:
  bool Reformat(int index);
  void WriteCurrent();
  void Ok();
  void Defaults();
  bool refusing_ = false;
};
