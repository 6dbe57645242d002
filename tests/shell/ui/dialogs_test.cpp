#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "platform/controls.h"
#include "platform/registry.h"
#include "platform/ui_services.h"
#include "shell/frmAbout.h"
#include "shell/frmLoadFactors.h"
#include "shell/frmPreferences.h"
#include "shell/frmRegistration.h"
#include "shell/modMain.h"
#include "shell/modRegistry.h"
#include "shell/settings.h"
#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/test_env.h"

namespace {

using modRegistry::GetRegValue;
using modRegistry::SetRegValue;
using platform::registry::HKEY_LOCAL_MACHINE;

const std::string kCurrent = "SOFTWARE\\Purlex\\Settings\\Load Factors\\Current";
const std::string kDefault = "SOFTWARE\\Purlex\\Settings\\Load Factors\\Default";

std::string Current(const char* name) { return GetRegValue(HKEY_LOCAL_MACHINE, kCurrent, name, "missing"); }

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::ResetSettings();
    modMain::Reset();
    ui.Clear();
    platform::SetUi(&ui);
  }
  void TearDown() override { platform::SetUi(nullptr); }
  platform::ScriptedUi ui;
};

QStringList Texts(const std::array<platform::TextBox*, 5>& boxes) {
  QStringList out;
  for (auto* b : boxes) out << b->text();
  return out;
}

// Types into a box and leaves it, as a user does.
void TypeAndLeave(platform::TextBox* box, const QString& text, QWidget* next) {
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, text);
  next->setFocus();
  QApplication::processEvents();
}

TEST_F(DialogsTest, LoadFactorsShowCurrentFactorsWithTwoDecimals) {
  frmLoadFactors dialog;
  ASSERT_TRUE(ShowActive(dialog));
  EXPECT_EQ(dialog.windowTitle(), "Configure");
  EXPECT_EQ(Texts(dialog.Text1), QStringList({"1.40", "1.00", "1.60", "1.05", "1.40"}));
  EXPECT_EQ(dialog.SSCommand1[0]->toolTip(), "Update the factors and close this dialogue");
  EXPECT_EQ(dialog.SSCommand1[2]->text(), "Default");
  testenv::Grab(&dialog, "frmLoadFactors");

  TypeAndLeave(dialog.Text1[0], "1.234", dialog.Text1[1]);
  EXPECT_EQ(dialog.Text1[0]->text(), "1.23");
}

// A factor of 0 or less, or a text that is no number, would turn loads
// round: refused with a message, the box gets its factor back, and OK
// writes nothing while a box holds one.
TEST_F(DialogsTest, LoadFactorsRefuseNonsense) {
  frmLoadFactors dialog;
  ASSERT_TRUE(ShowActive(dialog));
  struct Case {
    int box;
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {0, "0", "The Dead load factor must be a number greater than 0."},
      {2, "-1.6", "The Superimposed load factor must be a number greater than 0."},
      {4, "abc", "The Wind load factor must be a number greater than 0."},
      {3, "1e-60", "The Redistributed Snow load factor must be a number greater than 0."},
  };
  for (const Case& c : cases) {
    const QString before = dialog.Text1[c.box]->text();
    ui.shown.clear();
    TypeAndLeave(dialog.Text1[c.box], c.typed, dialog.Text1[c.box == 0 ? 1 : 0]);
    ASSERT_EQ(ui.shown.size(), 1u) << c.typed;
    EXPECT_EQ(ui.shown[0].prompt, c.message);
    EXPECT_EQ(dialog.Text1[c.box]->text(), before);
  }
  // Typed and OK pressed at once: refused, nothing written, still open.
  SetRegValue(HKEY_LOCAL_MACHINE, kCurrent, "Wind", "1.5");
  dialog.Text1[4]->setText("-2");
  ui.shown.clear();
  dialog.SSCommand1[0]->click();
  EXPECT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Current("Wind"), "1.5");
}

TEST_F(DialogsTest, LoadFactorsOkWritesAndFlagsEvenUnchanged) {
  frmLoadFactors dialog;
  dialog.show();
  dialog.SSCommand1[0]->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(modMain::LoadFactorsModified, -1);
  EXPECT_EQ(Current("Dead"), "1.4");
  EXPECT_EQ(Current("Dead Restraining Uplift"), "1");
  EXPECT_EQ(Current("Redistributed Snow"), "1.05");
}

TEST_F(DialogsTest, LoadFactorsCancelWritesNothing) {
  SetRegValue(HKEY_LOCAL_MACHINE, kCurrent, "Wind", "1.5");
  modMain::LoadFactorsModified = -1;
  frmLoadFactors dialog;
  dialog.show();
  EXPECT_EQ(dialog.Text1[4]->text(), "1.50");
  dialog.Text1[4]->setText("2.2");
  dialog.SSCommand1[1]->click();
  EXPECT_EQ(Current("Wind"), "1.5");
  EXPECT_EQ(modMain::LoadFactorsModified, -1);
}

