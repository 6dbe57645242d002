#include "members/ui/frmSideRail.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/buttonpress.h"
#include "platform/numtext.h"
#include "platform/ui_services.h"
#include "purlins/udlcalc.h"
#include "purlins/ui/udlhandover.h"
#include "purlins/ui/udlopener.h"
#include "shell/designresults.h"
#include "shell/modMain.h"
#include "shell/project.h"
#include "shell/settings.h"

namespace members {

using platform::MSFlexGrid;
using platform::SSPanel;
using platform::TextBox;
using purlins::AddField;
using purlins::X;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
QString F(double value, const char* pattern) { return Q(platform::FormatPattern(value, pattern)); }

const QString kAreaUnit = QString::fromUtf8("kN/m \xC2\xB2");

// Pairs of sag bars that a span needs, less one (the list index).
int SagIndexForSpan(float span) {
  if (span < 6.5f) return 0;
  if (span <= 8.0f) return 1;
  return 2;
}

}  // namespace

frmSideRail::frmSideRail(QWidget* parent) : DesignWindow(parent, modMain::kProductSideRail) {
  setObjectName("frmSideRail");
  setWindowTitle("Purlex Side Rail Design");
  setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
  QPalette background = palette();
  background.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
  setPalette(background);
  SetErrorTitle("Side Rails");
  FormLoading = -1;
  Build();
  Open();
  PlaceOnScreen(7995, 7710);
}

// ---- Building the window ----

