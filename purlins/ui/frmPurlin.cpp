/*
 * Runs the Z purlin design dialog, from its boxes and lists to a project record. A change in an
 * input leads through its handler to one design run, which works out every section, fills the
 * result grid and settles the chosen section; in a heavy end bay system that choice in turn fills
 * a second grid of lighter inner-bay sections. SelectedRow, InnerRow, Design and InnerBayResults
 * carry the outcome from the run to the record, so they have to change together. The controls must
 * be built before the opening fills them, and factors and inputs must be in place before the first
 * run.
 */
#include "purlins/ui/frmPurlin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/numtext.h"
#include "platform/ui_services.h"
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

// The conversions go through UTF-8, which is why the degree sign and the superscript two can be
// written as escaped bytes in plain literals further down.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
QString F(double value, const char* pattern) { return Q(platform::FormatPattern(value, pattern)); }

}  // namespace

frmPurlin::frmPurlin(QWidget* parent) : DesignWindow(parent, modMain::kProductPurlin) {
  setObjectName("frmPurlin");
  setWindowTitle("Purlex Z Purlin Design");
  // Set before anything is built, because filling the lists and boxes raises the same signals as
  // the user does; their run requests are dropped until EndOpening.
  FormLoading = -1;
  Build();
  Open();
  PlaceOnScreen(11310, 7350);
}

// ---- Building the window ----

void frmPurlin::Build() {
  BuildSheetDetails();
  BuildInputPanel();
  // Passes the members by reference: the call creates the panel, the inset and the grid and stores
  // them here, so MSFlexGrid1 exists only from this point on.
  BuildSectionsPanel(SSPanel1[2], SSPanel3, MSFlexGrid1);
  SSPanel2 = new SSPanel(this);
  SSPanel2->setObjectName("SSPanel2");
  SSPanel2->setMinimumHeight(X(675));
  BuildButtonBar(SSPanel2, true);
  // The array indices do not follow the screen order: 1 is the sheet panel, 0 the inputs and 2 the
  // sections.
  StackPanels(SSPanel1[1], SSPanel1[0], SSPanel1[2], SSPanel2);

  // Keyboard order: sheet details, inputs top to bottom, the grids, the bar.
  QWidget* order[] = {Text2[0], Text2[1], Text2[4], cboSystem, Text1[0], Text1[1], Text1[2], Text1[3], cboSags,
                      Text1[4], Text1[5], Text1[6], Text1[7], SSCommand1[5], sscmdUDL, Frame1->Option1[0],
                      Frame1->Option1[1], Frame1->Option1[2], Frame1->Text3, MSFlexGrid2, MSFlexGrid1, SSCommand1[0],
                      SSCommand1[1], SSCommand1[2], SSCommand1[3], SSCommand1[4]};
  // Links neighbours in pairs, 26 controls giving 25 links. All of them must exist by now, so this
  // stays at the end of Build. The boxes for the two chosen sections are left out, since the grids
  // fill them.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void frmPurlin::BuildSheetDetails() {
  for (int i = 0; i < 5; ++i) {
    Text2[static_cast<std::size_t>(i)] = new TextBox(this);
    // The name must be set before BuildSheetPanel runs, as the caption label of box 3 is looked up
    // afterwards by a name formed from it.
    Text2[static_cast<std::size_t>(i)]->setObjectName(QString("Text2(%1)").arg(i));
  }
  SSPanel1[1] = BuildSheetPanel(Text2[0], Text2[1], Text2[4], Text2[2],
                                              {{"Lighter Section (Heavy End Bay System)", Text2[3]}});
  // The pointer is used at once, so the text searched for must match the name the caption label
  // carries. After the rename on the next line the same search no longer finds it.
  lblInnerSection = SSPanel1[1]->findChild<QLabel*>("Text2(3) caption");
  lblInnerSection->setObjectName("lblInnerSection");
  for (QWidget* w : {static_cast<QWidget*>(lblInnerSection), static_cast<QWidget*>(Text2[3])}) {
    // The place is reserved before hiding, so switching to and from the heavy end bay system does
    // not resize the sheet panel.
    KeepPlaceWhenHidden(w);
    w->setVisible(false);
  }
}

