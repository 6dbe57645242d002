/*
 * Builds the wizard's modal side dialogs for dynamic classification, dominant openings, parapets
 * and funnelling, and a notice about curved-roof limits. The four entry dialogs fill their
 * controls from the shared Building() record and read their number boxes through a NumberEntry,
 * which can refuse a text. Dominant openings, parapets and funnelling write to the record only in
 * Ok, after the focused box has been read, so Cancel leaves it alone. The classification dialog
 * has no Cancel and stores the chosen building type at once.
 */
#include "windwizard/ui/winddialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/numtext.h"
#include "platform/qt_ui_services.h"
#include "platform/ui_services.h"
#include "windwizard/ui/wizardpictures.h"

namespace windwizard {

namespace {

QString P3(double v) { return QString::fromStdString(platform::FormatPattern(v, "0.##0")); }
// Reads whatever the box shows now, without the number rule. The Ok methods therefore call
// CommitFocused first, so that a text still being typed is checked before it is used.
double Value(const QLineEdit* box) { return BoxValue(box->text().toStdString()); }

// A picture of the dialog, named for screen readers.
QLabel* Picture(const QPixmap& pixmap, const QString& name, const QString& objectName, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(objectName);
  label->setPixmap(pixmap);
  label->setFixedSize(pixmap.size());
  label->setAccessibleName(name);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

void Centre(QDialog* d) {
  // The size has to be settled first, because the position is worked out from the dialog's own
  // rect. On a 1920 x 1040 free area at the origin, a 400 x 300 dialog goes to (959 - 199, 519 -
  // 149) = (760, 370).
  d->adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    d->move(screen->availableGeometry().center() - d->rect().center());
}

// A long button caption over several lines (a tool button does not wrap).
QString Wrapped(const QString& text, int width = 64) {
  QString out, line;
  for (const QString& word : text.split(' ')) {
    // The 1 stands for the space before the word. With width 64, a line of 60 characters still
    // takes a word of 3 (60 + 1 + 3 = 64) but not one of 4. The test for an empty line keeps a
    // word longer than the width whole on its own line, with no blank line before it.
    if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
      out += line + '\n';
      line.clear();
    }
    line += (line.isEmpty() ? "" : " ") + word;
  }
  return out + line;
}

QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setBuddy(buddy);
  // NumberEntry names a box in its refusal by the accessible name, so the caption's mnemonic mark
  // is taken out: "Building &Height H (m)" is announced as "Building Height H (m)".
  buddy->setAccessibleName(QString(text).remove('&'));
  return l;
}

// Only Cancel is connected here. The caller has to connect the first button to its own Ok, which
// decides whether the dialog may close.
std::array<platform::SSCommand*, 2> OkCancel(QDialog* d, QBoxLayout* layout) {
  std::array<platform::SSCommand*, 2> b{new platform::SSCommand("OK", d), new platform::SSCommand("Cancel", d)};
  b[0]->setDefault(true);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(b[0]);
  row->addWidget(b[1]);
  layout->addLayout(row);
  QObject::connect(b[1], &platform::SSCommand::Click, d, &QDialog::reject);
  return b;
}

}  // namespace

// Makes a box whose text is rewritten in the three-decimal pattern each time it is read, and then
// runs `left` if there is one. Both also happen when the focus only passed through, since `typed`
// is ignored; neither happens when the text is refused.
platform::TextBox* NumberBox(NumberEntry& entry, const QString& name, QWidget* parent, bool enterMovesOn,
                             std::function<void()> left) {
  auto* box = new platform::TextBox(parent);
  box->setObjectName(name);
  entry.Add(box, enterMovesOn, [box, left = std::move(left)](const std::string& text, bool) {
    // The text is rewritten before `left` runs, because the recalculations read the box again and
    // should work from the number the user sees.
    box->setText(P3(BoxValue(text)));
    if (left) left();
  });
  return box;
}

// ---------------------------------------------------------------- classification

