// A key held on a button that opens a window: its repeats come to that
// window, and there they press nothing, answer nothing and type nothing,
// whatever kind of window it is (a message, Qt's file window, a dialog of
// the program's buttons, a form of boxes, a dialog of Qt's buttons). A
// new press then acts there as usual.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/controls.h"
#include "platform/qt_ui_services.h"
#include "platform/ui_services.h"
#include "tests/support/desktop_input.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/test_env.h"

using namespace platform;
using testenv::Repeats;

namespace {

// What a window that a button opens did with the keys.
struct Outcome {
  int answers = 0;  // buttons of the window pressed, or the window accepted
};

// One kind of window: opens it modally (returning once it has gone) and
// counts its answers.
struct WindowKind {
  const char* name;
  std::function<void(QWidget* parent, Outcome& outcome)> open;
  const char* firstBox;  // the text its first box opens with (nullptr: none)
  int answeredByEnter;   // answers a new Enter gives (0: it moves on in a box)
};

// A dialog of the program's own buttons: confirm (the default) and cancel,
// with a box, as the settings dialogs have.
void OpenProgramDialog(QWidget* parent, Outcome& outcome) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Configure");
  auto* layout = new QVBoxLayout(&dialog);
  auto* box = new TextBox(&dialog);
  box->setText("1.4");
  layout->addWidget(box);
  SSCommand* ok = nullptr;
  SSCommand* cancel = nullptr;
  layout->addLayout(ConfirmButtons(&dialog, "OK", ok, cancel));
  QObject::connect(ok, &SSCommand::Click, &dialog, [&] {
    ++outcome.answers;
    dialog.accept();
  });
  QObject::connect(cancel, &SSCommand::Click, &dialog, [&] {
    ++outcome.answers;
    dialog.reject();
  });
  box->setFocus(Qt::TabFocusReason);
  dialog.exec();
}

// A form of boxes in which Enter moves on, then Adopt (the default) and
// Close: as the load calculator.
void OpenForm(QWidget* parent, Outcome& outcome) {
  QDialog form(parent);
  form.setWindowTitle("Wind UDL Calculator");
  auto* layout = new QVBoxLayout(&form);
  TextBox* first = nullptr;
  for (const char* value : {"0.5", "3", "0.3", "2"}) {
    auto* box = new TextBox(&form);
    box->setText(value);
    layout->addWidget(box);
    QObject::connect(box, &TextBox::KeyPress, [](int& key) {
      if (key != 13) return;
      key = 0;
      Ui().SendTab();
    });
    if (!first) first = box;
  }
  auto* adopt = new SSCommand("Adopt", &form);
  adopt->setDefault(true);
  auto* close = new SSCommand("Close", &form);
  layout->addWidget(adopt);
  layout->addWidget(close);
  QObject::connect(adopt, &SSCommand::Click, &form, [&] {
    ++outcome.answers;
    form.accept();
  });
  QObject::connect(close, &SSCommand::Click, &form, [&] {
    ++outcome.answers;
    form.reject();
  });
  first->setFocus(Qt::TabFocusReason);
  form.exec();
}

// A dialog of Qt's own buttons with a default.
void OpenQtDialog(QWidget* parent, Outcome& outcome) {
  QDialog dialog(parent);
  auto* layout = new QVBoxLayout(&dialog);
  auto* edit = new QLineEdit("name", &dialog);
  layout->addWidget(edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    ++outcome.answers;
    dialog.accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, [&] {
    ++outcome.answers;
    dialog.reject();
  });
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  edit->setFocus(Qt::TabFocusReason);
  dialog.exec();
}

std::vector<WindowKind> Kinds() {
  return {
      {"a message",
       [](QWidget*, Outcome& outcome) {
         const int answer = QtUiServices().MsgBox("Save changes to the current project?", YesNoCancel | Question, "Exit");
         if (answer != ResultCancel) ++outcome.answers;
       },
       nullptr, 1},
      {"the file window",
       [](QWidget*, Outcome& outcome) {
         FileDialogRequest request;
         request.title = "Save Project As";
         request.filter = "Purlex Project Files (*.pxj)|*.pxj";
         request.defaultExt = "pxj";
         request.fileName = "Proj0001.pxj";
         request.initialDir = testenv::TempDir() + "/held";
         std::filesystem::create_directories(request.initialDir);
         if (QtUiServices().SaveFileDialog(request)) ++outcome.answers;
       },
       "Proj0001.pxj", 1},
      {"a dialog of the program's buttons", OpenProgramDialog, "1.4", 1},
      {"a form of boxes", OpenForm, "0.5", 0},
      {"a dialog of Qt's buttons", OpenQtDialog, "name", 1},
  };
}

