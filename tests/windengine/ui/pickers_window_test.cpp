#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/ui_services.h"
#include "tests/support/desktop_input.h"
#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/typed_entry.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/ngr.h"
#include "windengine/pickers.h"
#include "windengine/ui/TOption2F.h"
#include "windengine/ui/pickerdialogs.h"
#include "windengine/ui/wholenumberbox.h"

namespace {

using namespace windengine;

class PickerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    platform::SetUi(&ui);
    SetErrorMode(0);
    SetMapDataPath(std::string(PURLEX_SOURCE_DIR) + "/data/engine/");
  }
  void TearDown() override {
    platform::SetUi(nullptr);
    ResetEngine();
  }
  platform::ScriptedUi ui;
};

TEST_F(PickerWindowTest, SquarePickerChoosesCoveredSquaresOnly) {
  TGBSQ_dialog w;
  ASSERT_TRUE(ShowActive(w));
  EXPECT_EQ(w.windowTitle(), "Select square");
  EXPECT_FALSE(w.Acceptbtn->isEnabled());
  EXPECT_EQ(w.SqLbl->text(), "??");
  testenv::Grab(&w, "picker_square");
  w.PressAt(15, 345);  // the sea west of SV
  EXPECT_EQ(w.SqLbl->text(), "??");
  EXPECT_FALSE(w.Acceptbtn->isEnabled());
  QTest::mouseClick(w.Image1, Qt::LeftButton, Qt::NoModifier, QPoint(165, 345));
  EXPECT_EQ(w.SqLbl->text(), "TQ");
  EXPECT_TRUE(w.Acceptbtn->isEnabled());
  EXPECT_EQ(Pickers().SquareChoice, GridSquareIndex("TQ"));
  w.PressAt(165, 391);  // under the picture
  EXPECT_EQ(w.SqLbl->text(), "??");
  // By keyboard: the arrows walk the squares.
  w.Image1->setFocus();
  QTest::keyClick(w.Image1, Qt::Key_Left);
  EXPECT_EQ(w.SqLbl->text(), "SU");
  QTest::keyClick(w.Image1, Qt::Key_Up);
  EXPECT_EQ(w.SqLbl->text(), "SP");
  // The picture shows land and sea: the Channel south of TQ is sea.
  EXPECT_EQ(w.Picture().pixelColor(165, 389), QColor(205, 225, 255));
  w.Acceptbtn->click();
  EXPECT_EQ(w.result(), 1);
}

TEST_F(PickerWindowTest, PositionPickerFollowsTheMouseAndLocks) {
  Pickers().PickerSquare = GridSquareIndex("TQ");
  TCkmEN_dialog w;
  ASSERT_TRUE(ShowActive(w));
  EXPECT_TRUE(w.MapRead());
  EXPECT_EQ(w.sqlbl->text(), "TQ");
  EXPECT_FALSE(w.Accept->isEnabled());
  // No position is chosen yet.
  EXPECT_EQ(w.EastLbl->text(), "???");
  EXPECT_EQ(w.NorthLbl->text(), "???");
  QTest::mouseMove(w.Image1, QPoint(40, 40));
  EXPECT_EQ(w.EastLbl->text(), "100");
  EXPECT_EQ(w.NorthLbl->text(), "899");
  w.MoveTo(0, 0);
  EXPECT_EQ(w.EastLbl->text(), "000");
  EXPECT_EQ(w.NorthLbl->text(), "999");
  w.MoveTo(400, 200);
  EXPECT_EQ(w.EastLbl->text(), "999");
  EXPECT_EQ(w.NorthLbl->text(), "499");
  const QImage before = w.Picture();
  w.ClickAt(120, 280);  // lock at 300, 299
  EXPECT_TRUE(Pickers().PickerLocked);
  EXPECT_TRUE(w.Accept->isEnabled());
  EXPECT_EQ(w.Picture().pixelColor(120, 280), QColor(Qt::white));  // the cross
  testenv::Grab(&w, "picker_position");
  w.MoveTo(10, 10);  // locked: nothing moves
  EXPECT_EQ(w.EastLbl->text(), "300");
  for (int i = 0; i < 3; ++i) w.EWup->click();
  EXPECT_EQ(w.EastLbl->text(), "303");
  w.ClickAt(5, 5);  // unlock: the cross goes, the position stays
  EXPECT_FALSE(Pickers().PickerLocked);
  EXPECT_EQ(w.EastLbl->text(), "303");
  EXPECT_EQ(w.Picture(), before);
  w.ClickAt(120, 280);
  w.Accept->click();
  EXPECT_EQ(Pickers().PickedEast, 300);
  EXPECT_EQ(Pickers().PickedNorth, 299);
}

