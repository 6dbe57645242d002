/*
 * Shows three bays of a purlin run under a drift and marks each as passing or failing. The
 * constructor builds the controls, loads the current design and the drift left in DriftCoefficient
 * and DriftLength, then works out the bays. From then on a change of section, span or centres
 * leads to RecalcBays, which reads the boxes again and keeps its results in Bays. Printing copies
 * those results to LongitudinalReport before the preview opens. The caller must therefore set the
 * two drift values before it creates the window.
 */
#include "snow/ui/frmLongitudinal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/controls.h"
#include "platform/fixedtext.h"
#include "platform/numtext.h"
#include "platform/ui_services.h"
#include "purlins/ui/designwindow.h"
#include "reports/modReports.h"
#include "shell/designresults.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/project.h"
#include "snow/drifthandover.h"
#include "snow/ui/printclosebar.h"
#include "snow/ui/snowdiagrams.h"

namespace snow {

using platform::FormatPattern;
using platform::TextBox;
using purlins::X;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Fmt(float v, const char* pattern) { return Q(platform::FigureText(v, pattern)); }
// Takes the number at the start of the text, so the figure the bays are worked with is the one the
// box shows.
float NumberOf(const TextBox* box) { return platform::ToSingle(platform::LeadingNumber(box->text().toStdString())); }

// The purlin windows' bounds: a bay of the check is one of their spans.
constexpr double kMinSpan = 3, kMaxSpan = 9.5, kMinCentres = 0.5, kMaxCentres = 2.5;
// Both bounds are allowed, and text without a leading number counts as outside.
bool Within(const QString& text, double lo, double hi) {
  const std::optional<double> v = platform::TryLeadingNumber(text.toStdString());
  return v && *v >= lo && *v <= hi;
}

// The last two bytes are the UTF-8 form of the superscript two, hence the fromUtf8 at each use.
const char* const kPressure = " kN/m\xC2\xB2";

}  // namespace

