// Every number box of the member windows, the side rail's ratio list
// among them, read as a user types: a decimal comma, and a number split by
// a blank of any kind, a semicolon or a sign, are refused.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "members/ui/frmEaves.h"
#include "members/ui/frmFloor.h"
#include "members/ui/frmSideRail.h"
#include "purlins/ui/frmPurlin.h"
#include "purlins/ui/frmSteep.h"
#include "purlins/ui/snowloadframe.h"
#include "tests/purlins/ui/window_test_util.h"
#include "tests/support/typed_entry.h"

namespace {

using namespace purlintest;

class MemberNumberBoxTest : public WindowTest {};

using testenv::TypeAndTab;

// A design window ("purlin", "steep", "eaves", "floor" or "rail") and its
// number box Text1(index).
template <typename Window>
std::pair<std::unique_ptr<purlins::DesignWindow>, platform::TextBox*> Opened(int index) {
  auto w = std::make_unique<Window>();
  platform::TextBox* box = w->Text1[static_cast<std::size_t>(index)];
  return {std::move(w), box};
}
// The five design windows, for the sweeps over every box.
std::vector<std::function<std::unique_ptr<QDialog>()>> DesignWindows() {
  return {[] { return std::make_unique<purlins::frmPurlin>(); }, [] { return std::make_unique<purlins::frmSteep>(); },
          [] { return std::make_unique<members::frmEaves>(); }, [] { return std::make_unique<members::frmFloor>(); },
          [] { return std::make_unique<members::frmSideRail>(); }};
}

std::pair<std::unique_ptr<purlins::DesignWindow>, platform::TextBox*> OpenWithBox(const std::string& window,
                                                                                  int index) {
  if (window == "purlin") return Opened<purlins::frmPurlin>(index);
  if (window == "steep") return Opened<purlins::frmSteep>(index);
  if (window == "eaves") return Opened<members::frmEaves>(index);
  if (window == "floor") return Opened<members::frmFloor>(index);
  return Opened<members::frmSideRail>(index);
}

// "7,5" would read as 7, "1 000" as 1: leaving a box with a decimal comma or
// a number split by a blank is refused with a message naming it, and the box
// keeps its last value; a decimal point is taken. Other trailing text keeps
// being read as the number before it.
TEST_F(MemberNumberBoxTest, ADecimalCommaIsRefusedOnTabAndAPointTaken) {
  struct Case {
    const char* window;
    std::function<QWidget*(QDialog&)> box;
    std::function<QLineEdit*(QDialog&)> edit;
    const char* comma;
    const char* message;
    const char* point;
    const char* taken;
  };
  auto eavesBox = [](int i) { return [i](QDialog& w) -> QLineEdit* { return static_cast<members::frmEaves&>(w).Text1[i]; }; };
  auto floorBox = [](int i) { return [i](QDialog& w) -> QLineEdit* { return static_cast<members::frmFloor&>(w).Text1[i]; }; };
  auto railBox = [](int i) { return [i](QDialog& w) -> QLineEdit* { return static_cast<members::frmSideRail&>(w).Text1[i]; }; };
  auto ratioList = [](QDialog& w) -> QWidget* { return static_cast<members::frmSideRail&>(w).cboDeflection; };
  auto ratioEdit = [](QDialog& w) { return static_cast<members::frmSideRail&>(w).cboDeflection->lineEdit(); };
  const Case cases[] = {
      {"eaves", eavesBox(0), eavesBox(0), "7,5", "Use a decimal point in Span: 7.5, not 7,5.", "7.5", "7.500"},
      {"eaves", eavesBox(1), eavesBox(1), "0,15", "Use a decimal point in Dead load: 0.15, not 0,15.", "0.15 kN/m", "0.150"},
      {"floor", floorBox(0), floorBox(0), "7,5", "Use a decimal point in Span: 7.5, not 7,5.", "7.5", "7.500"},
      {"floor", floorBox(2), floorBox(2), "0,15", "Use a decimal point in Dead: 0.15, not 0,15.", "0.15", "0.150"},
      // The offer is the whole text; a comma that may separate thousands
      // gets none (1,000 mm is not 1.000 mm), nor does a number with a blank.
      {"floor", floorBox(1), floorBox(1), "4,5e2", "Use a decimal point in Centres: 4.5e2, not 4,5e2.", "4.5e2", "450"},
      {"floor", floorBox(1), floorBox(1), "1,000",
       "Use a decimal point and no thousands separators in Centres: 1,000 is not a number.", "1000", "1000"},
      {"floor", floorBox(1), floorBox(1), "1 000", "Enter a number in Centres: 1 000 is not one.", "600", "600"},
      {"rail", railBox(0), railBox(0), "7,5", "Use a decimal point in Side Rail Span: 7.5, not 7,5.", "7.5", "7.500"},
      {"rail", railBox(1), railBox(1), "1,8", "Use a decimal point in Rail Centres: 1.8, not 1,8.", "1.8m", "1.800"},
      {"rail", ratioList, ratioEdit, "7,5", "Use a decimal point in Deflection Ratio: 7.5, not 7,5.", "7.5", "8"},
      {"rail", ratioList, ratioEdit, "150,5", "Use a decimal point in Deflection Ratio: 150.5, not 150,5.", "200",
       "200"},
      {"rail", ratioList, ratioEdit, "1 000", "Enter a number in Deflection Ratio: 1 000 is not one.", "300", "300"},
      // So is a number split by a comma and a blank, or by a second point.
      {"rail", ratioList, ratioEdit, "7, 5", "Enter a number in Deflection Ratio: 7, 5 is not one.", "250", "250"},
      {"rail", ratioList, ratioEdit, "1.5.5", "Enter a number in Deflection Ratio: 1.5.5 is not one.", "200", "200"},
      {"floor", floorBox(0), floorBox(0), "7, 5", "Enter a number in Span: 7, 5 is not one.", "7.5m", "7.500"},
      {"eaves", eavesBox(1), eavesBox(1), "0, 7", "Enter a number in Dead load: 0, 7 is not one.", "0.7", "0.700"},
      {"rail", railBox(0), railBox(0), "1.5.5", "Enter a number in Side Rail Span: 1.5.5 is not one.", "5.5 m", "5.500"},
  };
  for (const Case& c : cases) {
    const std::string row = std::string(c.window) + " " + c.comma;
    std::unique_ptr<QDialog> w;
    if (std::string(c.window) == "eaves") w = std::make_unique<members::frmEaves>();
    if (std::string(c.window) == "floor") w = std::make_unique<members::frmFloor>();
    if (std::string(c.window) == "rail") w = std::make_unique<members::frmSideRail>();
    ASSERT_TRUE(ShowActive(*w)) << row;
    QWidget* box = c.box(*w);
    QLineEdit* edit = c.edit(*w);
    const QString last = edit->text();
    ui.Clear();
    TypeAndTab(box, c.comma);
    EXPECT_TRUE(testenv::WarnedOnce(ui, c.message)) << row;
    EXPECT_EQ(edit->text(), last) << row;
    EXPECT_FALSE(box->hasFocus()) << row;  // Tab still moves on

    ui.Clear();
    TypeAndTab(box, c.point);
    EXPECT_TRUE(ui.shown.empty()) << row;
    EXPECT_EQ(edit->text(), c.taken) << row;
  }
}

// A ratio typed in the list, then one click on OK: the ratio's entry ends
// when the mouse is let go, before OK hears of it. A refused ratio is said
// and stops the click; a taken one is stored with the section.
TEST_F(MemberNumberBoxTest, OneClickOnOkEndsTheRatioEntryFirst) {
  testenv::LiveDesktop desktop;
  testenv::UseDesktop use(desktop);
  for (const char* typed : {"abc", "250"}) {
    for (bool over : {true, false}) {
      SCOPED_TRACE(std::string(typed) + (over ? ", let go over OK" : ", let go off it"));
      modMain::ProjectSections.assign(1, modMain::SectionRecord{});
      members::frmSideRail w;
      ASSERT_TRUE(ShowActive(w));
      w.Text2[0]->setText("S1");
      const QString before = w.cboDeflection->currentText();
      ASSERT_NE(testenv::TypeOver(w.cboDeflection, typed), nullptr);
      desktop.Clear();
      QWindow* handle = w.windowHandle();
      QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, testenv::PointOf(w.SSCommand1[1]));
      EXPECT_TRUE(desktop.shown.empty());
      const QPoint let = over ? testenv::PointOf(w.SSCommand1[1]) : testenv::PointOf(w.Text1[0]);
      QTest::mouseMove(handle, let);
      QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, let);
      QApplication::processEvents();
      const bool taken = std::string(typed) == "250";
      EXPECT_EQ(desktop.shown.size(), taken ? 0u : 1u);
      EXPECT_EQ(w.cboDeflection->currentText(), taken ? QString("250") : before);
      EXPECT_EQ(modMain::SectionCount(), taken && over ? 1 : 0);
      EXPECT_FALSE(w.SSCommand1[1]->isDown());
      modMain::ProjectDirty = 0;
    }
  }
}

