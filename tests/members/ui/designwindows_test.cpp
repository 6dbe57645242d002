// Rules the five design windows share: beyond the design size the spare
// height goes to the results grid, and no sheet text box takes more than its
// field in the project file.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "members/ui/frmEaves.h"
#include "members/ui/frmFloor.h"
#include "members/ui/frmSideRail.h"
#include "purlins/ui/frmPurlin.h"
#include "purlins/ui/frmSteep.h"
#include "tests/purlins/ui/window_test_util.h"

namespace {

using namespace purlintest;

class DesignWindowsTest : public WindowTest {};

using Made = std::pair<std::unique_ptr<QDialog>, platform::MSFlexGrid*>;

template <typename W>
std::function<Made()> Maker() {
  return [] {
    auto w = std::make_unique<W>();
    platform::MSFlexGrid* grid = w->MSFlexGrid1;
    return Made(std::move(w), grid);
  };
}

const struct {
  const char* name;
  std::function<Made()> make;
} kWindows[] = {{"purlin", Maker<purlins::frmPurlin>()},
                {"steep", Maker<purlins::frmSteep>()},
                {"eaves", Maker<members::frmEaves>()},
                {"floor", Maker<members::frmFloor>()},
                {"siderail", Maker<members::frmSideRail>()}};

TEST_F(DesignWindowsTest, AtSixteenHundredByTwelveHundredTheGridTakesTheSpareHeight) {
  for (const auto& c : kWindows) {
    auto [w, grid] = c.make();
    ASSERT_TRUE(ShowActive(*w)) << c.name;
    const int before = grid->height();
    const int spare = 1200 - w->height();
    ASSERT_GT(spare, 100) << c.name;
    w->resize(1600, 1200);
    QApplication::processEvents();
    // Nearly all the extra height is the grid's (a little may go to spacing).
    EXPECT_GE(grid->height(), before + spare - 40) << c.name;
    testenv::Grab(w.get(), std::string("design_1600x1200_") + c.name);
  }
}

// What the user sees is what OK stores: typing past a field's width adds
// nothing.
TEST_F(DesignWindowsTest, SheetTextBoxesTakeNoMoreThanTheirFields) {
  const std::pair<const char*, int> fields[] = {{"Sheet No.", 10}, {"Description", 50}, {"Revision Date", 10}};
  for (const auto& c : kWindows) {
    auto [w, grid] = c.make();
    ASSERT_TRUE(ShowActive(*w)) << c.name;
    for (const auto& [name, width] : fields) {
      QLineEdit* box = nullptr;
      for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->accessibleName() == name) box = e;
      ASSERT_NE(box, nullptr) << c.name << " " << name;
      box->setFocus(Qt::TabFocusReason);
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(box, QString(width + 30, QChar('7')));
      EXPECT_EQ(box->text(), QString(width, QChar('7'))) << c.name << " " << name;
    }
  }
}

// Return held in any box of any design window: its repeats run on through
// the boxes, lists and check boxes to the next button and press nothing, in
// the window or beyond it.
TEST_F(DesignWindowsTest, AHeldEnterInAnyBoxPressesNoButton) {
  testenv::LiveDesktop desktop;
  UseDesktop use(desktop);
  int opened = 0;
  frmMain::RegisterPreview([&](QWidget*) { ++opened; });
  purlins::SetUdlCalculatorOpener([&](QWidget*) { ++opened; });
  purlins::SetSnowDriftOpener([&](QWidget*) { ++opened; });
  for (const auto& c : kWindows) {
    auto [w, grid] = c.make();
    ASSERT_TRUE(ShowActive(*w)) << c.name;
    int clicks = 0;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
      QObject::connect(b, &QAbstractButton::clicked, [&] { ++clicks; });
    int boxes = 0;
    for (platform::TextBox* box : w->findChildren<platform::TextBox*>()) {
      if (!box->isVisible() || !box->isEnabled() || box->isReadOnly()) continue;
      for (testenv::Repeats repeats : {testenv::Repeats::PressOnly}) {
        SCOPED_TRACE(std::string(c.name) + " " + box->objectName().toStdString() + ", " +
                     testenv::RepeatsName(repeats));
        ++boxes;
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        testenv::HoldKey(Qt::Key_Return, 1600, repeats);
        EXPECT_EQ(clicks, 0) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                              : "none");
        EXPECT_EQ(opened, 0);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), w.get());
        EXPECT_TRUE(desktop.shown.empty());
      }
    }
    EXPECT_GE(boxes, 8) << c.name;
  }
}

