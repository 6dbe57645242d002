/*
 * Builds the wizard's window and its stacked pages and keeps them in step with a controller that
 * holds the state. Pressing Next or picking a choice first hands the typed text to the controller,
 * then calls one of its steps, and Render copies the resulting page into the widgets. While Render
 * runs, rendering_ is set so that changes it makes itself do not come back as user input. The
 * controller gets two callbacks, through which it opens the directional values form and the
 * topography display over this window. Its first step runs from the event loop after the first
 * show.
 */
#include "windengine/ui/TSiteWiz2F.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "windengine/help.h"
#include "windengine/helpkey.h"
#include "windengine/ui/TTopogF.h"
#include "windengine/ui/TValues2F.h"
#include "windengine/wizard.h"

namespace windengine {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLabel* Line(QWidget* parent, bool bold = false) {
  auto* l = new QLabel(parent);
  l->setAlignment(Qt::AlignCenter);
  if (bold) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}

// A label paints its own background only with autofill on. Switching it off lets the parent show
// through, so the Window colour left in the palette does no harm and only the text has to go back
// to black.
void Highlight(QLabel* label, bool on) {
  label->setAutoFillBackground(on);
  QPalette p = label->palette();
  p.setColor(QPalette::Window, on ? p.color(QPalette::Highlight) : p.color(QPalette::Window));
  p.setColor(QPalette::WindowText, on ? p.color(QPalette::HighlightedText) : QColor(Qt::black));
  label->setPalette(p);
}

}  // namespace

// Land, sea and sky scale with the size, while house widths, arrow heads and pen widths are fixed
// in pixels. The order of painting matters: the sky fills the picture first and the rest is laid
// over it.
QPixmap WizardPicture(const QSize& size) {
  QPixmap picture(size);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, size.height());
  sky.setColorAt(0, QColor(120, 170, 230));
  sky.setColorAt(1, QColor(220, 235, 250));
  p.fillRect(picture.rect(), sky);
  // Sea to the left, rolling country, a town and a hill.
  const int w = size.width(), h = size.height();
  // For 446 by 180 the sea starts at y 120 and is 111 wide and 60 high. The land's outline starts
  // at the same x, w / 4, so the two meet without a gap.
  p.fillRect(QRect(0, h * 2 / 3, w / 4, h / 3), QColor(40, 90, 200));
  QPainterPath land;
  land.moveTo(w / 4, h);
  land.lineTo(w / 4, h * 2 / 3);
  land.cubicTo(w * 0.45, h * 0.55, w * 0.6, h * 0.75, w * 0.75, h * 0.45);
  land.cubicTo(w * 0.85, h * 0.3, w * 0.95, h * 0.6, w, h * 0.6);
  land.lineTo(w, h);
  p.fillPath(land, QColor(70, 150, 70));
  p.setBrush(QColor(180, 60, 50));
  p.setPen(Qt::NoPen);
  // Odd houses start 10 higher and are 10 taller, so all five stand on one base line. At 446 by
  // 180 the even ones run from 111 to 133 and the odd ones from 101 to 133.
  for (int i = 0; i < 5; ++i) p.drawRect(int(w * 0.42) + i * 14, int(h * 0.62) - (i % 2) * 10, 10, 22 + (i % 2) * 10);
  // Wind from the sea.
  p.setPen(QPen(Qt::white, 3));
  for (int i = 0; i < 3; ++i) {
    const int y = h / 5 + i * h / 8;
    p.drawLine(20, y, w / 3, y);
    p.drawLine(w / 3, y, w / 3 - 10, y - 6);
    p.drawLine(w / 3, y, w / 3 - 10, y + 6);
  }
  return picture;
}

