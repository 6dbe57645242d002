#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "platform/ui_services.h"
#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/typed_entry.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/topography.h"
#include "windengine/ui/TTopogF.h"

namespace {

using namespace windengine;

class TopographyWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    platform::SetUi(&ui);
    SetErrorMode(0);
    SetMapDataPath(std::string(PURLEX_SOURCE_DIR) + "/data/engine/");
    // An upland site of the sample data: the Lake District dome, analysed
    // for the engine's site range as a site build does.
    SetSiteRange(100);
    const int result = RunTopography("NY300100", 100);
    ASSERT_TRUE(result == 0 || result == 4) << result;
    Engine().EditorSite.SiteAlt = 250;
  }
  void TearDown() override {
    platform::SetUi(nullptr);
    ResetEngine();
  }
  platform::ScriptedUi ui;
};

TEST_F(TopographyWindowTest, DiagramTextsAndTheSiteRange) {
  TTopogF w(true, 0);
  ASSERT_TRUE(ShowActive(w));
  EXPECT_EQ(w.windowTitle(), "Aerix Topography analysis");
  EXPECT_EQ(w.size(), QSize(400, 474));
  EXPECT_TRUE(w.Panel2->Caption().startsWith("Site location = NY300100 required ")) << w.Panel2->Caption().toStdString();
  EXPECT_EQ(w.Panel3->Caption(), "Tolerances = 0.950 to 1.010");
  EXPECT_EQ(w.Panel1->Caption(), "Std Sa (10m)");
  EXPECT_EQ(w.SpinEdit1->value(), 100);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.Button1->isEnabled(); }, 2000));
  EXPECT_TRUE(w.Button1->isVisible());
  // The red curve of the site's Sa lies outside the grey circle of the
  // standard 1.25 in every direction (a dome all round).
  int red = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x)
      if (w.Picture().pixelColor(x, y) == QColor(Qt::red)) ++red;
  EXPECT_GT(red, 1000);
  EXPECT_NE(w.Picture().pixelColor(200, 100), QColor(Qt::red));
  testenv::Grab(&w, "topography_display");

  // A new range is applied at once: to the engine and to the editor's site.
  w.SpinEdit1->setValue(300);
  EXPECT_EQ(GetSiteRange(), 300);
  EXPECT_EQ(Engine().Topography.Record.Range, 300.0f);
  w.Button1->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

// The display opens at the engine's site range, the result evaluated again
// for it when the range was set since the analysis: what it shows is what
// its caller applies.
TEST_F(TopographyWindowTest, OpensAtTheEnginesSiteRange) {
  SetSiteRange(300);
  TTopogF w(true, 0);
  ASSERT_TRUE(ShowActive(w));
  EXPECT_EQ(w.SpinEdit1->value(), 300);
  EXPECT_EQ(Engine().Topography.Record.Range, 300.0f);
  TUDDRecord expected = Engine().Topography.Record;
  ASSERT_EQ(RecomputeTopography(300), 0);
  EXPECT_EQ(Engine().Topography.Record, expected);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.Button1->isEnabled(); }, 2000));
  QTest::mouseClick(w.Button1, Qt::LeftButton);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(GetSiteRange(), 300);
}

// What the site range box says of a text it will not take.
std::string RangeRefusal(const std::string& typed) {
  const std::string head = "Enter a whole number from 0 to 500 in Site range (m)";
  return typed.empty() ? head + "." : head + "; " + typed + " is not one.";
}