frmWindDC::frmWindDC(QWidget* parent) : QDialog(parent) {
  setObjectName("frmWindDC");
  setWindowTitle("Dynamic Classification");
  setModal(true);
  platform::PressButtonsOnEnter(this);
  entry_ = new NumberEntry(this);
  auto* layout = new QVBoxLayout(this);
  // The callback uses labels created further down. That is sound because NumberEntry reads nothing
  // until the window is visible, and the constructor's own CalcCr call comes last.
  txtMaxHeight = NumberBox(*entry_, "txtMaxHeight", this, true, [this] { CalcCr(); });
  auto* heightRow = new QHBoxLayout;
  heightRow->addWidget(Caption("Building &Height H (m)", txtMaxHeight, this));
  heightRow->addWidget(txtMaxHeight);
  layout->addLayout(heightRow);
  auto* frame = new platform::SSFrame("Building Type Factor Kb", this);
  auto* grid = new QGridLayout(frame);
  // These are captions only; the Kb shown in the result comes from the calculation. Their order
  // has to match kBuildingTypeTexts.
  static const char* const factors[5] = {"= 8", "= 4", "= 2", "= 1", "= 0.5"};
  for (int i = 0; i < 5; ++i) {
    auto* b = new platform::SSRibbon(Wrapped(kBuildingTypeTexts[i]), frame);
    b->setObjectName(QString("SSRibbon1(%1)").arg(i));
    b->setAccessibleName(kBuildingTypeTexts[i]);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    SSRibbon1[std::size_t(i)] = b;
    grid->addWidget(b, i, 0);
    grid->addWidget(new QLabel(factors[i], frame), i, 1);
    connect(b, &platform::SSRibbon::Click, this, [this, i] {
      // The flag keeps a Click raised by SetValue, here or in the constructor, from running the
      // handler again while the ribbons are half set.
      if (pressing_) return;
      // A height typed and not yet left is read first (a button pressed
      // with the mouse leaves the focus where it was).
      entry_->CommitFocused();
      pressing_ = true;
      // Sets all five ribbons, so exactly one ends up pressed, and clicking the pressed one leaves
      // it pressed.
      for (int k = 0; k < 5; ++k) SSRibbon1[std::size_t(k)]->SetValue(k == i);
      pressing_ = false;
      // The record counts building types from 1, the ribbons from 0: the second ribbon stores 2. A
      // refused height does not stop the choice; the box has its held text back by now and CalcCr
      // works from that.
      Building().DcBuildingType = std::int16_t(i + 1);
      CalcCr();
    });
  }
  layout->addWidget(frame);
  txtKb = new QLineEdit(this);
  txtKb->setReadOnly(true);
  txtKb->setEnabled(false);
  txtCr = new QLineEdit(this);
  txtCr->setReadOnly(true);
  txtCr->setEnabled(false);
  auto* results = new QGridLayout;
  results->addWidget(Caption("Building Type Factor Kb", txtKb, this), 0, 0);
  results->addWidget(txtKb, 0, 1);
  results->addWidget(Caption("Dynamic Augmentation Factor Cr", txtCr, this), 1, 0);
  results->addWidget(txtCr, 1, 1);
  layout->addLayout(results);
  lblResult = new QLabel(this);
  lblResult->setObjectName("lblResult");
  QFont bold = lblResult->font();
  bold.setBold(true);
  lblResult->setFont(bold);
  lblResultText = new QLabel(this);
  auto* resultRow = new QHBoxLayout;
  resultRow->addWidget(lblResult);
  resultRow->addWidget(lblResultText, 1);
  layout->addLayout(resultRow);
  sscmdClose = new platform::SSCommand("Close", this);
  sscmdClose->setDefault(true);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(sscmdClose);
  layout->addLayout(row);
  // The height still being typed is read (and may be refused) before Close.
  connect(sscmdClose, &platform::SSCommand::Click, this, [this] {
    if (entry_->CommitFocused()) accept();
  });

  WindBuildingRecord& b = Building();
  // Written this way round, the test catches zero, negative numbers and NaN alike. The default
  // goes into the record itself, so opening the dialog is enough to set it.
  if (!(b.DcHeight > 0)) b.DcHeight = 1.0;
  txtMaxHeight->setText(P3(b.DcHeight));
  if (b.DcBuildingType < 1) b.DcBuildingType = 1;
  pressing_ = true;
  // A type above 5 presses the last ribbon: 7 gives min(7, 5) - 1 = 4. Only the ribbon is limited;
  // the record keeps its number.
  SSRibbon1[std::size_t(std::min<int>(b.DcBuildingType, 5) - 1)]->SetValue(true);
  pressing_ = false;
  // Takes the height from the box and the type from the record, so both must be filled in before
  // this call.
  CalcCr();
  Centre(this);
}