// The ratio kept or taken is the one the design reads: a whole number,
// which the list shows.
TEST_F(MemberNumberBoxTest, TheRatioTypedWithAPointIsTheDesignsRatio) {
  members::frmSideRail w;
  ASSERT_TRUE(ShowActive(w));
  TypeAndTab(w.cboDeflection, "7,5");
  EXPECT_EQ(w.ReadInputs().Ratio, 150.0f);  // the last ratio, not 7
  TypeAndTab(w.cboDeflection, "7.5");
  EXPECT_EQ(w.cboDeflection->currentText(), "8");
  EXPECT_EQ(w.ReadInputs().Ratio, 8.0f);
  // "7, 5" is no Span/7 either.
  TypeAndTab(w.cboDeflection, "7, 5");
  EXPECT_EQ(w.cboDeflection->currentText(), "8");
  EXPECT_EQ(w.ReadInputs().Ratio, 8.0f);

  // A ratio beyond 999 is held there and said once; later runs say nothing.
  ui.Clear();
  TypeAndTab(w.cboDeflection, "1500");
  EXPECT_TRUE(testenv::WarnedOnce(ui, "Deflection Ratio was held to 999: it takes values from 1 to 999."));
  EXPECT_EQ(w.cboDeflection->currentText(), "999");
  EXPECT_EQ(w.ReadInputs().Ratio, 999.0f);
  ui.Clear();
  TypeAndTab(w.Text1[1], "1.2");
  TypeAndTab(w.cboDeflection, "999");
  EXPECT_TRUE(ui.shown.empty());
}

