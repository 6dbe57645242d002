// "Aerix Topography analysis": the automatic topography's altitude factor
// per sector as a polar diagram, with the site range to change at once.
#pragma once

#include <QDialog>
#include <QImage>
#include <QLabel>

#include "platform/controls.h"
#include "windengine/ui/wholenumberbox.h"

namespace windengine {

class TTopogF : public QDialog {
  Q_OBJECT
 public:
  // interactive: not an unattended run; tick: the pause before Continue is
  // offered (ms).
  TTopogF(bool interactive, int tick, QWidget* parent = nullptr);

  platform::SSPanel* Panel2 = nullptr;  // site text
  QLabel* Image1 = nullptr;             // the diagram
  platform::SSPanel* Panel3 = nullptr;  // tolerances
  platform::SSPanel* Panel1 = nullptr;  // "Std Sa (10m)", range and Continue
  QLabel* Label1 = nullptr;
  WholeNumberBox* SpinEdit1 = nullptr;
  platform::SSCommand* Button1 = nullptr;

  const QImage& Picture() const { return image_; }
  // Draws the display from the topography record, the tolerances and the
  // editor's site altitude.
  void Draw();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void RangeChanged(int value);
  bool interactive_;
  int tick_;
  bool activated_ = false;
  QImage image_;
};

// Shows the display modally; the range the user sets stays in the engine's
// site range and the editor's site.
void ShowTopographyDisplay(bool interactive, int tick, QWidget* parent = nullptr);

}  // namespace windengine