void frmPurlin::BuildInputPanel() {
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
  // AddField has put the list in column 1 only. It is taken out of the layout, which does not
  // delete it, and put back across columns 1 and 2, because it has no unit text; caption and buddy
  // stay as set.
  detail->removeWidget(cboSystem);
  detail->addWidget(cboSystem, 0, 1, 1, 2);
  const char* captions[4] = {"Purlin Span", "Purlin Centres", "Roof Slope", "Deflection Ratio : Span /"};
  const char* units[4] = {"m.", "m.", "deg.", ""};
  const char* tips[8] = {"Enter a span from 3 to 9.5 m.", "Enter purlin centres from 0.5 to 2.5 m",
                         "Enter roof slope (up to 25 \xC2\xB0)", "Enter the deflection ratio factor from 180 to 999",
                         "Enter the dead load", "Enter the service load", "Enter the imposed load",
                         "Enter the wind uplift"};
  for (int i = 0; i < 8; ++i) {
    // Boxes 0 to 3 are made in the design frame. Boxes 4 to 7 start on the panel, since the
    // loading frame does not exist yet, and move there below.
    Text1[static_cast<std::size_t>(i)] =
        NewNumberBox(i < 4 ? static_cast<QWidget*>(SSFrame2) : panel, QString("Text1(%1)").arg(i), Q(tips[i]));
  }
  for (int i = 0; i < 4; ++i) AddField(detail, i + 1, captions[i], Text1[static_cast<std::size_t>(i)], units[i]);
  cboSags = new QComboBox(SSFrame2);
  cboSags->setObjectName("cboSags");
  cboSags->setToolTip("Select the number of sag rods required");
  // The caption is kept because SystemClicked rewrites it when the system changes.
  lblStruts = AddField(detail, 5, "Sag Rods", cboSags);
  lblStruts->setObjectName("lblStruts");
  Check1 = new QCheckBox("Considering End Bay", SSFrame2);
  Check1->setObjectName("Check1");
  // Hidden and given no layout cell, but its state still counts: ReadInputs passes it on as
  // EndBay, and slot 18 of the record stores and restores it.
  Check1->setVisible(false);
  detail->setRowStretch(6, 1);

  // Loading (unfactored)
  SSFrame1 = new platform::SSFrame("Loading (unfactored)", panel);
  SSFrame1->setObjectName("SSFrame1");
  auto* loads = new QGridLayout(SSFrame1);
  loads->setContentsMargins(X(90), X(60), X(90), X(90));
  const char* loadCaptions[4] = {"Dead Load", "Service Load", "Imposed Load", "Wind Uplift"};
  for (int i = 0; i < 4; ++i) {
    Text1[static_cast<std::size_t>(i + 4)]->setParent(SSFrame1);
    AddField(loads, i, loadCaptions[i], Text1[static_cast<std::size_t>(i + 4)], QString::fromUtf8("kN/m \xC2\xB2"));
  }
  SSCommand1[5] = new platform::SSCommand("Snow Drift Load", SSFrame1);
  SSCommand1[5]->setObjectName("SSCommand1(5)");
  sscmdUDL = new platform::SSCommand("Wind UDL Calculator", SSFrame1);
  sscmdUDL->setObjectName("sscmdUDL(6)");
  for (platform::SSCommand* b : {SSCommand1[5], sscmdUDL}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(X(1500));
  }
  // Column 3 is the first one free beside caption, box and unit. Each button spans two of the four
  // load rows.
  loads->addWidget(SSCommand1[5], 0, 3, 2, 1);
  loads->addWidget(sscmdUDL, 2, 3, 2, 1);
  loads->setColumnMinimumWidth(3, X(1500));
  loads->setHorizontalSpacing(X(90));

  Frame1 = new SnowLoadFrame(panel);

  // Result lines and the inner bays
  auto* lines = new QGridLayout;
  lblUltLoad = ValueBox(panel, "lblUltLoad", "DL+SL+LL =", "Factored Download");
  lblWindLoad = ValueBox(panel, "lblWindLoad", "DL-WL =", "Factored Uplift");
  lblAllowableDeflection = ValueBox(panel, "lblAllowableDeflection", "", "Allowable Deflection");
  lines->addWidget(new QLabel("Factored Download", panel), 0, 0);
  lines->addWidget(lblUltLoad, 0, 1);
  lines->addWidget(new QLabel("kN", panel), 0, 2);
  lines->addWidget(new QLabel("Factored Uplift", panel), 1, 0);
  lines->addWidget(lblWindLoad, 1, 1);
  lines->addWidget(new QLabel("kN", panel), 1, 2);
  lines->addWidget(new QLabel("Allowable Deflection", panel), 2, 0);
  lines->addWidget(lblAllowableDeflection, 2, 1);
  lines->addWidget(new QLabel("mm", panel), 2, 2);
  lines->setColumnStretch(3, 1);

  SSPanel4 = CaptionedPanel(panel, " Lighter Sections (Heavy End Bay)", "SSPanel4");
  SSPanel4->SetBevel(SSPanel::BevelInset);
  MSFlexGrid2 = new MSFlexGrid(SSPanel4);
  MSFlexGrid2->setObjectName("MSFlexGrid2");
  MSFlexGrid2->setAccessibleName("Lighter Sections (Heavy End Bay)");
  auto* innerLayout = new QVBoxLayout(SSPanel4);
  innerLayout->setContentsMargins(X(60), CaptionHeight(SSPanel4), X(60), X(60));
  innerLayout->addWidget(MSFlexGrid2);
  KeepPlaceWhenHidden(SSPanel4);
  SSPanel4->setVisible(false);

  auto* right = new QVBoxLayout;
  right->addLayout(lines);
  right->addWidget(SSPanel4, 1);
  right->addStretch(0);
  auto* middle = new QVBoxLayout;
  middle->addWidget(SSFrame1);
  middle->addWidget(Frame1, 1);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(X(60), X(30), X(60), X(60));
  row->setSpacing(X(90));
  row->addWidget(SSFrame2);
  row->addLayout(middle);
  row->addLayout(right, 1);

  // The inner-bay grid
  {
    // The grid is shaped before SelChange is connected below, so no selection event from the
    // set-up can reach ChooseInner.
    MSFlexGrid::QuietChanges quiet(*MSFlexGrid2);
    MSFlexGrid2->SetCols(5);
    MSFlexGrid2->SetRows(1);
    MSFlexGrid2->SetFixedRows(1);
    MSFlexGrid2->SetFixedCols(0);
    MSFlexGrid2->SetRowHeight(0, 600);
    const int widths[5] = {900, 640, 640, 640, 640};
    const char* headings[5] = {"Section", "Weight kg/m", "U.C. +kN", "U.C. -kN", "Deflect. mm"};
    for (int c = 0; c < 5; ++c) {
      // Widths are raised by a quarter, as X does for layout lengths: 900 becomes 1125 and 640
      // becomes 800.
      MSFlexGrid2->SetColWidth(c, widths[c] * 5 / 4);
      MSFlexGrid2->SetFixedAlignment(c, Qt::AlignCenter);
      MSFlexGrid2->SetTextMatrix(0, c, headings[c]);
    }
  }
  // 3460 is the sum of the unscaled column widths, 900 + 4 x 640, so a change to the widths array
  // has to be carried over here.
  MSFlexGrid2->setMinimumWidth(X(3460) + X(330));
  // Row 0 holds the headings and is not a candidate. ChooseInner selects through SelectWholeRow,
  // which does not raise this signal, so the handler does not call itself.
  connect(MSFlexGrid2, &MSFlexGrid::SelChange, this, [this] {
    if (MSFlexGrid2->Row() >= 1) ChooseInner(MSFlexGrid2->Row());
  });

  // Numeric boxes: pattern, bounds and follow-up.
  AddNumericBox(Text1[0], {"0.##0", 3, 9.5, [this] { CalcSagBars(); }});
  AddNumericBox(Text1[1], {"0.##0", 0.5, 2.5, {}});
  // The snow check may rewrite the imposed load, so it has to come before the run. The sag rod
  // count is also set back to the one for the span, replacing a count picked by hand.
  AddNumericBox(Text1[2], {"0.#0", 0, 25, [this] {
                             CheckSnow(true);
                             CalcSagBars();
                           }});
  AddNumericBox(Text1[3], {"##0", 180, 999, {}});
  AddNumericBox(Text1[4], {"0.##0", 0, 9.99, {}});
  AddNumericBox(Text1[5], {"0.##0", 0, 9.99, {}});
  // Remembers only what the user enters. Loads that CheckSnow writes into the same box with
  // SetNumber are program writes and do not pass here, so later checks still start from the user's
  // own figure.
  AddNumericBox(Text1[6], {"0.##0", 0, 9.99, [this] { userImposed_ = Number(Text1[6]); }});
  AddNumericBox(Text1[7], {"0.##0", 0, 9.99, {}});
  AddNumericBox(Frame1->Text3, {"0.#0", kMinEavesAngle, kMaxEavesAngle, [this] { CheckSnow(true); }});
  for (QWidget* w : {static_cast<QWidget*>(cboSystem), static_cast<QWidget*>(cboSags)}) EnterMovesOn(w);

  connect(cboSystem, &QComboBox::currentIndexChanged, this, &frmPurlin::SystemClicked);
  connect(cboSags, &QComboBox::currentIndexChanged, this, &frmPurlin::SagsClicked);
  connect(Check1, &QCheckBox::toggled, this, [this] { RequestRun(); });
  connect(Frame1, &SnowLoadFrame::ShapeClicked, this, &frmPurlin::ShapeClicked);
  connect(SSCommand1[5], &platform::SSCommand::Click, this, [this] { OpenSnowDrift(); });
  connect(sscmdUDL, &platform::SSCommand::Click, this, &frmPurlin::UdlClicked);
  // The openers are looked up once, here. One installed after the window is built does not enable
  // its button.
  SSCommand1[5]->setEnabled(static_cast<bool>(SnowDriftWindowOpener()));
  sscmdUDL->setEnabled(static_cast<bool>(UdlCalculatorOpener()));
}

