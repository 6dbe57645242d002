#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QRadioButton>
#include <QTabBar>
#include <QKeySequence>
#include <QLocale>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui_services.h"
#include "tests/support/desktop_input.h"
#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/typed_entry.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/numbers.h"
#include "windengine/siteeditor.h"
#include "windengine/siteops.h"
#include "windengine/topography.h"
#include "windengine/ui/TArxEdit2F.h"
#include "windengine/ui/TTopogF.h"
#include "windengine/ui/sitewindows.h"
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
  // The directional form that opens next: the 0° value typed and adopted.
  static void AdoptNorthDistance(const char* text) {
    OnModal([text](QWidget* modal) {
      auto* form = qobject_cast<TValues2F*>(modal);
      ASSERT_NE(form, nullptr);
      form->EnterCell(0, 0, text);
      form->OKBtn->click();
    });
  }
  // Clicks the box, types over its text and leaves it with Tab.
  static void TypeInBox(QLineEdit* box, const QString& text, Qt::Key leave = Qt::Key_Tab) {
    QTest::mouseClick(box, Qt::LeftButton);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, leave);
  }
  // Types into a grid cell as a user does: the first key opens the cell's
  // editor, Return commits it.
  static void TypeInCell(QTableWidget* grid, int row, int column, const QString& text, Qt::Key leave = Qt::Key_Return) {
    QLineEdit* editor = StartTyping(grid, row, column, text);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, leave);
    QApplication::processEvents();  // the cell's delegate commits on the next pass
  }
  // Opens the cell's editor and types over its text, leaving it open.
  static QLineEdit* StartTyping(QTableWidget* grid, int row, int column, const QString& text) {
    grid->setFocus();
    grid->setCurrentCell(row, column);
    QTest::keyClick(grid, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) editor = e;
    if (!editor) return nullptr;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    return editor;
  }
  platform::ScriptedUi ui;
};

// Runs `check` in the C locale and again in a comma-decimal one.
template <class F>
void InBothLocales(F check) {
  for (const char* name : {"C", "de_DE.UTF-8"}) {
    ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << name << " is missing (tools/install_packages.sh makes it)";
    SCOPED_TRACE(name);
    check();
  }
  std::setlocale(LC_ALL, "C");
}

// Shows the page that holds the widget, by a click on its tab.
void ShowPageOf(TArxEdit2F& w, QWidget* widget) {
  QTabBar* tabs = w.PageControl1->tabBar();
  for (int i = 0; i < w.PageControl1->count(); ++i)
    if (w.PageControl1->widget(i)->isAncestorOf(widget))
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
}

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

  // A box is read when left: a speed that is no number is refused, and a
  // good one clears the message.
  TypeInBox(w.BaseVEdt, "fast");
  EXPECT_EQ(w.Status(), "Error in BS basic wind speed value");
  EXPECT_EQ(w.StatusStyleShown(), StatusStyle::Error);
  EXPECT_FLOAT_EQ(Engine().EditorSite.BaseV, 25.0f);
  EXPECT_EQ(w.BaseVEdt->text(), "25.0");
  TypeInBox(w.BaseVEdt, "24.5");
  EXPECT_FLOAT_EQ(Engine().EditorSite.BaseV, 24.5f);
  EXPECT_EQ(w.Status(), "");
  EXPECT_EQ(w.StatusStyleShown(), StatusStyle::Plain);

  // Distances move the sector's steps with them.
  w.EnterCell(w.BSDist, 0, 2, "12.0");
  EXPECT_FLOAT_EQ(Engine().EditorDistances.ToSea[2], 12.0f);
  EXPECT_FLOAT_EQ(Engine().EditorSite.Fetches[2][0], 12.0f);
  EXPECT_EQ(w.Fetches->item(0, 2)->text().trimmed(), "12.00@2");

  // Obstructions: a number in range, else the grid's message.
  w.EnterCell(w.Obst, 0, 4, "7.5");
  EXPECT_FLOAT_EQ(Engine().EditorSite.ObsHt[4], 7.5f);
  w.EnterCell(w.Obst, 1, 4, "lots");
  EXPECT_EQ(w.Status(), " Value of obstruction spacing is invalid");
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
  Engine().DGmode = true;
  Engine().EditorSite.Fetches[5].fill(150);
  {
    TArxEdit2F w;
    ASSERT_TRUE(ShowActive(w));
    // The fetch grid is not left: Tab out of it says why and the focus
    // comes back. Nor is the site adopted.
    ShowPageOf(w, w.Fetches);
    w.Fetches->setFocus();
    QTest::keyClick(w.Fetches, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), w.Fetches);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.Fetches);
    EXPECT_EQ(w.StatusStyleShown(), StatusStyle::Error);
    EXPECT_NE(w.Status().indexOf("200 km"), -1) << w.Status().toStdString();
    w.ShowSiteStatus("", StatusStyle::Plain);
    w.BitBtn1->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.StatusStyleShown(), StatusStyle::Error);
    EXPECT_NE(w.Status().indexOf("200 km"), -1) << w.Status().toStdString();
    w.CancelBtn->click();
    EXPECT_EQ(w.result(), 2);
  }
}

TEST_F(SiteEditorWindowTest, NgrBoxRefusesABadReference) {
  TArxEdit2F w;
  ASSERT_TRUE(ShowActive(w));
  TypeInBox(w.IDEdt, "QQ12");
  EXPECT_EQ(w.Status(), "Bad NGR String");
  EXPECT_EQ(w.StatusStyleShown(), StatusStyle::Error);
  // Not left: the box keeps the focus with its text selected for retyping.
  EXPECT_EQ(QApplication::focusWidget(), w.IDEdt);
  EXPECT_EQ(w.IDEdt->selectedText(), "QQ12");
  TypeInBox(w.IDEdt, "u");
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
    w.EnterCell(0, 4, "far");  // not a number: said so, shown as it was
    EXPECT_FLOAT_EQ(Engine().WizardDistances.ToSea[3], 40.0f);
    EXPECT_EQ(w.SG1->item(0, 4)->text().trimmed(), "5.00");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].prompt, "Format entry as XXX.XX, where XXX.XX is distance to sea or in town");
    // A negative distance is refused, typed as a user types it.
    TypeInCell(w.SG1, 0, 5, "-5");
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1].prompt, "Distance must be in the range 0.00 to 200.00 km");
    EXPECT_FLOAT_EQ(Engine().WizardDistances.ToSea[5], 5.0f);
    EXPECT_EQ(w.SG1->item(0, 5)->text().trimmed(), "5.00");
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

// The directional form destroyed while shown, a cell's editor open, takes
// nothing and says nothing on the way out.
TEST_F(SiteEditorWindowTest, DirectionalEntryDestroyedWhileShownTakesNothing) {
  for (const char* typed : {"40", "far"}) {
    SCOPED_TRACE(typed);
    const TSectorDistances distances = Engine().WizardDistances;
    auto* w = new TValues2F(1);
    ASSERT_TRUE(ShowActive(*w));
    ASSERT_NE(StartTyping(w->SG1, 0, 3, typed), nullptr);
    delete w;
    EXPECT_EQ(Engine().WizardDistances, distances);
    EXPECT_TRUE(ui.shown.empty());
  }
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

// Opens the wizard and steps on to its altitude page.
bool ToAltitudeStep(TSiteWiz2F& w) {
  if (!ShowActive(w)) return false;
  QTest::qWait(20);
  for (int i = 0; i < 12 && !w.Spin1->isVisible(); ++i) {
    if (w.RG1->isVisible() && w.RG1->isEnabled() && !w.Choices->checkedButton()) w.Choices->button(0)->click();
    w.NextBtn->click();
  }
  return w.Spin1->isVisible();
}

// What the wizard's altitude box says of a text it will not take.
std::string AltitudeRefusal(const std::string& typed) {
  const std::string head = "Enter a whole number from -100000 to 100000 in Site altitude (metres above sea level)";
  return typed.empty() ? head + "." : head + "; " + typed + " is not one.";
}

// The wizard's altitude box takes a typed whole number when its entry ends,
// never keystroke by keystroke (not 12 on the way to "12,5"); any other text
// is refused once and the box and the new altitude stay at the last one.
// Alike in a comma-decimal locale.
TEST_F(SiteEditorWindowTest, WizardAltitudeIsTakenWholeOrRefusedOnce) {
  struct Case {
    const char* typed;
    int altitude;  // shown and held afterwards
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"600", 600, {}},
      {"-5", -5, {}},
      {" 7 ", 7, {}},
      {"1e3", 40, {AltitudeRefusal("1e3")}},
      {"12,5", 40, {AltitudeRefusal("12,5")}},
      {"12.5", 40, {AltitudeRefusal("12.5")}},
      {"2.5e2", 40, {AltitudeRefusal("2.5e2")}},
      {"abc", 40, {AltitudeRefusal("abc")}},
      {"", 40, {AltitudeRefusal("")}},
  };
  testenv::InPointAndCommaLocales([&] {
    TSiteWiz2F w;
    ASSERT_TRUE(ToAltitudeStep(w));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string("\"") + c.typed + "\"");
      w.Spin1->setValue(40);
      ASSERT_FLOAT_EQ(Wizard().NewAltitude, 40);
      ui.Clear();
      QWidget* keys = testenv::TypeOver(w.Spin1, c.typed);
      ASSERT_NE(keys, nullptr);
      EXPECT_FLOAT_EQ(Wizard().NewAltitude, 40);  // nothing taken on the way
      QTest::keyClick(keys, Qt::Key_Tab);
      EXPECT_EQ(testenv::Prompts(ui), c.shown);
      EXPECT_EQ(w.Spin1->text(), QString::number(c.altitude));
      EXPECT_EQ(w.Spin1->value(), c.altitude);
      EXPECT_FLOAT_EQ(Wizard().NewAltitude, float(c.altitude));
    }
    w.CancelBtn->click();
  });
}

// An altitude at which no single holds the site's place on the hill (a
// crest of 1e-30 m over a 1e10 m slope): the altitude page says so, and
// Next clicked refuses with one message and stays on the page, the site
// as it was.
TEST_F(SiteEditorWindowTest, WizardAltitudeThatPutsTheSiteOffTheHillIsRefused) {
  Engine().WizardSite = CountrySite();
  TSiteRecord& site = Engine().WizardSite;
  site.BaseAlt.fill(0);
  site.CrestHt.fill(1e-30f);
  site.UpwLen.fill(1e10f);
  site.DnwLen.fill(1e10f);
  site.CrestX.fill(0);
  TSiteWiz2F w;
  ASSERT_TRUE(ToAltitudeStep(w));
  const TSiteRecord before = Engine().WizardSite;
  ui.Clear();
  QWidget* keys = testenv::TypeOver(w.Spin1, "-10");
  ASSERT_NE(keys, nullptr);
  QTest::keyClick(keys, Qt::Key_Tab);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(w.Altitude[7]->text(), "The site cannot be placed on the hill at this altitude.");
  testenv::Grab(&w, "site_wizard_off_the_hill");
  DesktopClick(w.NextBtn);
  QApplication::processEvents();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt,
            "BAD DATA ENTRY\nThe site cannot be placed on the hill at this altitude\nUse site editor for larger "
            "adjustments\nTry again");
  EXPECT_TRUE(w.Spin1->isVisible());
  EXPECT_TRUE(Engine().WizardSite == before);
  w.CancelBtn->click();
}

// Next with an altitude typed takes it first: a whole one becomes the site's
// altitude, a refused one keeps the wizard on its step with one message.
TEST_F(SiteEditorWindowTest, WizardNextTakesTheTypedAltitudeFirst) {
  struct Case {
    const char* typed;
    bool byKey;  // Alt+N, else a click; the focus left in the box
    float altitude;
    bool movesOn;
  };
  for (const Case& c : {Case{"250", false, 250, true}, Case{"250", true, 250, true}, Case{"2,5", false, 40, false},
                        Case{"", true, 40, false}}) {
    SCOPED_TRACE(std::string(c.typed) + (c.byKey ? " Alt+N" : " click"));
    Engine().WizardSite = CountrySite();
    TSiteWiz2F w;
    ASSERT_TRUE(ToAltitudeStep(w));
    w.Spin1->setValue(40);
    ui.Clear();
    QWidget* keys = testenv::TypeOver(w.Spin1, c.typed);
    ASSERT_NE(keys, nullptr);
    if (c.byKey) QTest::keyClick(keys, Qt::Key_N, Qt::AltModifier);
    else w.NextBtn->click();
    // The key clicks the button a moment later.
    const bool movedOn = QTest::qWaitFor([&] { return !w.Spin1->isVisible(); }, c.movesOn ? 2000 : 300);
    EXPECT_EQ(movedOn, c.movesOn);
    EXPECT_EQ(ui.shown.size(), c.movesOn ? 0u : 1u);
    EXPECT_FLOAT_EQ(Wizard().NewAltitude, c.altitude);
    if (c.movesOn) {
      EXPECT_FLOAT_EQ(Engine().WizardSite.SiteAlt, c.altitude);
    } else {
      EXPECT_EQ(w.Spin1->value(), int(c.altitude));
    }
    w.CancelBtn->click();
  }
}

