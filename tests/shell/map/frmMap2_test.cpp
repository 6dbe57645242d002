#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QTest>

#include "platform/apppath.h"
#include "platform/controls.h"
#include "shell/frmMap2.h"
#include "tests/support/desktop_input.h"
#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/test_env.h"

namespace {

const QString kStrip = "Snow Loads are to BS 6399 Pt.3 1988.    N.B. Values are given as a guide only.";

// --- Placement of the viewport (twips) ------------------------------------

TEST(CentreInPanel, SmallContentIsCentredWithRoomForTheScrollBar) {
  const ViewportPlacement v = CentreInPanel(6000, 4000, 9001, 6015);
  EXPECT_DOUBLE_EQ(v.width, 6260);
  EXPECT_DOUBLE_EQ(v.height, 4000);
  EXPECT_DOUBLE_EQ(v.left, 1370.5);  // left as it falls
  EXPECT_DOUBLE_EQ(v.top, 1008);     // 1007.5 rounded
}

TEST(CentreInPanel, TallContentTakesThePanelHeightAtTheTop) {
  const ViewportPlacement v = CentreInPanel(6000, 8000, 9000, 6000);
  EXPECT_DOUBLE_EQ(v.width, 6260);
  EXPECT_DOUBLE_EQ(v.height, 6000);
  EXPECT_DOUBLE_EQ(v.left, 1370);
  EXPECT_DOUBLE_EQ(v.top, 0);
}

TEST(CentreInPanel, WideContentTakesThePanelWidthAtTheLeft) {
  ViewportPlacement v = CentreInPanel(6000, 4000, 6100, 6000);
  EXPECT_DOUBLE_EQ(v.width, 6100);
  EXPECT_DOUBLE_EQ(v.left, 0);
  EXPECT_DOUBLE_EQ(v.height, 4000);
  EXPECT_DOUBLE_EQ(v.top, 1000);
  // Exactly content + 260 is not "less than" the panel: full width again.
  v = CentreInPanel(6000, 4000, 6260, 4000);
  EXPECT_DOUBLE_EQ(v.width, 6260);
  EXPECT_DOUBLE_EQ(v.left, 0);
  EXPECT_DOUBLE_EQ(v.height, 4000);
  EXPECT_DOUBLE_EQ(v.top, 0);
}

// --- The window -------------------------------------------------------------

class MapWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetAppPath(PURLEX_BIN_DIR); }
  void TearDown() override { platform::SetAppPath(""); }
};

struct Panels {
  QRect one, two, three, viewport;
  bool operator==(const Panels&) const = default;
};
Panels PanelsOf(const frmMap2& w) {
  return {w.SSPanel1->geometry(), w.SSPanel2->geometry(), w.SSPanel3->geometry(), w.VSViewPort1->geometry()};
}

TEST_F(MapWindowTest, OpensMaximisedWithTheMapTheStripAndTheCloseButton) {
  frmMap2 w;
  ASSERT_TRUE(ShowActive(w));
  EXPECT_EQ(w.windowTitle(), "UK Map");
  EXPECT_TRUE(w.isModal());
  EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(w.SSPanel3->Caption(), kStrip);
  EXPECT_EQ(w.SSCommand1->Caption(), "Close");
  EXPECT_EQ(w.SSCommand1->toolTip(), "Update data and return to main screen");
  EXPECT_FALSE(w.SSCommand1->Picture().isNull());
  EXPECT_EQ(w.SSCommand1->accessibleName(), "Close");
  EXPECT_FALSE(w.VSViewPort1->accessibleName().isEmpty());

  // The picture from the program folder, at its own size, one pixel up and
  // left inside the viewport.
  ASSERT_FALSE(w.Picture1[0]->pixmap().isNull());
  EXPECT_EQ(w.Picture1[0]->pixmap().size(), QSize(820, 1109));
  EXPECT_EQ(w.Picture1[0]->size(), QSize(820, 1109));
  EXPECT_EQ(w.Picture1[0]->pos(), QPoint(-1, -1));
  EXPECT_TRUE(w.VSViewPort1->widget()->isAncestorOf(w.Picture1[0]));

  // Strips stacked at the bottom (675 and 555 twips), the map panel above.
  const int W = w.width(), H = w.height();
  EXPECT_EQ(w.SSPanel1->geometry(), QRect(0, H - 45, W, 45));
  EXPECT_EQ(w.SSPanel3->geometry(), QRect(0, H - 82, W, 37));
  EXPECT_EQ(w.SSPanel2->geometry(), QRect(0, 0, W, H - 82));
  EXPECT_TRUE(w.SSPanel1->geometry().contains(w.SSCommand1->geometry().translated(w.SSPanel1->pos())));
  testenv::Grab(&w, "frmMap2");
}