frmLongitudinal::frmLongitudinal(QWidget* parent, std::int16_t caseIndex, const modMain::BayFactorRow& bayFactors)
    : QDialog(parent), DriftCaseIndex(caseIndex) {
  setObjectName("frmLongitudinal");
  setWindowTitle("Longitudinal Snow Loading");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);

  Picture1 = new QLabel(this);
  Picture1->setObjectName("Picture1");
  Picture1->setPixmap(frmSnowDiagrams().imgBays);
  Picture1->setAlignment(Qt::AlignCenter);
  Picture1->setAccessibleName("End bay and inner bays under the drift");

  auto* captions = new QGridLayout;
  // Two captions to a row: number 3 lands in row 1, column 1.
  for (int i = 0; i < 4; ++i) {
    Label2[static_cast<std::size_t>(i)] = new QLabel(this);
    Label2[static_cast<std::size_t>(i)]->setObjectName(QString("Label2(%1)").arg(i));
    captions->addWidget(Label2[static_cast<std::size_t>(i)], i / 2, i % 2);
  }
  for (int i = 0; i < 2; ++i) {
    Label3[static_cast<std::size_t>(i)] = new QLabel(this);
    Label3[static_cast<std::size_t>(i)]->setObjectName(QString("Label3(%1)").arg(i));
    Label3[static_cast<std::size_t>(i)]->setAlignment(Qt::AlignCenter);
  }
  QFont bold = Label3[1]->font();
  bold.setBold(true);
  Label3[1]->setFont(bold);

  auto* bays = new QHBoxLayout;
  // The bay controls must exist before the load step below fills them.
  for (int k = 0; k < 3; ++k) bays->addWidget(BuildBay(k));

  Text3 = new TextBox(this);
  Text3->setObjectName("Text3");
  auto* reference = new QGridLayout;
  purlins::AddField(reference, 0, "Reference", Text3);
  reference->setColumnStretch(1, 1);

  platform::SSPanel* bar = BuildPrintCloseBar(this, SSCommand1, [this] { Print(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Picture1);
  layout->addLayout(captions);
  layout->addWidget(Label3[1]);
  layout->addWidget(Label3[0]);
  layout->addLayout(bays);
  layout->addLayout(reference);
  layout->addWidget(bar);
  // The window follows the size its layout asks for, and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Load.
  const modMain::SectionRecord& design = modMain::CurrentSection;
  GetLoadFactors();
  // Filling a list and choosing its entry both raise the change signal. The flag holds the
  // handlers back until the loads and bay factors are in place.
  Loading = -1;
  System = SystemCode(design.Params[10]);
  DeadLoad = design.Params[14];
  ServiceLoad = design.Params[15];
  const float So = platform::ToSingle(platform::LeadingNumber(reports::HeaderBox(8)));
  // The check uses the load as rounded for display: a product of 1.2346 counts as 1.235. The label
  // below formats the same product with the same pattern.
  Sd = RoundedDriftLoad(DriftCoefficient, So);
  Label2[0]->setText("Drift Length  ls = " + Fmt(DriftLength, "0.##0") + " m.");
  Label2[1]->setText("Snow Load  Sd = " + Fmt(DriftCoefficient * So, "0.##0") + QString::fromUtf8(kPressure));
  Label2[2]->setText("Dead Load = " + Fmt(DeadLoad, "0.##0") + QString::fromUtf8(kPressure));
  Label2[3]->setText("Service Load = " + Fmt(ServiceLoad, "0.##0") + QString::fromUtf8(kPressure));
  Label3[1]->setText(LongitudinalSystemCaption(System));

  // Entry i of each list stands for SectionMap[i], so the lists must be filled in this order and
  // not sorted afterwards.
  SectionMap = LongitudinalSectionRows(System, design.Params[3]);
  for (QComboBox* list : Combo1)
    for (std::int16_t row : SectionMap)
      list->addItem(Q(platform::Trim(modMain::ZSections[static_cast<std::size_t>(row)].SectionName)));
  const std::string endSection = design.SectionName.Trimmed();
  // Only the heavy end bay system has a separate inner section; the others start with the same one
  // in all three bays.
  const std::string innerSection = System == SystemHeavyEndBay ? design.InnerSection.Trimmed() : endSection;
  for (int k = 0; k < 3; ++k) {
    QComboBox* list = Combo1[static_cast<std::size_t>(k)];
    // A section that is not on the list gives index -1. The bay then starts with no choice and
    // shows as failed until the user picks one.
    list->setCurrentIndex(list->findText(Q(k == 0 ? endSection : innerSection), Qt::MatchExactly));
    Text1[static_cast<std::size_t>(k)]->setText(Fmt(design.Params[1], "0.##0"));
    Text2[static_cast<std::size_t>(k)]->setText(Fmt(design.Params[2], "0.##0"));
  }
  // Entry 0 of the row is the ratio it was found by, so bay 1 takes entry 1 and bay 3 takes entry
  // 3.
  for (int k = 0; k < 3; ++k) BayFactor[static_cast<std::size_t>(k)] = bayFactors[static_cast<std::size_t>(k + 1)];
  MomentCoeff = MomentCoefficient(System);
  // The handlers were held back during loading, so the first results and the note have to be asked
  // for here.
  RecalcBays();
  CheckContinuity();
  Loading = 0;
  Combo1[0]->setFocus();
}

// Builds the panel of bay k, counted from 0, and fills slot k of each control array. The handlers
// capture the slot number by value, since they run long after this method has returned.
platform::SSPanel* frmLongitudinal::BuildBay(int k) {
  const auto i = static_cast<std::size_t>(k);
  const QString title = k == 0 ? QString("Bay 1 (End Bay)") : QString("Bay %1").arg(k + 1);
  platform::SSPanel* panel = purlins::CaptionedPanel(this, " " + title, QString("Bay%1").arg(k + 1));
  auto* grid = new QGridLayout(panel);
  // The top margin leaves room for the caption drawn by the panel.
  grid->setContentsMargins(X(120), purlins::CaptionHeight(panel), X(120), X(120));

  Combo1[i] = new QComboBox(panel);
  Combo1[i]->setObjectName(QString("Combo1(%1)").arg(k));
  Text1[i] = purlins::NewNumberBox(panel, QString("Text1(%1)").arg(k));
  Text2[i] = purlins::NewNumberBox(panel, QString("Text2(%1)").arg(k));
  lblCapacity[i] = purlins::ValueBox(panel, QString("lblCapacity(%1)").arg(k), "", "Capacity");
  lblApplied[i] = purlins::ValueBox(panel, QString("lblApplied(%1)").arg(k), "", "Applied");
  lblStatus[i] = purlins::ValueBox(panel, QString("lblStatus(%1)").arg(k), "", "Status");
  lblStatus[i]->setAlignment(Qt::AlignCenter);
  QFont bold = lblStatus[i]->font();
  bold.setBold(true);
  lblStatus[i]->setFont(bold);

  purlins::AddField(grid, 0, "Section", Combo1[i]);
  Combo1[i]->setAccessibleName(title + " section");
  purlins::AddField(grid, 1, "Span (m.)", Text1[i]);
  // The bay title tells the three span boxes apart for a screen reader, and Refused puts this name
  // in its message.
  Text1[i]->setAccessibleName(title + " span (m.)");
  purlins::AddField(grid, 2, "Centres (m.)", Text2[i]);
  Text2[i]->setAccessibleName(title + " centres (m.)");
  purlins::AddField(grid, 3, "Capacity", lblCapacity[i], "kNm");
  purlins::AddField(grid, 4, "Applied", lblApplied[i], "kNm");
  purlins::AddField(grid, 5, "Status", lblStatus[i]);

  // A new section can change both its own bay's result and the note about bays 1 and 2.
  connect(Combo1[i], &QComboBox::currentIndexChanged, this, [this] {
    if (Loading) return;
    CheckContinuity();
    RecalcBays();
  });
  // The key is passed by reference, so the value assigned here replaces the one typed.
  for (TextBox* box : {Text1[i], Text2[i]})
    connect(box, &TextBox::KeyPress, this,
            [](int& key) { key = modMain::EnterToTab(static_cast<std::int16_t>(key)); });
  // A span or spacing the purlin windows would not take is refused: a bay of
  // 0 m would pass with nothing applied.
  connect(Text1[i], &TextBox::LostFocus, this, [this, i] {
    if (Refused(Text1[i], kMinSpan, kMaxSpan, "Enter a span from 3 to 9.5 m.")) return;
    // The text is rounded first and read back by RecalcBays, so 6.1234 is both shown and worked as
    // 6.123.
    Text1[i]->setText(Fmt(NumberOf(Text1[i]), "0.##0"));
    RecalcBays();
  });
  // One spacing for the whole run.
  connect(Text2[i], &TextBox::LostFocus, this, [this, i] {
    if (Refused(Text2[i], kMinCentres, kMaxCentres, "Enter purlin centres from 0.5 to 2.5 m")) return;
    const QString text = Fmt(NumberOf(Text2[i]), "0.##0");
    // All three boxes take the new value before the bays are worked out; otherwise the bays would
    // be checked at different spacings.
    for (TextBox* box : Text2) box->setText(text);
    RecalcBays();
  });
  return panel;
}

// A decimal comma ("7,5" read as 7) or a bay outside the purlin bounds: the
// box gets back its own last value, the one the bays were worked with.
bool frmLongitudinal::Refused(TextBox* box, double lo, double hi, const char* outside) {
  // The range message is made first because the general number test takes it as an argument. It
  // also stands by itself when that test has nothing to say, so a plain out-of-range figure is
  // still refused.
  const std::string own = Within(box->text(), lo, hi) ? "" : outside;
  std::string refusal =
      platform::TypedNumberRefusal(box->text().toStdString(), box->accessibleName().toStdString(), own);
  if (refusal.empty()) refusal = own;
  if (refusal.empty()) return false;
  // The old value is back in place before the message opens, so whatever reads the box meanwhile
  // finds the figure in use.
  box->GiveBack();
  platform::MsgBox(refusal, platform::OKOnly | platform::Exclamation, windowTitle().toStdString());
  return true;
}

void frmLongitudinal::GetLoadFactors() { Factors = modMain::ReadLoadFactorSet(true); }

// Turns the list position into a ZSections row. No choice gives 0, which CheckBay treats as no
// section and RecalcBays as an undefined bay.
std::int16_t frmLongitudinal::ChosenRow(int k) const {
  const int index = Combo1[static_cast<std::size_t>(k)]->currentIndex();
  return index >= 0 && static_cast<std::size_t>(index) < SectionMap.size() ? SectionMap[static_cast<std::size_t>(index)]
                                                                          : std::int16_t{0};
}

// Works out all three bays afresh from the boxes and the stored loads, whichever control changed.
// Bays and BayDefined are left for AssignParameters to copy, so they must match what the labels
// show.
void frmLongitudinal::RecalcBays() {
  LongitudinalLoads loads;
  loads.system = System;
  loads.Sd = Sd;
  loads.dead = DeadLoad;
  loads.service = ServiceLoad;
  loads.factorRS = Factors.RedistributedSnow;
  loads.factorD = Factors.Dead;
  loads.effectiveLength = modMain::EffectiveLength;
  loads.unrestrainedFactor = modMain::UnrestrainedFactor;
  for (int k = 0; k < 3; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const std::int16_t row = ChosenRow(k);
    // Real rows start at 1, so 0 marks the bay as undefined and its moments show as a dash instead
    // of 0.
    BayDefined[i] = row > 0;
    Bays[i] = CheckBay(loads, BayFactor[i], row, NumberOf(Text1[i]), NumberOf(Text2[i]));
    lblApplied[i]->setText(BayDefined[i] ? Fmt(Bays[i].applied, "0.##0") : QString("-"));
    lblCapacity[i]->setText(BayDefined[i] ? Fmt(Bays[i].capacity, "0.##0") : QString("-"));
    // A bay without a section has nothing to pass with.
    const bool pass = BayDefined[i] && Bays[i].pass;
    lblStatus[i]->setText(pass ? "PASS" : "FAIL");
    // The palette is a copy; the colour takes effect when it is set back.
    QPalette palette = lblStatus[i]->palette();
    palette.setColor(QPalette::WindowText, pass ? QColor(0, 128, 0) : QColor(192, 0, 0));
    lblStatus[i]->setPalette(palette);
  }
}

void frmLongitudinal::CheckContinuity() {
  // Bay 3 plays no part in the note, and a bay without a section leaves it empty.
  Label3[0]->setText(ContinuityAssumed(System, ChosenRow(0), ChosenRow(1)) ? kContinuityNote : "");
}

// Copies the moments and results of the last RecalcBays, while section names and spacings are read
// from the controls. The report arrays count bays from 1, so bay k goes to k + 1.
void frmLongitudinal::AssignParameters() {
  LongitudinalReportRecord& r = LongitudinalReport;
  r.CaseIndex = DriftCaseIndex;
  r.Sd = Sd;
  r.Ls = DriftLength;
  r.Fsd = Factors.RedistributedSnow;
  r.Fdl = Factors.Dead;
  // Marks a moment that was never worked out, so the report can tell it from a true 0.
  constexpr float kNoValue = std::numeric_limits<float>::quiet_NaN();
  for (int k = 0; k < 3; ++k) {
    const auto i = static_cast<std::size_t>(k);
    platform::FixedText<10> name;
    name = BayDefined[i] ? Combo1[i]->currentText().toStdString() : std::string();
    r.BaySection[i + 1] = name.Get();
    r.BaySpacing[i + 1] = NumberOf(Text2[i]);
    r.RequiredMoment[i + 1] = BayDefined[i] ? Bays[i].applied : kNoValue;
    r.SuppliedMoment[i + 1] = BayDefined[i] ? Bays[i].capacity : kNoValue;
    // An undefined bay is reported as failed, as in the window.
    r.BayStatus[i + 1] = BayDefined[i] && Bays[i].pass ? "Pass" : "Fail";
  }
  r.Reference = platform::Trim(Text3->text().toStdString());
}

// The record and the report kind must be set before the preview opens. Without an opener nothing
// is shown, but the record stays filled.
void frmLongitudinal::Print() {
  AssignParameters();
  modMain::ReportKind = "Longitudinal";
  if (const frmMain::WindowOpener open = frmMain::PreviewOpener()) open(this);
}

}  // namespace snow