TEST_F(PickerWindowTest, SiteSelectorConvertsAndRefuses) {
  Pickers().SelectedNGR = "TQ123456";
  TArxSiteSelect2F w;
  ASSERT_TRUE(ShowActive(w));
  EXPECT_EQ(w.EastEd->value(), 512300);
  EXPECT_EQ(w.NorthEd->value(), 145600);
  testenv::Grab(&w, "site_selector");

  w.EastEd->setValue(512350);
  EXPECT_TRUE(w.EastLeft());
  EXPECT_EQ(w.NGREd->text(), "TQ123456");
  w.EastEd->setValue(750000);
  EXPECT_FALSE(w.EastLeft());
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "Invalid Easting");
  EXPECT_EQ(w.PageControl1->currentIndex(), 1);

  w.NGREd->setText("nu123456");
  EXPECT_TRUE(w.NGRLeft());
  w.NorthEd->setValue(1212300);  // row 12, column 4: HP
  EXPECT_TRUE(w.NorthLeft());
  EXPECT_EQ(w.NGREd->text(), "HP123123");

  w.NGREd->setText("xx");
  EXPECT_FALSE(w.NGRLeft());
  EXPECT_EQ(ui.shown.back().prompt, "Invalid National Grid reference");
  w.NGREd->setText("tq301802");
  EXPECT_TRUE(w.OkClicked());
  EXPECT_EQ(Pickers().SelectedNGR, "TQ301802");
}

TEST_F(PickerWindowTest, ReportingOptionsWriteAtOnceAndTheCloseBoxRestores) {
  TOption2F w;
  ASSERT_TRUE(ShowActive(w));
  EXPECT_EQ(w.windowTitle(), "Aerix   Reporting options");
  EXPECT_FALSE(w.StartMonth->isEnabled());
  testenv::Grab(&w, "reporting_options");
  // No topography file: "External file" is refused.
  w.Topography->button(1)->click();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "External topography file not specified.\nSpecify on Topography page of Editor.");
  EXPECT_TRUE(w.Topography->button(0)->isChecked());
  EXPECT_EQ(Engine().EngineOptions.TopogMode, 0);

  w.SeasonLength->button(3)->click();
  EXPECT_TRUE(w.StartMonth->isEnabled());
  w.StartMonth->setCurrentIndex(5);
  emit w.StartMonth->activated(5);
  w.SeasonLength->button(1)->click();
  EXPECT_FALSE(w.StartMonth->isEnabled());
  EXPECT_EQ(Engine().EngineOptions.Season, 1);
  EXPECT_EQ(Engine().EngineOptions.StartMonth, 5);
  w.Units->button(1)->click();
  EXPECT_EQ(Engine().EngineOptions.Units, 1);
  // The close box puts back what the window found.
  w.reject();
  EXPECT_EQ(w.result(), 2);
  EXPECT_EQ(Engine().EngineOptions, DefaultOptions);

  TOption2F again;
  ASSERT_TRUE(ShowActive(again));
  again.Units->button(1)->click();
  again.Button1->click();
  EXPECT_EQ(again.result(), 1);
  EXPECT_EQ(Engine().EngineOptions.Units, 1);
}