void frmSideRail::Build() {
  for (int i = 0; i < 4; ++i) {
    Text2[static_cast<std::size_t>(i)] = new TextBox(this);
    Text2[static_cast<std::size_t>(i)]->setObjectName(QString("Text2(%1)").arg(i));
  }
  SSPanel1[1] = BuildSheetPanel(Text2[0], Text2[1], Text2[3], Text2[2]);
  BuildInputPanel();
  BuildSectionsPanel(SSPanel1[2], SSPanel3, MSFlexGrid1);
  SSPanel2 = new SSPanel(this);
  SSPanel2->setObjectName("SSPanel2");
  SSPanel2->setMinimumHeight(X(675));
  BuildButtonBar(SSPanel2, false);
  StackPanels(SSPanel1[1], SSPanel1[0], SSPanel1[2], SSPanel2);

  // Keyboard order: sheet details, the left column, the right column, the
  // grid, the bar.
  QWidget* order[] = {Text2[0],          Text2[1],          Text2[3],          cboCladding,   cboSectionType,
                      cboSystem,         Text1[0],          Text1[1],          Text1[2],      Text1[3],
                      cboDeflection,     cboSags,           Text1[4],          optPointLoads[0], optPointLoads[1],
                      optPointLoads[2],  sscmdUDL,          MSFlexGrid1,       SSCommand1[0], SSCommand1[1],
                      SSCommand1[2],     SSCommand1[3]};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void frmSideRail::BuildInputPanel() {
  SSPanel* panel = purlins::CaptionedPanel(this, " Dimensional Data", "SSPanel1(0)");
  SSPanel1[0] = panel;

  // Left column.
  auto* left = new QGridLayout;
  left->setHorizontalSpacing(X(75));
  left->setVerticalSpacing(X(45));
  auto list = [panel](const char* name, const char* tip) {
    auto* box = new QComboBox(panel);
    box->setObjectName(name);
    box->setToolTip(tip);
    box->setMinimumWidth(X(1395));
    return box;
  };
  cboCladding = list("cboCladding", "Select a cladding style");
  cboSectionType = list("cboSectionType", "Select a section type");
  cboSystem = list("cboSystem", "Select a side rail system");
  AddField(left, 0, "Cladding", cboCladding);
  AddField(left, 1, "Section Type", cboSectionType);
  AddField(left, 2, "System", cboSystem);
  const char* captions[4] = {"Side Rail Span", "Rail Centres", "Wind Pressure Load", "Wind Suction Load"};
  const char* tips[5] = {"Enter the span (from 3 to 10 m.)", "Enter the centres (0.50 - 2.50 m.)",
                         "Enter the unfactored wind pressure ", "Enter the unfactored wind suction",
                         "Enter the unfactored cladding self-weight"};
  const QString units[4] = {"m.", "m.", kAreaUnit + " (unfactored)", kAreaUnit + " (unfactored)"};
  for (int i = 0; i < 5; ++i)
    Text1[static_cast<std::size_t>(i)] = purlins::NewNumberBox(panel, QString("Text1(%1)").arg(i), tips[i]);
  for (int i = 0; i < 4; ++i) AddField(left, i + 3, captions[i], Text1[static_cast<std::size_t>(i)], units[i]);
  cboDeflection = new QComboBox(panel);
  cboDeflection->setObjectName("cboDeflection");
  cboDeflection->setEditable(true);
  cboDeflection->setInsertPolicy(QComboBox::NoInsert);
  cboDeflection->setToolTip("Select or enter a ratio factor if desired");
  cboDeflection->setFixedWidth(X(855));
  lblDeflectionLimit = purlins::ValueBox(panel, "lblDeflectionLimit", "", "Deflection Limit");
  lblDeflectionLimit->setAlignment(Qt::AlignCenter);
  lblDeflectionLimit->setMinimumWidth(X(645));
  auto* ratioLine = new QHBoxLayout;
  ratioLine->setSpacing(X(60));
  ratioLine->addWidget(new QLabel("=", panel));
  ratioLine->addWidget(lblDeflectionLimit);
  ratioLine->addWidget(new QLabel("mm.", panel));
  ratioLine->addStretch();
  AddField(left, 7, "Deflection Ratio : Span /", cboDeflection);
  left->addLayout(ratioLine, 7, 2);
  for (int r = 0; r < 8; ++r) left->itemAtPosition(r, 0)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  left->setRowStretch(8, 1);

  // Right column.
  auto* right = new QGridLayout;
  right->setHorizontalSpacing(X(75));
  right->setVerticalSpacing(X(45));
  cboSags = new QComboBox(panel);
  cboSags->setObjectName("cboSags");
  cboSags->setToolTip("Select the number of sag bars required");
  lblSags = AddField(right, 0, "Anti-sag Requirements", cboSags);
  lblSags->setObjectName("lblSags");
  right->removeWidget(cboSags);
  right->addWidget(cboSags, 0, 1, 1, 2);
  lblCladdingSW[0] = AddField(right, 1, "Cladding S/Weight", Text1[4], kAreaUnit);
  lblCladdingSW[0]->setObjectName("lblCladdingSW(0)");
  lblCladdingSW[1] = qobject_cast<QLabel*>(right->itemAtPosition(1, 2)->widget());
  lblCladdingSW[1]->setObjectName("lblCladdingSW(1)");

  fraPointLoads = new platform::SSFrame("Point loads (equal separation)", panel);
  fraPointLoads->setObjectName("fraPointLoads");
  auto* options = new QHBoxLayout(fraPointLoads);
  for (int i = 0; i < 3; ++i) {
    auto* o = new platform::SSOption(QString::number(i + 1), fraPointLoads);
    o->setObjectName(QString("optPointLoads(%1)").arg(i));
    o->setAccessibleName(QString("Point loads: %1").arg(i + 1));
    options->addWidget(o);
    optPointLoads[static_cast<std::size_t>(i)] = o;
  }
  optPointLoads[0]->setChecked(true);
  right->addWidget(fraPointLoads, 2, 0, 1, 3);

  sscmdUDL = new platform::SSCommand("Wind UDL Calculator", panel);
  sscmdUDL->setObjectName("sscmdUDL(6)");
  sscmdUDL->setToolTip("Wind UDL Calculator");
  sscmdUDL->setAutoDefault(false);
  sscmdUDL->setMinimumWidth(X(1500));
  right->addWidget(sscmdUDL, 3, 0, 1, 3, Qt::AlignLeft);

  lblLoad[0] = new QLabel("Ultimate Wind Pressure", panel);
  lblLoad[1] = new QLabel("Ultimate Wind Suction", panel);
  lblLoad[2] = new QLabel("kN", panel);
  lblLoad[3] = new QLabel("kN", panel);
  for (int i = 0; i < 4; ++i) lblLoad[static_cast<std::size_t>(i)]->setObjectName(QString("lblLoad(%1)").arg(i));
  lblFWP = purlins::ValueBox(panel, "lblFWP", "", "Ultimate Wind Pressure");
  lblFWS = purlins::ValueBox(panel, "lblFWS", "", "Ultimate Wind Suction");
  lblDTA[1] = new QLabel("Diagonal Tie Angle", panel);
  lblDTA[1]->setObjectName("lblDTA(1)");
  lblDTA[0] = purlins::ValueBox(panel, "lblDTA(0)", "", "Diagonal Tie Angle");
  lblDTA[0]->setAlignment(Qt::AlignCenter);
  right->addWidget(lblLoad[0], 4, 0, Qt::AlignRight);
  right->addWidget(lblFWP, 4, 1);
  right->addWidget(lblLoad[2], 4, 2);
  right->addWidget(lblLoad[1], 5, 0, Qt::AlignRight);
  right->addWidget(lblFWS, 5, 1);
  right->addWidget(lblLoad[3], 5, 2);
  right->addWidget(lblDTA[1], 6, 0, Qt::AlignRight);
  right->addWidget(lblDTA[0], 6, 1);
  right->itemAtPosition(0, 0)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  right->itemAtPosition(1, 0)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  right->setRowStretch(7, 1);
  for (QWidget* w : std::initializer_list<QWidget*>{lblSags, cboSags, lblCladdingSW[0], lblCladdingSW[1], Text1[4],
                                                    fraPointLoads, lblLoad[1], lblLoad[3], lblFWS, lblDTA[0], lblDTA[1]})
    purlins::KeepPlaceWhenHidden(w);

  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(X(90), purlins::CaptionHeight(panel), X(90), X(60));
  row->setSpacing(X(240));
  row->addLayout(left);
  row->addLayout(right);
  row->addStretch();

  // Numeric boxes: pattern, bounds and follow-up.
  AddNumericBox(Text1[0], {"0.##0", 3, 10, [this] { SpanFollowUp(); }});
  AddNumericBox(Text1[1], {"0.##0", 0.5, 2.5, {}});
  AddNumericBox(Text1[2], {"0.#00", 0, 9.999, {}});
  AddNumericBox(Text1[3], {"0.#00", 0, 9.999, {}});
  AddNumericBox(Text1[4], {"0.#00", 0, 9.999, {}});
  connect(Text1[0], &QLineEdit::textEdited, this, [this](const QString& text) {
    spanTyped_ = true;
    typedSpan_ = purlins::NumberIn(text);
  });
  for (QWidget* w : std::initializer_list<QWidget*>{cboCladding, cboSectionType, cboSystem, cboSags, cboDeflection})
    EnterMovesOn(w);
  cboDeflection->installEventFilter(this);
  connect(cboDeflection->lineEdit(), &QLineEdit::textEdited, this, [this] { ratioChanged_ = true; });

  connect(cboCladding, &QComboBox::currentIndexChanged, this, &frmSideRail::CladdingClicked);
  connect(cboSectionType, &QComboBox::currentIndexChanged, this, &frmSideRail::SectionTypeClicked);
  connect(cboSystem, &QComboBox::currentIndexChanged, this, &frmSideRail::SystemClicked);
  connect(cboSags, &QComboBox::currentIndexChanged, this, &frmSideRail::SagsClicked);
  connect(cboDeflection, &QComboBox::activated, this, [this] {
    ratioChanged_ = false;
    lastRatioText_ = cboDeflection->currentText();
    RequestRun();
  });
  for (platform::SSOption* o : optPointLoads)
    connect(o, &QAbstractButton::toggled, this, [this](bool on) {
      if (on) RequestRun();
    });
  connect(sscmdUDL, &platform::SSCommand::Click, this, &frmSideRail::UdlClicked);
}

bool frmSideRail::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cboDeflection && event->type() == QEvent::FocusOut)
    platform::EndEntryWhenLeft(cboDeflection, static_cast<QFocusEvent*>(event)->reason(), [this] { RatioLeft(); });
  return DesignWindow::eventFilter(watched, event);
}

