#include "windengine/errorlogwindow.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace windengine {

TMapLibErrF::TMapLibErrF(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName("MapLibErrF");
  setWindowTitle("ZEVudAro - Errors");
  resize(378, 490);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  auto* panel = new platform::SSPanel(this);
  panel->setObjectName("Panel1");
  Clear1 = new platform::SSCommand("Clear", panel);
  Clear1->setObjectName("Clear1");
  Hide1 = new platform::SSCommand("Hide", panel);
  Hide1->setObjectName("Hide1");
  auto* buttons = new QHBoxLayout(panel);
  buttons->addStretch();
  buttons->addWidget(Clear1);
  buttons->addWidget(Hide1);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Memo1, 1);
  layout->addWidget(panel);

  connect(Clear1, &platform::SSCommand::Click, Memo1, &QPlainTextEdit::clear);
  connect(Hide1, &platform::SSCommand::Click, this, &QWidget::hide);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desk = screen->availableGeometry();
    move(desk.center() - QPoint(width() / 2, height() / 2));
  }
}

namespace {
TMapLibErrF* g_window = nullptr;

// The widgets of a window that a user works: those that take the focus,
// but not a read-only text pane (a report) or what lies inside one.
bool IsControl(const QWidget& w, const QWidget& window) {
  if (!w.isVisible() || !w.isEnabled() || w.focusPolicy() == Qt::NoFocus || w.window() != &window) return false;
  for (const QWidget* p = &w; p && p != &window; p = p->parentWidget()) {
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(p); plain && plain->isReadOnly()) return false;
    if (const auto* rich = qobject_cast<const QTextEdit*>(p); rich && rich->isReadOnly()) return false;
  }
  return true;
}
}  // namespace

TMapLibErrF::~TMapLibErrF() {
  // Ended with a window it belonged to: the sink must not keep it.
  if (g_window == this) {
    SetErrorLog(nullptr);
    g_window = nullptr;
  }
}

void TMapLibErrF::ShowAndAdd(const std::string& line) {
  FollowModal();
  show();
  Memo1->appendPlainText(QString::fromStdString(line));
}

void TMapLibErrF::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void TMapLibErrF::FollowModal() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal) modal = modal->window();
  if (modal == this || modal == owner_.data()) return;
  Rehome(modal);
  if (modal) PlaceBeside(*modal);
}

void TMapLibErrF::Rehome(QWidget* owner) {
  if (owner_) owner_->removeEventFilter(this);
  const bool shown = isVisible();
  const QPoint at = pos();
  const QSize extent = size();
  setParent(owner, windowFlags());
  owner_ = owner;
  if (owner) owner->installEventFilter(this);
  move(at);
  resize(extent);
  // Shown again as it was, it takes the keys from no window; beside a
  // modal window the keys stay with that window's box.
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  if (shown) show();
  setAttribute(Qt::WA_ShowWithoutActivating, owner != nullptr);
}

bool TMapLibErrF::eventFilter(QObject* watched, QEvent* event) {
  if (watched == owner_.data() && !event->spontaneous() &&
      (event->type() == QEvent::Hide || event->type() == QEvent::DeferredDelete)) {
    // Its modal window closes: the list stays, on the modal window under it
    // or on its own, where it is.
    QWidget* next = QApplication::activeModalWidget();
    if (next) next = next->window();
    if (next == owner_.data() || next == this || (next && owner_->isAncestorOf(next))) next = nullptr;
    Rehome(next);
  }
  return QWidget::eventFilter(watched, event);
}

void TMapLibErrF::PlaceBeside(const QWidget& modal) {
  std::vector<QRect> controls;
  for (const QWidget* w : modal.findChildren<QWidget*>())
    if (IsControl(*w, modal)) controls.emplace_back(w->mapToGlobal(QPoint(0, 0)), w->size());
  const QScreen* screen = modal.screen() ? modal.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // A list not shown yet has no frame to measure: the modal window's, on
  // the same desktop, stands in for it.
  const QSize own = frameGeometry().size() - size();
  const QSize frame = own.isNull() ? modal.frameGeometry().size() - modal.size() : own;
  const QRect place = ErrorListPlace(size() + frame, modal.frameGeometry(), controls, screen->availableGeometry());
  move(place.topLeft());
  resize(place.size() - frame);
}