// Return in a box is leaving it: a refused value keeps the dialog open with
// one message; a good one goes on to OK.
TEST_F(PickerWindowTest, SiteSelectorReturnOnARefusedValueStaysOpen) {
  struct Case {
    int page;
    const char* box;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {1, "EastEd", "750000", "Invalid Easting"},
      {1, "NorthEd", "1400000", "Invalid Northing"},
      // Not run together into 5123005 nor cut to 512300.
      {1, "EastEd", "512300,5", "Enter a whole number in Easting; 512300,5 is not one."},
      {1, "NorthEd", "180200.5", "Enter a whole number in Northing; 180200.5 is not one."},
      {0, "NGREd", "xx", "Invalid National Grid reference"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Pickers().SelectedNGR = "TQ123456";
    TArxSiteSelect2F w;
    ASSERT_TRUE(ShowActive(w));
    QTabBar* tabs = w.PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(c.page).center());
    auto* box = w.findChild<QWidget*>(c.box);
    box->setFocus();
    ui.shown.clear();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, c.text);
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].prompt, c.message);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.result(), 0);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(w.PageControl1->currentIndex(), c.page);
    if (c.page == 1) {
      // Both boxes show the reference kept.
      EXPECT_EQ(w.NGREd->text(), "TQ123456");
      EXPECT_EQ(w.EastEd->text(), "512300");
      EXPECT_EQ(w.NorthEd->text(), "145600");
    }
    w.CancelBtn->click();
  }
  // A good reference and Return: OK, in capitals.
  TArxSiteSelect2F w;
  ASSERT_TRUE(ShowActive(w));
  ui.shown.clear();
  QTest::keyClick(w.NGREd, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(w.NGREd, "tq301802");
  QTest::keyClick(w.NGREd, Qt::Key_Return);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), 1);
  EXPECT_EQ(Pickers().SelectedNGR, "TQ301802");
}

// The Enter that opened the site selector, held on into its reference box,
// does not answer it, however its repeats come; a new press does.
TEST_F(PickerWindowTest, SiteSelectorOpenedByAHeldEnterWaitsForANewPress) {
  testenv::LiveDesktop desktop;
  testenv::UseDesktop use(desktop);
  for (testenv::Repeats repeats : {testenv::Repeats::Marked, testenv::Repeats::PressOnly}) {
    SCOPED_TRACE(testenv::RepeatsName(repeats));
    Pickers().SelectedNGR = "TQ123456";
    QDialog host;
    auto* layout = new QVBoxLayout(&host);
    auto* enter = new platform::SSCommand("Enter Grid Ref", &host);
    layout->addWidget(enter);
    int answers = 0, results = 0;
    bool stayed = false;
    QObject::connect(enter, &platform::SSCommand::Click, [&] {
      TArxSiteSelect2F selector(&host);
      testenv::ModalDriver driver([&](QWidget* modal) {
        if (modal != &selector) return false;
        QApplication::processEvents();
        testenv::HoldKey(Qt::Key_Return, 1600, repeats, Qt::NoModifier, testenv::KeyClock());
        stayed = selector.isVisible();
        if (stayed) testenv::TapKey(Qt::Key_Return);
        if (selector.isVisible()) selector.reject();
        return true;
      });
      results = selector.exec();
      ++answers;
    });
    ASSERT_TRUE(ShowActive(host));
    enter->setFocus(Qt::TabFocusReason);
    testenv::DeliverKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, false, testenv::KeyClock() += 1000);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(results, 1);  // the new press answered it, with the reference shown
    EXPECT_EQ(Pickers().SelectedNGR, "TQ123456");
    EXPECT_TRUE(desktop.shown.empty());
  }
}