void frmWindDC::CalcCr() {
  WindBuildingRecord& b = Building();
  // The namespace is needed: inside the class, plain CalcCr would find this method instead of the
  // free function that does the calculation.
  const Classification c = windwizard::CalcCr(b, Value(txtMaxHeight), b.DcBuildingType);
  txtKb->setText(QString::number(c.kb));
  txtCr->setText(QString::fromStdString(c.crText));
  QPalette p = lblResult->palette();
  p.setColor(QPalette::WindowText, c.pass ? QColor(0, 128, 0) : QColor(255, 0, 0));
  lblResult->setPalette(p);
  lblResult->setText(c.pass ? "PASS" : "FAIL");
  lblResultText->setText(c.pass ? "Building is within the limitations of BS 6399-2:1997"
                                : "Building is outside the scope of BS 6399-2:1997");
}

// ---------------------------------------------------------------- dominant openings

frmWindDomOpen::frmWindDomOpen(QWidget* parent) : QDialog(parent) {
  setObjectName("frmWindDomOpen");
  setWindowTitle("`");
  setModal(true);
  platform::PressButtonsOnEnter(this);
  entry_ = new NumberEntry(this);
  auto* layout = new QVBoxLayout(this);
  const QString tip = "Ratio of dominant opening area to sum of remaining openings";
  static const char* const captions[2] = {"0.75 x Cpe = 0.75 x Windward +", "0.90 x Cpe = 0.90 x Windward +"};
  static const char* const ratios[2] = {"2", "3"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new platform::SSRibbon(captions[i], this);
    b->setObjectName(QString("SSRibbon1(%1)").arg(i));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SSRibbon1[std::size_t(i)] = b;
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(ratios[i], this);
    label->setToolTip(tip);
    row->addWidget(label);
    row->addWidget(b, 1);
    layout->addLayout(row);
    connect(b, &platform::SSRibbon::Click, this, [this, i] {
      // Makes the two ribbons act as one choice. Pressing one releases the other; if ribbon 0 has
      // just been released while ribbon 1 is also off, ribbon 0 is pressed again, so one of them
      // stays on.
      if (SSRibbon1[std::size_t(i)]->Value()) SSRibbon1[std::size_t(1 - i)]->SetValue(false);
      else if (!SSRibbon1[std::size_t(1 - i)]->Value()) SSRibbon1[std::size_t(i)]->SetValue(true);
    });
  }
  // The plan of the building with each face's box at its side.
  auto* plan = new QGroupBox("Faces", this);
  auto* grid = new QGridLayout(plan);
  QLabel* picture = Picture(BuildingPlanPicture(QSize(100, 130)), "Building plan", "imgPlan", plan);
  grid->addWidget(picture, 1, 1, Qt::AlignCenter);
  grid->setRowMinimumHeight(1, picture->height());
  static const int places[4][2] = {{1, 0}, {0, 1}, {1, 2}, {2, 1}};  // row, column of faces 1..4
  // The control arrays are indexed by face number, 1 to 4. The record's DomOpenFace starts at 0,
  // hence the n - 1 further down, while DomOpenDimA and SetDomOpenDimA take the face number
  // itself.
  for (int n = 1; n <= 4; ++n) {
    chkDOFace[std::size_t(n)] = new QCheckBox(QString::number(n), plan);
    chkDOFace[std::size_t(n)]->setObjectName(QString("chkDOFace(%1)").arg(n));
    chkDOFace[std::size_t(n)]->setAccessibleName(QString("Dominant opening on face %1").arg(n));
    txtDiaDoor[std::size_t(n)] = NumberBox(*entry_, QString("txtDiaDoor(%1)").arg(n), plan, false);
    txtDiaDoor[std::size_t(n)]->setToolTip("Diagonal dimension of door opening a (m)");
    lblDoor[std::size_t(n)] = Caption("Dim a door (m)", txtDiaDoor[std::size_t(n)], plan);
    // Has to follow Caption, which gave all four boxes the same accessible name. With the face
    // added, a refusal tells the user which box it means.
    txtDiaDoor[std::size_t(n)]->setAccessibleName(QString("Dim a door (m), face %1").arg(n));
    // Faces 1 and 3 stack their parts beside the plan; 2 and 4 put them in
    // a row above and below it.
    auto* side = new QWidget(plan);
    // The cast gives both branches of the conditional one type; without it the two unrelated
    // layout pointers would not compile.
    QBoxLayout* parts = n % 2 ? static_cast<QBoxLayout*>(new QVBoxLayout(side)) : new QHBoxLayout(side);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->addWidget(chkDOFace[std::size_t(n)], 0, Qt::AlignCenter);
    parts->addWidget(lblDoor[std::size_t(n)]);
    parts->addWidget(txtDiaDoor[std::size_t(n)]);
    grid->addWidget(side, places[n - 1][0], places[n - 1][1], Qt::AlignCenter);
    // Links each face to the one before, so Tab runs tick 1, dimension 1, tick 2, dimension 2 and
    // so on, whatever order the grid shows them in.
    if (n > 1) QWidget::setTabOrder(txtDiaDoor[std::size_t(n - 1)], chkDOFace[std::size_t(n)]);
    QWidget::setTabOrder(chkDOFace[std::size_t(n)], txtDiaDoor[std::size_t(n)]);
    connect(chkDOFace[std::size_t(n)], &QCheckBox::toggled, this, [this, n](bool on) {
      txtDiaDoor[std::size_t(n)]->setVisible(on);
      lblDoor[std::size_t(n)]->setVisible(on);
    });
  }
  layout->addWidget(plan);
  auto* note1 = new QLabel(
      "Negative values of Cpi must be changed manually, as they will depend upon the position of the dominant opening "
      "and the relative Cpe Zone.",
      this);
  auto* note2 = new QLabel(
      "Where openings are considered to be closed in the 'ultimate limit state', they must be checked with the door "
      "open as a servicibility limit state. (Considering +0.2 in the ultimate state is a conservative approach to "
      "this)",
      this);
  for (QLabel* n : {note1, note2}) {
    n->setWordWrap(true);
    layout->addWidget(n);
  }
  SSCommand1 = OkCancel(this, layout);
  connect(SSCommand1[0], &platform::SSCommand::Click, this, &frmWindDomOpen::Ok);

  const WindBuildingRecord& b = Building();
  // Any stored ratio other than 3 is shown as 2, and Ok then saves it as 2.
  SSRibbon1[1]->SetValue(b.DomOpenRatio == 3);
  SSRibbon1[0]->SetValue(b.DomOpenRatio != 3);
  for (int n = 1; n <= 4; ++n) {
    const bool on = b.DomOpenFace[std::size_t(n - 1)] != 0;
    chkDOFace[std::size_t(n)]->setChecked(on);
    txtDiaDoor[std::size_t(n)]->setText(P3(b.DomOpenDimA(n)));
    // Needed besides the toggled handler: setChecked(false) on a box that is already clear emits
    // no signal, so an unticked face would keep its dimension on show.
    txtDiaDoor[std::size_t(n)]->setVisible(on);
    lblDoor[std::size_t(n)]->setVisible(on);
  }
  // The plan and the boxes round it keep the room they need.
  plan->setMinimumHeight(plan->minimumSizeHint().height());
  setMinimumWidth(420);
  Centre(this);
}