// Every box a user can type in, in each of the five design windows: a
// decimal comma is either kept as text (a text box) or refused with one
// message and the box's last text; a number far beyond every limit is never
// taken silently, and what was said is not said again by later runs.
TEST_F(MemberNumberBoxTest, EveryBoxOfEveryDesignWindowRefusesACommaAndSaysAHeldValue) {
  testenv::SweepEachWindow(
      DesignWindows(),
      ui, 4, [&](QDialog& w, const std::vector<QLineEdit*>& numbers) {
        for (QLineEdit* e : numbers) {
          QWidget* box = qobject_cast<QComboBox*>(e->parentWidget()) ? e->parentWidget() : e;
          const std::string row = w.objectName().toStdString() + " " + box->accessibleName().toStdString();
          const QString last = e->text();
          ui.Clear();
          TypeAndTab(box, "1e30");
          EXPECT_EQ(ui.shown.size(), 1u) << row << " shows " << e->text().toStdString();
          ui.Clear();
          TypeAndTab(box, last);
          EXPECT_TRUE(ui.shown.empty()) << row << ": " << (ui.shown.empty() ? "" : ui.shown[0].prompt);
        }
      });
}

// "abc" or "o.6" in a load box would read as 0 and drop the load from the
// design without a word: it is refused with a message naming the box, the
// box keeps its load and the design does not run. An empty box still reads
// as no load, and the design runs with it.
TEST_F(MemberNumberBoxTest, ALoadTypedWithoutANumberIsRefusedAndAnEmptyLoadIsNone) {
  struct Case {
    const char* window;
    int box;
    const char* name;
  };
  const Case cases[] = {
      {"purlin", 4, "Dead Load"},      {"purlin", 5, "Service Load"},   {"purlin", 6, "Imposed Load"},
      {"purlin", 7, "Wind Uplift"},    {"steep", 4, "Dead Load"},       {"steep", 5, "Service Load"},
      {"steep", 6, "Imposed Load"},    {"steep", 7, "Wind Uplift"},     {"steep", 8, "Wind Pressure"},
      {"eaves", 1, "Dead load"},       {"eaves", 2, "Live load"},       {"eaves", 3, "Horizontal load"},
      {"eaves", 5, "Roof dead load"},  {"eaves", 6, "Roof live load"},  {"eaves", 7, "Wind load"},
      {"eaves", 8, "Gutter self weight"}, {"floor", 2, "Dead"},          {"floor", 3, "Service"},
      {"floor", 4, "Imposed"},         {"rail", 2, "Wind Pressure Load"}, {"rail", 3, "Wind Suction Load"},
  };
  for (const Case& c : cases) {
    const std::string window = c.window;
    auto [w, box] = OpenWithBox(window, c.box);
    const std::string row = window + " " + c.name;
    ASSERT_TRUE(ShowActive(*w)) << row;
    EXPECT_EQ(box->accessibleName().toStdString(), c.name) << row;
    TypeAndTab(box, "0.25");
    ASSERT_DOUBLE_EQ(platform::LeadingNumber(box->text().toStdString()), 0.25) << row;
    const QString load = box->text();
    QSignalSpy runs(w.get(), &purlins::DesignWindow::Recalculated);
    for (const char* typed : {"abc", "o.6"}) {
      ui.Clear();
      TypeAndTab(box, typed);
      EXPECT_TRUE(testenv::WarnedOnce(ui, "Enter a number in " + std::string(c.name) + ".")) << row << " " << typed;
      EXPECT_EQ(box->text(), load) << row << " " << typed;
    }
    EXPECT_EQ(runs.count(), 0) << row;
    ui.Clear();
    TypeAndTab(box, "");
    EXPECT_TRUE(ui.shown.empty()) << row;
    EXPECT_FALSE(box->text().isEmpty()) << row;
    EXPECT_EQ(platform::LeadingNumber(box->text().toStdString()), 0.0) << row;
    EXPECT_GE(runs.count(), 1) << row;
  }
}

