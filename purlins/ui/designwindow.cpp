#include "purlins/ui/designwindow.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/numtext.h"
#include "platform/ui_services.h"
#include "purlins/purlincalc.h"
#include "purlins/ui/snowdriftopener.h"
#include "purlins/ui/udlhandover.h"
#include "purlins/ui/udlopener.h"
#include "shell/designresults.h"
#include "shell/frmLoadFactors.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

namespace purlins {

using platform::MSFlexGrid;
using platform::TextBox;

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

const QColor kOptimumColour(196, 196, 255);
const QColor kPassColour(0, 255, 0);
const QColor kFailColour(255, 0, 0);
}  // namespace

std::string BoundedText(double value, const std::string& pattern, double lower, double upper) {
  std::string text = platform::FormatPattern(value, pattern);
  if (platform::LeadingNumber(text) > upper) text = platform::FormatPattern(upper, pattern);
  if (platform::LeadingNumber(text) < lower) text = platform::FormatPattern(lower, pattern);
  return text;
}

std::string HeldValueMessage(std::string words, const std::string& name, const std::string& shown, double lower,
                             double upper) {
  // Some tool tips leave a blank before their full stop.
  words = platform::TrimRight(words);
  if (!words.empty() && words.back() == '.') words = platform::TrimRight(words.substr(0, words.size() - 1));
  const std::string said = words.empty() ? "" : words + ".\n";
  return said + name + " was held to " + shown + ": it takes values from " + platform::ShortestText(lower) + " to " +
         platform::ShortestText(upper) + ".";
}

float NumberIn(const QString& text) { return platform::ToSingle(platform::LeadingNumber(S(text))); }

QString ResultText(float value, const char* pattern) {
  if (!std::isfinite(value)) return QStringLiteral("-");
  return Q(platform::FigureText(value, pattern));
}

int X(int twips) { return platform::Twips(twips * 5 / 4); }

QLabel* AddField(QGridLayout* grid, int row, const QString& caption, QWidget* control, const QString& unit, int col) {
  auto* label = new QLabel(caption);
  label->setBuddy(control);
  control->setAccessibleName(caption);
  grid->addWidget(label, row, col);
  grid->addWidget(control, row, col + 1);
  if (!unit.isEmpty()) grid->addWidget(new QLabel(unit), row, col + 2);
  return label;
}

TextBox* NewNumberBox(QWidget* parent, const QString& name, const QString& toolTip) {
  auto* box = new TextBox(parent);
  box->setObjectName(name);
  box->setAlignment(Qt::AlignRight);
  box->setFixedWidth(X(855));
  if (!toolTip.isEmpty()) box->setToolTip(toolTip);
  return box;
}

platform::SSPanel* CaptionedPanel(QWidget* parent, const QString& caption, const QString& name) {
  auto* panel = new platform::SSPanel(caption, parent);
  panel->setObjectName(name);
  panel->SetAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont bold = panel->font();
  bold.setBold(true);
  panel->SetCaptionFont(bold);
  return panel;
}

int CaptionHeight(const platform::SSPanel* panel) { return QFontMetrics(panel->CaptionFont()).height() + X(60); }

QLabel* ValueBox(QWidget* parent, const QString& name, const QString& text, const QString& caption) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setMinimumWidth(X(1000));
  label->setAccessibleDescription(caption);
  return label;
}

void SetCell(MSFlexGrid* grid, int row, int col, const QString& text) {
  if (grid->TextMatrix(row, col) != text) grid->SetTextMatrix(row, col, text);
}

void KeepPlaceWhenHidden(QWidget* control) {
  QSizePolicy policy = control->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  control->setSizePolicy(policy);
}

int StoredListIndex(float stored, int offset, int count) {
  const double whole = std::isfinite(stored) ? std::trunc(static_cast<double>(stored)) : 0.0;
  return static_cast<int>(std::clamp(whole + offset, 0.0, static_cast<double>(count - 1)));
}

// ---- The window ----

DesignWindow::DesignWindow(QWidget* parent, std::string product) : QDialog(parent), product_(std::move(product)) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
  // Laid out for the original's small font, as the project window is.
  QFont f = font();
  f.setPointSizeF(8.0);
  setFont(f);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(224, 224, 224));
  setPalette(colours);
  setAutoFillBackground(true);
  Factors = purlins::GetLoadFactors();
}