// Gathers the controls into arrays counted from 0, has them checked, and stores them only when no
// problem is found. A refused number or a reported problem leaves the dialog open and the record
// unchanged.
void frmWindDomOpen::Ok() {
  if (!entry_->CommitFocused()) return;
  std::array<bool, 4> faces{};
  std::array<double, 4> dims{};
  for (int n = 1; n <= 4; ++n) {
    faces[std::size_t(n - 1)] = chkDOFace[std::size_t(n)]->isChecked();
    dims[std::size_t(n - 1)] = Value(txtDiaDoor[std::size_t(n)]);
  }
  const auto problems = DomOpenProblems(faces, dims);
  // Each problem gets its own message, one after another, before the dialog gives up on closing.
  for (const std::string& p : problems) platform::MsgBox(p, platform::OKOnly);
  if (!problems.empty()) return;
  WindBuildingRecord& b = Building();
  b.DomOpenRatio = SSRibbon1[1]->Value() ? 3 : 2;
  for (int n = 1; n <= 4; ++n) {
    b.DomOpenFace[std::size_t(n - 1)] = faces[std::size_t(n - 1)] ? 1 : 0;
    // The dimension is stored for unticked faces too, so it is there again when the face is ticked
    // later.
    b.SetDomOpenDimA(n, dims[std::size_t(n - 1)]);
  }
  accept();
}