// The callbacks capture this and use it as the parent of the modal windows they open, so the
// controller may call them only while this window exists. The first one's return value tells the
// controller whether the values were adopted.
TSiteWiz2F::TSiteWiz2F(QWidget* parent)
    : QDialog(parent),
      wizard_([this](int mode) { return EnterDirectionalValues(mode, this); },
              [this] { ShowTopographyDisplay(true, 0, this); }) {
  setObjectName("SiteWiz2F");
  setWindowTitle("Aerix - New Site Wizard");
  // It closes only through its buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  AttachHelpTopic(this, kHelpWizard);
  QFont font("Arial");
  font.setPixelSize(13);
  setFont(font);

  Banner = new QLabel(this);
  Banner->setObjectName("Banner");
  Banner->setFixedHeight(33);
  Banner->setAlignment(Qt::AlignCenter);
  QFont bold = Banner->font();
  bold.setBold(true);
  Banner->setFont(bold);
  Highlight(Banner, true);
  Banner->setAccessibleName("Step");

  // Render uses the controller's sheet as the index into this stack, so the pages must be added in
  // the order of the sheet numbers. A page put in between would shift the later ones.
  PC1 = new QStackedWidget(this);
  PC1->setObjectName("PC1");
  // TS0: the picture.
  Image1 = new QLabel;
  Image1->setObjectName("Image1");
  // The picture is drawn once at 446 by 180 and stretched to the page, which is larger in the
  // window's opening size.
  Image1->setScaledContents(true);
  Image1->setPixmap(WizardPicture(QSize(446, 180)));
  Image1->setAccessibleName("New site wizard");
  PC1->addWidget(Image1);
  // TS1: the message page.
  auto* ts1 = new QWidget;
  auto* ts1Layout = new QVBoxLayout(ts1);
  ts1Layout->setSpacing(1);
  auto* header = Line(ts1, true);
  header->setText("INFORMATION");
  ts1Layout->addWidget(header);
  for (auto& l : Lines) {
    l = Line(ts1);
    ts1Layout->addWidget(l);
  }
  PC1->addWidget(ts1);
  // TS2: the title.
  auto* ts2 = new QWidget;
  auto* ts2Layout = new QVBoxLayout(ts2);
  Label9 = new QLabel(ts2);
  Edit1 = new QLineEdit(ts2);
  Edit1->setObjectName("Edit1");
  Edit1->setAccessibleName("Site title");
  Label9->setBuddy(Edit1);
  ts2Layout->addStretch();
  ts2Layout->addWidget(Label9);
  ts2Layout->addWidget(Edit1);
  ts2Layout->addStretch();
  PC1->addWidget(ts2);
  // TS3: the question.
  auto* ts3 = new QWidget;
  auto* ts3Layout = new QVBoxLayout(ts3);
  RG1 = new QGroupBox(ts3);
  RG1->setObjectName("RG1");
  // The layout installs itself on the group box. Render later reaches it through RG1->layout() to
  // add the radio buttons, and would meet a null pointer without it.
  new QVBoxLayout(RG1);
  Choices = new QButtonGroup(this);
  ts3Layout->addWidget(RG1, 1);
  auto* boxes = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    BoxCaption[std::size_t(i)] = new QLabel(ts3);
    Box[std::size_t(i)] = new QLineEdit(ts3);
    Box[std::size_t(i)]->setObjectName(QString("P3Ed%1").arg(i + 1));
    Box[std::size_t(i)]->setMaximumWidth(90);
    BoxCaption[std::size_t(i)]->setBuddy(Box[std::size_t(i)]);
    boxes->addWidget(BoxCaption[std::size_t(i)]);
    boxes->addWidget(Box[std::size_t(i)]);
  }
  boxes->addStretch();
  ts3Layout->addLayout(boxes);
  PC1->addWidget(ts3);
  // TS4: the altitude.
  auto* ts4 = new QWidget;
  auto* ts4Layout = new QVBoxLayout(ts4);
  ts4Layout->setSpacing(1);
  for (std::size_t i = 0; i < Altitude.size(); ++i) {
    Altitude[i] = Line(ts4, i == 0);
    ts4Layout->addWidget(Altitude[i]);
  }
  auto* spinRow = new QHBoxLayout;
  Label10 = new QLabel("Site altitude (metres above sea level)", ts4);
  Spin1 = new WholeNumberBox(ts4);
  Spin1->setObjectName("Spin1");
  // A Qt spin box left alone accepts only 0 to 99, so the range has to be widened for real
  // altitudes, including those below sea level.
  Spin1->setRange(-100000, 100000);
  Spin1->setAccessibleName(Label10->text());
  Label10->setBuddy(Spin1);
  spinRow->addStretch();
  spinRow->addWidget(Label10);
  spinRow->addWidget(Spin1);
  spinRow->addStretch();
  ts4Layout->addLayout(spinRow);
  PC1->addWidget(ts4);
  PC1->addWidget(new QWidget);  // TS5, never left on screen

  NextBtn = new platform::SSCommand("&Next >", this);
  NextBtn->setObjectName("NextBtn");
  OKBtn = new platform::SSCommand("&Finish", this);
  OKBtn->setObjectName("OKBtn");
  RestartBtn = new platform::SSCommand("&Restart", this);
  RestartBtn->setObjectName("RestartBtn");
  CancelBtn = new platform::SSCommand("&Cancel", this);
  CancelBtn->setObjectName("CancelBtn");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(NextBtn);
  buttons->addWidget(OKBtn);
  buttons->addWidget(RestartBtn);
  buttons->addStretch();
  buttons->addWidget(CancelBtn);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 6);
  layout->addWidget(Banner);
  layout->addWidget(PC1, 1);
  layout->addLayout(buttons);
  setMinimumSize(446, 250);
  resize(520, 330);
  // The centring uses the window's own rect, so it must follow resize. On an available area of
  // 1920 by 1040 at the origin the window of 520 by 330 goes to 959 - 259 = 700 and 519 - 164 =
  // 355.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  connect(NextBtn, &platform::SSCommand::Click, this, [this] {
    // An altitude typed and not yet taken is checked before the step ends.
    if (Spin1->isVisible() && !Spin1->Commit()) return;
    // The controller learns of text in the two boxes only through this call, so it must come
    // before Next; otherwise the step would work with the old text.
    PushBoxes();
    wizard_.Next();
    Render();
  });
  // The number the controller's Finish returns becomes the result of exec.
  connect(OKBtn, &platform::SSCommand::Click, this, [this] { done(wizard_.Finish()); });
  connect(RestartBtn, &platform::SSCommand::Click, this, [this] {
    wizard_.Restart();
    Render();
  });
  connect(CancelBtn, &platform::SSCommand::Click, this, &TSiteWiz2F::reject);
  connect(Choices, &QButtonGroup::idClicked, this, [this](int id) {
    if (rendering_) return;
    // Typed text goes in before the choice does, because the Render below overwrites the boxes
    // with the controller's text wherever the two differ.
    PushBoxes();
    wizard_.Select(id);
    Render();
  });
  connect(Edit1, &QLineEdit::editingFinished, this, [this] { wizard_.TitleLeft(Edit1->text().toStdString()); });
  connect(Spin1, &QSpinBox::valueChanged, this, [this](int value) {
    // Render sets the spin box too, and that change must not go back to the controller as if the
    // user had made it.
    if (rendering_) return;
    wizard_.SpinChanged(std::to_string(value));
    Render();
  });
}

