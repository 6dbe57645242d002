/*
 * Builds the dialog that lists the purlins across a snow drift, draws their positions to scale and
 * lets the user edit or optimise them. The constructor creates the controls first, then reads the
 * design, the load factors and the drift figures into a TransverseLayout, which holds the purlins
 * from then on. The grid and the diagram are views of that layout: an edit changes a purlin there,
 * has the layout recalculated and redraws both. Printing copies the layout's totals into a shared
 * report record before the preview opens.
 */
#include "snow/ui/frmTransverse.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/controls.h"
#include "platform/drawsurface.h"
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

namespace snow {

using platform::FormatPattern;
using platform::MSFlexGrid;
using platform::TextBox;
using purlins::X;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Fmt(float v, const char* pattern) { return Q(platform::FigureText(v, pattern)); }
// The site snow load is read from the report header's text each time it is asked for, so nothing
// here keeps a copy of it.
float SiteSnowLoad() { return platform::ToSingle(platform::LeadingNumber(reports::HeaderBox(8))); }

constexpr int kDiagramHeightMm = 16;
constexpr double kMmPerInch = 25.4;

}  // namespace

// Build must come before Load, which writes into the controls. An exception from Load, including
// the one it throws when the layout cannot start, ends in the message and leaves loaded_ false.
frmTransverse::frmTransverse(QWidget* parent, std::int16_t caseIndex) : QDialog(parent), DriftCaseIndex(caseIndex) {
  setObjectName("frmTransverse");
  setWindowTitle("Transverse Snow Drift Loading");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  Build();
  try {
    Load();
    loaded_ = true;
  } catch (const std::exception&) {
    platform::MsgBox("Initial calculation error - please check the figures.");
  }
}

frmTransverse::~frmTransverse() = default;

