/*
 * Builds and runs two modal dialogs over the chart's values. The marker editor is started with one
 * value, follows its scroll bar and reports the button pressed as its modal result, leaving the
 * change itself to the caller. The list editor works directly on the caller's two lists: its
 * default button changes them at once, while typed text reaches them only through ReadMemos.
 * Copies taken when it is shown let RestoreSaved undo the button's changes.
 */
#include "windhosts/aerix3/ui/haeditors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "windhosts/aerix3/ui/hosthelp.h"

namespace aerix3 {

namespace {

// Call this after the window has its size, because half of that size is subtracted. On a 1920 by
// 1040 work area the 632 by 63 editor goes to 959 - 315 = 644 and 519 - 31 = 488. With no screen
// the window stays where it is.
void Centre(QWidget* w) {
  if (QScreen* screen = QGuiApplication::primaryScreen()) w->move(screen->availableGeometry().center() - w->rect().center());
}

QStringList Lines(const HaList& list) {
  QStringList lines;
  for (float v : list) lines << QString::fromStdString(ValueText(v));
  return lines;
}

// Blank lines are kept as empty strings, so an empty memo gives one empty line, not none.
std::vector<std::string> Lines(const QPlainTextEdit* memo) {
  std::vector<std::string> lines;
  for (const QString& line : memo->toPlainText().split('\n')) lines.push_back(line.toStdString());
  return lines;
}

}  // namespace

THaEditF::THaEditF(QWidget* parent) : QDialog(parent) {
  setObjectName("HaEditF");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
  setModal(true);
  QFont font("MS Sans Serif");
  font.setPixelSize(13);
  setFont(font);
  AttachHostHelp(this, 23);

  ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
  ScrollBar1->setObjectName("ScrollBar1");
  // The bar moves in whole steps from 0 to 1000; ScrollPosition and ScrollValue convert between a
  // step and a marker's value.
  ScrollBar1->setRange(0, 1000);
  ScrollBar1->setPageStep(0);
  ScrollBar1->setFixedHeight(15);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  MaskEdit1 = new QLineEdit(this);
  MaskEdit1->setObjectName("MaskEdit1");
  MaskEdit1->setFixedWidth(49);
  Label1->setBuddy(MaskEdit1);
  BitBtn2 = new platform::SSCommand("&Move", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setDefault(true);
  BitBtn4 = new platform::SSCommand("&New", this);
  BitBtn4->setObjectName("BitBtn4");
  BitBtn3 = new platform::SSCommand("&Delete", this);
  BitBtn3->setObjectName("BitBtn3");
  BitBtn1 = new platform::SSCommand("&Cancel", this);
  BitBtn1->setObjectName("BitBtn1");
  for (auto* b : {BitBtn2, BitBtn4, BitBtn3, BitBtn1}) b->setFixedSize(75, 25);

  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(16, 8, 8, 8);
  bottom->addWidget(Label1);
  bottom->addStretch();
  bottom->addWidget(MaskEdit1);
  bottom->addSpacing(40);
  for (auto* b : {BitBtn2, BitBtn4, BitBtn3, BitBtn1}) bottom->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ScrollBar1);
  layout->addLayout(bottom);
  setFixedSize(632, 63);
  Centre(this);

  connect(ScrollBar1, &QScrollBar::valueChanged, this, &THaEditF::ScrollBar1Scroll);
  // Each button ends the dialog with its own MarkerResult. Escape goes through QDialog's reject
  // and gives 0, which is none of the four, so a caller should act only on the results it knows.
  connect(BitBtn2, &platform::SSCommand::Click, this, [this] { done(MarkerMove); });
  connect(BitBtn4, &platform::SSCommand::Click, this, [this] { done(MarkerNew); });
  connect(BitBtn3, &platform::SSCommand::Click, this, [this] { done(MarkerDelete); });
  connect(BitBtn1, &platform::SSCommand::Click, this, [this] { done(MarkerCancel); });
}

void THaEditF::Start(const QString& caption, const QString& label, float value) {
  setWindowTitle(caption);
  Label1->setText(label);
  markerValue_ = value;
  {
    // Setting the bar would otherwise run ScrollBar1Scroll, which replaces the exact starting
    // value with the one for the nearest whole step.
    const QSignalBlocker quiet(ScrollBar1);
    ScrollBar1->setValue(ScrollPosition(value));
  }
  MaskEdit1->setText(QString::fromStdString(ValueText(value)));
  MaskEdit1->setAccessibleName(label);
  // The editor is reused: without this the focus stays on the button pressed
  // last time and what the user types goes nowhere.
  MaskEdit1->selectAll();
  MaskEdit1->setFocus();
}

void THaEditF::ScrollBar1Scroll(int position) {
  markerValue_ = ScrollValue(position);
  MaskEdit1->setText(QString::fromStdString(ValueText(markerValue_)));
  // Lets the box repaint while the bar is being dragged. Further scroll events can re-enter this
  // method here, so the value and the text are both set beforehand.
  QApplication::processEvents();
}

bool THaEditF::BoxReadsAsNumber() const {
  return ReadListValue(MaskEdit1->text().toStdString()).has_value();
}

// Both lists are held by reference and must outlive the dialog. The memos are filled here once;
// showing the dialog again does not refill them, so a caller that reuses it calls FillMemos first.
THaEnterF::THaEnterF(HaList& heights, HaList& diagonals, std::function<void()> redraw, QWidget* parent)
    : QDialog(parent), heights_(heights), diagonals_(diagonals), redraw_(std::move(redraw)) {
  setObjectName("HaEnterF");
  setWindowTitle("Enter heights and diagonals");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
  setModal(true);
  AttachHostHelp(this, 56);

  // The memo pointer is passed by reference, so the same code creates Memo1 and Memo2 in their own
  // panels.
  auto panel = [this](const QString& caption, QPlainTextEdit*& memo, const char* name) {
    auto* box = new QFrame(this);
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* label = new QLabel(caption, box);
    label->setWordWrap(true);
    memo = new QPlainTextEdit(box);
    memo->setObjectName(name);
    memo->setAccessibleName(caption);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of putting a tab character into the list text.
    memo->setTabChangesFocus(true);
    label->setBuddy(memo);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(3, 3, 3, 3);
    l->addWidget(label);
    l->addWidget(memo, 1);
    return box;
  };
  auto* lists = new QHBoxLayout;
  lists->addWidget(panel("Heights above ground (m)", Memo1, "Memo1"));
  lists->addWidget(panel("Diagonal dimensions (m)", Memo2, "Memo2"));
  OkBtn = new platform::SSCommand("&OK", this);
  OkBtn->setObjectName("OkBtn");
  OkBtn->setToolTip("Accept changes");
  OkBtn->setDefault(true);
  BitBtn3 = new platform::SSCommand("", this);
  BitBtn3->setObjectName("BitBtn3");
  BitBtn3->setToolTip("Set default");
  BitBtn3->setAccessibleName("Set default");
  BitBtn3->SetPicture(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(16, 16));
  BitBtn3->setFixedWidth(41);
  CancelBtn = new platform::SSCommand("&Cancel", this);
  CancelBtn->setObjectName("CancelBtn");
  CancelBtn->setToolTip("Cancel changes");
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(OkBtn);
  bottom->addWidget(BitBtn3);
  bottom->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists, 1);
  layout->addLayout(bottom);
  resize(207 + 80, 240 + 40);
  Centre(this);