// The wizard's altitude step shows the topography for the engine's site
// range (500 m, as a control puts it) although the site was analysed for
// 100 m; its page and the finish page name the range applied, and the
// altitude is the highest ring mean within it (632 m over 600 m).
TEST_F(SiteEditorWindowTest, WizardPagesNameTheRangeApplied) {
  SetMapDataPath(std::string(PURLEX_SOURCE_DIR) + "/data/engine/");
  const int run = RunTopography("NY342151", 100);
  ASSERT_TRUE(run == 0 || run == 4) << run;
  EngineState& e = Engine();
  e.UDDRun = true;
  e.WizardSite.SiteID = "NY342151";
  ApplyTopography(e.WizardSite);
  ASSERT_EQ(e.WizardSite.SiteAlt, 619.0f);
  SetSiteRange(500);
  int shownRange = -1;
  const auto onDisplay = [&] {
    OnModal<TTopogF>([&](TTopogF* display) {
      ASSERT_NE(display, nullptr);
      shownRange = display->SpinEdit1->value();
      ASSERT_TRUE(QTest::qWaitFor([&] { return display->Button1->isEnabled(); }, 5000));
      QTest::mouseClick(display->Button1, Qt::LeftButton);
    });
  };
  TSiteWiz2F w;
  ASSERT_TRUE(ShowActive(w));
  QTest::qWait(20);
  onDisplay();
  for (int i = 0; i < 12 && w.Banner->text() != "SITE ALTITUDE AND EQUIVALENT TOPOGRAPHY"; ++i) {
    if (w.RG1->isVisible() && w.RG1->isEnabled() && !w.Choices->checkedButton()) w.Choices->button(0)->click();
    QTest::mouseClick(w.NextBtn, Qt::LeftButton);
  }
  ASSERT_EQ(w.Banner->text(), "SITE ALTITUDE AND EQUIVALENT TOPOGRAPHY");
  EXPECT_EQ(shownRange, 500);
  EXPECT_EQ(w.Altitude[2]->text(), "Topography adjusted for 500m range");
  EXPECT_EQ(w.Altitude[3]->text(), "around site location NY342151");
  EXPECT_EQ(e.WizardSite.SiteAlt, 632.0f);
  QTest::mouseClick(w.NextBtn, Qt::LeftButton);
  ASSERT_TRUE(w.OKBtn->isEnabled());
  EXPECT_EQ(w.Lines[8]->text(), "Topography set from database for site range 500m.");
  EXPECT_EQ(w.Lines[7]->text(), "Site altitude is 632m above sea level.");
  w.CancelBtn->click();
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

// What is typed is what is stored, in any locale: the same texts typed
// into the editor's boxes and grids give the same values or the same refusal.
TEST_F(SiteEditorWindowTest, TypedTextsStoreAlikeInEveryLocale) {
  struct Case {
    const char* text;
    std::optional<float> altitude;  // the site altitude box
    std::optional<float> spacing;   // an obstruction spacing cell
  };
  const Case cases[] = {
      {"12,5", std::nullopt, std::nullopt}, {"1.5e3", std::nullopt, std::nullopt},
      {" 7 ", 7.0f, 7.0f},                  {"-0", 0.0f, std::nullopt},
      {"abc", std::nullopt, std::nullopt},  {"1.2.3", std::nullopt, std::nullopt},
  };
  InBothLocales([&] {
    Engine().EditorSite.BaseV = 21.5f;
    TArxEdit2F w;
    ASSERT_TRUE(ShowActive(w));
    // The boxes show a point; tabbing through one changes nothing.
    EXPECT_EQ(w.BaseVEdt->text(), "21.5");
    EXPECT_EQ(w.Obst->item(1, 0)->text(), " 100.0");
    QTest::mouseClick(w.BaseVEdt, Qt::LeftButton);
    w.BaseVEdt->setFocus();
    QTest::keyClick(w.BaseVEdt, Qt::Key_Tab);
    EXPECT_EQ(Engine().EditorSite.BaseV, 21.5f);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      Engine().EditorSite.SiteAlt = 100;
      Engine().EditorSite.ObsSep[2] = 50;
      w.SiteAEdt->setText("100.0");
      TypeInBox(w.SiteAEdt, c.text);
      EXPECT_EQ(Engine().EditorSite.SiteAlt, c.altitude.value_or(100.0f));
      EXPECT_EQ(w.Status(), c.altitude ? "" : "Error in Site altitude value");
      EXPECT_EQ(w.SiteAEdt->text().trimmed(), QString::fromStdString(BoxText("%.1f", Engine().EditorSite.SiteAlt)));
      TypeInCell(w.Obst, 1, 2, c.text);
      EXPECT_EQ(Engine().EditorSite.ObsSep[2], c.spacing.value_or(50.0f));
      EXPECT_EQ(w.StatusStyleShown(), c.spacing ? StatusStyle::Plain : StatusStyle::Error);
    }
  });
}

// The limits of the entries: refused with the box's message, the last
// accepted value kept.
TEST_F(SiteEditorWindowTest, LimitsAreRefusedOnCommit) {
  TArxEdit2F w;
  ASSERT_TRUE(ShowActive(w));
  struct Case {
    QLineEdit* box;
    const char* text;
    const float* stored;
    const char* message;
  };
  const TSiteRecord& site = Engine().EditorSite;
  const Case cases[] = {
      {w.RiskEdt, "1.5", &site.Risk, "Error in Annual risk value"},
      {w.RiskEdt, "0", &site.Risk, "Error in Annual risk value"},
      {w.BaseVEdt, "-5", &site.BaseV, "Error in BS basic wind speed value"},
      {w.ENVedit, "-5", &site.ENukV, "Error in EN basic wind speed value"},
      {w.SiteAEdt, "-10", &site.SiteAlt, "Error in Site altitude value"},
      {w.SiteAEdt, "100000", &site.SiteAlt, "Error in Site altitude value"},
  };
  for (const Case& c : cases) {
    const float before = *c.stored;
    TypeInBox(c.box, c.text);
    EXPECT_EQ(w.Status(), c.message) << c.text;
    EXPECT_EQ(*c.stored, before) << c.text;
  }
  // The grids, each case in a sector of its own (5 km of country, then the
  // sea; no town; no obstruction, spacing 100 m). A distance of one or two
  // characters is a distance; 0 and 200 km lie on the range's limits.
  struct CellCase {
    QTableWidget* grid;
    int row, column;
    const char* text;
    const float* stored;
    float value;  // stored after the entry
    const char* message;
  };
  const TSectorDistances& dist = Engine().EditorDistances;
  const char* const height = " Obstruction height must be in the range 0.00 to 999.99 m";
  const char* const range = " Distance must be in the range 0.00 to 200.00 km";
  const CellCase cells[] = {
      {w.Obst, 0, 3, "-3", &site.ObsHt[3], 0, height},
      {w.Obst, 1, 3, "0", &site.ObsSep[3], 100, " Obstruction spacing must be above 0 and at most 9999.9 m"},
      {w.BSDist, 0, 3, "-5.00", &dist.ToSea[3], 5, range},
      {w.BSDist, 0, 4, "7", &dist.ToSea[4], 7, ""},
      {w.BSDist, 0, 5, "-1", &dist.ToSea[5], 5, range},
      {w.BSDist, 1, 5, "2", &dist.InTown[5], 2, ""},
      {w.BSDist, 1, 6, "9", &dist.InTown[6], 0, " Distance from sea must be greater or equal to distance in town"},
      {w.BSDist, 0, 6, "12", &dist.ToSea[6], 12, ""},
      {w.BSDist, 0, 7, "0", &dist.ToSea[7], 0, ""},
      {w.BSDist, 0, 8, "200.01", &dist.ToSea[8], 5, range},
      {w.BSDist, 0, 8, "200", &dist.ToSea[8], 200, ""},
      {w.BSDist, 1, 9, "0", &dist.InTown[9], 0, ""},
  };
  for (const CellCase& c : cells) {
    SCOPED_TRACE(c.grid->objectName().toStdString() + " " + c.text);
    TypeInCell(c.grid, c.row, c.column, c.text);
    EXPECT_EQ(w.Status().toStdString(), c.message);
    EXPECT_EQ(w.StatusStyleShown(), *c.message ? StatusStyle::Error : StatusStyle::Plain);
    EXPECT_FLOAT_EQ(*c.stored, c.value);
    // The cell shows what is stored, a refused text gone.
    EXPECT_EQ(c.grid->item(c.row, c.column)->text().trimmed().toDouble(), double(c.value));
  }
  // Values on the limits are taken.
  TypeInBox(w.RiskEdt, "0.99999");
  EXPECT_FLOAT_EQ(site.Risk, 0.99999f);
  TypeInBox(w.SiteAEdt, "99999.9");
  EXPECT_FLOAT_EQ(site.SiteAlt, 99999.9f);
  EXPECT_EQ(w.Status(), "");
}

// A base altitude typed into the topography grid lies between the sea and
// the site altitude's limit: 1000000 and -3 are refused with their messages
// and the cell shows the stored value again; 99999.9 on the limit is taken.
// A crest height is refused below 0 in the same manner; 0 is taken. No cell
// takes a value past what a single holds (it would store infinity).
TEST_F(SiteEditorWindowTest, TopographyCellsKeepTheirLimits) {
  TArxEdit2F w;
  ASSERT_TRUE(ShowActive(w));
  QTabBar* tabs = w.PageControl1->tabBar();  // the fetch tab hidden outside Design Guide mode
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  ASSERT_EQ(w.PageControl1->currentWidget()->objectName(), "TopogSheet");
  constexpr int kCrest = 0, kPosition = 1, kUpwind = 2, kDownwind = 3, kBase = 4;
  const TSiteRecord& site = Engine().EditorSite;
  const std::vector<const PerSector<float>*> stored = {&site.CrestHt, &site.CrestX, &site.UpwLen, &site.DnwLen,
                                                       &site.BaseAlt};
  const char* const huge = "1000000000000000000000000000000000000000";  // 1e39
  const char* const large = "100000000000000000000000000000000000000";  // 1e38
  const struct {
    int row;
    const char* text;
    float stored;
    const char* message;
  } cases[] = {
      {kBase, "1000000", 0, " Base altitude must be at most 99999.9 m"},
      {kBase, "-3", 0, " Base altitude must be positive"},
      {kBase, "99999.9", 99999.9f, " Enter base altitude above sea level"},
      {kBase, "100000", 99999.9f, " Base altitude must be at most 99999.9 m"},
      {kCrest, "25", 25, " Enter height of crest above base altitude datum"},
      {kCrest, "-1000", 25, " Crest height must not be negative"},
      {kCrest, "-0.1", 25, " Crest height must not be negative"},
      {kCrest, huge, 25, " Value of crest height is invalid"},
      // From about 3.4028236e38 a single holds infinity: no crest.
      {kCrest, "340282366920938463463374607431768211455", 25, " Value of crest height is invalid"},
      {kCrest, "340282346638528859811704183484516925440", std::numeric_limits<float>::max(),
       " Enter height of crest above base altitude datum"},
      {kCrest, "340282366920938463463374607431768211455", std::numeric_limits<float>::max(),
       " Value of crest height is invalid"},
      {kCrest, "0", 0, " Enter height of crest above base altitude datum"},
      {kCrest, "-10", 0, " Crest height must not be negative"},
      {kPosition, "-250", -250, " Enter distance of site from crest (downwind-positive, upwind-negative)"},
      {kPosition, huge, -250, " Value of site position downwind from crest is invalid"},
      {kPosition, "-1000000000000000000000000000000000000000", -250,
       " Value of site position downwind from crest is invalid"},
      {kPosition, large, 1e38f, " Enter distance of site from crest (downwind-positive, upwind-negative)"},
      {kUpwind, "350", 350, " Enter length of upwind slope"},
      {kUpwind, huge, 350, " Value of upwind slope length is invalid"},
      {kUpwind, "0.5", 350, " Length of upwind slope must be at least 1.0 m"},
      {kUpwind, large, 1e38f, " Enter length of upwind slope"},
      {kDownwind, "900", 900, " Enter length of downwind slope"},
      {kDownwind, huge, 900, " Value of downwind slope length is invalid"},
      {kDownwind, "340000000000000000000000000000000000000", 3.4e38f, " Enter length of downwind slope"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + " " + c.text);
    TypeInCell(w.Topog, c.row, 3, c.text);
    EXPECT_EQ(w.Status().toStdString(), c.message);
    EXPECT_EQ((*stored[std::size_t(c.row)])[3], c.stored);
    w.Topog->setCurrentCell(2, 0);  // moving on shows the stored value
    const double shown = w.Topog->item(c.row, 3)->text().trimmed().toDouble();
    EXPECT_NEAR(shown, double(c.stored), 0.05 + 1e-6 * std::fabs(double(c.stored)));
  }
  testenv::Grab(&w, "site_editor_base_altitude");
}