// A typed site range is analysed once, when its entry ends, and only when it
// is a whole number from 0 to 500; any other text is refused with one
// message, and the box and the analysis stay at the last range. Alike in a
// comma-decimal locale.
TEST_F(TopographyWindowTest, ATypedRangeIsAnalysedWholeOnceOrRefusedOnce) {
  struct Case {
    const char* typed;
    int range;  // shown and analysed afterwards
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"300", 300, {}},
      {" 250 ", 250, {}},
      {"500", 500, {}},  // the upper limit is inside
      {"600", 100, {RangeRefusal("600")}},
      {"1e3", 100, {RangeRefusal("1e3")}},
      {"12,5", 100, {RangeRefusal("12,5")}},
      {"2.5e2", 100, {RangeRefusal("2.5e2")}},
      {"-5", 100, {RangeRefusal("-5")}},
      {"abc", 100, {RangeRefusal("abc")}},
      {"", 100, {RangeRefusal("")}},
  };
  testenv::InPointAndCommaLocales([&] {
    SetSiteRange(100);
    TTopogF w(true, 0);
    ASSERT_TRUE(ShowActive(w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Button1->isEnabled(); }, 2000));
    int analyses = 0;
    QObject::connect(w.SpinEdit1, &QSpinBox::valueChanged, [&] { ++analyses; });
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string("\"") + c.typed + "\"");
      w.SpinEdit1->setValue(100);
      ASSERT_EQ(GetSiteRange(), 100);
      analyses = 0;
      ui.Clear();
      QWidget* keys = testenv::TypeOver(w.SpinEdit1, c.typed);
      ASSERT_NE(keys, nullptr);
      // Nothing is analysed on the way.
      EXPECT_EQ(analyses, 0);
      EXPECT_EQ(Engine().Topography.Record.Range, 100.0f);
      QTest::keyClick(keys, Qt::Key_Tab);
      EXPECT_TRUE(w.Button1->hasFocus());
      EXPECT_EQ(testenv::Prompts(ui), c.shown);
      for (const auto& shown : ui.shown) EXPECT_EQ(shown.style, platform::OKOnly | platform::Exclamation);
      EXPECT_EQ(analyses, c.range == 100 ? 0 : 1);
      EXPECT_EQ(w.SpinEdit1->text(), QString::number(c.range));
      EXPECT_EQ(w.SpinEdit1->value(), c.range);
      EXPECT_EQ(GetSiteRange(), c.range);
      EXPECT_EQ(Engine().Topography.Record.Range, float(c.range));
    }
  });
}

// Continue, by Enter in the box or by its key, takes a typed range first: a
// whole one is analysed before the display closes, a refused one keeps it
// open with one message.
TEST_F(TopographyWindowTest, ContinueTakesTheTypedRangeFirst) {
  struct Case {
    const char* typed;
    bool byEnter;  // else Alt+C, with the focus left in the box
    int range;
    bool closes;
  };
  const Case cases[] = {
      {"300", true, 300, true},
      {"300", false, 300, true},
      {"600", true, 100, false},
      {"12,5", false, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.byEnter ? " Enter" : " Alt+C"));
    SetSiteRange(100);
    TTopogF w(true, 0);
    ASSERT_TRUE(ShowActive(w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Button1->isEnabled(); }, 2000));
    ui.Clear();
    QWidget* keys = testenv::TypeOver(w.SpinEdit1, c.typed);
    ASSERT_NE(keys, nullptr);
    if (c.byEnter) QTest::keyClick(keys, Qt::Key_Return);
    else QTest::keyClick(keys, Qt::Key_C, Qt::AltModifier);
    // The key clicks the button a moment later.
    const bool closed = QTest::qWaitFor([&] { return !w.isVisible(); }, c.closes ? 2000 : 300);
    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(w.result(), c.closes ? QDialog::Accepted : 0);
    EXPECT_EQ(ui.shown.size(), c.closes ? 0u : 1u);
    EXPECT_EQ(w.SpinEdit1->value(), c.range);
    EXPECT_EQ(GetSiteRange(), c.range);
    EXPECT_EQ(Engine().Topography.Record.Range, float(c.range));
  }
}

