// The exerciser over the real control, created by ProgID from the server
// library as the program does, on a linked copy of the sample data.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>

#include "platform/com.h"
#include "platform/ui_services.h"
#include "tests/support/grab.h"
#include "tests/support/menu_keys.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/test_env.h"
#include "windengine/numbers.h"
#include "windhosts/probe/Probe31Xu.h"
#include "windhosts/probe/Probe31Xu2.h"

namespace {

using namespace probe31x;
using windengine::Arx31X;

// The label takes 17 characters and each direction six more, so the column of sector i starts at
// 17 + 6 * i. Field() cuts the sector lines by the same widths.
constexpr const char* kHeader =
    "Direction (deg) :     0    30    60    90   120   150   180   210   240   270   300   330";

// Each test gets a fresh pair of windows and a fresh script of boxes, while the engine data and
// the engine's site last as long as the process. The members are public so that the case tables
// further down can drive them through a ProbeTest&.
struct ProbeTest : ::testing::Test {
  static void SetUpTestSuite() {
    // This runs once for the plain tests and once more for the handler suite, which inherits it,
    // so each step has to bear being repeated. The data folder is named in the environment before
    // a control is created.
    const std::string data = testenv::TempDir() + "/probedata/";
    std::filesystem::create_directories(data);
    testenv::LinkSampleEngineData(data);
    ::setenv("AERIX_DATA_DIR", data.c_str(), 1);
  }
  void SetUp() override {
    // The tests are not beside the server library, so it is registered here,
    // in the test's own settings.
    ASSERT_EQ(platform::com::RegisterServerLibrary(std::string(PURLEX_BIN_DIR) + "/Arx31XControl1.so"),
              platform::com::S_OK);
    // The scripted UI is in place before the first control is made, so a box shown while the
    // control or the windows start is recorded in ui.shown instead of waiting for a user.
    platform::SetUi(&ui);
    // A fatal assertion in a helper leaves the helper alone. The wrapper ends SetUp as well, so
    // that no windows are built over an unknown site.
    ASSERT_NO_FATAL_FAILURE(StartOnTheDefaultSite());
    form1 = std::make_unique<TForm1>();
    form2 = std::make_unique<TForm2>();
    // The log window is handed over before the main window is shown. ShowActive is given form1
    // alone, yet the start test finds form2 visible, so the log's appearance hangs on this order.
    form1->SetLogWindow(form2.get());
    ASSERT_TRUE(ShowActive(*form1));
  }
  // form1 goes first because it was given a pointer to form2. The UI is withdrawn last, since ui
  // is a member of this fixture and the platform would otherwise keep a pointer to a destroyed
  // object. After a SetUp that failed early the resets act on null and do nothing.
  void TearDown() override {
    form1.reset();
    form2.reset();
    platform::SetUi(nullptr);
  }

  Arx31X& Control() { return form1->Arx31X1(); }
  // Empty parts are dropped here, so a cleared log gives an empty list. Values() below keeps them:
  // its tests go by line number, and an empty memo gives one empty string there.
  QStringList Log() const { return form2->Memo1->toPlainText().split('\n', Qt::SkipEmptyParts); }
  QStringList Values() const { return form1->Memo1->toPlainText().split('\n'); }
  // The boxes' texts; the engine's own without the error code it appends,
  // which depends on what ran before.
  std::vector<std::string> Boxes() const {
    // These are the prompts in the order shown. A box with the OKIgnore buttons loses its tail
    // from the last " (", so "ArxCalculate: Height negative (31)" is compared as "ArxCalculate:
    // Height negative". A text that ends in ")" but holds no " (" stays whole, because substr then
    // gets npos as its length.
    std::vector<std::string> prompts;
    for (const auto& s : ui.shown) {
      std::string text = s.prompt;
      if (platform::ButtonSetOf(s.style) == platform::OKIgnore && text.ends_with(")"))
        text = text.substr(0, text.rfind(" ("));
      prompts.push_back(text);
    }
    return prompts;
  }
  // Called between a test's preparation and its action, so that what is compared comes from the
  // action. The file requests are left alone, which is why a check after a setup that saved a file
  // looks at fileRequests.back().
  void ClearLogAndBoxes() {
    form2->Button1->click();
    ui.shown.clear();
  }
  // London, built without pausing and without dialogs.
  void Unattended() {
    // The two Auto buttons toggle, so a second call on the same windows would switch both off
    // again. BuildLondon already calls this, and a test should use one or the other.
    form1->NGREd->setText("TQ301802");
    form1->AutoSiteBut->click();
    form1->AutoWizBut->click();
    form1->TickSpn->setValue(0);
  }
  // Site, Wizard and Report ticked, and every event announced.
  void EventChain() {
    // Each tick makes the handler of one event start the next step: a selection builds the site, a
    // build runs the wizard, and the wizard calculates. MessChk adds a box for each of these
    // events.
    form1->SitChk->setChecked(true);
    form1->WizChk->setChecked(true);
    form1->RepChk->setChecked(true);
    form1->MessChk->setChecked(true);
  }
  // The control's booleans are -1 for true and 0 for false, here and in the checks below. If the
  // build fails, the assertion returns from this helper and the calling test still goes on.
  void BuildLondon() {
    Unattended();
    form1->VORodu->click();
    ASSERT_EQ(Control().get_GoodSite(), -1);
  }
  // Finds the button inside the control's own widget, the one that shows calls ON or OFF. It is
  // not one of the window's buttons, and the result is null if the widget has no push button.
  QPushButton* ControlButton() { return Control().Widget()->findChild<QPushButton*>(); }
  // The windows made again, as at a start (in the locale now in force).
  // The engine's site is the process's, shared by every control: a test
  // starts, as the program does, on the default site, not on the one an
  // earlier test built.
  static void StartOnTheDefaultSite() {
    // This control lives just for the call. It can go before the windows create theirs, because
    // the site it sets belongs to the process.
    std::unique_ptr<QObject> control = windengine::CreateArx31X(nullptr, {});
    ASSERT_TRUE(control);
    ASSERT_EQ(Arx31X(control.get()).setDefaultSite(), -1);
  }
  // The old windows go in the same order as in TearDown. A widget pointer taken before the call is
  // dangling afterwards, so callers fetch their boxes again from form1. The site and the
  // registration are left as they are.
  void Reopen() {
    form1.reset();
    form2.reset();
    form1 = std::make_unique<TForm1>();
    form2 = std::make_unique<TForm2>();
    form1->SetLogWindow(form2.get());
    ASSERT_TRUE(ShowActive(*form1));
  }

