// Qt's file window as the programs show it, driven as a person does: a name
// typed into its File name box a key at a time, its completion list
// showing what the name matches.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <functional>
#include <string>

#include "platform/ui_services.h"
#include "tests/support/desktop_input.h"
#include "tests/support/qt_test_util.h"

namespace testenv {

// A file window for project files on `folder`: Open Project's, or Save
// Project As's offering Proj0001.pxj and asking before it replaces a file.
inline platform::FileDialogRequest ProjectFileRequest(bool save, const std::string& folder) {
  platform::FileDialogRequest request;
  request.title = save ? "Save Project As" : "Open Project";
  request.filter = "Purlex Project Files (*.pxj)|*.pxj";
  request.defaultExt = "pxj";
  request.initialDir = folder;
  request.mustExist = !save;
  request.overwritePrompt = save;
  if (save) request.fileName = "Proj0001.pxj";
  return request;
}

inline QLineEdit* FileNameBox(QFileDialog* dialog) {
  return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

inline bool CompletionListShows(QLineEdit* box) {
  return box->completer() && box->completer()->popup() && box->completer()->popup()->isVisible();
}

// Types `text` into the box, a key at a time, and waits for the completion
// list to show what it matches. The list reads the folders in the
// background and may miss the moment one is read: as a person would, the
// last character is then typed again.
inline ::testing::AssertionResult TypeUntilTheListShows(QLineEdit* box, const QString& text) {
  TypeText(text, 150);
  for (int tries = 0; tries < 4; ++tries) {
    if (QTest::qWaitFor([&] { return CompletionListShows(box); }, 1500)) return ::testing::AssertionSuccess();
    if (text.isEmpty()) break;
    TapKey(Qt::Key_Backspace);
    TypeText(text.right(1), 150);
  }
  return ::testing::AssertionFailure() << "no completion list for \"" << box->text().toStdString() << "\" ("
                                       << box->completer()->completionCount() << " completions, the box "
                                       << (box->hasFocus() ? "has" : "has not") << " the keys)";
}

// Runs `drive` on the next file window once it is up, its File name box
// emptied and given the keys. A window `drive` left up is closed `closeMs`
// later, and so fails the test.
inline void OnNextFileWindow(std::function<void(QFileDialog*, QLineEdit*)> drive, int closeMs = 1000) {
  OnModal<QFileDialog>([drive, closeMs](QFileDialog* dialog) {
    if (!dialog) {
      ADD_FAILURE() << "no file window came up";
      return;
    }
    QLineEdit* box = FileNameBox(dialog);
    if (!box) {
      ADD_FAILURE() << "no File name box";
      dialog->reject();
      return;
    }
    box->setFocus(Qt::TabFocusReason);
    box->clear();
    drive(dialog, box);
    if (!QTest::qWaitFor([&] { return !dialog->isVisible(); }, closeMs)) {
      ADD_FAILURE() << "the file window is still up, its box reading \"" << box->text().toStdString() << '"';
      if (QWidget* popup = QApplication::activePopupWidget()) popup->hide();
      dialog->reject();
    }
  });
}

// The next file window: `path` typed in full, the list showing, and
// `confirm` (Return or keypad Enter) pressed.
inline void TypePathIntoNextFileWindow(const QString& path, Qt::Key confirm = Qt::Key_Return) {
  OnNextFileWindow([path, confirm](QFileDialog*, QLineEdit* box) {
    ASSERT_TRUE(TypeUntilTheListShows(box, path));
    TapKey(confirm, confirm == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
  });
}

// While it lives, answers each question whether to replace a file (the file
// window's own, or the program's) by a click on Yes, and keeps its text.
class YesToReplace {
 public:
  int asked = 0;
  QString text;

 private:
  ModalDriver driver_{[this](QWidget* up) {
    auto* box = qobject_cast<QMessageBox*>(up);
    if (!box || !box->button(QMessageBox::Yes)) return false;
    ++asked;
    text = box->text();
    DesktopClick(box->button(QMessageBox::Yes));
    return true;
  }};
};

}  // namespace testenv