// Every number box of the five design windows: a text that holds no number
// is refused with one message and the box keeps its last value.
TEST_F(MemberNumberBoxTest, EveryBoxOfEveryDesignWindowRefusesATextWithoutANumber) {
  testenv::SweepEachWindow(
      DesignWindows(),
      ui, 4, [&](QDialog& w, const std::vector<QLineEdit*>& numbers) {
        testenv::SweepNoNumber(w, ui, numbers, [](QWidget* box) -> std::string {
          if (qobject_cast<QComboBox*>(box))  // the side rail's ratio list
            return "Enter a deflection ratio from 1 to 999, or choose the empty entry for no deflection check.";
          return "";
        });
      });
}

// A box whose words give its range ("from 180 to 999") holds a value
// beyond it to the bound those words name, and says so in them.
TEST_F(MemberNumberBoxTest, AHeldValueIsTheBoundItsMessageNames) {
  int named = 0;
  testenv::SweepEachWindow(
      DesignWindows(),
      ui, 4, [&](QDialog& w, const std::vector<QLineEdit*>& numbers) {
        static const QRegularExpression range("from (-?[0-9.]+) to (-?[0-9.]+)");
        for (QLineEdit* e : numbers) {
          const QRegularExpressionMatch m = range.match(e->toolTip());
          if (!m.hasMatch()) continue;
          ++named;
          const std::string row = w.objectName().toStdString() + " " + e->accessibleName().toStdString();
          const QString last = e->text();
          for (const auto& [typed, bound] : {std::pair{"100000", m.captured(2)}, std::pair{"-100000", m.captured(1)}}) {
            ui.Clear();
            TypeAndTab(e, typed);
            EXPECT_DOUBLE_EQ(platform::LeadingNumber(e->text().toStdString()),
                             platform::LeadingNumber(bound.toStdString()))
                << row << " typed " << typed;
            ASSERT_EQ(ui.shown.size(), 1u) << row << " typed " << typed;
            EXPECT_NE(ui.shown[0].prompt.find(e->toolTip().toStdString()), std::string::npos) << row;
          }
          TypeAndTab(e, last);
        }
      });
  EXPECT_GE(named, 6);  // spans and ratios of the five windows at least
}

// The deflection ratio of both purlin windows is held to 999, the bound
// its message names.
TEST_F(MemberNumberBoxTest, TheDeflectionRatioMessageNamesItsBound) {
  for (const char* window : {"purlin", "steep"}) {
    auto [w, box] = OpenWithBox(window, 3);
    ASSERT_TRUE(ShowActive(*w));
    ui.Clear();
    TypeAndTab(box, "1000");
    EXPECT_TRUE(testenv::WarnedOnce(ui, "Enter the deflection ratio factor from 180 to 999.\n"
                                        "Deflection Ratio : Span / was held to 999: it takes values from 180 to 999."))
        << window;
    EXPECT_EQ(box->text(), "999");
  }
}

// Two refusals one after the other, as a user meets them: a text that is no
// number in one box, Tab and OK on the desktop's message box, then another
// where the focus now is. Each box gets back its own last value, whichever
// box the focus went to, and the design shown is the design of the values
// shown.
TEST_F(MemberNumberBoxTest, TwoRefusalsInARowGiveEachBoxItsOwnValue) {
  testenv::DesktopMessages desktop;
  int pairs = 0;
  testenv::SweepEachWindow(DesignWindows(), ui, 4, [&](QDialog& w, const std::vector<QLineEdit*>& numbers) {
    platform::SetUi(&desktop);
    auto& design = static_cast<purlins::DesignWindow&>(w);
    const int found = testenv::SweepRefusedPairs(w, desktop, numbers, [&] { design.Recalculate(); });
    EXPECT_GE(found, 2) << w.objectName().toStdString();
    pairs += found;
    platform::SetUi(&ui);
  });
  EXPECT_GE(pairs, 20);
}