DesignWindow::~DesignWindow() {
  if (UdlTargetBox && isAncestorOf(UdlTargetBox)) UdlTargetBox = nullptr;
}

void DesignWindow::OpeningStep(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception& e) {
    platform::MsgBox(e.what(), platform::OKOnly | platform::Exclamation, errorTitle_);
  }
}

void DesignWindow::EndOpening() {
  FormLoading = 0;
  // The opening's own writes are not the user's changes.
  EntryChanged = 0;
}

void DesignWindow::PlaceOnScreen(int widthTwips, int heightTwips) {
  resize(QSize(X(widthTwips), X(heightTwips)).expandedTo(minimumSizeHint()));
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void DesignWindow::BuildSectionsPanel(platform::SSPanel*& panel, platform::SSPanel*& inset, MSFlexGrid*& grid) {
  panel = CaptionedPanel(this, " Sections", "SSPanel1(2)");
  inset = new platform::SSPanel(panel);
  inset->setObjectName("SSPanel3");
  inset->SetBevel(platform::SSPanel::BevelInset);
  grid = new MSFlexGrid(inset);
  grid->setObjectName("MSFlexGrid1");
  grid->setAccessibleName("Sections");
  grid->setMinimumHeight(X(1600));
  auto* inner = new QVBoxLayout(inset);
  inner->setContentsMargins(X(60), X(60), X(60), X(60));
  inner->addWidget(grid);
  auto* outer = new QVBoxLayout(panel);
  outer->setContentsMargins(X(60), CaptionHeight(panel), X(60), X(60));
  outer->addWidget(inset);
}

void DesignWindow::StackPanels(platform::SSPanel* sheet, platform::SSPanel* inputs, platform::SSPanel* sections,
                               platform::SSPanel* bar) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(sheet);
  layout->addWidget(inputs);
  layout->addWidget(sections, 1);
  layout->addWidget(bar);
}

// ---- Numeric entry ----

void DesignWindow::AddNumericBox(TextBox* box, NumericRule rule) {
  rules_[box] = std::move(rule);
  connect(box, &TextBox::Change, this, &DesignWindow::BoxChanged);
  connect(box, &TextBox::KeyPress, this, [](int& key) { key = modMain::EnterToTab(static_cast<std::int16_t>(key)); });
  connect(box, &TextBox::LostFocus, this, [this, box] { LeaveBox(box); });
}

void DesignWindow::BoxChanged() {
  if (writing_ == 0) EntryChanged = -1;
}

void DesignWindow::SetBoxText(QLineEdit* box, const QString& text) {
  ++writing_;
  box->setText(text);
  --writing_;
}

void DesignWindow::SetNumber(TextBox* box, double value) {
  const auto rule = rules_.find(box);
  if (rule == rules_.end()) {
    SetBoxText(box, Q(platform::ShortestText(value)));
    return;
  }
  SetBoxText(box, Q(BoundedText(value, rule->second.pattern, rule->second.lower, rule->second.upper)));
}

float DesignWindow::Number(const QLineEdit* box) { return NumberIn(box->text()); }

bool DesignWindow::ApplyRule(TextBox* box) {
  const auto rule = rules_.find(box);
  if (rule == rules_.end()) return false;
  const double value = platform::LeadingNumber(S(box->text()));
  SetNumber(box, value);
  return S(box->text()) != platform::FormatPattern(value, rule->second.pattern);
}

bool DesignWindow::LeaveBox(TextBox* box) {
  if (FormLoading != 0 || EntryChanged != -1) return true;
  return CommitBox(box);
}

QString DesignWindow::BoxName(const QLineEdit* box) {
  return !box->accessibleName().isEmpty() ? box->accessibleName() : box->objectName();
}

