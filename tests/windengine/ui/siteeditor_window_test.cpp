#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "platform/ui_services.h"
#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/ui/TArxEdit2F.h"
#include "windengine/ui/TSiteWiz2F.h"
#include "windengine/ui/TValues2F.h"
#include "windengine/wizard.h"

namespace {

using namespace windengine;

// Country to 5 km, then the far field, in every sector.
TSiteRecord CountrySite() {
  TSiteRecord site = DefaultSite();
  for (int s = 0; s < kSectors; ++s) {
    site.Categories[std::size_t(s)].fill(0);
    site.Fetches[std::size_t(s)].fill(200);
    site.Categories[std::size_t(s)][0] = 2;
    site.Fetches[std::size_t(s)][0] = 5;
  }
  return site;
}

class SiteEditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    platform::SetUi(&ui);
    SetErrorMode(0);
    Engine().EditorSite = CountrySite();
    Engine().WizardSite = CountrySite();
    for (int s = 0; s < kSectors; ++s) {
      SectorDistances(Engine().EditorDistances, Engine().EditorSite, s);
      SectorDistances(Engine().WizardDistances, Engine().WizardSite, s);
    }
  }
  void TearDown() override {
    platform::SetUi(nullptr);
    ResetEngine();
  }
  // Runs `act` on the next modal dialog that opens.
  template <class F>
  static void OnModal(F act) {
    QTimer::singleShot(0, [act] {
      for (int i = 0; i < 50 && !QApplication::activeModalWidget(); ++i) QTest::qWait(10);
      act(QApplication::activeModalWidget());
    });
  }
  // The directional form that opens next: the 0° value typed and adopted.
  static void AdoptNorthDistance(const char* text) {
    OnModal([text](QWidget* modal) {
      auto* form = qobject_cast<TValues2F*>(modal);
      ASSERT_NE(form, nullptr);
      form->EnterCell(0, 0, text);
      form->OKBtn->click();
    });
  }
  platform::ScriptedUi ui;
};

TEST_F(SiteEditorWindowTest, EditsAreCheckedAndStoredInTheEditorSite) {
  Engine().DGmode = true;
  TArxEdit2F w;
  ASSERT_TRUE(ShowActive(w));
  EXPECT_EQ(w.windowTitle(), "Aerix Site Editor");
  EXPECT_EQ(w.BaseVEdt->text(), "25.0");
  EXPECT_TRUE(w.PageControl1->isTabVisible(1));
  EXPECT_EQ(w.BSDist->item(0, 0)->text().trimmed(), "5.00");
  EXPECT_EQ(w.Fetches->item(0, 3)->text().trimmed(), "5.00@2");
  testenv::Grab(&w, "site_editor_details");

  // A box is read when left: a speed that is no number is refused.
  w.BaseVEdt->setText("fast");
  emit w.BaseVEdt->editingFinished();
  EXPECT_EQ(w.Status(), "Error in BS basic wind speed value");
  EXPECT_EQ(w.StatusStyleShown(), StatusStyle::Error);
  EXPECT_FLOAT_EQ(Engine().EditorSite.BaseV, 25.0f);
  w.BaseVEdt->setText("24.5");
  emit w.BaseVEdt->editingFinished();
  EXPECT_FLOAT_EQ(Engine().EditorSite.BaseV, 24.5f);

  // Distances move the sector's steps with them.
  w.EnterCell(w.BSDist, 0, 2, "12.0");
  EXPECT_FLOAT_EQ(Engine().EditorDistances.ToSea[2], 12.0f);
  EXPECT_FLOAT_EQ(Engine().EditorSite.Fetches[2][0], 12.0f);
  EXPECT_EQ(w.Fetches->item(0, 2)->text().trimmed(), "12.00@2");

  // Obstructions take any number, and ignore the rest.
  w.EnterCell(w.Obst, 0, 4, "7.5");
  w.EnterCell(w.Obst, 1, 4, "lots");
  EXPECT_FLOAT_EQ(Engine().EditorSite.ObsHt[4], 7.5f);
  EXPECT_EQ(w.Obst->item(1, 4)->text().trimmed(), "100.0");

  // A bad topography value is refused and shown as an error.
  w.PageControl1->setCurrentIndex(2);
  w.EnterCell(w.Topog, 2, 1, "0.5");
  EXPECT_EQ(w.Status(), " Length of upwind slope must be at least 1.0 m");
  EXPECT_EQ(w.StatusStyleShown(), StatusStyle::Error);
  testenv::Grab(&w, "site_editor_topography");

  // Fetch cells: value and category together.
  w.PageControl1->setCurrentIndex(1);
  w.EnterCell(w.Fetches, 0, 6, "3.25@4");
  EXPECT_FLOAT_EQ(Engine().EditorSite.Fetches[6][0], 3.25f);
  EXPECT_EQ(Engine().EditorSite.Categories[6][0], 4);
  EXPECT_FLOAT_EQ(Engine().EditorDistances.InTown[6], 3.25f);
  testenv::Grab(&w, "site_editor_fetches");

  w.BitBtn1->click();
  EXPECT_EQ(w.result(), 1);
}