// ---------------------------------------------------------------- parapets

frmWindParapets::frmWindParapets(QWidget* parent) : QDialog(parent) {
  setObjectName("frmWindParapets");
  setWindowTitle("Parapets (Roof pitch <30 deg.)");
  setModal(true);
  platform::PressButtonsOnEnter(this);
  entry_ = new NumberEntry(this);
  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel("For futher reductions for Solidity Ratio < 1.0, please refer to BS 6399-2:1997 Table 21", this);
  note->setWordWrap(true);
  layout->addWidget(note);
  layout->addWidget(Picture(ParapetZonesPicture(QSize(360, 130)), "Parapet zones", "imgParapetZones", this));
  // Builds one set of parapet controls. The pointers come in by reference because the controls are
  // created here and must end up in the dialog's members. The prefix forms the object names:
  // "Gable" gives chkGables, txtGableParaHeight, txtGableMaxHeight and txtGableDimA.
  auto makeSet = [&](const QString& title, QCheckBox*& check, QWidget*& panel, platform::TextBox*& h,
                     platform::TextBox*& hr, platform::TextBox*& a, std::array<QRadioButton*, 2>& rc,
                     const QString& prefix) {
    check = new QCheckBox(title, this);
    check->setObjectName("chk" + prefix + "s");
    layout->addWidget(check);
    panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    h = NumberBox(*entry_, "txt" + prefix + "ParaHeight", panel, true);
    hr = NumberBox(*entry_, "txt" + prefix + "MaxHeight", panel, true);
    a = NumberBox(*entry_, "txt" + prefix + "DimA", panel, true);
    grid->addWidget(Caption("Height of parapet h (m)", h, panel), 0, 0);
    grid->addWidget(h, 0, 1);
    grid->addWidget(Caption("Max height Hr (m)", hr, panel), 1, 0);
    grid->addWidget(hr, 1, 1);
    grid->addWidget(Caption("Dim a (m)", a, panel), 2, 0);
    grid->addWidget(a, 2, 1);
    // Radio buttons exclude each other among those with the same parent. With the panel as parent,
    // each set has its own pair, and a choice for the gables leaves the sides alone.
    rc[0] = new QRadioButton("With return corners", panel);
    rc[1] = new QRadioButton("Without return corners", panel);
    grid->addWidget(rc[0], 0, 2);
    grid->addWidget(rc[1], 1, 2);
    layout->addWidget(panel);
  };
  makeSet("Gables", chkGables, gablePanel, txtGableParaHeight, txtGableMaxHeight, txtGableDimA, optGableRC, "Gable");
  makeSet("Sides", chkSides, sidePanel, txtSideParaHeight, txtSideMaxHeight, txtSideDimA, optSideRC, "Side");
  chkGables->setObjectName("chkGables");
  chkSides->setObjectName("chkSides");
  sscmd = OkCancel(this, layout);
  connect(sscmd[0], &platform::SSCommand::Click, this, &frmWindParapets::Ok);
  // The clicked signal comes from the user only, not from setChecked, so the constructor has to
  // call ApplyTick itself once the ticks are set.
  connect(chkGables, &QCheckBox::clicked, this, [this] { ApplyTick(true); });
  connect(chkSides, &QCheckBox::clicked, this, [this] { ApplyTick(false); });

  const WindBuildingRecord& b = Building();
  txtGableParaHeight->setText(P3(b.GableParapetH));
  txtGableMaxHeight->setText(P3(b.GableParapetHr));
  txtGableDimA->setText(P3(b.GableParapetDimA));
  txtSideParaHeight->setText(P3(b.SideParapetH));
  txtSideMaxHeight->setText(P3(b.SideParapetHr));
  txtSideDimA->setText(P3(b.SideParapetDimA));
  // Only -1 selects "With return corners"; every other stored value selects the second button.
  optGableRC[b.GableReturnCorners == -1 ? 0 : 1]->setChecked(true);
  optSideRC[b.SideReturnCorners == -1 ? 0 : 1]->setChecked(true);
  chkGables->setChecked(b.GableParapets != 0);
  chkSides->setChecked(b.SideParapets != 0);
  // Comes after the boxes and ticks are filled, because it clears the heights of an unticked set.
  // A stored parapet height of 1.2 with the set switched off is therefore not shown.
  ApplyTick(true);
  ApplyTick(false);
  Centre(this);
}

