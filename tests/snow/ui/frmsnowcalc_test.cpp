#include <QLabel>
#include <QListWidget>

#include "snow/ui/frmLongitudinal.h"
#include "snow/ui/frmSnowCalc.h"
#include "snow/ui/frmTransverse.h"
#include "snow/ui/frmTransverseDialog.h"
#include "snow/ui/snowdiagrams.h"
#include "tests/snow/ui/snow_window_util.h"
#include "tests/support/typed_entry.h"

namespace {

using namespace snow;
using namespace snowtest;

class SnowCalcTest : public DriftWindowTest {
 protected:
  // Types the dimensions into the boxes, in order, leaving each.
  static void Enter(frmSnowCalc& w, const std::vector<std::pair<int, const char*>>& values) {
    for (const auto& [box, text] : values) TypeAndLeave(w.Text1[static_cast<std::size_t>(box)], text, w.List1);
  }
  static std::vector<int> Visible(const frmSnowCalc& w) {
    std::vector<int> shown;
    for (int i = 0; i < kResultCount; ++i)
      if (!w.Label4[static_cast<std::size_t>(i)]->isHidden()) shown.push_back(i);
    return shown;
  }
};

TEST_F(SnowCalcTest, OpensOnTheFirstCaseWithTheProjectsSnow) {
  frmSnowCalc w;
  EXPECT_EQ(w.windowTitle(), "Calculate Snow Drift Loads");
  ASSERT_EQ(w.List1->count(), kDriftCaseCount);
  EXPECT_EQ(w.CaseIndex(), 0);
  EXPECT_EQ(w.Text2[0]->text(), "120");
  EXPECT_EQ(w.Text2[1]->text(), "0.45");
  EXPECT_EQ(w.Text2[2]->text(), "0.5");
  // Valleys: b1, b2, b3, alpha and beta; h, ls1, ls2, mu1 and Sd1, all empty.
  for (int i : {DimB1, DimB2, DimB3, DimAlpha, DimBeta}) EXPECT_TRUE(w.Text1[static_cast<std::size_t>(i)]->isEnabled()) << i;
  for (int i : {DimHo1, DimHo2}) EXPECT_FALSE(w.Text1[static_cast<std::size_t>(i)]->isEnabled()) << i;
  EXPECT_EQ(w.Text1[DimB1]->palette().color(QPalette::Base), QColor(255, 255, 192));
  EXPECT_EQ(w.Text1[DimHo1]->palette().color(QPalette::Base), QColor(224, 224, 224));
  EXPECT_EQ(Visible(w), (std::vector<int>{ResH, ResLs1, ResLs2, ResMu1, ResSd1}));
  for (QLabel* value : w.Label4) EXPECT_TRUE(value->text().isEmpty());
  EXPECT_TRUE(w.SSCommand1[1]->isHidden());
  EXPECT_FALSE(w.SSCommand1[2]->isHidden());
  EXPECT_EQ(w.SSCommand1[1]->toolTip(), "Check snow load ALONG the purlins");
  EXPECT_EQ(w.Picture1->pixmap().cacheKey(), DriftFigure(0).cacheKey());
}

TEST_F(SnowCalcTest, LeavingABoxWorksTheCaseOut) {
  frmSnowCalc w;
  ASSERT_TRUE(ShowActive(w));
  w.SelectCase(10);
  // Canopy: ls1 = 4, mu1 = 6 limited to 5, then to 2 x 6 / 4 = 3; Sd1 = 1.5.
  Enter(w, {{DimB1, "4"}, {DimB2, "6"}, {DimHo1, "1.5"}});
  EXPECT_EQ(w.Text1[DimB1]->text(), "4.00");
  EXPECT_EQ(w.Label4[ResLs1]->text(), "4.000");
  EXPECT_EQ(w.Label4[ResMu1]->text(), "3.000");
  EXPECT_EQ(w.Label4[ResSd1]->text(), "1.500");
  EXPECT_EQ(Visible(w), (std::vector<int>{ResLs1, ResMu1, ResSd1}));
  testenv::Grab(&w, "snowcalc_case10");

  // Another case starts empty.
  w.SelectCase(2);
  EXPECT_TRUE(w.Text1[DimB1]->text().isEmpty());
  EXPECT_TRUE(w.Label4[ResLs1]->text().isEmpty());
  EXPECT_EQ(w.Results.mu1, 0.0f);
  EXPECT_FALSE(w.SSCommand1[1]->isHidden());
  EXPECT_TRUE(w.SSCommand1[2]->isHidden());
  Enter(w, {{DimB1, "10"}, {DimB2, "20"}, {DimHo1, "1.2"}, {DimAlpha, "20"}});
  // mu1 = min(2.4 / 0.5, 40 / 6) = 4.8; mu4 = 4.8 x 10 / 15, mu5 = 4.8.
  EXPECT_EQ(w.Label4[ResMu4]->text(), "3.200");
  EXPECT_EQ(w.Label4[ResSd5]->text(), "2.400");
}

TEST_F(SnowCalcTest, LongitudinalNeedsAWorkingRatioAndItsBayFactors) {
  frmSnowCalc w;
  ASSERT_TRUE(ShowActive(w));
  modMain::CurrentSection.Params[1] = 4.0f;
  w.SelectCase(3);
  // Straight after choosing a case no dimension is given: no check.
  w.SSCommand1[1]->click();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "Enter b1 greater than 0 m.");
  // ls1 = 3.75 on 4 m: 0.9.
  Enter(w, {{DimB1, "3.75"}, {DimB2, "10"}, {DimHo1, "1"}});
  w.SSCommand1[1]->click();
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[1].prompt, "Drift length to span ratio out of working range");
  EXPECT_EQ(snow::DriftSpanRatio, 0.9f);
  EXPECT_EQ(DriftGeometry[DimB1], 3.75f);
  EXPECT_EQ(DriftGeometry[DimB3], 0.0f);

  // 4.8 m on 4 m is 1.2: no row in the table, so no check on factors of 0.
  Enter(w, {{DimB1, "4.8"}});
  w.SSCommand1[1]->click();
  ASSERT_EQ(ui.shown.size(), 3u);
  EXPECT_EQ(ui.shown[2].prompt, "No bay factors for this ratio (1.2) in the sleeved bay factor table");

  // 4 m on 4 m is 1.0: the check opens with the larger drift.
  Enter(w, {{DimB1, "4"}});
  QString ls;
  ModalDriver driver([&](QWidget* modal) {
    auto* check = qobject_cast<frmLongitudinal*>(modal);
    if (!check) return false;
    ls = check->Label2[0]->text();
    check->SSCommand1[1]->click();
    return true;
  });
  w.SSCommand1[1]->click();
  EXPECT_EQ(driver.handled, 1);
  EXPECT_EQ(ui.shown.size(), 3u);
  EXPECT_EQ(ls, "Drift Length  ls = 4.000 m.");
  EXPECT_EQ(DriftLength, 4.0f);
  EXPECT_EQ(DriftCoefficient, 4.0f);  // min(2 / 0.5, 20 / 4)
  EXPECT_EQ(snow::DriftSpanRatio, 1.0f);
}

