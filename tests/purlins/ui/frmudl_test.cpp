/*
 * Drives the UDL calculator window as a user would, typing into its boxes and clicking its
 * buttons, then checks the results, the diagram, the refusals and what reaches the caller. A
 * hand-over goes in through the globals UdlInputs and UdlMode, and comes back through UdlTargetBox
 * and UdlAdopted. Tests that need another design change those globals before the window is
 * constructed. Leaving a box is what formats the entry, recalculates and redraws, so the typing
 * helpers move the focus on after each entry. Diagram checks read back the recorded draw items,
 * while screen grabs are taken along the way.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "platform/controls.h"
#include "platform/ui_services.h"
#include "purlins/ui/frmUDL.h"
#include "purlins/ui/registerudl.h"
#include "purlins/ui/udlhandover.h"
#include "purlins/ui/udlopener.h"
#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/typed_entry.h"

namespace {

using namespace purlins;
using platform::DrawColour;
using platform::DrawItem;
using platform::DrawKind;
using platform::Rgb;

// The colours that tie a load to its total in the diagram; the block of Load 2 is also checked
// against its colour, for both brush and pen.
constexpr DrawColour kLoad1 = Rgb(0, 64, 192), kLoad2 = Rgb(192, 0, 0), kLoad3 = Rgb(0, 128, 0);
constexpr DrawColour kBlack = Rgb(0, 0, 0);

// The hand-over lives in globals that outlast a test, so SetUp writes all of them again and a test
// may change them freely. The sixth value of UdlInputs is the system, which is why the nine
// numeric boxes show the other nine values.
class FrmUdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui.Clear();
    platform::SetUi(&ui);
    // A purlin window's hand-over: span 6, centres 1.5, Heavy End Bay.
    UdlInputs = {6.0f, 1.5f, 10.0f, 200.0f, 1.0f, 2.0f, 0.15f, 0.1f, 0.6f, 1.25f};
    // Mode 1 is a purlin; the side rail tests switch to 2.
    UdlMode = 1;
    UdlAdopted = 0;
    // A known text in the caller's box, so that a test can tell an adopted result from a box left
    // alone.
    target.setText("1.250");
    UdlTargetBox = &target;
  }
  void TearDown() override {
    // Both globals point at members of the fixture, which is destroyed after this, so they are
    // cleared before they can dangle.
    UdlTargetBox = nullptr;
    platform::SetUi(nullptr);
  }

  // Types into a box and leaves it, as a user does.
  static void TypeAndLeave(platform::TextBox* box, const QString& text, QWidget* next) {
    box->setFocus();
    // Selecting the old text makes the typing replace it instead of adding to it.
    box->selectAll();
    QTest::keyClicks(box, text);
    // Losing the focus is what triggers the work, so next must be a different box from the one
    // typed into.
    next->setFocus();
    QApplication::processEvents();
  }
  // Load 1 over Distance 1, Load 2 over Distance 2, Load 3.
  static void Enter(frmUDL& w, const char* l1, const char* d1, const char* l2, const char* d2, const char* l3) {
    // The box that gets the focus is the next one to be filled, so the entries are left in order
    // and every limit that depends on an earlier entry already has it.
    TypeAndLeave(w.txtLoad[1], l1, w.txtDistance[1]);
    TypeAndLeave(w.txtDistance[1], d1, w.txtLoad[2]);
    TypeAndLeave(w.txtLoad[2], l2, w.txtDistance[2]);
    TypeAndLeave(w.txtDistance[2], d2, w.txtLoad[3]);
    // Load 3 can be disabled, and a disabled box takes no typing, so its value is then left as the
    // window has it.
    if (w.txtLoad[3]->isEnabled()) TypeAndLeave(w.txtLoad[3], l3, w.txtLoad[1]);
  }

  // Records prompts in shown and counts sent tabs in tabsSent, so no message box waits for an
  // answer.
  platform::ScriptedUi ui;
  platform::TextBox target;
};

// One text of the diagram with its position and colour. Equality is exact on the coordinates, so a
// position that is calculated with fractions has to be checked with a tolerance first.
struct Shown {
  std::string text;
  double x, y;
  DrawColour colour;
  friend bool operator==(const Shown&, const Shown&) = default;
};
// Found by GoogleTest through the argument's namespace; a failed comparison then prints readable
// texts instead of raw bytes.
void PrintTo(const Shown& s, std::ostream* out) {
  *out << '"' << s.text << "\" at (" << s.x << ", " << s.y << ") rgb(" << int(s.colour.r) << ',' << int(s.colour.g)
       << ',' << int(s.colour.b) << ')';
}

// Copies the texts in drawing order: the two span labels first, then a distance and a total for
// each stretch of load. The tests index into the result by that order.
std::vector<Shown> Texts(const frmUDL& w) {
  std::vector<Shown> out;
  for (const DrawItem& i : w.VSDraw1->Draw().Items())
    if (i.kind == DrawKind::Text) out.push_back({i.text, i.points[0].x, i.points[0].y, i.textColour});
  return out;
}

// The pointers lead into the window's own list of draw items, so they must be used before the
// window redraws or goes away.
std::vector<const DrawItem*> OfKind(const frmUDL& w, DrawKind kind) {
  std::vector<const DrawItem*> out;
  for (const DrawItem& i : w.VSDraw1->Draw().Items())
    if (i.kind == kind) out.push_back(&i);
  return out;
}

TEST_F(FrmUdlTest, OpensWithTheHandedOverDesignAndNothingWorkedOut) {
  frmUDL w;
  ASSERT_TRUE(ShowActive(w));
  testenv::Grab(&w, "frmUDL_open");
  EXPECT_EQ(w.windowTitle(), "UDL Calculator");
  EXPECT_EQ(w.txtSystem->text(), "Heavy End Bay");
  const QStringList shown = {"6.000", "1.500", "10", "200", "1", "0.150", "0.100", "0.600", "1.250"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(w.Text1[i]->text(), shown[i]) << i;
    EXPECT_FALSE(w.Text1[i]->isEnabled());
    EXPECT_TRUE(w.Text1[i]->isReadOnly());
  }
  EXPECT_EQ(w.Text1[0]->accessibleName(), "Purlin Span");
  EXPECT_EQ(w.Text1[3]->accessibleName(), "Deflection Ratio : Span /");
  EXPECT_EQ(w.Text1[8]->accessibleName(), "Wind Uplift");
  EXPECT_EQ(w.txtLoad[2]->accessibleName(), "Load 2");
  EXPECT_EQ(w.txtDistance[1]->accessibleName(), "Distance 1");
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(w.txtLoad[i]->text(), "");
  EXPECT_EQ(w.sscmdAdopt[0]->text(), "Adopt");
  EXPECT_EQ(w.sscmd->accessibleName(), "Close");
  EXPECT_EQ(w.Span, 6.0);
  EXPECT_EQ(w.System, 2);
  EXPECT_TRUE(w.VSDraw1->Draw().Items().empty());
  EXPECT_EQ(w.lblEndBayUDL->text(), "");
  // Nothing of this opening to adopt yet.
  EXPECT_FALSE(w.sscmdAdopt[0]->isEnabled());
  EXPECT_FALSE(w.sscmdAdopt[1]->isEnabled());
  // The first entry is ready for typing as soon as the window opens.
  EXPECT_EQ(QApplication::focusWidget(), w.txtLoad[1]);
}

TEST_F(FrmUdlTest, SideRailRelabelsAndHidesWhatARailHasNot) {
  UdlInputs = {5.0f, 1.8f, 0, 150.0f, 0, 1.0f, 0, 0, 0.7f, 0.9f};
  UdlMode = 2;
  frmUDL w;
  ASSERT_TRUE(ShowActive(w));
  testenv::Grab(&w, "frmUDL_siderail");
  EXPECT_EQ(w.txtSystem->text(), "Butted");
  EXPECT_EQ(w.Label2[0]->text(), "Rail Span");
  EXPECT_EQ(w.Label2[1]->text(), "Rail Centres");
  EXPECT_EQ(w.Label2[11]->text(), "Wind Pressure Load");
  EXPECT_EQ(w.Label2[17]->text(), "Wind Suction Load");
  EXPECT_EQ(w.Text1[0]->accessibleName(), "Rail Span");
  EXPECT_EQ(w.Text1[8]->accessibleName(), "Wind Suction Load");
  // These four boxes are the ones handed over as 0 above; a rail has no use for them.
  for (int i : {2, 4, 5, 6}) EXPECT_FALSE(w.Text1[i]->isVisible()) << i;
  for (QLabel* l : {w.lblSlope, w.lblSlopeUnit, w.lblStruts, w.lblDead, w.lblDeadUnit, w.lblService, w.lblServiceUnit})
    EXPECT_FALSE(l->isVisible()) << l->text().toStdString();
  for (int i : {0, 1, 3, 7, 8}) EXPECT_TRUE(w.Text1[i]->isVisible()) << i;
  EXPECT_TRUE(w.txtSystem->isVisible());
}

TEST_F(FrmUdlTest, SideRailDoubleSpanIsNotWorkedOutAsHeavyEndBay) {
  // Index 2 means Heavy End Bay for a purlin, but for a rail it has no name and no calculation
  // here. The diagram is still drawn, while the results stay blank and cannot be adopted.
  UdlInputs.SystemIndex = 2;
  UdlMode = 2;
  frmUDL w;
  ASSERT_TRUE(ShowActive(w));
  EXPECT_EQ(w.txtSystem->text(), "");
  Enter(w, "1", "1", "0.8", "2", "0.5");
  EXPECT_FALSE(w.VSDraw1->Draw().Items().empty());
  EXPECT_EQ(w.lblEndBayUDL->text(), "");
  EXPECT_EQ(w.lblInnerBayUDL->text(), "");
  EXPECT_FALSE(w.sscmdAdopt[0]->isEnabled());
}

TEST_F(FrmUdlTest, UnknownSystemChangesNoResult) {
  // An index outside the known systems leaves the name blank and the result at 0, so there is
  // nothing to adopt.
  UdlInputs.SystemIndex = 4;
  frmUDL w;
  ASSERT_TRUE(ShowActive(w));
  EXPECT_EQ(w.txtSystem->text(), "");
  Enter(w, "1", "1", "0.8", "2", "0.5");
  EXPECT_EQ(w.lblEndBayUDL->text(), "");
  EXPECT_EQ(w.EndBayUdl, 0);
  EXPECT_FALSE(w.sscmdAdopt[1]->isEnabled());
}

TEST_F(FrmUdlTest, LeavingAnEntryFormatsItHoldsItAndWorksOut) {
  UdlInputs.SystemIndex = 1;  // Butted
  frmUDL w;
  ASSERT_TRUE(ShowActive(w));
  TypeAndLeave(w.txtLoad[1], "1.25", w.txtDistance[1]);
  EXPECT_EQ(w.txtLoad[1]->text(), "1.250");

  // With centres of 1.5 the loads are 1.5, 1.2 and 0.75 kN/m. Each butted bay is simply supported,
  // so the inner bay has a moment of 0.75 x 6 x 6 / 8 = 3.375. Times 8 / 6 that is 4.5, and
  // divided by 6 and by 1.5 it is 0.500, Load 3 itself.
  Enter(w, "1", "1", ".8", "2", "0.5");
  EXPECT_EQ(w.txtLoad[2]->text(), "0.800");
  EXPECT_EQ(w.lblEndBayUDL->text(),
            QString::fromUtf8("End Bay Equivalent U.D.L = 4.52kN * 8 \u00F7 I = 6.02kN \u00F7 I \u00F7 crs = 0.669kN/m\u00B2"));
  EXPECT_EQ(w.lblInnerBayUDL->text(),
            QString::fromUtf8("Inner Bay Equivalent U.D.L = 3.38kN * 8 \u00F7 I = 4.50kN \u00F7 I \u00F7 crs = 0.500kN/m\u00B2"));
  // The end bay's peak moment, where the shear passes zero about 2.70 m from the outer support.
  // 4.5173 x 8 / 6 = 6.023, and divided by 6 and 1.5 that gives 0.6692.
  EXPECT_NEAR(w.MMEnd, 4.5173, 1e-4);
  EXPECT_NEAR(w.EndBayUdl, 0.6692, 1e-4);
  EXPECT_TRUE(w.sscmdAdopt[0]->isEnabled());
  testenv::Grab(&w, "frmUDL_butted");
}

TEST_F(FrmUdlTest, EnterMovesToTheNextField) {
  frmUDL w;
  ASSERT_TRUE(ShowActive(w));
  w.txtLoad[1]->setFocus();
  QTest::keyClicks(w.txtLoad[1], "1.2");
  QTest::keyClick(w.txtLoad[1], Qt::Key_Return);
  EXPECT_EQ(ui.tabsSent, 1);
  // Still as typed, not 1.200: formatting waits until the box loses the focus, and the scripted UI
  // has only counted the tab.
  EXPECT_EQ(w.txtLoad[1]->text(), "1.2");
}

TEST_F(FrmUdlTest, TabRunsThroughTheEntriesThenEachResultAndItsAdopt) {
  frmUDL w;
  ASSERT_TRUE(ShowActive(w));
  // Results have to exist first, because the Adopt buttons start disabled and Tab passes over
  // disabled controls.
  Enter(w, "1", "1", "0.8", "2", "0.5");
  w.txtLoad[1]->setFocus();
  QStringList order;
  for (int i = 0; i < 9; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order << QApplication::focusWidget()->objectName();
  }
  EXPECT_EQ(order, QStringList({"txtDistance(1)", "txtLoad(2)", "txtDistance(2)", "txtLoad(3)", "lblEndBayUDL",
                                "sscmdAdopt(0)", "lblInnerBayUDL", "sscmdAdopt(1)", "sscmd"}));
}

// What cannot lie on the two spans, and negative loads, are refused with a
// message; the box gets back its last value and nothing else changes.
TEST_F(FrmUdlTest, EntriesOffTheSpansAreRefused) {
  frmUDL w;  // span 6 m
  ASSERT_TRUE(ShowActive(w));
  // Distance 1 of 2 leaves 12 - 2 = 10 m of the two spans, which is the limit quoted for Distance
  // 2 below.
  Enter(w, "1", "2", "0.8", "3", "0.5");
  const QString end = w.lblEndBayUDL->text();
  struct Case {
    int box;  // 1, 2: loads 1, 2; 3, 4: distances 1, 2
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {1, "abc", "A load must be a number of 0 or more."},
      {2, "-0.4", "A load must be a number of 0 or more."},
      {3, "7.5", "Distance 1 must be from 0 to the span, 6.000 m."},
      {3, "-1", "Distance 1 must be from 0 to the span, 6.000 m."},
      {4, "1e9", "Distance 2 must be from 0 to 10.000 m, what is left of the two spans."},
      {4, "10.5", "Distance 2 must be from 0 to 10.000 m, what is left of the two spans."},
      // A decimal comma would read as the number before it.
      {2, "0,8", "Use a decimal point in Load 2: 0.8, not 0,8."},
      {3, "2,5", "Use a decimal point in Distance 1: 2.5, not 2,5."},
  };
  for (const Case& c : cases) {
    platform::TextBox* box = c.box <= 2 ? w.txtLoad[c.box] : w.txtDistance[c.box - 2];
    const QString before = box->text();
    // Emptied for each case, so a count of 1 means that this entry raised exactly one message.
    ui.shown.clear();
    // Load 1 has to be left for another box; the other cases can all go back to Load 1.
    TypeAndLeave(box, c.typed, c.box == 1 ? w.txtLoad[2] : w.txtLoad[1]);
    ASSERT_EQ(ui.shown.size(), 1u) << c.typed;
    EXPECT_EQ(ui.shown[0].prompt, c.message);
    EXPECT_EQ(box->text(), before) << c.typed;
    EXPECT_EQ(w.lblEndBayUDL->text(), end) << c.typed;
  }
  // Distance 2 reaching the end of both spans is taken; then Distance 1 may
  // not grow past what that leaves.
  ui.shown.clear();
  TypeAndLeave(w.txtDistance[2], "10", w.txtLoad[1]);
  EXPECT_TRUE(ui.shown.empty());
  // 3 m fits within the 6 m span on its own, but 3 + 10 = 13 exceeds the 12 m of both spans, so
  // the joint limit refuses it and 2.000 comes back.
  TypeAndLeave(w.txtDistance[1], "3", w.txtLoad[1]);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].prompt, "Distance 1 and Distance 2 together must stay within the two spans, 12.000 m.");
  EXPECT_EQ(w.txtDistance[1]->text(), "2.000");
  EXPECT_TRUE(w.txtLoad[3]->isEnabled());
  EXPECT_EQ(w.txtLoad[3]->text(), "0.500");  // the user's own value
}

TEST_F(FrmUdlTest, AdoptWritesTheResultIntoTheCallersBox) {
  frmUDL w;  // Heavy End Bay
  ASSERT_TRUE(ShowActive(w));
  // Load 2 ends at 2 + 6 = 8 m, so it reaches 2 m into the inner bay.
  Enter(w, "1", "2", "0.8", "6", "0.5");
  testenv::Grab(&w, "frmUDL_heavyendbay");
  EXPECT_NEAR(w.InnerBayUdl, 0.804, 5e-4);
  w.sscmdAdopt[1]->click();
  EXPECT_EQ(target.text(), "0.804");
  // Adopting sets the flag to -1, and the Close button sets it to 0.
  EXPECT_EQ(UdlAdopted, -1);
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(FrmUdlTest, AdoptTheEndBay) {
  UdlInputs.SystemIndex = 0;
  frmUDL w;
  ASSERT_TRUE(ShowActive(w));
  Enter(w, "1", "1", "0.8", "2", "0.5");
  w.sscmdAdopt[0]->click();
  EXPECT_EQ(target.text(), "0.706");
  EXPECT_EQ(UdlAdopted, -1);
}

TEST_F(FrmUdlTest, CloseLeavesTheCallersBox) {
  frmUDL w;
  ASSERT_TRUE(ShowActive(w));
  Enter(w, "1", "1", "0.8", "2", "0.5");
  // A value the window does not write itself, so the 0 below can only come from the Close button.
  UdlAdopted = 5;
  w.sscmd->click();
  EXPECT_EQ(target.text(), "1.250");
  EXPECT_EQ(UdlAdopted, 0);
  EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST_F(FrmUdlTest, TheCloseBoxLeavesTheFlagAsTheCallerSetIt) {
  frmUDL w;
  ASSERT_TRUE(ShowActive(w));
  // The same marker must survive here: closing the window by its frame writes neither -1 nor 0.
  UdlAdopted = 5;
  w.close();
  EXPECT_EQ(UdlAdopted, 5);
  EXPECT_EQ(target.text(), "1.250");
}

TEST_F(FrmUdlTest, DiagramOfLoad2EndingInTheEndBay) {
  frmUDL w;
  ASSERT_TRUE(ShowActive(w));
  // Totals are load x length x centres: 1 x 1 x 1.5 = 1.5, 0.8 x 2 x 1.5 = 2.4, then 0.5 x 3 x 1.5
  // = 2.25 for the rest of the end bay and 0.5 x 6 x 1.5 = 4.5 for the inner bay.
  Enter(w, "1", "1", "0.8", "2", "0.5");
  std::vector<Shown> shown = Texts(w);
  ASSERT_EQ(shown.size(), 10u);
  // Load 3's first total would run into load 2's: it starts 30 units after
  // "2.400kN", taken as 4 digits of 0.636 em, a point of 0.318, "k" 0.579
  // and "N" 0.748, with an em of 90 / 1.164 units: 500 + 4.189 x 77.320 + 30.
  EXPECT_NEAR(shown[7].x, 853.89, 0.01);
  // Rounded once it has passed the tolerance check, so that the exact comparison of the whole list
  // can be used.
  shown[7].x = 854;
  const std::vector<Shown> texts = {
      {"6.000", 450, 850, kBlack},    {"6.000", 1450, 850, kBlack},   {"1.000", 150, 550, kBlack},
      {"1.500kN", 130, 50, kLoad1},   {"2.000", 520, 550, kBlack},    {"2.400kN", 500, 50, kLoad2},
      {"3.000", 850, 550, kBlack},    {"2.250kN", 854, 50, kLoad3},   {"6.000", 1500, 550, kBlack},
      {"4.500kN", 1480, 50, kLoad3}};
  EXPECT_EQ(shown, texts);
  testenv::Grab(&w, "frmUDL_load2_in_end_bay");

  const auto arrows = OfKind(w, DrawKind::Polygon);
  // One triangle for each of the three supports; the first point is repeated at the end to close
  // the outline.
  ASSERT_EQ(arrows.size(), 3u);
  EXPECT_EQ(arrows[1]->points,
            (std::vector<platform::DrawPoint>{{999, 350}, {981.5, 425}, {1016.5, 425}, {999, 350}}));
  EXPECT_EQ(arrows[1]->brush.colour, Rgb(255, 0, 0));

  const auto lines = OfKind(w, DrawKind::Line);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0]->pen.style, platform::PenStyle::Dot);
  EXPECT_EQ(lines[2]->points, (std::vector<platform::DrawPoint>{{1950, 0}, {1950, 1000}}));
  EXPECT_EQ(lines[3]->pen.style, platform::PenStyle::Solid);

  const auto rects = OfKind(w, DrawKind::Rectangle);
  ASSERT_EQ(rects.size(), 5u);  // purlin twice, three blocks
  EXPECT_EQ(rects[0]->brush.colour, Rgb(128, 128, 128));
  EXPECT_EQ(rects[1]->points, (std::vector<platform::DrawPoint>{{1010, 300}, {1950, 350}}));
  EXPECT_EQ(rects[3]->points, (std::vector<platform::DrawPoint>{{350, 150}, {800, 250}}));
  EXPECT_EQ(rects[3]->brush.colour, kLoad2);
  EXPECT_EQ(rects[3]->pen.colour, kLoad2);
  // Load 3 is a single block across the middle support, although its total is given separately for
  // the two bays.
  EXPECT_EQ(rects[4]->points, (std::vector<platform::DrawPoint>{{800, 150}, {1950, 250}}));
  EXPECT_EQ(w.VSDraw1->Draw().Items().back().font.size, 90);
}

TEST_F(FrmUdlTest, DiagramOfLoad2EndingOverTheMiddleSupport) {
  frmUDL w;
  ASSERT_TRUE(ShowActive(w));
  Enter(w, "1", "2", "0.8", "4", "0.5");
  const auto rects = OfKind(w, DrawKind::Rectangle);
  // The diagram is schematic. The end of Load 2 is drawn at 800 within the end bay, at 1000 over
  // the middle support and at 1200 in the inner bay, as the three diagram tests show.
  EXPECT_EQ(rects[3]->points[1].x, 1000);
  const auto texts = Texts(w);
  // Load 2 fills the end bay exactly (2 + 4 = 6), so Load 3 has no stretch there and three pairs
  // of texts remain instead of four.
  ASSERT_EQ(texts.size(), 2u + 3 * 2);
  EXPECT_EQ(texts[6], (Shown{"6.000", 1500, 550, kBlack}));
}

TEST_F(FrmUdlTest, DiagramOfLoad2RunningIntoTheInnerBay) {
  frmUDL w;
  ASSERT_TRUE(ShowActive(w));
  Enter(w, "1", "2", "0.8", "6", "0.5");
  EXPECT_EQ(OfKind(w, DrawKind::Rectangle)[3]->points[1].x, 1200);
  const auto texts = Texts(w);
  // Load 2 is split at the middle support into 4 m and 2 m, which makes four pairs with Load 1 and
  // the rest of Load 3. The inner part weighs 0.8 x 2 x 1.5 = 2.4 kN.
  ASSERT_EQ(texts.size(), 2u + 4 * 2);
  EXPECT_EQ(texts[4], (Shown{"4.000", 520, 550, kBlack}));  // span - Distance 1
  EXPECT_EQ(texts[6], (Shown{"2.000", 1050, 550, kBlack}));
  EXPECT_EQ(texts[7], (Shown{"2.400kN", 1030, 50, kLoad2}));
}

TEST_F(FrmUdlTest, DiagramWithEveryEntryEmpty) {
  frmUDL w;
  ASSERT_TRUE(ShowActive(w));
  w.txtLoad[1]->setFocus();
  w.txtDistance[1]->setFocus();  // leaving an empty box works it out
  QApplication::processEvents();
  EXPECT_EQ(OfKind(w, DrawKind::Rectangle)[3]->points[1].x, 800);
  std::vector<std::string> shown;
  for (const Shown& s : Texts(w)) shown.push_back(s.text);
  // Empty entries count as 0, so Load 3 covers all 6.000 m of both bays with a total of 0.000kN.
  EXPECT_EQ(shown, (std::vector<std::string>{"6.000", "6.000", "0.000", "0.000kN", "0.000", "0.000kN", "6.000",
                                             "0.000kN", "6.000", "0.000kN"}));
}



TEST_F(FrmUdlTest, RegisteredOpenerShowsTheCalculatorModally) {
  // Cleared first, so the opener found below must come from the registration.
  SetUdlCalculatorOpener({});
  RegisterUdlCalculator();
  ASSERT_TRUE(UdlCalculatorOpener());
  QString title;
  bool modal = false;
  // Queued before the opener is called, because that call blocks until the window closes. The
  // timer fires in the dialog's own event loop, notes what it needs and clicks Close to let the
  // call return.
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* w = qobject_cast<frmUDL*>(top);
      if (!w || !w->isVisible()) continue;
      title = w->windowTitle();
      modal = w->isModal() && QApplication::activeModalWidget() == w;
      w->sscmd->click();
    }
  });
  QWidget parent;
  UdlCalculatorOpener()(&parent);
  EXPECT_EQ(title, "UDL Calculator");
  EXPECT_TRUE(modal);
  EXPECT_EQ(UdlAdopted, 0);
  // The opener is global, so it is cleared again for whatever test runs next.
  SetUdlCalculatorOpener({});
}

// Every box of the calculator refuses a decimal comma and keeps its last value.
TEST_F(FrmUdlTest, EveryBoxRefusesADecimalComma) {
  frmUDL w;
  ASSERT_TRUE(ShowActive(w));
  Enter(w, "1", "2", "0.8", "3", "0.5");
  const std::vector<QLineEdit*> numbers = testenv::SweepDecimalComma(w, ui);
  // Three loads and two distances; the read-only design boxes are not among them.
  EXPECT_EQ(numbers.size(), 5u);
  // The callback gives the message expected for each box. The limit for Distance 2 follows from
  // the 2 m entered for Distance 1.
  testenv::SweepNoNumber(w, ui, numbers, [&w](QWidget* box) -> std::string {
    if (box == w.txtDistance[1]) return "Distance 1 must be from 0 to the span, 6.000 m.";
    if (box == w.txtDistance[2]) return "Distance 2 must be from 0 to 10.000 m, what is left of the two spans.";
    return "A load must be a number of 0 or more.";
  });
}

// Two refusals in a row, each answered on a desktop's message box: every
// entry and the one the focus goes on to get back their own values, and
// the UDLs shown are those of the entries shown.
TEST_F(FrmUdlTest, TwoRefusalsInARowGiveEachBoxItsOwnValue) {
  frmUDL w;
  ASSERT_TRUE(ShowActive(w));
  Enter(w, "1", "2", "0.8", "3", "0.5");
  const std::vector<QLineEdit*> numbers = testenv::SweepDecimalComma(w, ui);
  testenv::DesktopMessages desktop;
  platform::SetUi(&desktop);
  // Recalculating from the entries on show lets the sweep compare the UDLs with them.
  EXPECT_EQ(testenv::SweepRefusedPairs(w, desktop, numbers, [&w] { w.Calculate(); }), 4);
  // desktop is declared after the window and so is destroyed before it; the fixture's UI has to be
  // back in place by then.
  platform::SetUi(&ui);
}

}  // namespace
