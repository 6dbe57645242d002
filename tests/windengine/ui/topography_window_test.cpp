#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "platform/ui_services.h"
#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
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

// Unattended with no pause it closes by itself as soon as it has drawn.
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
