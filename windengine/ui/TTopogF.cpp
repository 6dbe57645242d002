/*
 * Shows the altitude factor of the wind sectors as a polar diagram and lets the user try another
 * site range. The first show recomputes for the engine's range, draws, and after a pause either
 * enables Continue or, in an unattended run, presses it. A changed range is stored in the engine,
 * recomputed, applied to the editor's site and drawn again. The results live in the engine and
 * Draw only reads them, so recomputing has to come before drawing.
 */
#include "windengine/ui/TTopogF.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "windengine/engine.h"
#include "windengine/help.h"
#include "windengine/helpkey.h"
#include "windengine/topography.h"

namespace windengine {

namespace {

QString Fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }

// Converts points to pixels at 96 dpi in whole numbers, rounding down: 12 gives 16, 10 gives 13
// and 7 gives 9.
QFont Arial(int points, bool bold = false, bool italic = false) {
  QFont font("Arial");
  font.setPixelSize(points * 4 / 3);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

}  // namespace

TTopogF::TTopogF(bool interactive, int tick, QWidget* parent)
    : QDialog(parent), interactive_(interactive), tick_(tick) {
  setObjectName("TopogF");
  setWindowTitle("Aerix Topography analysis");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  AttachHelpTopic(this, kHelpTopography);
  // Same size as Image1, so the picture is shown pixel for pixel. Draw takes its radius from the
  // width alone and relies on the image being square.
  image_ = QImage(400, 400, QImage::Format_RGB32);
  image_.fill(Qt::white);

  Panel2 = new platform::SSPanel(this);
  Panel2->setObjectName("Panel2");
  Panel2->setFixedHeight(22);
  Panel2->setAccessibleName("Site");
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setFixedSize(400, 400);
  Image1->setAccessibleName("Altitude factor by wind direction");
  Panel3 = new platform::SSPanel(this);
  Panel3->setObjectName("Panel3");
  Panel3->setFixedHeight(16);
  Panel3->SetCaptionFont(Arial(7, false, true));
  QPalette grey = Panel3->palette();
  grey.setColor(QPalette::WindowText, Qt::gray);
  Panel3->setPalette(grey);
  Panel3->setAccessibleName("Tolerances");

  Panel1 = new platform::SSPanel("Std Sa (10m)", this);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedHeight(36);
  Panel1->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Panel1->SetCaptionFont(Arial(16, true));
  QPalette red = Panel1->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  Panel1->setPalette(red);
  Label1 = new QLabel("Site range (m)", Panel1);
  Label1->setObjectName("Label1");
  SpinEdit1 = new WholeNumberBox(Panel1);
  SpinEdit1->setObjectName("SpinEdit1");
  SpinEdit1->setRange(0, kMaxSiteRange);
  SpinEdit1->setSingleStep(10);
  SpinEdit1->setAccessibleName("Site range (m)");
  Label1->setBuddy(SpinEdit1);
  Button1 = new platform::SSCommand("&Continue", Panel1);
  Button1->setObjectName("Button1");
  // Child widgets inherit their parent's palette, so without this the label would turn red along
  // with Panel1's caption.
  QPalette plain = Label1->palette();
  plain.setColor(QPalette::WindowText, Qt::black);
  Label1->setPalette(plain);
  auto* bottom = new QHBoxLayout(Panel1);
  // The wide left margin keeps the controls clear of the panel's own caption, which is aligned
  // left.
  bottom->setContentsMargins(150, 4, 6, 4);
  bottom->addWidget(Label1);
  bottom->addWidget(SpinEdit1);
  bottom->addStretch();
  bottom->addWidget(Button1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel2);
  layout->addWidget(Image1);
  layout->addWidget(Panel3);
  layout->addWidget(Panel1);
  // The height is the sum of the four fixed parts, 22 + 400 + 16 + 36 = 474, so a change to one of
  // them has to be made here too.
  setFixedSize(400, 474);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  connect(SpinEdit1, &QSpinBox::valueChanged, this, &TTopogF::RangeChanged);
  connect(Button1, &platform::SSCommand::Click, this, [this] {
    // A range typed and not yet taken is analysed before the caller goes on.
    if (SpinEdit1->Commit()) accept();
  });
}

void TTopogF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The recomputation and the timer belong to the first show only; a later show event leaves the
  // window as it is.
  if (activated_) return;
  activated_ = true;
  Button1->setVisible(interactive_);
  SpinEdit1->setVisible(interactive_);
  Label1->setVisible(interactive_);
  Button1->setEnabled(false);
  // The result shown is the one for the engine's site range, the range the
  // caller applies after Continue.
  RecomputeForSiteRange();
  {
    // Without the blocker setValue would run RangeChanged, which would store the rounded range in
    // the engine and analyse everything a second time.
    const QSignalBlocker quiet(SpinEdit1);
    SpinEdit1->setValue(static_cast<int>(std::lround(Engine().Topography.Record.Range)));
  }
  // Continue is offered after the pause even when drawing fails.
  try {
    Draw();
  } catch (...) {
  }
  // A negative pause counts as zero, and even zero waits for the event loop, so the window is up
  // before the button acts. With this as context the timer is dropped if the window is destroyed
  // first.
  QTimer::singleShot(std::max(0, tick_), this, [this] {
    // Enabling must come before the press below, because Qt ignores click on a disabled button.
    // The press then closes the window by the same path as a user's Continue.
    Button1->setEnabled(true);
    if (interactive_) Button1->setFocus();
    else Button1->click();
  });
}