// A whole-number box whose text is refused when Enter ends it: the key held
// down says so once and presses no default button, however its repeats
// come.
TEST_F(PickerWindowTest, AHeldEnterOnARefusedWholeNumberIsOnePress) {
  for (testenv::Repeats repeats : {testenv::Repeats::Marked, testenv::Repeats::PressOnly}) {
    SCOPED_TRACE(testenv::RepeatsName(repeats));
    QDialog w;
    auto* layout = new QVBoxLayout(&w);
    auto* box = new WholeNumberBox(&w);
    box->setAccessibleName("Height");
    box->setRange(1, 200);
    box->setValue(10);
    layout->addWidget(box);
    auto* ok = new platform::SSCommand("OK", &w);
    ok->setDefault(true);
    layout->addWidget(ok);
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
    ASSERT_TRUE(ShowActive(w));
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, "500");
    ui.shown.clear();
    testenv::HoldKey(Qt::Key_Return, 1600, repeats);
    EXPECT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(box->value(), 10);
    EXPECT_TRUE(w.isVisible());
    testenv::TapKey(Qt::Key_Return);  // a new press: the value shown, OK
    EXPECT_EQ(clicks, 1);
  }
}

// A click on a button after a whole number was typed: while the mouse is
// down nothing is said; when it is let go the entry ends first, and a
// refused text stops the click (the program's buttons and Qt's alike); a
// taken one lets it through, over the button only.
TEST_F(PickerWindowTest, AClickOnAButtonEndsTheWholeNumberEntryWhenLetGo) {
  testenv::LiveDesktop desktop;
  testenv::UseDesktop use(desktop);
  for (bool qtButton : {false, true}) {
    for (const char* typed : {"500", "50"}) {
      for (bool over : {true, false}) {
        SCOPED_TRACE(std::string(qtButton ? "Qt's button, " : "the program's button, ") + typed +
                     (over ? ", let go over it" : ", let go off it"));
        QDialog w;
        auto* layout = new QVBoxLayout(&w);
        auto* box = new WholeNumberBox(&w);
        box->setAccessibleName("Height");
        box->setRange(1, 200);
        box->setValue(10);
        layout->addWidget(box);
        QPushButton* ok = qtButton ? new QPushButton("OK", &w) : new platform::SSCommand("OK", &w);
        layout->addWidget(ok);
        int clicks = 0, valueAtClick = 0;
        QObject::connect(ok, &QPushButton::clicked, [&] {
          ++clicks;
          valueAtClick = box->value();
        });
        ASSERT_TRUE(ShowActive(w));
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, typed);
        desktop.Clear();
        QWindow* handle = w.windowHandle();
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, testenv::PointOf(ok));
        EXPECT_TRUE(desktop.shown.empty());
        EXPECT_TRUE(ok->isDown());
        const QPoint let = over ? testenv::PointOf(ok) : testenv::PointOf(box);
        QTest::mouseMove(handle, let);
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, let);
        QApplication::processEvents();
        const bool taken = std::string(typed) == "50";
        EXPECT_EQ(desktop.shown.size(), taken ? 0u : 1u);
        EXPECT_EQ(box->value(), taken ? 50 : 10);
        EXPECT_EQ(clicks, taken && over ? 1 : 0);
        if (clicks) {
          EXPECT_EQ(valueAtClick, 50);
        }
        EXPECT_FALSE(ok->isDown());
      }
    }
  }
}