  connect(OkBtn, &platform::SSCommand::Click, this, &QDialog::accept);
  connect(CancelBtn, &platform::SSCommand::Click, this, &QDialog::reject);
  connect(BitBtn3, &platform::SSCommand::Click, this, &THaEnterF::BitBtn3Click);
  FillMemos();
}

void THaEnterF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

// Runs at each show, before the user can press a button, so the copies hold the lists as they were
// on opening. Clearing the flag makes the first press of the default button load the defaults.
void THaEnterF::FormActivate() {
  savedHeights_ = heights_;
  savedDiagonals_ = diagonals_;
  defaultsShown_ = false;
}

void THaEnterF::FillMemos() {
  Memo1->setPlainText(Lines(heights_).join('\n'));
  Memo2->setPlainText(Lines(diagonals_).join('\n'));
}

// Works as a toggle: the first press loads the defaults, the second brings back the lists as they
// were on opening, the third loads the defaults again. The memos are refilled each time, so text
// typed since is lost.
void THaEnterF::BitBtn3Click() {
  if (defaultsShown_) {
    heights_ = savedHeights_;
    diagonals_ = savedDiagonals_;
    defaultsShown_ = false;
  } else {
    heights_ = DefaultHeights();
    diagonals_ = DefaultDiagonals();
    defaultsShown_ = true;
  }
  if (redraw_) redraw_();
  FillMemos();
}

// Needed after Cancel because the default button has already written to the caller's lists. The
// memos keep their text.
void THaEnterF::RestoreSaved() {
  heights_ = savedHeights_;
  diagonals_ = savedDiagonals_;
  if (redraw_) redraw_();
}

// Replaces both lists from the text without calling the redraw callback, so showing the result on
// the chart is left to the caller.
void THaEnterF::ReadMemos() {
  heights_ = ListFromLines(Lines(Memo1), 2);
  diagonals_ = ListFromLines(Lines(Memo2), 5);
}

}  // namespace aerix3
