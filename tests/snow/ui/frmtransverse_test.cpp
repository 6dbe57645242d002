#include <QComboBox>
#include <QLabel>

#include "platform/drawsurface.h"
#include "snow/ui/frmTransverse.h"
#include "tests/snow/ui/snow_window_util.h"

namespace {

using namespace snow;
using namespace snowtest;

class TransverseWindowTest : public DriftWindowTest {
 protected:
  void SetUp() override {
    DriftWindowTest::SetUp();
    // The layout worked by hand in the core tests: a flat roof, mu 4 on So 0.6, ls 6.
    boxes[8] = "0.6";
    modMain::CurrentSection.Params[11] = 0;
    DriftCoefficient = 4.0f;
    DriftLength = 6.0f;
    DriftSlope = 0;
  }
  static QString Cell(const frmTransverse& w, int row, int col) { return w.MSFlexGrid1->TextMatrix(row, col); }
};

TEST_F(TransverseWindowTest, OpensWithTheDesignsSectionAndCentres) {
  frmTransverse w(nullptr, 3);
  ASSERT_TRUE(w.Loaded());
  EXPECT_EQ(w.windowTitle(), "Transverse Snow Drift Loading");
  EXPECT_EQ(w.Label3[0]->text(), "6.000");
  EXPECT_EQ(w.Label3[1]->text(), "6.000");
  EXPECT_EQ(w.Label3[2]->text(), "3.714");  // (2.52 - 0.96) x 6 / 2.52
  EXPECT_EQ(w.Label3[3]->text(), "2.400");
  EXPECT_EQ(w.Label3[4]->text(), "0.150");
  EXPECT_TRUE(w.Label3[6]->text().isEmpty());  // wind only for steep roofs
  EXPECT_TRUE(w.Label4->text().isEmpty());
  EXPECT_EQ(w.Text2->text(), "Z17020");
  EXPECT_EQ(w.Combo1->currentText(), "Z17020");
  EXPECT_EQ(w.Combo1->count(), 3);

  // Four purlins listed: 0.5 m from the origin, then 1.5 m apart.
  ASSERT_EQ(w.MSFlexGrid1->Rows(), 5);
  EXPECT_EQ(Cell(w, 0, 3), "Load");
  EXPECT_EQ(Cell(w, 1, 0), "1");
  EXPECT_EQ(Cell(w, 1, 1), "0.500");
  EXPECT_EQ(Cell(w, 2, 2), "2.000");
  EXPECT_EQ(Cell(w, 1, 3), "19.556");  // 6 x 3.259375
  EXPECT_EQ(Cell(w, 1, 4), "28.647");
  EXPECT_EQ(Cell(w, 1, 5), "68.27");
  EXPECT_EQ(Cell(w, 4, 6), "Z17020    ");
  EXPECT_EQ(Cell(w, 4, 7), "PASS");
  testenv::Grab(&w, "transverse_opened");

  // The diagram: a dimension line with four arrow strokes, a Z mark a purlin.
  const auto& items = w.Picture1->Draw().Items();
  ASSERT_EQ(items.size(), 5u + 3u * 4u);
  EXPECT_EQ(items[0].pen.colour, platform::Rgb(192, 192, 192));
  const double widthMm = w.Picture1->Draw().Bounds().Width();
  const double s = (widthMm - 10) / (1.25 * 3.7142857);
  EXPECT_NEAR(items[5].points[0].x, 5 + s * 0.5, 1e-3);
  EXPECT_NEAR(items[14].points[0].x, 5 + s * 5.0, 1e-3);
}

TEST_F(TransverseWindowTest, CentresAndSectionsEditedInTheGrid) {
  frmTransverse w(nullptr, 3);
  ASSERT_TRUE(ShowActive(w));
  purlintest::ClickCell(w.MSFlexGrid1, 2, 1);
  ASSERT_TRUE(w.Text1->isVisible());
  EXPECT_EQ(w.Text1->text(), "1.500");
  EXPECT_EQ(w.Text1->selectedText(), "1.500");
  // Out of range: nothing happens.
  QTest::keyClicks(w.Text1, "3");
  QTest::keyClick(w.Text1, Qt::Key_Return);
  EXPECT_EQ(Cell(w, 2, 1), "1.500");
  const int tabs = ui.tabsSent;
  w.Text1->setText("1.2");
  QTest::keyClick(w.Text1, Qt::Key_Return);
  EXPECT_EQ(ui.tabsSent, tabs + 1);
  EXPECT_EQ(Cell(w, 2, 1), "1.200");
  EXPECT_EQ(Cell(w, 3, 2), "3.200");  // running follows
  EXPECT_EQ(w.Layout().Purlin(2).Centres, 1.2f);

  // A section change keeps every spacing.
  purlintest::ClickCell(w.MSFlexGrid1, 3, 6);
  ASSERT_TRUE(w.Combo1->isVisible());
  EXPECT_FALSE(w.Text1->isVisible());
  const QString load3 = Cell(w, 3, 3);
  w.Combo1->setCurrentIndex(0);
  emit w.Combo1->activated(0);
  EXPECT_EQ(Cell(w, 3, 6), "Z17012");
  EXPECT_EQ(Cell(w, 3, 4), "15.250");
  EXPECT_EQ(Cell(w, 3, 3), load3);
  EXPECT_EQ(Cell(w, 2, 1), "1.200");

  // By keyboard: Enter on a centres cell opens its editor.
  w.MSFlexGrid1->setFocus();
  w.MSFlexGrid1->SetRow(4);
  w.MSFlexGrid1->SetCol(1);
  QTest::keyClick(w.MSFlexGrid1, Qt::Key_Return);
  EXPECT_TRUE(w.Text1->isVisible());
  EXPECT_EQ(w.Text1->text(), "1.500");
}

TEST_F(TransverseWindowTest, OptimiseAndItsFirstPurlin) {
  modMain::ZSections[2].Mcxx = 10.0f;
  Design(0, "Z17014");
  modMain::CurrentSection.Params[11] = 0;
  frmTransverse w(nullptr, 3);
  ASSERT_TRUE(w.Loaded());
  w.SSCommand2->click();
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 4);  // three purlins cover the active length now
  EXPECT_EQ(Cell(w, 1, 1), "0.500");
  EXPECT_GE(w.Layout().Purlin(1).Utilisation, 0.995f);
  testenv::Grab(&w, "transverse_optimised");

