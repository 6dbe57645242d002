// Rules the five design windows share: beyond the design size the spare
// height goes to the results grid, and no sheet text box takes more than its
// field in the project file.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "members/ui/frmEaves.h"
#include "members/ui/frmFloor.h"
#include "members/ui/frmSideRail.h"
#include "purlins/ui/frmPurlin.h"
#include "purlins/ui/frmSteep.h"
#include "tests/purlins/ui/window_test_util.h"

namespace {

using namespace purlintest;

class DesignWindowsTest : public WindowTest {};

using Made = std::pair<std::unique_ptr<QDialog>, platform::MSFlexGrid*>;

template <typename W>
std::function<Made()> Maker() {
  return [] {
    auto w = std::make_unique<W>();
    platform::MSFlexGrid* grid = w->MSFlexGrid1;
    return Made(std::move(w), grid);
  };
}

const struct {
  const char* name;
  std::function<Made()> make;
} kWindows[] = {{"purlin", Maker<purlins::frmPurlin>()},
                {"steep", Maker<purlins::frmSteep>()},
                {"eaves", Maker<members::frmEaves>()},
                {"floor", Maker<members::frmFloor>()},
                {"siderail", Maker<members::frmSideRail>()}};

TEST_F(DesignWindowsTest, AtSixteenHundredByTwelveHundredTheGridTakesTheSpareHeight) {
  for (const auto& c : kWindows) {
    auto [w, grid] = c.make();
    ASSERT_TRUE(ShowActive(*w)) << c.name;
    const int before = grid->height();
    const int spare = 1200 - w->height();
    ASSERT_GT(spare, 100) << c.name;
    w->resize(1600, 1200);
    QApplication::processEvents();
    // Nearly all the extra height is the grid's (a little may go to spacing).
    EXPECT_GE(grid->height(), before + spare - 40) << c.name;
    testenv::Grab(w.get(), std::string("design_1600x1200_") + c.name);
  }
}

// What the user sees is what OK stores: typing past a field's width adds
// nothing.
TEST_F(DesignWindowsTest, SheetTextBoxesTakeNoMoreThanTheirFields) {
  const std::pair<const char*, int> fields[] = {{"Sheet No.", 10}, {"Description", 50}, {"Revision Date", 10}};
  for (const auto& c : kWindows) {
    auto [w, grid] = c.make();
    ASSERT_TRUE(ShowActive(*w)) << c.name;
    for (const auto& [name, width] : fields) {
      QLineEdit* box = nullptr;
      for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->accessibleName() == name) box = e;
      ASSERT_NE(box, nullptr) << c.name << " " << name;
      box->setFocus(Qt::TabFocusReason);
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(box, QString(width + 30, QChar('7')));
      EXPECT_EQ(box->text(), QString(width, QChar('7'))) << c.name << " " << name;
    }
  }
}

}  // namespace