bool DesignWindow::CommitBox(TextBox* box) {
  const auto rule = rules_.find(box);
  if (rule == rules_.end()) return true;
  // A text the leading-number rule would cut ("7,5" read as 7) is refused
  // and the box gets back its last value; the design keeps its inputs.
  if (const std::string refusal = platform::TypedNumberRefusal(S(box->text()), S(BoxName(box))); !refusal.empty()) {
    ++writing_;
    box->GiveBack();
    --writing_;
    EntryChanged = 0;
    platform::MsgBox(refusal, platform::OKOnly | platform::Exclamation, S(windowTitle()));
    return false;
  }
  bool held = false;
  {
    RunBatch batch(*this);
    held = ApplyRule(box);
    if (rule->second.followUp) rule->second.followUp();
    RequestRun();
    EntryChanged = 0;
  }
  // Said once, after the run, with the value the box now shows.
  if (held) platform::MsgBox(HeldMessage(box), platform::OKOnly | platform::Exclamation, S(windowTitle()));
  return true;
}

std::string DesignWindow::HeldMessage(TextBox* box) const {
  const NumericRule& rule = rules_.at(box);
  return HeldValueMessage(S(box->toolTip()), S(BoxName(box)), S(box->text()), rule.lower, rule.upper);
}

bool DesignWindow::CommitEntry() { return TextBox::EndEntryIn(this); }

void DesignWindow::EnterMovesOn(QWidget* control) {
  control->installEventFilter(this);
  control->setProperty("purlexEnterMovesOn", true);
}

bool DesignWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->property("purlexEnterMovesOn").toBool()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
      modMain::EnterToTab(13);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- Design runs ----

void DesignWindow::RequestRun() {
  // The run's own changes never start another run.
  if (FormLoading != 0 || running_) return;
  if (batchDepth_ > 0) {
    runPending_ = true;
    return;
  }
  running_ = true;
  Recalculate();
  running_ = false;
}

DesignWindow::RunBatch::RunBatch(DesignWindow& window) : window_(window) { ++window_.batchDepth_; }

DesignWindow::RunBatch::~RunBatch() {
  if (--window_.batchDepth_ > 0 || !window_.runPending_) return;
  window_.runPending_ = false;
  window_.RequestRun();
}

// ---- Result grid ----

void DesignWindow::SetUpResultGrid(MSFlexGrid* grid, platform::SSPanel* panel, QLineEdit* selectedBox,
                                   const modMain::SectionTable* table, const std::vector<int>& widths,
                                   const QStringList& headings) {
  grid_ = grid;
  gridPanel_ = panel;
  selectedBox_ = selectedBox;
  table_ = table;
  const int cols = static_cast<int>(widths.size());
  const int sections = table->empty() ? 0 : static_cast<int>(table->size()) - 1;
  {
    MSFlexGrid::QuietChanges quiet(*grid);
    grid->SetCols(cols);
    grid->SetRows(sections + 1);
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetRowHeight(0, 600);
    for (int c = 0; c < cols; ++c) {
      grid->SetColWidth(c, widths[static_cast<std::size_t>(c)] * 5 / 4);
      grid->SetFixedAlignment(c, Qt::AlignCenter);
      if (c < headings.size()) grid->SetTextMatrix(0, c, headings[c]);
    }
    // Figures read right, dashes included; the verdict stands centred.
    for (int c = 1; c + 1 < cols; ++c) grid->SetColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    grid->SetColAlignment(cols - 1, Qt::AlignCenter);
    for (int i = 1; i <= sections; ++i) {
      const modMain::SectionProps& p = (*table)[static_cast<std::size_t>(i)];
      grid->SetTextMatrix(i, 0, Q(p.SectionName));
      grid->SetTextMatrix(i, 1, Q(platform::FormatPattern(p.Weight, "0.#0")));
    }
  }
  // Sized even for an empty table, so row 0 always exists for "no section".
  modMain::ClearSectionResults(static_cast<std::size_t>(sections));
  // A window may prepare its grid again (another table or other columns).
  connect(grid, &MSFlexGrid::SelChange, this, &DesignWindow::ResultSelChange, Qt::UniqueConnection);
}

bool DesignWindow::RowPasses(int row) const {
  return row > 0 && static_cast<std::size_t>(row) < modMain::SectionResults.size() &&
         modMain::SectionResults[static_cast<std::size_t>(row)].Pass != 0;
}

