/*
 * Lets the user choose a drift case, enter the roof dimensions and read off the drift lengths,
 * coefficients and loads, then passes the drift on to a purlin check. Choosing a case clears the
 * boxes and enables those it uses; leaving a box checks the entry and calls Calculate, which
 * refreshes Inputs and Results. The two check buttons take in any unfinished entry, calculate
 * again and write the shared drift values. They do this before they open the next window, which
 * reads those values as it is built.
 */
#include "snow/ui/frmSnowCalc.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "platform/controls.h"
#include "platform/numtext.h"
#include "platform/ui_services.h"
#include "purlins/ui/designwindow.h"
#include "reports/modReports.h"
#include "shell/modMain.h"
#include "shell/project.h"
#include "snow/drifthandover.h"
#include "snow/longitudinal.h"
#include "snow/ui/frmLongitudinal.h"
#include "snow/ui/frmTransverse.h"
#include "snow/ui/frmTransverseDialog.h"
#include "snow/ui/snowdiagrams.h"

namespace snow {

using platform::TextBox;
using purlins::X;

namespace {

// Grey marks a box the chosen case does not use, pale yellow one that takes an entry.
const QColor kDisabledBack(224, 224, 224);
const QColor kEnabledBack(255, 255, 192);

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Base is the palette role a text box paints behind its text.
void SetBackColour(QWidget* box, const QColor& colour) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, colour);
  box->setPalette(palette);
}

}  // namespace

frmSnowCalc::frmSnowCalc(QWidget* parent) : QDialog(parent) {
  setObjectName("frmSnowCalc");
  setWindowTitle("Calculate Snow Drift Loads");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);

  FigureArea = new QWidget(this);
  FigureArea->setObjectName("FigureArea");
  Picture1 = new QLabel(FigureArea);
  Picture1->setObjectName("Picture1");
  Picture1->setAccessibleName("Drift case figure");
  BuildRightPanel();
  BuildButtons();

  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(FigureArea, 1);
  top->addWidget(RightPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(top, 1);
  layout->addWidget(ButtonPanel);

  const QPixmap& widest = DriftFigure(0);
  // The smallest figure area is the figure of case 0 with a margin; CentrePicture copes with one
  // that does not fit.
  FigureArea->setMinimumSize(widest.width() + X(240), widest.height() + X(240));

  // Load: the case list, the project's site values, then the first case.
  Loading = -1;
  // The list row serves as the case index everywhere else, so the entries must stay in the order
  // of DriftCases.
  for (const DriftCaseInfo& info : DriftCases()) List1->addItem(info.listText);
  const int boxes[3] = {6, 7, 8};  // altitude, basic snow load, site snow load
  // The third box, the site snow load, is the one SiteSnowLoad reads for the calculation.
  for (int i = 0; i < 3; ++i) Text2[static_cast<std::size_t>(i)]->setText(Q(reports::HeaderBox(boxes[i])));
  Loading = 0;
  // Connected after the list is filled, so adding entries cannot start a case while the window is
  // half built.
  connect(List1, &QListWidget::currentRowChanged, this, [this] { CaseSelected(); });
  SelectCase(0);
  List1->setFocus();
}