// A refused cell left with Tab shows its refusal while the next cell opens,
// in the topography grid and in the fetch grid alike, whatever the colour
// of the message; leaving the grid still clears the line. So does a grid
// left with a refused entry by a click on another page's tab.
TEST_F(SiteEditorWindowTest, TabOutOfARefusedCellShowsItsMessage) {
  Engine().DGmode = true;
  const EngineState& e = Engine();
  struct Typed {
    const char* text;
    const char* message;
    StatusStyle style;
  };
  const char* const fetchFormat = " Format entry as XXX.XX@Y, where XXX.XX is value of Fetch and Y is Category code";
  const struct Case {
    const char* name;
    QTableWidget* TArxEdit2F::*grid;
    int row, column;
    std::vector<Typed> refused;
    Typed taken;
    std::function<float()> stored;
    float before, after;
    // Typed into the cell below or beside, then left by the tab.
    int lastRow, lastColumn;
    Typed lastRefused;
    std::function<float()> lastStored;
    float lastBefore;
  } cases[] = {
      {"topography",
       &TArxEdit2F::Topog,
       2,
       3,
       {{"1000000000000000000000000000000000000000", " Value of upwind slope length is invalid", StatusStyle::Error},
        {"0.5", " Length of upwind slope must be at least 1.0 m", StatusStyle::Error}},
       {"400", " Enter length of upwind slope", StatusStyle::Hint},
       [&e] { return e.EditorSite.UpwLen[3]; },
       1000.0f,
       400.0f,
       3,
       3,
       {"0.2", " Length of downwind slope must be at least 1.0 m", StatusStyle::Error},
       [&e] { return e.EditorSite.DnwLen[3]; },
       1000.0f},
      // 5 km of country in every sector, then the sea.
      {"fetches",
       &TArxEdit2F::Fetches,
       0,
       3,
       {{"7@9", "Roughness category must be in range 0 to 5", StatusStyle::Error},
        {"250@2", " Fetch value must be in the range 0.01 to 200.00 km", StatusStyle::Error},
        {"7", fetchFormat, StatusStyle::Hint}},
       {"3.25@4", fetchFormat, StatusStyle::Hint},
       [&e] { return e.EditorSite.Fetches[3][0]; },
       5.0f,
       3.25f,
       0,
       5,
       {"abc", fetchFormat, StatusStyle::Hint},
       [&e] { return e.EditorSite.Fetches[5][0]; },
       5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine().EditorSite = CountrySite();
    for (int s = 0; s < kSectors; ++s) SectorDistances(Engine().EditorDistances, Engine().EditorSite, s);
    TArxEdit2F w;
    ASSERT_TRUE(ShowActive(w));
    QTableWidget* grid = w.*c.grid;
    ShowPageOf(w, grid);
    for (const Typed& t : c.refused) {
      SCOPED_TRACE(t.text);
      TypeInCell(grid, c.row, c.column, t.text, Qt::Key_Tab);
      EXPECT_EQ(w.Status().toStdString(), t.message);
      EXPECT_EQ(w.StatusStyleShown(), t.style);
      EXPECT_EQ(c.stored(), c.before);
    }
    testenv::Grab(&w, std::string("site_editor_refused_cell_left_by_tab_") + c.name);
    TypeInCell(grid, c.row, c.column, c.taken.text, Qt::Key_Tab);
    EXPECT_EQ(w.Status().toStdString(), c.taken.message);
    EXPECT_EQ(w.StatusStyleShown(), c.taken.style);
    EXPECT_EQ(c.stored(), c.after);
    // Leaving the grid by the keyboard clears the line: Escape closes the
    // cell Tab opened, Tab goes on out of the grid.
    QWidget* opened = QApplication::focusWidget();
    ASSERT_TRUE(opened && grid->isAncestorOf(opened));
    QTest::keyClick(opened, Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_Tab);
    ASSERT_FALSE(grid->isAncestorOf(QApplication::focusWidget()));
    ASSERT_NE(QApplication::focusWidget(), grid);
    EXPECT_EQ(w.Status(), "");
    // Left with a refused entry, by a click on the first page's tab, the
    // refusal stays on the line.
    QLineEdit* editor = StartTyping(grid, c.lastRow, c.lastColumn, c.lastRefused.text);
    ASSERT_NE(editor, nullptr);
    QTabBar* tabs = w.PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QApplication::processEvents();
    ASSERT_EQ(w.PageControl1->currentWidget()->objectName(), "SiteSheet");
    EXPECT_EQ(w.Status().toStdString(), c.lastRefused.message);
    EXPECT_EQ(w.StatusStyleShown(), c.lastRefused.style);
    EXPECT_EQ(c.lastStored(), c.lastBefore);
  }
}

// An entry of the editor that Adopt, Enter or leaving ends: a cell of a
// grid or a box, with a text its check refuses and one it takes.
struct EditorEntry {
  const char* name;
  QTableWidget* TArxEdit2F::*grid;  // a cell of this grid, or
  QLineEdit* TArxEdit2F::*box;      // this box
  int row, column;
  const char* refused;
  const char* message;
  StatusStyle style;
  const char* shownAfterRefusal;  // the stored value, shown again
  const char* taken;
  std::function<float()> value;  // where the entry is stored
  float takenValue;
};

// The entries of a site of country to 5 km in every sector, its altitude 0,
// in Design Guide mode, with every road of refusal: the error colour and
// the hint colour alike.
std::vector<EditorEntry> EditorEntries() {
  const EngineState& e = Engine();
  return {
      {"topography cell", &TArxEdit2F::Topog, nullptr, 1, 5, "1000000000000000000000000000000000000000",
       " Value of site position downwind from crest is invalid", StatusStyle::Error, "0.0", "-120",
       [&e] { return e.EditorSite.CrestX[5]; }, -120.0f},
      {"site altitude box", nullptr, &TArxEdit2F::SiteAEdt, 0, 0, "abc", "Error in Site altitude value",
       StatusStyle::Error, "0.0", "250", [&e] { return e.EditorSite.SiteAlt; }, 250.0f},
      {"distance cell", &TArxEdit2F::BSDist, nullptr, 0, 3, "abc",
       " Format entry as XXX.XX, where XXX.XX is distance to sea or in town", StatusStyle::Hint, "5.00", "12",
       [&e] { return e.EditorDistances.ToSea[3]; }, 12.0f},
      {"fetch cell", &TArxEdit2F::Fetches, nullptr, 0, 6, "abc",
       " Format entry as XXX.XX@Y, where XXX.XX is value of Fetch and Y is Category code", StatusStyle::Hint, "5.00@2",
       "3.25@4", [&e] { return e.EditorSite.Fetches[6][0]; }, 3.25f},
      {"fetch box", nullptr, &TArxEdit2F::FetchEd, 0, 0, "abc",
       " Format entry as XXX.XX@Y, where XXX.XX is value of Fetch and Y is Category code", StatusStyle::Hint, "5.00",
       "4.5", [&e] { return e.EditorSite.Fetches[0][0]; }, 4.5f},
      {"category box", nullptr, &TArxEdit2F::CatEd, 0, 0, "9", "Roughness category must be in range 0 to 5",
       StatusStyle::Error, "2", "4", [&e] { return float(e.EditorSite.Categories[0][0]); }, 4.0f},
      // Just outside the limits, and on them.
      {"distance cell on the limit", &TArxEdit2F::BSDist, nullptr, 0, 4, "200.01",
       " Distance must be in the range 0.00 to 200.00 km", StatusStyle::Error, "5.00", "200",
       [&e] { return e.EditorDistances.ToSea[4]; }, 200.0f},
      {"fetch cell's category on the limit", &TArxEdit2F::Fetches, nullptr, 0, 6, "3.25@6",
       "Roughness category must be in range 0 to 5", StatusStyle::Error, "5.00@2", "3.25@5",
       [&e] { return float(e.EditorSite.Categories[6][0]); }, 5.0f},
      {"fetch box on the limit", nullptr, &TArxEdit2F::FetchEd, 0, 0, "200.01",
       " Fetch value must be in the range 0.01 to 200.00 km", StatusStyle::Error, "5.00", "199.99",
       [&e] { return e.EditorSite.Fetches[0][0]; }, 199.99f},
      {"category box on the limit", nullptr, &TArxEdit2F::CatEd, 0, 0, "6",
       "Roughness category must be in range 0 to 5", StatusStyle::Error, "2", "5",
       [&e] { return float(e.EditorSite.Categories[0][0]); }, 5.0f},
  };
}

// What a cell or box of the editor shows.
QString Shown(TArxEdit2F& w, const EditorEntry& entry) {
  if (entry.box) return (w.*entry.box)->text().trimmed();
  const QTableWidgetItem* item = (w.*entry.grid)->item(entry.row, entry.column);
  return item ? item->text().trimmed() : QString();
}

// Return held down on the widget: one press, then the keyboard's repeats,
// each to the widget that has the focus by then.
void HoldReturn(QWidget* widget, int repeats) {
  ASSERT_NE(widget, nullptr) << "no widget has the focus";
  QPointer<QWidget> first(widget);
  QTest::simulateEvent(widget, true, Qt::Key_Return, {}, "\r", false);
  for (int i = 0; i < repeats; ++i) {
    QApplication::processEvents();
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : first.data();
    if (!to) return;
    QTest::simulateEvent(to, true, Qt::Key_Return, {}, "\r", true);
  }
  QApplication::processEvents();
  if (QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : first.data())
    QTest::simulateEvent(to, false, Qt::Key_Return, {}, "\r", false);
}

class EditorEntryTest : public SiteEditorWindowTest {
 protected:
  void SetUp() override {
    SiteEditorWindowTest::SetUp();
    Engine().DGmode = true;
  }
  // A new editor on the entry's page.
  void Open(const EditorEntry& entry) {
    Engine().EditorSite = CountrySite();
    for (int s = 0; s < kSectors; ++s) SectorDistances(Engine().EditorDistances, Engine().EditorSite, s);
    w = std::make_unique<TArxEdit2F>();
    ASSERT_TRUE(ShowActive(*w));
    QObject::connect(w->BitBtn1, &QAbstractButton::clicked, [this] { ++clicks; });
    QObject::connect(w.get(), &QDialog::finished, [this] { ++finished; });
    clicks = finished = 0;
    ShowPageOf(*w, entry.box ? static_cast<QWidget*>((*w).*entry.box) : (*w).*entry.grid);
  }
  // Types the text into the entry, its entry left in progress.
  void Begin(const EditorEntry& entry, const char* text) {
    if (entry.grid) {
      ASSERT_NE(StartTyping((*w).*entry.grid, entry.row, entry.column, text), nullptr);
      return;
    }
    QLineEdit* box = (*w).*entry.box;
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
  }
  std::unique_ptr<TArxEdit2F> w;
  int clicks = 0, finished = 0;  // Adopt's clicks; the editor's closings
};

// Adopt pressed while a refused entry is still being typed says the refusal
// and leaves the editor open, whatever the colour of its message, by the
// mouse, Alt+A or Enter (which presses Adopt, the default button), as ending
// the entry does; the stored value stays and shows again. A taken entry is
// stored and adopted at the first press. Enter in a cell ends the cell's
// entry only: Enter again, on the grid, presses Adopt.
TEST_F(EditorEntryTest, AdoptWithARefusedEntryStillTypedStaysOpen) {
  enum class Road { Mouse, AltA, Enter };
  const auto press = [&](Road road) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    const int before = clicks;
    switch (road) {
      case Road::Mouse: QTest::mouseClick(w->BitBtn1, Qt::LeftButton); break;
      case Road::AltA:
        QTest::keyClick(focus, Qt::Key_A, Qt::AltModifier);  // the button clicks itself a moment later
        (void)QTest::qWaitFor([&] { return clicks > before; }, 2000);
        break;
      case Road::Enter:
        QTest::keyClick(focus, Qt::Key_Return);
        QApplication::processEvents();  // a cell's delegate commits on the next pass
        break;
    }
  };
  for (const EditorEntry& entry : EditorEntries()) {
    for (const auto& [road, roadName] : {std::pair{Road::Mouse, "mouse"}, {Road::AltA, "Alt+A"}, {Road::Enter, "Enter"}}) {
      SCOPED_TRACE(std::string(entry.name) + ", " + roadName);
      Open(entry);
      const float stored = entry.value();
      Begin(entry, entry.refused);
      press(road);
      EXPECT_TRUE(w->isVisible());
      EXPECT_EQ(w->result(), 0);
      EXPECT_EQ(w->Status().toStdString(), entry.message);
      EXPECT_EQ(w->StatusStyleShown(), entry.style);
      EXPECT_EQ(entry.value(), stored);
      EXPECT_EQ(Shown(*w, entry), entry.shownAfterRefusal);

      Begin(entry, entry.taken);
      press(road);
      if (entry.grid && road == Road::Enter) {
        EXPECT_TRUE(w->isVisible());  // the cell's entry ended, taken
        EXPECT_EQ(entry.value(), entry.takenValue);
        press(road);
      }
      EXPECT_FALSE(w->isVisible());
      EXPECT_EQ(w->result(), 1);
      EXPECT_EQ(finished, 1);
      EXPECT_EQ(entry.value(), entry.takenValue);
      EXPECT_EQ(ui.beeps, 0);
    }
  }
}

