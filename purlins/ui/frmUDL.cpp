#include "purlins/ui/frmUDL.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/controls.h"
#include "platform/ui_services.h"
#include "platform/numtext.h"
#include "purlins/udlcalc.h"
#include "purlins/ui/udldiagram.h"
#include "purlins/ui/udlhandover.h"
#include "shell/modMain.h"

namespace purlins {

using platform::FormatPattern;
using platform::TextBox;

namespace {

const char* const kPressureUnit = "kN/m \xC2\xB2";

QString Formatted(double value, const char* pattern) { return QString::fromStdString(FormatPattern(value, pattern)); }
double NumberOf(const TextBox* box) { return platform::LeadingNumber(box->text().toStdString()); }
std::string S(const QString& text) { return text.toStdString(); }

QLabel* Caption(const QString& text, QWidget* parent, TextBox* buddy = nullptr) {
  auto* label = new QLabel(text, parent);
  if (buddy) label->setBuddy(buddy);
  return label;
}

int BoxWidth(const QWidget* w) { return w->fontMetrics().horizontalAdvance(QStringLiteral("00000.000")) + 12; }

TextBox* ReadOnlyBox(QWidget* parent, const QString& name, const QString& accessibleName) {
  auto* box = new TextBox(parent);
  box->setObjectName(name);
  box->setAccessibleName(accessibleName);
  box->setReadOnly(true);
  box->setEnabled(false);
  // Shown for reference, so kept legible although disabled.
  QPalette palette = box->palette();
  QColor text = palette.color(QPalette::Active, QPalette::Text);
  text.setAlpha(200);
  palette.setColor(QPalette::Disabled, QPalette::Text, text);
  box->setPalette(palette);
  box->setAlignment(Qt::AlignRight);
  box->setFixedWidth(BoxWidth(box));
  return box;
}

}  // namespace

frmUDL::frmUDL(QWidget* parent) : QDialog(parent) {
  setObjectName("frmUDL");
  setWindowTitle("UDL Calculator");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);

  BuildDesignDetail();
  BuildLoading();
  BuildEntries();
  BuildResults();

  sscmd = new platform::SSCommand("Close", this);
  sscmd->setObjectName("sscmd");
  connect(sscmd, &platform::SSCommand::Click, this, [this] {
    UdlAdopted = 0;
    reject();
  });