// Widths and heights of 0 or less are no roof: refused with a message, the
// box keeps its value; a check needs every dimension of its case.
TEST_F(SnowCalcTest, DimensionsMustBeGreaterThanZero) {
  frmSnowCalc w;
  ASSERT_TRUE(ShowActive(w));
  w.SelectCase(8);  // obstruction: b1, b2, ho1, ho2
  Enter(w, {{DimB1, "6"}, {DimB2, "4"}, {DimHo1, "1"}, {DimHo2, "0.5"}});
  const QString ls1 = w.Label4[ResLs1]->text();
  struct Case {
    int box;
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {DimHo1, "-3", "Enter ho1 greater than 0 m."},
      {DimB1, "0", "Enter b1 greater than 0 m."},
      {DimB2, "abc", "Enter b2 greater than 0 m."},
      {DimHo2, "-0.1", "Enter ho2 greater than 0 m."},
      // A decimal comma would read as the number before it.
      {DimB1, "7,5", "Use a decimal point in b1: 7.5, not 7,5."},
      {DimHo1, "0,5 m", "Use a decimal point in ho1: 0.5 m, not 0,5 m."},
  };
  for (const Case& c : cases) {
    auto* box = w.Text1[static_cast<std::size_t>(c.box)];
    const QString before = box->text();
    ui.shown.clear();
    Enter(w, {{c.box, c.typed}});
    ASSERT_EQ(ui.shown.size(), 1u) << c.typed;
    EXPECT_EQ(ui.shown[0].prompt, c.message);
    EXPECT_EQ(box->text(), before);
    EXPECT_EQ(w.Label4[ResLs1]->text(), ls1);
  }
  // A box emptied is not yet given: the check asks for it.
  w.Text1[DimHo2]->clear();
  ui.shown.clear();
  w.SSCommand1[2]->click();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "Enter ho2 greater than 0 m.");
}

