/*
 * Drives the load factor, preferences, registration and about dialogs through their own widgets
 * and checks what they show, say and store. The fixture resets the settings and modMain before
 * each test and routes messages to a scripted UI, so a refusal is read from ui.shown instead of
 * waiting on a message box. Results are checked in up to three places that must agree: the box
 * text, the modMain globals and the registry values. Tests that depend on leaving a box need an
 * active window and real focus changes, while those that only set text and click a button make do
 * with show().
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <string>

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
#include "tests/support/typed_entry.h"

namespace {

using modRegistry::GetRegValue;
using modRegistry::SetRegValue;
using platform::registry::HKEY_LOCAL_MACHINE;

// The factors in use and the installation's set are stored under separate keys; the Default button
// brings values of the second into the first.
const std::string kCurrent = "SOFTWARE\\Purlex\\Settings\\Load Factors\\Current";
const std::string kDefault = "SOFTWARE\\Purlex\\Settings\\Load Factors\\Default";

// Reads the stored text itself, so expectations use the stored form, such as "1.4", and not the
// box's "1.40". The fallback "missing" keeps an absent value apart from a stored one.
std::string Current(const char* name) { return GetRegValue(HKEY_LOCAL_MACHINE, kCurrent, name, "missing"); }

class DialogsTest : public ::testing::Test {
 protected:
  // The preferences are not loaded here, so a test that opens frmPreferences calls
  // modMain::ReadPreferences first.
  void SetUp() override {
    testenv::ResetSettings();
    modMain::Reset();
    ui.Clear();
    platform::SetUi(&ui);
  }
  // ui is a member and dies with the fixture, so the global pointer to it is withdrawn while it
  // still exists.
  void TearDown() override { platform::SetUi(nullptr); }
  platform::ScriptedUi ui;
};

// Collects the texts in box order: Dead, Dead Restraining Uplift, Superimposed, Redistributed
// Snow, Wind.
QStringList Texts(const std::array<platform::TextBox*, 5>& boxes) {
  QStringList out;
  for (auto* b : boxes) out << b->text();
  return out;
}

// Types into a box and leaves it, as a user does.
void TypeAndLeave(platform::TextBox* box, const QString& text, QWidget* next) {
  box->setFocus();
  // With the old text selected, the first key replaces it instead of adding to it.
  box->selectAll();
  QTest::keyClicks(box, text);
  // Moving the focus is what ends the entry and sets off its check, so next must be a different
  // box that can take the focus.
  next->setFocus();
  QApplication::processEvents();
}

TEST_F(DialogsTest, LoadFactorsShowCurrentFactorsWithTwoDecimals) {
  frmLoadFactors dialog;
  // Focus events reach a box only in an active window, so being merely visible would not be enough
  // for TypeAndLeave below.
  ASSERT_TRUE(ShowActive(dialog));
  EXPECT_EQ(dialog.windowTitle(), "Configure");
  EXPECT_EQ(Texts(dialog.Text1), QStringList({"1.40", "1.00", "1.60", "1.05", "1.40"}));
  EXPECT_EQ(dialog.SSCommand1[0]->toolTip(), "Update the factors and close this dialogue");
  EXPECT_EQ(dialog.SSCommand1[2]->text(), "Default");
  testenv::Grab(&dialog, "frmLoadFactors");

  // Leaving the box reformats the entry to two decimals: 1.234 becomes 1.23.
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
  // 1e-60 is positive as written but far below the smallest value a float can hold, about 1.4e-45,
  // so it has to be refused like 0.
  const Case cases[] = {
      {0, "0", "The Dead load factor must be a number greater than 0."},
      {2, "-1.6", "The Superimposed load factor must be a number greater than 0."},
      {4, "abc", "The Wind load factor must be a number greater than 0."},
      {3, "1e-60", "The Redistributed Snow load factor must be a number greater than 0."},
  };
  for (const Case& c : cases) {
    const QString before = dialog.Text1[c.box]->text();
    // Cleared for each case so that the count of one below belongs to this entry alone.
    ui.shown.clear();
    // Box 0 is left for box 1 and the others for box 0, so the focus really moves in each case.
    TypeAndLeave(dialog.Text1[c.box], c.typed, dialog.Text1[c.box == 0 ? 1 : 0]);
    ASSERT_EQ(ui.shown.size(), 1u) << c.typed;
    EXPECT_EQ(ui.shown[0].prompt, c.message);
    EXPECT_EQ(dialog.Text1[c.box]->text(), before);
  }
  // Typed and OK pressed at once: refused, nothing written, still open.
  SetRegValue(HKEY_LOCAL_MACHINE, kCurrent, "Wind", "1.5");
  // setText moves no focus, so no leave check has run and the OK button has to find the bad factor
  // itself.
  dialog.Text1[4]->setText("-2");
  ui.shown.clear();
  dialog.SSCommand1[0]->click();
  EXPECT_EQ(ui.shown.size(), 1u);
  // A QDialog that has not been finished also reports Rejected, so this only proves that OK did
  // not go through.
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  // The store was set to 1.5 behind the open dialog, which had already read 1.4. Finding 1.5 shows
  // that neither -2 nor the dialog's own factor was written.
  EXPECT_EQ(Current("Wind"), "1.5");
}

TEST_F(DialogsTest, LoadFactorsOkWritesAndFlagsEvenUnchanged) {
  frmLoadFactors dialog;
  dialog.show();
  dialog.SSCommand1[0]->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The flag is -1 when set and 0 when cleared, so compare it with those numbers and not with true
  // or 1.
  EXPECT_EQ(modMain::LoadFactorsModified, -1);
  EXPECT_EQ(Current("Dead"), "1.4");
  EXPECT_EQ(Current("Dead Restraining Uplift"), "1");
  EXPECT_EQ(Current("Redistributed Snow"), "1.05");
}

TEST_F(DialogsTest, LoadFactorsCancelWritesNothing) {
  SetRegValue(HKEY_LOCAL_MACHINE, kCurrent, "Wind", "1.5");
  // Set beforehand to show that Cancel leaves an earlier flag standing instead of clearing it.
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
  // Default acts at once: the current set is rewritten and the flag cleared without OK being
  // pressed.
  dialog.SSCommand1[2]->click();
  EXPECT_EQ(dialog.Text1[0]->text(), "1.35");
  EXPECT_EQ(Current("Dead"), "1.35");
  // This test stores a default for Dead only, yet Superimposed still comes out as 1.6.
  EXPECT_EQ(Current("Superimposed"), "1.6");
  EXPECT_EQ(modMain::LoadFactorsModified, 0);
}

TEST_F(DialogsTest, PreferencesShowOnePanelPerTabAndSaveOnOk) {
  modMain::ReadPreferences();
  frmPreferences dialog;
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(dialog.windowTitle(), "Configuration");
  // The number of decimals belongs to the box: three for a span, two for box 2, none for limits
  // and centres.
  EXPECT_EQ(dialog.Text1[0]->text(), "6.000");
  EXPECT_EQ(dialog.Text1[2]->text(), "10.00");
  EXPECT_EQ(dialog.Text1[13]->text(), "150");
  EXPECT_EQ(dialog.Text1[15]->text(), "500");
  EXPECT_EQ(dialog.Text1[19]->text(), "0.100");
  // ShownTab counts from 1, while the tab bar and SSPanel1 count from 0. Tab bar index 1 is
  // therefore ShownTab 2 and panel 1.
  EXPECT_EQ(dialog.ShownTab(), 1);
  testenv::Grab(&dialog, "frmPreferences_purlins");

  QTabBar* bar = dialog.TabStrip1->tabBar();
  EXPECT_EQ(bar->tabText(1), "Eaves Beams");
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  EXPECT_EQ(dialog.ShownTab(), 2);
  EXPECT_TRUE(dialog.SSPanel1[1]->isVisible());
  for (int p : {0, 2, 3}) EXPECT_FALSE(dialog.SSPanel1[p]->isVisible()) << p;
  // A second click on the tab already shown must leave it as it is.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  EXPECT_EQ(dialog.ShownTab(), 2);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
  testenv::Grab(&dialog, "frmPreferences_rails");

  // The changed boxes lie on different tabs while the rails tab is shown, so OK has to save them
  // all and not just the visible panel.
  dialog.Text1[15]->setText("400");
  dialog.Text1[19]->setText("0.25");
  dialog.Text1[0]->setText("");
  dialog.SSCommand1[0]->click();
  // 400 and 0.25 have exact binary forms, so plain equality is enough here.
  EXPECT_EQ(modMain::Preferences[modMain::PrefFloorCentres], 400.0f);
  EXPECT_EQ(modMain::Preferences[modMain::PrefRailCladding], 0.25f);
  // An emptied box is saved as 0; it does not keep the former 6.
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
  // Getting the fallback "none" back shows that Cancel wrote no value at all, not even the
  // unchanged 6.
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Purlex\\Settings\\Configuration\\Purlin", "Default Span", "none"), "none");
}

// "1,35" would read as 1: leaving a factor or a default with a decimal comma
// is refused with a message naming the box, and the box keeps its last
// value; a decimal point is taken, and OK stores it. Other trailing text is
// read as the number before it.
TEST_F(DialogsTest, NumberBoxesRefuseADecimalCommaAndTakeAPoint) {
  modMain::ReadPreferences();
  struct Case {
    int tab;  // -1: the load factors; else the preferences tab
    int box;
    int entry;  // the factor's or the default's place
    const char* comma;
    const char* message;
    const char* point;
    const char* taken;  // as the box shows it
    float stored;
  };
  // The two dialogs show trailing text differently: a factor typed as "1.1x" is reformatted to
  // "1.10", while a preference keeps "0.15 kN" as typed. Both store only the number in front.
  const Case cases[] = {
      {-1, 0, 0, "1,35", "Use a decimal point in the Dead load factor: 1.35, not 1,35.", "1.35", "1.35", 1.35f},
      {-1, 3, 3, "1,1", "Use a decimal point in the Redistributed Snow load factor: 1.1, not 1,1.", "1.1x", "1.10",
       1.1f},
      {0, 0, modMain::PrefPurlinSpan, "7,5", "Use a decimal point in Span: 7.5, not 7,5.", "7.5", "7.5", 7.5f},
      {0, 4, modMain::PrefPurlinDead, "0,15", "Use a decimal point in Dead Load: 0.15, not 0,15.", "0.15 kN", "0.15 kN", 0.15f},
      {1, 7, 7, "1,25", "Use a decimal point in Vertical Load: 1.25, not 1,25.", "1.25", "1.25", 1.25f},
      {2, 13, 13, "150,5", "Use a decimal point in Deflection Limit L/: 150.5, not 150,5.", "200", "200", 200.0f},
      {3, 15, modMain::PrefFloorCentres, "450,5", "Use a decimal point in Centres: 450.5, not 450,5.", "450", "450", 450.0f},
  };
  for (const Case& c : cases) {
    const std::string row = std::to_string(c.tab) + " " + c.comma;
    // The row before ended with an accepted OK, so the array is loaded afresh from the settings.
    modMain::ReadPreferences();
    std::unique_ptr<QDialog> dialog;
    platform::TextBox* box = nullptr;
    std::unique_ptr<frmPreferences> preferences;
    if (c.tab < 0) {
      auto factors = std::make_unique<frmLoadFactors>();
      // The box is fetched before the move, which leaves factors empty. It belongs to the dialog
      // and is valid only as long as that lives.
      box = factors->Text1[static_cast<std::size_t>(c.box)];
      dialog = std::move(factors);
    } else {
      auto defaults = std::make_unique<frmPreferences>();
      // A box on a hidden tab cannot take the focus, so its tab is brought up before anything is
      // typed.
      defaults->TabStrip1->setCurrentIndex(c.tab);
      box = defaults->Text1[static_cast<std::size_t>(c.box)];
      dialog = std::move(defaults);
    }
    ASSERT_TRUE(ShowActive(*dialog)) << row;
    const QString last = box->text();
    ui.Clear();
    testenv::TypeAndTab(box, c.comma);
    EXPECT_TRUE(testenv::WarnedOnce(ui, c.message)) << row;
    EXPECT_EQ(box->text(), last) << row;

    ui.Clear();
    testenv::TypeAndTab(box, c.point);
    EXPECT_TRUE(ui.shown.empty()) << row;
    EXPECT_EQ(box->text(), c.taken) << row;

    // Typed again and OK pressed at once: refused, nothing stored yet.
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, c.comma);
    // Both dialogs are held as a plain QDialog here, so OK is found by the object name they share.
    auto* ok = dialog->findChild<platform::SSCommand*>("SSCommand1(0)");
    ASSERT_NE(ok, nullptr);
    ok->click();
    ASSERT_EQ(ui.shown.size(), 1u) << row;
    EXPECT_EQ(dialog->result(), QDialog::Rejected) << row;
    // The refusal brings back the entry last accepted, the one with the point, and not the value
    // the dialog opened with.
    EXPECT_EQ(box->text(), c.taken) << row;
    // The box holds a good value again, so the same button now goes through.
    ok->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted) << row;
    if (c.tab < 0) {
      EXPECT_EQ(modMain::ReadLoadFactorSet(true)[c.entry], c.stored) << row;
    } else {
      EXPECT_EQ(modMain::Preferences[c.entry], c.stored) << row;
    }
  }
}

// Every box of the load factors and of each preferences tab refuses a
// decimal comma and keeps its last value.
TEST_F(DialogsTest, EveryNumberBoxRefusesADecimalComma) {
  modMain::ReadPreferences();
  frmLoadFactors factors;
  ASSERT_TRUE(ShowActive(factors));
  EXPECT_EQ(testenv::SweepDecimalComma(factors, ui).size(), 5u);
  frmPreferences defaults;
  ASSERT_TRUE(ShowActive(defaults));
  std::size_t boxes = 0;
  for (int tab = 0; tab < defaults.TabStrip1->count(); ++tab) {
    defaults.TabStrip1->setCurrentIndex(tab);
    QApplication::processEvents();
    boxes += testenv::SweepDecimalComma(defaults, ui).size();
  }
  std::size_t made = 0;
  // Text1 has places with no box, so only the non-null ones count. Equal totals show that the
  // sweeps over the tabs missed no box and took none twice.
  for (platform::TextBox* box : defaults.Text1) made += box ? 1 : 0;
  EXPECT_EQ(boxes, made);
}

// Two refusals in a row, each answered on a desktop's message box: each box
// of the load factors and of every preferences tab, and the one the focus
// goes on to, get back their own values.
TEST_F(DialogsTest, TwoRefusalsInARowGiveEachBoxItsOwnValue) {
  modMain::ReadPreferences();
  testenv::DesktopMessages desktop;
  frmLoadFactors factors;
  ASSERT_TRUE(ShowActive(factors));
  std::vector<QLineEdit*> numbers = testenv::SweepDecimalComma(factors, ui);
  platform::SetUi(&desktop);
  // A refused factor keeps the focus, so the next typo is its own again.
  EXPECT_EQ(testenv::SweepRefusedPairs(factors, desktop, numbers, {}), 5);
  // The scripted UI goes back in before the next sweep, which reads its messages from ui. The same
  // switch is made for each tab below.
  platform::SetUi(&ui);
  factors.close();

  frmPreferences defaults;
  ASSERT_TRUE(ShowActive(defaults));
  int pairs = 0;
  for (int tab = 0; tab < defaults.TabStrip1->count(); ++tab) {
    defaults.TabStrip1->setCurrentIndex(tab);
    QApplication::processEvents();
    numbers = testenv::SweepDecimalComma(defaults, ui);
    platform::SetUi(&desktop);
    pairs += testenv::SweepRefusedPairs(defaults, desktop, numbers, {});
    platform::SetUi(&ui);
  }
  // A lower bound, so that sweeps finding few or no pairs to test cannot pass unnoticed.
  EXPECT_GE(pairs, 12);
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
  // Neither closing the window nor Escape may dismiss the dialog; the button is the way out, and
  // it stores the details first.
  dialog.close();
  EXPECT_TRUE(dialog.isVisible());
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());

  dialog.Text1[0]->setText("  Steel Frames Ltd  ");
  dialog.Text1[1]->setText(" 1 Mill Lane, Leeds ");
  dialog.SSCommand1->click();
  EXPECT_FALSE(dialog.isVisible());
  // The outer blanks are gone both in memory and in the registry, while those inside the text
  // stay.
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
  // Labels are gathered by type, so their names and order do not matter, but contains needs a
  // label's whole text to match.
  for (auto* l : dialog.findChildren<QLabel*>()) labels << l->text();
  EXPECT_TRUE(labels.contains("Design Suite"));
  EXPECT_TRUE(labels.contains("Version 5.1.0"));
  EXPECT_EQ(dialog.SSCommand1->text(), "Continue");
  testenv::Grab(&dialog, "frmAbout");
  dialog.SSCommand1->click();
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