// ---- Opening ----

void frmPurlin::Open() {
  using namespace modMain;
  OpeningStep([this] {
    // The order is binding: the list index is compared with HeavyEndBay, Butted and
    // UnrestrainedSleeved and is stored in slot 10. A new system goes at the end, and the count of
    // 4 in the restoring step grows with it.
    cboSystem->addItems({"Sleeved", "Butted", "Heavy End Bay", "Unrestrained (Sleeved)"});
    cboSystem->setCurrentIndex(0);
    cboSags->addItems({"0", "1", "2", "3"});
    cboSags->setCurrentIndex(1);
  });
  OpeningStep([this] {
    // Must come before the step that reads the load factors, because GetLoadFactors then replaces
    // the heading of column 7 with one that shows the factor.
    SetUpResultGrid(MSFlexGrid1, SSPanel1[2], Text2[2], &ZSections,
                    {1000, 640, 1100, 650, 1100, 650, 1050, 900, 900, 900},
                    {"Section", "Weight kg/m", "Ultimate Capacity +kN", "%", "Ultimate Capacity -kN", "%",
                     "Serviceability Limit +kN", "Factored Weight", "Deflection mm", "Result"});
  });
  OpeningStep([this] {
    SelectedRow = 0;
    InnerRow = 0;
    // Entry 0 is a blank that stands for the heading row, so a grid row number is also the index
    // into InnerBayResults.
    InnerBayResults.assign(1, InnerBayCandidate{});
    Frame1->SetShape(FlatMonopitch);
    SetBoxText(Text2[4], Q(TodayText()));
    // Preferences, held to the boxes' bounds.
    SetNumber(Text1[0], Preferences[PrefPurlinSpan]);
    SetNumber(Text1[1], Preferences[PrefPurlinCentres]);
    SetNumber(Text1[4], Preferences[PrefPurlinDead]);
    SetNumber(Text1[5], Preferences[PrefPurlinService]);
    SetNumber(Text1[2], Preferences[PrefPurlinSlopeShallow]);
    // These fixed starting texts lie within their boxes' bounds, so they are written directly,
    // without the rule.
    SetBoxText(Text1[3], "180");
    SetBoxText(Text1[6], "0.600");
    SetBoxText(Text1[7], "0.000");
  });
  // Indices of the project sections start at 1. An index out of range opens the window as for a
  // new design instead of reading past the list.
  const bool editing = EditMode == 1 && EditIndex >= 1 && EditIndex <= SectionCount();
  // A copy, so the later steps read the same values whatever the opening run does to the shared
  // data.
  const SectionRecord stored = editing ? ProjectSections[static_cast<std::size_t>(EditIndex)] : SectionRecord{};
  if (editing) {
    OpeningStep([&] {
      RestoreSheetDetails(stored);
      SetBoxText(Text2[3], Q(stored.InnerSection.Trimmed()));
      const auto& p = stored.Params;
      // The slot numbers here mirror those in AssignParameters; a change on one side needs the
      // same change on the other. SetNumber runs no follow-up, so the stored sag rods and imposed
      // load are not worked out afresh.
      SetNumber(Text1[0], p[1]);
      SetNumber(Text1[1], p[2]);
      cboSystem->setCurrentIndex(StoredListIndex(p[10], 0, 4));
      SetNumber(Text1[2], p[11]);
      SetNumber(Text1[3], p[12]);
      // The span is already restored when this raises SagsClicked, so its long-span rule applies:
      // a record with 8 m and no sag rods comes back with one.
      cboSags->setCurrentIndex(StoredListIndex(p[13], 0, 4));
      SetNumber(Text1[4], p[14]);
      SetNumber(Text1[5], p[15]);
      SetNumber(Text1[6], p[16]);
      SetNumber(Text1[7], p[17]);
      Check1->setChecked(platform::ToInt16(p[18]) != 0);
      // ShapeClicked returns early during the opening, so restoring the shape does not replace the
      // stored imposed load.
      Frame1->SetShape(platform::ToInt16(p[32]));
      // An angle never given is stored as 0 and comes back as an empty box.
      if (p[33] != 0) SetNumber(Frame1->Text3, p[33]);
    });
  }
  OpeningStep([this] {
    // Needed because the box was filled by the program, which skips its follow-up. It must precede
    // the CheckSnow step below, which compares with this value.
    userImposed_ = Number(Text1[6]);
    GetLoadFactors();
  });
  // Called directly, since RequestRun does nothing until EndOpening. The boxes and the factors
  // have to be ready by now.
  OpeningStep([this] { Recalculate(); });
  if (editing) {
    OpeningStep([&] {
      // The stored choice, as long as it still passes.
      ChooseStoredSection(stored.SectionName.Trimmed());
      if (cboSystem->currentIndex() != HeavyEndBay || MSFlexGrid2->Rows() <= 1) return;
      const std::string inner = stored.InnerSection.Trimmed();
      for (int j = 1; j < MSFlexGrid2->Rows(); ++j) {
        // Compared by name, as the position among the candidates may have changed since the record
        // was stored. Without a match, the first candidate stays chosen.
        if (platform::Trim(S(MSFlexGrid2->TextMatrix(j, 0))) != inner) continue;
        ChooseInner(j);
        break;
      }
    });
  }
  // With false, only the colour of the imposed load is set; the stored or default load itself
  // stays as it is.
  OpeningStep([this] { CheckSnow(false); });
  OpeningStep([this] { lblLoadFact->setVisible(LoadFactorsModified == -1); });
  EndOpening();
}