bool frmSideRail::CommitEntry() {
  // The ratio list takes a typed ratio as the number boxes take theirs.
  const QWidget* focus = focusWidget();
  if (focus && (focus == cboDeflection || cboDeflection->isAncestorOf(focus))) return RatioLeft();
  return DesignWindow::CommitEntry();
}

// ---- Opening ----

void frmSideRail::Open() {
  using namespace modMain;
  OpeningStep([this] {
    cboCladding->addItems({"Vertical", "Horizontal"});
    cboCladding->setCurrentIndex(0);
    cboSectionType->addItems({"Z Section", "C Channel"});
    cboSectionType->setCurrentIndex(0);
    IsZSection = true;
    ShowCladding();
    cboDeflection->addItems({"", "150", "200", "360"});
    cboDeflection->setCurrentIndex(1);
    cboSags->addItems({"1 pair at mid-span", "2 pairs at 1/3 pts.", "3 pairs at 1/4 pts."});
    cboSags->setCurrentIndex(0);
  });
  OpeningStep([this] { SetBoxText(Text2[3], Q(TodayText())); });
  OpeningStep([this] {
    SetNumber(Text1[0], Preferences[PrefRailSpan]);
    SetNumber(Text1[1], Preferences[PrefRailCentres]);
    SetNumber(Text1[2], Preferences[PrefRailPressure]);
    SetNumber(Text1[3], Preferences[PrefRailSuction]);
    SetNumber(Text1[4], Preferences[PrefRailCladding]);
    cboDeflection->setEditText(F(Preferences[PrefRailDeflection], "0"));
  });
  const bool editing = EditMode == 1 && EditIndex >= 1 && EditIndex <= SectionCount();
  const SectionRecord stored = editing ? ProjectSections[static_cast<std::size_t>(EditIndex)] : SectionRecord{};
  if (!editing) {
    OpeningStep([this] { FillGrid(); });
  } else {
    OpeningStep([&] {
      const auto& p = stored.Params;
      SetBoxText(Text2[0], Q(stored.SheetNo.Trimmed()));
      SetBoxText(Text2[1], Q(stored.Description.Trimmed()));
      SetBoxText(Text2[2], Q(stored.SectionName.Trimmed()));
      SetBoxText(Text2[3], Q(stored.RevisionDate.Trimmed()));
      cboCladding->setCurrentIndex(purlins::StoredListIndex(p[21], 0, 2));
      IsZSection = p[20] == 0.0f;
      cboSectionType->setCurrentIndex(IsZSection ? 0 : 1);
      FillGrid();
      cboSystem->setCurrentIndex(purlins::StoredListIndex(p[10], 0, cboSystem->count()));
      SetNumber(Text1[0], p[1]);
      SetNumber(Text1[1], p[2]);
      SetNumber(Text1[2], p[11]);
      SetNumber(Text1[3], p[12]);
      if (cboCladding->currentIndex() == RailVertical) {
        SetNumber(Text1[4], p[22]);
        cboSags->setCurrentIndex(purlins::StoredListIndex(p[18], -1, 3));
      } else {
        optPointLoads[static_cast<std::size_t>(purlins::StoredListIndex(p[18], -1, 3))]->setChecked(true);
      }
      if (p[13] == 0.0f) {
        cboDeflection->setCurrentIndex(0);
        cboDeflection->setEditText("");
      } else {
        cboDeflection->setEditText(F(p[13], "0"));
      }
    });
  }
  OpeningStep([this] { Recalculate(); });
  // The stored section stays chosen while it still passes.
  if (editing) OpeningStep([&] { ChooseStoredSection(stored.SectionName.Trimmed()); });
  OpeningStep([this] { SpanOnEntry = Number(Text1[0]); });
  EndOpening();
  ratioChanged_ = false;
  lastRatioText_ = cboDeflection->currentText();
  spanTyped_ = false;
}

