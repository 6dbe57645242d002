// The number boxes of the wind wizard and of its side dialogs, typed into as
// a user does: a decimal comma, a text with no number and a number beyond a
// single are refused with one message naming the box, the box keeps its last
// value and nothing is worked out from the text; an emptied box reads 0.
// Enter presses a focused button, as Space does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui_services.h"
#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/typed_entry.h"
#include "tests/windwizard/ui/wizard_window_util.h"
#include "windengine/control/TArx31X.h"
#include "windwizard/ui/frmWindWizard.h"
#include "windwizard/ui/winddialogs.h"

namespace {

using namespace windwizard;
using wizardtest::AccessiblePress;
using wizardtest::WindWizardWindowTest;

// Runs `check` in the C locale and again in a comma-decimal one.
template <class F>
void InBothLocales(F check) {
  const QLocale saved;
  for (const char* name : {"C", "de_DE.UTF-8"}) {
    ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << name << " is missing (tools/install_packages.sh makes it)";
    QLocale::setDefault(QLocale(QString::fromLatin1(name)));  // the locale Qt takes from LANG
    SCOPED_TRACE(name);
    check();
  }
  QLocale::setDefault(saved);
  std::setlocale(LC_ALL, "C");
}

// Gives the box the focus as Tab would, types over its text (an empty entry
// deletes it) and leaves it with Tab.
void TypeAndTab(QLineEdit* box, const QString& text) {
  box->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty())
    QTest::keyClick(box, Qt::Key_Delete);
  else
    testenv::KeyClicks(box, text);
  QTest::keyClick(box, Qt::Key_Tab);
  QApplication::processEvents();
}

// Typed the same way but not left.
void TypeOnly(QLineEdit* box, const QString& text) {
  box->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(box, text);
}

// A screen reader's press: the button is clicked a moment later, and the
// focus stays where it was.
void ReaderPress(QAbstractButton* button) {
  AccessiblePress(button);
  EXPECT_TRUE(QTest::qWaitFor([button] { return !button->isDown(); }));
}

// The entries the number rule refuses, and its message for a box: the
// message's text before and after the box's name.
struct Refused {
  const char* typed;
  const char* before;
  const char* after;
};
const Refused kRefused[] = {
    {"36,1", "Use a decimal point in ", ": 36.1, not 36,1."},
    {"abc", "Enter a number in ", "."},
    {"o.6", "Enter a number in ", "."},
    {"1e39", "The number in ", " is too large."},
};

// One number box: a good entry typed first and how the box shows it, then
// how the box reads once emptied.
struct BoxRow {
  std::string box;   // object name
  std::string name;  // its caption, which the message names
  QString good;
  QString shown;
  QString blank;
};

// What a window shows and keeps: every box's and label's text, the building
// record, and what `extra` adds.
using State = std::vector<std::string>;
using Extra = std::function<void(State&)>;
State Snapshot(QWidget& w, const Extra& extra) {
  State s;
  for (const QLineEdit* e : w.findChildren<QLineEdit*>())
    s.push_back(e->objectName().toStdString() + "=" + e->text().toStdString());
  for (const QLabel* l : w.findChildren<QLabel*>())
    s.push_back(l->objectName().toStdString() + ":" + l->text().toStdString());
  s.push_back(SerializeWindBuilding(Building()));
  if (extra) extra(s);
  return s;
}

// Types the good entry, each refused one and an empty one into every row's
// box of the shown window and leaves the box each time.
void SweepBoxes(QWidget& w, const std::vector<BoxRow>& rows, platform::ScriptedUi& ui, const Extra& extra = {}) {
  for (const BoxRow& r : rows) {
    SCOPED_TRACE(r.box);
    auto* box = w.findChild<platform::TextBox*>(QString::fromStdString(r.box));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible() && box->isEnabled());
    EXPECT_EQ(box->accessibleName().toStdString(), r.name);
    ui.Clear();
    TypeAndTab(box, r.good);
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().prompt;
    EXPECT_EQ(box->text(), r.shown);
    // Tab took the focus into the next box, which formats its own text
    // when left: back to the box first, so that only the entries differ.
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const State before = Snapshot(w, extra);
    for (const Refused& c : kRefused) {
      SCOPED_TRACE(c.typed);
      ui.Clear();
      TypeAndTab(box, c.typed);
      EXPECT_TRUE(testenv::WarnedOnce(ui, c.before + r.name + c.after));
      EXPECT_EQ(box->text(), r.shown);
      EXPECT_EQ(Snapshot(w, extra), before);
    }
    ui.Clear();
    TypeAndTab(box, "");
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().prompt;
    EXPECT_EQ(box->text(), r.blank);
  }
  ui.Clear();
}

