// The two editors of the heights and diagonals: the marker editor, which
// moves, adds or deletes one marker of the chart on a logarithmic scroll
// bar, and the list editor, which edits both lists as lines of text.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <functional>

#include "platform/controls.h"
#include "windhosts/aerix3/halists.h"

namespace aerix3 {

// Modal results of the marker editor.
enum MarkerResult { MarkerMove = 1, MarkerCancel = 2, MarkerNew = 3, MarkerDelete = 4 };

class THaEditF : public QDialog {
  Q_OBJECT
 public:
  explicit THaEditF(QWidget* parent = nullptr);

  // Sets the caption, the label and the value the editor starts from.
  void Start(const QString& caption, const QString& label, float value);
  // The value the editor ends with: the box when it reads as a number above
  // 0, else the scroll bar's or the starting one.
  float MarkerValue() const { return markerValue_; }
  bool BoxReadsAsNumber() const;

  QScrollBar* ScrollBar1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* MaskEdit1 = nullptr;
  platform::SSCommand *BitBtn2 = nullptr, *BitBtn4 = nullptr, *BitBtn3 = nullptr, *BitBtn1 = nullptr;

  void ScrollBar1Scroll(int position);

 private:
  float markerValue_ = 0;
};

class THaEnterF : public QDialog {
  Q_OBJECT
 public:
  // lists: the main window's two lists, changed at once by the set-default
  // button; redraw: the chart after such a change.
  THaEnterF(HaList& heights, HaList& diagonals, std::function<void()> redraw, QWidget* parent = nullptr);

  // Fills both memos from the lists.
  void FillMemos();
  // Reads both memos back into the lists (after OK).
  void ReadMemos();
  // The lists as they were when the editor opened (after Cancel).
  void RestoreSaved();

  QPlainTextEdit* Memo1 = nullptr;  // heights
  QPlainTextEdit* Memo2 = nullptr;  // diagonals
  platform::SSCommand *OkBtn = nullptr, *BitBtn3 = nullptr, *CancelBtn = nullptr;

  void FormActivate();
  void BitBtn3Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  HaList& heights_;
  HaList& diagonals_;
  std::function<void()> redraw_;
  HaList savedHeights_, savedDiagonals_;
  bool defaultsShown_ = false;
};

}  // namespace aerix3