void TSiteWiz2F::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Show events also come when the window is shown again; a second Open would step the wizard
  // again.
  if (opened_) return;
  opened_ = true;
  // Once on the screen, as if Next had been pressed.
  QTimer::singleShot(0, this, [this] {
    wizard_.Open();
    Render();
  });
}

// Both boxes are passed on whether shown or not, index 0 here being box 1 to the controller. The
// title goes only while its page is showing, since the stack hides the other pages and Edit1 may
// then hold text from an earlier step.
void TSiteWiz2F::PushBoxes() {
  for (int i = 0; i < 2; ++i) wizard_.SetBox(i + 1, Box[std::size_t(i)]->text().toStdString());
  if (Edit1->isVisible()) wizard_.TitleLeft(Edit1->text().toStdString());
}

// Escape arrives here as well as the Cancel button, because QDialog routes it to reject. The
// result is 2 instead of QDialog's usual 0.
void TSiteWiz2F::reject() {
  wizard_.Cancel();
  done(2);
}

void TSiteWiz2F::Render() {
  // Must be cleared again at the end: a return added in between would leave the choices and the
  // altitude box deaf to the user.
  rendering_ = true;
  const WizardPage& p = wizard_.Page();
  Banner->setText(Q(p.banner));
  Banner->setAccessibleDescription(Banner->text());
  PC1->setCurrentIndex(int(p.sheet));
  for (std::size_t i = 0; i < Lines.size(); ++i) Lines[i]->setText(Q(p.lines[i]));
  QFont line7 = Lines[6]->font();
  line7.setBold(p.line7Bold);
  Lines[6]->setFont(line7);
  Highlight(Lines[6], p.line7Bold);
  Label9->setText(Q(p.titlePrompt));
  Edit1->setVisible(p.titleVisible);
  // Setting the text moves the cursor to the end and drops the undo history, so it is left alone
  // when it already matches.
  if (p.titleVisible && Edit1->text().toStdString() != p.titleText) Edit1->setText(Q(p.titleText));

  // The choices, rebuilt for the step.
  RG1->setTitle(Q(p.situation));
  RG1->setAccessibleName(Q(p.situation));
  // buttons() hands back a list of its own, so taking buttons out of the group does not disturb
  // the loop.
  for (QAbstractButton* b : Choices->buttons()) {
    Choices->removeButton(b);
    delete b;
  }
  for (std::size_t i = 0; i < p.items.size(); ++i) {
    auto* b = new QRadioButton(Q(p.items[i]), RG1);
    RG1->layout()->addWidget(b);
    b->show();  // at once, not on the next pass of the event loop
    // The id is the item's index, which is what Select receives on a click and what p.selected is
    // compared with below.
    Choices->addButton(b, int(i));
  }
  // An exclusive group refuses to uncheck its checked button. With that off, each button takes its
  // state directly, and a selected value matching no id leaves none checked.
  Choices->setExclusive(false);
  for (QAbstractButton* b : Choices->buttons()) b->setChecked(Choices->id(b) == p.selected);
  Choices->setExclusive(true);
  RG1->setEnabled(p.choicesEnabled);
  for (int i = 0; i < 2; ++i) {
    BoxCaption[std::size_t(i)]->setText(Q(p.boxCaption[std::size_t(i)]));
    BoxCaption[std::size_t(i)]->setVisible(p.boxVisible[std::size_t(i)]);
    Box[std::size_t(i)]->setVisible(p.boxVisible[std::size_t(i)]);
    Box[std::size_t(i)]->setAccessibleName(Q(p.boxCaption[std::size_t(i)]).trimmed());
    if (Box[std::size_t(i)]->text().toStdString() != p.boxText[std::size_t(i)])
      Box[std::size_t(i)]->setText(Q(p.boxText[std::size_t(i)]));
  }
  for (std::size_t i = 0; i < Altitude.size(); ++i) Altitude[i]->setText(Q(p.altitude[i]));
  Highlight(Altitude[0], p.altitudeHighlight);
  Label10->setVisible(p.spinVisible);
  Spin1->setVisible(p.spinVisible);
  if (p.spinVisible && Spin1->value() != int(p.spinValue)) Spin1->setValue(int(p.spinValue));
  NextBtn->setEnabled(p.nextEnabled);
  OKBtn->setEnabled(p.finishEnabled);
  // Focus is set last, after the enabled states, because a disabled widget refuses it. The first
  // case that applies wins: a box the controller names, then Finish, the title, the checked choice
  // and Next.
  if (p.focusBox >= 0) Box[std::size_t(p.focusBox)]->setFocus();
  else if (p.finishEnabled) OKBtn->setFocus();
  else if (p.titleVisible) Edit1->setFocus();
  else if (p.sheet == WizardPage::Question && p.choicesEnabled && Choices->checkedButton()) Choices->checkedButton()->setFocus();
  else if (p.nextEnabled) NextBtn->setFocus();
  rendering_ = false;
}

// The base class deletes the child widgets after wizard_ has been destroyed, so a late signal such
// as Edit1's editingFinished must no longer reach the handlers that use it.
TSiteWiz2F::~TSiteWiz2F() { platform::DetachChildSignals(this); }

}  // namespace windengine