// ---- Handlers ----

void frmSideRail::ShowCladding() {
  const bool vertical = cboCladding->currentIndex() == RailVertical;
  {
    const QSignalBlocker quiet(cboSystem);
    cboSystem->clear();
    cboSystem->addItems(vertical ? QStringList{"Sleeved", "Butted"} : QStringList{"Sleeved", "Butted", "Double span"});
    cboSystem->setCurrentIndex(0);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{Text1[4], lblCladdingSW[0], lblCladdingSW[1], lblDTA[0], lblDTA[1],
                                                    lblFWS, lblLoad[1], lblLoad[3], cboSags, lblSags})
    w->setVisible(vertical);
  fraPointLoads->setVisible(!vertical);
  lblLoad[0]->setText(vertical ? "Ultimate Wind Pressure" : "Max Moment");
  lblLoad[2]->setText(vertical ? "kN" : "kNm");
  lblFWP->setAccessibleDescription(lblLoad[0]->text());
  FillGrid();
  SystemClicked();
}

void frmSideRail::CladdingClicked() {
  RunBatch batch(*this);
  ShowCladding();
  RequestRun();
}

void frmSideRail::SectionTypeClicked() {
  IsZSection = cboSectionType->currentIndex() == 0;
  if (FormLoading != 0) return;
  RunBatch batch(*this);
  FillGrid();
  RequestRun();
}