// ---- Handlers ----

void frmPurlin::SystemClicked() {
  // Only shows or hides the heavy end bay controls. Their contents follow from the run, which ends
  // in SectionChosen or NothingChosen.
  const int system = cboSystem->currentIndex();
  lblStruts->setText(system == UnrestrainedSleeved ? "Braces" : "Sag Rods");
  cboSags->setAccessibleName(lblStruts->text());
  const bool heavy = system == HeavyEndBay;
  lblInnerSection->setVisible(heavy);
  Text2[3]->setVisible(heavy);
  SSPanel4->setVisible(heavy);
  RequestRun();
}

void frmPurlin::SagsClicked() {
  // A long span always has at least one sag rod.
  if (Number(Text1[0]) >= 7.5f && cboSags->currentIndex() == 0) {
    // Changing the index raises this handler again, and that inner call requests the run;
    // returning here avoids a second request. At 7.5 m a choice of 0 becomes 1, while at 7.4 m it
    // stands.
    cboSags->setCurrentIndex(1);
    return;
  }
  RequestRun();
}

void frmPurlin::ShapeClicked() {
  if (FormLoading != 0) return;
  // The check may change the imposed load and the run is requested anyway; the batch joins
  // whatever is requested into one run when it goes out of scope.
  RunBatch batch(*this);
  CheckSnow(true);
  RequestRun();
}

