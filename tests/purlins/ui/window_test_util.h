// Shared set-up of the purlin window tests: fresh settings, the shipped
// section table, a scripted desktop, and helpers that act as a user.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "platform/apppath.h"
#include "platform/controls.h"
#include "platform/numtext.h"
#include "platform/ui_services.h"
#include "purlins/ui/snowdriftopener.h"
#include "purlins/ui/udlopener.h"
#include "shell/designresults.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/project.h"
#include "shell/settings.h"
#include "tests/support/grab.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/test_env.h"

namespace purlintest {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::ResetSettings();
    modMain::Reset();
    modMain::ReadPreferences();
    modMain::ResetCurrentLoadFactors();
    platform::SetAppPath(PURLEX_BIN_DIR);
    ASSERT_TRUE(modMain::LoadSectionProperties(platform::JoinPath(PURLEX_BIN_DIR, "props.csv")));
    ASSERT_GT(modMain::ZSections.size(), 10u);
    ui.Clear();
    platform::SetUi(&ui);
    modMain::EditMode = 2;
  }
  void TearDown() override {
    modMain::ProjectDirty = 0;  // no question while a project window closes
    project.reset();
    purlins::SetUdlCalculatorOpener({});
    purlins::SetSnowDriftOpener({});
    frmMain::RegisterPreview({});
    platform::SetUi(nullptr);
    platform::SetAppPath("");
  }

  // A project window, for the header fields and the section grid.
  frmMain& Project() {
    if (!project) project = std::make_unique<frmMain>();
    return *project;
  }

  platform::ScriptedUi ui;
  std::unique_ptr<frmMain> project;
};

// Types `text` over the box's text, as a user would, and leaves the box
// for `next`.
inline void TypeAndLeave(platform::TextBox* box, const QString& text, QWidget* next) {
  box->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  if (text.isEmpty())
    QTest::keyClick(box, Qt::Key_Delete);
  else
    QTest::keyClicks(box, text);
  next->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
}

// Picks a list entry in one step, as from the list's drop-down (the window
// may refuse it and choose another).
inline void PickEntry(QComboBox* list, int index) {
  list->setFocus(Qt::TabFocusReason);
  list->setCurrentIndex(index);
}

// Clicks a body cell of a grid.
inline void ClickCell(platform::MSFlexGrid* grid, int row, int col) {
  const QModelIndex index = grid->model()->index(row - grid->FixedRows(), col - grid->FixedCols());
  grid->scrollTo(index);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(index).center());
}

// The verdict cell's colour.
inline QColor VerdictColour(platform::MSFlexGrid* grid, int row) {
  const QModelIndex index = grid->model()->index(row - 1, grid->Cols() - 1);
  return grid->model()->data(index, Qt::BackgroundRole).value<QBrush>().color();
}

// Answers the modal windows that open while it lives: `act` gets each new
// one and says whether it was the one it wanted.
class ModalDriver {
 public:
  explicit ModalDriver(std::function<bool(QWidget*)> act) : act_(std::move(act)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  int handled = 0;

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == last_) return;
    last_ = modal;
    if (act_(modal)) ++handled;
  }
  std::function<bool(QWidget*)> act_;
  // Cleared when that window goes, so a new one at the same address counts.
  QPointer<QWidget> last_;
  QTimer timer_;
};

// Rows of the table that pass and fail in the last design run.
inline std::vector<int> RowsWhere(bool passing) {
  std::vector<int> rows;
  for (std::size_t i = 1; i < modMain::SectionResults.size(); ++i)
    if ((modMain::SectionResults[i].Pass != 0) == passing) rows.push_back(static_cast<int>(i));
  return rows;
}

inline int RowOf(const std::string& name) {
  for (std::size_t i = 1; i < modMain::ZSections.size(); ++i)
    if (modMain::ZSections[i].SectionName == name) return static_cast<int>(i);
  return 0;
}

// Tabs from `first` through the window, as a keyboard user would, until the
// focus reaches `target` (at most `limit` steps); the names on the way.
inline QStringList TabUntil(QWidget* first, QWidget* target, int limit = 80) {
  first->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QStringList path;
  for (int i = 0; i < limit && QApplication::focusWidget() != target; ++i) {
    QWidget* from = QApplication::focusWidget();
    if (!from) break;
    QTest::keyClick(from, Qt::Key_Tab);
    QApplication::processEvents();
    if (QApplication::focusWidget()) path << QApplication::focusWidget()->objectName();
  }
  return path;
}

inline QString Fmt(double value, const char* pattern) {
  return QString::fromStdString(platform::FormatPattern(value, pattern));
}

}  // namespace purlintest
