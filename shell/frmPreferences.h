// Default design inputs of the four member types.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QTabWidget;
namespace platform {
class SSCommand;
class SSPanel;
class TextBox;
}  // namespace platform

class frmPreferences : public QDialog {
  Q_OBJECT
 public:
  explicit frmPreferences(QWidget* parent = nullptr);

  QTabWidget* TabStrip1 = nullptr;
  std::array<platform::SSPanel*, 4> SSPanel1{};
  platform::SSPanel* SSPanel2 = nullptr;
  std::array<platform::TextBox*, 20> Text1{};
  std::array<platform::SSCommand*, 2> SSCommand1{};  // OK, Cancel

  // The tab whose panel is shown, 1 to 4.
  int ShownTab() const { return shownTab_; }

 private:
  void TabClicked(int index);
  void Ok();
  bool Take(int index);
  int shownTab_ = 1;
};