void DesignWindow::WriteVerdicts() {
  const int last = grid_->Cols() - 1;
  const int rows = grid_->Rows() - 1;
  MSFlexGrid::QuietChanges quiet(*grid_);
  const int keepRow = grid_->Row();
  for (int i = 1; i <= rows; ++i) {
    const Verdict verdict = RowVerdict(static_cast<std::int16_t>(i), OptimumRow);
    const QString text = VerdictText(verdict);
    if (verdict != Verdict::Optimum && grid_->TextMatrix(i, last) == text) continue;
    grid_->SetRow(i);
    grid_->SetCol(last);
    grid_->SetCellBackColor(verdict == Verdict::Optimum ? kOptimumColour
                            : verdict == Verdict::Pass  ? kPassColour
                                                        : kFailColour);
    grid_->SetText(text);
  }
  grid_->SetRow(keepRow);
}

void DesignWindow::SelectWholeRow(MSFlexGrid* grid, int row) {
  GridSelGuard = -1;
  {
    MSFlexGrid::QuietChanges quiet(*grid);
    grid->SetRow(row);
    grid->SetCol(0);
    grid->SetColSel(grid->Cols() - 1);
  }
  GridSelGuard = 0;
}

void DesignWindow::ApplyChoice() {
  if (OptimumRow == 0) {
    grid_->SetVisible(false);
    gridPanel_->SetCaption(" NO SUITABLE SECTIONS AVAILABLE");
    // Nothing is chosen, so nothing may be named.
    SetBoxText(selectedBox_, QString());
    SelectedRow = 0;
    SelectWholeRow(grid_, grid_->Row());
    NothingChosen();
    return;
  }
  if (!grid_->Visible()) {
    grid_->SetVisible(true);
    gridPanel_->SetCaption(" Sections");
  }
  SetBoxText(selectedBox_, Q((*table_)[static_cast<std::size_t>(OptimumRow)].SectionName));
  SelectedRow = OptimumRow;
  SelectWholeRow(grid_, OptimumRow);
  grid_->SetTopRow(OptimumRow);
  SectionChosen(OptimumRow);
}

void DesignWindow::ChooseRow(int row) {
  int current = row;
  if (row > 0) {
    if (RowPasses(row)) {
      SetBoxText(selectedBox_, Q((*table_)[static_cast<std::size_t>(row)].SectionName));
      SelectedRow = static_cast<std::int16_t>(row);
      SectionChosen(SelectedRow);
    } else if (SelectedRow > 0) {
      current = SelectedRow;
    } else if (OptimumRow > 0) {
      current = OptimumRow;
    }
  }
  SelectWholeRow(grid_, current);
}

void DesignWindow::ResultSelChange() {
  if (GridSelGuard == -1) {
    GridSelGuard = 0;
    return;
  }
  ChooseRow(grid_->Row());
}

// ---- Sheet details and buttons ----

platform::SSPanel* DesignWindow::BuildSheetPanel(TextBox* sheetNo, TextBox* description, TextBox* revisionDate,
                                                 TextBox* selected,
                                                 const std::vector<std::pair<QString, TextBox*>>& extra) {
  sheetBox_ = sheetNo;
  descriptionBox_ = description;
  revisionBox_ = revisionDate;
  platform::SSPanel* panel = CaptionedPanel(this, " Sheet Details", "SSPanel1(1)");
  auto caption = [panel](QHBoxLayout* line, const QString& text, TextBox* box) {
    auto* label = new QLabel(text, panel);
    label->setBuddy(box);
    box->setAccessibleName(text);
    line->addWidget(label);
    line->addWidget(box);
    return label;
  };
  for (TextBox* box : {sheetNo, revisionDate, selected}) box->setFixedWidth(X(1200));
  // What the user sees is what the record keeps.
  sheetNo->setMaxLength(int(decltype(modMain::SectionRecord::SheetNo)::Width));
  description->setMaxLength(int(decltype(modMain::SectionRecord::Description)::Width));
  revisionDate->setMaxLength(int(decltype(modMain::SectionRecord::RevisionDate)::Width));
  for (TextBox* box : {sheetNo, description, revisionDate})
    connect(box, &TextBox::KeyPress, this, [](int& key) { key = modMain::EnterToTab(static_cast<std::int16_t>(key)); });
  auto* first = new QHBoxLayout;
  first->setSpacing(X(90));
  caption(first, "Sheet No.", sheetNo);
  first->addSpacing(X(120));
  caption(first, "Description", description);
  first->addSpacing(X(120));
  caption(first, "Revision Date", revisionDate);
  auto* second = new QHBoxLayout;
  second->setSpacing(X(90));
  // Written by the window only.
  selected->setReadOnly(true);
  selected->setStyleSheet("background-color: white;");
  caption(second, "Selected Section", selected);
  for (const auto& [text, box] : extra) {
    box->setReadOnly(true);
    box->setStyleSheet("background-color: white;");
    box->setFixedWidth(X(1200));
    second->addSpacing(X(120));
    caption(second, text, box)->setObjectName(box->objectName() + " caption");
  }
  second->addStretch();
  lblLoadFact = new QLabel("WARNING Load factors modified", panel);
  lblLoadFact->setObjectName("lblLoadFact");
  QFont warning = lblLoadFact->font();
  warning.setBold(true);
  warning.setPointSizeF(9.75);
  lblLoadFact->setFont(warning);
  QPalette colours = lblLoadFact->palette();
  colours.setColor(QPalette::WindowText, QColor(128, 0, 0));
  lblLoadFact->setPalette(colours);
  lblLoadFact->setVisible(false);
  second->addWidget(lblLoadFact);
  auto* lines = new QVBoxLayout(panel);
  lines->setContentsMargins(X(90), CaptionHeight(panel), X(90), X(90));
  lines->setSpacing(X(90));
  lines->addLayout(first);
  lines->addLayout(second);
  return panel;
}