  // A first purlin that cannot carry its strip.
  Design(0, "Z17012");
  modMain::CurrentSection.Params[11] = 0;
  frmTransverse weak(nullptr, 3);
  weak.SSCommand2->click();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "1st section fails - please decrease the position or increase the depth of section");
  EXPECT_EQ(Cell(weak, 2, 1), "0.952");  // the searched layout is shown
  EXPECT_EQ(Cell(weak, 1, 7), "FAIL");
}

TEST_F(TransverseWindowTest, UniformSnowGovernsAndSetUpFailures) {
  DriftCoefficient = 1.0f;  // 0.63 below the imposed 0.96
  frmTransverse none(nullptr, 3);
  ASSERT_TRUE(none.Loaded());
  EXPECT_EQ(none.Label4->text(), "Possible purlin load > drift load - optimisation not needed");
  EXPECT_EQ(none.MSFlexGrid1->Rows(), 1);
  EXPECT_TRUE(none.Picture1->Draw().Items().empty());
  none.AssignParameters();
  EXPECT_EQ(TransverseReport.PurlinCount, 0);

  // More purlins than the list holds.
  modMain::CurrentSection.Params[16] = 0;
  DriftCoefficient = 4.0f;
  DriftLength = 80.0f;
  frmTransverse many(nullptr, 3);
  EXPECT_FALSE(many.Loaded());
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "Initial calculation error - please check the figures.");
}

TEST_F(TransverseWindowTest, PrintHandsTheLayoutToTheReport) {
  // A steep roof shows its wind pressure input.
  modMain::CurrentSection.Product = modMain::kProductSteep;
  modMain::CurrentSection.Params[18] = 0.45f;
  frmTransverse w(nullptr, 5);
  EXPECT_EQ(w.Label3[6]->text(), "0.450");
  boxes[8] = "0.7";  // read again when printing
  w.SSCommand1[0]->click();
  ASSERT_EQ(printed, std::vector<std::string>{"Transverse"});
  EXPECT_EQ(TransverseReport.CaseIndex, 5);
  EXPECT_FLOAT_EQ(TransverseReport.Sd, 2.8f);
  EXPECT_EQ(TransverseReport.Ls, 6.0f);
  EXPECT_NEAR(TransverseReport.ActiveDriftLength, 3.714286f, 1e-5);
  EXPECT_EQ(TransverseReport.PurlinCount, 4);
  EXPECT_NEAR(TransversePurlins[1].Load, 3.259375f, 1e-5);
}

}  // namespace