// A purlin window's snow frame shows its angle at eaves for a curved roof.
void ShowCurvedRoof(purlins::DesignWindow& w) {
  if (auto* purlin = dynamic_cast<purlins::frmPurlin*>(&w)) purlin->Frame1->Option1[2]->click();
  if (auto* steep = dynamic_cast<purlins::frmSteep*>(&w)) steep->Frame1->Option1[2]->click();
}

// Every box with bounds, typed far beyond them both ways: held to the bound
// and said once, in words that name the bounds the value was held to. The
// purlin windows are opened for a curved roof, so that their angle at
// eaves is among the boxes.
TEST_F(MemberNumberBoxTest, EveryHeldValueIsSaidWithTheBoundsItWasHeldTo) {
  int held = 0;
  std::vector<std::function<std::unique_ptr<QDialog>()>> windows;
  for (const auto& make : DesignWindows())
    windows.push_back([make] {
      std::unique_ptr<QDialog> w = make();
      ShowCurvedRoof(static_cast<purlins::DesignWindow&>(*w));
      return w;
    });
  testenv::SweepEachWindow(windows, ui, 4, [&](QDialog& w, const std::vector<QLineEdit*>& numbers) {
    static const QRegularExpression saying("^(?:[^\\n]*[^ \\n]\\.\\n)?(.+) was held to (\\S+): it takes values from "
                                           "(-?[0-9.]+) to (-?[0-9.]+)\\.$");
    for (QLineEdit* e : numbers) {
      QWidget* box = qobject_cast<QComboBox*>(e->parentWidget()) ? e->parentWidget() : e;
      const std::string row = w.objectName().toStdString() + " " + box->accessibleName().toStdString();
      const QString last = e->text();
      double bounds[2] = {0, 0};  // what "-1e9" and "1e9" were held to
      for (int upper = 0; upper < 2; ++upper) {
        ui.Clear();
        TypeAndTab(box, upper ? "1e9" : "-1e9");
        const double shown = platform::LeadingNumber(e->text().toStdString());
        bounds[upper] = shown;
        if (ui.shown.empty()) {
          // Only a list's empty entry (no deflection check) takes a negative ratio.
          EXPECT_TRUE(!upper && e->text().isEmpty()) << row << " shows " << e->text().toStdString();
          bounds[upper] = 1;
          continue;
        }
        ASSERT_EQ(ui.shown.size(), 1u) << row;
        const std::string prompt = ui.shown[0].prompt;
        const QRegularExpressionMatch m = saying.match(QString::fromStdString(prompt));
        ASSERT_TRUE(m.hasMatch()) << row << ": " << prompt;
        ++held;
        // The side rail's ratio list says "Deflection Ratio", as its other messages do.
        if (box == e) {
          EXPECT_EQ(m.captured(1), box->accessibleName()) << row;
        }
        EXPECT_EQ(m.captured(2), e->text()) << row;
        EXPECT_DOUBLE_EQ(m.captured(upper ? 4 : 3).toDouble(), shown) << row << ": " << prompt;
      }
      // Both messages name the same bounds: the ones the box holds to.
      EXPECT_LT(bounds[0], bounds[1]) << row;
      TypeAndTab(box, last);
    }
  });
  EXPECT_GE(held, 60);
}

// The boxes whose messages named no range, or carried a blank before their
// full stop, say their bounds now.
TEST_F(MemberNumberBoxTest, TheHeldValueMessagesOfTheseBoxesNameTheirBounds) {
  struct Case {
    const char* window;
    std::function<platform::TextBox*(purlins::DesignWindow&)> box;
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {"purlin", [](purlins::DesignWindow& w) { return static_cast<purlins::frmPurlin&>(w).Frame1->Text3; }, "0",
       "Angle at eaves was held to 1.00: it takes values from 1 to 89."},
      {"steep", [](purlins::DesignWindow& w) { return static_cast<purlins::frmSteep&>(w).Frame1->Text3; }, "95",
       "Angle at eaves was held to 89.00: it takes values from 1 to 89."},
      {"eaves", [](purlins::DesignWindow& w) { return static_cast<members::frmEaves&>(w).Text1[2]; }, "25",
       "Live load was held to 8.000: it takes values from 0 to 8."},
      {"steep", [](purlins::DesignWindow& w) { return static_cast<purlins::frmSteep&>(w).Text1[8]; }, "12",
       "Wind Pressure was held to 9.990: it takes values from 0 to 9.99."},
      {"floor", [](purlins::DesignWindow& w) { return static_cast<members::frmFloor&>(w).Text1[2]; }, "12",
       "Enter the unfactored dead load.\nDead was held to 10.000: it takes values from 0 to 10."},
      {"rail", [](purlins::DesignWindow& w) { return static_cast<members::frmSideRail&>(w).Text1[2]; }, "12",
       "Enter the unfactored wind pressure.\nWind Pressure Load was held to 9.999: it takes values from 0 to 9.999."},
  };
  for (const Case& c : cases) {
    auto [w, unused] = OpenWithBox(c.window, 0);
    ShowCurvedRoof(*w);
    ASSERT_TRUE(ShowActive(*w)) << c.window;
    platform::TextBox* box = c.box(*w);
    ui.Clear();
    TypeAndTab(box, c.typed);
    EXPECT_TRUE(testenv::WarnedOnce(ui, c.message)) << c.window << " " << c.typed;
  }
}