void frmSnowCalc::BuildRightPanel() {
  RightPanel = new platform::SSPanel(this);
  RightPanel->setObjectName("RightPanel");
  auto* column = new QVBoxLayout(RightPanel);
  column->setContentsMargins(X(90), X(90), X(90), X(90));

  auto* caseCaption = new QLabel("Drift case", RightPanel);
  List1 = new QListWidget(RightPanel);
  List1->setObjectName("List1");
  List1->setAccessibleName("Drift case");
  caseCaption->setBuddy(List1);
  int widest = 0;
  for (const DriftCaseInfo& info : DriftCases())
    widest = std::max(widest, List1->fontMetrics().horizontalAdvance(info.listText));
  // The list is made wide enough for its longest entry plus a margin.
  List1->setMinimumWidth(widest + X(300));
  List1->setMinimumHeight(List1->fontMetrics().height() * 11 + X(150));
  column->addWidget(caseCaption);
  column->addWidget(List1);

  // The project's site values, for reference.
  auto* site = new QGridLayout;
  const char* siteCaptions[3] = {"Altitude", "Sb", "So"};
  const char* siteUnits[3] = {"m.", "kN/m\xC2\xB2", "kN/m\xC2\xB2"};
  for (int i = 0; i < 3; ++i) {
    auto* box = purlins::NewNumberBox(RightPanel, QString("Text2(%1)").arg(i));
    // These figures come from the project, so they can be read here but not changed.
    box->setReadOnly(true);
    Text2[static_cast<std::size_t>(i)] = box;
    // Each field takes three columns for caption, box and unit, so the fields start at columns 0,
    // 3 and 6 and column 9 takes up the slack.
    purlins::AddField(site, 0, siteCaptions[i], box, QString::fromUtf8(siteUnits[i]), i * 3);
  }
  site->setColumnStretch(9, 1);
  column->addLayout(site);

  auto* lower = new QHBoxLayout;
  FrameDimensions = new platform::SSFrame("Dimensions", RightPanel);
  FrameDimensions->setObjectName("FrameDimensions");
  auto* dims = new QGridLayout(FrameDimensions);
  // The order must match the dimension numbers used for Text1, Inputs and the inputs flags of each
  // case, with the two angles last.
  const char* inputCaptions[kDimensionCount] = {"b1", "b2", "b3", "ho1", "ho2", "\xCE\xB1", "\xCE\xB2"};
  // The Greek letters are spelt out here, as these names are read aloud and used in refusal
  // messages.
  const char* accessibleNames[kDimensionCount] = {"b1", "b2", "b3", "ho1", "ho2", "alpha", "beta"};
  for (int i = 0; i < kDimensionCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    Text1[k] = purlins::NewNumberBox(FrameDimensions, QString("Text1(%1)").arg(i));
    lblInput[k] = purlins::AddField(dims, i, QString::fromUtf8(inputCaptions[i]), Text1[k]);
    Text1[k]->setAccessibleName(accessibleNames[i]);
    // Dimensions before DimAlpha are lengths; the rest are angles.
    lblUnit[k] = new QLabel(i < DimAlpha ? "m." : "deg.", FrameDimensions);
    dims->addWidget(lblUnit[k], i, 2);
    connect(Text1[k], &TextBox::KeyPress, this,
            [](int& key) { key = modMain::EnterToTab(static_cast<std::int16_t>(key)); });
    // The box number is captured by value, because the loop variable is gone when the user leaves
    // the box.
    connect(Text1[k], &TextBox::LostFocus, this, [this, i] { InputLeft(i); });
  }
  dims->setRowStretch(kDimensionCount, 1);

  FrameResults = new platform::SSFrame("Results", RightPanel);
  FrameResults->setObjectName("FrameResults");
  auto* results = new QGridLayout(FrameResults);
  // The literals are split after the two bytes of the mu sign because a hex escape takes in every
  // hex digit that follows: written in one piece, the 1 would become part of the escape.
  const char* resultCaptions[kResultCount] = {"h =",  "ls1 =", "ls2 =", "\xC2\xB5" "1 =", "\xC2\xB5" "2 =", "\xC2\xB5" "4 =",
                                              "\xC2\xB5" "5 =", "Sd1 =", "Sd2 =", "Sd4 =", "Sd5 ="};
  for (int i = 0; i < kResultCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const QString caption = QString::fromUtf8(resultCaptions[i]);
    Label3[k] = new QLabel(caption, FrameResults);
    Label3[k]->setObjectName(QString("Label3(%1)").arg(i));
    Label4[k] = purlins::ValueBox(FrameResults, QString("Label4(%1)").arg(i), "", caption);
    Label4[k]->setMinimumWidth(X(855));
    purlins::KeepPlaceWhenHidden(Label4[k]);
    // Heights and lengths come first, in metres, then the coefficients without a unit, then the
    // loads from ResSd1 on.
    const char* unit = i <= ResLs2 ? "m." : i >= ResSd1 ? "kN/m\xC2\xB2" : "";
    lblResultUnit[k] = new QLabel(QString::fromUtf8(unit), FrameResults);
    purlins::KeepPlaceWhenHidden(lblResultUnit[k]);
    results->addWidget(Label3[k], i, 0);
    results->addWidget(Label4[k], i, 1);
    results->addWidget(lblResultUnit[k], i, 2);
  }
  lower->addWidget(FrameDimensions, 1);
  lower->addWidget(FrameResults, 1);
  column->addLayout(lower);
  column->addStretch();
}

