// The engine's error-log window "ZEVudAro - Errors": the error sink's
// mode 1 shows it and adds each report as a line.
#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <vector>

#include "platform/controls.h"
#include "windengine/errorsink.h"

namespace windengine {

class TMapLibErrF : public QWidget, public ErrorLog {
  Q_OBJECT
 public:
  explicit TMapLibErrF(QWidget* parent = nullptr);
  ~TMapLibErrF() override;

  void ShowAndAdd(const std::string& line) override;
  void Hide() override { hide(); }
  void SetCaption(const std::string& caption) override;

  QPlainTextEdit* Memo1 = nullptr;
  platform::SSCommand* Clear1 = nullptr;
  platform::SSCommand* Hide1 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A modal window blocks every window but its own: shown while one is
  // open, the list becomes a window of it, placed beside it, and goes back
  // to being a window of its own when it closes.
  void FollowModal();
  void Rehome(QWidget* owner);
  void PlaceBeside(const QWidget& modal);
  QPointer<QWidget> owner_;
};

// Creates the window hidden and makes it the sink's log; the engine's
// windowed hosts call this at start and EndErrorLogWindow at the end.
TMapLibErrF* StartErrorLogWindow();
void EndErrorLogWindow();

// The smallest list still worth showing.
constexpr QSize kErrorListMinimum(200, 150);

// Where the list (its frame) goes while the modal window `modal` is open,
// all in global coordinates: beside the window, whole, on its right, left,
// lower or upper side, the first with room on the screen; else beside it
// on the roomiest side, made smaller, while still kErrorListMinimum; else
// over the window in the tallest gap between its controls, on the right
// first; else at the screen's top right.
QRect ErrorListPlace(QSize list, const QRect& modal, const std::vector<QRect>& controls, const QRect& screen);

}  // namespace windengine