// One mouse click on a command of a member design window while a value
// beyond its bounds is being typed: the press ends the entry with the
// window's one message and the command is carried out, on the value held,
// once the message is answered, by Enter or by a click on its OK; held
// through the message and let go off the button, the click is cancelled.
// A refused entry stops the command with its message. No button is left
// pressed in.
TEST_F(DesignWindowsTest, OneClickCarriesOutTheCommandThatEndedAHeldEntry) {
  testenv::LiveDesktop desktop;
  UseDesktop use(desktop);
  int printed = 0, udl = 0;
  float span = 0;
  frmMain::RegisterPreview([&](QWidget*) {
    ++printed;
    span = modMain::CurrentSection.Params[1];
  });
  purlins::SetUdlCalculatorOpener([&](QWidget*) {
    ++udl;
    span = purlins::UdlInputs.Span;
  });
  using Window = purlins::DesignWindow;
  struct Case {
    const char* name;
    std::function<std::unique_ptr<Window>()> open;
    std::function<platform::TextBox*(Window&)> box;  // the box typed in
    const char* held;                                // what it holds after "20"
    float heldSpan;                                  // the span the command sees, 0: not checked
    std::function<platform::SSCommand*(Window&)> button;
    std::function<int(Window&)> done;
  };
  const auto eaves = [](Window& w) -> members::frmEaves& { return static_cast<members::frmEaves&>(w); };
  const auto floor = [](Window& w) -> members::frmFloor& { return static_cast<members::frmFloor&>(w); };
  const auto rail = [](Window& w) -> members::frmSideRail& { return static_cast<members::frmSideRail&>(w); };
  const auto print = [](Window& w) { return w.SSCommand1[0]; };
  const auto ok = [](Window& w) { return w.SSCommand1[1]; };
  const auto printedCount = [&](Window&) { return printed; };
  const auto stored = [](Window&) { return modMain::SectionCount(); };
  const Case cases[] = {
      {"eaves beam: Print", [] { return std::make_unique<members::frmEaves>(); },
       [&](Window& w) { return eaves(w).Text1[0]; }, "10.000", 10, print, printedCount},
      {"eaves beam: OK", [] { return std::make_unique<members::frmEaves>(); },
       [&](Window& w) { return eaves(w).Text1[0]; }, "10.000", 0, ok, stored},
      // The roof dead load held to 2: the loads worked out from it.
      {"eaves beam: Calculate Loads",
       [] {
         auto w = std::make_unique<members::frmEaves>();
         w->Text1[9]->setText("1.200");
         return w;
       },
       [&](Window& w) { return eaves(w).Text1[5]; }, "2.000", 0, [&](Window& w) { return eaves(w).SSCommand2; },
       [&](Window& w) { return eaves(w).Text1[1]->text() == "1.200" ? 1 : 0; }},
      {"floor beam: Print", [] { return std::make_unique<members::frmFloor>(); },
       [&](Window& w) { return floor(w).Text1[0]; }, "10.000", 10, print, printedCount},
      {"floor beam: OK", [] { return std::make_unique<members::frmFloor>(); },
       [&](Window& w) { return floor(w).Text1[0]; }, "10.000", 0, ok, stored},
      {"side rail: Print", [] { return std::make_unique<members::frmSideRail>(); },
       [&](Window& w) { return rail(w).Text1[0]; }, "10.000", 10, print, printedCount},
      {"side rail: OK", [] { return std::make_unique<members::frmSideRail>(); },
       [&](Window& w) { return rail(w).Text1[0]; }, "10.000", 0, ok, stored},
      {"side rail: Wind UDL Calculator", [] { return std::make_unique<members::frmSideRail>(); },
       [&](Window& w) { return rail(w).Text1[0]; }, "10.000", 10, [&](Window& w) { return rail(w).sscmdUDL; },
       [&](Window&) { return udl; }},
  };
  using Answer = testenv::LiveDesktop::Answer;
  desktop.answerKeyHeld = false;
  for (const Case& c : cases) {
    for (const char* typed : {"20", "abc"}) {
      // Answered by Enter or a click on its OK; held through an answer by
      // Enter and let go off the button, the click is cancelled.
      for (const auto& [answer, elsewhere] :
           {std::pair{Answer::ByProgram, false}, std::pair{Answer::ByEnter, false}, std::pair{Answer::ByMouse, false},
            std::pair{Answer::ByEnter, true}}) {
        const char* by = answer == Answer::ByMouse ? " by a click" : answer == Answer::ByEnter ? " by Enter" : "";
        SCOPED_TRACE(std::string(c.name) + ", " + typed + " typed, answered" + by +
                     (elsewhere ? ", let go elsewhere" : ""));
        const bool held = std::string(typed) == "20" && !elsewhere;
        desktop.answer = answer;
        std::unique_ptr<Window> w = c.open();
        ASSERT_TRUE(ShowActive(*w));
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
          if (e->accessibleName() == "Sheet No.") e->setText("S1");
        platform::TextBox* box = c.box(*w);
        const QString before = box->text();
        ASSERT_EQ(testenv::TypeOver(box, typed), box);
        const int doneBefore = c.done(*w);
        span = 0;
        desktop.Clear();
        if (elsewhere)
          testenv::PressHeldThroughMessage(c.button(*w), desktop, testenv::PointOf(box));
        else
          testenv::ClickReleasedUnderMessage(c.button(*w), desktop);
        QApplication::processEvents();
        ASSERT_EQ(desktop.shown.size(), 1u);
        const bool number = std::string(typed) == "20";
        EXPECT_NE(desktop.shown[0].prompt.find(number ? "was held to " + std::string(c.held) : "Enter a number in"),
                  std::string::npos)
            << desktop.shown[0].prompt;
        EXPECT_EQ(box->text(), number ? QString(c.held) : before);
        EXPECT_EQ(c.done(*w), doneBefore + (held ? 1 : 0));
        if (held && c.heldSpan > 0) {
          EXPECT_FLOAT_EQ(span, c.heldSpan);
        }
        EXPECT_FALSE(c.button(*w)->isDown());
      }
    }
  }
}

}  // namespace