void frmWindParapets::ApplyTick(bool gables) {
  QCheckBox* check = gables ? chkGables : chkSides;
  QWidget* panel = gables ? gablePanel : sidePanel;
  panel->setVisible(check->isChecked());
  // The heights go as soon as the tick is taken off, so ticking again brings back empty boxes and
  // not the earlier numbers. The record still has them until Ok.
  if (!check->isChecked()) {
    // An unticked set keeps its Dim a only.
    (gables ? txtGableParaHeight : txtSideParaHeight)->clear();
    (gables ? txtGableMaxHeight : txtSideMaxHeight)->clear();
  }
  // Fits the dialog to the panel that has just appeared or gone.
  adjustSize();
}

void frmWindParapets::Ok() {
  if (!entry_->CommitFocused()) return;
  // The members are filled by position: tick, h, Hr, dim a, return corners. The three numbers
  // share a type, so swapping two of them would still compile.
  const ParapetSet g{chkGables->isChecked(), Value(txtGableParaHeight), Value(txtGableMaxHeight), Value(txtGableDimA),
                     optGableRC[0]->isChecked()};
  const ParapetSet s{chkSides->isChecked(), Value(txtSideParaHeight), Value(txtSideMaxHeight), Value(txtSideDimA),
                     optSideRC[0]->isChecked()};
  const auto problems = ParapetProblems(g, s);
  for (const std::string& p : problems) platform::MsgBox(p, platform::OKOnly);
  if (!problems.empty()) return;
  WindBuildingRecord& b = Building();
  b.GableParapets = g.ticked ? 1 : 0;
  b.SideParapets = s.ticked ? 1 : 0;
  b.GableParapetH = g.h;
  b.GableParapetHr = g.hr;
  b.GableParapetDimA = g.dimA;
  b.SideParapetH = s.h;
  b.SideParapetHr = s.hr;
  b.SideParapetDimA = s.dimA;
  // Return corners are stored as -1 for yes, unlike the ticks, which use 1. The constructor
  // compares with -1, so a 1 stored here would come back as "Without return corners".
  b.GableReturnCorners = g.returnCorners ? -1 : 0;
  b.SideReturnCorners = s.returnCorners ? -1 : 0;
  accept();
}

// ---------------------------------------------------------------- funnelling