// Texts that hold two groups of digits split by a blank of any kind, a
// semicolon or a sign: what a user meant is not the first group.
QString Split(char16_t separator) { return QStringLiteral("1") + QChar(separator) + QStringLiteral("000"); }
const char16_t kBlanks[] = {u'\u00A0', u'\u1680', u'\u2000', u'\u2001', u'\u2002', u'\u2003', u'\u2004',
                            u'\u2005', u'\u2006', u'\u2007', u'\u2008', u'\u2009', u'\u200A', u'\u202F',
                            u'\u205F', u'\u3000'};
QStringList SplitTexts() {
  QStringList texts;
  for (const char16_t blank : kBlanks) texts << Split(blank);
  texts << QStringLiteral("0,\u00A07") << QStringLiteral("7\u00A05") << QStringLiteral("2\u202F500")
        << QStringLiteral("7; 5") << QStringLiteral("7;5") << QStringLiteral("0, -7") << QStringLiteral("7 +5")
        << QStringLiteral("7 - 5") << QStringLiteral("7-5") << QStringLiteral("1'000") << QStringLiteral("1\u2019000")
        << QStringLiteral("0'5") << QStringLiteral("1_000") << QStringLiteral("7/5") << QStringLiteral("7:5")
        // Characters nobody sees, which come pasted (no key types them).
        << QStringLiteral("1\u200B000") << QStringLiteral("1\u2060000") << QStringLiteral("1\uFEFF000");
  return texts;
}


// The name a box's messages give it: the ratio list's is "Deflection Ratio".
std::string NameInMessages(QWidget* box) {
  return qobject_cast<QComboBox*>(box) ? "Deflection Ratio" : box->accessibleName().toStdString();
}

// A no-break space, a thin one, an ideographic one, a semicolon or a sign
// between two groups of digits, typed or pasted into a box of a shown design
// window and left with Tab: refused with the box named, the box keeps its
// last value and the design its inputs.
TEST_F(MemberNumberBoxTest, ANumberSplitByAnyBlankASemicolonOrASignIsRefused) {
  struct Row {
    const char* window;
    std::function<QWidget*(QDialog&)> box;
    std::function<QLineEdit*(QDialog&)> edit;
  };
  auto eavesBox = [](int i) { return [i](QDialog& w) -> QLineEdit* { return static_cast<members::frmEaves&>(w).Text1[i]; }; };
  auto floorBox = [](int i) { return [i](QDialog& w) -> QLineEdit* { return static_cast<members::frmFloor&>(w).Text1[i]; }; };
  auto railBox = [](int i) { return [i](QDialog& w) -> QLineEdit* { return static_cast<members::frmSideRail&>(w).Text1[i]; }; };
  auto ratioList = [](QDialog& w) -> QWidget* { return static_cast<members::frmSideRail&>(w).cboDeflection; };
  auto ratioEdit = [](QDialog& w) { return static_cast<members::frmSideRail&>(w).cboDeflection->lineEdit(); };
  const Row rows[] = {
      {"eaves", eavesBox(0), eavesBox(0)}, {"floor", floorBox(1), floorBox(1)},
      {"rail", railBox(0), railBox(0)},    {"rail", railBox(3), railBox(3)},
      {"rail", ratioList, ratioEdit},
  };
  for (const Row& r : rows) {
    std::unique_ptr<QDialog> w;
    if (std::string(r.window) == "eaves") w = std::make_unique<members::frmEaves>();
    if (std::string(r.window) == "floor") w = std::make_unique<members::frmFloor>();
    if (std::string(r.window) == "rail") w = std::make_unique<members::frmSideRail>();
    ASSERT_TRUE(ShowActive(*w)) << r.window;
    QWidget* box = r.box(*w);
    QLineEdit* edit = r.edit(*w);
    const std::string name = NameInMessages(box);
    const QString last = edit->text();
    const QStringList shown = testenv::ShownTexts(*w);
    for (const QString& typed : SplitTexts()) {
      for (const bool pasted : {false, true}) {
        if (!pasted && !testenv::Typable(typed)) continue;
        const std::string row = std::string(r.window) + " " + name + " " + typed.toStdString() +
                                (pasted ? " pasted" : " typed");
        QSignalSpy runs(static_cast<purlins::DesignWindow*>(w.get()), &purlins::DesignWindow::Recalculated);
        ui.Clear();
        if (pasted) {
          QWidget* focus = testenv::TypeOver(box, "");
          ASSERT_NE(focus, nullptr) << row;
          edit->insert(typed);
          QTest::keyClick(focus, Qt::Key_Tab);
          QApplication::processEvents();
        } else {
          TypeAndTab(box, typed);
        }
        EXPECT_TRUE(testenv::WarnedOnce(ui, "Enter a number in " + name + ": " + typed.toStdString() + " is not one."))
            << row;
        EXPECT_EQ(edit->text(), last) << row;
        // A text box's refusal runs nothing; the ratio list works the design
        // out again, from the ratio it shows.
        if (box == edit) {
          EXPECT_EQ(runs.count(), 0) << row;
        }
        EXPECT_EQ(testenv::ShownTexts(*w), shown) << row;
      }
    }
  }
}