// Return held down is one press, however long and however its repeats
// come (marked, or not, as X sends them): on a refused entry the editor
// stays open with the refusal; presses after it, each a press of its own,
// adopt once (a cell's first ends its entry) and the editor closes once.
// On a taken entry the editor closes once, the entry stored.
TEST_F(EditorEntryTest, ReturnHeldDownIsOnePress) {
  using testenv::Repeats;
  for (const EditorEntry& entry : EditorEntries()) {
    for (Repeats repeats : {Repeats::Marked, Repeats::PressOnly}) {
      for (int held : {500, 1600, 3000}) {
        SCOPED_TRACE(std::string(entry.name) + ", held " + std::to_string(held) + " ms, " +
                     testenv::RepeatsName(repeats));
        Open(entry);
        const float stored = entry.value();
        Begin(entry, entry.refused);
        testenv::HoldKey(Qt::Key_Return, held, repeats);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->Status().toStdString(), entry.message);
        EXPECT_EQ(entry.value(), stored);
        EXPECT_EQ(finished, 0);
        for (int i = 0; i < 3 && w->isVisible(); ++i) testenv::TapKey(Qt::Key_Return);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), 1);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(entry.value(), stored);
        if (held != 1600) continue;

        Open(entry);
        Begin(entry, entry.taken);
        testenv::HoldKey(Qt::Key_Return, held, repeats);
        EXPECT_EQ(entry.value(), entry.takenValue);
        if (entry.grid) {
          EXPECT_TRUE(w->isVisible());  // the cell's entry ended, once
          testenv::HoldKey(Qt::Key_Return, held, repeats);
        }
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), 1);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(entry.value(), entry.takenValue);
      }
    }
  }
}

// A click or double click at a point of a widget as the desktop delivers
// it: to whichever widget is under the pointer, an open cell editor too.
void DesktopClickAt(QWidget* widget, QPoint at, bool twice = false) {
  QWidget* window = widget->window();
  ASSERT_NE(window->windowHandle(), nullptr);
  const QPoint p = widget->mapTo(window, at);
  if (twice)
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
  else
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
}

// A click into a cell's editor that takes clicks as a text box puts the
// cursor where it falls: at the start of its text or at its end. `typed`
// goes in there and Tab leaves the cell.
void ClickIntoEditorAndType(QLineEdit* editor, bool atStart, const QString& typed) {
  const QString before = editor->text();
  const QRect r = editor->rect();
  DesktopClickAt(editor, QPoint(atStart ? r.left() + 1 : r.right() - 2, r.center().y()));
  ASSERT_EQ(QApplication::focusWidget(), editor);
  EXPECT_EQ(editor->text(), before);
  EXPECT_EQ(editor->selectedText(), "");
  EXPECT_EQ(editor->cursorPosition(), atStart ? 0 : before.size());
  QTest::keyClicks(editor, typed);
  EXPECT_EQ(editor->text(), atStart ? typed + before : before + typed);
  QTest::keyClick(editor, Qt::Key_Tab);
  QApplication::processEvents();  // the cell's delegate commits on the next pass
}

// Every filled cell of the four grids shows the value stored for it: its
// text reads back as that single.
void ExpectEveryCellShowsItsValue(const TArxEdit2F& w) {
  const EngineState& e = Engine();
  const auto expect = [](const QTableWidget* grid, int row, int s, float value) {
    const QString text = grid->item(row, s)->text();
    const auto number = BoxNumber(text.section('@', 0, 0).toStdString());
    EXPECT_TRUE(number && float(*number) == value)
        << grid->objectName().toStdString() << " row " << row << " sector " << s << " shows \""
        << text.toStdString() << "\" for " << value;
  };
  for (int s = 0; s < kSectors; ++s) {
    const auto k = std::size_t(s);
    expect(w.Obst, 0, s, e.EditorSite.ObsHt[k]);
    expect(w.Obst, 1, s, e.EditorSite.ObsSep[k]);
    expect(w.BSDist, 0, s, e.EditorDistances.ToSea[k]);
    expect(w.BSDist, 1, s, e.EditorDistances.InTown[k]);
    for (int j = 0; j < kSteps - 1; ++j) {
      if (FetchCellEmpty(e.EditorSite, s, j)) continue;
      expect(w.Fetches, j, s, e.EditorSite.Fetches[k][std::size_t(j)]);
      EXPECT_EQ(w.Fetches->item(j, s)->text().section('@', 1), QString::number(e.EditorSite.Categories[k][std::size_t(j)]));
    }
    const PerSector<float>* rows[] = {&e.EditorSite.CrestHt, &e.EditorSite.CrestX, &e.EditorSite.UpwLen,
                                      &e.EditorSite.DnwLen, &e.EditorSite.BaseAlt};
    for (int row = 0; row < 5; ++row) expect(w.Topog, row, s, (*rows[row])[k]);
  }
}

// A cell chosen with the mouse or the arrow keys and typed into takes what
// is typed in place of its text, as a spreadsheet's cell does, in all four
// grids; the grid's own check then judges the typed text alone. Each cell
// shows a value first whose text the typed one would lengthen.
TEST_F(SiteEditorWindowTest, TypingIntoAChosenCellReplacesItsText) {
  Engine().DGmode = true;
  // Town to 15.5 km, country to 40 km, then the sea: in town 15.50, to sea
  // 40.00.
  const auto townSite = [] {
    TSiteRecord site = CountrySite();
    for (int s : {1, 4}) {
      site.Categories[std::size_t(s)][0] = 4;
      site.Fetches[std::size_t(s)][0] = 15.5f;
      site.Categories[std::size_t(s)][1] = 2;
      site.Fetches[std::size_t(s)][1] = 40;
    }
    return site;
  };
  const char* const fetchFormat = " Format entry as XXX.XX@Y, where XXX.XX is value of Fetch and Y is Category code";
  const EngineState& e = Engine();
  const struct Case {
    const char* name;
    QTableWidget* TArxEdit2F::*grid;
    int row, column;
    const char* shown;  // before
    const char* typed;
    const char* message;
    StatusStyle style;
    const char* shownAfter;
    std::function<float()> stored;
    float value;
  } cases[] = {
      {"obstruction height", &TArxEdit2F::Obst, 0, 2, "0.00", "7.5", "", StatusStyle::Plain, "7.50",
       [&e] { return e.EditorSite.ObsHt[2]; }, 7.5f},
      {"obstruction spacing", &TArxEdit2F::Obst, 1, 3, "100.0", "25", "", StatusStyle::Plain, "25.0",
       [&e] { return e.EditorSite.ObsSep[3]; }, 25.0f},
      {"distance to sea", &TArxEdit2F::BSDist, 0, 2, "5.00", "12", "", StatusStyle::Plain, "12.00",
       [&e] { return e.EditorDistances.ToSea[2]; }, 12.0f},
      {"distance in town", &TArxEdit2F::BSDist, 1, 1, "15.50", "3", "", StatusStyle::Plain, "3.00",
       [&e] { return e.EditorDistances.InTown[1]; }, 3.0f},
      {"distance in town, to its decimals", &TArxEdit2F::BSDist, 1, 1, "15.50", "3.00", "", StatusStyle::Plain,
       "3.00", [&e] { return e.EditorDistances.InTown[1]; }, 3.0f},
      {"fetch and category", &TArxEdit2F::Fetches, 0, 4, "15.50@4", "7@3", fetchFormat, StatusStyle::Hint, "7.00@3",
       [&e] { return e.EditorSite.Fetches[4][0] + 1000 * e.EditorSite.Categories[4][0]; }, 3007.0f},
      // Two characters are no fetch cell: the hint, and the stored step kept.
      {"fetch of one character", &TArxEdit2F::Fetches, 0, 4, "15.50@4", "7", fetchFormat, StatusStyle::Hint,
       "15.50@4", [&e] { return e.EditorSite.Fetches[4][0] + 1000 * e.EditorSite.Categories[4][0]; }, 4015.5f},
      {"upwind length", &TArxEdit2F::Topog, 2, 3, "1000.0", "350", " Enter length of upwind slope", StatusStyle::Hint,
       "350.0", [&e] { return e.EditorSite.UpwLen[3]; }, 350.0f},
      // More decimals than the cell shows: taken to those it shows, halves
      // away from zero on the digits typed.
      {"obstruction height, to its decimals", &TArxEdit2F::Obst, 0, 2, "0.00", "0.003", "", StatusStyle::Plain, "0.00",
       [&e] { return e.EditorSite.ObsHt[2]; }, 0.0f},
      {"distance to sea, to its decimals", &TArxEdit2F::BSDist, 0, 2, "5.00", "12.345", "", StatusStyle::Plain, "12.35",
       [&e] { return e.EditorDistances.ToSea[2]; }, 12.35f},
      {"fetch, to its decimals", &TArxEdit2F::Fetches, 0, 4, "15.50@4", "3.255@3", fetchFormat, StatusStyle::Hint,
       "3.26@3", [&e] { return e.EditorSite.Fetches[4][0] + 1000 * e.EditorSite.Categories[4][0]; }, 3003.26f},
      {"upwind length, to its decimals", &TArxEdit2F::Topog, 2, 3, "1000.0", "1000.05", " Enter length of upwind slope",
       StatusStyle::Hint, "1000.1", [&e] { return e.EditorSite.UpwLen[3]; }, 1000.1f},
  };
  enum class Road { Mouse, Keys };
  for (const Road road : {Road::Mouse, Road::Keys}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (road == Road::Mouse ? ", clicked" : ", reached by the arrow keys"));
      Engine().EditorSite = townSite();
      for (int s = 0; s < kSectors; ++s) SectorDistances(Engine().EditorDistances, Engine().EditorSite, s);
      TArxEdit2F w;
      ASSERT_TRUE(ShowActive(w));
      QTableWidget* grid = w.*c.grid;
      ShowPageOf(w, grid);
      ASSERT_EQ(grid->item(c.row, c.column)->text().trimmed(), c.shown);
      // The cell, or its left neighbour and then Right.
      const QModelIndex clicked = grid->model()->index(c.row, road == Road::Mouse ? c.column : c.column - 1);
      grid->scrollTo(clicked);
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(clicked).center());
      ASSERT_EQ(QApplication::focusWidget(), grid);
      if (road == Road::Keys) QTest::keyClick(grid, Qt::Key_Right);
      ASSERT_EQ(grid->currentRow(), c.row);
      ASSERT_EQ(grid->currentColumn(), c.column);
      // Each key to the widget that has the focus, as the keyboard sends it.
      for (const QChar ch : QString(c.typed)) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
      auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(editor->text(), QString(c.typed));
      if (road == Road::Mouse) testenv::Grab(&w, "site_editor_typing_" + grid->objectName().toStdString());
      QTest::keyClick(editor, Qt::Key_Return);
      QApplication::processEvents();  // the cell's delegate commits on the next pass
      EXPECT_EQ(w.Status().toStdString(), c.message);
      EXPECT_EQ(w.StatusStyleShown(), c.style);
      EXPECT_FLOAT_EQ(c.stored(), c.value);
      EXPECT_EQ(grid->item(c.row, c.column)->text().trimmed(), c.shownAfter);
      ExpectEveryCellShowsItsValue(w);
    }
  }
}