TEST_F(MapWindowTest, SmallScreenMapFillsThePanelAndScrollsByKeyboard) {
  frmMap2 w;
  ASSERT_TRUE(ShowActive(w));
  w.showNormal();
  w.resize(700, 500);
  QApplication::processEvents();
  EXPECT_EQ(w.VSViewPort1->geometry(), QRect(0, 0, 700, 500 - 82));
  QScrollBar* down = w.VSViewPort1->verticalScrollBar();
  ASSERT_GT(down->maximum(), 0);
  w.VSViewPort1->setFocus();
  QTest::keyClick(w.VSViewPort1, Qt::Key_Down);
  const int afterArrow = down->value();
  EXPECT_GT(afterArrow, 0);
  QTest::keyClick(w.VSViewPort1, Qt::Key_PageDown);
  EXPECT_GT(down->value(), afterArrow);
  EXPECT_TRUE(w.isVisible());
}

TEST_F(MapWindowTest, LargeWindowCentresTheMap) {
  frmMap2 w;
  ASSERT_TRUE(ShowActive(w));
  w.showNormal();
  w.resize(1000, 1300);
  QApplication::processEvents();
  ASSERT_EQ(w.SSPanel2->size(), QSize(1000, 1218));
  // 12300 + 260 twips wide, 16635 high, centred in 15000 x 18270.
  EXPECT_EQ(w.VSViewPort1->geometry(), QRect(81, 55, 837, 1109));
  EXPECT_EQ(w.VSViewPort1->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(w.VSViewPort1->horizontalScrollBar()->maximum(), 0);
  testenv::Grab(&w, "frmMap2_centred");
}

TEST_F(MapWindowTest, TooLowForTheStripsLeavesThePanelsAsTheyWere) {
  frmMap2 w;
  ASSERT_TRUE(ShowActive(w));
  w.showNormal();
  w.resize(600, 400);
  QApplication::processEvents();
  const Panels before = PanelsOf(w);
  w.resize(500, 82);  // exactly the two strips: not greater
  QApplication::processEvents();
  ASSERT_EQ(w.size(), QSize(500, 82));
  EXPECT_EQ(PanelsOf(w), before);
  w.resize(500, 40);
  QApplication::processEvents();
  EXPECT_EQ(PanelsOf(w), before);
  w.resize(500, 83);
  QApplication::processEvents();
  EXPECT_EQ(w.SSPanel2->geometry(), QRect(0, 0, 500, 1));
}

TEST_F(MapWindowTest, CloseButtonClosesTheWindow) {
  frmMap2 w;
  ASSERT_TRUE(ShowActive(w));
  w.SSCommand1->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(MapWindowTest, EscapeAndEnterClose) {
  {
    frmMap2 w;
    ASSERT_TRUE(ShowActive(w));
    QTest::keyClick(w.VSViewPort1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
  }
  {
    frmMap2 w;
    ASSERT_TRUE(ShowActive(w));
    QTest::keyClick(w.VSViewPort1, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
}

// Return held on the button that opens the map: the map stays up, however
// the repeats come, and a new Return closes it.
TEST_F(MapWindowTest, TheReturnThatOpenedTheMapHeldOnClosesNothing) {
  QWidget opener;
  auto* layout = new QVBoxLayout(&opener);
  auto* open = new platform::SSCommand("Snow Map", &opener);
  layout->addWidget(open);
  QObject::connect(open, &platform::SSCommand::Click, [&] {
    frmMap2 map(&opener);
    map.exec();
    opener.activateWindow();
  });
  ASSERT_TRUE(ShowActive(opener));
  for (testenv::Repeats repeats : {testenv::Repeats::Marked, testenv::Repeats::PressOnly}) {
    SCOPED_TRACE(testenv::RepeatsName(repeats));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &opener; }, 5000));
    open->setFocus(Qt::TabFocusReason);
    bool stayed = false, closedByNewPress = false;
    testenv::HoldKeyOpening(Qt::Key_Return, 1600, repeats, Qt::NoModifier, [&](QWidget* up) {
      ASSERT_NE(qobject_cast<frmMap2*>(up), nullptr);
      stayed = up->isVisible();
      const QPointer<QWidget> map = up;
      testenv::TapKey(Qt::Key_Return);
      closedByNewPress = !map || !map->isVisible();
      if (map && map->isVisible()) static_cast<QDialog*>(map.data())->reject();
    });
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(closedByNewPress);
  }
}

TEST_F(MapWindowTest, MissingPictureStillOpens) {
  platform::SetAppPath(testenv::TempDir());
  frmMap2 w;
  ASSERT_TRUE(ShowActive(w));
  EXPECT_TRUE(w.Picture1[0]->pixmap().isNull());
  EXPECT_EQ(w.Picture1[0]->text(), "Map picture not found");
  EXPECT_TRUE(w.VSViewPort1->isVisible());
  w.SSCommand1->click();
  EXPECT_FALSE(w.isVisible());
}

}  // namespace
