/*
 * Runs a roughness analysis one stage at a time inside a modal dialog and draws each stage's
 * result onto one picture. The first show event opens the analysis; from then on Announce and
 * RunStage hand over to each other through single-shot timers until the analysis reports it has
 * finished. Finish then ends the running state and offers or presses the buttons, whose codes come
 * back from exec. The running flag holds off closing until then, and the clock paces the stages
 * that ask for a pause.
 */
#include "windengine/ui/TCategF.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "windengine/help.h"
#include "windengine/helpkey.h"
#include "windengine/ui/mappaint.h"

namespace windengine {

namespace {
const QColor kGridBlue(128, 128, 255);
}

// The analysis is held by reference and used by every later timer step, so it must outlive the
// window.
TCategF::TCategF(RoughnessAnalysis& analysis, QWidget* parent) : QDialog(parent), analysis_(analysis) {
  setObjectName("CategF");
  setWindowTitle("Aerix Roughness analysis");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  AttachHelpTopic(this, kHelpRoughness);

  image_ = QImage(400, 400, QImage::Format_RGB32);
  image_.fill(Qt::white);
  // Whole pixels per map unit: 400 / 100 = 4. Every drawing call takes this same scale, so the
  // layers line up.
  scale_ = image_.height() / 100;

  auto* mapPanel = new platform::SSPanel(this);
  mapPanel->setObjectName("MapPnl");
  Image1 = new QLabel(mapPanel);
  Image1->setObjectName("Image1");
  Image1->setFixedSize(400, 400);
  Image1->setCursor(Qt::CrossCursor);
  Image1->setAccessibleName("Roughness map");
  auto* mapLayout = new QVBoxLayout(mapPanel);
  mapLayout->setContentsMargins(1, 1, 1, 1);
  mapLayout->addWidget(Image1);

  Panel1 = new platform::SSPanel("Status:", this);
  Panel1->setObjectName("Panel1");
  Panel1->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Panel1->setAccessibleName("Status");
  Panel1->setMinimumHeight(63);
  Accept = new platform::SSCommand("&Adopt", Panel1);
  Accept->setObjectName("Accept");
  Cancel = new platform::SSCommand("&Cancel", Panel1);
  Cancel->setObjectName("Cancel");
  auto* buttons = new QHBoxLayout(Panel1);
  buttons->setContentsMargins(8, 30, 8, 4);
  buttons->addStretch();
  buttons->addWidget(Accept);
  buttons->addWidget(Cancel);
  // The value Adopt returns becomes the dialog's result code and so what exec returns.
  connect(Accept, &platform::SSCommand::Click, this, [this] { done(analysis_.Adopt()); });
  connect(Cancel, &platform::SSCommand::Click, this, [this] {
    ShowStatus("New site roughness cancelled");
    done(analysis_.Cancel());
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(mapPanel);
  layout->addWidget(Panel1);
  // Width is the 400 pixel map plus a 1 pixel margin on each side; height is that 402 plus the
  // status panel's 63.
  setFixedSize(402, 465);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  Refresh();
}

void TCategF::Refresh() { Image1->setPixmap(QPixmap::fromImage(image_)); }

void TCategF::ShowStatus(const QString& text) {
  Panel1->SetCaption(text);
  Panel1->setAccessibleDescription(text);
  history_ << text;
}

void TCategF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can get further show events, for instance after being hidden; the analysis must be
  // opened and its timer chain started once only.
  if (started_) return;
  started_ = true;
  running_ = true;
  Accept->hide();
  Cancel->hide();
  clock_.start();
  lastTick_ = 0;
  ShowStatus("Generating near-field roughness map");
  const RoughStep open = analysis_.Open();
  // When Open fails the picture stays white, but the chain is still scheduled.
  if (!open.failed) {
    QPainter painter(&image_);
    PaintMap(painter, scale_, analysis_.NearMap(), 0);
    painter.setPen(kGridBlue);
    DrawGridLines(painter, scale_, analysis_.SiteKmEast(), analysis_.SiteKmNorth());
  }
  Refresh();
  // The analysis starts once the window is on the screen.
  Schedule(false, &TCategF::Announce);
}

// Queues the next step on the event loop rather than calling it, so the window can repaint in
// between. With a Tick of 500 and the last pause ended at 1000, a call at 1200 waits 300 ms; a
// call at 1700 is already late and waits 0. The timer is bound to this window and is dropped if
// the window is destroyed.
void TCategF::Schedule(bool pause, void (TCategF::*next)()) {
  int wait = 0;
  if (pause) {
    // A pause counts from the end of the previous one.
    const qint64 deadline = lastTick_ + Roughness().Tick;
    wait = static_cast<int>(std::max<qint64>(0, deadline - clock_.elapsed()));
  }
  QTimer::singleShot(wait, this, [this, pause, next] {
    if (pause) lastTick_ = clock_.elapsed();
    (this->*next)();
  });
}

// The text is set one timer step before the stage runs, because the stage holds the thread and
// nothing could repaint during it.
void TCategF::Announce() {
  const std::string text = analysis_.Announce();
  if (!text.empty()) ShowStatus(QString::fromStdString(text));
  Schedule(false, &TCategF::RunStage);
}

void TCategF::RunStage() {
  const RoughStep step = analysis_.Next();
  Paint(step);
  ShowStatus(QString::fromStdString(step.status));
  if (step.event == RoughEvent::Finished) {
    Finish(step);
    return;
  }
  // The pause falls after the stage's own result, keeping it on view before the next announcement
  // replaces it.
  Schedule(step.pause, &TCategF::Announce);
}

// Draws over what earlier stages left in the picture, so order matters: sector lines are drawn
// again after a profile, and grid lines after a map, to stay on top.
void TCategF::Paint(const RoughStep& step) {
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const RoughnessState& r = Roughness();
  switch (step.event) {
    case RoughEvent::NearRings:
      DrawSectorLines(painter, scale_);
      DrawAnalysisCircle(painter, scale_, "50km");
      break;
    case RoughEvent::NearProfile:
      DrawProfile(painter, scale_, r.NearProfile, analysis_.SiteKmEast(), analysis_.SiteKmNorth());
      DrawSectorLines(painter, scale_);
      break;
    case RoughEvent::FarMap:
      PaintMap(painter, scale_, analysis_.FarMap(), 0);
      painter.setPen(kGridBlue);
      DrawGridLines(painter, scale_, analysis_.SiteKmEast(), analysis_.SiteKmNorth());
      break;
    case RoughEvent::FarRings:
      DrawSectorLines(painter, scale_);
      DrawAnalysisCircle(painter, scale_, "200km");
      break;
    case RoughEvent::FarProfile:
      DrawProfile(painter, scale_, r.FarProfile, analysis_.SiteKmEast(), analysis_.SiteKmNorth());
      DrawSectorLines(painter, scale_);
      break;
    case RoughEvent::AllChanges:
    case RoughEvent::SignificantChanges:
      DrawChanges(painter, scale_, r);
      break;
    default:
      break;
  }
  // The painter must let go of the image before Refresh copies it to the label.
  painter.end();
  Refresh();
}

void TCategF::Finish(const RoughStep& step) {
  const bool good = analysis_.Status() == 0;
  const bool autoSite = Roughness().AutoSite;
  // Captures plain values because it may run from a timer after step is gone. The window counts as
  // running through the final pause, so closing stays blocked until this is called. A good
  // attended run shows both buttons, a failed one only Cancel.
  auto end = [this, good, autoSite] {
    running_ = false;
    Accept->setVisible(good && !autoSite);
    Cancel->setVisible(!good || !autoSite);
    if (Accept->isVisible()) Accept->setFocus();
    else if (Cancel->isVisible()) Cancel->setFocus();
    // Unattended: the window answers for itself.
    if (autoSite) (good ? Accept : Cancel)->click();
  };
  if (!step.pause) {
    end();
    return;
  }
  const qint64 deadline = lastTick_ + Roughness().Tick;
  QTimer::singleShot(static_cast<int>(std::max<qint64>(0, deadline - clock_.elapsed())), this, [this, end] {
    lastTick_ = clock_.elapsed();
    end();
  });
}

void TCategF::closeEvent(QCloseEvent* event) {
  // While the stages run the window cannot go; afterwards the close box is
  // Cancel.
  if (running_) {
    event->ignore();
    return;
  }
  event->accept();
  QDialog::closeEvent(event);
}

void TCategF::keyPressEvent(QKeyEvent* event) {
  // QDialog turns Escape into a reject without going through closeEvent, so the running check is
  // needed here too.
  if (event->key() == Qt::Key_Escape && running_) {
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}

void RegisterRoughnessWindow() {
  SetRoughnessWindow([](RoughnessAnalysis& analysis) {
    TCategF window(analysis);
    const int result = window.exec();
    // Rejected by the close box or Escape: cancelled.
    return result == QDialog::Rejected ? 2 : result;
  });
}

}  // namespace windengine