TEST_F(DialogsTest, LoadFactorsDefaultRestoresTheInstallationValues) {
  SetRegValue(HKEY_LOCAL_MACHINE, kDefault, "Dead", "1.35");
  SetRegValue(HKEY_LOCAL_MACHINE, kCurrent, "Dead", "1.5");
  modMain::LoadFactorsModified = -1;
  frmLoadFactors dialog;
  dialog.show();
  dialog.SSCommand1[2]->click();
  EXPECT_EQ(dialog.Text1[0]->text(), "1.35");
  EXPECT_EQ(Current("Dead"), "1.35");
  EXPECT_EQ(Current("Superimposed"), "1.6");
  EXPECT_EQ(modMain::LoadFactorsModified, 0);
}

TEST_F(DialogsTest, PreferencesShowOnePanelPerTabAndSaveOnOk) {
  modMain::ReadPreferences();
  frmPreferences dialog;
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(dialog.windowTitle(), "Configuration");
  EXPECT_EQ(dialog.Text1[0]->text(), "6.000");
  EXPECT_EQ(dialog.Text1[2]->text(), "10.00");
  EXPECT_EQ(dialog.Text1[13]->text(), "150");
  EXPECT_EQ(dialog.Text1[15]->text(), "500");
  EXPECT_EQ(dialog.Text1[19]->text(), "0.100");
  EXPECT_EQ(dialog.ShownTab(), 1);
  testenv::Grab(&dialog, "frmPreferences_purlins");

  QTabBar* bar = dialog.TabStrip1->tabBar();
  EXPECT_EQ(bar->tabText(1), "Eaves Beams");
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  EXPECT_EQ(dialog.ShownTab(), 2);
  EXPECT_TRUE(dialog.SSPanel1[1]->isVisible());
  for (int p : {0, 2, 3}) EXPECT_FALSE(dialog.SSPanel1[p]->isVisible()) << p;
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  EXPECT_EQ(dialog.ShownTab(), 2);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
  testenv::Grab(&dialog, "frmPreferences_rails");

  dialog.Text1[15]->setText("400");
  dialog.Text1[19]->setText("0.25");
  dialog.Text1[0]->setText("");
  dialog.SSCommand1[0]->click();
  EXPECT_EQ(modMain::Preferences[modMain::PrefFloorCentres], 400.0f);
  EXPECT_EQ(modMain::Preferences[modMain::PrefRailCladding], 0.25f);
  EXPECT_EQ(modMain::Preferences[modMain::PrefPurlinSpan], 0.0f);
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings\\Configuration\\Floor Beam", "Default Centres", ""), "400");
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings\\Configuration\\Side Rail",
                        "Default Cladding Self-weight", ""), "0.25");
}

TEST_F(DialogsTest, PreferencesCancelChangesNothing) {
  modMain::ReadPreferences();
  frmPreferences dialog;
  dialog.show();
  dialog.Text1[0]->setText("9");
  dialog.SSCommand1[1]->click();
  EXPECT_EQ(modMain::Preferences[0], 6.0f);
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings\\Configuration\\Purlin", "Default Span", "none"), "none");
}

TEST_F(DialogsTest, RegistrationTrimsStoresAndOnlyContinueLeaves) {
  modMain::CompanyName = "Old Ltd";
  frmRegistration dialog;
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Registration Details");
  EXPECT_EQ(dialog.Text1[0]->text(), "Old Ltd");
  EXPECT_EQ(dialog.Text1[0]->accessibleName(), "Company Name");
  EXPECT_EQ(dialog.Text1[1]->accessibleName(), "Address Details");
  testenv::Grab(&dialog, "frmRegistration");
  dialog.close();
  EXPECT_TRUE(dialog.isVisible());
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());

  dialog.Text1[0]->setText("  Steel Frames Ltd  ");
  dialog.Text1[1]->setText(" 1 Mill Lane, Leeds ");
  dialog.SSCommand1->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(modMain::CompanyName, "Steel Frames Ltd");
  EXPECT_EQ(modMain::CompanyDetails, "1 Mill Lane, Leeds");
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Registration", "Company Name", ""), "Steel Frames Ltd");
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Registration", "Company Details", ""), "1 Mill Lane, Leeds");
}

TEST_F(DialogsTest, AboutBoxShowsTitleVersionAndContinue) {
  frmAbout dialog;
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "About Purlex Design Suite");
  QStringList labels;
  for (auto* l : dialog.findChildren<QLabel*>()) labels << l->text();
  EXPECT_TRUE(labels.contains("Design Suite"));
  EXPECT_TRUE(labels.contains("Version 5.1.0"));
  EXPECT_EQ(dialog.SSCommand1->text(), "Continue");
  testenv::Grab(&dialog, "frmAbout");
  dialog.SSCommand1->click();
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