// The easting and the northing are taken when their entry ends: a whole
// number moves the reference, or is refused as no place of the grid; any
// other text is refused once, naming the box. Either way the boxes show the
// reference kept. Alike in a comma-decimal locale.
TEST_F(PickerWindowTest, SiteSelectorMetresAreTakenWholeOrRefusedOnce) {
  struct Case {
    bool east;  // else the northing
    const char* typed;
    const char* reference;  // kept afterwards
    std::vector<std::string> shown;
  };
  auto refused = [](const std::string& box, const std::string& typed) {
    return "Enter a whole number in " + box + (typed.empty() ? "." : "; " + typed + " is not one.");
  };
  const Case cases[] = {
      {true, "534200", "TQ342456", {}},
      {true, "600", "TQ123456", {"Invalid Easting"}},  // no square west of SR in its row
      {true, "-5", "TQ123456", {"Invalid Easting"}},
      {true, "1e3", "TQ123456", {refused("Easting", "1e3")}},
      {true, "12,5", "TQ123456", {refused("Easting", "12,5")}},
      {true, "334200,5", "TQ123456", {refused("Easting", "334200,5")}},
      {true, "2.5e2", "TQ123456", {refused("Easting", "2.5e2")}},
      {true, "abc", "TQ123456", {refused("Easting", "abc")}},
      {true, "", "TQ123456", {refused("Easting", "")}},
      {false, "180200", "TQ123802", {}},
      {false, "600", "TV123006", {}},  // the square south of TQ
      {false, "-5", "TQ123456", {"Invalid Northing"}},
      {false, "1e3", "TQ123456", {refused("Northing", "1e3")}},
      {false, "12,5", "TQ123456", {refused("Northing", "12,5")}},
      {false, "2.5e2", "TQ123456", {refused("Northing", "2.5e2")}},
      {false, "abc", "TQ123456", {refused("Northing", "abc")}},
      {false, "", "TQ123456", {refused("Northing", "")}},
  };
  testenv::InPointAndCommaLocales([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.east ? "easting \"" : "northing \"") + c.typed + "\"");
      Pickers().SelectedNGR = "TQ123456";
      TArxSiteSelect2F w;
      ASSERT_TRUE(ShowActive(w));
      QTabBar* tabs = w.PageControl1->tabBar();
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
      ui.Clear();
      testenv::TypeAndTab(c.east ? w.EastEd : w.NorthEd, c.typed);
      EXPECT_EQ(testenv::Prompts(ui), c.shown);
      EXPECT_EQ(Pickers().SelectedNGR, c.reference);
      EXPECT_EQ(w.NGREd->text(), c.reference);
      const auto metres = MetresOfReference(c.reference);
      ASSERT_TRUE(metres);
      EXPECT_EQ(w.EastEd->text(), QString::number(metres->east));
      EXPECT_EQ(w.NorthEd->text(), QString::number(metres->north));
      w.CancelBtn->click();
    }
  });
}

// Turning to the other page ends the entry of a box: a typed easting is
// taken, a text that is no whole number refused once.
TEST_F(PickerWindowTest, SiteSelectorPageTurnEndsTheEntry) {
  struct Case {
    const char* typed;
    const char* reference;
    std::size_t messages;
  };
  for (const Case& c : {Case{"534200", "TQ342456", 0}, Case{"534200,5", "TQ123456", 1}}) {
    SCOPED_TRACE(c.typed);
    Pickers().SelectedNGR = "TQ123456";
    TArxSiteSelect2F w;
    ASSERT_TRUE(ShowActive(w));
    QTabBar* tabs = w.PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ui.Clear();
    testenv::TypeOver(w.EastEd, c.typed);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
    EXPECT_EQ(ui.shown.size(), c.messages);
    EXPECT_EQ(w.NGREd->text(), c.reference);
    EXPECT_EQ(Pickers().SelectedNGR, c.reference);
    EXPECT_EQ(w.EastEd->text(), QString::number(MetresOfReference(c.reference)->east));
    w.CancelBtn->click();
  }
}

// The pickers, the selector and the options open centred on the desktop.
TEST_F(PickerWindowTest, DialogsOpenCentred) {
  const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
  TGBSQ_dialog square;
  TCkmEN_dialog position;
  TArxSiteSelect2F selector;
  TOption2F options;
  for (QDialog* d : std::initializer_list<QDialog*>{&square, &position, &selector, &options}) {
    ASSERT_TRUE(ShowActive(*d));
    const QPoint off = d->geometry().center() - centre;
    EXPECT_LE(off.manhattanLength(), 4) << d->windowTitle().toStdString() << " " << off.x() << "," << off.y();
    d->hide();
  }
}

}  // namespace