// The roof angles, in every case that takes them, refuse an angle below 0
// or of 90 degrees or more (as the box would show it: 89.995 is 90.00) with
// one message naming the box and its range; the box keeps its value and
// nothing worked out changes. 0 and 60 are taken (So = 0.5).
TEST_F(SnowCalcTest, RoofAnglesFromZeroToBelowARightAngle) {
  frmSnowCalc w;
  ASSERT_TRUE(ShowActive(w));
  using Shown = std::vector<std::pair<int, const char*>>;
  struct Case {
    int index;
    Shown dims;  // every input of the case, the angles at 20 degrees
    int angle;
    Shown at0, at60;
  };
  const Shown valley = {{DimB1, "10"}, {DimB2, "10"}, {DimB3, "20"}, {DimAlpha, "20"}, {DimBeta, "20"}};
  const Case cases[] = {
      // h = b1 b2 (tan a + tan b) / (b1 + b2) = 5 (tan a + tan 20); mu1 = min(4h, 2 b3 / 20 = 2).
      {0, valley, DimAlpha, {{ResH, "1.820"}, {ResMu1, "2.000"}, {ResSd1, "1.000"}},
       {{ResH, "10.480"}, {ResMu1, "2.000"}, {ResSd1, "1.000"}}},
      {0, valley, DimBeta, {{ResH, "1.820"}, {ResSd1, "1.000"}}, {{ResH, "10.480"}, {ResSd1, "1.000"}}},
      // ls1 = min(20, 5 x 4) -> 15, kept at 60 degrees; mu1 = min(16, 40 / 15).
      {1, {{DimB1, "20"}, {DimB2, "10"}, {DimB3, "20"}, {DimHo1, "4"}, {DimAlpha, "20"}}, DimAlpha,
       {{ResLs1, "15.000"}, {ResMu1, "2.667"}, {ResSd1, "1.333"}},
       {{ResLs1, "15.000"}, {ResMu1, "2.667"}, {ResSd1, "1.333"}}},
      // mu1 = min(2.4 / 0.5, 40 / 6) = 4.8; mu4 = mu5 = mu1 up to 15 degrees, both 0 from 60.
      {2, {{DimB1, "10"}, {DimB2, "20"}, {DimHo1, "1.2"}, {DimAlpha, "20"}}, DimAlpha,
       {{ResMu4, "4.800"}, {ResMu5, "4.800"}, {ResSd4, "2.400"}, {ResSd5, "2.400"}},
       {{ResMu4, "0.000"}, {ResMu5, "0.000"}, {ResSd4, "0.000"}, {ResSd5, "0.000"}}},
      // ls = 7.5 and 5; h = tan a x 7.5 x 5 / 12.5; mu1 = 4h, at most 5; mu5 = 0 from 60.
      {7, {{DimB1, "10"}, {DimB2, "5"}, {DimAlpha, "20"}}, DimAlpha,
       {{ResH, "0.000"}, {ResMu1, "0.000"}, {ResSd1, "0.000"}, {ResSd5, "0.000"}},
       {{ResH, "5.196"}, {ResMu1, "5.000"}, {ResSd1, "2.500"}, {ResSd5, "0.000"}}},
  };
  for (const Case& c : cases) {
    const std::string name = c.angle == DimAlpha ? "alpha" : "beta";
    SCOPED_TRACE("case " + std::to_string(c.index) + " " + name);
    w.SelectCase(c.index);
    Enter(w, c.dims);
    auto* box = w.Text1[static_cast<std::size_t>(c.angle)];
    ASSERT_EQ(box->text(), "20.00");
    const QStringList shown = testenv::ShownTexts(w);
    for (const char* typed : {"-30", "90", "120", "1e12", "89.995", "abc"}) {
      ui.Clear();
      Enter(w, {{c.angle, typed}});
      EXPECT_TRUE(testenv::WarnedOnce(ui, "Enter " + name + " of at least 0 and less than 90 deg.")) << typed;
      EXPECT_EQ(box->text(), "20.00") << typed;
      EXPECT_EQ(testenv::ShownTexts(w), shown) << typed;
    }
    for (const auto& [typed, results] : {std::pair{"0", c.at0}, std::pair{"60", c.at60}}) {
      ui.Clear();
      Enter(w, {{c.angle, typed}});
      EXPECT_TRUE(ui.shown.empty()) << typed;
      EXPECT_EQ(box->text(), QString(typed) + ".00");
      for (const auto& [result, text] : results)
        EXPECT_EQ(w.Label4[static_cast<std::size_t>(result)]->text(), text) << typed << " result " << result;
      for (QLabel* value : w.Label4) EXPECT_FALSE(value->text().startsWith('-')) << typed;
    }
  }
}