// Typed into a cell and Tab: the next cell's editor opens with its text
// selected. A click on that cell, with nothing typed there yet, chooses it
// as a click on any cell does: what is typed next replaces its text, in
// all four grids, on the default site's values that the typed "3" would
// lengthen. So do Shift+Tab and a double click, and the cell reached with
// Return and an arrow key (which end the entry and open no editor). A
// second click into the editor, now typed in, puts the cursor where it
// falls, as in any text box: "1" at its start makes 13. An editor opened
// by F2 is a text box from the start: "3" at its end lengthens the value,
// which the cell takes to the decimals it shows (or refuses). Each grid
// then shows only values as they are stored.
TEST_F(SiteEditorWindowTest, AClickOnTheCellTabOpenedChoosesIt) {
  Engine().DGmode = true;
  const EngineState& e = Engine();
  const struct Case {
    const char* name;
    QTableWidget* TArxEdit2F::*grid;
    int row;
    const char* first;  // typed into the cell before
    const char* shown;  // the next cell, before
    const char* typed;  // then typed into it
    const char* shownAfterSecondClick;  // "1" typed at its start
    float storedAfterSecondClick;
    std::function<float()> stored;
    const char* shownAfterF2;  // "3" typed at the end of its text
    float storedAfterF2;
  } cases[] = {
      {"obstruction height", &TArxEdit2F::Obst, 0, "7.5", "0.00", "3", "13.00", 13.0f,
       [&e] { return e.EditorSite.ObsHt[2]; }, "0.00", 0.0f},
      {"distance to sea", &TArxEdit2F::BSDist, 0, "12", "1.00", "3", "13.00", 13.0f,
       [&e] { return e.EditorDistances.ToSea[2]; }, "1.00", 1.0f},
      // "1.00@23" names no category: refused, the step kept.
      {"fetch", &TArxEdit2F::Fetches, 0, "2@2", "1.00@2", "3@1", "13.00@1", 1013.0f,
       [&e] { return e.EditorSite.Fetches[2][0] + 1000 * e.EditorSite.Categories[2][0]; }, "1.00@2", 2001.0f},
      {"upwind length", &TArxEdit2F::Topog, 2, "400", "1000.0", "3", "13.0", 13.0f,
       [&e] { return e.EditorSite.UpwLen[2]; }, "1000.0", 1000.0f},
  };
  enum class Road { Tab, ShiftTab, TabDoubleClick, ReturnRight, F2 };
  const std::pair<Road, const char*> roads[] = {{Road::Tab, "Tab, click"},
                                                {Road::ShiftTab, "Shift+Tab, click"},
                                                {Road::TabDoubleClick, "Tab, double click"},
                                                {Road::ReturnRight, "Return, Right, click"},
                                                {Road::F2, "Return, Right, F2, click at the end"}};
  for (const auto& [road, roadName] : roads) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + roadName);
      Engine().EditorSite = DefaultSite();
      for (int s = 0; s < kSectors; ++s) SectorDistances(Engine().EditorDistances, Engine().EditorSite, s);
      TArxEdit2F w;
      ASSERT_TRUE(ShowActive(w));
      QTableWidget* grid = w.*c.grid;
      ShowPageOf(w, grid);
      ASSERT_EQ(grid->item(c.row, 2)->text().trimmed(), c.shown);
      // The cell before (after, for Shift+Tab) chosen by a click and typed in.
      const int from = road == Road::ShiftTab ? 3 : 1;
      const auto cellCentre = [grid, &c](int column) {
        return grid->visualRect(grid->model()->index(c.row, column)).center();
      };
      DesktopClickAt(grid->viewport(), cellCentre(from));
      ASSERT_EQ(QApplication::focusWidget(), grid);
      QTest::keyClicks(grid, c.first);
      ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
      switch (road) {
        case Road::Tab:
        case Road::TabDoubleClick: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); break;
        case Road::ShiftTab: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier); break;
        case Road::ReturnRight:
        case Road::F2:
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
          QApplication::processEvents();
          ASSERT_EQ(QApplication::focusWidget(), grid);
          QTest::keyClick(grid, Qt::Key_Right);
          if (road == Road::F2) QTest::keyClick(grid, Qt::Key_F2);
          break;
      }
      QApplication::processEvents();
      ASSERT_EQ(grid->currentRow(), c.row);
      ASSERT_EQ(grid->currentColumn(), 2);
      auto* opened = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      if (road == Road::ReturnRight) {
        EXPECT_EQ(opened, nullptr);
      } else {
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->selectedText().trimmed(), c.shown);
      }

      if (road == Road::F2) {
        // A click at the end of the text puts the cursor there.
        ASSERT_NO_FATAL_FAILURE(ClickIntoEditorAndType(opened, false, "3"));
        EXPECT_EQ(grid->item(c.row, 2)->text().trimmed(), c.shownAfterF2);
        EXPECT_FLOAT_EQ(c.stored(), c.storedAfterF2);
        ExpectEveryCellShowsItsValue(w);
        continue;
      }

      DesktopClickAt(grid->viewport(), cellCentre(2), road == Road::TabDoubleClick);
      ASSERT_EQ(grid->currentColumn(), 2);
      // Each key to the widget that has the focus, as the keyboard sends it.
      for (const QChar ch : QString(c.typed)) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
      auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(editor->text(), QString(c.typed));
      if (road == Road::Tab) testenv::Grab(&w, "site_editor_click_after_tab_" + grid->objectName().toStdString());

      // A second click, at the start of the text typed, puts the cursor there.
      ASSERT_NO_FATAL_FAILURE(ClickIntoEditorAndType(editor, true, "1"));
      EXPECT_EQ(grid->item(c.row, 2)->text().trimmed(), c.shownAfterSecondClick);
      EXPECT_FLOAT_EQ(c.stored(), c.storedAfterSecondClick);
      ExpectEveryCellShowsItsValue(w);
    }
  }
}

// Each key to the widget that has the focus, as the keyboard sends it.
void TypeKeys(const QString& typed) {
  for (const QChar ch : typed) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
}

// In the site editor's grids too, an arrow key in the cell's editor that
// Tab opened, nothing typed there yet, moves to the neighbouring cell as it
// does with no editor open (these grids open none on moving): what is typed
// next replaces that cell's text, and the cell Tab reached keeps its value.
TEST_F(SiteEditorWindowTest, AnArrowKeyInTheCellTabOpenedMovesOn) {
  Engine().DGmode = true;
  const EngineState& e = Engine();
  const struct Case {
    const char* name;
    QTableWidget* TArxEdit2F::*grid;
    int row;
    const char* first;  // typed into column 1 before Tab
    const char* typed;  // then into the cell the key reaches
    std::function<float(int)> stored;
    float value;
  } cases[] = {
      {"obstruction height", &TArxEdit2F::Obst, 0, "7.5", "3", [&e](int s) { return e.EditorSite.ObsHt[s]; }, 3.0f},
      {"distance to sea", &TArxEdit2F::BSDist, 0, "12", "3", [&e](int s) { return e.EditorDistances.ToSea[s]; }, 3.0f},
      {"fetch", &TArxEdit2F::Fetches, 0, "2@2", "3@1",
       [&e](int s) { return e.EditorSite.Fetches[s][0] + 1000 * e.EditorSite.Categories[s][0]; }, 1003.0f},
      {"upwind length", &TArxEdit2F::Topog, 2, "400", "3", [&e](int s) { return e.EditorSite.UpwLen[s]; }, 3.0f},
  };
  for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (key == Qt::Key_Right ? ", Right" : ", Left"));
      Engine().EditorSite = DefaultSite();
      for (int s = 0; s < kSectors; ++s) SectorDistances(Engine().EditorDistances, Engine().EditorSite, s);
      TArxEdit2F w;
      ASSERT_TRUE(ShowActive(w));
      QTableWidget* grid = w.*c.grid;
      ShowPageOf(w, grid);
      DesktopClickAt(grid->viewport(), grid->visualRect(grid->model()->index(c.row, 1)).center());
      ASSERT_EQ(QApplication::focusWidget(), grid);
      QTest::keyClicks(grid, c.first);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QApplication::processEvents();
      ASSERT_EQ(grid->currentColumn(), 2);
      auto* opened = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_NE(opened, nullptr);
      const QString tabReached = grid->item(c.row, 2)->text();
      const float tabReachedValue = c.stored(2);
      EXPECT_EQ(opened->selectedText(), tabReached);

      QTest::keyClick(opened, key);
      QApplication::processEvents();
      const int to = key == Qt::Key_Right ? 3 : 1;
      ASSERT_EQ(grid->currentRow(), c.row);
      ASSERT_EQ(grid->currentColumn(), to);
      EXPECT_EQ(QApplication::focusWidget(), grid);
      TypeKeys(c.typed);
      auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(editor->text(), c.typed);
      QTest::keyClick(editor, Qt::Key_Return);
      QApplication::processEvents();  // the cell's delegate commits on the next pass
      EXPECT_FLOAT_EQ(c.stored(to), c.value);
      EXPECT_EQ(grid->item(c.row, 2)->text(), tabReached);
      EXPECT_FLOAT_EQ(c.stored(2), tabReachedValue);
      ExpectEveryCellShowsItsValue(w);
    }
  }
}

// Country to 40 km, then the sea, in every sector of the wizard's site: to
// sea 40.00, in town 0.00, no obstruction, spacing 100.0.
void WizardSeaAt40() {
  TSiteRecord site = CountrySite();
  for (auto& edges : site.Fetches) edges[0] = 40;
  Engine().WizardSite = site;
  for (int s = 0; s < kSectors; ++s) SectorDistances(Engine().WizardDistances, Engine().WizardSite, s);
}

// The working copy's value behind a cell of the directional form.
float DirectionalStored(int mode, int row, int s) {
  const EngineState& e = Engine();
  const auto k = std::size_t(s);
  return mode == 1   ? e.WizardDistances.ToSea[k]
         : mode == 2 ? e.WizardDistances.InTown[k]
         : row == 0  ? e.WizardSite.ObsHt[k]
                     : e.WizardSite.ObsSep[k];
}

// Every cell of the directional form shows the value stored for it: its
// text reads back as that single.
void ExpectEveryCellShowsItsValue(const TValues2F& w, int mode) {
  for (int row = 0; row < w.SG1->rowCount(); ++row)
    for (int s = 0; s < kSectors; ++s) {
      const float value = DirectionalStored(mode, row, s);
      const QString text = w.SG1->item(row, s)->text();
      const auto number = BoxNumber(text.toStdString());
      EXPECT_TRUE(number && float(*number) == value)
          << "row " << row << " sector " << s << " shows \"" << text.toStdString() << "\" for " << value;
    }
}

