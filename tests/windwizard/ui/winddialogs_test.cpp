/*
 * Drives the wind dialogs through their own widgets, then checks both what they display and what
 * they leave in the shared records reached through Building(), Wizard() and Results(). Records a
 * dialog reads are filled before it is constructed, and accepting it writes the entries back while
 * cancelling does not. Messages raised on the way are collected in the fixture's ui, where the
 * tests read the prompts. One test goes past the dialogs and runs the load calculation against a
 * started engine, and the last ones check pictures by their pixels and positions.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>

#include "platform/ui_services.h"
#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/test_env.h"
#include "windengine/control/TArx31X.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windwizard/ui/winddialogs.h"
#include "windwizard/ui/windcontrollink.h"
#include "windwizard/ui/wizardpictures.h"
#include "tests/windwizard/ui/wizard_window_util.h"

namespace {

using namespace windwizard;

using wizardtest::WindDialogTest;

TEST_F(WindDialogTest, DynamicClassification) {
  frmWindDC w;
  ASSERT_TRUE(ShowActive(w));
  EXPECT_EQ(w.windowTitle(), "Dynamic Classification");
  EXPECT_EQ(w.txtMaxHeight->text(), "1.000");
  EXPECT_TRUE(w.SSRibbon1[0]->Value());
  EXPECT_EQ(w.txtCr->text(), "0.056");
  EXPECT_EQ(w.lblResult->text(), "PASS");
  // Leaving the box recalculates without a further button press: Cr goes from 0.056 to 0.593 and
  // the verdict turns from PASS to FAIL.
  Leave(w.txtMaxHeight, "100");
  EXPECT_EQ(w.txtCr->text(), "0.593");
  EXPECT_EQ(w.lblResult->text(), "FAIL");
  // The buttons count from 0 and the record from 1, so pressing index 4 stores type 5. It also
  // releases button 0, as one type holds at a time.
  w.SSRibbon1[4]->click();
  EXPECT_FALSE(w.SSRibbon1[0]->Value());
  EXPECT_EQ(Building().DcBuildingType, 5);
  EXPECT_EQ(w.txtKb->text(), "0.5");
  // A height this small gives no number for Cr; the box shows a dash instead.
  Leave(w.txtMaxHeight, "0.05");
  EXPECT_EQ(w.txtCr->text(), "-");
  testenv::Grab(&w, "wind_dynamic_classification");
}

TEST_F(WindDialogTest, DominantOpenings) {
  {
    // The inner scope destroys the dialog before the record is checked, so the values below come
    // from Building() and not from live widgets.
    frmWindDomOpen w;
    ASSERT_TRUE(ShowActive(w));
    EXPECT_TRUE(w.SSRibbon1[0]->Value());
    EXPECT_FALSE(w.txtDiaDoor[2]->isVisible());
    w.chkDOFace[2]->setChecked(true);
    w.chkDOFace[4]->setChecked(true);
    EXPECT_TRUE(w.txtDiaDoor[2]->isVisible());
    testenv::Grab(&w, "wind_dominant_openings");
    // Accepting with both sizes empty reports the ticked faces in face order and keeps the dialog
    // open. The count is asserted first because the next lines index into the list.
    w.SSCommand1[0]->click();
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].prompt, "Please enter a Dim a for face 2");
    EXPECT_EQ(ui.shown[1].prompt, "Please enter a Dim a for face 4");
    EXPECT_TRUE(w.isVisible());
    w.txtDiaDoor[2]->setText("3");
    w.txtDiaDoor[4]->setText("2.5");
    // Button 1 stands for a ratio of 3, as the record shows after the dialog is accepted.
    w.SSRibbon1[1]->click();
    w.SSCommand1[0]->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Building().DomOpenRatio, 3);
  // Widgets are indexed by face number, but this array starts at 0, so face 2 is element 1.
  EXPECT_EQ(Building().DomOpenFace[1], 1);
  EXPECT_EQ(Building().DomOpenDimA4, 2.5);
  // Cancel leaves the record.
  frmWindDomOpen again;
  EXPECT_TRUE(again.SSRibbon1[1]->Value());
  again.chkDOFace[2]->setChecked(false);
  again.SSCommand1[1]->click();
  EXPECT_EQ(Building().DomOpenFace[1], 1);
}

TEST_F(WindDialogTest, ParapetsAndFunnelling) {
  Building().GableParapets = 1;
  Building().GableParapetH = 1;
  Building().GableParapetHr = 8;
  Building().GableParapetDimA = 12;
  {
    frmWindParapets w;
    ASSERT_TRUE(ShowActive(w));
    EXPECT_EQ(w.windowTitle(), "Parapets (Roof pitch <30 deg.)");
    EXPECT_TRUE(w.gablePanel->isVisible());
    EXPECT_FALSE(w.sidePanel->isVisible());
    testenv::Grab(&w, "wind_parapets");
    // Ticking the sides with their boxes still empty makes the accept below fail with a message;
    // the second click unticks them so that the gable case can be tested alone.
    w.chkSides->click();
    w.sscmd[0]->click();
    EXPECT_EQ(ui.shown.back().prompt, "Side parameters incomplete");
    w.chkSides->click();
    w.chkGables->click();  // unticked: h and Hr emptied, Dim a kept
    EXPECT_EQ(w.txtGableParaHeight->text(), "");
    EXPECT_EQ(w.txtGableDimA->text(), "12.000");
    w.sscmd[0]->click();
  }
  EXPECT_EQ(Building().GableParapets, 0);
  EXPECT_EQ(Building().GableParapetH, 0);
  EXPECT_EQ(Building().GableParapetDimA, 12);

  frmWindFunnelling f(40, 20, 6, 8);
  ASSERT_TRUE(ShowActive(f));
  EXPECT_FALSE(f.panel->isVisible());
  f.chkFunnelling->click();
  // The two gaps bracket the limit for this building: 3 still counts as isolated, 3.5 as
  // funnelling.
  Leave(f.txtGap[1], "3");
  EXPECT_EQ(f.lblUsed[1]->text(), "Isolated");
  Leave(f.txtGap[1], "3.5");
  EXPECT_EQ(f.lblUsed[1]->text(), "Funnelling");
  Leave(f.txtGap[2], "10");
  testenv::Grab(&f, "wind_funnelling");
  f.sscmd[0]->click();
  EXPECT_EQ(Building().ApplyFunnelling, -1);
  // The record arrays start at 0 while the boxes start at 1: the 3.5 typed in box 1 sets element
  // 0, and the 10 typed in box 2 lands in element 1.
  EXPECT_EQ(Building().Funnelling[0], -1);
  EXPECT_EQ(Building().Funnelling[1], -1);
  EXPECT_EQ(Building().FunnelGap[1], 10);

  // The message has to be in place before the dialog is constructed, since the label is checked
  // without the dialog ever being shown.
  Wizard().CurvedRoofMessage = "Ratio r/S = 0.35 is above 0.3\nReduce the rise";
  frmWindCRError e;
  EXPECT_EQ(e.lblMsg->text(), "Ratio r/S = 0.35 is above 0.3\nReduce the rise");
}

// The whole load calculation through the real control, late-bound.
TEST_F(WindDialogTest, LoadsThroughTheControl) {
  // The engine is state shared beyond this test, so it is reset before the start and again at the
  // end.
  windengine::ResetEngine();
  const std::string folder = testenv::TempDir() + "/wizardengine/";
  std::filesystem::create_directories(folder);
  testenv::LinkSampleEngineData(folder);
  // The folder must exist and hold the linked sample data before the engine starts from it.
  ASSERT_TRUE(windengine::StartEngine(folder));
  windengine::TArx31X control;
  control.put_Errormode(1);
  control.put_SiteID("TQ301802");
  control.put_AutoSite(-1);
  control.put_Tick(0);
  windengine::arx31x::Long built = 0;
  // Two results are checked: the return value 0 for the call itself, and built set to 1 through
  // the pointer. The site reference must be set before this call.
  ASSERT_EQ(control.GBSite(&built), 0);
  ASSERT_EQ(built, 1);
  ASSERT_TRUE(LoadRoofCpe(std::string(PURLEX_SOURCE_DIR) + "/data/"));

  WindBuildingRecord& b = Building();
  b.RoofType = 0;
  b.Length = 40;
  b.Span = 20;
  b.Pitch = 10;
  b.EavesHeight = 6;
  // Ridge height from the eaves, half the span and the pitch: 6 + 10 x tan 10 = 7.763.
  b.ApexHeight = 7.763;
  b.GableHeight = 7.763;
  b.CpiPos = 0.2;
  b.CpiNeg = -0.3;
  WindForm form;
  form.L = 40;
  form.S = 20;
  form.Pitch = 10;
  form.H = 6;
  form.ApexHeight = form.GableHeight = 7.763;
  // The three sizes are diagonals of the building: roof sqrt(40² + 20²) = 44.7, side sqrt(40² +
  // 6²) = 40.4, gable sqrt(20² + 6²) = 20.9.
  form.DimARoof = 44.7;
  form.DimASide = 40.4;
  form.DimAGable = 20.9;
  form.Volume = 5000;
  form.CpiPos = 0.2;
  form.CpiNeg = -0.3;
  // The link works on the same control object, which is why the height can be read back from it
  // after the calculation.
  DispatchWindControl link(control);
  ASSERT_TRUE(CalculateWindLoads(link, b, form));
  const WindResults& r = Results();
  // Faces are numbered from 1 in the results, so element 0 is not looked at.
  for (int f = 1; f <= 4; ++f) {
    EXPECT_GT(r.QWall[std::size_t(f)], 0.1) << f;  // London gusts of a few hundred Pa
    EXPECT_LT(r.QWall[std::size_t(f)], 1.5) << f;
    EXPECT_LT(r.RoofPNeg[A][std::size_t(f)], 0) << f;
  }
  // The control is left as the last run set it.
  float h = 0;
  // The height left behind is the 7.763 of the ridge and gable, not the 6 of the eaves.
  control.get_H(&h);
  EXPECT_FLOAT_EQ(h, 7.763f);
  windengine::ResetEngine();
}

}  // namespace

namespace {

using namespace windwizard;

// Pixels of a picture that are not white.
int Inked(const QPixmap& picture) {
  const QImage image = picture.toImage();
  int inked = 0;
  // The comparison includes alpha, so a transparent pixel counts as inked too. A null picture has
  // no rows and gives 0, which fails the callers' threshold of 500.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) inked += image.pixel(x, y) != qRgb(255, 255, 255);
  return inked;
}

// The second widget must be an ancestor of the first, as mapTo requires.
QPoint Centre(const QWidget* w, const QWidget* in) { return w->mapTo(in, w->rect().center()); }

// The pictures the dialogs show: the parapet zones, the plan with each
// face's box at its side, the curved roof over the limit message.
TEST_F(WindDialogTest, DialogsShowTheirPictures) {
  {
    frmWindParapets w;
    ASSERT_TRUE(ShowActive(w));
    auto* picture = w.findChild<QLabel*>("imgParapetZones");
    ASSERT_TRUE(picture);
    EXPECT_GT(Inked(picture->pixmap()), 500);
    EXPECT_EQ(picture->accessibleName(), "Parapet zones");
    testenv::Grab(&w, "wind_parapets");
  }
  {
    Building().DomOpenFace = {1, 1, 1, 1};
    frmWindDomOpen w;
    ASSERT_TRUE(ShowActive(w));
    auto* plan = w.findChild<QLabel*>("imgPlan");
    ASSERT_TRUE(plan);
    EXPECT_GT(Inked(plan->pixmap()), 500);
    // The plan's rectangle is taken in dialog coordinates, the same as the centres below, so they
    // can be compared. With y growing downwards, face 1 lies left of the plan, 2 above, 3 right
    // and 4 below.
    const QRect r(plan->mapTo(&w, QPoint(0, 0)), plan->size());
    const QPoint one = Centre(w.chkDOFace[1], &w), two = Centre(w.chkDOFace[2], &w);
    const QPoint three = Centre(w.chkDOFace[3], &w), four = Centre(w.chkDOFace[4], &w);
    EXPECT_LT(one.x(), r.left());
    EXPECT_GT(one.y(), r.top());
    EXPECT_LT(one.y(), r.bottom());
    EXPECT_LT(two.y(), r.top());
    EXPECT_GT(three.x(), r.right());
    EXPECT_GT(four.y(), r.bottom());
    // Nothing below the plan's group overlaps it.
    const auto* group = plan->parentWidget();
    // Limited to wrapped labels placed directly in the dialog, whose geometry is relative to it;
    // the comparison needs the group to be a direct child as well.
    for (auto* label : w.findChildren<QLabel*>())
      if (label->parentWidget() == &w && label->wordWrap()) {
        EXPECT_GE(label->geometry().top(), group->geometry().bottom()) << label->text().toStdString();
      }
    testenv::Grab(&w, "wind_dominant_openings");
  }
  {
    Wizard().CurvedRoofMessage = "r/S<0.1\rTreat the roof as flat";
    frmWindCRError w;
    ASSERT_TRUE(ShowActive(w));
    auto* picture = w.findChild<QLabel*>("imgCurvedRoof");
    ASSERT_TRUE(picture);
    EXPECT_GT(Inked(picture->pixmap()), 500);
    EXPECT_LT(picture->mapTo(&w, QPoint(0, 0)).y(), w.lblMsg->mapTo(&w, QPoint(0, 0)).y());
    testenv::Grab(&w, "wind_curved_roof_limits");
  }
}

// The internal pressure presets carry the pictures of the roof type: the
// permeable-face case, the impermeable-face case twice, the rooms case;
// manual entry none.
TEST_F(WindDialogTest, CpiPresetPicturesFollowTheRoofType) {
  QWidget host;
  std::array<platform::SSRibbon*, 5> presets{};
  // The host is the parent and deletes the buttons when it goes out of scope.
  for (auto& p : presets) p = new platform::SSRibbon("preset", &host);
  std::vector<QImage> seen;
  for (int roof = 0; roof < 6; ++roof) {
    SetCpiPresetPictures(presets, roof);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(presets[std::size_t(i)]->icon().isNull()) << roof << " " << i;
    EXPECT_TRUE(presets[4]->icon().isNull());
    // Icons have no equality of their own, so they are rendered at one fixed size and compared as
    // images.
    const QImage a = presets[0]->icon().pixmap(72, 36).toImage(), b = presets[1]->icon().pixmap(72, 36).toImage();
    const QImage c = presets[2]->icon().pixmap(72, 36).toImage(), d = presets[3]->icon().pixmap(72, 36).toImage();
    EXPECT_NE(a, b);
    EXPECT_EQ(b, c);
    EXPECT_NE(b, d);
    // Compares with the earlier roof types only, which over six types still covers all 15 pairs.
    for (const QImage& other : seen) EXPECT_NE(a, other) << roof;  // each roof type its own
    seen.push_back(a);
    EXPECT_EQ(presets[0]->text(), "preset");  // the caption stays
  }
}

}  // namespace