TEST_F(SiteEditorWindowTest, AdoptRefusesASectorWithoutItsFarFieldAndCancelLeaves) {
  Engine().EditorSite.Fetches[5].fill(150);
  {
    TArxEdit2F w;
    ASSERT_TRUE(ShowActive(w));
    w.BitBtn1->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.StatusStyleShown(), StatusStyle::Error);
    EXPECT_NE(w.Status().indexOf("200 km"), -1) << w.Status().toStdString();
    w.CancelBtn->click();
    EXPECT_EQ(w.result(), 2);
  }
  // The fetch page is for the design-guide mode only.
  TArxEdit2F w;
  EXPECT_FALSE(w.PageControl1->isTabVisible(1));
}

TEST_F(SiteEditorWindowTest, NgrBoxRefusesABadReference) {
  TArxEdit2F w;
  ASSERT_TRUE(ShowActive(w));
  w.IDEdt->setText("QQ12");
  emit w.IDEdt->editingFinished();
  EXPECT_EQ(w.Status(), "Bad NGR String");
  EXPECT_EQ(w.StatusStyleShown(), StatusStyle::Error);
  w.IDEdt->setText("u");
  emit w.IDEdt->editingFinished();
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(w.IDEdt->text(), "UNKNOWN!");
}

TEST_F(SiteEditorWindowTest, DirectionalEntryStoresAndCancelRestores) {
  {
    TValues2F w(1);
    ASSERT_TRUE(ShowActive(w));
    EXPECT_EQ(w.Label1->text(), "DISTANCE TO SEA");
    EXPECT_EQ(w.SG1->item(0, 0)->text().trimmed(), "5.00");
    w.EnterCell(0, 3, "40");
    w.EnterCell(0, 4, "far");  // not a number: shown as it was
    EXPECT_FLOAT_EQ(Engine().WizardDistances.ToSea[3], 40.0f);
    EXPECT_EQ(w.SG1->item(0, 4)->text().trimmed(), "5.00");
    testenv::Grab(&w, "directional_entry");
    w.CancelBtn->click();
    EXPECT_EQ(w.result(), 2);
  }
  EXPECT_FLOAT_EQ(Engine().WizardDistances.ToSea[3], 5.0f);
  EXPECT_FLOAT_EQ(Engine().WizardSite.Fetches[3][0], 5.0f);

  TValues2F w(3);
  ASSERT_TRUE(ShowActive(w));
  EXPECT_EQ(w.SG1->rowCount(), 2);
  w.EnterCell(0, 0, "8");
  w.EnterCell(1, 0, "30");
  w.OKBtn->click();
  EXPECT_EQ(w.result(), 1);
  EXPECT_FLOAT_EQ(Engine().WizardSite.ObsHt[0], 8.0f);
  EXPECT_FLOAT_EQ(Engine().WizardSite.ObsSep[0], 30.0f);
}

TEST_F(SiteEditorWindowTest, WizardRunsToFinishThroughItsWindow) {
  TSiteWiz2F w;
  ASSERT_TRUE(ShowActive(w));
  QTest::qWait(20);  // the first step comes once shown
  EXPECT_EQ(w.windowTitle(), "Aerix - New Site Wizard");
  EXPECT_EQ(w.PC1->currentIndex(), 0);
  testenv::Grab(&w, "site_wizard_picture");
  w.NextBtn->click();
  EXPECT_EQ(w.Banner->text(), "INTRODUCING THE NEW SITE WIZARD");
  w.NextBtn->click();
  ASSERT_TRUE(w.Edit1->isVisible());
  w.Edit1->setText("Barn at Hill Farm");
  w.NextBtn->click();  // analysis
  w.NextBtn->click();  // distance to sea
  EXPECT_EQ(w.Banner->text(), "DISTANCE TO SEA");
  EXPECT_EQ(w.RG1->title(), "Site is 5000m inland");
  testenv::Grab(&w, "site_wizard_question");

  // Different values for each direction: the directional form, adopted.
  AdoptNorthDistance("9");
  w.Choices->button(1)->click();
  EXPECT_FLOAT_EQ(Engine().WizardDistances.ToSea[0], 9.0f);
  EXPECT_FALSE(w.RG1->isEnabled());

  for (int i = 0; i < 10 && !w.OKBtn->isEnabled(); ++i) {
    if (w.RG1->isVisible() && w.RG1->isEnabled() && !w.Choices->checkedButton()) w.Choices->button(0)->click();
    w.NextBtn->click();
  }
  ASSERT_TRUE(w.OKBtn->isEnabled());
  EXPECT_FALSE(w.NextBtn->isEnabled());
  testenv::Grab(&w, "site_wizard_end");
  w.OKBtn->click();
  EXPECT_EQ(w.result(), 1);
  EXPECT_EQ(Engine().WizardSite.Title, "Barn at Hill Farm");
  EXPECT_FLOAT_EQ(Engine().WizardSite.Fetches[0][0], 9.0f);
}

TEST_F(SiteEditorWindowTest, WizardCancelPutsTheSiteBack) {
  TSiteWiz2F w;
  ASSERT_TRUE(ShowActive(w));
  QTest::qWait(20);
  for (int i = 0; i < 4; ++i) w.NextBtn->click();
  AdoptNorthDistance("9");
  w.Choices->button(1)->click();
  EXPECT_FLOAT_EQ(Engine().WizardDistances.ToSea[0], 9.0f);
  w.CancelBtn->click();
  EXPECT_EQ(w.result(), 2);
  EXPECT_FLOAT_EQ(Engine().WizardDistances.ToSea[0], 5.0f);
  EXPECT_FLOAT_EQ(Engine().WizardSite.Fetches[0][0], 5.0f);
}

}  // namespace