void frmSideRail::SystemClicked() {
  // The calculator models no double span.
  sscmdUDL->setEnabled(static_cast<bool>(purlins::UdlCalculatorOpener()) &&
                       purlins::UdlSystemHandled(2, cboSystem->currentIndex()));
  RequestRun();
}

void frmSideRail::SagsClicked() {
  if (sagsQuiet_) return;
  if (Number(Text1[0]) >= 6.5f && cboSags->currentIndex() == 0) {
    cboSags->setCurrentIndex(1);
    return;
  }
  RequestRun();
}

void frmSideRail::SetSags(int index) {
  sagsQuiet_ = true;
  cboSags->setCurrentIndex(index);
  sagsQuiet_ = false;
}

void frmSideRail::SpanFollowUp() {
  // The span as typed, before it was held to its bounds.
  const float typed = spanTyped_ ? typedSpan_ : Number(Text1[0]);
  spanTyped_ = false;
  if (typed != SpanOnEntry) SetSags(SagIndexForSpan(typed));
  // Taken when the entry is, not when the focus comes: the focus may come
  // back from a message box without a new visit.
  SpanOnEntry = Number(Text1[0]);
}

std::optional<float> frmSideRail::RatioIn(const QString& text) {
  if (text.trimmed().isEmpty()) return 0.0f;  // the empty entry: no deflection check
  const std::optional<double> value = platform::TryLeadingNumber(S(text));
  if (!value || !std::isfinite(*value)) return std::nullopt;
  if (*value < 0) return 0.0f;  // a negative ratio also means no check
  if (*value < 1) return std::nullopt;
  return static_cast<float>(std::min(*value, 999.0));
}

bool frmSideRail::RatioLeft() {
  if (FormLoading != 0 || !ratioChanged_) return true;
  ratioChanged_ = false;
  const std::optional<double> value = platform::TryLeadingNumber(S(cboDeflection->currentText()));
  // "150,5" would read as 150, as the number boxes would read it.
  // "l50" or "0.5": no ratio an engineer means, and read as 0 it would
  // drop the deflection check.
  const std::string outside =
      RatioIn(cboDeflection->currentText())
          ? ""
          : "Enter a deflection ratio from 1 to 999, or choose the empty entry for no deflection check.";
  std::string refusal = platform::TypedNumberRefusal(S(cboDeflection->currentText()), "Deflection Ratio", outside);
  if (refusal.empty()) refusal = outside;
  if (!refusal.empty()) {
    cboDeflection->setEditText(lastRatioText_);
    platform::NoteRefusedEntry();
    platform::MsgBox(refusal, platform::OKOnly | platform::Exclamation, S(windowTitle()));
  } else if (value && *value < 0) {
    cboDeflection->setEditText("");
  }
  const bool held = refusal.empty() && value && *value > 999;
  if (held) {
    cboDeflection->setEditText("999");
  } else if (refusal.empty() && value && *value >= 0) {
    // The ratio the design takes, as every other box shows its value:
    // "7 m 5" is a ratio of 7, "7.5" one of 8.
    if (const std::optional<float> taken = RatioIn(cboDeflection->currentText()))
      cboDeflection->setEditText(F(RailRatio(*taken), "0"));
  }
  lastRatioText_ = cboDeflection->currentText();
  RequestRun();
  // Said once, after the run, with the ratio the list now shows.
  if (held)
    platform::MsgBox(purlins::HeldValueMessage("", "Deflection Ratio", "999", 1, 999),
                     platform::OKOnly | platform::Exclamation, S(windowTitle()));
  return refusal.empty();
}