const char* KeyName(Qt::Key key) {
  return key == Qt::Key_Return ? "Return" : key == Qt::Key_Enter ? "keypad Enter" : "Space";
}

Qt::KeyboardModifiers ModifiersOf(Qt::Key key) { return key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier; }

// The first box of a window, as the window's kind makes it.
QLineEdit* FirstBox(QWidget* window) {
  if (auto* dialog = qobject_cast<QFileDialog*>(window)) {
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
      if (edit->isVisible()) return edit;
  }
  return window->findChild<QLineEdit*>();
}

TEST(HeldKeys, AKeyHeldOnAButtonAnswersNothingInTheWindowItsPressOpened) {
  testenv::LiveDesktop desktop;
  testenv::UseDesktop use(desktop);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* button = new SSCommand("Exit", &window);
  layout->addWidget(button);
  ASSERT_TRUE(ShowActive(window));
  for (const WindowKind& kind : Kinds()) {
    Outcome outcome;
    int opened = 0;
    QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(button, &QAbstractButton::clicked, [&] {
      ++opened;
      kind.open(&window, outcome);
      window.activateWindow();
    });
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
      for (Repeats repeats : {Repeats::Marked, Repeats::Unmarked, Repeats::Mixed, Repeats::PressOnly}) {
        for (int held : {500, 1600, 3000}) {
          SCOPED_TRACE(std::string(kind.name) + ", " + KeyName(key) + " held " + std::to_string(held) + " ms, " +
                       testenv::RepeatsName(repeats));
          ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 5000));
          button->setFocus(Qt::TabFocusReason);
          outcome = {};
          opened = 0;
          bool sawIt = false;
          testenv::HoldKeyOpening(key, held, repeats, ModifiersOf(key), [&](QWidget* up) {
            if (!up) return;
            sawIt = true;
            // Nothing pressed, answered or typed.
            EXPECT_EQ(outcome.answers, 0);
            if (kind.firstBox) {
              QLineEdit* box = FirstBox(up);
              ASSERT_NE(box, nullptr);
              EXPECT_EQ(box->text(), kind.firstBox);
            }
            // A new press acts: Enter answers the window, or in a box
            // moves on; Escape then closes what is left.
            QWidget* focus = QApplication::focusWidget();
            const QPointer<QWidget> window = up;
            testenv::TapKey(Qt::Key_Return);
            QApplication::processEvents();
            const bool gone = !window || !window->isVisible();
            EXPECT_EQ(gone, kind.answeredByEnter > 0);
            if (!gone) {
              EXPECT_NE(QApplication::focusWidget(), focus);
              testenv::TapKey(Qt::Key_Escape);
            }
          });
          EXPECT_TRUE(sawIt) << "the window was gone before the hold ended";
          EXPECT_EQ(opened, 1);
          EXPECT_EQ(outcome.answers, kind.answeredByEnter);
          EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        }
      }
    }
  }
}

// In its own window a held key still types: Return held in an editable
// text of several lines types a line for each repeat, Space held in a box
// a blank for each.
TEST(HeldKeys, AHeldKeyStillTypesWhereItWentDown) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* memo = new QPlainTextEdit(&window);
  auto* box = new QLineEdit(&window);
  layout->addWidget(memo);
  layout->addWidget(box);
  ASSERT_TRUE(ShowActive(window));
  memo->setFocus(Qt::TabFocusReason);
  testenv::HoldKey(Qt::Key_Return, 1000, Repeats::Marked);
  EXPECT_GT(memo->blockCount(), 10);
  box->setFocus(Qt::TabFocusReason);
  testenv::HoldKey(Qt::Key_Space, 1000, Repeats::Marked);
  EXPECT_GT(box->text().size(), 10);
}

}  // namespace