namespace {

// A design window shown with one of its lists, chosen by `member`.
using WithList = std::pair<std::unique_ptr<QDialog>, QComboBox*>;
template <typename W>
std::function<WithList()> ListOf(QComboBox* W::*member) {
  return [member] {
    auto w = std::make_unique<W>();
    QComboBox* list = (*w).*member;
    return WithList(std::move(w), list);
  };
}


// A list of each design window, focused, sent keys by a typing tool: each
// press is a new one where it lands, in the box or in its open list,
// however soon after its key's release. Alt+Down, Down and Return choose
// the entry below; Down, F4, Down and Return the one below that (a list of
// two stops at its end); Escape in the open list closes it and the next
// Escape cancels the window. Return in the list chooses and moves nowhere.
TEST_F(DesignWindowsTest, AListMovesAsFarAsATypingToolsKeysSay) {
  struct List {
    const char* name;
    std::function<WithList()> open;
    int start;
    const char* oneDown;
    const char* twoDown;
  };
  const List lists[] = {
      {"purlin system", ListOf(&purlins::frmPurlin::cboSystem), 0, "Butted", "Heavy End Bay"},
      {"steep roof sag rods", ListOf(&purlins::frmSteep::cboSags), 0, "2", "2"},
      {"side rail deflection ratio", ListOf(&members::frmSideRail::cboDeflection), 1, "200", "360"},
      {"floor beam deflection ratio", ListOf(&members::frmFloor::Combo1), 0, "300", "360"},
  };
  struct Order {
    QStringList keys;
    int chosen;  // times an entry was taken
    const char* List::*shown;  // the entry then shown; null: the one it started on
    bool closesWindow;
  };
  const Order orders[] = {
      {{"alt+Down", "Down", "Return"}, 1, &List::oneDown, false},
      {{"Down", "F4", "Down", "Return"}, 2, &List::twoDown, false},
      {{"alt+Down", "Escape", "Escape"}, 0, nullptr, true},
  };
  for (const auto& [strokeMs, readAhead] : testenv::ToolPaces()) {
    for (const List& l : lists) {
      for (const Order& order : orders) {
        SCOPED_TRACE(std::string(l.name) + ": " + order.keys.join(' ').toStdString() + ", a key every " +
                     std::to_string(strokeMs) + " ms" + (readAhead ? ", read ahead" : ""));
        // A window of its own for each order: one a faulty build left
        // with a list open spoils no other.
        auto [w, list] = l.open();
        ASSERT_TRUE(ShowActive(*w));
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentIndex(l.start);
        const QString start = list->currentText();
        int chosen = 0;
        QObject::connect(list, &QComboBox::activated, [&] { ++chosen; });
        const int tabs = ui.tabsSent;
        testenv::KeyClock() += 1000;
        testenv::ToolKeys(order.keys, strokeMs, readAhead);
        EXPECT_FALSE(list->view()->isVisible());
        EXPECT_EQ(list->currentText(), order.shown ? QString(l.*order.shown) : start);
        EXPECT_EQ(chosen, order.chosen);
        EXPECT_EQ(ui.tabsSent, tabs);
        EXPECT_EQ(modMain::SectionCount(), 0);
        EXPECT_TRUE(ui.shown.empty());
        if (order.closesWindow) {
          EXPECT_FALSE(w->isVisible());
          EXPECT_EQ(w->result(), QDialog::Rejected);
        } else {
          EXPECT_TRUE(w->isVisible());
          EXPECT_EQ(QApplication::focusWidget(), list);
        }
        if (list->view()->isVisible()) testenv::TapKey(Qt::Key_Escape);
        ui.Clear();
      }
    }
  }
}

}  // namespace