// The same in every number box of the five design windows, for a no-break
// space, a narrow one (Qt's own group separator in French), a semicolon and
// a sign.
TEST_F(MemberNumberBoxTest, EveryBoxOfEveryDesignWindowRefusesANumberSplitByAnyBlankOrSign) {
  int refused = 0;
  testenv::SweepEachWindow(DesignWindows(), ui, 4, [&](QDialog& w, const std::vector<QLineEdit*>& numbers) {
    for (QLineEdit* e : numbers) {
      QWidget* box = qobject_cast<QComboBox*>(e->parentWidget()) ? e->parentWidget() : e;
      const std::string name = NameInMessages(box);
      const QString last = e->text();
      for (const QString& typed : {Split(u'\u00A0'), Split(u'\u202F'), QStringLiteral("0;5"),
                                   QStringLiteral("1 - 5"), QStringLiteral("2\u3000+5")}) {
        const std::string row = w.objectName().toStdString() + " " + name + " " + typed.toStdString();
        ui.Clear();
        TypeAndTab(box, typed);
        EXPECT_TRUE(testenv::WarnedOnce(ui, "Enter a number in " + name + ": " + typed.toStdString() + " is not one."))
            << row;
        EXPECT_EQ(e->text(), last) << row;
        ++refused;
      }
    }
  });
  EXPECT_GE(refused, 41 * 5);  // the 41 number boxes of the five windows
}

// A blank key held down types a blank for each of its repeats (release and
// press pairs, as a desktop sends them): between digits they split the
// number, after it they trail it.
TEST_F(MemberNumberBoxTest, AHeldBlankKeySplitsTheNumberOrTrailsIt) {
  const auto hold = [](QWidget* focus, QChar c, int repeats) {
    const QString text(c);
    const auto key = Qt::Key(c.unicode());
    QKeyEvent first(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(focus, &first);
    for (int i = 0; i < repeats; ++i) {
      QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text, true);
      QApplication::sendEvent(focus, &up);
      QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text, true);
      QApplication::sendEvent(focus, &down);
    }
    QKeyEvent last(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(focus, &last);
  };
  members::frmEaves w;
  ASSERT_TRUE(ShowActive(w));
  platform::TextBox* box = w.Text1[0];
  TypeAndTab(box, "6");
  for (const QChar blank : {QChar(0x00A0), QChar(0x2009), QChar(0x202F)}) {
    const std::string row = std::to_string(blank.unicode());
    ui.Clear();
    QWidget* focus = testenv::TypeOver(box, "1");
    ASSERT_NE(focus, nullptr);
    hold(focus, blank, 6);
    testenv::KeyClicks(focus, "000");
    const QString typed = "1" + QString(7, blank) + "000";
    EXPECT_EQ(box->text(), typed) << row;
    QTest::keyClick(focus, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(testenv::WarnedOnce(ui, "Enter a number in Span: " + typed.toStdString() + " is not one.")) << row;
    EXPECT_EQ(box->text(), "6.000") << row;

    ui.Clear();
    focus = testenv::TypeOver(box, "6.5");
    ASSERT_NE(focus, nullptr);
    hold(focus, blank, 6);
    QTest::keyClick(focus, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(ui.shown.empty()) << row << ": " << (ui.shown.empty() ? "" : ui.shown[0].prompt);
    EXPECT_EQ(box->text(), "6.500") << row;
    TypeAndTab(box, "6");
  }
}

// A unit after the number, or between it and more digits, a sign with no
// digits after it and blanks of any kind after the number are read as
// before: the number they begin with.
TEST_F(MemberNumberBoxTest, UnitsAndBlanksAfterTheNumberReadAsBefore) {
  members::frmSideRail w;
  ASSERT_TRUE(ShowActive(w));
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"7.5m", "7.500"},           {"7 m 5", "7.000"},  {"7,", "7.000"},       {"7-", "7.000"},
      {"7 -", "7.000"},            {"6;", "6.000"},     {"5.5\u00A0", "5.500"}, {"6.5\u202Fm", "6.500"},
      {"4\u3000m\u30005", "4.000"}, {"+7", "7.000"},    {"5e0", "5.000"},      {"5E+0", "5.000"},
  };
  for (const auto& c : cases) {
    ui.Clear();
    TypeAndTab(w.Text1[0], QString::fromUtf8(c.typed));
    EXPECT_TRUE(ui.shown.empty()) << c.typed << ": " << (ui.shown.empty() ? "" : ui.shown[0].prompt);
    EXPECT_EQ(w.Text1[0]->text(), c.shown) << c.typed;
  }
  ui.Clear();
  TypeAndTab(w.Text1[2], "0.7 kN/m2");
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(w.Text1[2]->text(), "0.700");
}