void frmSnowCalc::BuildButtons() {
  ButtonPanel = new platform::SSPanel(this);
  ButtonPanel->setObjectName("ButtonPanel");
  const char* captions[3] = {"Close", "Longitudinal", "Transverse"};
  const char* tips[3] = {"Quit this screen", "Check snow load ALONG the purlins", "Check snow load ACROSS the purlins"};
  auto* row = new QHBoxLayout(ButtonPanel);
  row->setContentsMargins(X(90), X(60), X(90), X(60));
  row->addStretch();
  // Counting down puts Transverse on the left and Close on the right, while index 0 still means
  // Close for the connections below.
  for (int i = 2; i >= 0; --i) {
    const auto k = static_cast<std::size_t>(i);
    SSCommand1[k] = new platform::SSCommand(captions[i], ButtonPanel);
    SSCommand1[k]->setObjectName(QString("SSCommand1(%1)").arg(i));
    SSCommand1[k]->setToolTip(tips[i]);
    // Otherwise Enter typed in a dimension box could press one of these buttons, though the boxes
    // use it to move on.
    SSCommand1[k]->setAutoDefault(false);
    SSCommand1[k]->setMinimumWidth(X(1300));
    purlins::KeepPlaceWhenHidden(SSCommand1[k]);
    row->addWidget(SSCommand1[k]);
  }
  connect(SSCommand1[0], &platform::SSCommand::Click, this, &QDialog::accept);
  connect(SSCommand1[1], &platform::SSCommand::Click, this, &frmSnowCalc::LongitudinalClicked);
  connect(SSCommand1[2], &platform::SSCommand::Click, this, &frmSnowCalc::TransverseClicked);
}

int frmSnowCalc::CaseIndex() const { return List1->currentRow(); }

// Qt sends no signal when the row is already current, so the case is set up directly then.
// Otherwise the change of row leads to CaseSelected through the connection.
void frmSnowCalc::SelectCase(int index) {
  if (List1->currentRow() == index) CaseSelected();
  else List1->setCurrentRow(index);
}

// Sets the window up for the chosen case from a blank state. Everything is switched off first,
// then what the case uses is switched on, so nothing is left over from the case before.
void frmSnowCalc::CaseSelected() {
  if (Loading) return;
  const int index = CaseIndex();
  if (index < 0 || index >= kDriftCaseCount) return;
  DisableAll();
  // The stored values go with the boxes, or the old case's dimensions and drift would live on
  // behind empty fields.
  Inputs = {};
  Results = {};
  const DriftCaseInfo& info = DriftCases()[static_cast<std::size_t>(index)];
  const QPixmap& figure = DriftFigure(index);
  Picture1->setPixmap(figure);
  // The picture is not in a layout, so its size and place are set by hand.
  Picture1->resize(figure.size());
  for (std::size_t i = 0; i < Text1.size(); ++i) {
    if (!info.inputs[i]) continue;
    lblInput[i]->setEnabled(true);
    lblUnit[i]->setEnabled(true);
    Text1[i]->setEnabled(true);
    SetBackColour(Text1[i], kEnabledBack);
  }
  for (std::size_t i = 0; i < Label3.size(); ++i) {
    if (!info.results[i]) continue;
    Label3[i]->setEnabled(true);
    Label4[i]->show();
    lblResultUnit[i]->show();
  }
  CentrePicture();
  // A check is offered only for the cases that allow it.
  SSCommand1[1]->setVisible(info.longitudinal);
  SSCommand1[2]->setVisible(info.transverse);
}

// Clears the entries and results as well as disabling them, so a change of case discards what was
// typed.
void frmSnowCalc::DisableAll() {
  for (std::size_t i = 0; i < Text1.size(); ++i) {
    lblInput[i]->setEnabled(false);
    lblUnit[i]->setEnabled(false);
    Text1[i]->clear();
    Text1[i]->setEnabled(false);
    SetBackColour(Text1[i], kDisabledBack);
  }
  for (std::size_t i = 0; i < Label3.size(); ++i) {
    Label3[i]->setEnabled(false);
    Label4[i]->hide();
    Label4[i]->clear();
    lblResultUnit[i]->hide();
  }
}

