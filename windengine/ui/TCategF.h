// "Aerix Roughness analysis": shows the roughness analysis stage by stage on
// its map and offers the result for adoption. The stages run from timers, so
// the window paints between them; nothing runs inside a paint or a close.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include "platform/controls.h"
#include "windengine/roughness.h"

namespace windengine {

class TCategF : public QDialog {
  Q_OBJECT
 public:
  explicit TCategF(RoughnessAnalysis& analysis, QWidget* parent = nullptr);

  QLabel* Image1 = nullptr;        // the 400 x 400 map
  platform::SSPanel* Panel1 = nullptr;  // the status line
  platform::SSCommand* Accept = nullptr;
  platform::SSCommand* Cancel = nullptr;

  const QImage& Picture() const { return image_; }
  bool Running() const { return running_; }
  // Statuses shown, in order (for those who follow the run by ear).
  const QStringList& StatusHistory() const { return history_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowStatus(const QString& text);
  void Announce();
  void RunStage();
  void Paint(const RoughStep& step);
  void Finish(const RoughStep& step);
  void Schedule(bool pause, void (TCategF::*next)());
  void Refresh();

  RoughnessAnalysis& analysis_;
  QImage image_;
  int scale_ = 4;
  bool started_ = false;
  bool running_ = false;
  QElapsedTimer clock_;
  qint64 lastTick_ = 0;
  QStringList history_;
};

// Makes TCategF the window of every roughness analysis that is not silent.
void RegisterRoughnessWindow();

}  // namespace windengine
