/*
 * Exercises the platform control set through real Qt widgets: two small conversion helpers first,
 * then the SS controls one by one, then a gallery that puts them in one window with a text box and
 * a grid. Clicks are counted with QSignalSpy, and those counts run on through a test, so a later
 * expectation includes the earlier presses. Tests that send keys first show and activate their
 * window, because shortcuts and focus depend on it. Appearance is checked by size hints and
 * properties, and by a person looking at the saved gallery picture.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "platform/controls.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/grab.h"

using namespace platform;

namespace {

// Draws a 24 by 24 disc with a clear margin. The transparent fill must come before painting,
// because a new QPixmap starts with undefined contents.
QPixmap TestPicture(QColor color) {
  QPixmap picture(24, 24);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(color);
  painter.setPen(Qt::black);
  painter.drawEllipse(2, 2, 20, 20);
  return picture;
}

// Rounding goes to the nearest pixel rather than down: 22 / 15 is 1.47 and gives 1, while 23 / 15
// is 1.53 and gives 2. Negative values convert too, so -30 gives -2.
TEST(Twips, FifteenToThePixelRounded) {
  const std::vector<std::pair<int, int>> cases = {{0, 0}, {15, 1}, {22, 1}, {23, 2}, {1000, 67}, {4815, 321}, {-30, -2}};
  for (auto [twips, pixels] : cases) EXPECT_EQ(Twips(twips), pixels) << twips;
}

// A doubled ampersand stands for one literal ampersand, so "Dead && Live" keeps one. A lone mark
// with nothing after it yields an empty string.
TEST(StripMnemonic, RemovesMarksKeepsDoubledAmpersand) {
  const std::vector<std::pair<QString, QString>> cases = {
      {"&Design", "Design"}, {"Save &As", "Save As"}, {"Dead && Live", "Dead & Live"}, {"Plain", "Plain"}, {"&", ""}};
  for (const auto& [caption, plain] : cases) EXPECT_EQ(StripMnemonic(caption), plain) << caption.toStdString();
}

TEST(SSCommand, CaptionIsAccessibleAndClickIsRaised) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* other = new QPushButton("Other");
  auto* button = new SSCommand("&Design");
  layout->addWidget(other);
  layout->addWidget(button);
  EXPECT_EQ(button->Caption(), "&Design");
  EXPECT_EQ(button->accessibleName(), "Design");
  QSignalSpy clicks(button, &SSCommand::Click);
  ASSERT_TRUE(ShowActive(window));
  // Focus sits on the other button, so the Alt+D press can only reach this one through its
  // mnemonic.
  other->setFocus();
  QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);  // mnemonic
  QTest::qWait(250);  // a shortcut press shows the button down briefly first
  EXPECT_EQ(clicks.count(), 1);
  // Mouse and Space add one click each to the mnemonic's, giving 3. The disabled button then has
  // to leave that total alone.
  QTest::mouseClick(button, Qt::LeftButton);
  button->setFocus();
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_EQ(clicks.count(), 3);
  button->setEnabled(false);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 3);
}

// Enter or keypad Enter on a focused button presses it, in a plain window
// and in a dialog whose default button is another one; Enter with Shift or
// Ctrl, and Enter on a disabled button, press nothing.
TEST(SSCommand, EnterPressesTheFocusedButton) {
  QWidget plain;
  QDialog dialog;
  // The cast gives both list elements the type QWidget*, which the braced list needs in order to
  // deduce its type.
  for (QWidget* window : {&plain, static_cast<QWidget*>(&dialog)}) {
    SCOPED_TRACE(window == &plain ? "plain window" : "dialog");
    auto* layout = new QVBoxLayout(window);
    auto* button = new SSCommand("Calculate");
    auto* other = new SSCommand("OK");
    // In a dialog, a focused auto-default button takes over as the default. Turning that off
    // leaves "OK" as the default, so a press of "Calculate" must come from its own handling of
    // Enter, and a stray press would show up in the second spy.
    button->setAutoDefault(false);
    other->setDefault(true);
    layout->addWidget(button);
    layout->addWidget(other);
    QSignalSpy clicks(button, &SSCommand::Click);
    QSignalSpy others(other, &SSCommand::Click);
    ASSERT_TRUE(ShowActive(*window));
    button->setFocus(Qt::TabFocusReason);
    struct Case {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      int clicks;
    };
    // The expected counts are running totals: Return makes 1, keypad Enter makes 2, and the Shift
    // and Ctrl cases stay at 2.
    for (const Case& c : {Case{Qt::Key_Return, Qt::NoModifier, 1}, Case{Qt::Key_Enter, Qt::KeypadModifier, 2},
                          Case{Qt::Key_Return, Qt::ShiftModifier, 2}, Case{Qt::Key_Return, Qt::ControlModifier, 2}}) {
      QTest::keyClick(button, c.key, c.modifiers);
      EXPECT_EQ(clicks.count(), c.clicks) << int(c.key) << " " << int(c.modifiers);
    }
    EXPECT_EQ(others.count(), 0);
    // A held key presses once.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
    // The event is built by hand to set its auto-repeat flag, the last constructor argument, and
    // sendEvent delivers it before returning, so the count can be read at once.
    QApplication::sendEvent(button, &repeat);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(others.count(), 0);
    button->setEnabled(false);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 2);
    window->hide();
  }
}

TEST(SSCommand, PictureAboveMakesTheButtonTaller) {
  SSCommand plain("Print");
  SSCommand pictured("Print");
  pictured.SetPicture(TestPicture(Qt::yellow));
  // The picture is 24 pixels high and stacks over the caption, so the hint must grow by more than
  // 20. Placed at the left it shares the caption's line, which gives a height between the plain
  // and the stacked button.
  EXPECT_GT(pictured.sizeHint().height(), plain.sizeHint().height() + 20);
  SSCommand left("Print");
  left.SetPicture(TestPicture(Qt::yellow), SSCommand::PictureLeft);
  EXPECT_FALSE(left.icon().isNull());
  EXPECT_GT(left.sizeHint().height(), plain.sizeHint().height());
  EXPECT_LT(left.sizeHint().height(), pictured.sizeHint().height());
}

TEST(SSOption, ClickWhenSwitchedOnByUserOrProgram) {
  // Both options share one parent, and that alone makes them exclusive.
  QWidget group;
  auto* steel = new SSOption("&Steel", &group);
  auto* timber = new SSOption("&Timber", &group);
  QSignalSpy steelClicks(steel, &SSOption::Click);
  QSignalSpy timberClicks(timber, &SSOption::Click);
  steel->SetValue(true);
  EXPECT_EQ(steelClicks.count(), 1);
  timber->click();  // as the user does
  EXPECT_TRUE(timber->Value());
  EXPECT_FALSE(steel->Value());  // one group per container
  EXPECT_EQ(timberClicks.count(), 1);
  EXPECT_EQ(steelClicks.count(), 1);  // switching off raises nothing
  EXPECT_EQ(timber->accessibleName(), "Timber");
}

TEST(SSRibbon, TogglesAndRaisesClickOnEveryChange) {
  SSRibbon ribbon("Lapped");
  QSignalSpy clicks(&ribbon, &SSRibbon::Click);
  EXPECT_FALSE(ribbon.Value());
  ribbon.click();
  EXPECT_TRUE(ribbon.Value());
  ribbon.SetValue(false);
  EXPECT_FALSE(ribbon.Value());
  // The value is already false here, so this call raises nothing: one click from the user and one
  // from the first SetValue(false) make 2.
  ribbon.SetValue(false);
  EXPECT_EQ(clicks.count(), 2);
  EXPECT_EQ(ribbon.accessibleName(), "Lapped");
  EXPECT_EQ(ribbon.toolButtonStyle(), Qt::ToolButtonTextOnly);
  ribbon.SetPicture(TestPicture(Qt::green));
  EXPECT_EQ(ribbon.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

TEST(SSPanel, CaptionAlignmentBevelAndChildren) {
  SSPanel panel("Results");
  EXPECT_EQ(panel.accessibleName(), "Results");
  EXPECT_EQ(panel.Alignment(), Qt::AlignCenter);
  EXPECT_EQ(panel.frameShadow(), QFrame::Raised);
  panel.SetBevel(SSPanel::BevelInset, 2);
  EXPECT_EQ(panel.frameShadow(), QFrame::Sunken);
  EXPECT_EQ(panel.lineWidth(), 2);
  // The caption font is kept apart from the widget's own font. Child widgets inherit the latter,
  // so a bold caption must not make them bold.
  QFont bold = panel.font();
  bold.setBold(true);
  bold.setPointSize(14);
  panel.SetCaptionFont(bold);
  EXPECT_TRUE(panel.CaptionFont().bold());
  EXPECT_FALSE(panel.font().bold());
  auto* child = new QLabel("inside", &panel);
  EXPECT_EQ(child->parentWidget(), &panel);
}

TEST(SSFrame, CaptionIsTitleAndAccessibleName) {
  // The title keeps the ampersand so that Qt can show the mnemonic, while the accessible name is
  // stripped of it.
  SSFrame frame("&Loads");
  EXPECT_EQ(frame.title(), "&Loads");
  EXPECT_EQ(frame.accessibleName(), "Loads");
}

// Every control in one window, saved as a picture for a person to look at.
TEST(Controls, Gallery) {
  // Controls are created without a parent; adding them to a layout installed on a widget hands
  // them to that widget, which deletes them with itself.
  QWidget window;
  window.setWindowTitle("Controls");
  auto* layout = new QGridLayout(&window);

  auto* raised = new SSPanel("Raised panel");
  raised->setMinimumSize(160, 40);
  auto* inset = new SSPanel("Inset, left, bold");
  inset->SetBevel(SSPanel::BevelInset, 2);
  inset->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFont bold = inset->font();
  bold.setBold(true);
  bold.setPointSize(11);
  inset->SetCaptionFont(bold);
  inset->setMinimumSize(160, 40);
  auto* pictured = new SSPanel;
  pictured->SetPicture(TestPicture(Qt::cyan));
  pictured->setMinimumSize(60, 40);
  layout->addWidget(raised, 0, 0);
  layout->addWidget(inset, 0, 1);
  layout->addWidget(pictured, 0, 2);

  auto* command = new SSCommand("&Design");
  command->setToolTip("Design the purlin");
  auto* above = new SSCommand("&Print");
  above->SetPicture(TestPicture(Qt::yellow));
  auto* left = new SSCommand("&Open");
  left->SetPicture(TestPicture(Qt::red), SSCommand::PictureLeft);
  auto* disabled = new SSCommand("Disabled");
  disabled->setEnabled(false);
  layout->addWidget(command, 1, 0);
  layout->addWidget(above, 1, 1);
  layout->addWidget(left, 1, 2);
  layout->addWidget(disabled, 1, 3);

  auto* frame = new SSFrame("&Material");
  auto* frameLayout = new QVBoxLayout(frame);
  auto* steel = new SSOption("&Steel");
  auto* aluminium = new SSOption("&Aluminium");
  steel->SetValue(true);
  frameLayout->addWidget(steel);
  frameLayout->addWidget(aluminium);
  layout->addWidget(frame, 2, 0);

  auto* ribbonOff = new SSRibbon("Single");
  auto* ribbonOn = new SSRibbon("Lapped");
  ribbonOn->SetValue(true);
  auto* ribbonPicture = new SSRibbon("Sleeved");
  ribbonPicture->SetPicture(TestPicture(Qt::green));
  layout->addWidget(ribbonOff, 2, 1);
  layout->addWidget(ribbonOn, 2, 2);
  layout->addWidget(ribbonPicture, 2, 3);

  auto* box = new TextBox;
  box->setText("6.000");
  box->setAccessibleName("Span");
  layout->addWidget(new QLabel("Span (m)"), 3, 0);
  layout->addWidget(box, 3, 1);

  auto* grid = new MSFlexGrid;
  grid->setAccessibleName("Sections");
  grid->SetCols(4);
  // With no fixed columns, column 0 holds section names as ordinary data.
  grid->SetFixedCols(0);
  grid->SetRows(8);
  const QStringList titles = {"Section", "Mass kg/m", "Mc kNm", "Check"};
  for (int c = 0; c < 4; ++c) {
    grid->SetTextMatrix(0, c, titles[c]);
    grid->SetColWidth(c, 1200);
  }
  // Row 0 holds the titles, so data starts at row 1: Z160, 2.95, 5.4, Fail. Rows 1 to 3 read Fail
  // and rows 4 to 7 read OK.
  for (int r = 1; r < 8; ++r) {
    grid->SetTextMatrix(r, 0, QString("Z%1").arg(140 + 20 * r));
    grid->SetTextMatrix(r, 1, QString::number(2.5 + r * 0.45, 'f', 2));
    grid->SetTextMatrix(r, 2, QString::number(4.1 + r * 1.3, 'f', 1));
    grid->SetTextMatrix(r, 3, r < 4 ? "Fail" : "OK");
  }
  // The colour applies to the current cell, so row and column are set first; this tints a "Fail"
  // cell. Moving on to row 5, column 0 and extending to column 3 then selects that whole row.
  grid->SetRow(2);
  grid->SetCol(3);
  grid->SetCellBackColor(QColor(255, 160, 160));
  grid->SetRow(5);
  grid->SetCol(0);
  grid->SetColSel(3);
  // Four columns of 1200 twips make 4800, or 320 pixels; the extra 8 bring the minimum width to
  // 328.
  grid->setMinimumSize(Twips(4800) + 8, 170);
  layout->addWidget(grid, 4, 0, 1, 4);

  ASSERT_TRUE(ShowActive(window));
  box->setFocus();
  QTest::qWait(20);
  testenv::Grab(&window, "controls_gallery");

  // Every control is reachable with Tab.
  int stops = 0;
  QWidget* start = QApplication::focusWidget();
  // Tab goes to whichever widget has focus until the text box has it again. The limit of 40 ends
  // the loop if focus gets caught elsewhere, and the upper check then fails; if Tab never leaves
  // the text box, the count is 1 and the lower check fails.
  do {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ++stops;
  } while (QApplication::focusWidget() != start && stops < 40);
  EXPECT_GE(stops, 8);
  EXPECT_LT(stops, 40);
}

}  // namespace
