// The five design windows share one layout rule: beyond the design size the
// spare height goes to the results grid, not to the detail panes above it.
#include <QApplication>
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

class DesignLayoutTest : public WindowTest {};

template <typename W>
std::function<std::pair<std::unique_ptr<QDialog>, platform::MSFlexGrid*>()> Maker() {
  return [] {
    auto w = std::make_unique<W>();
    platform::MSFlexGrid* grid = w->MSFlexGrid1;
    return std::pair<std::unique_ptr<QDialog>, platform::MSFlexGrid*>(std::move(w), grid);
  };
}

TEST_F(DesignLayoutTest, AtSixteenHundredByTwelveHundredTheGridTakesTheSpareHeight) {
  const struct {
    const char* name;
    std::function<std::pair<std::unique_ptr<QDialog>, platform::MSFlexGrid*>()> make;
  } windows[] = {{"purlin", Maker<purlins::frmPurlin>()},
                 {"steep", Maker<purlins::frmSteep>()},
                 {"eaves", Maker<members::frmEaves>()},
                 {"floor", Maker<members::frmFloor>()},
                 {"siderail", Maker<members::frmSideRail>()}};
  for (const auto& c : windows) {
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

}  // namespace