// The directional form's cells are always open for typing: Tab or
// Shift+Tab from a cell's editor, an arrow key or a click opens the cell
// reached with its text selected. A click on that cell, nothing typed there
// yet, chooses it as a click on any cell does: the "3" typed next replaces
// its text, in every mode, on values the typed "3" would lengthen; so does a
// double click. A second click into the editor, now typed in, puts the
// cursor where it falls, as in any text box: "1" at its start makes 13. An
// editor opened by F2 is a text box from the start: "3" at the end of its
// text lengthens the value, which the cell takes to the decimals it shows.
// The form then shows only values as they are stored.
TEST_F(SiteEditorWindowTest, DirectionalEntryClickOnTheCellMovedToChoosesIt) {
  const EngineState& e = Engine();
  const struct Case {
    const char* name;
    int mode, row;
    const char* first;  // typed into the cell before
    const char* firstShown;  // then shown there
    const char* shown;  // the next cell, before
    const char* shownAfterSecondClick;  // "3" typed, then "1" at its start
    std::function<float()> stored;
    float storedAfterSecondClick;
    const char* shownAfterF2;  // "3" typed at the end of its text
    float storedAfterF2;
  } cases[] = {
      {"distance to sea", 1, 0, "12", "12.00", "40.00", "13.00", [&e] { return e.WizardDistances.ToSea[2]; }, 13.0f,
       "40.00", 40.0f},
      {"distance in town", 2, 0, "2", "2.00", "0.00", "13.00", [&e] { return e.WizardDistances.InTown[2]; }, 13.0f,
       "0.00", 0.0f},
      {"obstruction height", 3, 0, "7.5", "7.50", "0.00", "13.00", [&e] { return e.WizardSite.ObsHt[2]; }, 13.0f,
       "0.00", 0.0f},
      {"obstruction spacing", 3, 1, "25", "25.0", "100.0", "13.0", [&e] { return e.WizardSite.ObsSep[2]; }, 13.0f,
       "100.0", 100.0f},
  };
  enum class Road { Tab, ShiftTab, TabDoubleClick, ReturnRight, Click, F2 };
  const std::pair<Road, const char*> roads[] = {{Road::Tab, "Tab, click"},
                                                {Road::ShiftTab, "Shift+Tab, click"},
                                                {Road::TabDoubleClick, "Tab, double click"},
                                                {Road::ReturnRight, "Return, Right, click"},
                                                {Road::Click, "Return, click, click"},
                                                {Road::F2, "Tab, Escape, F2, click at the end"}};
  for (const auto& [road, roadName] : roads) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + roadName);
      ui.shown.clear();
      WizardSeaAt40();
      TValues2F w(c.mode);
      ASSERT_TRUE(ShowActive(w));
      QTableWidget* grid = w.SG1;
      ASSERT_EQ(grid->item(c.row, 2)->text().trimmed(), c.shown);
      // The cell before (after, for Shift+Tab) chosen by a click and typed in.
      const int from = road == Road::ShiftTab ? 3 : 1;
      const auto cellCentre = [grid, &c](int column) {
        return grid->visualRect(grid->model()->index(c.row, column)).center();
      };
      DesktopClickAt(grid->viewport(), cellCentre(from));
      ASSERT_EQ(grid->currentColumn(), from);
      QTest::keyClicks(QApplication::focusWidget(), c.first);
      ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
      switch (road) {
        case Road::Tab:
        case Road::TabDoubleClick:
        case Road::F2: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); break;
        case Road::ShiftTab: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier); break;
        case Road::ReturnRight:
        case Road::Click:
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
          QApplication::processEvents();
          ASSERT_EQ(QApplication::focusWidget(), grid);
          if (road == Road::ReturnRight)
            QTest::keyClick(grid, Qt::Key_Right);
          else
            DesktopClickAt(grid->viewport(), cellCentre(2));
          break;
      }
      QApplication::processEvents();
      EXPECT_EQ(grid->item(c.row, from)->text().trimmed(), c.firstShown);
      ASSERT_EQ(grid->currentRow(), c.row);
      ASSERT_EQ(grid->currentColumn(), 2);
      auto* opened = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_NE(opened, nullptr);
      EXPECT_EQ(opened->selectedText().trimmed(), c.shown);

      if (road == Road::F2) {
        QTest::keyClick(opened, Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), grid);
        QTest::keyClick(grid, Qt::Key_F2);
        opened = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(opened, nullptr);
        // A click at the end of the text puts the cursor there.
        ASSERT_NO_FATAL_FAILURE(ClickIntoEditorAndType(opened, false, "3"));
        EXPECT_EQ(grid->item(c.row, 2)->text().trimmed(), c.shownAfterF2);
        EXPECT_FLOAT_EQ(c.stored(), c.storedAfterF2);
        ExpectEveryCellShowsItsValue(w, c.mode);
        EXPECT_TRUE(ui.shown.empty());
        continue;
      }

      DesktopClickAt(grid->viewport(), cellCentre(2), road == Road::TabDoubleClick);
      ASSERT_EQ(grid->currentColumn(), 2);
      // Each key to the widget that has the focus, as the keyboard sends it.
      QTest::keyClicks(QApplication::focusWidget(), "3");
      auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(editor->text(), "3");
      if (road == Road::Tab)
        testenv::Grab(&w, "directional_entry_click_after_tab_" + std::to_string(c.mode) + std::to_string(c.row));

      // A second click, at the start of the text typed, puts the cursor there.
      ASSERT_NO_FATAL_FAILURE(ClickIntoEditorAndType(editor, true, "1"));
      EXPECT_EQ(grid->item(c.row, 2)->text().trimmed(), c.shownAfterSecondClick);
      EXPECT_FLOAT_EQ(c.stored(), c.storedAfterSecondClick);
      ExpectEveryCellShowsItsValue(w, c.mode);
      EXPECT_TRUE(ui.shown.empty());
    }
  }
}

// A click on a cell of the directional form, as the desktop delivers it.
void ClickDirectionalCell(const TValues2F& w, int row, int column) {
  DesktopClickAt(w.SG1->viewport(), w.SG1->visualRect(w.SG1->model()->index(row, column)).center());
}

// A cell of the directional form chosen by a click opens with its text
// selected; until something is typed there, an arrow key moves to the
// neighbouring cell as it does with no editor open, and what is typed next
// replaces that cell's text: Tab stores it there, in every mode, and the
// cell left keeps its value. With no cell beyond, the key keeps the cell
// and its text selected for typing over.
TEST_F(SiteEditorWindowTest, DirectionalEntryArrowKeyBeforeTypingMovesToTheNeighbour) {
  const struct Case {
    int mode, row, column;  // the cell clicked
    Qt::Key key;
    int toRow, toColumn;  // the cell the key reaches
    const char* typed;
    float value;
  } cases[] = {
      {1, 0, 8, Qt::Key_Right, 0, 9, "19", 19.0f},
      {1, 0, 8, Qt::Key_Left, 0, 7, "19", 19.0f},
      {1, 0, 8, Qt::Key_Down, 0, 8, "19", 19.0f},  // one row: no cell below
      {1, 0, 11, Qt::Key_Right, 0, 11, "19", 19.0f},
      {2, 0, 8, Qt::Key_Right, 0, 9, "3.5", 3.5f},
      {2, 0, 8, Qt::Key_Left, 0, 7, "3.5", 3.5f},
      {2, 0, 8, Qt::Key_Up, 0, 8, "3.5", 3.5f},
      {3, 0, 8, Qt::Key_Right, 0, 9, "19", 19.0f},
      {3, 0, 8, Qt::Key_Left, 0, 7, "19", 19.0f},
      {3, 0, 8, Qt::Key_Down, 1, 8, "19", 19.0f},
      {3, 1, 8, Qt::Key_Up, 0, 8, "19", 19.0f},
      {3, 1, 8, Qt::Key_Right, 1, 9, "19", 19.0f},
      {3, 1, 8, Qt::Key_Left, 1, 7, "19", 19.0f},
      {3, 1, 0, Qt::Key_Left, 1, 0, "19", 19.0f},
  };
  for (const Case& c : cases) {
    const char* const key = c.key == Qt::Key_Left    ? "Left"
                            : c.key == Qt::Key_Right ? "Right"
                            : c.key == Qt::Key_Up    ? "Up"
                                                     : "Down";
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " row " + std::to_string(c.row) + " column " +
                 std::to_string(c.column) + ", " + key);
    ui.shown.clear();
    WizardSeaAt40();
    TValues2F w(c.mode);
    ASSERT_TRUE(ShowActive(w));
    QTableWidget* grid = w.SG1;
    const QString clickedText = grid->item(c.row, c.column)->text();
    const float clickedValue = DirectionalStored(c.mode, c.row, c.column);
    ClickDirectionalCell(w, c.row, c.column);
    auto* opened = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->selectedText(), clickedText);

    QTest::keyClick(opened, c.key);
    QApplication::processEvents();
    ASSERT_EQ(grid->currentRow(), c.toRow);
    ASSERT_EQ(grid->currentColumn(), c.toColumn);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText(), grid->item(c.toRow, c.toColumn)->text());
    if (c.mode == 3 && c.key == Qt::Key_Down) testenv::Grab(&w, "directional_entry_moved_down");
    TypeKeys(c.typed);
    EXPECT_EQ(editor->text(), c.typed);
    QTest::keyClick(editor, Qt::Key_Tab);
    QApplication::processEvents();  // the cell's delegate commits on the next pass

    EXPECT_FLOAT_EQ(DirectionalStored(c.mode, c.toRow, c.toColumn), c.value);
    if (c.toRow != c.row || c.toColumn != c.column) {
      EXPECT_EQ(grid->item(c.row, c.column)->text(), clickedText);
      EXPECT_FLOAT_EQ(DirectionalStored(c.mode, c.row, c.column), clickedValue);
    }
    ExpectEveryCellShowsItsValue(w, c.mode);
    EXPECT_TRUE(ui.shown.empty());
  }
}

// Once typed in, Left and Right move the caret in the cell's editor as in
// any text box: "1.5", Left three times, Right, "2" is 12.5, in every kind
// of cell.
// In an editor opened by F2 they move the caret from the start.
TEST_F(SiteEditorWindowTest, DirectionalEntryArrowKeysMoveTheCaretOnceTypedIn) {
  const struct Case {
    int mode, row;
  } cases[] = {{1, 0}, {2, 0}, {3, 0}, {3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " row " + std::to_string(c.row));
    ui.shown.clear();
    WizardSeaAt40();
    TValues2F w(c.mode);
    ASSERT_TRUE(ShowActive(w));
    QTableWidget* grid = w.SG1;
    ClickDirectionalCell(w, c.row, 4);
    TypeKeys("1.5");
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Right}) QTest::keyClick(editor, key);
    EXPECT_EQ(editor->cursorPosition(), 1);
    TypeKeys("2");
    EXPECT_EQ(editor->text(), "12.5");
    ASSERT_EQ(grid->currentRow(), c.row);
    ASSERT_EQ(grid->currentColumn(), 4);
    QTest::keyClick(editor, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(DirectionalStored(c.mode, c.row, 4), 12.5f);

    ClickDirectionalCell(w, c.row, 6);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_F2);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    const int end = int(editor->text().size());
    for (const auto& [key, at] : {std::pair{Qt::Key_End, end}, {Qt::Key_Left, end - 1}, {Qt::Key_Left, end - 2},
                                  {Qt::Key_Right, end - 1}}) {
      QTest::keyClick(editor, key);
      EXPECT_EQ(editor->cursorPosition(), at);
    }
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(grid->currentColumn(), 6);
    ExpectEveryCellShowsItsValue(w, c.mode);
    EXPECT_TRUE(ui.shown.empty());
  }
}

// A value typed with a minus sign in a cell of the directional form is
// refused with the cell's range, however near 0 it lies (a distance to sea
// taken as 0 would put the sea at the site), and the cell keeps its value.
// Values without a sign are taken to the cell's decimals as before.
TEST_F(SiteEditorWindowTest, DirectionalEntryRefusesAMinusSign) {
  const char* const distance = "Distance must be in the range 0.00 to 200.00 km";
  const char* const height = "Obstruction height must be in the range 0.00 to 999.99 m";
  const char* const spacing = "Obstruction spacing must be above 0 and at most 9999.9 m";
  const struct Case {
    int mode, row;
    const char* typed;
    const char* message;  // empty when taken
    float value;          // stored after
  } cases[] = {
      {1, 0, "-0.004", distance, 40.0f}, {1, 0, "-0", distance, 40.0f},  {1, 0, "-0.00", distance, 40.0f},
      {1, 0, "0.004", "", 0.0f},         {2, 0, "-0.001", distance, 0.0f}, {2, 0, "-0", distance, 0.0f},
      {2, 0, "0.125", "", 0.13f},         {3, 0, "-0.001", height, 0.0f},   {3, 0, "-0", height, 0.0f},
      {3, 0, "0.005", "", 0.01f},         {3, 1, "-0.04", spacing, 100.0f}, {3, 1, "-0", spacing, 100.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " row " + std::to_string(c.row) + " \"" + c.typed + "\"");
    ui.shown.clear();
    WizardSeaAt40();
    const TSiteRecord site = Engine().WizardSite;
    TValues2F w(c.mode);
    ASSERT_TRUE(ShowActive(w));
    ClickDirectionalCell(w, c.row, 4);
    TypeKeys(c.typed);
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    if (*c.message) {
      ASSERT_EQ(ui.shown.size(), 1u);
      EXPECT_EQ(ui.shown[0].prompt, c.message);
      // The sector's steps are as they were: no sea brought to the site.
      EXPECT_EQ(Engine().WizardSite.Fetches[4], site.Fetches[4]);
      EXPECT_EQ(Engine().WizardSite.Categories[4], site.Categories[4]);
    } else {
      EXPECT_TRUE(ui.shown.empty());
    }
    EXPECT_FLOAT_EQ(DirectionalStored(c.mode, c.row, 4), c.value);
    EXPECT_FALSE(std::signbit(DirectionalStored(c.mode, c.row, 4)));
    ExpectEveryCellShowsItsValue(w, c.mode);
  }
}