// The count serves directly as the list index, since the entries "0" to "3" stand at their own
// positions. When the index does not change, no signal is raised and SagsClicked does not run.
void frmPurlin::CalcSagBars() { cboSags->setCurrentIndex(SagBarsForSpan(Number(Text1[0]))); }

// Compares the slope and the user's own imposed load, not the text now in the box, with the snow
// load for the chosen shape. With update set, a load returned by the check goes into the box, held
// to 0 to 9.99; when none is returned the box keeps its text. The colour is set in both cases, so
// a red left by an earlier check is cleared.
void frmPurlin::CheckSnow(bool update) {
  const SnowCheck check = Frame1->Check(SnowWindow::UpTo25, Number(Text1[2]), userImposed_, update);
  if (update && check.ImposedLoad) SetNumber(Text1[6], *check.ImposedLoad);
  QPalette colours = Text1[6]->palette();
  colours.setColor(QPalette::Text, check.Critical ? QColor(Qt::red) : QColor(Qt::black));
  Text1[6]->setPalette(colours);
}

void frmPurlin::UdlClicked() {
  // The calculator gets what the window holds: the entry in progress first.
  if (!CommitEntry()) return;
  UdlInputBlock in;
  in.Span = Number(Text1[0]);
  in.Centres = Number(Text1[1]);
  in.RoofSlope = Number(Text1[2]);
  in.DeflectionRatio = Number(Text1[3]);
  // Read from the entry's text, so an empty list gives 0, whereas the system goes over as its
  // index.
  in.SagRods = NumberIn(cboSags->currentText());
  in.SystemIndex = static_cast<float>(cboSystem->currentIndex());
  in.DeadLoad = Number(Text1[4]);
  in.ServiceLoad = Number(Text1[5]);
  in.ImposedLoad = Number(Text1[6]);
  in.WindUplift = Number(Text1[7]);
  OpenUdlCalculator(in, 1, Text1[7]);
}