// A check pressed with the focus left in an angle box (as a screen reader
// presses it) takes the angle still being typed first: a refused one opens
// no check and hands nothing on, a taken one is the angle handed on.
TEST_F(SnowCalcTest, ChecksTakeTheAngleStillBeingTypedFirst) {
  frmSnowCalc w;
  ASSERT_TRUE(ShowActive(w));
  int checks = 0;
  ModalDriver driver([&](QWidget* modal) {
    auto* layout = qobject_cast<frmTransverse*>(modal);
    if (!layout && !qobject_cast<frmLongitudinal*>(modal)) return false;
    ++checks;
    if (layout) layout->SSCommand1[1]->click();
    else modal->close();
    return true;
  });
  const std::string refused = " of at least 0 and less than 90 deg.";

  w.SelectCase(7);  // intersecting roofs: Longitudinal
  Enter(w, {{DimB1, "10"}, {DimB2, "5"}, {DimAlpha, "20"}});
  ASSERT_NE(testenv::TypeOver(w.Text1[DimAlpha], "-30"), nullptr);
  w.SSCommand1[1]->click();
  EXPECT_TRUE(testenv::WarnedOnce(ui, "Enter alpha" + refused));
  EXPECT_EQ(w.Text1[DimAlpha]->text(), "20.00");
  EXPECT_EQ(checks, 0);

  w.SelectCase(0);  // valleys: Transverse on the slope beta
  Enter(w, {{DimB1, "6"}, {DimB2, "6"}, {DimB3, "12"}, {DimAlpha, "10"}, {DimBeta, "15"}});
  DriftSlope = 0;
  ui.Clear();
  ASSERT_NE(testenv::TypeOver(w.Text1[DimBeta], "120"), nullptr);
  w.SSCommand1[2]->click();
  EXPECT_TRUE(testenv::WarnedOnce(ui, "Enter beta" + refused));
  EXPECT_EQ(w.Text1[DimBeta]->text(), "15.00");
  EXPECT_EQ(checks, 0);
  EXPECT_EQ(DriftSlope, 0.0f);

  ui.Clear();
  ASSERT_NE(testenv::TypeOver(w.Text1[DimBeta], "25"), nullptr);
  w.SSCommand1[2]->click();
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(w.Text1[DimBeta]->text(), "25.00");
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(DriftSlope, 25.0f);
}