void frmSnowCalc::CentrePicture() {
  // The figure sits in the middle of the area the panels leave free.
  const QSize free = FigureArea->size();
  const QSize figure = Picture1->size();
  // An area 600 wide with a figure of 400 gives a left edge of 100. A figure larger than the area
  // starts at 0, which keeps its top left corner in view.
  const int left = figure.width() < free.width() ? (free.width() - figure.width()) / 2 : 0;
  const int top = figure.height() < free.height() ? (free.height() - figure.height()) / 2 : 0;
  Picture1->move(left, top);
}

void frmSnowCalc::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  CentrePicture();
}

// The layout may settle the size of the area as the window is shown, so the figure is placed again
// here.
void frmSnowCalc::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentrePicture();
}

namespace {
const char* const kDimensionNames[kDimensionCount] = {"b1", "b2", "b3", "ho1", "ho2", "alpha", "beta"};
}  // namespace

// Returns the message for an entry out of range, or an empty string for one that can stand. Blank
// text is accepted here; DimensionsGiven asks for the missing widths and heights later.
std::string frmSnowCalc::DimensionRefusal(int index, const QString& text) {
  if (index < 0 || index >= kDimensionCount || text.trimmed().isEmpty()) return "";
  const std::optional<double> v = platform::TryLeadingNumber(text.toStdString());
  if (index >= DimAlpha) {
    // Tested as the box will show it: 89.999 would be worked out as 90.00.
    if (v && std::isfinite(*v) && RoofAngleTaken(platform::LeadingNumber(platform::FormatPattern(*v, "0.#0"))))
      return "";
    return std::string("Enter ") + kDimensionNames[index] + " of at least 0 and less than 90 deg.";
  }
  // Zero is refused for lengths but accepted for angles, where it means a flat roof.
  if (v && std::isfinite(*v) && *v > 0) return "";
  return std::string("Enter ") + kDimensionNames[index] + " greater than 0 m.";
}

// A width or height of 0 or less is no roof: refused with a message (a
// height of -3 m would give a drift 15 m long the wrong way). So is a roof
// angle below 0 or of 90 degrees or more, which would give a negative or
// endless drift.
void frmSnowCalc::InputLeft(int index) {
  TextBox* box = Text1[static_cast<std::size_t>(index)];
  // A change of case can disable the box that has the focus. Its lost entry must not raise a
  // message.
  if (!box->isEnabled()) return;
  // An empty width or height stays empty, so that passing through it never
  // asks for it; Longitudinal and Transverse ask for it when they need it.
  if (index <= DimHo2 && box->text().trimmed().isEmpty()) {
    box->clear();
    Calculate();
    return;
  }
  const std::string outside = DimensionRefusal(index, box->text());
  std::string refusal = platform::TypedNumberRefusal(S(box->text()), S(box->accessibleName()), outside);
  // The range message still applies when the general number test finds nothing to refuse.
  if (refusal.empty()) refusal = outside;
  if (!refusal.empty()) {
    // The earlier value returns and the results stay as they were, so no new calculation is
    // needed.
    box->GiveBack();
    platform::MsgBox(refusal, platform::OKOnly | platform::Exclamation, S(windowTitle()));
    return;
  }
  // The entry is rounded to two decimals before it is read back, so 6.256 is both shown and worked
  // as 6.26.
  box->setText(Q(platform::FormatPattern(platform::LeadingNumber(box->text().toStdString()), "0.#0")));
  Calculate();
}

// Checks the widths and heights the case uses, not the angles. The first one missing gets a
// message and the focus, and the caller then stops.
bool frmSnowCalc::DimensionsGiven() {
  const int index = CaseIndex();
  if (index < 0 || index >= kDriftCaseCount) return false;
  const DriftCaseInfo& info = DriftCases()[static_cast<std::size_t>(index)];
  for (int i = 0; i <= DimHo2; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!info.inputs[k]) continue;
    const std::optional<double> v = platform::TryLeadingNumber(Text1[k]->text().toStdString());
    if (v && std::isfinite(*v) && *v > 0) continue;
    platform::MsgBox(std::string("Enter ") + kDimensionNames[i] + " greater than 0 m.",
                     platform::OKOnly | platform::Exclamation, S(windowTitle()));
    Text1[k]->setFocus();
    return false;
  }
  return true;
}