  // Keeps the message boxes in shown and the file dialogs in fileRequests, and answers each dialog
  // with the next entry of fileAnswers. With no entry left the dialog counts as cancelled. It is
  // declared before the windows and so outlives them.
  platform::ScriptedUi ui;
  std::unique_ptr<TForm1> form1;
  std::unique_ptr<TForm2> form2;
};

// The six-character value field of sector i in a sector line.
QString Field(const QString& line, int i) { return line.mid(17 + 6 * i, 6); }

// SetUp is the whole action here. Other tests build on these starting values: the spin edit table
// uses 10, 5, 500 and 500 as its starts, and the cancelled save expects a file name made from
// TQ123456.
TEST_F(ProbeTest, StartsWithTheLogShownAndTheControlTakingTheSpinEdits) {
  EXPECT_EQ(form1->windowTitle(), "Test of TArx31X ActiveX component");
  EXPECT_EQ(form2->windowTitle(), "Arx31X calls");
  EXPECT_TRUE(form1->CallsOn);
  EXPECT_TRUE(form2->isVisible());
  EXPECT_EQ(ControlButton()->text(), "Arx31X1 calls ON");
  EXPECT_EQ(Control().Widget()->geometry(), QRect(624, 8, 129, 30));
  // Nothing was logged before the log was switched on.
  EXPECT_TRUE(Log().isEmpty()) << Log().join('|').toStdString();
  EXPECT_EQ(form1->ErrorMode->text(), "ErrorMode=2");
  EXPECT_EQ(form1->errmode, 2);
  EXPECT_EQ(form1->AutoWizBut->text(), "AutoWizard = false");
  EXPECT_EQ(form1->DGModebut->text(), "DGMode = false");
  EXPECT_EQ(form1->MapofBox->currentIndex(), 0);
  EXPECT_EQ(form1->HEd->value(), 10);
  EXPECT_EQ(form1->aEd->value(), 5);
  // Tick 1000 from the creation gave way to the spin edit's 500.
  EXPECT_EQ(Control().get_Tick(), 500);
  EXPECT_EQ(Control().get_SiteRange(), 500);
  EXPECT_EQ(Control().get_SiteID(), "TQ123456");
  EXPECT_EQ(form1->Tolerancelbl->text(), "Tolerances: 0.950 to 1.010");
  EXPECT_EQ(form1->Label9->text().toStdString(), "3.1.7 : " + Control().datapath());
  EXPECT_EQ(form1->Memo1->toPlainText(), "Memo1");
  // Checked before and after F1: the start itself must be silent, and the key must not bring up a
  // box either.
  EXPECT_TRUE(ui.shown.empty());
  // Help has nowhere to go.
  QTest::keyClick(form1.get(), Qt::Key_F1);
  EXPECT_TRUE(ui.shown.empty());
  testenv::Grab(form1.get(), "probe_form1_start");
}

TEST_F(ProbeTest, EveryBoxIsNamedByItsCaptionAndTabReachesEveryControl) {
  const std::pair<QWidget*, const char*> named[] = {
      {form1->NGREd, "Target site"}, {form1->HEd, "Height (m)"}, {form1->aEd, "Diag (m)"},
      {form1->AltEd, "Site altitude (m)"}, {form1->SpRange, "Range"}, {form1->TickSpn, "Tick"},
      {form1->MapofBox, "Browse map"}, {form1->ReportBtn, "Report"}, {form1->RestrictBtn, "Were restricted"},
      {form2->Button1, "CLEAR"}};
  for (const auto& [w, name] : named) EXPECT_EQ(w->accessibleName(), name) << w->objectName().toStdString();
  // The handler is called directly and steps the mode from 2 to 0. The accessible name has to
  // follow the new caption, not stay at the one the button started with.
  form1->ErrorModeClick();
  EXPECT_EQ(form1->ErrorMode->accessibleName(), "ErrorMode=0");

  // Tab from the grid reference goes round every control of the window.
  form1->NGREd->setFocus();
  std::vector<QWidget*> visited;
  // The walk ends when the focus is back on the first widget. The limit of 60 stops it if Tab gets
  // caught in a smaller circle that leaves the first widget out. The checks below then name what
  // was not reached.
  for (int i = 0; i < 60; ++i) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    if (!visited.empty() && focus == visited.front()) break;
    visited.push_back(focus);
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  const std::set<QWidget*> reached(visited.begin(), visited.end());
  // Fatal, because the next two lines index the list. They pin the order of the first steps: grid
  // reference, height, diagonal.
  ASSERT_GE(visited.size(), 3u);
  EXPECT_EQ(visited[1], form1->HEd);
  EXPECT_EQ(visited[2], form1->aEd);
  // The buttons and check boxes are looked up in the window instead of listed, so one added later
  // is covered without a change here.
  for (auto* b : form1->findChildren<platform::SSCommand*>())
    EXPECT_TRUE(reached.count(b)) << b->objectName().toStdString();
  for (auto* c : form1->findChildren<QCheckBox*>()) EXPECT_TRUE(reached.count(c)) << c->objectName().toStdString();
  EXPECT_TRUE(reached.count(form1->MapofBox));
  EXPECT_TRUE(reached.count(form1->Memo1));
  // The focus may rest on the control's host widget or on the button within it, and either counts
  // as reaching the control.
  EXPECT_TRUE(reached.count(ControlButton()) || reached.count(Control().Widget()));
}

// ---------------------------------------------------------------- the handlers

struct HandlerCase {
  // Becomes part of the test's name, so it must be unique in the table and hold nothing but
  // letters, digits and underscores.
  const char* name;
  // Brings the windows into the state the action needs. It may be null, and what it logs or shows
  // is cleared before the action.
  std::function<void(ProbeTest&)> setup;
  std::function<void(ProbeTest&)> action;
  // The whole expected log, in order. A missing line matters as much as a present one: no dump
  // line, for instance, means the calculation did not succeed or did not run.
  QStringList log;
  // The whole expected list of boxes, as Boxes() gives them, without the engine's code.
  std::vector<std::string> boxes;
  // Looks at the state left behind, after the log and the boxes have been compared. It may be
  // empty.
  std::function<void(ProbeTest&)> check;
};

// GoogleTest finds this by argument lookup and prints the case's name. Without it a failure would
// show the struct as raw bytes.
void PrintTo(const HandlerCase& c, std::ostream* out) { *out << c.name; }

struct HandlerTest : ProbeTest, ::testing::WithParamInterface<HandlerCase> {};

TEST_P(HandlerTest, LogsItsStatementsInOrderAndShowsItsMessages) {
  const HandlerCase& c = GetParam();
  if (c.setup) c.setup(*this);
  // This has to stand between setup and action. Setups such as BuildLondon run handlers that write
  // to the same log.
  ClearLogAndBoxes();
  c.action(*this);
  EXPECT_EQ(Log(), c.log);
  EXPECT_EQ(Boxes(), c.boxes);
  if (c.check) c.check(*this);
}

// The log of a build that succeeds with nothing ticked. The "if" lines are logged even when their
// condition is false: the wizard line is here although WizChk is off. Defined above the case
// table, which copies it while the program's statics are being initialised.
const QStringList kGBSite = {"Arx31X1.SiteID:=NGREd.text;", "case Arx31X1.GBSite of",
                             "if wizchk.checked then Arx31X1.Wizard;", "alted.value:=round(Arx31X1.sitealtitude);", ".... update labels and buttons ....",
                             "if sprange.value<>Arx31X1.siterange then"};
// Logged when the values are written to the memo, which follows a successful calculation. Expected
// logs use it to tell a calculation that worked from one that was merely asked for.
const char* const kDump = ".... write ARX31X1 property/function values to memo ....";
const std::string kSitePath = "/probe_site.Kwo";

// Builds a case whose action is a click on one button. The button is given as a pointer to member
// because the table is filled before any window exists; the click finds it in the form1 of the
// running test.
HandlerCase Case(const char* name, std::function<void(ProbeTest&)> setup, platform::SSCommand* TForm1::*button,
                 QStringList log, std::vector<std::string> boxes, std::function<void(ProbeTest&)> check = {}) {
  return {name, std::move(setup), [button](ProbeTest& t) { QTest::mouseClick(t.form1.get()->*button, Qt::LeftButton); }, std::move(log),
          std::move(boxes), std::move(check)};
}

// Each entry runs as a test of its own on fresh windows, so the entries do not depend on their
// order. Entries made with Case() click a button, and those in braces bring their own action.
const HandlerCase kHandlerCases[] = {
    Case("GBSite", [](ProbeTest& t) { t.Unattended(); }, &TForm1::VORodu, kGBSite, {},
         [](ProbeTest& t) {
           // A completed build leaves the altitude box out of the check colour. After a selection
           // the box is in that colour, even when the chain goes on to build the site.
           EXPECT_EQ(t.Control().get_GoodSite(), -1);
           EXPECT_NE(t.form1->AltEd->palette().color(QPalette::Base), CheckAltitudeColour());
         }),
    // One build runs the wizard, the calculation and the dump, inside the call.
    Case("GBSiteEventChain",
         [](ProbeTest& t) {
           // The chain's calculate and dump lines come before the altitude line of the build's own
           // handler. That places the event handlers within the GBSite call and not after it.
           t.Unattended();
           t.EventChain();
         },
         &TForm1::VORodu,
         {"Arx31X1.SiteID:=NGREd.text;", "case Arx31X1.GBSite of", "if wizchk.checked then Arx31X1.Wizard;",
          "if repchk.checked then Arx31X1.calculate;", kDump, "alted.value:=round(Arx31X1.sitealtitude);",
          ".... update labels and buttons ....", "if sprange.value<>Arx31X1.siterange then"},
         {"The site ID has changed", "Site built", "Wizard run", "Calculated"},
         [](ProbeTest& t) { EXPECT_EQ(t.Values().value(0), "TQ301802"); }),
    // The range changed in the control, not through the box (as the
    // control's own dialogs change it).
    Case("GBSiteRangeUpdated",
         [](ProbeTest& t) {
           t.Unattended();
           // The box still shows 500, so the handler's last comparison finds a difference. It
           // copies 250 into the box and says so in a message that does not need MessChk. The copy
           // is not put back into the control, or the log would have a further range line.
           t.Control().put_SiteRange(250);
         },
         &TForm1::VORodu, kGBSite + QStringList{"sprange.value:=Arx31X1.siterange;"}, {"Site range updated"},
         [](ProbeTest& t) {
           EXPECT_EQ(t.form1->SpRange->value(), 250);
           EXPECT_EQ(t.Control().get_SiteRange(), 250);
         }),
    Case("GBSiteUnknownID",
         [](ProbeTest& t) {
           // This reference lets the handler get as far as GBSite, which fails. The wizard and
           // altitude lines are then missing while the labels are still updated. In the XX case
           // below, the put itself is refused and the handler stops after its first statement.
           t.form1->NGREd->setText("UNKNOWN");
           t.form1->MessChk->setChecked(true);
         },
         &TForm1::VORodu,
         {"Arx31X1.SiteID:=NGREd.text;", "case Arx31X1.GBSite of", ".... update labels and buttons ....",
          "if sprange.value<>Arx31X1.siterange then"},
         {"Unknown Site ID", "GBSite: Failed", "VORodu BAD"}),
    // A put the control refuses ends the handler in the error box.
    Case("GBSiteUnreadableID", [](ProbeTest& t) { t.form1->NGREd->setText("XX"); }, &TForm1::VORodu,
         {"Arx31X1.SiteID:=NGREd.text;"},
         {"SiteID: Invalid grid reference - XX", "Invalid grid reference: XX"}),
    Case("SelectEventChain",
         [](ProbeTest& t) {
           // The selection sets off the build, the wizard and the calculation, one from the event
           // of the other. The log holds no altitude line, as that belongs to the build button's
           // handler, and the box keeps the colour that asks for a check.
           t.Unattended();
           t.EventChain();
         },
         &TForm1::SelectUK,
         {"Arx31X1.select(NGREd.text);", "if sitchk.checked then Arx31X1.GBSite;",
          "if wizchk.checked then Arx31X1.Wizard;", "if repchk.checked then Arx31X1.calculate;", kDump},
         {"The site ID has changed", "Selected", "Site built", "Wizard run", "Calculated"},
         [](ProbeTest& t) { EXPECT_EQ(t.form1->AltEd->palette().color(QPalette::Base), CheckAltitudeColour()); }),
    Case("SelectWithoutChain", [](ProbeTest& t) { t.Unattended(); }, &TForm1::SelectUK,
         {"Arx31X1.select(NGREd.text);", "if sitchk.checked then Arx31X1.GBSite;"}, {}),
    Case("WizardOnABuiltSite",
         [](ProbeTest& t) {
           // RepChk is ticked after the build, so the calculation and the dump come from the
           // wizard's event in the action itself.
           t.BuildLondon();
           t.form1->RepChk->setChecked(true);
           t.form1->MessChk->setChecked(true);
         },
         &TForm1::WizBut, {"ret:=Arx31X1.Wizard", "if repchk.checked then Arx31X1.calculate;", kDump},
         {"Wizard run", "Calculated"}),
    Case("CalculateWithoutASite", nullptr, &TForm1::CalcBut,
         {"if not Arx31X1.calculate then showmessage('Calculate BAD');"}, {"Calculate: Failed", "Calculate BAD"}),
    Case("CalculateTheDefaultSite", [](ProbeTest& t) { t.form1->DefaultBtn->click(); }, &TForm1::CalcBut,
         {"if not Arx31X1.calculate then showmessage('Calculate BAD');", kDump}, {},
         [](ProbeTest& t) { EXPECT_EQ(t.Values().value(0), "SV000000"); }),
    Case("DefaultSite", nullptr, &TForm1::DefaultBtn,
         {"if not Arx31X1.setdefaultsite then showmessage('Default site error');"}, {},
         [](ProbeTest& t) { EXPECT_EQ(t.Control().get_GoodSite(), -1); }),
    Case("SaveCancelled", nullptr, &TForm1::Save, {"savedialog1.filename:=Arx31X1.siteid+'.Kwo';"}, {},
         [](ProbeTest& t) {
           // No answer was queued, so the dialog is cancelled and the log stops after the
           // suggested name. The request is still recorded, and the size check protects the
           // indexing below.
           ASSERT_EQ(t.ui.fileRequests.size(), 1u);
           EXPECT_EQ(t.ui.fileRequests[0].fileName, "TQ123456.Kwo");
           EXPECT_EQ(t.ui.fileRequests[0].filter, "Aerix Site files (Kwo)|*.Kwo");
           EXPECT_EQ(t.ui.fileRequests[0].defaultExt, "Kwo");
         }),
    Case("SaveRefused", [](ProbeTest& t) { t.ui.fileAnswers.push_back(testenv::TempDir() + "/refused.Kwo"); },
         &TForm1::Save, {"savedialog1.filename:=Arx31X1.siteid+'.Kwo';", "ok:=Arx31X1.Savesite(s);"},
         {"SaveSite: Site data invalid", "Save failed"}),
    Case("SaveBuiltSite",
         [](ProbeTest& t) {
           t.BuildLondon();
           t.form1->MessChk->setChecked(true);
           // The answer must be queued before the click, because the dialog asks for it during the
           // click.
           t.ui.fileAnswers.push_back(testenv::TempDir() + kSitePath);
         },
         &TForm1::Save, {"savedialog1.filename:=Arx31X1.siteid+'.Kwo';", "ok:=Arx31X1.Savesite(s);"}, {"Site saved"},
         [](ProbeTest& t) {
           EXPECT_EQ(t.ui.fileRequests.back().fileName, "TQ301802.Kwo");
           EXPECT_TRUE(std::filesystem::exists(testenv::TempDir() + kSitePath));
         }),
    // The site's values come into the spin edits rounded, and are not put back.
    Case("OpenSavedSite",
         [](ProbeTest& t) {
           t.BuildLondon();
           // Neither a whole number nor what the build gives, so the check can tell the control's
           // value from the rounded one in the box.
           t.Control().put_SiteAltitude(12.6f);
           t.ui.fileAnswers.push_back(testenv::TempDir() + "/altitude.Kwo");
           t.form1->Save->click();
           // Another site is built between saving and loading. Without it the loaded site would
           // equal the current one, and a load that did nothing would pass.
           t.form1->NGREd->setText("TQ123456");
           t.form1->VORodu->click();
           t.form1->MessChk->setChecked(true);
           t.ui.fileAnswers.push_back(testenv::TempDir() + "/altitude.Kwo");
         },
         &TForm1::Open,
         {"ok:=Arx31X1.loadsite(opendialog1.filename);", ".... update labels and buttons ....",
          "NGREd.text:=Arx31X1.SiteID;", "alted.value:=round(Arx31X1.sitealtitude);", "aed.value:=round(Arx31X1.a);",
          "hed.value:=round(Arx31X1.h);"},
         {"Site loaded"},
         [](ProbeTest& t) {
           EXPECT_EQ(t.form1->NGREd->text(), "TQ301802");
           // 12.6 rounds to 13 in the box while the control keeps 12.6. If the box's change were
           // passed on, the control would hold 13 and the log would show an altitude line.
           EXPECT_EQ(t.form1->AltEd->value(), 13);
           EXPECT_FLOAT_EQ(t.Control().get_SiteAltitude(), 12.6f);
           EXPECT_EQ(t.ui.fileRequests.back().filter, "Aerix site files (Kwo)|*.Kwo");
         }),
    Case("OpenCancelled", nullptr, &TForm1::Open, {}, {"Open failed"}),
    Case("OpenMissingFile", [](ProbeTest& t) { t.ui.fileAnswers.push_back("missing/none.Kwo"); },
         &TForm1::Open,
         {"ok:=Arx31X1.loadsite(opendialog1.filename);", ".... update labels and buttons ....",
          "NGREd.text:=Arx31X1.SiteID;", "alted.value:=round(Arx31X1.sitealtitude);", "aed.value:=round(Arx31X1.a);",
          "hed.value:=round(Arx31X1.h);"},
         {"LoadSite: Path not found - missing/none.Kwo", "Open failed"}),
    Case("AutoSite", nullptr, &TForm1::AutoSiteBut, {"Arx31X1.AutoSite:=not Arx31X1.AutoSite;"}, {},
         [](ProbeTest& t) {
           EXPECT_EQ(t.form1->AutoSiteBut->text(), "AutoSite = true");
           EXPECT_EQ(t.Control().get_AutoSite(), -1);
         }),
    Case("AutoWizard", nullptr, &TForm1::AutoWizBut, {"Arx31X1.AutoWizard:=not Arx31X1.AutoWizard;"}, {},
         [](ProbeTest& t) {
           EXPECT_EQ(t.form1->AutoWizBut->text(), "AutoWizard = true");
           EXPECT_EQ(t.Control().get_AutoWizard(), -1);
         }),
    Case("DGMode", nullptr, &TForm1::DGModebut, {"Arx31X1.DGMode:=not Arx31X1.DGMode;"}, {},
         [](ProbeTest& t) {
           EXPECT_EQ(t.form1->DGModebut->text(), "DGMode = true");
           EXPECT_EQ(t.Control().get_DGmode(), -1);
         }),
    Case("Units", nullptr, &TForm1::Unitsbtn, {}, {},
         [](ProbeTest& t) {
           // The first click goes from m/s, held as 0, to Pa, held as 1. The second click, made
           // here, shows that the button leads back. Neither the button nor its handler writes to
           // the log.
           EXPECT_EQ(t.form1->Unitsbtn->text(), "Units = Pa");
           EXPECT_EQ(t.Control().get_Units(), 1);
           t.form1->Unitsbtn->click();
           EXPECT_EQ(t.form1->Unitsbtn->text(), "Units = m/s");
           EXPECT_EQ(t.Control().get_Units(), 0);
         }),
    {"HeightRecalculates",
     [](ProbeTest& t) {
       // The default site gives the calculation something to work on. Without a good site the
       // handler would end in the failure boxes and there would be no dump.
       t.form1->DefaultBtn->click();
       t.form1->MessChk->setChecked(true);
     },
     [](ProbeTest& t) { t.form1->HEd->setValue(12); },
     {"Arx31X1.H:=Hed.value;", "Arx31X1.calculate;", kDump},
     {"Height above ground changed", "Calculated"},
     [](ProbeTest& t) { EXPECT_EQ(t.Values().value(5), "Height above ground = 12.0m, Diagonal dimension = 5.0m"); }},
    {"NegativeHeightIsTheEngines",
     [](ProbeTest& t) { t.form1->DefaultBtn->click(); },
     [](ProbeTest& t) { t.form1->HEd->setValue(-1); },
     {"Arx31X1.H:=Hed.value;", "Arx31X1.calculate;"},
     {"ArxCalculate: Height negative", "Calculate: Failed"},
     [](ProbeTest& t) { EXPECT_FLOAT_EQ(t.Control().get_H(), -1.0f); }},
    {"DiagonalRecalculates",
     [](ProbeTest& t) {
       t.form1->DefaultBtn->click();
       t.form1->MessChk->setChecked(true);
     },
     [](ProbeTest& t) { t.form1->aEd->setValue(8); },
     {"Arx31X1.a:=aed.value;", "Arx31X1.calculate;", kDump},
     {"Diagonal dimension changed", "Calculated"},
     [](ProbeTest& t) { EXPECT_EQ(t.Values().value(5), "Height above ground = 10.0m, Diagonal dimension = 8.0m"); }},
    {"SiteAltitude", nullptr, [](ProbeTest& t) { t.form1->AltEd->setValue(45); },
     {"Arx31X1.sitealtitude:=alted.value;"}, {},
     [](ProbeTest& t) { EXPECT_FLOAT_EQ(t.Control().get_SiteAltitude(), 45.0f); }},
    {"SiteRange", nullptr, [](ProbeTest& t) { t.form1->SpRange->setValue(250); },
     {"Arx31X1.siterange:=sprange.value;"}, {},
     [](ProbeTest& t) { EXPECT_EQ(t.Control().get_SiteRange(), 250); }},
    {"TickIsNotLogged", nullptr, [](ProbeTest& t) { t.form1->TickSpn->setValue(20); }, {}, {},
     [](ProbeTest& t) { EXPECT_EQ(t.Control().get_Tick(), 20); }},
    {"BrowseMapChosenByKey", nullptr,
     [](ProbeTest& t) {
       // Each Down moves the list by one and is put into the control at once, so two keys from
       // entry 0 give two log lines and end at map 2.
       t.form1->MapofBox->setFocus();
       QTest::keyClick(t.form1->MapofBox, Qt::Key_Down);
       QTest::keyClick(t.form1->MapofBox, Qt::Key_Down);
     },
     {"Arx31X1.BrowseMap:=(mapofbox.itemindex);", "Arx31X1.BrowseMap:=(mapofbox.itemindex);"}, {},
     [](ProbeTest& t) { EXPECT_EQ(t.Control().get_BrowseMap(), 2); }},
};

// The generated tests take the case's name instead of its index, so a single handler can be picked
// out with a test filter.
INSTANTIATE_TEST_SUITE_P(Probe, HandlerTest, ::testing::ValuesIn(kHandlerCases),
                         [](const ::testing::TestParamInfo<HandlerCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- typed entries

struct SpinBox {
  const char* name;
  // A pointer to member, so the table stays good when the windows are made again between locales.
  QSpinBox* TForm1::*box;
  // The value the box and the control are brought back to before each entry.
  int start;
  // Reads the control's side of the box. The control keeps some of these as float and some as
  // integer, and double lets one comparison serve them all.
  double (*held)(Arx31X&);
};

const SpinBox kSpinBoxes[] = {
    {"HEd", &TForm1::HEd, 10, [](Arx31X& a) { return double(a.get_H()); }},
    {"aEd", &TForm1::aEd, 5, [](Arx31X& a) { return double(a.get_A()); }},
    {"AltEd", &TForm1::AltEd, 0, [](Arx31X& a) { return double(a.get_SiteAltitude()); }},
    {"SpRange", &TForm1::SpRange, 500, [](Arx31X& a) { return double(a.get_SiteRange()); }},
    {"TickSpn", &TForm1::TickSpn, 500, [](Arx31X& a) { return double(a.get_Tick()); }},
};

struct TypedCase {
  // Names a row of kSpinBoxes and must match one exactly, since the search result is used without
  // a test for the end of the table.
  const char* box;
  const char* typed;
  int value;  // shown by the box, and held by the control
  std::vector<std::string> boxes;
  // Without the dump line, which the test adds where the calculation succeeds.
  QStringList log;
};

// A text a spin edit will not take is refused whole, said once, and leaves
// the box and the control at their last value; a whole number is taken, and
// the box shows what the control then holds. Alike in a comma-decimal
// locale, and whether the entry ends with Tab or Enter.
TEST_F(ProbeTest, ATypedTextIsTakenWholeOrRefusedOnceAndTheBoxShowsWhatTheControlHolds) {
  const char* const notOne = " is not one.";
  // The height box has a range of its own, and its message names it. The boxes checked with
  // plain() below give just their label.
  auto height = [&](const char* t) { return "Enter a whole number from -1 to 300 in Height (m); " + std::string(t) + notOne; };
  auto plain = [&](const char* name, const char* t) {
    return "Enter a whole number in " + std::string(name) + "; " + std::string(t) + notOne;
  };
  // A refused text leaves the log empty and the value at its start. A taken one logs its put, and
  // the value is what the control made of it: 600 in the range box comes back as 500. The eleven
  // nines are all digits but do not fit the box's integer, so they are refused like "1e3".
  const TypedCase cases[] = {
      {"HEd", "12,5", 10, {height("12,5")}, {}},
      {"HEd", "1e3", 10, {height("1e3")}, {}},
      {"HEd", "-5", 10, {height("-5")}, {}},  // below the box's range
      {"HEd", "2.5e2", 10, {height("2.5e2")}, {}},
      {"HEd", "", 10, {"Enter a whole number from -1 to 300 in Height (m)."}, {}},
      {"HEd", "125", 125, {}, {"Arx31X1.H:=Hed.value;", "Arx31X1.calculate;"}},
      {"aEd", "12,5", 5, {plain("Diag (m)", "12,5")}, {}},
      {"aEd", "1e3", 5, {plain("Diag (m)", "1e3")}, {}},
      // Taken; the engine's calculation then refuses it.
      {"aEd", "-5", -5, {"ArxCalculate: Diagonal dimension zero or negative", "Calculate: Failed"},
       {"Arx31X1.a:=aed.value;", "Arx31X1.calculate;"}},
      {"AltEd", "12,5", 0, {plain("Site altitude (m)", "12,5")}, {}},
      {"AltEd", "1e3", 0, {plain("Site altitude (m)", "1e3")}, {}},
      // Taken by the box; the control refuses an altitude below 0 and keeps
      // its own, and the message names the box.
      {"AltEd", "-5", 0, {"Enter a whole number from 0 to 99999.9 m in Site altitude (m); -5 is not one."},
       {"Arx31X1.sitealtitude:=alted.value;"}},
      {"AltEd", "", 0, {"Enter a whole number in Site altitude (m)."}, {}},
      {"SpRange", "12,5", 500, {plain("Range", "12,5")}, {}},
      {"SpRange", "1e3", 500, {plain("Range", "1e3")}, {}},
      {"SpRange", "-5", 0, {}, {"Arx31X1.siterange:=sprange.value;"}},  // the control holds it to 0
      {"SpRange", "600", 500, {}, {"Arx31X1.siterange:=sprange.value;"}},  // and to 500
      {"TickSpn", "12,5", 500, {plain("Tick", "12,5")}, {}},
      {"TickSpn", "1e3", 500, {plain("Tick", "1e3")}, {}},
      {"TickSpn", "-5", -5, {}, {}},  // the tick is not logged
      {"TickSpn", "99999999999", 500,
       {"Enter a whole number in Tick; 99999999999 is not one."}, {}},
  };
  // Kept so that the default locale can be put back at the end, since it holds for the whole
  // process and so for the tests that follow.
  const QLocale saved;
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale << " is missing (tools/install_packages.sh makes it)";
    // The C library's locale and Qt's are separate settings, and both have to change before the
    // windows are made again.
    QLocale::setDefault(QLocale(QString::fromLatin1(locale)));  // the locale Qt takes from LANG
    Reopen();
    form1->DefaultBtn->click();  // a site to calculate
    // Both keys run through all the cases on the same windows, so the state left by one entry has
    // to be undone before the next.
    for (const Qt::Key finish : {Qt::Key_Tab, Qt::Key_Return}) {
      for (const TypedCase& c : cases) {
        const SpinBox& spin = *std::find_if(std::begin(kSpinBoxes), std::end(kSpinBoxes),
                                            [&](const SpinBox& b) { return std::string(b.name) == c.box; });
        QSpinBox* box = form1.get()->*spin.box;
        SCOPED_TRACE(std::string(locale) + " " + c.box + " \"" + c.typed + "\" " + (finish == Qt::Key_Tab ? "Tab" : "Enter"));
        for (const SpinBox& b : kSpinBoxes) {
          (form1.get()->*b.box)->setValue(b.start);
          // setValue sends no signal when the box already shows that value. The control is
          // therefore checked too, so that a case cannot start from a box and a control that
          // disagree.
          ASSERT_EQ(b.held(Control()), b.start) << b.name;
        }
        // Bringing the boxes back runs their handlers, which log and may calculate. All that is
        // cleared before the typing starts.
        ClearLogAndBoxes();

        box->setFocus(Qt::TabFocusReason);
        // Select all and Backspace leave the box empty. A case with an empty text then types
        // nothing and ends the entry on an empty box.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, c.typed);
        QTest::keyClick(box, finish);
        // Enter finishes the entry but keeps the focus, so it is moved on by hand. The boxes are
        // compared after that, and a second message on leaving would show up as a surplus.
        if (finish == Qt::Key_Return) {
          EXPECT_TRUE(box->hasFocus());
          QTest::keyClick(box, Qt::Key_Tab);  // leaving after Enter says nothing more
        }
        EXPECT_FALSE(box->hasFocus());
        // The text is compared as well as the value, since a box can still show the refused text
        // while its value is already back.
        EXPECT_EQ(box->text(), QString::number(c.value));
        EXPECT_EQ(box->value(), c.value);
        EXPECT_EQ(spin.held(Control()), c.value);
        EXPECT_EQ(Boxes(), c.boxes);
        for (const auto& shown : ui.shown) {
          // The boxes that ask for a whole number carry an exclamation sign and an OK button. The
          // engine's own messages do not start this way and are passed over.
          if (shown.prompt.starts_with("Enter ")) {
            EXPECT_EQ(shown.style, platform::OKOnly | platform::Exclamation);
          }
        }
        // The height and diagonal each calculate; the dump follows a
        // calculation that succeeds.
        QStringList log = c.log;
        // 125 in the height box gives the two listed lines and the dump. -5 in the diagonal box
        // also calculates, but the engine refuses it, so no dump is expected.
        if (log.contains("Arx31X1.calculate;") && c.value >= 0) log << kDump;
        EXPECT_EQ(Log(), log);
      }
    }
    if (std::string(locale) == "C") testenv::Grab(form1.get(), "probe_typed_entries");
  }
  QLocale::setDefault(saved);
  std::setlocale(LC_ALL, "C");
}

TEST_F(ProbeTest, ErrorModeStepsFromTwoToNoughtToOneToTwo) {
  ClearLogAndBoxes();
  // The window starts in mode 2, so the first click wraps round to 0. The caption and the
  // control's own mode are compared after each step.
  for (int expected : {0, 1, 2}) {
    form1->ErrorMode->click();
    EXPECT_EQ(form1->ErrorMode->text(), "ErrorMode=" + QString::number(expected));
    EXPECT_EQ(Control().get_Errormode(), expected);
  }
  EXPECT_EQ(Log(), QStringList(3, "Arx31X1.ErrorMode:=(errmode);"));
  // A value the window did not set goes up by one.
  form1->errmode = 7;
  form1->ErrorMode->click();
  EXPECT_EQ(form1->ErrorMode->text(), "ErrorMode=8");
}

TEST_F(ProbeTest, SwitchedOffTheLogIsHiddenAndWritesNothingUntilSwitchedOn) {
  // Puts something in the log first. Otherwise the later comparisons could not tell an untouched
  // log from one that had been emptied.
  form1->CalcBut->click();
  const QStringList before = Log();
  ASSERT_FALSE(before.isEmpty());
  // The click goes to the control's own button, and the window follows it by hiding the log and
  // clearing CallsOn.
  QTest::mouseClick(ControlButton(), Qt::LeftButton);
  EXPECT_FALSE(form1->CallsOn);
  EXPECT_FALSE(form2->isVisible());
  EXPECT_EQ(ControlButton()->text(), "Arx31X1 calls OFF");
  // These three buttons log their statements while the calls are on, so an unchanged log shows
  // that the switch holds them back.
  form1->DefaultBtn->click();
  form1->ReportBtn->click();
  form1->ErrorMode->click();
  EXPECT_EQ(Log(), before);
  QTest::mouseClick(ControlButton(), Qt::LeftButton);
  EXPECT_TRUE(form1->CallsOn);
  EXPECT_TRUE(form2->isVisible());
  EXPECT_EQ(ControlButton()->text(), "Arx31X1 calls ON");
  // Switching on again brings back the old lines and does not catch up on the calls made in
  // between.
  EXPECT_EQ(Log(), before);
  form2->Button1->click();
  EXPECT_TRUE(Log().isEmpty());
}

TEST_F(ProbeTest, RTFFileSaysWhereTheReportWentOrThatItWasNotWritten) {
  struct Case {
    const char* folder;
    bool blocked;  // Test.RTF is a folder there, so the file cannot be written
  };
  for (const Case c : {Case{"rtf", false}, Case{"rtfblocked", true}}) {
    const std::filesystem::path folder = testenv::TempDir() + "/" + c.folder;
    std::filesystem::remove_all(folder);
    // For the blocked case a folder named Test.RTF is made where the report should go, which makes
    // the write fail whatever rights the user has.
    std::filesystem::create_directories(c.blocked ? folder / "Test.RTF" : folder);
    // Takes out a doubled separator, which appears when the temporary folder's name ends in one,
    // so that the path can be compared with the one in the message.
    const std::string path = (folder / "Test.RTF").lexically_normal().string();
    const std::filesystem::path before = std::filesystem::current_path();
    // The report is named without a folder and goes to the current one. That setting holds for the
    // whole process, so it is put back right after the click, ahead of the assertions.
    std::filesystem::current_path(folder);
    form1->DefaultBtn->click();
    form1->StdChk->setChecked(true);
    form1->QAChk->setChecked(true);
    ClearLogAndBoxes();
    QTest::mouseClick(form1->RTFfilebut, Qt::LeftButton);
    std::filesystem::current_path(before);
    EXPECT_EQ(Control().get_RTFMethods(), 17);
    // The report calculates first, and the dump runs inside the call.
    EXPECT_EQ(Log(), QStringList({"Arx31X1.RTFFile('Test');", kDump}));
    ASSERT_FALSE(ui.shown.empty());
    // The failed write may show other boxes before this one, so the last is compared. When the
    // write succeeds, the list must hold the one message and nothing else.
    if (c.blocked) {
      EXPECT_EQ(ui.shown.back().prompt, "RTF Report not written to " + path);
    } else {
      EXPECT_TRUE(std::filesystem::is_regular_file(path));
      EXPECT_EQ(Boxes(), std::vector<std::string>{"RTF Report written to " + path});
    }
  }
}

TEST_F(ProbeTest, AnErrorCarriesTheCodeOfItsOwnCallNotAnEarlierOne) {
  // A report written after a calculation fails to be saved: its message
  // carries the calculation's last stage.
  const std::filesystem::path folder = testenv::TempDir() + "/rtfstale";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "Test.RTF");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  BuildLondon();
  form1->RTFfilebut->click();
  std::filesystem::current_path(before);
  // Then a site build that fails for its own reason: a tick out of range.
  ui.shown.clear();
  // BuildLondon left the tick at 0, so this is the change that makes the next build fail. The box
  // itself accepts the value.
  form1->TickSpn->setValue(-1);
  form1->VORodu->click();
  std::vector<std::string> builds;
  // The raw prompts are read here because Boxes() would cut off the very code under test.
  for (const auto& box : ui.shown)
    if (box.prompt.starts_with("GBSite")) builds.push_back(box.prompt);
  // Without this the loop below would pass on an empty list.
  ASSERT_FALSE(builds.empty());
  for (const std::string& text : builds) EXPECT_TRUE(text.ends_with(" (0)")) << text;
}

TEST_F(ProbeTest, TheLogWindowOpensBesideTheMainWindow) {
  // Where it goes: beside the main window when the screen has room.
  struct Place {
    QRect main;
    QSize log;
    QRect screen;
    QPoint expected;
  };
  const QRect screen(0, 0, 1920, 1080);
  // In the first row 558 + 803 = 1361, and 1361 + 460 = 1821 fits in 1920, so the log goes right.
  // In the second 1703 + 460 is too wide, and it goes left to 900 - 460 = 440. In the third the
  // top is held at 1080 - 640 = 440. In the last neither side fits, so x is 1366 - 460 = 906.
  const Place places[] = {
      {QRect(558, 200, 803, 680), QSize(460, 640), screen, QPoint(1361, 200)},  // right of it
      {QRect(900, 200, 803, 680), QSize(460, 640), screen, QPoint(440, 200)},   // no room right: left
      {QRect(100, 600, 803, 680), QSize(460, 640), screen, QPoint(903, 440)},   // kept on the screen
      // No room either side: against the right edge, raised over it.
      {QRect(281, 50, 803, 680), QSize(460, 640), QRect(0, 0, 1366, 768), QPoint(906, 50)},
  };
  for (const Place& p : places) EXPECT_EQ(LogWindowPlace(p.main, p.log, p.screen), p.expected) << p.main.x();

  // The shown window: placed so, and shown.
  ASSERT_TRUE(form2->isVisible());
  // Lets pending window events arrive first, so that the frame sizes read below are the settled
  // ones.
  QApplication::processEvents();
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(form2->frameGeometry().topLeft(),
            LogWindowPlace(form1->frameGeometry(), form2->frameGeometry().size(), available));
  testenv::Grab(form2.get(), "probe_log");
}

// The control's error list (mode 1) shown by a refusal in the modal Quick
// Report: Hide and Clear work while the report is open, the list leaves
// the report's boxes and OK clear and the keys with the report, and it
// stays usable after the report has closed.
TEST_F(ProbeTest, TheErrorListOverTheQuickReportIsUsableAndLeavesItsControlsClear) {
  BuildLondon();
  while (form1->errmode != 1) form1->ErrorMode->click();
  // A QPointer turns null when its widget is deleted. After the report has closed, that tells
  // whether the list went with it.
  QPointer<QWidget> list;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == "MapLibErrF") list = top;
  ASSERT_TRUE(list);
  auto* memo = list->findChild<QPlainTextEdit*>("Memo1");
  QWidget* hide = list->findChild<QWidget*>("Hide1");
  QWidget* clear = list->findChild<QWidget*>("Clear1");
  ASSERT_TRUE(memo && hide && clear);
  // The list starts hidden and empty, so its showing again and its text must come from the refusal
  // in the report.
  list->hide();
  memo->clear();
  ClearLogAndBoxes();
  // Gives a widget's rectangle in screen coordinates, as the list and the report are separate
  // windows and their positions can be compared in no other way.
  auto global = [](QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
  bool reached = false;
  // Set up before the click that opens the report, because that click does not return until the
  // report closes. A fatal assertion in here leaves just this function; reached then stays false
  // and fails the test outside.
  OnModal([&](QWidget* report) {
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->objectName(), "QuickRep2F");
    auto* hed = report->findChild<QSpinBox*>("Hed");
    auto* aed = report->findChild<QSpinBox*>("aed");
    QWidget* ok = report->findChild<QWidget*>("OKBtn");
    ASSERT_TRUE(hed && aed && ok);
    // Types a height over the old one and ends the entry with Enter. The negative heights used are
    // refused by the engine, which sends the message to the list.
    auto refuse = [&](const char* height) {
      hed->setFocus();
      hed->selectAll();
      QTest::keyClicks(hed, height);
      QTest::keyClick(hed, Qt::Key_Return);
    };
    refuse("-7");
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(memo->toPlainText(), "ArxCalculate: Height negative (31)");
    // These are the places the user needs next. The list may lie over other parts of the report
    // but not over these three.
    for (QWidget* control : std::initializer_list<QWidget*>{hed, aed, ok})
      EXPECT_FALSE(list->frameGeometry().intersects(global(control))) << control->objectName().toStdString();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(list->frameGeometry()));
    EXPECT_EQ(QApplication::activeWindow(), report);  // the keys stay with the report
    // Asks which widget is on top at the middle of OK, which also catches a window lying over it
    // other than the list.
    EXPECT_EQ(QApplication::widgetAt(global(ok).center()), ok);
    DesktopClick(hide);
    EXPECT_FALSE(list->isVisible());
    // After Hide, a new refusal has to bring the list back. Clear is then tried with a text in the
    // memo to remove.
    refuse("-8");
    ASSERT_TRUE(list->isVisible());
    DesktopClick(clear);
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    // A diagonal typed goes to its own box, and OK is reached by a click.
    aed->setFocus();
    aed->selectAll();
    QTest::keyClicks(aed, "12");
    EXPECT_EQ(aed->text(), "12");
    // The refused -8 is gone and the box is back at 10, and the digits typed into the diagonal did
    // not land here.
    EXPECT_EQ(hed->value(), 10);
    DesktopClick(ok);
    reached = !report->isVisible();
  });
  QTest::mouseClick(form1->QRBut, Qt::LeftButton);
  EXPECT_TRUE(reached);
  ASSERT_TRUE(list);  // not ended with the report
  // Clear had emptied the list but not hidden it, so it should still stand after the report has
  // gone.
  EXPECT_TRUE(list->isVisible());
  // The list on its own again: the next message shows in it and Hide works.
  DesktopClick(hide);
  EXPECT_FALSE(list->isVisible());
  Control().showerror("after the report");
  ASSERT_TRUE(list->isVisible());
  // Compared by its start, as further text may follow the message in the memo.
  EXPECT_TRUE(memo->toPlainText().startsWith("after the report")) << memo->toPlainText().toStdString();
  DesktopClick(hide);
  EXPECT_FALSE(list->isVisible());
  // From mode 1 one click leads to 2, the mode the window started in.
  form1->ErrorMode->click();  // back to the boxes
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(ProbeTest, BothWindowsReachScreenReadersAsNamedWindows) {
  for (QWidget* w : std::initializer_list<QWidget*>{form1.get(), form2.get()}) {
    // The interface belongs to Qt's accessibility cache and must not be deleted here.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Window) << w->objectName().toStdString();
    EXPECT_EQ(a->text(QAccessible::Name), w->windowTitle());
  }
}