// Passing through empty dimension boxes asks for nothing; the check asks
// for the first one it needs, by name.
TEST_F(SnowCalcTest, EmptyDimensionBoxesAreAskedForOnlyByTheChecks) {
  frmSnowCalc w;
  ASSERT_TRUE(ShowActive(w));
  modMain::CurrentSection.Params[1] = 4.0f;
  w.SelectCase(3);  // b1, b2, ho1 and Longitudinal
  w.Text1[DimB1]->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  std::vector<QWidget*> visited;
  for (int i = 0; i < 12; ++i) {
    visited.push_back(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  for (int i = 0; i < 12; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_TRUE(std::count(visited.begin(), visited.end(), w.List1) > 0);
  EXPECT_TRUE(std::count(visited.begin(), visited.end(), w.Text1[DimB2]) > 0);
  EXPECT_TRUE(ui.shown.empty());
  for (int i : {DimB1, DimB2, DimHo1}) EXPECT_TRUE(w.Text1[static_cast<std::size_t>(i)]->text().isEmpty()) << i;

  // A box given and emptied again is empty, not 0.
  Enter(w, {{DimB2, "10"}, {DimHo1, "1"}});
  Enter(w, {{DimB2, ""}});
  EXPECT_TRUE(w.Text1[DimB2]->text().isEmpty());
  EXPECT_TRUE(ui.shown.empty());

  QTest::mouseClick(w.SSCommand1[1], Qt::LeftButton);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "Enter b1 greater than 0 m.");
  EXPECT_EQ(QApplication::focusWidget(), w.Text1[DimB1]);
}

TEST_F(SnowCalcTest, TransverseAsksTheSideOfAnObstruction) {
  frmSnowCalc w;
  ASSERT_TRUE(ShowActive(w));
  w.SelectCase(8);
  Enter(w, {{DimB1, "3"}, {DimB2, "10"}, {DimHo1, "1"}, {DimHo2, "0.5"}});
  int dialogs = 0, layouts = 0;
  ModalDriver driver([&](QWidget* modal) {
    if (auto* side = qobject_cast<frmTransverseDialog*>(modal)) {
      ++dialogs;
      EXPECT_TRUE(side->Option1[0]->Value());
      side->Option1[1]->SetValue(true);
      side->SSCommand1->click();
      return true;
    }
    if (auto* layout = qobject_cast<frmTransverse*>(modal)) {
      ++layouts;
      layout->SSCommand1[1]->click();
      return true;
    }
    return false;
  });
  w.SSCommand1[2]->click();
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(layouts, 1);
  EXPECT_EQ(DriftSide, 2);
  EXPECT_EQ(DriftLength, 2.5f);  // min(10, 5 x 0.5) on the right
  EXPECT_EQ(DriftCoefficient, 2.0f);
  EXPECT_EQ(DriftSlope, 10.0f);  // the purlin design's roof

  // Valleys take the slope beta.
  ASSERT_TRUE(ShowActive(w));
  w.SelectCase(0);
  Enter(w, {{DimB1, "6"}, {DimB2, "6"}, {DimB3, "12"}, {DimAlpha, "10"}, {DimBeta, "15"}});
  w.SSCommand1[2]->click();
  EXPECT_EQ(layouts, 2);
  EXPECT_EQ(DriftSlope, 15.0f);
  EXPECT_EQ(DriftLength, 6.0f);
}

TEST_F(SnowCalcTest, KeyboardAndScreenReaders) {
  frmSnowCalc w;
  ASSERT_TRUE(ShowActive(w));
  const int tabs = ui.tabsSent;
  w.Text1[DimB1]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w.Text1[DimB1], Qt::Key_Return);
  EXPECT_EQ(ui.tabsSent, tabs + 1);
  EXPECT_EQ(w.Text1[DimAlpha]->accessibleName(), "alpha");
  EXPECT_EQ(w.Text2[2]->accessibleName(), "So");
  EXPECT_EQ(w.List1->accessibleName(), "Drift case");
  // The case list answers the arrow keys.
  w.List1->setFocus();
  QTest::keyClick(w.List1, Qt::Key_Down);
  EXPECT_EQ(w.CaseIndex(), 1);
  EXPECT_TRUE(w.Text1[DimHo1]->isEnabled());
}

}  // namespace