// The drawing as text, to tell whether it was drawn again.
std::string DrawingText(const platform::Drawing& d) {
  std::string out;
  for (const platform::DrawItem& item : d.Items()) {
    out += std::to_string(int(item.kind)) + item.text;
    for (const platform::DrawPoint& p : item.points) out += " " + std::to_string(p.x) + "," + std::to_string(p.y);
    out += ";";
  }
  return out;
}

// The wizard's own state behind the boxes.
Extra WizardState(frmWindWizard& w) {
  return [&w](State& s) {
    const WindWizardSteps& st = w.Steps();
    const Step2Boxes& b = st.boxes;
    for (const std::string* t : {&b.L, &b.S, &b.Pitch, &b.H, &b.RoofHeight, &b.GableHeight, &b.DimAR, &b.DimAS,
                                 &b.DimAG, &b.Length, &b.Width, &b.Height, &st.txtFlatAlt, &st.txtDegreesToN,
                                 &st.txtCpiPos, &st.txtCpiNeg, &st.txtInternalVolume})
      s.push_back(*t);
    s.push_back(std::to_string(b.roofHeightDerived) + std::to_string(b.gableHeightDerived) +
                std::to_string(st.cpiNegTyped));
    s.push_back(DrawingText(w.VSDraw1->Draw()));
  };
}

const std::vector<BoxRow> kStep2Rows = {
    {"txtL", "Length (m)", "40.25", "40.250", "0.000"},
    {"txtS", "Span (m)", "20.5", "20.500", "0.000"},
    {"txtPitch", "Pitch (deg.)", "12.5", "12.5", "0.0"},
    {"txtH", "Height to eaves (m)", "10.5", "10.500", "0.000"},
    {"txtRoofHeight", "Apex height (m)", "12.75", "12.750", "0.000"},
    {"txtGableHeight", "Gable height (m)", "12.25", "12.250", "0.000"},
    {"txtDimAR", "Dim a roof (m)", "36.1", "36.100", "0.000"},
    {"txtDimAS", "Dim a side (m)", "40.5", "40.500", "0.000"},
    {"txtDimAG", "Dim a gable (m)", "20.75", "20.750", "0.000"},
};
const std::vector<BoxRow> kStep3Rows = {
    {"txtDegreesToN", "Degrees to North", "30", "30", "0"},
    {"txtCpiPos", "Cpi +ve", "0.25", "0.25", "0.00"},
    {"txtCpiNeg", "Cpi -ve", "0.3", "-0.30", "0.00"},
    {"txtInternalVolume", "Internal volume (m3)", "4800", "4800.000", "0.000"},
};

// Every number box of the wizard's steps, the flat roof's eaves value under
// two of its styles included, in both locales.
TEST_F(WindWizardWindowTest, EveryNumberBoxReadsOnlyWhatTheNumberRuleLetsThrough) {
  InBothLocales([&] {
    windengine::TArx31X control;
    control.put_Errormode(1);
    frmWindWizard w(folder + "J1.pxj", nullptr, &control, std::string(PURLEX_SOURCE_DIR) + "/data/");
    ASSERT_TRUE(ShowActive(w));
    ASSERT_NO_FATAL_FAILURE(ToStep2WithDimensions(w));
    SweepBoxes(w, kStep2Rows, ui, WizardState(w));

    TypeDimensions(w);
    w.sscmdNav[1]->click();
    ASSERT_EQ(w.Steps().CurrentStep, 3) << (ui.shown.empty() ? "" : ui.shown.back().prompt);
    QTest::mouseClick(w.optCpi[4], Qt::LeftButton);  // manual entry
    SweepBoxes(w, kStep3Rows, ui, WizardState(w));

    // A flat roof's eaves value.
    w.sscmdNav[0]->click();
    w.sscmdNav[0]->click();
    w.SSRibbon1[5]->click();
    w.sscmdNav[1]->click();
    ASSERT_EQ(w.Steps().CurrentStep, 2) << (ui.shown.empty() ? "" : ui.shown.back().prompt);
    QTest::mouseClick(w.optFlatRoofStyle[1], Qt::LeftButton);
    SweepBoxes(w, {{"txtFlatAlt", "Mansard angle (deg.)", "35", "35", "0"}}, ui, WizardState(w));
    QTest::mouseClick(w.optFlatRoofStyle[2], Qt::LeftButton);
    SweepBoxes(w, {{"txtFlatAlt", "Eaves radius (m)", "1.5", "1.500", "0.000"}}, ui, WizardState(w));
    testenv::Grab(&w, "wind_wizard_step2_flat_after_refusals");
  });
}