void DesignWindow::BuildButtonBar(platform::SSPanel* bar, bool loadFactors) {
  // The letters after "&" work with Alt.
  const char* captions[5] = {"&Print", "&OK", "&Cancel", "&Manual", "Load &Factors"};
  const char* tips[5] = {"Print this calculation", "Save this section in the project", "Quit this screen without update",
                         "View the design manual", "View'modify the load factors"};
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(X(120), X(90), X(120), X(90));
  row->setSpacing(X(120));
  row->addStretch();
  for (int i = 0; i < (loadFactors ? 5 : 4); ++i) {
    auto* b = new platform::SSCommand(captions[i], bar);
    b->setObjectName(QString("SSCommand1(%1)").arg(i));
    b->setToolTip(tips[i]);
    b->setAutoDefault(false);
    b->setMinimumWidth(X(1095));
    row->addWidget(b);
    SSCommand1[static_cast<std::size_t>(i)] = b;
  }
  row->addStretch();
  connect(SSCommand1[0], &platform::SSCommand::Click, this, &DesignWindow::PrintClicked);
  connect(SSCommand1[1], &platform::SSCommand::Click, this, &DesignWindow::OkClicked);
  connect(SSCommand1[2], &platform::SSCommand::Click, this, &QDialog::reject);
  connect(SSCommand1[3], &platform::SSCommand::Click, this, &DesignWindow::ManualClicked);
  if (loadFactors) connect(SSCommand1[4], &platform::SSCommand::Click, this, &DesignWindow::LoadFactorsClicked);
  SSCommand1[0]->setEnabled(static_cast<bool>(frmMain::PreviewOpener()));
  SSCommand1[3]->setEnabled(!modMain::ManualPath.empty());
}

void DesignWindow::RestoreSheetDetails(const modMain::SectionRecord& stored) {
  SetBoxText(sheetBox_, Q(stored.SheetNo.Trimmed()));
  SetBoxText(descriptionBox_, Q(stored.Description.Trimmed()));
  SetBoxText(selectedBox_, Q(stored.SectionName.Trimmed()));
  SetBoxText(revisionBox_, Q(stored.RevisionDate.Trimmed()));
}

void DesignWindow::ChooseStoredSection(const std::string& name) {
  if (platform::Trim(S(selectedBox_->text())) == name) return;
  for (int i = 1; i < static_cast<int>(table_->size()); ++i) {
    if (platform::Trim((*table_)[static_cast<std::size_t>(i)].SectionName) != name) continue;
    ChooseRow(i);
    grid_->SetTopRow(SelectedRow);
    break;
  }
}