  auto* top = new QHBoxLayout;
  top->addWidget(SSFrame2, 1);
  top->addWidget(SSFrame1, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(sscmd);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(SSPanel1);
  layout->addWidget(SSPanel2);
  layout->addLayout(bottom);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  setTabOrder(txtLoad[1], txtDistance[1]);
  setTabOrder(txtDistance[1], txtLoad[2]);
  setTabOrder(txtLoad[2], txtDistance[2]);
  setTabOrder(txtDistance[2], txtLoad[3]);
  setTabOrder(txtLoad[3], lblEndBayUDL);
  setTabOrder(lblEndBayUDL, sscmdAdopt[0]);
  setTabOrder(sscmdAdopt[0], lblInnerBayUDL);
  setTabOrder(lblInnerBayUDL, sscmdAdopt[1]);
  setTabOrder(sscmdAdopt[1], sscmd);

  FillFromHandOver();
  txtLoad[1]->setFocus();
}

void frmUDL::BuildDesignDetail() {
  SSFrame2 = new platform::SSFrame("Design Detail", this);
  SSFrame2->setObjectName("SSFrame2");
  auto* grid = new QGridLayout(SSFrame2);

  txtSystem = ReadOnlyBox(SSFrame2, "txtSystem", "System");
  txtSystem->setAlignment(Qt::AlignLeft);
  txtSystem->setMinimumWidth(txtSystem->fontMetrics().horizontalAdvance("Unrestrained (Sleeved)") + 16);
  txtSystem->setMaximumWidth(QWIDGETSIZE_MAX);
  grid->addWidget(txtSystem, 0, 0, 1, 3);

  const char* captions[5] = {"Purlin Span", "Purlin Centres", "Roof Slope", "Deflection Ratio : Span /", "Sag Rods"};
  const char* units[5] = {"m.", "m.", "deg.", "", ""};
  for (int i = 0; i < 5; ++i) {
    Text1[i] = ReadOnlyBox(SSFrame2, QString("Text1(%1)").arg(i), captions[i]);
    QLabel* label = Caption(captions[i], SSFrame2, Text1[i]);
    grid->addWidget(label, i + 1, 0);
    grid->addWidget(Text1[i], i + 1, 1);
    if (*units[i]) {
      QLabel* unit = Caption(units[i], SSFrame2);
      grid->addWidget(unit, i + 1, 2);
      if (i == 2) lblSlopeUnit = unit;
    }
    if (i < 2) Label2[i] = label;
    if (i == 2) lblSlope = label;
    if (i == 4) lblStruts = label;
  }
  lblStruts->setObjectName("lblStruts");
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(6, 1);
}

void frmUDL::BuildLoading() {
  SSFrame1 = new platform::SSFrame("Loading (unfactored)", this);
  SSFrame1->setObjectName("SSFrame1");
  auto* grid = new QGridLayout(SSFrame1);
  const char* captions[4] = {"Dead Load", "Service Load", "Imposed Load", "Wind Uplift"};
  for (int i = 0; i < 4; ++i) {
    const int index = 5 + i;
    Text1[index] = ReadOnlyBox(SSFrame1, QString("Text1(%1)").arg(index), captions[i]);
    QLabel* label = Caption(captions[i], SSFrame1, Text1[index]);
    QLabel* unit = Caption(kPressureUnit, SSFrame1);
    grid->addWidget(label, i, 0);
    grid->addWidget(Text1[index], i, 1);
    grid->addWidget(unit, i, 2);
    switch (i) {
      case 0: lblDead = label; lblDeadUnit = unit; break;
      case 1: lblService = label; lblServiceUnit = unit; break;
      case 2: Label2[11] = label; break;
      case 3: Label2[17] = label; break;
    }
  }
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(4, 1);
}

void frmUDL::BuildEntries() {
  SSPanel1 = new platform::SSPanel("", this);
  SSPanel1->setObjectName("SSPanel1");
  auto* grid = new QGridLayout;
  auto entry = [this](const QString& name, const QString& caption) {
    auto* box = new TextBox(SSPanel1);
    box->setObjectName(name);
    box->setAccessibleName(caption);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(BoxWidth(box));
    connect(box, &TextBox::KeyPress, this,
            [](int& key) { key = modMain::EnterToTab(static_cast<std::int16_t>(key)); });
    return box;
  };
  // Each load over its distance, in the order they lie along the member.
  for (int i = 1; i <= 3; ++i) {
    txtLoad[i] = entry(QString("txtLoad(%1)").arg(i), QString("Load %1").arg(i));
    const int col = (i - 1) * 4;
    grid->addWidget(Caption(QString("Load %1").arg(i), SSPanel1, txtLoad[i]), 0, col);
    grid->addWidget(txtLoad[i], 0, col + 1);
    grid->addWidget(Caption(kPressureUnit, SSPanel1), 0, col + 2);
    connect(txtLoad[i], &TextBox::LostFocus, this, [this, i] { EntryLeft(txtLoad[i], 0); });
  }
  for (int i = 1; i <= 2; ++i) {
    txtDistance[i] = entry(QString("txtDistance(%1)").arg(i), QString("Distance %1").arg(i));
    const int col = (i - 1) * 4;
    grid->addWidget(Caption(QString("Distance %1").arg(i), SSPanel1, txtDistance[i]), 1, col);
    grid->addWidget(txtDistance[i], 1, col + 1);
    grid->addWidget(Caption("m.", SSPanel1), 1, col + 2);
    connect(txtDistance[i], &TextBox::LostFocus, this, [this, i] { EntryLeft(txtDistance[i], i); });
  }
  grid->setColumnMinimumWidth(3, 16);
  grid->setColumnMinimumWidth(7, 16);
  grid->setColumnStretch(11, 1);

  VSDraw1 = new platform::DrawSurface(SSPanel1);
  VSDraw1->setObjectName("VSDraw1");
  VSDraw1->setAccessibleName("Load diagram");
  VSDraw1->SetScaleMode(platform::DrawScaleMode::KeepRatio);
  VSDraw1->Draw().SetBounds(0, 0, 2000, 1000);
  VSDraw1->Draw().SetFontName("Arial");
  VSDraw1->setFixedSize(644, 324);

  auto* layout = new QVBoxLayout(SSPanel1);
  layout->addLayout(grid);
  layout->addWidget(VSDraw1, 0, Qt::AlignHCenter);
}

void frmUDL::BuildResults() {
  SSPanel2 = new platform::SSPanel("", this);
  SSPanel2->setObjectName("SSPanel2");
  auto* grid = new QGridLayout(SSPanel2);
  auto line = [this](const QString& name) {
    auto* label = new QLabel(SSPanel2);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Reached by Tab, so a screen reader reads the result before its Adopt.
    label->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    label->setFocusPolicy(Qt::StrongFocus);
    label->setMinimumHeight(label->fontMetrics().height() + 10);
    return label;
  };
  lblEndBayUDL = line("lblEndBayUDL");
  lblInnerBayUDL = line("lblInnerBayUDL");
  const char* bays[2] = {"End bay", "Inner bay"};
  for (int i = 0; i < 2; ++i) {
    sscmdAdopt[i] = new platform::SSCommand("Adopt", SSPanel2);
    sscmdAdopt[i]->setObjectName(QString("sscmdAdopt(%1)").arg(i));
    sscmdAdopt[i]->setAccessibleDescription(bays[i]);
    // Nothing to adopt until this opening has worked a result out.
    sscmdAdopt[i]->setEnabled(false);
    connect(sscmdAdopt[i], &platform::SSCommand::Click, this, [this, i] { Adopt(i); });
  }
  grid->addWidget(lblEndBayUDL, 0, 0);
  grid->addWidget(sscmdAdopt[0], 0, 1);
  grid->addWidget(lblInnerBayUDL, 1, 0);
  grid->addWidget(sscmdAdopt[1], 1, 1);
  grid->setColumnStretch(0, 1);
}

void frmUDL::FillFromHandOver() {
  LoadColours = {platform::Rgb(0, 64, 192), platform::Rgb(192, 0, 0), platform::Rgb(0, 128, 0)};
  Mode = UdlMode;
  const UdlInputBlock& in = UdlInputs;
  const float index = in.SystemIndex;
  const bool whole = index == 0 || index == 1 || index == 2 || index == 3;
  if (whole && UdlSystemHandled(Mode, int(index))) txtSystem->setText(QString::fromStdString(UdlSystemName(int(index))));

  Text1[0]->setText(Formatted(in.Span, "0.000"));
  Text1[1]->setText(Formatted(in.Centres, "0.000"));
  Text1[2]->setText(Formatted(in.RoofSlope, "0"));
  Text1[3]->setText(Formatted(in.DeflectionRatio, "0"));
  Text1[4]->setText(Formatted(in.SagRods, "0"));
  Text1[5]->setText(Formatted(in.DeadLoad, "0.000"));
  Text1[6]->setText(Formatted(in.ServiceLoad, "0.000"));
  Text1[7]->setText(Formatted(in.ImposedLoad, "0.000"));
  Text1[8]->setText(Formatted(in.WindUplift, "0.000"));

  Span = in.Span;
  Centres = in.Centres;
  System = platform::ToInt16(in.SystemIndex);

  if (Mode == 2) {
    const std::pair<int, const char*> labels[4] = {
        {0, "Rail Span"}, {1, "Rail Centres"}, {11, "Wind Pressure Load"}, {17, "Wind Suction Load"}};
    const int boxes[4] = {0, 1, 7, 8};
    for (int k = 0; k < 4; ++k) {
      Label2[labels[k].first]->setText(labels[k].second);
      Text1[boxes[k]]->setAccessibleName(labels[k].second);
    }
    for (QWidget* w : {static_cast<QWidget*>(lblSlope), static_cast<QWidget*>(Text1[2]),
                       static_cast<QWidget*>(lblSlopeUnit), static_cast<QWidget*>(lblStruts),
                       static_cast<QWidget*>(Text1[4]), static_cast<QWidget*>(lblDead),
                       static_cast<QWidget*>(Text1[5]), static_cast<QWidget*>(lblDeadUnit),
                       static_cast<QWidget*>(lblService), static_cast<QWidget*>(Text1[6]),
                       static_cast<QWidget*>(lblServiceUnit)})
      w->hide();
  }
}

std::string frmUDL::EntryRefusal(int distance, const QString& text, double span, double other) {
  const std::optional<double> value = platform::TryLeadingNumber(text.trimmed().isEmpty() ? "0" : S(text));
  auto metres = [](double v) { return platform::FormatPattern(v, "0.000"); };
  const bool number = value && std::isfinite(*value) && *value >= 0;
  if (distance == 0) return number ? "" : "A load must be a number of 0 or more.";
  // Distance 1 lies on the end bay; the two together on the two spans.
  constexpr double kSame = 1e-5;  // entries to three decimals against a single-precision span
  if (distance == 1 && !(number && *value <= span + kSame))
    return "Distance 1 must be from 0 to the span, " + metres(span) + " m.";
  if (distance == 2 && !(number && *value <= std::max(0.0, 2 * span - other) + kSame))
    return "Distance 2 must be from 0 to " + metres(std::max(0.0, 2 * span - other)) +
           " m, what is left of the two spans.";
  if (*value + other > 2 * span + kSame)
    return "Distance 1 and Distance 2 together must stay within the two spans, " + metres(2 * span) + " m.";
  return "";
}

// Entries the method is not made for (a negative load, a length off the
// spans) are refused with a message and the box gets back its last value.
void frmUDL::EntryLeft(TextBox* box, int distance) {
  const double other = distance == 1 ? NumberOf(txtDistance[2]) : distance == 2 ? NumberOf(txtDistance[1]) : 0.0;
  // A decimal comma ("0,8" read as 0) is refused as in the design windows.
  const std::string outside = EntryRefusal(distance, box->text(), Span, other);
  std::string refusal = platform::TypedNumberRefusal(S(box->text()), S(box->accessibleName()), outside);
  if (refusal.empty()) refusal = outside;
  if (!refusal.empty()) {
    box->GiveBack();
    platform::MsgBox(refusal, platform::OKOnly | platform::Exclamation, "UDL Calculator");
  } else {
    box->setText(Formatted(NumberOf(box), "0.000"));
  }
  Calculate();
}

void frmUDL::Calculate() {
  UdlEntries e;
  e.distance1 = NumberOf(txtDistance[1]);
  e.distance2 = NumberOf(txtDistance[2]);
  e.load1 = NumberOf(txtLoad[1]);
  e.load2 = NumberOf(txtLoad[2]);
  e.load3 = NumberOf(txtLoad[3]);
  // The entries stay within the two spans, so Load 3 is never locked to
  // Load 2 here; should the method lock it, the user's value is kept.
  txtLoad[3]->setEnabled(!Load3Locked(Span, e.distance1, e.distance2));

  const int system = UdlSystemHandled(Mode, System) ? System : -1;
  const UdlResult r = CalculateUdl(Span, Centres, system, e);
  DrawLoadDiagram(VSDraw1->Draw(), r.pieces, LoadColours);
  if (!r.computed) return;

  MMEnd = r.working.MMEnd;
  MMInner = r.working.MMInner;
  lblEndBayUDL->setText(QString::fromStdString(r.endBayLine));
  EndBayUdl = r.endBayUdl;
  lblInnerBayUDL->setText(QString::fromStdString(r.innerBayLine));
  InnerBayUdl = r.innerBayUdl;
  for (auto* button : sscmdAdopt) button->setEnabled(true);
}

void frmUDL::Adopt(int index) {
  const double value = index == 0 ? EndBayUdl : InnerBayUdl;
  if (UdlTargetBox) UdlTargetBox->setText(Formatted(value, "0.000"));
  UdlAdopted = -1;
  accept();
}

}  // namespace purlins