// "36,1" in Dim a roof and "10,5" in the eaves height were read as 36 and
// 10: now each is refused, the boxes keep 45 and 6 and the heights worked
// out from 6, and Next stores those. A refused entry still in its box when
// Next is pressed (by a screen reader, which leaves the focus) keeps the step.
TEST_F(WindWizardWindowTest, ADecimalCommaIsNeverReadAsTheNumberBeforeIt) {
  windengine::TArx31X control;
  control.put_Errormode(1);
  frmWindWizard w(folder + "J1.pxj", nullptr, &control, std::string(PURLEX_SOURCE_DIR) + "/data/");
  ASSERT_TRUE(ShowActive(w));
  ASSERT_NO_FATAL_FAILURE(ToStep2WithDimensions(w));

  TypeAndTab(w.txtDimAR, "36,1");
  EXPECT_TRUE(testenv::WarnedOnce(ui, "Use a decimal point in Dim a roof (m): 36.1, not 36,1."));
  EXPECT_EQ(w.txtDimAR->text(), "45.000");
  ui.Clear();
  TypeAndTab(w.txtH, "10,5");
  EXPECT_TRUE(testenv::WarnedOnce(ui, "Use a decimal point in Height to eaves (m): 10.5, not 10,5."));
  EXPECT_EQ(w.txtH->text(), "6.000");
  EXPECT_EQ(w.txtHeight->text(), "6.000");
  EXPECT_EQ(w.txtRoofHeight->text(), "7.763");  // 6 + 10 tan 10, not 10 + 10 tan 10
  EXPECT_EQ(w.txtGableHeight->text(), "7.763");

  ui.Clear();
  TypeOnly(w.txtDimAR, "36,1");
  ReaderPress(w.sscmdNav[1]);
  EXPECT_TRUE(testenv::WarnedOnce(ui, "Use a decimal point in Dim a roof (m): 36.1, not 36,1."));
  EXPECT_EQ(w.Steps().CurrentStep, 2);
  EXPECT_EQ(w.txtDimAR->text(), "45.000");
  EXPECT_EQ(Building().DimARoof, 0);  // nothing stored

  // "Funnelling" judges against the step-2 boxes: with a refused entry
  // still in one it opens nothing.
  int opened = 0;
  QTimer::singleShot(300, [&] {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &w) {
      ++opened;
      modal->close();
    }
  });
  TypeOnly(w.txtL, "40,5");
  ui.Clear();
  ReaderPress(w.sscmdFunnelling);
  EXPECT_TRUE(testenv::WarnedOnce(ui, "Use a decimal point in Length (m): 40.5, not 40,5."));
  EXPECT_EQ(w.txtL->text(), "40.000");
  QTest::qWait(350);
  EXPECT_EQ(opened, 0);

  ui.Clear();
  TypeOnly(w.txtDimAR, "36.1");
  ReaderPress(w.sscmdNav[1]);
  ASSERT_EQ(w.Steps().CurrentStep, 3) << (ui.shown.empty() ? "" : ui.shown.back().prompt);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(Building().DimARoof, 36.1);
  EXPECT_EQ(Building().EavesHeight, 6);
  EXPECT_EQ(Building().ApexHeight, 7.763);
}