// The order matters: the range is stored, the topography computed for it, and the result applied
// to the editor's site, whose altitude Draw uses. If applying throws, the diagram is still redrawn
// with the new factors and the old altitude.
void TTopogF::RangeChanged(int value) {
  SetSiteRange(value);
  RecomputeTopography(float(value));
  try {
    ApplyTopography(Engine().EditorSite);
  } catch (...) {
    // An altitude outside 16 bits leaves the editor's site as it was.
  }
  Draw();
}

void TTopogF::Draw() {
  const TopographyState& topo = Engine().Topography;
  const TUDDRecord& r = topo.Record;
  const QString id = QString::fromStdString(r.SiteID.str());
  Panel2->SetCaption(topo.FromCache ? "Site location = " + id + " data retrieved from vault"
                                    : "Site location = " + id + " required " + QString::number(r.TopoClass) +
                                          QString::fromUtf8("km\xC2\xB2 of OS data"));
  Panel3->SetCaption("Tolerances = " + Fixed(topo.SaMin, 3) + " to " + Fixed(topo.SaMax, 3));
  Panel2->setAccessibleDescription(Panel2->Caption());
  Panel3->setAccessibleDescription(Panel3->Caption());

  image_.fill(Qt::white);
  QPainter p(&image_);
  p.setRenderHint(QPainter::Antialiasing, true);
  const double half = image_.width() / 2.0;
  // The factor from altitude alone: a site altitude of 150 gives 1.15. It is drawn below as the
  // thick grey circle to compare the sectors with.
  const double standard = 1 + double(Engine().EditorSite.SiteAlt) / 1000;
  // The scale covers both cases of each sector although only one is drawn, so it does not depend
  // on which case was chosen.
  double top = standard;
  for (int s = 0; s < kSectors; ++s)
    for (int c = 0; c < 2; ++c) top = std::max(top, double(r.SaCase[std::size_t(s)][std::size_t(c)][1]));
  // Rounds up to the next tenth, and an exact tenth goes one further: 1.15 gives 12.0001, so 1.2,
  // while 1.2 gives 12.5001, so 1.3. The curve thus stays inside the rim.
  double rim = std::round(10 * top + 0.5001) / 10;
  if (!(rim > 1)) rim = 1.1;  // a diagram without a scale has nothing to show
  // The centre stands for a factor of 1 and the rim for the largest shown. With rim 1.2 and half
  // 200, 1.15 lies at 150; factors below 1 are held at the centre.
  auto radius = [&](double v) { return std::max(0.0, (v - 1) / (rim - 1) * half); };
  const QPointF centre(half, half);

  p.setPen(QPen(Qt::gray, 1));
  for (int i = 1; i <= 5; ++i) p.drawEllipse(centre, i / 5.0 * half, i / 5.0 * half);
  // The spokes mark the sector boundaries, 15 degrees either side of each sector's middle.
  // Bearings run clockwise from the top, hence plus sine across and minus cosine down, as y grows
  // downwards.
  for (int b = 15; b < 360; b += 30) {
    const double a = b * M_PI / 180;
    p.drawLine(centre, QPointF(half + half * std::sin(a), half - half * std::cos(a)));
  }
  p.setFont(Arial(12, true));
  const int textHeight = p.fontMetrics().height();
  for (int b = 0; b < 360; b += 30) {
    const double a = b * M_PI / 180;
    p.drawText(QPointF(half * (0.95 + 0.9 * std::sin(a)), half * (1 - 0.9 * std::cos(a)) - textHeight / 2.0 +
                                                              p.fontMetrics().ascent()),
               QString::number(b));
  }
  p.setPen(Qt::red);
  p.setFont(Arial(10));
  for (int i = 0; i <= 5; ++i) {
    // Labels the five rings and the centre; with rim 1.2 they read 1.00, 1.04 and so on to 1.20.
    const QString value = Fixed(1 + i * (rim - 1) / 5, 2);
    // 0.7071 is the sine of 45 degrees, which puts the labels where the diagonals cross the rings.
    const double d = 0.7071 * i / 5;
    for (double sx : {-1.0, 1.0})
      for (double sy : {-1.0, 1.0}) p.drawText(QPointF(half * (1 + sx * d), half * (1 + sy * d)), value);
  }
  p.setPen(QPen(Qt::gray, 3));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, radius(standard), radius(standard));

  // Each sector's arc over its 30 degrees, joined to the next by a radial
  // step; from bearing 345 at sector 11's radius.
  auto point = [&](double bearing, double rad) {
    const double a = bearing * M_PI / 180;
    return QPointF(half + rad * std::sin(a), half - rad * std::cos(a));
  };
  // WideCase picks which of the sector's two cases is plotted.
  auto sa = [&](int s) { return double(r.SaCase[std::size_t(s)][std::size_t(r.WideCase[std::size_t(s)] ? 1 : 0)][1]); };
  QPainterPath path(point(345, radius(sa(11))));
  for (int s = 0; s < kSectors; ++s) {
    const double rad = radius(sa(s));
    const double from = 30.0 * s - 15;
    path.lineTo(point(from, rad));
    // 300 steps of 0.1 degree cover the sector: sector 1 runs from 15 to 45. Sector 11 ends at
    // 345, where the path began, so the outline closes by itself.
    for (int k = 1; k <= 300; ++k) path.lineTo(point(from + 0.1 * k, rad));
  }
  p.setPen(QPen(Qt::red, 3));
  p.drawPath(path);
  p.end();
  Image1->setPixmap(QPixmap::fromImage(image_));
}

// The result of exec is ignored, as changes of range are already in the engine whether the user
// presses Continue or closes the window.
void ShowTopographyDisplay(bool interactive, int tick, QWidget* parent) {
  TTopogF display(interactive, tick, parent);
  display.exec();
}

}  // namespace windengine