TEST_F(ProbeTest, EnterOnAFocusedButtonPressesIt) {
  ClearLogAndBoxes();
  // Return and the keypad's Enter are two different keys in Qt, and the second comes with the
  // keypad modifier. Each must press the button once, seen by the change of its caption.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    const QString before = form1->ErrorMode->text();
    form1->ErrorMode->setFocus();
    QTest::keyClick(form1->ErrorMode, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_NE(form1->ErrorMode->text(), before);
  }
  // Gives the CLEAR button something to remove, so that an empty memo proves the press.
  form2->Memo1->setPlainText("line");
  form2->Button1->setFocus();
  QTest::keyClick(form2->Button1, Qt::Key_Return);
  EXPECT_TRUE(form2->Memo1->toPlainText().isEmpty());
  // A check box is no button to press.
  form1->StdChk->setFocus();
  QTest::keyClick(form1->StdChk, Qt::Key_Return);
  EXPECT_FALSE(form1->StdChk->isChecked());
}

TEST_F(ProbeTest, TheRedAltitudeBoxStaysReadable) {
  form1->SelectUK->click();  // the altitude needs checking: red
  const QPalette p = form1->AltEd->palette();
  const QColor base = p.color(QPalette::Base);
  EXPECT_EQ(base, CheckAltitudeColour());
  EXPECT_EQ(base.hue(), 0);  // red
  // A lower bound on the saturation keeps the box from becoming so pale that it no longer reads as
  // a warning.
  EXPECT_GE(base.hsvSaturation(), 100);
  // WCAG contrast of text on box at least 7, for the small font.
  auto luminance = [](QColor c) {
    // Turns an sRGB channel from 0 to 1 into linear light: a straight line near black and a power
    // curve above it. The weights below then add the three channels up to the luminance.
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
  };
  const double text = luminance(p.color(QPalette::Text)), box = luminance(base);
  // The lighter of the two goes on top, so the check holds for dark text on a light box and the
  // reverse. With black text the box needs a luminance of at least 0.30, as (0.30 + 0.05) / 0.05 =
  // 7. Pure red, at 0.2126, would give about 5.3 and fail.
  EXPECT_GE((std::max(text, box) + 0.05) / (std::min(text, box) + 0.05), 7.0);
  testenv::Grab(form1.get(), "probe_red_altitude");
}

