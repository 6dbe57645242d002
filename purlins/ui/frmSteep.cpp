#include "purlins/ui/frmSteep.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/numtext.h"
#include "purlins/purlincalc.h"
#include "purlins/ui/snowdriftopener.h"
#include "purlins/ui/snowloadframe.h"
#include "purlins/ui/udlhandover.h"
#include "purlins/ui/udlopener.h"
#include "shell/designresults.h"
#include "shell/modMain.h"
#include "shell/project.h"

namespace purlins {

using platform::MSFlexGrid;
using platform::SSPanel;
using platform::TextBox;

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString F(double value, const char* pattern) { return Q(platform::FormatPattern(value, pattern)); }
}  // namespace

frmSteep::frmSteep(QWidget* parent) : DesignWindow(parent, modMain::kProductSteep) {
  setObjectName("frmSteep");
  setWindowTitle("Purlex Z Purlin Design (Steep Roof)");
  FormLoading = -1;
  Build();
  Open();
  PlaceOnScreen(11880, 7770);
}

// ---- Building the window ----

void frmSteep::Build() {
  BuildSheetDetails();
  BuildInputPanel();
  BuildSectionsPanel(SSPanel1[2], SSPanel3, MSFlexGrid1);
  SSPanel2 = new SSPanel(this);
  SSPanel2->setObjectName("SSPanel2");
  SSPanel2->setMinimumHeight(X(675));
  BuildButtonBar(SSPanel2, true);
  StackPanels(SSPanel1[1], SSPanel1[0], SSPanel1[2], SSPanel2);

  QWidget* order[] = {Text2[0], Text2[1], Text2[3], cboSystem, Text1[0], Text1[1], Text1[2], Text1[3], Check1,
                      cboSags, Text1[4], cboSP[0], Text1[5], cboSP[1], Text1[6], cboSP[2], Text1[7], Text1[8],
                      SSCommand1[5], sscmdUDL, Frame1->Option1[0], Frame1->Option1[1], Frame1->Option1[2],
                      Frame1->Text3, MSFlexGrid1, SSCommand1[0], SSCommand1[1], SSCommand1[2], SSCommand1[3],
                      SSCommand1[4]};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void frmSteep::BuildSheetDetails() {
  for (int i = 0; i < 4; ++i) {
    Text2[static_cast<std::size_t>(i)] = new TextBox(this);
    Text2[static_cast<std::size_t>(i)]->setObjectName(QString("Text2(%1)").arg(i));
  }
  SSPanel1[1] = BuildSheetPanel(Text2[0], Text2[1], Text2[3], Text2[2]);
}

void frmSteep::BuildInputPanel() {
  SSPanel* panel = new SSPanel(this);
  panel->setObjectName("SSPanel1(0)");
  SSPanel1[0] = panel;

  // Design Detail
  SSFrame2 = new platform::SSFrame("Design Detail", panel);
  SSFrame2->setObjectName("SSFrame2");
  auto* detail = new QGridLayout(SSFrame2);
  detail->setContentsMargins(X(90), X(60), X(90), X(90));
  cboSystem = new QComboBox(SSFrame2);
  cboSystem->setObjectName("cboSystem");
  cboSystem->setToolTip("Select a purlin system");
  AddField(detail, 0, "System", cboSystem);
  detail->removeWidget(cboSystem);
  detail->addWidget(cboSystem, 0, 1, 1, 2);
  const char* captions[4] = {"Purlin Span", "Purlin Centres", "Roof Slope", "Deflection Ratio : Span /"};
  const char* units[4] = {"m.", "m.", "deg.", ""};
  const char* tips[9] = {"Enter a span from 3 to 9.5 m.",
                         "Enter purlin centres from 0.5 to 2.5 m",
                         "Enter roof slope (25 \xC2\xB0 to 75 \xC2\xB0)",
                         "Enter the deflection ratio factor from 180 to 999",
                         "Enter the dead load",
                         "Enter the service load",
                         "Enter the imposed load",
                         "Enter the wind uplift",
                         ""};
  for (int i = 0; i < 4; ++i) {
    Text1[static_cast<std::size_t>(i)] = NewNumberBox(SSFrame2, QString("Text1(%1)").arg(i), Q(tips[i]));
    AddField(detail, i + 1, captions[i], Text1[static_cast<std::size_t>(i)], units[i]);
  }
  Check1 = new QCheckBox("Tiled Roof", SSFrame2);
  Check1->setObjectName("Check1");
  detail->addWidget(Check1, 5, 1, 1, 2);
  cboSags = new QComboBox(SSFrame2);
  cboSags->setObjectName("cboSags");
  cboSags->setToolTip("Select the number of sag rods required");
  AddField(detail, 6, "Sag Rods", cboSags);
  lblAllowableDeflection = ValueBox(SSFrame2, "lblAllowableDeflection", "", "Allowable Deflection");
  lblAllowableDeflection->setMinimumWidth(0);
  detail->addWidget(new QLabel("Allowable Deflection", SSFrame2), 7, 0);
  detail->addWidget(lblAllowableDeflection, 7, 1);
  detail->addWidget(new QLabel("mm", SSFrame2), 7, 2);
  Label6 = new QLabel(SSFrame2);
  Label6->setObjectName("Label6");
  Label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  detail->addWidget(Label6, 8, 1);
  detail->setRowStretch(9, 1);

  // Loading (unfactored)
  SSFrame1 = new platform::SSFrame("Loading (unfactored)", panel);
  SSFrame1->setObjectName("SSFrame1");
  auto* loads = new QGridLayout(SSFrame1);
  loads->setContentsMargins(X(90), X(60), X(90), X(90));
  const char* loadCaptions[5] = {"Dead Load", "Service Load", "Imposed Load", "Wind Uplift", "Wind Pressure"};
  const QString unit = QString::fromUtf8("kN/m \xC2\xB2");
  for (int i = 0; i < 5; ++i) {
    const auto k = static_cast<std::size_t>(i + 4);
    Text1[k] = NewNumberBox(SSFrame1, QString("Text1(%1)").arg(i + 4), Q(tips[i + 4]));
    AddField(loads, i, loadCaptions[i], Text1[k], unit);
    if (i < 3) {
      cboSP[static_cast<std::size_t>(i)] = new QComboBox(SSFrame1);
      cboSP[static_cast<std::size_t>(i)]->setObjectName(QString("cboSP(%1)").arg(i));
      cboSP[static_cast<std::size_t>(i)]->setAccessibleName(QString(loadCaptions[i]) + " on plan or slope");
      loads->addWidget(cboSP[static_cast<std::size_t>(i)], i, 3);
    }
  }
  SSCommand1[5] = new platform::SSCommand("Snow Drift Load", SSFrame1);
  SSCommand1[5]->setObjectName("SSCommand1(5)");
  sscmdUDL = new platform::SSCommand("Wind UDL Calculator", SSFrame1);
  sscmdUDL->setObjectName("sscmdUDL(6)");
  auto* buttons = new QHBoxLayout;
  for (platform::SSCommand* b : {SSCommand1[5], sscmdUDL}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  loads->addLayout(buttons, 5, 0, 1, 4);

  Frame1 = new SnowLoadFrame(panel);

  // The load-case lines of the chosen section
  SSFrame3 = new platform::SSFrame("Steep Slope Analysis (using loads normal to roof slope)", panel);
  SSFrame3->setObjectName("SSFrame3");
  auto* cases = new QGridLayout(SSFrame3);
  cases->setContentsMargins(X(90), X(60), X(90), X(90));
  cases->setVerticalSpacing(X(30));
  for (int c = 0; c < 3; ++c) {
    auto* caption = new QLabel(QString("Case %1").arg(c + 1), SSFrame3);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    cases->addWidget(caption, c * 3, 0, 1, 2);
    for (int axis = 0; axis < 2; ++axis) {
      const auto k = static_cast<std::size_t>(c + 3 * axis);
      lblCase[k] = new QLabel(SSFrame3);
      lblCase[k]->setObjectName(QString("lblCase(%1)").arg(k));
      Label5[k] = ValueBox(SSFrame3, QString("Label5(%1)").arg(k), "", QString("Case %1").arg(c + 1));
      cases->addWidget(lblCase[k], c * 3 + 1 + axis, 0);
      cases->addWidget(Label5[k], c * 3 + 1 + axis, 1);
    }
  }
  cases->setRowStretch(9, 1);
  KeepPlaceWhenHidden(SSFrame3);

  auto* middle = new QVBoxLayout;
  middle->addWidget(SSFrame1);
  middle->addWidget(Frame1, 1);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(X(60), X(30), X(60), X(60));
  row->setSpacing(X(90));
  row->addWidget(SSFrame2);
  row->addLayout(middle);
  row->addWidget(SSFrame3, 1);

  // Numeric boxes: pattern, bounds and follow-up.
  AddNumericBox(Text1[0], {"0.##0", 3, 9.5, [this] { CalcSagBars(); }});
  AddNumericBox(Text1[1], {"0.##0", 0.5, 2.5, {}});
  AddNumericBox(Text1[2], {"0.#0", 25, 75, [this] {
                             CheckSnow(true);
                             CalcSagBars();
                           }});
  AddNumericBox(Text1[3], {"##0", 180, 999, {}});
  AddNumericBox(Text1[4], {"0.##0", 0, 9.99, {}});
  AddNumericBox(Text1[5], {"0.##0", 0, 9.99, {}});
  AddNumericBox(Text1[6], {"0.##0", 0, 9.99, [this] { userImposed_ = Number(Text1[6]); }});
  // At most one of the two wind loads is above 0.
  AddNumericBox(Text1[7], {"0.##0", 0, 9.99, [this] {
                             if (Number(Text1[7]) > 0) SetBoxText(Text1[8], "0.000");
                           }});
  AddNumericBox(Text1[8], {"0.##0", 0, 9.99, [this] {
                             if (Number(Text1[8]) > 0) SetBoxText(Text1[7], "0.000");
                           }});
  AddNumericBox(Frame1->Text3, {"0.#0", kMinEavesAngle, kMaxEavesAngle, [this] { CheckSnow(true); }});
  for (QWidget* w : {static_cast<QWidget*>(cboSystem), static_cast<QWidget*>(cboSags),
                     static_cast<QWidget*>(cboSP[0]), static_cast<QWidget*>(cboSP[1]), static_cast<QWidget*>(cboSP[2]),
                     static_cast<QWidget*>(Check1)})
    EnterMovesOn(w);

  connect(cboSystem, &QComboBox::currentIndexChanged, this, [this] { RequestRun(); });
  connect(cboSags, &QComboBox::currentIndexChanged, this, [this] { RequestRun(); });
  for (QComboBox* basis : cboSP) connect(basis, &QComboBox::currentIndexChanged, this, [this] { RequestRun(); });
  connect(Check1, &QCheckBox::toggled, this, [this](bool tiled) {
    // A tiled roof is held to span / 300.
    RunBatch batch(*this);
    SetBoxText(Text1[3], tiled ? "300" : "180");
    RequestRun();
  });
  connect(Frame1, &SnowLoadFrame::ShapeClicked, this, &frmSteep::ShapeClicked);
  connect(SSCommand1[5], &platform::SSCommand::Click, this, [this] { OpenSnowDrift(); });
  connect(sscmdUDL, &platform::SSCommand::Click, this, &frmSteep::UdlClicked);
  SSCommand1[5]->setEnabled(static_cast<bool>(SnowDriftWindowOpener()));
  sscmdUDL->setEnabled(static_cast<bool>(UdlCalculatorOpener()));
}

// ---- Opening ----

void frmSteep::Open() {
  using namespace modMain;
  OpeningStep([this] {
    cboSystem->addItems({"Sleeved", "Butted"});
    cboSystem->setCurrentIndex(0);
    cboSags->addItems({"1", "2"});
    cboSags->setCurrentIndex(0);
    for (int i = 0; i < 3; ++i) {
      QComboBox* basis = cboSP[static_cast<std::size_t>(i)];
      basis->clear();
      basis->addItems({"Plan", "Slope"});
      basis->setCurrentIndex(i == 2 ? 0 : 1);
    }
  });
  OpeningStep([this] {
    SetUpResultGrid(MSFlexGrid1, SSPanel1[2], Text2[2], &ZSections, {1000, 640, 1200, 1200, 1200, 1200, 900},
                    {"Section", "Weight kg/m", "Case 1 (FMxx/Mcxx + FMyy/Mcyy)", "Case 2 (FMxx/Mcxx + FMyy/Mcyy)",
                     "Case 3 (FMxx/Mcxx + FMyy/Mcyy)", "Actual Deflection", "Result"});
  });
  OpeningStep([this] {
    SelectedRow = 0;
    SetBoxText(Text2[3], Q(TodayText()));
    // Preferences, held to the boxes' bounds.
    SetNumber(Text1[0], Preferences[PrefPurlinSpan]);
    SetNumber(Text1[1], Preferences[PrefPurlinCentres]);
    SetNumber(Text1[4], Preferences[PrefPurlinDead]);
    SetNumber(Text1[5], Preferences[PrefPurlinService]);
    SetNumber(Text1[2], Preferences[PrefPurlinSlopeSteep]);
    SetBoxText(Text1[3], "180");
    SetBoxText(Text1[6], "0.600");
    SetBoxText(Text1[7], "0.000");
    SetBoxText(Text1[8], "0.000");
  });
  const bool editing = EditMode == 1 && EditIndex >= 1 && EditIndex <= SectionCount();
  const SectionRecord stored = editing ? ProjectSections[static_cast<std::size_t>(EditIndex)] : SectionRecord{};
  if (editing) {
    OpeningStep([&] {
      RestoreSheetDetails(stored);
      const auto& p = stored.Params;
      SetNumber(Text1[0], p[1]);
      SetNumber(Text1[1], p[2]);
      cboSystem->setCurrentIndex(StoredListIndex(p[10], 0, 2));
      // Before the ratio: the tick's own ratio gives way to the stored one.
      Check1->setChecked(platform::ToInt16(p[33]) != 0);
      SetNumber(Text1[2], p[11]);
      SetNumber(Text1[3], p[12]);
      cboSags->setCurrentIndex(StoredListIndex(p[13], -1, 2));
      SetNumber(Text1[4], p[14]);
      SetNumber(Text1[5], p[15]);
      SetNumber(Text1[6], p[16]);
      SetNumber(Text1[7], p[17]);
      SetNumber(Text1[8], p[18]);
      Frame1->SetShape(platform::ToInt16(p[38]));
      // An angle never given is stored as 0 and comes back as an empty box.
      if (p[39] != 0) SetNumber(Frame1->Text3, p[39]);
      for (int i = 0; i < 3; ++i)
        cboSP[static_cast<std::size_t>(i)]->setCurrentIndex(StoredListIndex(p[static_cast<std::size_t>(41 + i)], 0, 2));
    });
  }
  OpeningStep([this] {
    userImposed_ = Number(Text1[6]);
    GetLoadFactors();
  });
  OpeningStep([this] { Recalculate(); });
  if (editing) {
    // The stored choice, as long as it still passes.
    OpeningStep([&] { ChooseStoredSection(stored.SectionName.Trimmed()); });
  }
  OpeningStep([this] { CheckSnow(false); });
  OpeningStep([this] { lblLoadFact->setVisible(LoadFactorsModified == -1); });
  EndOpening();
}

// ---- Handlers ----

void frmSteep::ShapeClicked() {
  if (FormLoading != 0) return;
  RunBatch batch(*this);
  CheckSnow(true);
  RequestRun();
}

void frmSteep::CalcSagBars() { cboSags->setCurrentIndex(steep::SagBarsForSpan(Number(Text1[0])) - 1); }

void frmSteep::CheckSnow(bool update) {
  const SnowCheck check = Frame1->Check(SnowWindow::Steep, Number(Text1[2]), userImposed_, update);
  if (update && check.ImposedLoad) SetNumber(Text1[6], *check.ImposedLoad);
  QPalette colours = Text1[6]->palette();
  colours.setColor(QPalette::Text, check.Critical ? QColor(Qt::red) : QColor(Qt::black));
  Text1[6]->setPalette(colours);
}

void frmSteep::UdlClicked() {
  // The calculator gets what the window holds: the entry in progress first.
  if (!CommitEntry()) return;
  UdlInputBlock in;
  in.Span = Number(Text1[0]);
  in.Centres = Number(Text1[1]);
  in.RoofSlope = Number(Text1[2]);
  in.DeflectionRatio = Number(Text1[3]);
  in.SagRods = NumberIn(cboSags->currentText());
  in.SystemIndex = static_cast<float>(cboSystem->currentIndex());
  in.DeadLoad = Number(Text1[4]);
  in.ServiceLoad = Number(Text1[5]);
  in.ImposedLoad = Number(Text1[6]);
  in.WindUplift = Number(Text1[7]);
  OpenUdlCalculator(in, 1, Text1[7]);
}

modMain::ManualPage frmSteep::ManualPageSetting() const {
  return cboSystem->currentIndex() == 1 ? modMain::ButtedPage : modMain::SleevedPage;
}

// ---- The design run ----

steep::SteepInputs frmSteep::ReadInputs() const {
  steep::SteepInputs in;
  in.System = static_cast<std::int16_t>(std::max(cboSystem->currentIndex(), 0));
  in.Span = Number(Text1[0]);
  in.Centres = Number(Text1[1]);
  in.RoofSlope = Number(Text1[2]);
  in.SagRods = static_cast<std::int16_t>(std::max(cboSags->currentIndex(), 0) + 1);
  in.DeflectionRatio = Number(Text1[3]);
  in.DeadLoad = Number(Text1[4]);
  in.ServiceLoad = Number(Text1[5]);
  in.ImposedLoad = Number(Text1[6]);
  in.WindUplift = Number(Text1[7]);
  in.WindPressure = Number(Text1[8]);
  in.DeadBasis = static_cast<std::int16_t>(std::max(cboSP[0]->currentIndex(), 0));
  in.ServiceBasis = static_cast<std::int16_t>(std::max(cboSP[1]->currentIndex(), 0));
  in.ImposedBasis = static_cast<std::int16_t>(std::max(cboSP[2]->currentIndex(), 0));
  return in;
}

void frmSteep::Recalculate() {
  const steep::SteepInputs in = ReadInputs();
  steep::Recalculate(in, Factors, Design);
  OptimumRow = Design.OptimumRow;
  Label6->setText(QString::number(static_cast<double>(Design.FactoredImposedNormal), 'g', 7));
  lblAllowableDeflection->setText(F(Design.AllowableDeflection, "0.#0"));
  FillResultsGrid(in);
  WriteVerdicts();
  ApplyChoice();
  DesignRan();
}

void frmSteep::FillResultsGrid(const steep::SteepInputs& in) {
  const int rows = MSFlexGrid1->Rows() - 1;
  for (int i = 1; i <= rows; ++i) {
    const modMain::SectionResult& r = modMain::SectionResults[static_cast<std::size_t>(i)];
    const float u2 = r.Values[19];
    SetCell(MSFlexGrid1, i, 2, ResultText(r.Values[18], "0.###0"));
    SetCell(MSFlexGrid1, i, 3, u2 >= 0 && in.WindUplift > 0 ? ResultText(u2, "0.###0") : QStringLiteral("-"));
    SetCell(MSFlexGrid1, i, 4, ResultText(r.Values[20], "0.###0"));
    SetCell(MSFlexGrid1, i, 5, ResultText(r.Values[1], "0.#0"));
  }
}

void frmSteep::SectionChosen(std::int16_t row) {
  SSFrame3->setVisible(true);
  DisplayCases(row);
}

void frmSteep::NothingChosen() { SSFrame3->setVisible(false); }

void frmSteep::DisplayCases(std::int16_t row) {
  const auto lines = steep::LoadCaseLines(Design, Factors, Number(Text1[8]), row);
  for (std::size_t k = 0; k < 6; ++k) {
    lblCase[k]->setText(Q(lines[k].Caption));
    Label5[k]->setText(ResultText(lines[k].Moment, "0.##0"));
  }
}

// ---- The record ----

void frmSteep::AssignParameters() {
  using modMain::SectionResults;
  modMain::SectionRecord r = NewRecord(Number(Text1[0]), Number(Text1[1]));
  const modMain::SectionResult none;
  const bool chosen = SelectedRow > 0 && static_cast<std::size_t>(SelectedRow) < SectionResults.size();
  const modMain::SectionResult& res = chosen ? SectionResults[static_cast<std::size_t>(SelectedRow)] : none;
  const modMain::SectionProps noSection;
  const modMain::SectionProps& section =
      SelectedRow > 0 && static_cast<std::size_t>(SelectedRow) < modMain::ZSections.size()
          ? modMain::ZSections[static_cast<std::size_t>(SelectedRow)]
          : noSection;
  auto& p = r.Params;
  p[10] = static_cast<float>(cboSystem->currentIndex());
  p[11] = Number(Text1[2]);
  p[12] = Number(Text1[3]);
  p[13] = static_cast<float>(cboSags->currentIndex() + 1);
  p[14] = Number(Text1[4]);
  p[15] = Number(Text1[5]);
  p[16] = Number(Text1[6]);
  p[17] = Number(Text1[7]);
  p[18] = Number(Text1[8]);
  p[19] = res.Pass != 0 ? -1.0f : 0.0f;
  p[20] = Design.FactoredDownload;
  p[21] = Number(Text1[8]) > 0 ? Design.FactoredPressure : Design.FactoredUplift;
  p[22] = Design.UnfactoredLoad;
  for (int k = 0; k < 9; ++k) p[static_cast<std::size_t>(23 + k)] = res.Values[static_cast<std::size_t>(12 + k)];
  p[32] = res.Values[1];
  p[33] = Check1->isChecked() ? 1.0f : 0.0f;
  p[34] = Design.MajorMomentCoeff;
  p[35] = Design.MinorMomentCoeff;
  p[36] = res.Values[5];
  p[37] = section.Mcyy;
  p[38] = static_cast<float>(Frame1->Shape());
  p[39] = Number(Frame1->Text3);
  p[40] = section.Mcxx;
  for (int i = 0; i < 3; ++i) p[static_cast<std::size_t>(41 + i)] = static_cast<float>(cboSP[static_cast<std::size_t>(i)]->currentIndex());
  modMain::CurrentSection = r;
}

}  // namespace purlins
