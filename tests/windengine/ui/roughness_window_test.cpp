#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/ui_services.h"
#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/ngr.h"
#include "windengine/roughness.h"
#include "windengine/ui/TCategF.h"

namespace {

using namespace windengine;

class RoughnessWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    platform::SetUi(&ui);
    SetErrorLog(nullptr);
    SetErrorMode(1);
    SetMapDataPath(std::string(PURLEX_SOURCE_DIR) + "/data/engine/");
  }
  void TearDown() override {
    SetRoughnessWindow({});
    platform::SetUi(nullptr);
    ResetEngine();
  }
  static bool WaitForStatus(const TCategF& w, const QString& text) {
    return QTest::qWaitFor([&] { return w.StatusHistory().contains(text); }, 10000);
  }
  static QColor At(const TCategF& w, int x, int y) { return w.Picture().pixelColor(x, y); }
  platform::ScriptedUi ui;
};

// London on the sample data: the near map shows the town (red) round the
// site and the river's mouth (blue) to the east; the far map the coast.
TEST_F(RoughnessWindowTest, LondonStageByStage) {
  SetTick(150);
  RoughnessAnalysis analysis(GridSquareIndex("TQ"), 301, 802);
  TCategF w(analysis);
  ASSERT_TRUE(ShowActive(w));
  EXPECT_EQ(w.windowTitle(), "Aerix Roughness analysis");
  EXPECT_EQ(w.size(), QSize(402, 465));
  EXPECT_FALSE(w.Accept->isVisible());
  EXPECT_FALSE(w.Cancel->isVisible());
  // The site cell (50, 50) at 4 pixels a cell: the middle of the picture.
  EXPECT_EQ(At(w, 201, 201), QColor(255, 0, 0));
  testenv::Grab(&w, "roughness_near_map");

  ASSERT_TRUE(WaitForStatus(w, "Displaying far-field roughness map"));
  testenv::Grab(&w, "roughness_far_map");
  // 160 km east-north-east of London is the North Sea, north of it land.
  EXPECT_EQ(At(w, 361, 161), QColor(0, 0, 255));
  EXPECT_NE(At(w, 200, 100), QColor(0, 0, 255));

  // Closing while the stages run does nothing.
  w.close();
  EXPECT_TRUE(w.isVisible());

  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Running(); }, 20000));
  testenv::Grab(&w, "roughness_changes");
  EXPECT_EQ(w.StatusHistory().back(), "Completed");
  EXPECT_TRUE(w.Accept->isVisible());
  EXPECT_TRUE(w.Cancel->isVisible());
  EXPECT_EQ(w.Panel1->Caption(), "Completed");
  const QStringList expected = {"Generating near-field roughness map",
                                "Computing near-field roughness changes",
                                "Computing near-field roughness changes",
                                "Displaying near-field roughness changes",
                                "Generating far-field roughness map",
                                "Displaying far-field roughness map",
                                "Computing far-field roughness changes",
                                "Computing far-field roughness changes",
                                "Displaying far-field roughness changes",
                                "Combining near- and far-field roughness changes",
                                "Displaying all changes on logarithmic scale",
                                "Discarding insignificant roughness changes",
                                "Displaying significant changes on logarithmic scale",
                                "Completed"};
  EXPECT_EQ(w.StatusHistory(), expected);
  // Adopt by keyboard.
  QTest::keyClick(&w, Qt::Key_A, Qt::AltModifier);
  QTest::qWait(300);
  EXPECT_EQ(w.result(), 1);
}

// Through getGBfetches: adopted from the window, the record filled; and an
// unattended run with pauses shows the window and adopts by itself.
TEST_F(RoughnessWindowTest, GetGBFetchesThroughTheWindow) {
  RegisterRoughnessWindow();
  SetTick(0);
  bool shown = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* w = qobject_cast<TCategF*>(QApplication::activeModalWidget());
    if (!w || w->Running()) return;
    shown = true;
    w->Accept->click();
  });
  poll.start(10);
  TFetchRecord record;
  EXPECT_EQ(getGBfetches(record, GridSquareIndex("TQ"), 301, 802), 1);
  EXPECT_TRUE(shown);
  EXPECT_EQ(record.Square, GridSquareIndex("TQ"));
  for (int s = 0; s < kSectors; ++s) {
    EXPECT_EQ(record.Ends[std::size_t(s)][record.Counts[std::size_t(s)]], 200.0f) << s;
    EXPECT_LT(record.Counts[std::size_t(s)], 14) << s;
  }
  poll.stop();

  SetAutoSite(true);
  SetTick(20);
  TFetchRecord unattended;
  EXPECT_EQ(getGBfetches(unattended, GridSquareIndex("TQ"), 301, 802), 1);
  EXPECT_EQ(unattended, record);
}

}  // namespace