// "1 000" with a no-break space was read as 1 in Span, Height to eaves,
// Degrees to North and Internal volume, and Next went on with it; so were
// other blanks, a semicolon or a sign between two groups of digits. Each is
// refused with the box named, typed or pasted; the box keeps its value and
// Next stores that.
TEST_F(WindWizardWindowTest, ANumberSplitByAnyBlankASemicolonOrASignIsRefused) {
  windengine::TArx31X control;
  control.put_Errormode(1);
  frmWindWizard w(folder + "J1.pxj", nullptr, &control, std::string(PURLEX_SOURCE_DIR) + "/data/");
  ASSERT_TRUE(ShowActive(w));
  ASSERT_NO_FATAL_FAILURE(ToStep2WithDimensions(w));

  QStringList texts;
  for (const char16_t blank : {u'\u00A0', u'\u1680', u'\u2000', u'\u2001', u'\u2002', u'\u2003', u'\u2004',
                               u'\u2005', u'\u2006', u'\u2007', u'\u2008', u'\u2009', u'\u200A', u'\u202F',
                               u'\u205F', u'\u3000'})
    texts << QStringLiteral("1") + QChar(blank) + QStringLiteral("000");
  texts << QStringLiteral("0,\u00A07") << QStringLiteral("7\u00A05") << QStringLiteral("2\u202F500")
        << QStringLiteral("7; 5") << QStringLiteral("7;5") << QStringLiteral("0, -7") << QStringLiteral("7 +5")
        << QStringLiteral("7 - 5") << QStringLiteral("1'000") << QStringLiteral("1\u2019000") << QStringLiteral("0'5")
        << QStringLiteral("1_000") << QStringLiteral("7/5") << QStringLiteral("7:5")
        // Characters nobody sees, which come pasted (no key types them).
        << QStringLiteral("1\u200B000") << QStringLiteral("1\u2060000") << QStringLiteral("1\uFEFF000");
  const auto sweep = [&](platform::TextBox* box) {
    const std::string name = box->accessibleName().toStdString();
    SCOPED_TRACE(name);
    const QString shown = box->text();
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const State before = Snapshot(w, WizardState(w));
    for (const QString& typed : texts) {
      for (const bool pasted : {false, true}) {
        if (!pasted && !testenv::Typable(typed)) continue;
        SCOPED_TRACE(typed.toStdString() + (pasted ? " pasted" : " typed"));
        ui.Clear();
        if (pasted) {
          TypeOnly(box, "");
          box->insert(typed);
          QTest::keyClick(box, Qt::Key_Tab);
          QApplication::processEvents();
        } else {
          TypeAndTab(box, typed);
        }
        EXPECT_TRUE(testenv::WarnedOnce(ui, "Enter a number in " + name + ": " + typed.toStdString() + " is not one."));
        EXPECT_EQ(box->text(), shown);
        EXPECT_EQ(Snapshot(w, WizardState(w)), before);
      }
    }
  };
  sweep(w.txtS);
  sweep(w.txtH);
  EXPECT_EQ(w.txtS->text(), "20.000");
  EXPECT_EQ(w.txtH->text(), "6.000");

  // Still in its box when Next is pressed, it keeps the step.
  ui.Clear();
  TypeOnly(w.txtS, QStringLiteral("1\u00A0000"));
  ReaderPress(w.sscmdNav[1]);
  EXPECT_TRUE(testenv::WarnedOnce(ui, "Enter a number in Span (m): 1\u00A0000 is not one."));
  EXPECT_EQ(w.Steps().CurrentStep, 2);
  EXPECT_EQ(w.txtS->text(), "20.000");

  ui.Clear();
  w.sscmdNav[1]->click();
  ASSERT_EQ(w.Steps().CurrentStep, 3) << (ui.shown.empty() ? "" : ui.shown.back().prompt);
  EXPECT_EQ(Building().Span, 20);
  EXPECT_EQ(Building().EavesHeight, 6);

  QTest::mouseClick(w.optCpi[4], Qt::LeftButton);  // manual entry
  TypeAndTab(w.txtDegreesToN, "30");
  TypeAndTab(w.txtInternalVolume, "4800");
  ui.Clear();
  sweep(w.txtDegreesToN);
  sweep(w.txtInternalVolume);
  EXPECT_EQ(w.txtDegreesToN->text(), "30");
  EXPECT_EQ(w.txtInternalVolume->text(), "4800.000");

  // Units and blanks after the number read as before.
  for (const auto& [typed, shown] : {std::pair{"45\u00A0deg", "45"}, std::pair{"60 deg 5", "60"},
                                     std::pair{"90\u2009", "90"}, std::pair{"75-", "75"}}) {
    ui.Clear();
    TypeAndTab(w.txtDegreesToN, QString::fromUtf8(typed));
    EXPECT_TRUE(ui.shown.empty()) << typed << ": " << (ui.shown.empty() ? "" : ui.shown[0].prompt);
    EXPECT_EQ(w.txtDegreesToN->text(), shown) << typed;
  }
}