// The arrows and the wheel step the range and analyse it at once; a typed
// whole number is taken and stepped from, a refused text is said once and
// not stepped from.
TEST_F(TopographyWindowTest, TheArrowsAndTheWheelStepAtOnce) {
  SetSiteRange(100);
  TTopogF w(true, 0);
  ASSERT_TRUE(ShowActive(w));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.Button1->isEnabled(); }, 2000));
  ui.Clear();
  w.SpinEdit1->setFocus();
  QTest::keyClick(w.SpinEdit1, Qt::Key_Up);
  EXPECT_EQ(w.SpinEdit1->value(), 110);
  EXPECT_EQ(Engine().Topography.Record.Range, 110.0f);
  const QPointF at(5, 5);
  QWheelEvent down(at, w.SpinEdit1->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(w.SpinEdit1, &down);
  EXPECT_EQ(w.SpinEdit1->value(), 100);
  EXPECT_EQ(Engine().Topography.Record.Range, 100.0f);
  EXPECT_TRUE(ui.shown.empty());

  QTest::keyClick(testenv::TypeOver(w.SpinEdit1, "200"), Qt::Key_Up);
  EXPECT_EQ(w.SpinEdit1->value(), 210);
  EXPECT_EQ(Engine().Topography.Record.Range, 210.0f);
  EXPECT_TRUE(ui.shown.empty());
  QTest::keyClick(testenv::TypeOver(w.SpinEdit1, "2,5"), Qt::Key_Up);
  EXPECT_EQ(testenv::Prompts(ui), std::vector<std::string>{RangeRefusal("2,5")});
  EXPECT_EQ(w.SpinEdit1->text(), "210");
  EXPECT_EQ(Engine().Topography.Record.Range, 210.0f);
  EXPECT_TRUE(w.SpinEdit1->hasFocus());
}

// Unattended with no pause it closes by itself as soon as it has drawn.
// A press (and release, when `release`) on the box's up arrow, where the
// style draws it.
void ClickUpArrow(QAbstractSpinBox* box, bool release = true) {
  QStyleOptionSpinBox option;
  option.initFrom(box);
  option.frame = box->hasFrame();
  option.buttonSymbols = box->buttonSymbols();
  option.subControls = QStyle::SC_All;
  option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  const QRect up = box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, box);
  if (release) QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, up.center());
  else QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, up.center());
}

// A typed text is settled before the arrow clicked steps it: a whole
// number is taken and stepped, any other text is refused once, unstepped.
TEST_F(TopographyWindowTest, AClickOnAnArrowTakesOrRefusesTheTypedTextFirst) {
  SetSiteRange(100);
  TTopogF w(true, 0);
  ASSERT_TRUE(ShowActive(w));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.Button1->isEnabled(); }, 2000));
  ui.Clear();
  ASSERT_NE(testenv::TypeOver(w.SpinEdit1, "300"), nullptr);
  ClickUpArrow(w.SpinEdit1);
  EXPECT_EQ(w.SpinEdit1->value(), 310);
  EXPECT_EQ(Engine().Topography.Record.Range, 310.0f);
  EXPECT_TRUE(ui.shown.empty());

  // The message box takes the release of the button from the box: the
  // refused press must leave no step repeating after it.
  ASSERT_NE(testenv::TypeOver(w.SpinEdit1, "2,5"), nullptr);
  ClickUpArrow(w.SpinEdit1, false);
  QTest::qWait(800);
  EXPECT_EQ(testenv::Prompts(ui), std::vector<std::string>{RangeRefusal("2,5")});
  EXPECT_EQ(w.SpinEdit1->text(), "310");
  EXPECT_EQ(Engine().Topography.Record.Range, 310.0f);
  QTest::mouseRelease(w.SpinEdit1, Qt::LeftButton);
}

TEST_F(TopographyWindowTest, UnattendedClosesByItself) {
  QTimer failSafe;
  failSafe.setSingleShot(true);
  QObject::connect(&failSafe, &QTimer::timeout, [] {
    if (auto* w = QApplication::activeModalWidget()) w->close();
  });
  failSafe.start(3000);
  ShowTopographyDisplay(false, 0);
  EXPECT_TRUE(failSafe.isActive());
}

}  // namespace
