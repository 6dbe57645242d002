#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui_services.h"
#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
#include "windengine/engine.h"
#include "windengine/errorlogwindow.h"

namespace {

using namespace windengine;

class ErrorLogWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    platform::SetUi(&ui);
    window = StartErrorLogWindow();
  }
  void TearDown() override {
    EndErrorLogWindow();
    platform::SetUi(nullptr);
    ResetEngine();
  }
  platform::ScriptedUi ui;
  TMapLibErrF* window = nullptr;
};

TEST_F(ErrorLogWindow, CreatedHiddenWithItsLayout) {
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "ZEVudAro - Errors");
  EXPECT_EQ(window->size(), QSize(378, 490));
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window->Memo1->isReadOnly());
  EXPECT_EQ(window->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(window->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(window->Clear1->Caption(), "Clear");
  EXPECT_EQ(window->Hide1->Caption(), "Hide");
  EXPECT_EQ(&CurrentErrorLog(), static_cast<ErrorLog*>(window));
}

TEST_F(ErrorLogWindow, ModeOneShowsAndAddsLines) {
  SetErrorMode(1);
  Engine().ErrorCode = 21;
  ReportError("GBV50: Easting=10 out of bounds");
  ReportError("second");
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->Memo1->toPlainText(), "GBV50: Easting=10 out of bounds (21)\nsecond (21)");
  testenv::Grab(window, "engine_error_log");
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(ui.beeps, 0);

  QTest::mouseClick(window->Clear1, Qt::LeftButton);
  EXPECT_TRUE(window->Memo1->toPlainText().isEmpty());
  QTest::mouseClick(window->Hide1, Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());

  ReportError("third");
  EXPECT_TRUE(window->isVisible());
  SetErrorMode(2);  // any other mode hides it
  EXPECT_FALSE(window->isVisible());
}

TEST_F(ErrorLogWindow, CaptionCanBeSet) {
  SetErrorCaption("Aerix - Errors");
  EXPECT_EQ(window->windowTitle(), "Aerix - Errors");
}

TEST_F(ErrorLogWindow, EndRestoresTheMemoryLog) {
  EndErrorLogWindow();
  window = nullptr;
  EXPECT_EQ(&CurrentErrorLog(), static_cast<ErrorLog*>(&BuiltInErrorLog()));
}