// The reference box ends its entry once for each time it is entered,
// whichever of Enter, leaving it, Adopt or the editor closing ends it: an
// untouched "UNKNOWN!" beeps once for one Enter, once for a click into the
// box and Adopt; Enter held down or pressed again after the editor closed
// beeps no more.
TEST_F(SiteEditorWindowTest, ReferenceBoxEndsItsEntryOnce) {
  enum class Act { Enter, HeldEnter, ThreeEnters, Mouse, AltA, LeaveAndAdopt, LeaveTwice };
  struct Case {
    const char* name;
    const char* typed;  // nullptr: the box left untouched
    Act act;
    int beeps;
    bool closes;
  };
  const Case cases[] = {
      {"untouched, Enter", nullptr, Act::Enter, 1, true},
      {"untouched, Enter held", nullptr, Act::HeldEnter, 1, true},
      {"untouched, Enter three times", nullptr, Act::ThreeEnters, 1, true},
      {"untouched, Adopt by mouse", nullptr, Act::Mouse, 1, true},
      {"untouched, Alt+A", nullptr, Act::AltA, 1, true},
      {"u, Enter", "u", Act::Enter, 1, true},
      {"u, Adopt by mouse", "u", Act::Mouse, 1, true},
      {"u, Tab, Adopt by mouse", "u", Act::LeaveAndAdopt, 1, true},
      {"untouched, left, entered and left again", nullptr, Act::LeaveTwice, 2, false},
      {"a reference, Enter", "ny342151", Act::Enter, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine().EditorSite = CountrySite();
    Engine().EditorSite.SiteID = "SV000000";
    TArxEdit2F w;
    int finished = 0;
    QObject::connect(&w, &QDialog::finished, [&] { ++finished; });
    ASSERT_TRUE(ShowActive(w));
    ASSERT_EQ(w.IDEdt->text(), "UNKNOWN!");
    ui.Clear();
    QTest::mouseClick(w.IDEdt, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), w.IDEdt);
    if (c.typed) {
      QTest::keyClick(w.IDEdt, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(w.IDEdt, c.typed);
    }
    switch (c.act) {
      case Act::Enter: QTest::keyClick(w.IDEdt, Qt::Key_Return); break;
      case Act::HeldEnter: HoldReturn(w.IDEdt, 4); break;
      case Act::ThreeEnters:
        for (int i = 0; i < 3; ++i) QTest::keyClick(w.IDEdt, Qt::Key_Return);
        break;
      case Act::Mouse: QTest::mouseClick(w.BitBtn1, Qt::LeftButton); break;
      case Act::AltA:
        QTest::keyClick(w.IDEdt, Qt::Key_A, Qt::AltModifier);
        (void)QTest::qWaitFor([&] { return !w.isVisible(); }, 2000);
        break;
      case Act::LeaveAndAdopt:
        QTest::keyClick(w.IDEdt, Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), w.IDEdt);
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        break;
      case Act::LeaveTwice:
        QTest::keyClick(w.IDEdt, Qt::Key_Tab);
        QTest::mouseClick(w.IDEdt, Qt::LeftButton);
        QTest::keyClick(w.IDEdt, Qt::Key_Tab);
        break;
    }
    QApplication::processEvents();
    EXPECT_EQ(ui.beeps, c.beeps);
    EXPECT_EQ(w.isVisible(), !c.closes);
    EXPECT_EQ(finished, c.closes ? 1 : 0);
    if (c.closes) {
      EXPECT_EQ(w.result(), 1);
    }
    EXPECT_EQ(Engine().EditorSite.SiteID.str(), c.beeps ? "SV000000" : "NY342151");
    // Closing the editor ends no entry again.
    w.close();
    EXPECT_EQ(ui.beeps, c.beeps);
  }
}

// An editor destroyed while shown, by a host deleting it or by a program
// ending with it open, runs none of its handlers on the way out: the entry
// in progress, in a box or in a cell's editor, is not taken, nothing beeps
// and nothing of the destroyed window is read.
TEST_F(SiteEditorWindowTest, DestroyedWhileShownRunsNoHandler) {
  struct Case {
    const char* name;
    std::function<void(TArxEdit2F&)> type;  // leaves an entry in progress
  };
  const auto inBox = [](QLineEdit* TArxEdit2F::*box, const char* text) {
    return [box, text](TArxEdit2F& w) {
      ShowPageOf(w, w.*box);
      QTest::mouseClick(w.*box, Qt::LeftButton);
      QTest::keyClick(w.*box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(w.*box, text);
    };
  };
  const auto inCell = [](QTableWidget* TArxEdit2F::*grid, int row, int column, const char* text) {
    return [=](TArxEdit2F& w) {
      ShowPageOf(w, w.*grid);
      ASSERT_NE(StartTyping(w.*grid, row, column, text), nullptr);
    };
  };
  const Case cases[] = {
      {"reference box", inBox(&TArxEdit2F::IDEdt, "u")},
      {"site altitude box", inBox(&TArxEdit2F::SiteAEdt, "250")},
      {"fetch box", inBox(&TArxEdit2F::FetchEd, "4.5")},
      {"topography cell", inCell(&TArxEdit2F::Topog, 0, 3, "12")},
      {"topography cell refused", inCell(&TArxEdit2F::Topog, 2, 3, "0.5")},
      {"distance cell", inCell(&TArxEdit2F::BSDist, 0, 3, "12")},
  };
  for (const bool modal : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (modal ? ", deleted by its host while modal" : ", deleted while shown"));
      Engine().DGmode = true;
      Engine().EditorSite = CountrySite();
      Engine().EditorSite.SiteID = "SV000000";
      for (int s = 0; s < kSectors; ++s) SectorDistances(Engine().EditorDistances, Engine().EditorSite, s);
      const TSiteRecord site = Engine().EditorSite;
      const TSectorDistances distances = Engine().EditorDistances;
      ui.Clear();
      QPointer<TArxEdit2F> w = new TArxEdit2F;
      bool typed = false;
      if (modal) {
        OnModal([&](QWidget* up) {
          if (!up) {
            if (w) w->reject();  // never up: nothing to wait for
            return;
          }
          c.type(*w);
          typed = QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget());
          up->deleteLater();
        });
        EXPECT_EQ(w->exec(), 0);
      } else {
        ASSERT_TRUE(ShowActive(*w));
        c.type(*w);
        typed = QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget());
        delete w.data();
      }
      EXPECT_TRUE(typed);
      EXPECT_TRUE(w.isNull());
      EXPECT_EQ(ui.beeps, 0);
      EXPECT_EQ(Engine().EditorSite, site);
      EXPECT_EQ(Engine().EditorDistances, distances);
      EXPECT_TRUE(ui.shown.empty());
    }
  }
}

// The fetch box stores what is committed, not each keystroke.
TEST_F(SiteEditorWindowTest, FetchBoxStoresOnCommit) {
  Engine().DGmode = true;
  TArxEdit2F w;
  ASSERT_TRUE(ShowActive(w));
  QTabBar* tabs = w.PageControl1->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  ASSERT_EQ(w.PageControl1->currentWidget()->objectName(), "FetchesSheet");
  QTest::mouseClick(w.FetchEd, Qt::LeftButton);
  QTest::keyClick(w.FetchEd, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(w.FetchEd, "30");
  EXPECT_EQ(Engine().EditorSite.Fetches[0][0], 5.0f);  // typed, not yet stored
  QTest::keyClicks(w.FetchEd, "0");
  QTest::keyClick(w.FetchEd, Qt::Key_Return);
  EXPECT_EQ(w.Status(), " Fetch value must be in the range 0.01 to 200.00 km");
  EXPECT_EQ(Engine().EditorSite.Fetches[0][0], 5.0f);
  EXPECT_EQ(w.FetchEd->text(), "  5.00");  // the committed value back
  QTest::keyClick(w.FetchEd, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(w.FetchEd, "4.5");
  QTest::keyClick(w.FetchEd, Qt::Key_Return);
  EXPECT_EQ(w.Status(), "");
  EXPECT_EQ(Engine().EditorSite.Fetches[0][0], 4.5f);
  EXPECT_EQ(w.Fetches->item(0, 0)->text().trimmed(), "4.50@2");
}

// Outside Design Guide mode the fetch page cannot be reached at all.
TEST_F(SiteEditorWindowTest, FetchPageUnreachableOutsideDesignGuideMode) {
  TArxEdit2F w;
  ASSERT_TRUE(ShowActive(w));
  EXPECT_EQ(w.PageControl1->count(), 2);
  QStringList visited;
  for (int i = 0; i < 4; ++i) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &w, Qt::Key_Tab, Qt::ControlModifier);
    visited << w.PageControl1->currentWidget()->objectName();
  }
  EXPECT_FALSE(visited.contains("FetchesSheet")) << visited.join(",").toStdString();
  EXPECT_TRUE(visited.contains("TopogSheet"));
  const TSiteRecord before = Engine().EditorSite;
  QTest::keyClick(&w, Qt::Key_I, Qt::AltModifier);  // the Insert and Remove buttons' keys
  QTest::keyClick(&w, Qt::Key_R, Qt::AltModifier);
  EXPECT_EQ(Engine().EditorSite.Fetches, before.Fetches);
  EXPECT_EQ(Engine().EditorSite.Categories, before.Categories);
}

// Escape and the close box cancel, silently, as the other dialogs do.
TEST_F(SiteEditorWindowTest, EscapeAndTheCloseBoxCancel) {
  RegisterEngineWindows(nullptr);
  SetErrorMode(1);
  Engine().CurrentSite = CountrySite();
  OnModal([](QWidget* modal) {
    ASSERT_NE(qobject_cast<TArxEdit2F*>(modal), nullptr);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : modal, Qt::Key_Escape);
  });
  EXPECT_EQ(EditArx(), 2);
  EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().prompt;
  OnModal([](QWidget* modal) { modal->close(); });
  EXPECT_EQ(EditArx(), 2);
  EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().prompt;
  SetSiteWindows({});
}

// After the site range changes the topography, the altitude box shows the
// new altitude, and leaving it unchanged keeps that altitude.
TEST_F(SiteEditorWindowTest, SiteRangeRedisplaysTheAltitude) {
  SetMapDataPath(std::string(PURLEX_SOURCE_DIR) + "/data/engine/");
  const int run = RunTopography("NY300100", 100);
  ASSERT_TRUE(run == 0 || run == 4) << run;
  EngineState& e = Engine();
  e.UDDRun = true;
  e.CurrentSite.SiteID = "NY300100";
  e.EditorSite.SiteID = "NY300100";
  e.EditorSite.SiteAlt = 250;
  TArxEdit2F w;
  ASSERT_TRUE(ShowActive(w));
  QTabBar* tabs = w.PageControl1->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  ASSERT_EQ(w.PageControl1->currentWidget()->objectName(), "TopogSheet");
  ASSERT_TRUE(w.BtnUDD->isVisible());
  OnModal([](QWidget* modal) {
    auto* display = qobject_cast<TTopogF*>(modal);
    ASSERT_NE(display, nullptr);
    display->SpinEdit1->setValue(300);
    for (int i = 0; i < 100 && !display->Button1->isEnabled(); ++i) QTest::qWait(10);
    display->Button1->click();
  });
  QTest::mouseClick(w.BtnUDD, Qt::LeftButton);
  const float altitude = e.Topography.Record.MaxAlt;
  EXPECT_NE(altitude, 250.0f);
  EXPECT_EQ(e.EditorSite.SiteAlt, altitude);
  EXPECT_EQ(w.SiteAEdt->text().trimmed(), QString::fromStdString(BoxText("%.1f", altitude)));
  EXPECT_EQ(w.BtnUDD->text(), "Site range = 300m");
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
  QTest::mouseClick(w.SiteAEdt, Qt::LeftButton);
  QTest::keyClick(w.SiteAEdt, Qt::Key_Tab);
  EXPECT_EQ(e.EditorSite.SiteAlt, altitude);
}