void frmPurlin::GetLoadFactors() {
  // The base call comes first, because the heading prints the factor it has just read: a dead load
  // factor of 1.4 gives "Factored Weight (kNx1.40)".
  DesignWindow::GetLoadFactors();
  // The heading names the factor the column is worked with.
  MSFlexGrid1->SetTextMatrix(0, 7, "Factored Weight (kNx" + F(Factors.Dead, "0.00") + ")");
}

modMain::ManualPage frmPurlin::ManualPageSetting() const {
  switch (cboSystem->currentIndex()) {
    case Butted: return modMain::ButtedPage;
    case HeavyEndBay: return modMain::HeavyEndBayPage;
    case UnrestrainedSleeved: return modMain::UnrestrainedPage;
    // Covers the sleeved system and also an index of -1, when nothing is selected.
    default: return modMain::SleevedPage;
  }
}

bool frmPurlin::MayStore() {
  // The box is empty when no lighter section serves the chosen one, so a heavy end bay design
  // without an inner candidate cannot be stored.
  if (cboSystem->currentIndex() == HeavyEndBay && platform::Trim(S(Text2[3]->text())).empty()) {
    platform::MsgBox("Heavy End Bay - Please select the lighter section for the inner bay");
    return false;
  }
  return true;
}

// ---- The design run ----

PurlinInputs frmPurlin::ReadInputs() const {
  PurlinInputs in;
  in.Span = Number(Text1[0]);
  in.Centres = Number(Text1[1]);
  in.Slope = Number(Text1[2]);
  in.DeflectionRatio = Number(Text1[3]);
  in.DeadLoad = Number(Text1[4]);
  in.ServiceLoad = Number(Text1[5]);
  in.ImposedLoad = Number(Text1[6]);
  in.WindUplift = Number(Text1[7]);
  // A list without a selection reports -1; it is taken as 0, the first system and no sag rods.
  in.System = static_cast<std::int16_t>(std::max(cboSystem->currentIndex(), 0));
  in.SagRods = static_cast<std::int16_t>(std::max(cboSags->currentIndex(), 0));
  in.EndBay = Check1->isChecked();
  return in;
}