QRect ErrorListPlace(QSize list, const QRect& modal, const std::vector<QRect>& controls, const QRect& screen) {
  const QSize want = list.boundedTo(screen.size());
  // Beside the window: its right, left, lower and upper sides.
  const QRect strips[4] = {
      QRect(QPoint(modal.right() + 1, screen.top()), screen.bottomRight()),
      QRect(screen.topLeft(), QPoint(modal.left() - 1, screen.bottom())),
      QRect(QPoint(screen.left(), modal.bottom() + 1), screen.bottomRight()),
      QRect(screen.topLeft(), QPoint(screen.right(), modal.top() - 1)),
  };
  auto beside = [&](int side, QSize size) {
    const QRect& s = strips[side];
    const int y = std::clamp(modal.top(), s.top(), s.bottom() - size.height() + 1);
    const int x = std::clamp(modal.left(), s.left(), s.right() - size.width() + 1);
    switch (side) {
      case 0: return QRect(QPoint(s.left(), y), size);
      case 1: return QRect(QPoint(s.right() - size.width() + 1, y), size);
      case 2: return QRect(QPoint(x, s.top()), size);
      default: return QRect(QPoint(x, s.bottom() - size.height() + 1), size);
    }
  };
  for (int side = 0; side < 4; ++side)
    if (strips[side].width() >= want.width() && strips[side].height() >= want.height()) return beside(side, want);
  int roomiest = -1;
  QSize fitted;
  for (int side = 0; side < 4; ++side) {
    if (strips[side].isEmpty()) continue;
    const QSize size = want.boundedTo(strips[side].size());
    if (size.width() < kErrorListMinimum.width() || size.height() < kErrorListMinimum.height()) continue;
    if (roomiest < 0 || size.width() * size.height() > fitted.width() * fitted.height()) {
      roomiest = side;
      fitted = size;
    }
  }
  if (roomiest >= 0) return beside(roomiest, fitted);

  // Over the window: for each column the list could stand in, the tallest
  // gap between the controls there.
  const int leftmost = screen.left(), rightmost = screen.right() - want.width() + 1;
  std::vector<int> columns{rightmost, leftmost};
  for (const QRect& c : controls) {
    columns.push_back(std::clamp(c.right() + 1, leftmost, rightmost));
    columns.push_back(std::clamp(c.left() - want.width(), leftmost, rightmost));
  }
  QRect best;
  int bestCover = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const int x = columns[i];
    if (std::find(columns.begin(), columns.begin() + std::ptrdiff_t(i), x) != columns.begin() + std::ptrdiff_t(i))
      continue;
    std::vector<QRect> blocking;
    for (const QRect& c : controls)
      if (c.left() < x + want.width() && c.right() >= x) blocking.push_back(c);
    std::sort(blocking.begin(), blocking.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    int from = screen.top();
    auto gap = [&](int to) {
      const int height = std::min(to - from, want.height());
      if (height <= 0) return;
      const QRect r(x, from, want.width(), height);
      const QRect over = r.intersected(modal);
      const int cover = over.width() * over.height();
      if (height > best.height() || (height == best.height() && cover < bestCover)) {
        best = r;
        bestCover = cover;
      }
    };
    for (const QRect& c : blocking) {
      gap(c.top());
      from = std::max(from, c.bottom() + 1);
    }
    gap(screen.bottom() + 1);
  }
  if (best.height() >= kErrorListMinimum.height()) return best;
  return QRect(QPoint(rightmost, screen.top()), want);
}

TMapLibErrF* StartErrorLogWindow() {
  if (!g_window) {
    g_window = new TMapLibErrF;
    SetErrorLog(g_window);
  }
  return g_window;
}

void EndErrorLogWindow() {
  if (!g_window) return;
  SetErrorLog(nullptr);
  delete g_window;
  g_window = nullptr;
}

}  // namespace windengine