void frmTransverse::Build() {
  // Top panel: what the layout is worked out from.
  auto* top = new platform::SSPanel(this);
  top->setObjectName("TopPanel");
  auto* readouts = new QGridLayout;
  const char* captions[7] = {"Purlin Span", "Drift Length", "Active Length", "Max. Drift Load (Sd)",
                             "Dead Load", "Service Load", "Wind Pressure"};
  // The captions run down four rows and then into a second block three grid columns to the right:
  // "Load" number 5, the service load, gets row 5 % 4 = 1 and column (5 / 4) * 3 = 3. The first
  // three values are lengths in metres, the rest pressures.
  for (int i = 0; i < 7; ++i) {
    auto*& value = Label3[static_cast<std::size_t>(i)];
    value = purlins::ValueBox(top, QString("Label3(%1)").arg(i), "", captions[i]);
    purlins::AddField(readouts, i % 4, captions[i], value, i < 3 ? QString("m.") : QString::fromUtf8("kN/m\xC2\xB2"),
                      (i / 4) * 3);
  }
  // Takes row 3 of the second block, the one place the seven readouts leave free.
  Text2 = new TextBox(top);
  Text2->setObjectName("Text2");
  Text2->setReadOnly(true);
  purlins::AddField(readouts, 3, "Original section", Text2, {}, 3);
  readouts->setColumnStretch(6, 1);

  Label4 = new QLabel(top);
  Label4->setObjectName("Label4");
  QFont bold = Label4->font();
  bold.setBold(true);
  Label4->setFont(bold);
  QPalette palette = Label4->palette();
  palette.setColor(QPalette::WindowText, QColor(128, 0, 0));
  Label4->setPalette(palette);

  SSCommand2 = new platform::SSCommand("Optimise", top);
  SSCommand2->setObjectName("SSCommand2");
  SSCommand2->setAutoDefault(false);
  SSCommand2->setMinimumWidth(X(1200));
  connect(SSCommand2, &platform::SSCommand::Click, this, &frmTransverse::Optimise);

  auto* message = new QHBoxLayout;
  message->addWidget(Label4, 1);
  message->addWidget(SSCommand2);
  auto* topLayout = new QVBoxLayout(top);
  topLayout->setContentsMargins(X(120), X(90), X(120), X(90));
  topLayout->addLayout(readouts);
  topLayout->addLayout(message);

  Picture1 = new platform::DrawSurface(this);
  Picture1->setObjectName("Picture1");
  Picture1->setAccessibleName("Purlin positions across the drift");
  // Converts the height to pixels at the screen's resolution, so the diagram's millimetre
  // coordinates fit: at 96 dots per inch, 16 * 96 / 25.4 = 60.5 gives 60 pixels.
  Picture1->setFixedHeight(static_cast<int>(std::lround(kDiagramHeightMm * logicalDpiY() / kMmPerInch)));
  Picture1->SetScaleMode(platform::DrawScaleMode::Stretch);

  // The purlins, with the two cell editors over the grid.
  GridPanel = purlins::CaptionedPanel(this, " Purlins", "GridPanel");
  auto* gridLayout = new QVBoxLayout(GridPanel);
  gridLayout->setContentsMargins(X(90), purlins::CaptionHeight(GridPanel), X(90), X(90));
  MSFlexGrid1 = new MSFlexGrid(GridPanel);
  MSFlexGrid1->setObjectName("MSFlexGrid1");
  MSFlexGrid1->setAccessibleName("Purlins");
  gridLayout->addWidget(MSFlexGrid1);
  // Both editors are children of the grid because PlaceEditor uses a cell's rectangle as their
  // geometry without shifting it.
  Text1 = new TextBox(MSFlexGrid1);
  Text1->setObjectName("Text1");
  Text1->setAccessibleName("Centres");
  Text1->hide();
  Combo1 = new QComboBox(MSFlexGrid1);
  Combo1->setObjectName("Combo1");
  Combo1->setAccessibleName("Section");
  Combo1->hide();
  connect(MSFlexGrid1, &MSFlexGrid::Click, this, &frmTransverse::GridClicked);
  // An editor does not move with the cells, so after a scroll it would lie over a different one.
  connect(MSFlexGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, &frmTransverse::HideEditors);
  connect(MSFlexGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, &frmTransverse::HideEditors);
  connect(Text1, &TextBox::KeyPress, this, &frmTransverse::CentresKey);
  // The centres box can hide whenever it loses the focus. The section list cannot, since opening
  // its drop-down also takes the focus; eventFilter deals with that.
  connect(Text1, &TextBox::LostFocus, Text1, &QWidget::hide);
  // The activated signal comes from a choice by the user, not from setCurrentIndex, so filling the
  // list or opening the editor does not change a purlin.
  connect(Combo1, &QComboBox::activated, this, &frmTransverse::SectionChosen);
  MSFlexGrid1->installEventFilter(this);
  Combo1->installEventFilter(this);

  platform::SSPanel* bar = BuildPrintCloseBar(this, SSCommand1, [this] { Print(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(top);
  layout->addWidget(Picture1);
  layout->addWidget(GridPanel, 1);
  layout->addWidget(bar);

  // Grid: eight columns, the first a title column.
  MSFlexGrid1->SetCols(8);
  MSFlexGrid1->SetRows(1);
  MSFlexGrid1->SetFixedRows(1);
  MSFlexGrid1->SetFixedCols(1);
  const int widths[8] = {400, 900, 900, 900, 900, 900, 1100, 900};
  const char* headings[8] = {"No.", "Centres", "Running", "Load", "Capacity", "Percent", "Section", "Status"};
  for (int c = 0; c < 8; ++c) {
    MSFlexGrid1->SetColWidth(c, widths[c] * 5 / 4);
    MSFlexGrid1->SetTextMatrix(0, c, headings[c]);
    MSFlexGrid1->SetColAlignment(c, c <= 5 ? Qt::AlignRight | Qt::AlignVCenter
                                           : c == 6 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
  }
  MSFlexGrid1->setMinimumHeight(X(2400));
  int gridWidth = 0;
  // Uses the same scaled widths as the columns above, so that all eight fit beside the vertical
  // scroll bar; a width of 900 counts as 1125 twips in both places.
  for (int w : widths) gridWidth += platform::Twips(w * 5 / 4);
  MSFlexGrid1->setMinimumWidth(gridWidth + MSFlexGrid1->verticalScrollBar()->sizeHint().width() + 4);
}

void frmTransverse::GetLoadFactors() { Factors = modMain::ReadLoadFactorSet(true); }

// Sets up in a fixed order: the factors go into the loads, the loads and the design go into the
// layout, and the section search must have set DesignRow before Start uses it. The drift
// coefficient, length and slope are not members of the window, so they must be set before it is
// constructed.
void frmTransverse::Load() {
  GetLoadFactors();
  Loading = -1;
  const modMain::SectionRecord& design = modMain::CurrentSection;
  const float So = SiteSnowLoad();

  TransverseInputs in;
  in.dead = design.Params[14];
  in.service = design.Params[15];
  in.imposed = design.Params[16];
  in.coefficient = DriftCoefficient;
  in.So = So;
  in.driftLength = DriftLength;
  in.slope = DriftSlope;
  in.factors = Factors;
  const TransverseLoads loads = WorkOutLoads(in);
  Label4->setText(loads.active > 0.0f ? QString() : QString("Possible purlin load > drift load - optimisation not needed"));

  // The sections of the design's depth.
  const std::string designName = design.SectionName.Trimmed();
  // Row 0 is passed over, and the limit of 32767 keeps each row number within the 16 bits that
  // SectionMap and DesignRow store.
  for (std::size_t i = 1; i < modMain::ZSections.size() && i <= 32767; ++i) {
    const modMain::SectionProps& p = modMain::ZSections[i];
    // Depths are compared exactly, so the list offers just the sections whose depth equals the
    // design's to the last digit.
    if (p.Depth != design.Params[3]) continue;
    const std::string name = platform::Trim(p.SectionName);
    Combo1->addItem(Q(name));
    // Goes in step with the addItem above: entry k of the list must stay the section at
    // SectionMap[k], so the list must not be sorted or added to on its own.
    SectionMap.push_back(static_cast<std::int16_t>(i));
    if (name == designName) {
      // DesignRow stays 0 when no section of this depth bears the design's name; if several do,
      // the last one counts.
      DesignRow = static_cast<std::int16_t>(i);
      Combo1->setCurrentIndex(Combo1->count() - 1);
    }
  }

  Label3[0]->setText(Fmt(design.Params[1], "0.##0"));
  Label3[1]->setText(Fmt(DriftLength, "0.##0"));
  Label3[2]->setText(Fmt(loads.active, "0.##0"));
  Label3[3]->setText(Fmt(DriftCoefficient * So, "0.##0"));
  Label3[4]->setText(Fmt(design.Params[14], "0.##0"));
  Label3[5]->setText(Fmt(design.Params[15], "0.##0"));
  // Wind pressure is shown for the steep product alone; for others the box is blank.
  Label3[6]->setText(design.Product.Trimmed() == modMain::kProductSteep ? Fmt(design.Params[18], "0.##0") : QString());
  Text2->setText(Q(designName));

  TransverseDesign d;
  d.span = design.Params[1];
  d.centres = design.Params[2];
  d.system = design.Params[10];
  d.factorD = Factors.Dead;
  d.effectiveLength = modMain::EffectiveLength;
  d.unrestrainedFactor = modMain::UnrestrainedFactor;
  layout_ = std::make_unique<TransverseLayout>(loads, d);
  if (!layout_->Start(DesignRow, design.SectionName.Get()))
    throw std::runtime_error("more purlins than the layout holds");
  Refresh();
  Loading = 0;
}

// Call after any change to a purlin. Recalculation comes first because both displays read the
// purlins' stored results.
void frmTransverse::Refresh() {
  layout_->Recalculate();
  DisplayGrid();
  DisplayDiagram();
}

void frmTransverse::DisplayGrid() {
  MSFlexGrid& g = *MSFlexGrid1;
  // Colouring a status cell moves the grid's current cell, so the user's position is noted here
  // and put back at the end.
  const int row = g.Row(), col = g.Col();
  const int n = layout_->Count();
  {
    MSFlexGrid::QuietChanges quiet(g);
    g.SetRows(n + 1);
    const TransverseLayout& l = *layout_;
    const float span = l.Design().span;
    for (int i = 1; i <= n; ++i) {
      const TransversePurlin& p = l.Purlin(i);
      // A utilisation of exactly 1, shown as 100 percent, still passes.
      const bool fails = p.Utilisation > 1.0f;
      purlins::SetCell(&g, i, 0, QString::number(i));
      purlins::SetCell(&g, i, 1, Fmt(p.Centres, "0.##0"));
      purlins::SetCell(&g, i, 2, Fmt(p.Running, "0.##0"));
      // The column shows the purlin's stored load multiplied by the span, not the stored load
      // itself.
      purlins::SetCell(&g, i, 3, Fmt(span * p.Load, "0.##0"));
      purlins::SetCell(&g, i, 4, Fmt(p.Capacity, "0.##0"));
      purlins::SetCell(&g, i, 5, std::isfinite(p.Utilisation) ? Fmt(p.Utilisation * 100.0f, "0.#0") : QString("-"));
      purlins::SetCell(&g, i, 6, Q(p.SectionName));
      purlins::SetCell(&g, i, 7, fails ? "FAIL" : "PASS");
      g.SetRow(i);
      g.SetCol(7);
      g.SetCellForeColor(fails ? QColor(255, 0, 0) : QColor(0, 128, 0));
    }
    // The list may have become shorter: with the current row at 9 and 6 purlins left, row 6 is
    // chosen; with none left, the heading row.
    g.SetRow(std::min(row, std::max(n, 0)));
    g.SetCol(col);
  }
}

void frmTransverse::DisplayDiagram() {
  platform::Drawing& d = Picture1->Draw();
  const double widthMm = Picture1->width() * kMmPerInch / Picture1->logicalDpiX();
  d.SetBounds(0, 0, widthMm, kDiagramHeightMm);
  d.Clear();
  const TransverseLayout& l = *layout_;
  const float a = l.Loads().active;
  const int n = l.Count();
  // With an active length under 1 m, or no purlins, the diagram stays blank. This also keeps the
  // division below away from zero.
  if (a < 1.0f || n <= 0) return;
  // Leaves 5 mm at each side and a quarter of the active length beyond its end. For a width of 210
  // mm and 8 m active, s = 200 / 10 = 20, so the arrow ends at 165 mm and a purlin at 10 m stands
  // at 205 mm.
  const double s = (widthMm - 10.0) / (1.25 * a);  // mm a metre
  d.SetPenWidth(0.5);
  d.SetPenStyle(platform::PenStyle::Solid);
  d.SetPenColour(platform::Rgb(192, 192, 192));
  const double e = 5 + s * a;
  d.Line(5, 5, e, 5);
  d.Line(5, 5, 6, 4);
  d.Line(5, 5, 6, 6);
  d.Line(e, 5, e - 1, 4);
  d.Line(e, 5, e - 1, 6);
  d.SetPenColour(platform::Rgb(0, 0, 0));
  for (int i = 1; i <= n; ++i) {
    const double x = 5 + s * l.Purlin(i).Running;
    // Each purlin is drawn as a small Z: top flange to the right, web, bottom flange to the left.
    d.Line(x, 8, x + 1, 8);
    d.Line(x, 8, x, 12);
    d.Line(x, 12, x - 1, 12);
  }
}

void frmTransverse::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  HideEditors();
  // A resize can arrive before Load has created the layout, when there is nothing to draw yet.
  if (layout_) DisplayDiagram();
}

void frmTransverse::Optimise() {
  HideEditors();
  // Both views are redrawn whatever the result, so the user sees the layout's state behind the
  // message.
  const TransverseLayout::OptimiseResult result = layout_->Optimise();
  DisplayGrid();
  DisplayDiagram();
  if (result == TransverseLayout::OptimiseResult::FirstFails)
    platform::MsgBox("1st section fails - please decrease the position or increase the depth of section");
  else if (result == TransverseLayout::OptimiseResult::TooManyPurlins)
    platform::MsgBox("The drift needs more than " + std::to_string(kMaxListedPurlins) +
                     " purlins with this section - please increase the depth of section");
}

// ---- Editing in the grid ----

void frmTransverse::GridClicked() {
  const int row = MSFlexGrid1->Row(), col = MSFlexGrid1->Col();
  // Purlins are numbered from 1 to match the grid rows; row 0 holds the headings. Just the centres
  // and section columns can be edited, and opening one editor hides the other.
  if (row < 1 || row > layout_->Count()) {
    HideEditors();
  } else if (col == 1) {
    Combo1->hide();
    PlaceEditor(Text1, row, col);
    Text1->setText(MSFlexGrid1->TextMatrix(row, col));
    Text1->selectAll();
    Text1->setFocus();
  } else if (col == 6) {
    Text1->hide();
    PlaceEditor(Combo1, row, col);
    // When the cell's section is not in the list, findText gives -1 and the editor opens with
    // nothing selected.
    Combo1->setCurrentIndex(Combo1->findText(MSFlexGrid1->TextMatrix(row, col).trimmed(), Qt::MatchExactly));
    Combo1->setFocus();
  } else {
    HideEditors();
  }
}

void frmTransverse::PlaceEditor(QWidget* editor, int row, int col) {
  const QRect cell = MSFlexGrid1->CellRect(row, col);
  if (cell.isEmpty()) return;
  const int nudge = platform::Twips(15);
  // The editor may be taller than its row, since it gets at least the height it asks for.
  editor->setGeometry(cell.left() - nudge, cell.top() - nudge, cell.width() + nudge,
                      std::max(cell.height(), editor->sizeHint().height()));
  editor->show();
  editor->raise();
}

void frmTransverse::HideEditors() {
  Text1->hide();
  Combo1->hide();
}

// Enter commits the centres; leaving the box any other way hides it and drops the text. Zeroing
// the key, which is passed by reference, tells the caller it has been used.
void frmTransverse::CentresKey(int& key) {
  if (key != 13) return;
  key = 0;
  const int row = MSFlexGrid1->Row();
  // A decimal comma ("1,8" read as 1) is refused; the cell keeps its centres.
  if (const std::string refusal =
          platform::TypedNumberRefusal(Text1->text().toStdString(), Text1->accessibleName().toStdString());
      !refusal.empty()) {
    Text1->setText(MSFlexGrid1->TextMatrix(row, 1));
    Text1->selectAll();
    platform::MsgBox(refusal, platform::OKOnly | platform::Exclamation, windowTitle().toStdString());
    return;
  }
  const float v = platform::ToSingle(platform::LeadingNumber(Text1->text().toStdString()));
  // Centres must be above 0 and at most 2.5 m. Other values change nothing and leave the box open
  // with the text as typed.
  if (!(v > 0.0f && v <= 2.5f)) return;
  const QString text = Fmt(v, "0.##0");
  MSFlexGrid1->SetTextMatrix(row, 1, text);
  platform::Ui().SendTab();
  // Reads back the formatted text rather than using v, so the layout works with the centres the
  // grid shows: 1.2346 is stored as 1.235.
  layout_->Purlin(row).Centres = platform::ToSingle(platform::LeadingNumber(text.toStdString()));
  Refresh();
}

void frmTransverse::SectionChosen(int index) {
  if (Loading || index < 0 || static_cast<std::size_t>(index) >= SectionMap.size()) return;
  const int row = MSFlexGrid1->Row();
  if (row < 1 || row > layout_->Count()) return;
  // The list index is turned into a ZSections row here, and the layout is given both that row and
  // the name.
  layout_->ChangeSection(row, SectionMap[static_cast<std::size_t>(index)], Combo1->itemText(index).toStdString());
  Refresh();
  Combo1->hide();
  MSFlexGrid1->setFocus();
}

bool frmTransverse::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter or F2 on a cell opens its editor, as a click does.
    if (watched == MSFlexGrid1 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_F2)) {
      GridClicked();
      return true;
    }
    if (watched == Combo1 && key->key() == Qt::Key_Escape) {
      Combo1->hide();
      MSFlexGrid1->setFocus();
      return true;
    }
  } else if (event->type() == QEvent::FocusOut && watched == Combo1 &&
             static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    Combo1->hide();
  }
  return QDialog::eventFilter(watched, event);
}

// ---- Print ----

void frmTransverse::AssignParameters() {
  TransverseReportRecord& r = TransverseReport;
  r.CaseIndex = DriftCaseIndex;
  // Worked out again from the current header text, by the same product that Load shows as the
  // maximum drift load.
  r.Sd = DriftCoefficient * SiteSnowLoad();
  r.Ls = DriftLength;
  r.ActiveDriftLength = layout_->Loads().active;
  r.PurlinCount = static_cast<std::int16_t>(layout_->Count());
}

void frmTransverse::Print() {
  HideEditors();
  // The record and the report kind must be set before the preview opens. If there is no opener,
  // they are still set but no preview appears.
  AssignParameters();
  modMain::ReportKind = "Transverse";
  if (const frmMain::WindowOpener open = frmMain::PreviewOpener()) open(this);
}

}  // namespace snow