frmWindFunnelling::frmWindFunnelling(double length, double span, double eaves, double gable, QWidget* parent)
    : QDialog(parent), length_(length), span_(span), eaves_(eaves), gable_(gable) {
  setObjectName("frmWindFunnelling");
  setWindowTitle("Funnelling");
  setModal(true);
  platform::PressButtonsOnEnter(this);
  entry_ = new NumberEntry(this);
  auto* layout = new QVBoxLayout(this);
  chkFunnelling = new QCheckBox("Apply funnelling", this);
  chkFunnelling->setObjectName("chkFunnelling");
  layout->addWidget(chkFunnelling);
  panel = new QWidget(this);
  auto* grid = new QGridLayout(panel);
  grid->addWidget(new QLabel("Gap (m) =", panel), 0, 1);
  grid->addWidget(new QLabel("Use:", panel), 0, 2);
  for (int n = 1; n <= 4; ++n) {
    // Leaving any gap box works out all four faces again, since the calculation takes the gaps
    // together.
    txtGap[std::size_t(n)] = NumberBox(*entry_, QString("txtGap(%1)").arg(n), panel, true, [this] { CalcFunnelling(); });
    lblUsed[std::size_t(n)] = new QLabel(panel);
    lblUsed[std::size_t(n)]->setObjectName(QString("lblUsed(%1)").arg(n));
    grid->addWidget(Caption(QString("Face %1").arg(n), txtGap[std::size_t(n)], panel), n, 0);
    grid->addWidget(txtGap[std::size_t(n)], n, 1);
    grid->addWidget(lblUsed[std::size_t(n)], n, 2);
  }
  layout->addWidget(panel);
  sscmd = OkCancel(this, layout);
  connect(sscmd[0], &platform::SSCommand::Click, this, &frmWindFunnelling::Ok);
  connect(chkFunnelling, &QCheckBox::toggled, panel, &QWidget::setVisible);

  const WindBuildingRecord& b = Building();
  chkFunnelling->setChecked(b.ApplyFunnelling != 0);
  // An unticked box that stays unticked emits no toggled signal, so the panel's first state is set
  // by hand.
  panel->setVisible(chkFunnelling->isChecked());
  for (int n = 1; n <= 4; ++n) txtGap[std::size_t(n)]->setText(P3(b.FunnelGap[std::size_t(n - 1)]));
  // Filling the boxes from the program does not count as leaving them, so the labels need this
  // first calculation.
  CalcFunnelling();
  Centre(this);
}

void frmWindFunnelling::CalcFunnelling() {
  // Gaps and results are indexed by face number; slot 0 only fills the place and stays 0.
  std::array<double, 5> gaps{};
  for (int n = 1; n <= 4; ++n) gaps[std::size_t(n)] = Value(txtGap[std::size_t(n)]);
  const auto funnels = FunnellingFaces(gaps, length_, span_, eaves_, gable_);
  for (int n = 1; n <= 4; ++n) lblUsed[std::size_t(n)]->setText(funnels[std::size_t(n)] ? "Funnelling" : "Isolated");
}

void frmWindFunnelling::Ok() {
  if (!entry_->CommitFocused()) return;
  // Brings the labels in line with the gaps before they are read below, because the result for
  // each face is kept nowhere else.
  CalcFunnelling();
  WindBuildingRecord& b = Building();
  b.ApplyFunnelling = chkFunnelling->isChecked() ? -1 : 0;
  for (int n = 1; n <= 4; ++n) {
    b.FunnelGap[std::size_t(n - 1)] = Value(txtGap[std::size_t(n)]);
    // The label's text is the stored result, so this word must match the one CalcFunnelling
    // writes; if they differed, all faces would be saved as 0. Gaps and face flags are saved even
    // when funnelling is not applied; ApplyFunnelling alone carries the tick.
    b.Funnelling[std::size_t(n - 1)] = lblUsed[std::size_t(n)]->text() == "Funnelling" ? -1 : 0;
  }
  accept();
}

// ---------------------------------------------------------------- curved-roof limits

frmWindCRError::frmWindCRError(QWidget* parent) : QDialog(parent) {
  setObjectName("frmWindCRError");
  setWindowTitle(" ");
  // Switches off the default title-bar hints, which is why the dialog brings its own Close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
  setModal(true);
  platform::PressButtonsOnEnter(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Picture(CurvedRoofPicture(QSize(340, 150)), "Curved roof", "imgCurvedRoof", this));
  // The message is read once, here, so it has to be in the wizard's state before the dialog is
  // created.
  lblMsg = new QLabel(QString::fromStdString(Wizard().CurvedRoofMessage), this);
  lblMsg->setObjectName("lblMsg");
  lblMsg->setWordWrap(true);
  QFont bold = lblMsg->font();
  bold.setBold(true);
  lblMsg->setFont(bold);
  QPalette p = lblMsg->palette();
  p.setColor(QPalette::WindowText, QColor(128, 0, 0));
  lblMsg->setPalette(p);
  lblMsg->setAccessibleName("Curved roof limits");
  layout->addWidget(lblMsg);
  Close = new platform::SSCommand("Close", this);
  Close->setDefault(true);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(Close);
  layout->addLayout(row);
  connect(Close, &platform::SSCommand::Click, this, &QDialog::accept);
  setMinimumWidth(360);
  Centre(this);
}

}  // namespace windwizard