// Enter, main or keypad, presses the focused roof-type and internal
// pressure buttons as Space does; the number boxes keep Enter as a move to
// the next field.
TEST_F(WindWizardWindowTest, EnterPressesTheFocusedButton) {
  windengine::TArx31X control;
  control.put_Errormode(1);
  frmWindWizard w(folder + "J1.pxj", nullptr, &control, std::string(PURLEX_SOURCE_DIR) + "/data/");
  ASSERT_TRUE(ShowActive(w));
  QTest::keyClick(w.sscmdGR, Qt::Key_Return);
  EXPECT_EQ(w.txtGR->text(), "TQ301802");
  w.SSRibbon1[0]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w.SSRibbon1[0], Qt::Key_Return);
  EXPECT_TRUE(w.SSRibbon1[0]->Value());
  EXPECT_EQ(w.Steps().pressedRoofType, 0);
  w.sscmdNav[1]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w.sscmdNav[1], Qt::Key_Enter, Qt::KeypadModifier);
  ASSERT_EQ(w.Steps().CurrentStep, 2) << (ui.shown.empty() ? "" : ui.shown.back().prompt);
  TypeDimensions(w);
  w.sscmdNav[1]->click();
  ASSERT_EQ(w.Steps().CurrentStep, 3) << (ui.shown.empty() ? "" : ui.shown.back().prompt);

  struct Press {
    int preset;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* pos;
    const char* neg;
  };
  const Press presses[] = {
      {3, Qt::Key_Return, Qt::NoModifier, "0.20", "-0.30"},
      {1, Qt::Key_Enter, Qt::KeypadModifier, "-0.30", "-0.30"},
      {0, Qt::Key_Space, Qt::NoModifier, "0.20", "0.20"},
      {2, Qt::Key_Return, Qt::NoModifier, "-0.30", "-0.30"},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(p.preset);
    platform::SSRibbon* button = w.optCpi[std::size_t(p.preset)];
    button->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), button);
    QTest::keyClick(button, p.key, p.modifiers);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(w.optCpi[std::size_t(k)]->Value(), k == p.preset) << k;
    EXPECT_EQ(w.txtCpiPos->text(), p.pos);
    EXPECT_EQ(w.txtCpiNeg->text(), p.neg);
    EXPECT_FALSE(w.txtCpiPos->isEnabled());
  }
  w.optCpi[4]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w.optCpi[4], Qt::Key_Return);
  EXPECT_TRUE(w.txtCpiPos->isEnabled());
  EXPECT_EQ(w.txtCpiPos->text(), "-0.30");

  // Enter in a number box still asks for the next field, and presses nothing.
  TypeOnly(w.txtDegreesToN, "45");
  const int tabs = ui.tabsSent;
  QTest::keyClick(w.txtDegreesToN, Qt::Key_Return);
  EXPECT_EQ(ui.tabsSent, tabs + 1);
  EXPECT_EQ(w.Steps().CurrentStep, 3);
  EXPECT_TRUE(ui.shown.empty());
}

// ---------------------------------------------------------------- side dialogs

class WindDialogNumberTest : public wizardtest::WindDialogTest {};

// The same row for each face's box, "txtGap(1)" .. "txtGap(4)".
std::vector<BoxRow> FaceRows(const std::string& box, const std::string& name, const QString& good,
                             const QString& shown) {
  std::vector<BoxRow> rows;
  for (int n = 1; n <= 4; ++n)
    rows.push_back({box + "(" + std::to_string(n) + ")", name + std::to_string(n), good, shown, "0.000"});
  return rows;
}