void frmSideRail::UdlClicked() {
  if (!CommitEntry()) return;
  RatioLeft();
  if (!purlins::UdlSystemHandled(2, cboSystem->currentIndex())) return;
  purlins::UdlInputBlock in;
  in.Span = Number(Text1[0]);
  in.Centres = Number(Text1[1]);
  in.RoofSlope = 0;
  in.DeflectionRatio = Design.Ratio;
  in.SagRods = 0;
  in.SystemIndex = static_cast<float>(cboSystem->currentIndex());
  in.ImposedLoad = Number(Text1[2]);
  in.WindUplift = Number(Text1[3]);
  OpenUdlCalculator(in, 2, Text1[3]);
}

modMain::ManualPage frmSideRail::ManualPageSetting() const { return modMain::SideRailPage; }

// ---- The design run ----

std::int16_t frmSideRail::ChosenPointCount() const {
  if (cboCladding->currentIndex() == RailVertical) return static_cast<std::int16_t>(std::max(cboSags->currentIndex(), 0) + 1);
  for (int i = 0; i < 3; ++i)
    if (optPointLoads[static_cast<std::size_t>(i)]->isChecked()) return static_cast<std::int16_t>(i + 1);
  return 1;
}

SideRailInputs frmSideRail::ReadInputs() const {
  SideRailInputs in;
  in.Cladding = static_cast<std::int16_t>(std::max(cboCladding->currentIndex(), 0));
  in.System = static_cast<std::int16_t>(std::max(cboSystem->currentIndex(), 0));
  in.Span = Number(Text1[0]);
  in.Centres = Number(Text1[1]);
  in.Pressure = Number(Text1[2]);
  in.Suction = Number(Text1[3]);
  in.CladdingWeight = in.Cladding == RailVertical ? Number(Text1[4]) : 0.0f;
  in.Ratio = RatioIn(cboDeflection->currentText()).value_or(std::numeric_limits<float>::quiet_NaN());
  in.Count = ChosenPointCount();
  in.ZSection = IsZSection;
  return in;
}

void frmSideRail::FillGrid() {
  const bool vertical = cboCladding->currentIndex() != RailHorizontal;
  if (vertical)
    SetUpResultGrid(MSFlexGrid1, SSPanel1[2], Text2[2], &RailTable(IsZSection), {1000, 700, 1450, 1450, 850, 950},
                    {"Section", "Weight kg/m", "Ultimate Capacity (Pressure) kN", "Ultimate Capacity (Suction) kN",
                     "Deflection mm", "Result"});
  else
    SetUpResultGrid(MSFlexGrid1, SSPanel1[2], Text2[2], &RailTable(IsZSection), {1000, 700, 1050, 700, 850, 700, 950},
                    {"Section", "Weight kg/m", "Moment Capacity kNm", "%", "Deflection mm", "%", "Result"});
}

void frmSideRail::Recalculate() {
  const SideRailInputs in = ReadInputs();
  Design = RecalculateSideRails(in);
  OptimumRow = Design.OptimumRow;
  PointCount = Design.PointCount;
  const bool vertical = in.Cladding == RailVertical;
  if (vertical) TieAngleCode = Design.TieAngleCode;
  lblDeflectionLimit->setText(F(Design.DeflectionLimit, "0"));
  lblFWP->setText(F(vertical ? Design.Fp : Design.M, "0.##0"));
  lblFWS->setText(F(Design.Fs, "0.##0"));
  lblDTA[0]->setText(TieAngleCode == 1 ? "<30 deg." : TieAngleCode == 2 ? ">=30 deg." : "");
  FillResultsGrid();
  WriteVerdicts();
  ApplyChoice();
  DesignRan();
}