float frmSnowCalc::SiteSnowLoad() const {
  return platform::ToSingle(platform::LeadingNumber(Text2[2]->text().toStdString()));
}

void frmSnowCalc::Calculate() {
  const int index = CaseIndex();
  if (index < 0 || index >= kDriftCaseCount) return;
  // All the boxes are read, used or not. Those the case does not use were cleared when it was
  // chosen.
  for (std::size_t i = 0; i < Text1.size(); ++i)
    Inputs[i] = platform::ToSingle(platform::LeadingNumber(Text1[i]->text().toStdString()));
  const float So = SiteSnowLoad();
  Results = CalculateDrift(index, Inputs, So);
  const DriftCaseInfo& info = DriftCases()[static_cast<std::size_t>(index)];
  for (int i = 0; i < kResultCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Results the case does not have stay blank.
    if (info.results[k]) Label4[k]->setText(Q(platform::FormatPattern(ResultValue(Results, i, So), "0.##0")));
  }
}

void frmSnowCalc::AssignParameters() {
  const int index = CaseIndex();
  // Cleared first, so that no old geometry remains when no case is chosen.
  DriftGeometry = {};
  if (index < 0 || index >= kDriftCaseCount) return;
  // What the last calculation read; dimensions the case does not use are 0.
  const DriftCaseInfo& info = DriftCases()[static_cast<std::size_t>(index)];
  for (std::size_t i = 0; i < DriftGeometry.size(); ++i) DriftGeometry[i] = info.inputs[i] ? Inputs[i] : 0.0f;
}

void frmSnowCalc::LongitudinalClicked() {
  // A button pressed with the focus left in a box (a screen reader's press)
  // works with the entry still being typed only once the box takes it.
  if (!TextBox::EndEntryIn(this) || !DimensionsGiven()) return;
  // Calculated again so that Results belongs to the boxes as they now stand, then copied for the
  // windows that follow.
  Calculate();
  AssignParameters();
  const DriftChoice drift = LargerDrift(Results);
  // The longitudinal window reads these two shared values in its constructor, so they are set
  // before it is created.
  DriftCoefficient = drift.coefficient;
  DriftLength = drift.length;
  DriftSpanRatio = SpanRatioKey(DriftLength, modMain::CurrentSection.Span());
  // Tested before the table search, so the user learns whether the ratio is out of range or merely
  // has no row.
  if (!RatioInWorkingRange(DriftSpanRatio)) {
    platform::MsgBox("Drift length to span ratio out of working range");
    return;
  }
  const int system = SystemCode(modMain::CurrentSection.Params[10]);
  const auto factors = FindBayFactors(system, DriftSpanRatio);
  if (!factors) {
    // Designing with factors of 0 would leave the drift out of the check.
    platform::MsgBox("No bay factors for this ratio (" + platform::FormatPattern(DriftSpanRatio, "0.0") +
                     ") in the " + (system == SystemButted ? "butted" : "sleeved") + " bay factor table");
    return;
  }
  // The window copies the factors while it is built. It is modal, so exec returns when the user
  // closes it.
  frmLongitudinal window(this, static_cast<std::int16_t>(CaseIndex()), *factors);
  window.exec();
}

void frmSnowCalc::TransverseClicked() {
  if (!TextBox::EndEntryIn(this) || !DimensionsGiven()) return;
  Calculate();
  AssignParameters();
  const int index = CaseIndex();
  // In these two cases the side of the drift matters, so it is settled in a dialog before the
  // drift is read. In the others the larger drift is used.
  if (index == 8 || index == 9) {
    {
      frmTransverseDialog dialog(this);
      dialog.exec();
    }
    const DriftChoice drift = DriftOnSide(Results, DriftSide);
    DriftLength = drift.length;
    DriftCoefficient = drift.coefficient;
  } else {
    const DriftChoice drift = LargerDrift(Results);
    DriftCoefficient = drift.coefficient;
    DriftLength = drift.length;
  }
  // Case 0 takes the slope from the beta entered here; every other case takes it from the purlin
  // design.
  DriftSlope = index == 0 ? Inputs[DimBeta] : modMain::CurrentSection.Params[11];
  frmTransverse window(this, static_cast<std::int16_t>(index));
  // A window whose set-up failed has told the user and closed itself.
  if (window.Loaded()) window.exec();
}

}  // namespace snow