// ---------------------------------------------------------------- the value dump

const char* const kSpeedLabels[] = {" Eff. height He :", "BS Directional  :", "Design Guide Ve :", "   BS 1s Gust V :",
                                    "BS-DG 1s Gust V :", "   BS Ca factor :", "   EN 1s Gust V :", "    EN Cs zone : ",
                                    "EN-DG 1s Gust V :", "      BS Mean V :", "   BS-DG Mean V :", "      EN Mean V :",
                                    "   EN-DG Mean V :", "    BS Turb.rms :", " BS-DG Turb.rms :", "    EN Turb.rms :",
                                    " EN-DG Turb.rms :"};
// With the units in pascals there is no Ca line, which makes 16 labels against 17 for speeds. The
// EN rows keep their V labels. Each entry is 17 characters long, and the tests compare exactly
// that many.
const char* const kPressureLabels[] = {" Eff. height He :", " Directional qs :", " Design Guide q :", "BS 1 sec Gust q :",
                                       "DG 1 sec Gust q :", "   EN 1s Gust V :", "    EN Cs zone : ", "EN-DG 1s Gust V :",
                                       "      BS Mean q :", "      DG Mean q :", "      EN Mean V :", "   EN-DG Mean V :",
                                       " BS Turbulent q :", " DG Turbulent q :", "    EN Turb.rms :", " EN-DG Turb.rms :"};