// Every number box of the classification, dominant-openings, parapets and
// funnelling dialogs, in both locales: a refused entry recalculates nothing
// (Cr and the funnelling verdicts stay, the record keeps its values).
TEST_F(WindDialogNumberTest, EveryBoxOfTheSideDialogsReadsOnlyWhatTheRuleLetsThrough) {
  InBothLocales([&] {
    ResetWindWizard();
    {
      frmWindDC w;
      ASSERT_TRUE(ShowActive(w));
      // Kb 8 at 20 m: 8 x 200^0.75 / (800 log10 200) = 0.231.
      TypeAndTab(w.txtMaxHeight, "20");
      EXPECT_EQ(w.txtCr->text(), "0.231");
      EXPECT_EQ(Building().DcHeight, 20);
      SweepBoxes(w, {{"txtMaxHeight", "Building Height H (m)", "20", "20.000", "0.000"}}, ui);
      EXPECT_EQ(w.txtCr->text(), "-");  // no factor for a height of 0
      EXPECT_EQ(Building().DcHeight, 0);
      testenv::Grab(&w, "wind_dynamic_classification_after_refusals");
    }
    {
      Building().DomOpenFace = {1, 1, 1, 1};
      frmWindDomOpen w;
      ASSERT_TRUE(ShowActive(w));
      SweepBoxes(w, FaceRows("txtDiaDoor", "Dim a door (m), face ", "2.5", "2.500"), ui);
    }
    {
      Building().GableParapets = Building().SideParapets = 1;
      frmWindParapets w;
      ASSERT_TRUE(ShowActive(w));
      SweepBoxes(w,
                 {{"txtGableParaHeight", "Height of parapet h (m)", "1.2", "1.200", "0.000"},
                  {"txtGableMaxHeight", "Max height Hr (m)", "8.5", "8.500", "0.000"},
                  {"txtGableDimA", "Dim a (m)", "12.5", "12.500", "0.000"},
                  {"txtSideParaHeight", "Height of parapet h (m)", "1.1", "1.100", "0.000"},
                  {"txtSideMaxHeight", "Max height Hr (m)", "7.5", "7.500", "0.000"},
                  {"txtSideDimA", "Dim a (m)", "40.5", "40.500", "0.000"}},
                 ui);
    }
    {
      Building().ApplyFunnelling = -1;
      // Length 40, eaves 6: faces 1 and 3 funnel for 3 < gap < 40; span 20,
      // gable 8: faces 2 and 4 for 4 < gap < 20.
      frmWindFunnelling w(40, 20, 6, 8);
      ASSERT_TRUE(ShowActive(w));
      for (int n = 1; n <= 4; ++n) {
        TypeAndTab(w.txtGap[std::size_t(n)], "10");
        EXPECT_EQ(w.lblUsed[std::size_t(n)]->text(), "Funnelling") << n;
      }
      SweepBoxes(w, FaceRows("txtGap", "Face ", "10", "10.000"), ui);
      for (int n = 1; n <= 4; ++n) EXPECT_EQ(w.lblUsed[std::size_t(n)]->text(), "Isolated") << n;
    }
  });
}