void frmPurlin::Recalculate() {
  const PurlinInputs in = ReadInputs();
  // The qualified name reaches the free function; a bare Recalculate would find this method.
  // Design has to be assigned before ApplyChoice, since the choice leads to FillInnerBayGrid,
  // which reads it.
  Design = purlins::Recalculate(in, Factors);
  OptimumRow = Design.OptimumRow;
  lblUltLoad->setText(F(Design.FactoredDownload, "0.##0"));
  lblWindLoad->setText(F(Design.FactoredUplift, "0.##0"));
  lblAllowableDeflection->setText(F(Design.AllowableDeflection, "0.#0"));
  // Gets the same inputs the run used, so the sag rod marks agree with the figures beside them.
  FillResultsGrid(in);
  WriteVerdicts();
  ApplyChoice();
  DesignRan();
}

void frmPurlin::FillResultsGrid(const PurlinInputs& in) {
  const int rows = MSFlexGrid1->Rows() - 1;
  for (int i = 1; i <= rows; ++i) {
    // Grid row, section table row and result index are the same number, with row 0 taken by the
    // headings. Columns 0 and 1 were filled at set-up and column 9 belongs to WriteVerdicts.
    const modMain::SectionResult& r = modMain::SectionResults[static_cast<std::size_t>(i)];
    // The mark is added to the finished text, so 5.25 may show as "5.250*"; the value in
    // SectionResults is untouched.
    QString uplift = ResultText(r.Values[8], "0.##0");
    if (ShowsSagRodMark(in, static_cast<std::int16_t>(i))) uplift += "*";
    SetCell(MSFlexGrid1, i, 2, ResultText(r.Values[7], "0.##0"));
    SetCell(MSFlexGrid1, i, 3, ResultText(r.Values[10], "0.#0"));
    SetCell(MSFlexGrid1, i, 4, uplift);
    SetCell(MSFlexGrid1, i, 5, ResultText(r.Values[23], "0.#0"));
    SetCell(MSFlexGrid1, i, 6, ResultText(r.Values[9], "0.##0"));
    SetCell(MSFlexGrid1, i, 7, ResultText(r.Values[11], "0.##0"));
    SetCell(MSFlexGrid1, i, 8, ResultText(r.Values[1], "0.#0"));
  }
}

void frmPurlin::SectionChosen(std::int16_t) {
  if (cboSystem->currentIndex() == HeavyEndBay) {
    // The candidates depend on the chosen section, so every new choice rebuilds them and starts
    // again from the first.
    FillInnerBayGrid();
    return;
  }
  // Outside the heavy end bay system no inner section may reach the record, so both its name and
  // its row are cleared.
  SetBoxText(Text2[3], QString());
  InnerRow = 0;
}

void frmPurlin::NothingChosen() {
  // No inner section can belong to no section.
  FillInnerBayGrid();
  // Cleared after the fill, not before it, because the fill chooses row 1 whenever it gets
  // candidates.
  SetBoxText(Text2[3], QString());
  InnerRow = 0;
}

void frmPurlin::FillInnerBayGrid() {
  const std::vector<InnerBayCandidate> candidates = InnerBayCandidates(ReadInputs(), Factors, Design, SelectedRow);
  // The blank entry goes in again ahead of the candidates: two candidates give a size of 3, which
  // is also the number of grid rows with the heading.
  InnerBayResults.assign(1, InnerBayCandidate{});
  InnerBayResults.insert(InnerBayResults.end(), candidates.begin(), candidates.end());
  {
    MSFlexGrid::QuietChanges quiet(*MSFlexGrid2);
    MSFlexGrid2->SetRows(static_cast<int>(InnerBayResults.size()));
    for (int r = 1; r < static_cast<int>(InnerBayResults.size()); ++r) {
      const InnerBayCandidate& c = InnerBayResults[static_cast<std::size_t>(r)];
      // Row points into the section table, not into this grid, so the name is fetched from
      // ZSections.
      MSFlexGrid2->SetTextMatrix(r, 0, Q(modMain::ZSections[static_cast<std::size_t>(c.Row)].SectionName));
      MSFlexGrid2->SetTextMatrix(r, 1, F(c.Weight, "0.#0"));
      MSFlexGrid2->SetTextMatrix(r, 2, ResultText(c.DownloadCapacity, "0.##0"));
      MSFlexGrid2->SetTextMatrix(r, 3, ResultText(c.UpliftCapacity, "0.##0"));
      MSFlexGrid2->SetTextMatrix(r, 4, ResultText(c.Deflection, "0.#0"));
    }
  }
  if (InnerBayResults.size() > 1) {
    MSFlexGrid2->SetVisible(true);
    // Called once the quiet block has ended and all rows are in place. The first candidate becomes
    // the default; an earlier pick by the user is not carried over.
    ChooseInner(1);
    return;
  }
  // No lighter section serves: none may stay chosen.
  MSFlexGrid2->SetVisible(false);
  SetBoxText(Text2[3], QString());
  InnerRow = 0;
}