void frmSideRail::FillResultsGrid() {
  const int rows = MSFlexGrid1->Rows() - 1;
  const int last = MSFlexGrid1->Cols() - 1;
  const bool vertical = cboCladding->currentIndex() == RailVertical;
  const bool noLimit = Design.DeflectionLimit <= 0.0f;
  MSFlexGrid::QuietChanges quiet(*MSFlexGrid1);
  const int keepRow = MSFlexGrid1->Row();
  for (int i = 1; i <= rows && static_cast<std::size_t>(i) < modMain::SectionResults.size(); ++i) {
    const modMain::SectionResult& r = modMain::SectionResults[static_cast<std::size_t>(i)];
    if (vertical) {
      purlins::SetCell(MSFlexGrid1, i, 2, purlins::ResultText(r.Values[rail::PressureCapacity], "0.##0"));
      purlins::SetCell(MSFlexGrid1, i, 3, purlins::ResultText(r.Values[rail::SuctionCapacity], "0.##0"));
      purlins::SetCell(MSFlexGrid1, i, 4, purlins::ResultText(r.Values[rail::Deflection], "0.#0"));
    } else {
      purlins::SetCell(MSFlexGrid1, i, 2, purlins::ResultText(r.ExtraValue, "0.##0"));
      purlins::SetCell(MSFlexGrid1, i, 3, purlins::ResultText(r.Values[rail::MomentPercent], "0.#0"));
      purlins::SetCell(MSFlexGrid1, i, 4, purlins::ResultText(r.Values[rail::Deflection], "0.#0"));
      // Without a deflection limit there is no percentage of it.
      purlins::SetCell(MSFlexGrid1, i, 5,
                       noLimit ? QStringLiteral("-") : purlins::ResultText(r.Values[rail::DeflectionPercent], "0.#0"));
    }
    // The verdict column of the other cladding may have coloured this cell.
    MSFlexGrid1->SetRow(i);
    MSFlexGrid1->SetCol(last - 1);
    MSFlexGrid1->SetCellBackColor(Qt::white);
  }
  MSFlexGrid1->SetRow(keepRow);
}

// ---- The record ----

void frmSideRail::AssignParameters() {
  using modMain::SectionResults;
  modMain::SectionRecord r = NewRecord(Number(Text1[0]), Number(Text1[1]));
  const modMain::SectionResult none;
  const modMain::SectionResult& res = SelectedRow > 0 && static_cast<std::size_t>(SelectedRow) < SectionResults.size()
                                          ? SectionResults[static_cast<std::size_t>(SelectedRow)]
                                          : none;
  const bool vertical = cboCladding->currentIndex() == RailVertical;
  auto& p = r.Params;
  p[10] = static_cast<float>(cboSystem->currentIndex());
  p[11] = Number(Text1[2]);
  p[12] = Number(Text1[3]);
  // The ratio the design ran with.
  p[13] = RailRatio(purlins::NumberIn(cboDeflection->currentText()));
  p[14] = res.Pass != 0 ? -1.0f : 0.0f;
  p[15] = vertical ? res.Values[rail::PressureCapacity] : 0.0f;
  p[16] = vertical ? res.Values[rail::SuctionCapacity] : 0.0f;
  p[17] = res.Values[rail::Deflection];
  p[18] = static_cast<float>(PointCount);
  p[19] = static_cast<float>(TieAngleCode);
  p[20] = static_cast<float>(cboSectionType->currentIndex());
  p[21] = static_cast<float>(cboCladding->currentIndex());
  p[22] = Number(Text1[4]);
  p[23] = res.ExtraValue;
  p[24] = res.Values[rail::Moment];
  modMain::CurrentSection = r;
}

}  // namespace members