// The range typed in the display opened by the site range button is the
// one analysed and applied to the editor's site; a text refused there is
// said once and changes nothing.
TEST_F(SiteEditorWindowTest, SiteRangeTypedInTheDisplayIsTheOneApplied) {
  SetMapDataPath(std::string(PURLEX_SOURCE_DIR) + "/data/engine/");
  const int run = RunTopography("NY300100", 100);
  ASSERT_TRUE(run == 0 || run == 4) << run;
  EngineState& e = Engine();
  e.UDDRun = true;
  e.CurrentSite.SiteID = "NY300100";
  e.EditorSite.SiteID = "NY300100";
  SetSiteRange(100);
  TArxEdit2F w;
  ASSERT_TRUE(ShowActive(w));
  QTabBar* tabs = w.PageControl1->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  ASSERT_TRUE(w.BtnUDD->isVisible());
  std::vector<std::string> refused;
  float afterRefusal = -1;
  OnModal([&](QWidget* modal) {
    auto* display = qobject_cast<TTopogF*>(modal);
    ASSERT_NE(display, nullptr);
    for (int i = 0; i < 100 && !display->Button1->isEnabled(); ++i) QTest::qWait(10);
    testenv::TypeAndTab(display->SpinEdit1, "600");
    refused = testenv::Prompts(ui);
    afterRefusal = Engine().Topography.Record.Range;
    testenv::TypeOver(display->SpinEdit1, "300");
    display->Button1->click();  // the focus left in the box
  });
  ui.Clear();
  QTest::mouseClick(w.BtnUDD, Qt::LeftButton);
  EXPECT_EQ(refused, std::vector<std::string>{"Enter a whole number from 0 to 500 in Site range (m); 600 is not one."});
  EXPECT_EQ(afterRefusal, 100.0f);
  EXPECT_EQ(GetSiteRange(), 300);
  EXPECT_EQ(e.Topography.Record.Range, 300.0f);
  EXPECT_EQ(e.EditorSite.SiteAlt, e.Topography.Record.MaxAlt);
  EXPECT_EQ(w.BtnUDD->text(), "Site range = 300m");
}

// The site range button names the range the site's rows were computed
// with, whatever the next analysis would use; once a row is typed it says
// the range is not known.
TEST_F(SiteEditorWindowTest, SiteRangeButtonNamesTheRangeOfTheRows) {
  SetMapDataPath(std::string(PURLEX_SOURCE_DIR) + "/data/engine/");
  const int run = RunTopography("NY342151", 100);
  ASSERT_TRUE(run == 0 || run == 4) << run;
  EngineState& e = Engine();
  e.UDDRun = true;
  e.CurrentSite.SiteID = "NY342151";
  e.EditorSite.SiteID = "NY342151";
  ApplyTopography(e.EditorSite);
  SetSiteRange(500);
  TArxEdit2F w;
  ASSERT_TRUE(ShowActive(w));
  QTabBar* tabs = w.PageControl1->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  ASSERT_TRUE(w.BtnUDD->isVisible());
  EXPECT_EQ(w.BtnUDD->text(), "Site range = 100m");
  TypeInCell(w.Topog, 0, 3, "12.5");
  ASSERT_EQ(e.EditorSite.CrestHt[3], 12.5f);
  EXPECT_EQ(w.BtnUDD->text(), "Site range not known");
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_EQ(w.BtnUDD->text(), "Site range not known");
  // The button's display opens at the engine's site range and the rows
  // come back computed with it.
  int shownRange = -1;
  OnModal([&shownRange](QWidget* modal) {
    auto* display = qobject_cast<TTopogF*>(modal);
    ASSERT_NE(display, nullptr);
    shownRange = display->SpinEdit1->value();
    for (int i = 0; i < 100 && !display->Button1->isEnabled(); ++i) QTest::qWait(10);
    QTest::mouseClick(display->Button1, Qt::LeftButton);
  });
  QTest::mouseClick(w.BtnUDD, Qt::LeftButton);
  EXPECT_EQ(shownRange, 500);
  EXPECT_EQ(e.Topography.Record.Range, 500.0f);
  EXPECT_EQ(w.BtnUDD->text(), "Site range = 500m");
  EXPECT_EQ(KnownSiteRange(e.EditorSite), 500);
  // Over 600 m the highest ring mean is 632 m (ring 3, bearing 300), over
  // 200 m 619 m (ring 1, bearing 330).
  EXPECT_EQ(e.EditorSite.SiteAlt, 632.0f);
}

// Each grid carries its title in its corner, for the eye and for a screen reader.
TEST_F(SiteEditorWindowTest, GridsCarryTheirCornerTitles) {
  Engine().DGmode = true;
  TArxEdit2F w;
  ASSERT_TRUE(ShowActive(w));
  const std::pair<QTableWidget*, const char*> grids[] = {
      {w.Obst, "Obstructions"}, {w.BSDist, "Fetches"}, {w.Fetches, "Fetches"}, {w.Topog, "Topography"}};
  for (const auto& [grid, title] : grids) {
    auto* corner = grid->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(corner, nullptr) << title;
    EXPECT_EQ(corner->accessibleName(), title);
    EXPECT_EQ(grid->accessibleName(), title);
  }
  // The short grids show their last row whole, above the scroll bar.
  for (QTableWidget* grid : {w.Obst, w.BSDist, w.Topog}) {
    for (int i = 0; i < w.PageControl1->count(); ++i)
      if (w.PageControl1->widget(i)->isAncestorOf(grid)) w.PageControl1->setCurrentIndex(i);
    ASSERT_TRUE(grid->isVisible()) << grid->objectName().toStdString();
    QApplication::processEvents();
    const QRect last = grid->visualRect(grid->model()->index(grid->rowCount() - 1, 0));
    EXPECT_LE(last.bottom(), grid->viewport()->height()) << grid->objectName().toStdString();
  }
  testenv::Grab(&w, "site_editor_corner_titles");
}

}  // namespace

// The mouse held on Adopt with a cell's entry pending: nothing is shown
// while the mouse is down, and a key pressed then only cancels the click.
// The entry ends when the mouse is let go: a refused one says why and
// adopts nothing; a taken one is stored, and adopted when no key came.
TEST_F(SiteEditorWindowTest, DirectionalEntryEndsItsCellWhenAHeldClickOnAdoptIsLetGo) {
  testenv::LiveDesktop desktop;
  testenv::UseDesktop use(desktop);
  const struct Pending {
    const char* typed;
    const char* message;  // nullptr: taken
  } pendings[] = {{"abc", "Format entry as XXX.XX, where XXX.XX is distance to sea or in town"},
                  {"-0.004", "Distance must be in the range 0.00 to 200.00 km"},
                  {"12", nullptr}};
  const Qt::Key keys[] = {Qt::Key_unknown, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space};
  for (const Pending& p : pendings) {
    for (Qt::Key key : keys) {
      for (auto answer : {testenv::LiveDesktop::Answer::ByMouse, testenv::LiveDesktop::Answer::ByEnter}) {
        if (!p.message && answer != testenv::LiveDesktop::Answer::ByMouse) continue;
        SCOPED_TRACE(std::string(p.typed) + ", " +
                     (key == Qt::Key_unknown ? std::string("no key") : QKeySequence(key).toString().toStdString()) +
                     (answer == testenv::LiveDesktop::Answer::ByEnter ? ", answered by Enter" : ""));
        WizardSeaAt40();
        TValues2F w(1);
        ASSERT_TRUE(ShowActive(w));
        ClickDirectionalCell(w, 0, 4);
        TypeKeys(p.typed);
        ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
        desktop.Clear();
        desktop.answer = answer;
        const auto whileDown = [&] { EXPECT_TRUE(desktop.shown.empty()) << "a message came while the mouse was down"; };
        if (key == Qt::Key_unknown) {
          QWindow* handle = w.windowHandle();
          QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, testenv::PointOf(w.OKBtn));
          whileDown();
          QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, testenv::PointOf(w.OKBtn));
          QApplication::processEvents();
        } else {
          testenv::KeyDuringHeldClick(w.OKBtn, key, testenv::KeyInClick::Tapped, desktop, whileDown);
        }
        ASSERT_EQ(desktop.shown.size(), p.message ? 1u : 0u);
        if (p.message) {
          EXPECT_EQ(desktop.shown[0].prompt, p.message);
        }
        EXPECT_FLOAT_EQ(DirectionalStored(1, 0, 4), p.message ? 40.0f : 12.0f);
        const bool adopted = !p.message && key == Qt::Key_unknown;
        EXPECT_EQ(w.isVisible(), !adopted);
        EXPECT_EQ(w.result(), adopted ? 1 : 0);
        EXPECT_FALSE(w.OKBtn->isDown());
        if (!adopted) ExpectEveryCellShowsItsValue(w, 1);
      }
    }
  }
}

namespace {

// A click on the directional form's current cell opens its editor, its
// text selected, as a click on any other cell does, also after a refusal
// answered by OK, whichever way the refused cell was left: typed over,
// Tab stores the new value. Escape there closes the editor, not the form.
// A double click opens an editor that takes a click into its text.
TEST_F(SiteEditorWindowTest, DirectionalEntryAClickOnTheCurrentCellOpensItAfterARefusal) {
  testenv::LiveDesktop desktop;
  testenv::UseDesktop use(desktop);
  desktop.answer = testenv::LiveDesktop::Answer::ByMouse;
  enum class Leave { Tab, Return, ClickElsewhere };
  const struct Case {
    const char* name;
    const char* typed;
    Leave leave;
  } cases[] = {{"\"abc\", Tab", "abc", Leave::Tab},
               {"\"abc\", Return", "abc", Leave::Return},
               {"\"abc\", a click on another cell", "abc", Leave::ClickElsewhere},
               {"\"-0.004\", Tab", "-0.004", Leave::Tab},
               {"\"12\", Tab (taken)", "12", Leave::Tab}};
  enum class Then { TypeOver, Escape, DoubleClick };
  for (const Case& c : cases) {
    for (Then then : {Then::TypeOver, Then::Escape, Then::DoubleClick}) {
      SCOPED_TRACE(std::string(c.name) + (then == Then::Escape        ? ", Escape in the editor"
                                          : then == Then::DoubleClick ? ", a double click"
                                                                      : ""));
      WizardSeaAt40();
      TValues2F w(1);
      ASSERT_TRUE(ShowActive(w));
      QTableWidget* grid = w.SG1;
      ClickDirectionalCell(w, 0, 4);
      TypeKeys(c.typed);
      desktop.Clear();
      switch (c.leave) {
        case Leave::Tab: testenv::TapKey(Qt::Key_Tab); break;
        case Leave::Return: testenv::TapKey(Qt::Key_Return); break;
        case Leave::ClickElsewhere: ClickDirectionalCell(w, 0, 7); break;
      }
      QApplication::processEvents();
      const bool refused = std::string(c.typed) != "12";
      ASSERT_EQ(desktop.shown.size(), refused ? 1u : 0u);
      w.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
      const int column = grid->currentColumn();
      const QRect cell = grid->visualRect(grid->model()->index(0, column));
      DesktopClickAt(grid->viewport(), cell.center(), then == Then::DoubleClick);
      QApplication::processEvents();
      auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_NE(editor, nullptr) << "no editor on the current cell " << column;
      EXPECT_EQ(editor->selectedText(), grid->item(0, column)->text());
      if (then == Then::TypeOver && c.leave == Leave::Return)
        testenv::Grab(&w, "directional_entry_click_after_refusal");
      if (then == Then::DoubleClick) {
        DesktopClickAt(editor, QPoint(editor->rect().right() - 2, editor->rect().center().y()));
        EXPECT_EQ(QApplication::focusWidget(), editor);
        EXPECT_EQ(editor->selectedText(), "");
        EXPECT_EQ(editor->cursorPosition(), editor->text().size());
        testenv::TapKey(Qt::Key_Escape);
        continue;
      }
      if (then == Then::Escape) {
        testenv::TapKey(Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), grid);
        continue;
      }
      TypeKeys("7");
      EXPECT_EQ(editor->text(), "7");
      testenv::TapKey(Qt::Key_Tab);
      QApplication::processEvents();
      EXPECT_FLOAT_EQ(DirectionalStored(1, 0, column), 7.0f);
      EXPECT_EQ(desktop.shown.size(), refused ? 1u : 0u);
      ExpectEveryCellShowsItsValue(w, 1);
    }
  }
}

}  // namespace