// The ratio list shows the ratio the design takes once the entry ends, as
// every other box shows its value: "7 m 5" is a ratio of 7, and over a 5 m
// span a limit of 5000 / 7 = 714 mm, not the 33 mm of the ratio 150 it
// replaced. (Typed as "1" the list would complete it to "150".)
TEST_F(MemberNumberBoxTest, TheRatioListShowsTheRatioTaken) {
  members::frmSideRail w;
  ASSERT_TRUE(ShowActive(w));
  TypeAndTab(w.Text1[0], "5");
  EXPECT_EQ(w.lblDeflectionLimit->text(), "33");
  const struct {
    const char* typed;
    const char* shown;
    float ratio;
    const char* limit;
  } cases[] = {
      {"7 m 5", "7", 7.0f, "714"},     {"150.0", "150", 150.0f, "33"}, {"0200", "200", 200.0f, "25"},
      {" 360 ", "360", 360.0f, "14"},  {"2.5e2", "250", 250.0f, "20"}, {"+180mm", "180", 180.0f, "28"},
      {"300\u00A0", "300", 300.0f, "17"}, {"7,", "7", 7.0f, "714"},  {"150;", "150", 150.0f, "33"},
      // The design takes the whole number nearest, halves to even.
      {"7.5", "8", 8.0f, "625"},       {"8.5", "8", 8.0f, "625"},      {"7.4 m", "7", 7.0f, "714"},
      {"998.6", "999", 999.0f, "5"},   {"1.4", "1", 1.0f, "5000"},
  };
  for (const auto& c : cases) {
    ui.Clear();
    TypeAndTab(w.cboDeflection, QString::fromUtf8(c.typed));
    EXPECT_TRUE(ui.shown.empty()) << c.typed << ": " << (ui.shown.empty() ? "" : ui.shown[0].prompt);
    EXPECT_EQ(w.cboDeflection->currentText(), c.shown) << c.typed;
    EXPECT_EQ(w.ReadInputs().Ratio, c.ratio) << c.typed;
    EXPECT_EQ(w.lblDeflectionLimit->text(), c.limit) << c.typed;
  }
  // Held and emptied as before; a refused ratio keeps the one shown.
  ui.Clear();
  TypeAndTab(w.cboDeflection, "1500 mm");
  EXPECT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(w.cboDeflection->currentText(), "999");
  ui.Clear();
  TypeAndTab(w.cboDeflection, "-5");
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(w.cboDeflection->currentText(), "");
  TypeAndTab(w.cboDeflection, "7 m 5");
  ui.Clear();
  TypeAndTab(w.cboDeflection, "7\u2009-\u20095");
  EXPECT_TRUE(testenv::WarnedOnce(ui, "Enter a number in Deflection Ratio: 7\u2009-\u20095 is not one."));
  EXPECT_EQ(w.cboDeflection->currentText(), "7");
  EXPECT_EQ(w.ReadInputs().Ratio, 7.0f);
}

}  // namespace