void frmPurlin::ChooseInner(int row) {
  // Refuses the heading row and rows beyond the current candidates, so InnerRow stays a usable
  // index. Choosing an inner section starts no design run, as the main results do not depend on
  // it.
  if (row < 1 || row >= MSFlexGrid2->Rows()) return;
  SetBoxText(Text2[3], MSFlexGrid2->TextMatrix(row, 0));
  InnerRow = static_cast<std::int16_t>(row);
  SelectWholeRow(MSFlexGrid2, row);
}

// ---- The record ----

void frmPurlin::AssignParameters() {
  using modMain::SectionResults;
  // NewRecord fills slots 1 to 9 and clears the rest; a slot not written below therefore stays 0.
  modMain::SectionRecord r = NewRecord(Number(Text1[0]), Number(Text1[1]));
  r.InnerSection = platform::Trim(S(Text2[3]->text()));
  const modMain::SectionResult none;
  // With no chosen section the reference binds to the blank result, so the result slots get its
  // default values instead of a read outside the table.
  const modMain::SectionResult& res = SelectedRow > 0 && static_cast<std::size_t>(SelectedRow) < SectionResults.size()
                                          ? SectionResults[static_cast<std::size_t>(SelectedRow)]
                                          : none;
  auto& p = r.Params;
  p[10] = static_cast<float>(cboSystem->currentIndex());
  p[11] = Number(Text1[2]);
  p[12] = Number(Text1[3]);
  p[13] = static_cast<float>(cboSags->currentIndex());
  p[14] = Number(Text1[4]);
  p[15] = Number(Text1[5]);
  p[16] = Number(Text1[6]);
  p[17] = Number(Text1[7]);
  p[18] = Check1->isChecked() ? 1.0f : 0.0f;
  // True is stored as -1 here but as 1 in slot 18, so a reader should test for non-zero, as Open
  // does with slot 18.
  p[19] = res.Pass != 0 ? -1.0f : 0.0f;
  p[20] = Design.FactoredDownload;
  p[21] = Design.FactoredUplift;
  p[22] = Design.UnfactoredLoad;
  // Slots 23 to 27 take values 7 to 11 in order. Value 23 goes to slot 34, because 28 to 31 hold
  // the inner bay and 32 and 33 the snow inputs.
  p[23] = res.Values[7];
  p[24] = res.Values[8];
  p[25] = res.Values[9];
  p[26] = res.Values[10];
  p[27] = res.Values[11];
  p[34] = res.Values[23];
  // InnerRow counts from 1 and 0 means none. Without a valid inner row, or in another system,
  // slots 28 to 31 stay cleared.
  if (cboSystem->currentIndex() == HeavyEndBay && InnerRow >= 1 && static_cast<std::size_t>(InnerRow) < InnerBayResults.size()) {
    const InnerBayCandidate& inner = InnerBayResults[static_cast<std::size_t>(InnerRow)];
    p[28] = inner.DownloadCapacity;
    p[29] = inner.UpliftCapacity;
    p[30] = inner.ServiceLimit;
    p[31] = inner.Percent;
  }
  p[32] = static_cast<float>(Frame1->Shape());
  p[33] = Number(Frame1->Text3);
  // The shared record is replaced in one go at the end, so it never holds a half-filled design.
  modMain::CurrentSection = r;
}

}  // namespace purlins
