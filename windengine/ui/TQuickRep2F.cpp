/*
 * Shows the quick report and recalculates it when a size changes. The height and diagonal live in
 * QuickReportState(), so they are kept from one window to the next; the spin boxes show them as
 * whole numbers. A change stores the new size, runs ArxCalculate with both sizes, and refills the
 * text only on success. Signals are blocked whenever the code itself sets a box, because
 * valueChanged would otherwise start another calculation.
 */
#include "windengine/ui/TQuickRep2F.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/numtext.h"
#include "windengine/calculation.h"
#include "windengine/help.h"
#include "windengine/helpkey.h"

namespace windengine {

namespace {
WholeNumberBox* WholeNumbers(const QString& name, QWidget* parent) {
  auto* spin = new WholeNumberBox(parent);
  spin->setObjectName(name);
  spin->SetNoLimits();
  spin->setFixedWidth(57);
  return spin;
}
}  // namespace

TQuickRep2F::TQuickRep2F(QuickReportDialect dialect, QWidget* parent, bool calculated)
    : QDialog(parent), dialect_(dialect), calculated_(calculated) {
  setObjectName("QuickRep2F");
  setWindowTitle("Aerix Quick Report");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  setModal(true);
  AttachHelpTopic(this, kHelpQuickReport);
  QFont font("Arial");
  font.setPixelSize(11);
  setFont(font);

  QRMemo = new QPlainTextEdit(this);
  QRMemo->setObjectName("QRMemo");
  QRMemo->setAccessibleName("Quick report");
  QRMemo->setReadOnly(true);
  // Without wrapping, and in a fixed-pitch font, the columns of the report stay aligned; long
  // lines scroll instead.
  QRMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont fixed("Courier");
  fixed.setStyleHint(QFont::TypeWriter);
  fixed.setPixelSize(11);
  QRMemo->setFont(fixed);

  Hed = WholeNumbers("Hed", this);
  aed = WholeNumbers("aed", this);
  auto* hLabel = new QLabel("&Height above ground", this);
  hLabel->setBuddy(Hed);
  auto* aLabel = new QLabel("&Diagonal dimension", this);
  aLabel->setBuddy(aed);
  Hed->setAccessibleName("Height above ground (m)");
  aed->setAccessibleName("Diagonal dimension (m)");
  OKBtn = new platform::SSCommand("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  OKBtn->setMinimumSize(75, 25);

  auto* panel = new QHBoxLayout;
  panel->setContentsMargins(8, 8, 8, 8);
  panel->addWidget(hLabel);
  panel->addWidget(Hed);
  panel->addWidget(new QLabel("m", this));
  panel->addSpacing(24);
  panel->addWidget(aLabel);
  panel->addWidget(aed);
  panel->addWidget(new QLabel("m", this));
  panel->addSpacing(112);
  panel->addWidget(OKBtn);
  panel->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(QRMemo, 1);
  layout->addLayout(panel);
  resize(845, 437);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  connect(Hed, &QSpinBox::valueChanged, this, &TQuickRep2F::HedChange);
  connect(aed, &QSpinBox::valueChanged, this, &TQuickRep2F::aedChange);
  connect(OKBtn, &platform::SSCommand::Click, this, [this] {
    // Both boxes must accept their contents before the window closes. If Hed does not, aed is not
    // asked and the window stays open.
    if (Hed->Commit() && aed->Commit()) done(1);
  });
}

void TQuickRep2F::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QuickReportSettings& q = QuickReportState();
  auto failed = [this] {
    // No results of this site to show: say so, and calculate again only
    // when the user changes a size.
    QRMemo->setPlainText("The calculation for this report failed: see the error messages.\n"
                         "Change the height or the diagonal to calculate again.");
  };
  // The blockers last until the return, so filling the boxes does not repeat the calculation that
  // has just failed. The kept sizes are not altered on this path.
  if (!calculated_) {
    const QSignalBlocker h(Hed), a(aed);
    Hed->setValue(int(platform::RoundHalfEven(q.QRHeight)));
    aed->setValue(int(platform::RoundHalfEven(q.QRDiagonal)));
    failed();
    return;
  }
  // The whole numbers shown are kept, and the engine calculated once: a
  // height it refuses is reported once, not by each box and again here.
  {
    const QSignalBlocker h(Hed), a(aed);
    Hed->setValue(int(platform::RoundHalfEven(q.QRHeight)));
    aed->setValue(int(platform::RoundHalfEven(q.QRDiagonal)));
  }
  // Read back from the boxes, not from the rounded figures, so the calculation uses exactly what
  // the user sees.
  q.QRHeight = float(Hed->value());
  q.QRDiagonal = float(aed->value());
  if (ArxCalculate(Diagonal{q.QRDiagonal}, Height{q.QRHeight})) FillQuickReport();
  else failed();
}

void TQuickRep2F::HedChange(int value) { SizeChanged(QuickReportState().QRHeight, Hed, value); }

void TQuickRep2F::aedChange(int value) { SizeChanged(QuickReportState().QRDiagonal, aed, value); }

// kept is a reference to one of the two fields of q, so assigning it changes what ArxCalculate is
// given. With height 10 and diagonal 20, entering 12 calculates for 12 and 20; if that is refused,
// 10 returns to both the setting and the box, and the text is left untouched.
void TQuickRep2F::SizeChanged(float& kept, WholeNumberBox* box, int value) {
  QuickReportSettings& q = QuickReportState();
  const float before = kept;
  kept = float(value);
  if (ArxCalculate(Diagonal{q.QRDiagonal}, Height{q.QRHeight})) {
    FillQuickReport();
    return;
  }
  // The engine has said why; the box shows the size of the report beside
  // it, not the one refused.
  kept = before;
  // Without this, putting the old size back would emit valueChanged and come straight back into
  // this method.
  const QSignalBlocker quiet(box);
  box->setValue(int(platform::RoundHalfEven(before)));
}

// Takes no sizes: in this window it is called only after ArxCalculate has succeeded, and it
// replaces the whole text.
void TQuickRep2F::FillQuickReport() {
  QStringList lines;
  for (const std::string& line : QuickReportLines(dialect_)) lines << QString::fromStdString(line);
  QRMemo->setPlainText(lines.join('\n'));
}

// Returns 1 when closed with OK and 0 when closed by the close box or Escape.
int ShowQuickReport(QWidget* parent, bool calculated) {
  TQuickRep2F window({}, parent, calculated);
  return window.exec();
}

}  // namespace windengine