modMain::SectionRecord DesignWindow::NewRecord(float span, float centres) const {
  modMain::SectionRecord r;
  r.SheetNo = platform::Trim(S(sheetBox_->text()));
  r.Product = product_;
  r.Description = platform::Trim(S(descriptionBox_->text()));
  r.SectionName = platform::Trim(S(selectedBox_->text()));
  r.RevisionDate = platform::Trim(S(revisionBox_->text()));
  r.Params[1] = span;
  r.Params[2] = centres;
  modMain::SectionProps none;
  const modMain::SectionProps& p =
      SelectedRow > 0 && static_cast<std::size_t>(SelectedRow) < table_->size() ? (*table_)[std::size_t(SelectedRow)]
                                                                                 : none;
  r.Depth() = p.Depth;
  r.TopFlange() = p.TopFlange;
  r.BottomFlange() = p.BottomFlange;
  r.TopLip() = p.TopLip;
  r.BottomLip() = p.BottomLip;
  r.Thickness() = p.Thickness;
  r.Weight() = p.Weight;
  return r;
}

void DesignWindow::PrintClicked() {
  if (!CommitEntry()) return;
  if (SelectedRow == 0) {
    platform::MsgBox("No section selected");
    return;
  }
  AssignParameters();
  modMain::ReportKind = product_;
  if (const frmMain::WindowOpener open = frmMain::PreviewOpener()) open(this);
}

void DesignWindow::OkClicked() {
  if (!CommitEntry()) return;
  if (platform::Trim(S(sheetBox_->text())).empty()) {
    platform::MsgBox("Please enter a sheet number");
    return;
  }
  if (platform::Trim(S(selectedBox_->text())).empty()) {
    platform::MsgBox("No section selected");
    return;
  }
  if (!RowPasses(SelectedRow)) {
    platform::MsgBox("Section failed");
    return;
  }
  if (!MayStore()) return;
  if (!modMain::ConfirmStoredText({{S(sheetBox_->accessibleName()), platform::Trim(S(sheetBox_->text()))},
                                   {S(descriptionBox_->accessibleName()), platform::Trim(S(descriptionBox_->text()))}},
                                  S(windowTitle())))
    return;
  AssignParameters();
  StoreSection();
  accept();
}

void DesignWindow::StoreSection() {
  using namespace modMain;
  if (ProjectSections.empty()) ProjectSections.resize(1);
  if (EditMode == 1) {
    // The entry being edited is the project grid's current row; blanking
    // its sheet number lets the sort drop it.
    const frmMain* project = frmMain::Instance();
    const int index = project ? project->MSFlexGrid1->Row() : EditIndex;
    if (index >= 1 && index <= SectionCount()) ProjectSections[static_cast<std::size_t>(index)].SheetNo = "";
  }
  ProjectSections.push_back(CurrentSection);
  SortSections();
  ProjectDirty = -1;
}

void DesignWindow::ManualClicked() {
  const std::string& setting = modMain::ManualPages[static_cast<std::size_t>(ManualPageSetting())];
  modMain::OpenDesignManual(platform::ToInt16(platform::LeadingNumber(setting)));
}

void DesignWindow::GetLoadFactors() { Factors = purlins::GetLoadFactors(); }

void DesignWindow::LoadFactorsClicked() {
  if (!CommitEntry()) return;
  {
    frmLoadFactors dialog(this);
    dialog.exec();
  }
  GetLoadFactors();
  if (lblLoadFact) lblLoadFact->setVisible(modMain::LoadFactorsModified == -1);
  RequestRun();
}

void DesignWindow::OpenUdlCalculator(const UdlInputBlock& inputs, std::int16_t mode, TextBox* target) {
  if (!CommitEntry()) return;
  const UdlOpener& open = UdlCalculatorOpener();
  if (!open) return;
  UdlInputs = inputs;
  UdlMode = mode;
  UdlAdopted = 0;
  UdlTargetBox = target;
  open(this);
  UdlTargetBox = nullptr;
  // An adopted load is taken as if typed: held to the box's bounds at once.
  if (UdlAdopted == -1) CommitBox(target);
}

void DesignWindow::OpenSnowDrift() {
  if (!CommitEntry()) return;
  const SnowDriftOpener& open = SnowDriftWindowOpener();
  if (!open) return;
  AssignParameters();
  open(this);
}

}  // namespace purlins
