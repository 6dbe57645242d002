// The span and centres boxes of the drift checks, read as a user types: a
// decimal comma is refused.
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <vector>

#include "snow/ui/frmLongitudinal.h"
#include "snow/ui/frmSnowCalc.h"
#include "snow/ui/frmTransverse.h"
#include "tests/snow/ui/snow_window_util.h"
#include "tests/support/typed_entry.h"

namespace {

using namespace snow;
using namespace snowtest;

class DriftNumberBoxTest : public DriftWindowTest {
 protected:
  void SetUp() override {
    DriftWindowTest::SetUp();
    DriftLength = 6.0f;
    DriftCoefficient = 4.0f;
    DriftSlope = 0;
    snow::DriftSpanRatio = 1.0f;
    modMain::CurrentSection.Params[11] = 0;
  }
  const modMain::BayFactorRow factors{1.1f, 0.0554f, 0.0346f, 0.0092f, 0.0025f};
};

// "7,5" would read as 7: a span or centres typed with a decimal comma is
// refused with a message naming the box when it is left (Tab) or taken
// (Enter in the purlin grid's editor), and the box keeps its last value; a
// decimal point is taken.
TEST_F(DriftNumberBoxTest, ADecimalCommaIsRefusedAndAPointTaken) {
  struct Case {
    const char* window;
    int bay;    // longitudinal: the bay; transverse: the grid row
    bool span;  // longitudinal: span, else centres
    const char* comma;
    const char* message;
    const char* point;
    const char* taken;
  };
  const Case cases[] = {
      {"longitudinal", 0, true, "7,5", "Use a decimal point in Bay 1 (End Bay) span (m.): 7.5, not 7,5.", "7.5",
       "7.500"},
      {"longitudinal", 2, true, "8,25 m", "Use a decimal point in Bay 3 span (m.): 8.25 m, not 8,25 m.", "8.25 m",
       "8.250"},
      {"longitudinal", 1, false, "1,8", "Use a decimal point in Bay 2 centres (m.): 1.8, not 1,8.", "1.8", "1.800"},
      {"transverse", 2, false, "1,2", "Use a decimal point in Centres: 1.2, not 1,2.", "1.2", "1.200"},
      {"transverse", 1, false, "0,75", "Use a decimal point in Centres: 0.75, not 0,75.", "0.75", "0.750"},
      // A typo for 0.6 is no number at all: refused the same way.
      {"transverse", 1, false, "o.6", "Enter a number in Centres.", "0.6", "0.600"},
  };
  for (const Case& c : cases) {
    const std::string row = std::string(c.window) + " " + c.comma;
    ui.Clear();
    if (std::string(c.window) == "longitudinal") {
      frmLongitudinal w(nullptr, 4, factors);
      ASSERT_TRUE(ShowActive(w)) << row;
      platform::TextBox* box = (c.span ? w.Text1 : w.Text2)[static_cast<std::size_t>(c.bay)];
      const QString last = box->text();
      const QString applied = w.lblApplied[static_cast<std::size_t>(c.bay)]->text();
      for (const char* typed : {c.comma, c.point}) {
        testenv::TypeAndTab(box, typed);
        EXPECT_FALSE(box->hasFocus()) << row;
        if (typed == c.comma) {
          EXPECT_TRUE(testenv::WarnedOnce(ui, c.message)) << row;
          EXPECT_EQ(box->text(), last) << row;
          EXPECT_EQ(w.lblApplied[static_cast<std::size_t>(c.bay)]->text(), applied) << row;
        }
      }
      EXPECT_EQ(ui.shown.size(), 1u) << row;
      EXPECT_EQ(box->text(), c.taken) << row;
      EXPECT_NE(w.lblApplied[static_cast<std::size_t>(c.bay)]->text(), applied) << row;
    } else {
      frmTransverse w(nullptr, 3);
      ASSERT_TRUE(ShowActive(w)) << row;
      const QString last = w.MSFlexGrid1->TextMatrix(c.bay, 1);
      purlintest::ClickCell(w.MSFlexGrid1, c.bay, 1);
      ASSERT_TRUE(w.Text1->isVisible()) << row;
      QTest::keyClicks(w.Text1, c.comma);
      QTest::keyClick(w.Text1, Qt::Key_Return);
      EXPECT_TRUE(testenv::WarnedOnce(ui, c.message)) << row;
      EXPECT_EQ(w.Text1->text(), last) << row;
      EXPECT_EQ(w.MSFlexGrid1->TextMatrix(c.bay, 1), last) << row;
      EXPECT_EQ(w.Layout().Purlin(c.bay).Centres, platform::ToSingle(platform::LeadingNumber(last.toStdString())));

      w.Text1->selectAll();
      QTest::keyClicks(w.Text1, c.point);
      QTest::keyClick(w.Text1, Qt::Key_Return);
      EXPECT_EQ(ui.shown.size(), 1u) << row;
      EXPECT_EQ(w.MSFlexGrid1->TextMatrix(c.bay, 1), c.taken) << row;
      EXPECT_EQ(w.Layout().Purlin(c.bay).Centres, platform::ToSingle(platform::LeadingNumber(c.point))) << row;
    }
  }
}

// Every box a user can type in, in the drift window and its longitudinal
// check: a decimal comma is refused with one message and the last text kept,
// and a number far beyond every limit is never changed without a word.
TEST_F(DriftNumberBoxTest, EveryBoxRefusesACommaAndNeverChangesAHugeNumberUnsaid) {
  testenv::SweepEachWindow(
      {[] { return std::make_unique<frmSnowCalc>(); },
       [this] { return std::make_unique<frmLongitudinal>(nullptr, 4, factors); }},
      ui, 3, [&](QDialog& w, const std::vector<QLineEdit*>& numbers) {
        for (QLineEdit* e : numbers) {
          const std::string row = w.objectName().toStdString() + " " + e->accessibleName().toStdString();
          ui.Clear();
          testenv::TypeAndTab(e, "1e30");
          // Refused or held with one message, or taken as typed: never changed silently.
          if (ui.shown.empty())
            EXPECT_DOUBLE_EQ(platform::LeadingNumber(e->text().toStdString()), 1e30) << row;
          else
            EXPECT_EQ(ui.shown.size(), 1u) << row;
        }
      });
}

// Every box of the drift window and its longitudinal check: a text that
// holds no number is refused with one message, in the box's own words where
// it has them, and the box keeps its last value.
TEST_F(DriftNumberBoxTest, EveryBoxRefusesATextWithoutANumber) {
  testenv::SweepEachWindow(
      {[] { return std::make_unique<frmSnowCalc>(); },
       [this] { return std::make_unique<frmLongitudinal>(nullptr, 4, factors); }},
      ui, 3, [&](QDialog& w, const std::vector<QLineEdit*>& numbers) {
        testenv::SweepNoNumber(w, ui, numbers, [&w](QWidget* box) -> std::string {
          // The drift widths ask for a width greater than 0, the roof angles
          // for an angle from 0 to below 90 degrees.
          if (w.objectName() == "frmSnowCalc")
            return box->accessibleName().contains(QRegularExpression("^(b[123]|ho[12])$"))
                       ? "Enter " + box->accessibleName().toStdString() + " greater than 0 m."
                       : "Enter " + box->accessibleName().toStdString() + " of at least 0 and less than 90 deg.";
          return box->accessibleName().contains("span") ? "Enter a span from 3 to 9.5 m."
                                                         : "Enter purlin centres from 0.5 to 2.5 m";
        });
      });
}

// Two refusals in a row, each answered on a desktop's message box, for each
// box of the drift window (with a case worked out) and of its longitudinal
// check and the box the focus goes on to: each box gets back its own value
// and the results shown are those of the values shown.
TEST_F(DriftNumberBoxTest, TwoRefusalsInARowGiveEachBoxItsOwnValue) {
  testenv::DesktopMessages desktop;
  int pairs = 0;
  testenv::SweepEachWindow(
      {[] {
         auto w = std::make_unique<frmSnowCalc>();
         w->SelectCase(3);  // flat or monopitch: b1, b2 and ho1
         return w;
       },
       [this] { return std::make_unique<frmLongitudinal>(nullptr, 4, factors); }},
      ui, 3, [&](QDialog& w, const std::vector<QLineEdit*>& numbers) {
        std::function<void()> rerun;
        if (auto* calc = qobject_cast<frmSnowCalc*>(&w)) {
          for (const auto& [box, text] : {std::pair{DimB1, "30"}, std::pair{DimB2, "12"}, std::pair{DimHo1, "1.5"}})
            testenv::TypeAndTab(calc->Text1[static_cast<std::size_t>(box)], text);
          ASSERT_FALSE(calc->Label4[ResSd1]->text().isEmpty());
          // Leaving a box works the case out again.
          rerun = [calc] { testenv::TypeAndTab(calc->Text1[DimB1], calc->Text1[DimB1]->text()); };
        } else {
          auto* check = qobject_cast<frmLongitudinal*>(&w);
          rerun = [check] { check->RecalcBays(); };
        }
        platform::SetUi(&desktop);
        const int found = testenv::SweepRefusedPairs(w, desktop, numbers, rerun);
        EXPECT_GE(found, 2) << w.objectName().toStdString();
        pairs += found;
        platform::SetUi(&ui);
      });
  EXPECT_GE(pairs, 5);
}

}  // namespace