// OK pressed while a refused entry is still in its box (Enter in a door box
// presses OK; a screen reader presses it without moving the focus): the
// entry is refused once, the dialog stays open and the record is untouched;
// a good entry then goes through.
TEST_F(WindDialogNumberTest, OkWithARefusedEntryStillInItsBoxKeepsTheDialogOpen) {
  Building().DomOpenFace = {0, 1, 0, 0};
  Building().DomOpenDimA2 = 3;
  {
    frmWindDomOpen w;
    ASSERT_TRUE(ShowActive(w));
    TypeOnly(w.txtDiaDoor[2], "2,5");
    QTest::keyClick(w.txtDiaDoor[2], Qt::Key_Return);
    EXPECT_TRUE(testenv::WarnedOnce(ui, "Use a decimal point in Dim a door (m), face 2: 2.5, not 2,5."));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtDiaDoor[2]->text(), "3.000");
    EXPECT_EQ(Building().DomOpenRatio, 0);
    ui.Clear();
    TypeOnly(w.txtDiaDoor[2], "2.5");
    QTest::keyClick(w.txtDiaDoor[2], Qt::Key_Return);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Building().DomOpenRatio, 2);
  EXPECT_EQ(Building().DomOpenDimA2, 2.5);

  ui.Clear();
  Building().SideParapets = 1;
  Building().SideParapetH = 1;
  Building().SideParapetHr = 8;
  Building().SideParapetDimA = 40;
  {
    frmWindParapets w;
    ASSERT_TRUE(ShowActive(w));
    TypeOnly(w.txtSideMaxHeight, "o.6");
    ReaderPress(w.sscmd[0]);
    EXPECT_TRUE(testenv::WarnedOnce(ui, "Enter a number in Max height Hr (m)."));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtSideMaxHeight->text(), "8.000");
  }
  EXPECT_EQ(Building().SideParapetHr, 8);

  ui.Clear();
  {
    frmWindFunnelling w(40, 20, 6, 8);
    w.chkFunnelling->setChecked(true);
    ASSERT_TRUE(ShowActive(w));
    TypeOnly(w.txtGap[1], "1e39");
    ReaderPress(w.sscmd[0]);
    EXPECT_TRUE(testenv::WarnedOnce(ui, "The number in Face 1 is too large."));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtGap[1]->text(), "0.000");
    EXPECT_EQ(w.lblUsed[1]->text(), "Isolated");
  }
  EXPECT_EQ(Building().ApplyFunnelling, 0);

  // A building type pressed with the mouse while a height is still being
  // typed reads the height first; a refused one is given back.
  ui.Clear();
  {
    frmWindDC w;
    ASSERT_TRUE(ShowActive(w));
    TypeOnly(w.txtMaxHeight, "20,5");
    QTest::mouseClick(w.SSRibbon1[1], Qt::LeftButton);
    EXPECT_TRUE(testenv::WarnedOnce(ui, "Use a decimal point in Building Height H (m): 20.5, not 20,5."));
    EXPECT_EQ(w.txtMaxHeight->text(), "1.000");
    EXPECT_EQ(Building().DcBuildingType, 2);
    EXPECT_EQ(Building().DcHeight, 1);
    ui.Clear();
    TypeOnly(w.txtMaxHeight, "20");
    QTest::mouseClick(w.SSRibbon1[0], Qt::LeftButton);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(Building().DcHeight, 20);
    EXPECT_EQ(w.txtCr->text(), "0.231");
  }
  // Close of the classification reads the height still being typed too.
  ui.Clear();
  {
    frmWindDC w;
    ASSERT_TRUE(ShowActive(w));
    TypeOnly(w.txtMaxHeight, "abc");
    ReaderPress(w.sscmdClose);
    EXPECT_TRUE(testenv::WarnedOnce(ui, "Enter a number in Building Height H (m)."));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtMaxHeight->text(), "20.000");
    EXPECT_EQ(Building().DcHeight, 20);
    ui.Clear();
    TypeOnly(w.txtMaxHeight, "100");
    ReaderPress(w.sscmdClose);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Building().DcHeight, 100);
  EXPECT_NEAR(Building().DcCr, 8 * std::pow(1000, 0.75) / (800 * 3), 1e-12);  // 0.593
}

// Enter, main or keypad, presses the focused button of each side dialog:
// the building types, the opening ratio, Cancel and Close.
TEST_F(WindDialogNumberTest, EnterPressesTheFocusedButtonOfEachDialog) {
  struct Press {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const Press keys[] = {{"Return", Qt::Key_Return, Qt::NoModifier}, {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};
  for (const Press& k : keys) {
    SCOPED_TRACE(k.what);
    ResetWindWizard();
    auto press = [&](QWidget* button) {
      button->setFocus(Qt::TabFocusReason);
      ASSERT_EQ(QApplication::focusWidget(), button);
      QTest::keyClick(button, k.key, k.modifiers);
    };
    {
      frmWindDC w;
      ASSERT_TRUE(ShowActive(w));
      press(w.SSRibbon1[2]);
      EXPECT_EQ(Building().DcBuildingType, 3);
      EXPECT_EQ(w.txtKb->text(), "2");
      EXPECT_FALSE(w.SSRibbon1[0]->Value());
      press(w.sscmdClose);
      EXPECT_EQ(w.result(), QDialog::Accepted);
      EXPECT_FALSE(w.isVisible());
    }
    {
      frmWindDomOpen w;
      ASSERT_TRUE(ShowActive(w));
      press(w.SSRibbon1[1]);
      EXPECT_TRUE(w.SSRibbon1[1]->Value());
      EXPECT_FALSE(w.SSRibbon1[0]->Value());
      press(w.SSCommand1[0]);
      EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Building().DomOpenRatio, 3);
    {
      frmWindParapets w;
      ASSERT_TRUE(ShowActive(w));
      press(w.sscmd[1]);
      EXPECT_EQ(w.result(), QDialog::Rejected);
      EXPECT_FALSE(w.isVisible());
    }
    {
      frmWindCRError w;
      ASSERT_TRUE(ShowActive(w));
      press(w.Close);
      EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(ui.shown.empty());
  }
}

}  // namespace