// Where the list goes while a modal window is open, worked by hand: the
// list 382 x 494, screens and windows as their frames.
TEST(ErrorListPlace, BesideTheModalWindowElseClearOfItsControls) {
  const QSize list(382, 494);
  const QRect desk(0, 0, 1920, 1080), laptop(0, 0, 1366, 768), small(0, 0, 1024, 768), tiny(0, 0, 800, 600);
  const std::vector<QRect> quickReportRow{QRect(89, 700, 57, 23), QRect(350, 700, 57, 23), QRect(600, 698, 80, 25)};
  struct Case {
    const char* name;
    QRect screen, modal;
    std::vector<QRect> controls;
    QRect expected;
  } cases[] = {
      // Right strip 1386..1919 takes it whole, level with the window's top.
      {"right", desk, QRect(537, 321, 849, 441), {}, QRect(1386, 321, 382, 494)},
      // 20 pixels right of it: the left side, ending at 1199.
      {"left", desk, QRect(1200, 100, 700, 500), {}, QRect(818, 100, 382, 494)},
      // Level with a low window it would leave the screen: up to 1079.
      {"kept on the screen", desk, QRect(100, 800, 900, 200), {}, QRect(1000, 586, 382, 494)},
      // No room either side; below from 200 down.
      {"below", laptop, QRect(0, 0, 1366, 200), {}, QRect(0, 200, 382, 494)},
      // Above, up to the window's top at 600.
      {"above", laptop, QRect(0, 600, 1366, 168), {}, QRect(0, 106, 382, 494)},
      // The quick report on a laptop: 259 pixels right, 258 left, 164
      // below, 163 above: the right, 259 wide.
      {"made smaller", laptop, QRect(258, 163, 849, 441), {}, QRect(1107, 163, 259, 494)},
      // Filling the screen: the right column (642..1023) is clear of the
      // OK button (600..679) above 698, the left one of the boxes above
      // 700; both take it whole, the right first.
      {"over the window", small, small, quickReportRow, QRect(642, 0, 382, 494)},
      // A row of controls across the middle: the taller gap above it.
      {"shorter", tiny, tiny, {QRect(0, 300, 800, 30)}, QRect(418, 0, 382, 300)},
      // No gap of 150 anywhere: the top right of the screen.
      {"nothing clear", tiny, tiny,
       {QRect(0, 100, 800, 10), QRect(0, 250, 800, 10), QRect(0, 400, 800, 10), QRect(0, 550, 800, 10)},
       QRect(418, 0, 382, 494)},
      // A screen smaller than the list: the list no larger than it.
      {"small screen", QRect(0, 0, 300, 400), QRect(0, 0, 300, 400), {}, QRect(0, 0, 300, 400)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QRect place = ErrorListPlace(list, c.modal, c.controls, c.screen);
    EXPECT_EQ(place, c.expected);
    EXPECT_TRUE(c.screen.contains(place));
    if (std::string(c.name) == "nothing clear") continue;
    for (const QRect& control : c.controls) EXPECT_FALSE(place.intersects(control));
  }
}

// A modal dialog with a box and OK, centred on the screen.
struct Modal {
  explicit Modal(QWidget* parent = nullptr) : dialog(new QDialog(parent)) {
    dialog->setWindowTitle("Modal");
    box = new QLineEdit(dialog);
    box->setObjectName("box");
    ok = new QPushButton("OK", dialog);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(box);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->resize(420, 240);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      dialog->move(screen->availableGeometry().center() - dialog->rect().center());
  }
  QRect Global(QWidget* w) const { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }
  QDialog* dialog;
  QLineEdit* box = nullptr;
  QPushButton* ok = nullptr;
};

// Shown while a modal window is open, the list is usable (Hide and Clear
// take clicks as the desktop gives them), covers none of the window's
// controls and leaves the keys with it; it follows a modal window opened
// over that one, and is still the sink's, usable, when they have closed.
TEST_F(ErrorLogWindow, OverAModalWindowTheListIsUsableAndBesideIt) {
  SetErrorMode(1);
  QPointer<TMapLibErrF> list = window;
  Modal outer;
  int nestedResult = -1;
  OnModal([&](QWidget* up) {
    ASSERT_EQ(up, outer.dialog);
    outer.box->setFocus();
    ReportError("one");
    ASSERT_TRUE(list->isVisible());
    for (QWidget* control : std::initializer_list<QWidget*>{outer.box, outer.ok})
      EXPECT_FALSE(list->frameGeometry().intersects(outer.Global(control)));
    EXPECT_FALSE(list->frameGeometry().intersects(outer.dialog->frameGeometry()));  // the screen has room
    EXPECT_EQ(QApplication::activeWindow(), outer.dialog);
    DesktopClick(list->Hide1);
    EXPECT_FALSE(list->isVisible());
    ReportError("two");
    ASSERT_TRUE(list->isVisible());
    DesktopClick(list->Clear1);
    EXPECT_TRUE(list->Memo1->toPlainText().isEmpty());
    // A modal window over this one: the list follows it, and stays with
    // this one when it closes.
    Modal inner(outer.dialog);
    inner.dialog->resize(300, 200);
    OnModal([&](QWidget* top) {
      ASSERT_EQ(top, inner.dialog);
      ReportError("three");
      EXPECT_FALSE(list->frameGeometry().intersects(inner.Global(inner.ok)));
      DesktopClick(list->Clear1);
      EXPECT_TRUE(list->Memo1->toPlainText().isEmpty());
      ReportError("four");
      DesktopClick(inner.ok);
    });
    nestedResult = inner.dialog->exec();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_NE(QApplication::activeWindow(), list.data());
    DesktopClick(list->Hide1);
    EXPECT_FALSE(list->isVisible());
    DesktopClick(outer.ok);
  });
  EXPECT_EQ(outer.dialog->exec(), QDialog::Accepted);
  EXPECT_EQ(nestedResult, QDialog::Accepted);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->parentWidget(), nullptr);
  EXPECT_NE(QApplication::activeWindow(), list.data());
  EXPECT_EQ(&CurrentErrorLog(), static_cast<ErrorLog*>(list.data()));
  ReportError("five");
  ASSERT_TRUE(list->isVisible());
  EXPECT_EQ(list->Memo1->toPlainText(), "four (0)\nfive (0)");
  DesktopClick(list->Hide1);
  EXPECT_FALSE(list->isVisible());
  delete outer.dialog;
}

// A modal window ended while the list is shown beside it, deleted at once
// or later: the list stays, shown, and is still the sink's.
TEST_F(ErrorLogWindow, AModalWindowEndedLeavesTheListShown) {
  SetErrorMode(1);
  QPointer<TMapLibErrF> list = window;
  for (bool later : {false, true}) {
    SCOPED_TRACE(later);
    list->hide();
    Modal modal;
    QPointer<QDialog> dialog = modal.dialog;
    dialog->setWindowModality(Qt::ApplicationModal);
    ASSERT_TRUE(ShowActive(*dialog));
    ReportError("beside");
    ASSERT_TRUE(list->isVisible());
    if (later) {
      dialog->deleteLater();
      QTRY_VERIFY_WITH_TIMEOUT(!dialog, 5000);
    } else {
      delete dialog;
    }
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->parentWidget(), nullptr);
    EXPECT_EQ(&CurrentErrorLog(), static_cast<ErrorLog*>(list.data()));
    DesktopClick(list->Hide1);
    EXPECT_FALSE(list->isVisible());
  }
}

}  // namespace