// Builds the line the dump should hold from twelve separate calls of one member. If the dump read
// another member for that row, the figures would differ even though the label matched.
std::string LineOf(Arx31X& a, const char* label, float (Arx31X::*member)(int)) {
  std::vector<float> v;
  for (int i = 0; i < 12; ++i) v.push_back((a.*member)(i));
  return windengine::SectorLine(label, v, true);
}

// The Lake District built, London's reference typed and its build ended
// incomplete, cancelled in its roughness analysis or failed: the control
// keeps the site it had under its own reference, and it calculates as that
// site.
TEST_F(ProbeTest, AnIncompleteBuildKeepsTheSiteItHad) {
  // Sets London's reference and the automatic mode. The reference is then replaced, so that the
  // site built first differs from the one the cases try.
  Unattended();
  form1->NGREd->setText("NY342151");
  QTest::mouseClick(form1->VORodu, Qt::LeftButton);
  Arx31X& a = Control();
  ASSERT_EQ(a.get_GoodSite(), -1);
  ASSERT_EQ(a.get_SiteID(), "NY342151");
  // Kept as read and later compared for exact equality: the old site has to survive untouched, not
  // just nearly so.
  const float altitude = a.get_SiteAltitude(), speed = a.get_BSBaseV();
  // The national category map the roughness analysis reads, unreadable.
  std::string data = a.datapath();
  if (!data.empty() && data.back() != '/') data += '/';
  const std::string national = data + "UK10CAT.ZEF";
  struct Case {
    const char* what;
    const char* typed;
    bool attended;  // the build's windows shown, the roughness analysis cancelled
    bool spoilMap;
    // The end of the list of boxes. What the build shows before that is not compared here, apart
    // from the fetch message of the spoiled map.
    std::vector<std::string> lastBoxes;
  };
  const Case cases[] = {
      {"cancelled", "TQ301802", true, false, {}},
      {"roughness analysis failed", "TQ301802", false, true, {"GBSite: Failed", "VORodu BAD"}},
      {"reference unknown", "UNKNOWN", false, false, {"GBSite: Failed", "VORodu BAD"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form1->NGREd->setText(c.typed);
    if (c.spoilMap) {
      // The data folder holds links to the sample data. The link is removed before the new file is
      // written, as writing through it would change the sample itself.
      std::filesystem::remove(national);
      std::ofstream(national) << "no national map\n";
    }
    bool cancelled = false;
    if (c.attended) {
      // Unattended had switched AutoSite on, so this click switches it off and the build shows its
      // windows. The click at the end of the loop switches it on again for the next case.
      QTest::mouseClick(form1->AutoSiteBut, Qt::LeftButton);
      ASSERT_EQ(a.get_AutoSite(), 0);
      // The first window is sent on with its button, and the second is cancelled. Returning false
      // keeps the driver waiting for the next window or for a button that is not usable yet; true
      // ends its work.
      DriveModals([&](QWidget* modal) {
        if (auto* go = modal->objectName() == "TopogF" ? Usable<QAbstractButton>(modal, "Button1") : nullptr) {
          QTest::mouseClick(go, Qt::LeftButton);
        } else if (auto* stop = modal->objectName() == "CategF" ? Usable<QAbstractButton>(modal, "Cancel") : nullptr) {
          cancelled = true;
          QTest::mouseClick(stop, Qt::LeftButton);
          return true;
        }
        return false;
      });
    }
    ClearLogAndBoxes();
    QTest::mouseClick(form1->VORodu, Qt::LeftButton);
    // Shows that the roughness window really came up and was cancelled. Otherwise the attended
    // case could pass without having tested anything.
    EXPECT_EQ(cancelled, c.attended);
    const std::vector<std::string> boxes = Boxes();
    // Fatal, because the next line counts back from the end of the list and must not pass its
    // beginning.
    ASSERT_GE(boxes.size(), c.lastBoxes.size());
    EXPECT_EQ(std::vector<std::string>(boxes.end() - std::ptrdiff_t(c.lastBoxes.size()), boxes.end()), c.lastBoxes);
    if (c.spoilMap) {
      EXPECT_NE(std::find(boxes.begin(), boxes.end(), "getGBfetches : Failed to fill fetch record"), boxes.end());
      std::filesystem::remove(national);
      // Restores the link, since later cases and tests read the same folder. The spoiled file is
      // removed first to make room for it.
      testenv::LinkSampleEngineData(data);
    }
    EXPECT_EQ(a.get_SiteID(), "NY342151");
    EXPECT_EQ(a.get_Title(), "Aerix3 site data for NY342151");
    EXPECT_EQ(a.get_GoodSite(), -1);
    EXPECT_EQ(a.get_SiteAltitude(), altitude);
    EXPECT_EQ(a.get_BSBaseV(), speed);
    // Leaves the failed build's boxes out of account. The calculation that follows must run
    // without a message and give the first site's name and title.
    ui.shown.clear();
    QTest::mouseClick(form1->CalcBut, Qt::LeftButton);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(Values().value(0), "NY342151");
    EXPECT_EQ(Values().value(1), "Aerix3 site data for NY342151");
    if (c.attended) QTest::mouseClick(form1->AutoSiteBut, Qt::LeftButton);
  }
}

// The window has no menu bar; its Show Panel opens the control's panel,
// whose menus open by Alt+letter, tapped or held 1.5 s, and run nothing:
// London stays the site.
TEST_F(ProbeTest, ThePanelsMenusOpenByAnAltLetterAndRunNothing) {
  ASSERT_EQ(form1->findChild<QMenuBar*>(), nullptr);
  BuildLondon();
  bool shown = false;
  // Counts the windows opened by menu items. It stays at 0 if opening a menu runs nothing.
  int opened = 0;
  // A window an item opens is closed by a driver of its own: the panel's
  // is busy meanwhile.
  testenv::ModalDriver close(
      testenv::CloseAndCount(opened, [](QWidget* up) { return up->objectName() == "Panel2F"; }));
  testenv::ModalDriver driver([&](QWidget* up) {
    // Other windows are left to the driver declared above.
    if (up->objectName() != "Panel2F") return false;
    shown = true;
    auto* bar = up->findChild<QMenuBar*>("Menu");
    auto* status = up->findChild<QLabel*>("StatusPanel");
    EXPECT_TRUE(bar && status);
    if (!bar || !status) return true;
    const QString site = status->text();
    // Records the items of the menu bar that are run while this object lives. Together with the
    // count of opened windows and the status text, it gives three independent signs that an item
    // has run.
    testenv::ItemsRun run(bar);
    const auto menus = testenv::MenusByLetter(bar);
    EXPECT_EQ(testenv::Letters(menus), "FDO");
    for (const testenv::AltGesture& gesture : testenv::kAltGestures) {
      for (const testenv::BarMenu& menu : menus) {
        SCOPED_TRACE(QKeySequence(menu.letter | Qt::AltModifier).toString().toStdString() + " " + gesture.Name());
        testenv::OpenByAlt(up, menu, gesture);
        EXPECT_EQ(run.items, QStringList());
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(status->text(), site);
        // Both records are emptied after each menu, so that a fault is reported for the menu that
        // caused it and not again for the ones after.
        run.items.clear();
        opened = 0;
      }
    }
    // Closes the panel, so that the click that opened it can return and the test can go on.
    static_cast<QDialog*>(up)->done(1);
    return true;
  });
  DesktopClick(form1->PanelBtn);
  EXPECT_TRUE(shown);
  EXPECT_EQ(Control().get_SiteID(), "TQ301802");
  EXPECT_EQ(Control().get_GoodSite(), -1);
}

TEST_F(ProbeTest, ShowValuesDumpsSpeeds) {
  BuildLondon();
  // The Design Guide is switched on after the build and takes effect with the calculation on the
  // next line.
  form1->DGModebut->click();
  form1->CalcBut->click();
  const QStringList v = Values();
  // Ten lines of heading and 17 sector lines. The check is fatal because the lines are read by
  // index from here on.
  ASSERT_EQ(v.size(), 10 + 17);
  EXPECT_EQ(v[0], "TQ301802");
  EXPECT_EQ(v[1], "Aerix3 site data for TQ301802");
  EXPECT_EQ(v[2], "Options : UK Direction factors, No obstructions, Internal topography  (Range = 500 m), Whole year.");
  EXPECT_EQ(v[3].toStdString(), "Basic wind speeds: BS.Vb = " + windengine::FormatFixed(Control().get_BSBaseV(), 6, 1) +
                                    "m/s,  EN.Vb = " + windengine::FormatFixed(Control().get_ENBaseV(), 6, 1) + "m/s");
  EXPECT_EQ(v[4].toStdString(), Control().BSStdSite());
  EXPECT_EQ(v[5], "Height above ground = 10.0m, Diagonal dimension = 5.0m");
  EXPECT_EQ(v[6].toStdString(), "Worst case BS Standard Ve = " + windengine::FormatFixed(Control().BSStdVal(), 6, 1) + "m/s");
  const std::string ca = windengine::FormatFixed(Control().BSStdCa(), 6, 3);
  EXPECT_EQ(v[7].toStdString(), "Worst case BS Standard Ca = " + ca);
  EXPECT_EQ(v[8].toStdString(), "BS Size effect factor = " + ca);
  EXPECT_EQ(v[9], kHeader);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(v[10 + i].left(17), kSpeedLabels[i]) << i;
  // Each line reads its own member.
  Arx31X& a = Control();
  // Sector line i stands at 10 + i, so this is label 1. The label is given at its full 17
  // characters and SectorLine cuts it to 15 before adding " :", which yields the "BS Directional
  // :" of the table.
  EXPECT_EQ(v[11].toStdString(), LineOf(a, "BS Directional Ve", &Arx31X::BSDirVal));
  EXPECT_EQ(v[12].toStdString(), LineOf(a, "Design Guide Ve", &Arx31X::BSDGVal));
  EXPECT_EQ(v[14].toStdString(), LineOf(a, "BS-DG 1s Gust V", &Arx31X::BSDGGust));
  EXPECT_EQ(v[15].toStdString(), LineOf(a, "BS Ca factor", &Arx31X::BSHybCa));
  EXPECT_EQ(v[16].toStdString(), LineOf(a, "EN 1s Gust V", &Arx31X::ENGust));
  EXPECT_EQ(v[18].toStdString(), LineOf(a, "EN-DG 1s Gust V", &Arx31X::ENDGGust));
  EXPECT_EQ(v[24].toStdString(), LineOf(a, "BS-DG Turb.rms", &Arx31X::BSDGTurb));
  EXPECT_EQ(v[26].toStdString(), LineOf(a, "EN-DG Turb.rms", &Arx31X::ENDGTurb));
  // If the mode had not taken effect, the Design Guide lines could hold zeros on both sides of the
  // comparison and still agree.
  EXPECT_NE(Field(v[12], 0), " 0.000");  // the Design Guide was on
  // The zone line holds letters, not numbers, and so is put together by hand: three spaces, the
  // zone and two spaces. With a zone of one character that makes six, the width of a number field,
  // and the size check below confirms it.
  QString zone = "    EN Cs zone : ";
  for (int i = 0; i < 12; ++i) zone += "   " + QString::fromStdString(a.CsZone(i)) + "  ";
  EXPECT_EQ(v[17], zone);
  EXPECT_EQ(v[17].size(), v[16].size());
  testenv::Grab(form1.get(), "probe_form1_speeds");
  testenv::Grab(form2.get(), "probe_form2_log");
}

TEST_F(ProbeTest, ShowValuesDumpsPressures) {
  BuildLondon();
  form1->Unitsbtn->click();
  form1->CalcBut->click();
  const QStringList v = Values();
  // Two lines fewer in the heading than for speeds, as the Ca and size effect lines are missing.
  // The direction header therefore stands at 7 and sector line i at 8 + i.
  ASSERT_EQ(v.size(), 8 + 16);
  EXPECT_EQ(v[6].toStdString(), "Worst case Standard qs = " + windengine::FormatFixed(Control().BSStdVal(), 6, 1) + "Pa");
  EXPECT_EQ(v[7], kHeader);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(v[8 + i].left(17), kPressureLabels[i]) << i;
  Arx31X& a = Control();
  EXPECT_EQ(v[11].toStdString(), LineOf(a, "BS 1 sec Gust q", &Arx31X::BSGust));
  EXPECT_EQ(v[16].toStdString(), LineOf(a, "BS Mean q", &Arx31X::BSMean));
  EXPECT_EQ(v[20].toStdString(), LineOf(a, "BS Turbulent q", &Arx31X::BSTurb));
  // A plain check of magnitude: a gust in m/s would stay below this, so the values must really
  // have changed their unit and not just their label.
  EXPECT_GT(a.BSGust(0), 100.0f);  // pascals
}

// The options line names the range the site was built with: a range typed
// for the next build changes it only once the site is built again.
TEST_F(ProbeTest, OptionsLineNamesTheRangeTheSiteWasBuiltWith) {
  BuildLondon();
  // Asks for a new report each time and returns its options line, so that what is compared is not
  // left over from an earlier dump.
  auto options = [this] {
    QTest::mouseClick(form1->ReportBtn, Qt::LeftButton);
    return Values().value(2);
  };
  const QString built500 = "Options : UK Direction factors, No obstructions, Internal topography  (Range = 500 m), Whole year.";
  EXPECT_EQ(options(), built500);
  form1->SpRange->setFocus();
  QTest::keyClick(form1->SpRange, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(form1->SpRange, "250");
  QTest::keyClick(form1->SpRange, Qt::Key_Tab);
  // Makes sure the control did take the new range. The unchanged line below then comes from the
  // report and not from an entry that was lost.
  ASSERT_EQ(Control().get_SiteRange(), 250);
  EXPECT_EQ(options(), built500);
  QTest::mouseClick(form1->VORodu, Qt::LeftButton);
  ASSERT_EQ(Control().get_GoodSite(), -1);
  EXPECT_EQ(Control().get_TopographyRange(), 250);
  EXPECT_EQ(options(),
            "Options : UK Direction factors, No obstructions, Internal topography  (Range = 250 m), Whole year.");
}

struct OptionsCase {
  // The month counts from 0, so 3 is April and 11 is December. It appears in the text for seasons
  // 3, 4 and 5, which stand for periods of four months, two months and one month. A topography
  // mode of 7 has no text, and its part of the line is left out.
  int topog, season, month;
  bool ukSd, obstructions;
  const char* expected;
};

TEST_F(ProbeTest, ShowValuesOptionsLine) {
  const std::string shf = testenv::WriteFile("t.shf", "0\n");
  // Stops here with a clear failure if the temporary folder makes the path too long, before any
  // case is compared.
  ASSERT_LE(shf.size(), 40u);
  const OptionsCase cases[] = {
      // The default site's topography came from no analysis.
      {0, 0, 0, true, false, "Options : UK Direction factors, No obstructions, Internal topography  (Range not known), "
                             "Whole year."},
      {2, 1, 0, false, true, "Options : Unity Direction factors, Obstructions set, No topography, Winter."},
      {1, 2, 0, true, false, "Options : UK Direction factors, No obstructions, Topography in t.shf, Summer."},
      {2, 3, 3, true, false, "Options : UK Direction factors, No obstructions, No topography, 4 months starting April."},
      {2, 4, 11, true, false,
       "Options : UK Direction factors, No obstructions, No topography, 2 months starting December."},
      {2, 5, 0, true, false, "Options : UK Direction factors, No obstructions, No topography, 1 month starting January."},
      {7, 0, 0, true, false, "Options : UK Direction factors, No obstructions, Whole year."},
  };
  Arx31X& a = Control();
  a.put_ShFile(shf);
  // Each case sets all five options, so none inherits a value from the one before. In the third
  // case the line names the file without its folder.
  for (const OptionsCase& c : cases) {
    a.put_TopogMode(c.topog);
    a.put_StartMonth(c.month);
    a.put_Season(c.season);
    a.put_UKSd(c.ukSd ? -1 : 0);
    a.put_Obstructions(c.obstructions ? -1 : 0);
    form1->ReportBtn->click();
    EXPECT_EQ(Values().value(2), c.expected);
  }
  // Puts back what the last case left different. The month, the direction factors and the
  // obstructions already stand at their usual values after it.
  a.put_ShFile("");
  a.put_TopogMode(0);
  a.put_Season(0);
  EXPECT_TRUE(ui.shown.empty());
}

// ---------------------------------------------------------------- sector lines

TEST_F(ProbeTest, RestrictedValuesBeforeAndAfterTheSetters) {
  Arx31X& a = Control();
  // One value for each form of the number field: a whole number, two decimals, three decimals, and
  // negatives with and without decimals. The other sectors stay at 0.
  const float baseAlt[12] = {0, 1234.4f, 12.344f, 0.5f, -0.4f, -2.4f, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 12; ++i) a.setBaseAlt(i, baseAlt[i]);
  ClearLogAndBoxes();
  form1->RestrictBtn->click();
  const QStringList v = Values();
  // The memo's old line, nine lines before the change, the dividing line and the same nine after
  // it.
  ASSERT_EQ(v.size(), 1 + 9 + 1 + 9);
  EXPECT_EQ(v[0], "Memo1");  // appended to, not cleared
  const QString fields = " 0.000  1234 12.34 0.500-0.400    -2 0.000 0.000 0.000 0.000 0.000 0.000";
  EXPECT_EQ(v[1], "       Base Alt :" + fields);
  const char* const labels[] = {"       Base Alt :", "         Obs Ht :", "        Obs Sep :",
                                "       Crest Ht :", "        Crest X :", "        Upw Len :",
                                "        Dnw Len :", "         To Sea :", "        In Town :"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(v[1 + i].left(17), labels[i]);
    EXPECT_EQ(v[11 + i].left(17), labels[i]);
  }
  EXPECT_EQ(v[10], "After change");
  // The button sets sector 0 to 10.1. The other eleven fields must be as before, so the old text
  // is reused from its seventh character on.
  EXPECT_EQ(v[11], "       Base Alt : 10.10" + fields.mid(6));
  EXPECT_EQ(Field(v[12], 1), " 20.10");
  EXPECT_EQ(Field(v[13], 2), " 30.10");
  EXPECT_EQ(Field(v[14], 3), " 40.10");
  EXPECT_EQ(Field(v[15], 4), " 50.10");
  EXPECT_EQ(Field(v[16], 5), " 60.10");
  EXPECT_EQ(Field(v[17], 6), " 70.10");
  EXPECT_EQ(Field(v[18], 7), " 77.70");
  EXPECT_EQ(Field(v[18], 8), " 100.0");
  EXPECT_EQ(Field(v[19], 8), " 8.800");
  EXPECT_EQ(Log(), QStringList({"Arx31X1.setBaseAlt(0,10.1);", "Arx31X1.setObsHt(1,20.1);", "Arx31X1.setObsSep(2,30.1);",
                                "Arx31X1.setCrestHt(3,40.1);", "Arx31X1.setCrestX(4,50.1);", "Arx31X1.setUpwLen(5,60.1);",
                                "Arx31X1.setDnwLen(6,70.1);", "Arx31X1.setToSea(7,77.7);", "Arx31X1.setToSea(8,100);",
                                "Arx31X1.setInTown(8,8.8);"}));
  EXPECT_TRUE(ui.shown.empty());
}

struct FieldCase {
  float value;
  const char* field;
};

TEST(ProbeSectorLine, ValueFieldsAndLabels) {
  // The decimals shrink as the number grows, so that the field stays six wide: 12.344 gives "
  // 12.34" and 1234.4 gives "  1234". 999.96 rounds up to "1000.0" and fills the field without a
  // leading space. A value that is not finite gives an empty text and not six blanks.
  const FieldCase cases[] = {{1234.4f, "  1234"}, {12.344f, " 12.34"}, {0.5f, " 0.500"}, {-0.4f, "-0.400"},
                             {-2.4f, "    -2"},   {999.96f, "1000.0"},
                             {NAN, ""},           {INFINITY, ""}};
  for (const FieldCase& c : cases) EXPECT_EQ(windengine::FormatField(6, false, c.value, true), c.field) << c.value;
  // The label is set to the right in 15 characters and followed by " :". This one has 14 and gets
  // one space in front. With no values the line ends after the colon.
  EXPECT_EQ(windengine::SectorLine("Eff. height He", {}, true), " Eff. height He :");
  // A longer label is cut to its first 15 characters, so the fields still begin at column 17.
  EXPECT_EQ(windengine::SectorLine("A label of twenty chars", {1.0f}, true), "A label of twen : 1.000");
}

}  // namespace
