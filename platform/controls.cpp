/*
 * Wraps Qt's frame, button, group box, radio button and tool button in classes that share a
 * Caption and Click vocabulary. Setters store or forward a value and then ask Qt for a new layout
 * or repaint, and sizeHint and paintEvent work from the stored state. The two classes that paint
 * for themselves must measure and draw by the same rules, or contents stop fitting the size they
 * asked for. Buttons turn Qt's clicked or toggled signal into Click, so forms connect to that one
 * signal.
 */
#include "platform/controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <cmath>

#include "platform/buttonpress.h"

namespace platform {

// Dividing by 15.0 keeps the fraction for rounding: 100 twips are 6.67 pixels and give 7, where
// integer division would give 6.
int Twips(int twips) { return int(std::lround(twips / 15.0)); }

// "Save && E&xit" becomes "Save & Exit": the pair yields one '&' and skips its second half, and
// the single mark is dropped. A lone '&' at the end is dropped too.
QString StripMnemonic(const QString& caption) {
  QString plain;
  plain.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
        plain += QLatin1Char('&');
        ++i;
      }
      continue;
    }
    plain += caption[i];
  }
  return plain;
}

// --- SSPanel ---------------------------------------------------------------

SSPanel::SSPanel(QWidget* parent) : QFrame(parent) {
  setAutoFillBackground(true);
  SetBevel(BevelRaised);
}

SSPanel::SSPanel(const QString& caption, QWidget* parent) : SSPanel(parent) { SetCaption(caption); }

void SSPanel::SetCaption(const QString& caption) {
  caption_ = caption;
  setAccessibleName(caption);
  updateGeometry();
  update();
}

// Repaints without updateGeometry, because sizeHint does not depend on the alignment.
void SSPanel::SetAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void SSPanel::SetBevel(Bevel bevel, int width) {
  bevel_ = bevel;
  switch (bevel) {
    case BevelNone: setFrameStyle(QFrame::NoFrame); break;
    case BevelRaised: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    case BevelInset: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
  }
  setLineWidth(width);
  update();
}

void SSPanel::SetPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void SSPanel::SetCaptionFont(const QFont& font) {
  captionFont_ = font;
  updateGeometry();
  update();
}

// Until a caption font is set this follows the widget's font, later changes included.
QFont SSPanel::CaptionFont() const { return captionFont_ ? *captionFont_ : font(); }

QSize SSPanel::sizeHint() const {
  QFontMetrics fm(CaptionFont());
  QSize text = caption_.isEmpty() ? QSize(0, fm.height()) : fm.size(0, caption_);
  // The 8 leaves room for the inset paintEvent gives the caption. With a one-pixel bevel, a 60 by
  // 16 caption asks for 70 by 26; an empty one of that height asks for 20 by 26.
  int frame = 2 * frameWidth() + 8;
  return QSize(text.width() + frame, text.height() + frame).expandedTo(QSize(20, 20));
}

void SSPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QRect inside = contentsRect();
  if (!picture_.isNull()) {
    QSize size = picture_.deviceIndependentSize().toSize();
    // Only shrinks, and keeps the proportions: a 200 by 100 picture in a 50 by 50 panel is drawn
    // at 50 by 25.
    if (size.width() > inside.width() || size.height() > inside.height())
      size.scale(inside.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(inside.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, picture_);
  }
  if (!caption_.isEmpty()) {
    painter.setFont(CaptionFont());
    style()->drawItemText(&painter, inside.adjusted(3, 1, -3, -1), int(alignment_) | Qt::TextWordWrap, palette(),
                          isEnabled(), caption_, foregroundRole());
  }
}

// --- SSCommand -------------------------------------------------------------

namespace {
constexpr int kPictureGap = 2;
}

SSCommand::SSCommand(QWidget* parent) : QPushButton(parent) {
  WatchButtonPresses();
  connect(this, &QPushButton::clicked, this, &SSCommand::Click);
}

SSCommand::SSCommand(const QString& caption, QWidget* parent) : SSCommand(parent) { SetCaption(caption); }

void SSCommand::keyPressEvent(QKeyEvent* event) {
  // Enter on a focused button presses it, as Space does: the rule users of
  // Windows programs expect, whether or not the window has a default button.
  // (The repeats of a held key never get here: the key watch takes them.)
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Keypad Enter carries KeypadModifier, so that bit is masked out before the test. Enter with
  // Ctrl, Shift or Alt goes on to QPushButton.
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    event->accept();
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void SSCommand::SetCaption(const QString& caption) {
  setText(caption);
  setAccessibleName(StripMnemonic(caption));
}

void SSCommand::SetPicture(const QPixmap& picture, PicturePlace place) {
  picture_ = picture;
  place_ = place;
  // Beside the caption Qt's own icon drawing does; above it is drawn here.
  if (place == PictureLeft && !picture.isNull()) {
    setIcon(QIcon(picture));
    setIconSize(picture.deviceIndependentSize().toSize());
  } else {
    // Clears an icon left from an earlier PictureLeft call; paintEvent draws the picture itself,
    // and the base class handles a button without one.
    setIcon(QIcon());
  }
  updateGeometry();
  update();
}

QSize SSCommand::sizeHint() const {
  if (picture_.isNull() || place_ != PictureAbove) return QPushButton::sizeHint();
  QStyleOptionButton option;
  initStyleOption(&option);
  const QSize picture = picture_.deviceIndependentSize().toSize();
  const QSize caption = text().isEmpty() ? QSize() : fontMetrics().size(Qt::TextShowMnemonic, text());
  // A 32 by 32 picture over a 40 by 14 caption needs 40 by 48, gap included, before the style adds
  // its margins. With no caption the invalid QSize has width -1, so the picture's width wins.
  QSize contents(qMax(picture.width(), caption.width()),
                 picture.height() + (caption.isEmpty() ? 0 : kPictureGap + caption.height()));
  return style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, this);
}

void SSCommand::paintEvent(QPaintEvent* event) {
  if (picture_.isNull() || place_ != PictureAbove) {
    QPushButton::paintEvent(event);
    return;
  }
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // The bevel is drawn from an option without text or icon, so that the style adds neither to what
  // is drawn below.
  option.text.clear();
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButtonBevel, option);

  QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  if (isDown()) {
    contents.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
  }
  const QSize pictureSize = picture_.deviceIndependentSize().toSize().boundedTo(contents.size());
  // A caption may run over several lines.
  const int captionHeight = text().isEmpty() ? 0 : fontMetrics().size(Qt::TextShowMnemonic, text()).height();
  const int total = pictureSize.height() + (captionHeight ? kPictureGap + captionHeight : 0);
  // Centres picture, gap and caption as one block: in contents 60 high, a 32 picture and a 14
  // caption total 48, so the picture starts 6 down and the caption 40 down.
  int top = contents.top() + (contents.height() - total) / 2;

  QPixmap picture = picture_;
  if (!isEnabled()) picture = QIcon(picture_).pixmap(pictureSize, devicePixelRatio(), QIcon::Disabled);
  painter.drawPixmap(QRect(QPoint(contents.left() + (contents.width() - pictureSize.width()) / 2, top), pictureSize),
                     picture);
  if (captionHeight) {
    QRect captionRect(contents.left(), top + pictureSize.height() + kPictureGap, contents.width(), captionHeight);
    int flags = Qt::AlignCenter;
    flags |= style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this) ? Qt::TextShowMnemonic
                                                                             : Qt::TextHideMnemonic;
    painter.drawItemText(captionRect, flags, palette(), isEnabled(), text(), QPalette::ButtonText);
  }
  // The bevel control does not include the focus mark, so it is drawn here, last and over the
  // contents.
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

// --- SSFrame ---------------------------------------------------------------

SSFrame::SSFrame(QWidget* parent) : QGroupBox(parent) {}

SSFrame::SSFrame(const QString& caption, QWidget* parent) : SSFrame(parent) { SetCaption(caption); }

void SSFrame::SetCaption(const QString& caption) {
  setTitle(caption);
  setAccessibleName(StripMnemonic(caption));
}

// --- SSOption --------------------------------------------------------------

SSOption::SSOption(QWidget* parent) : QRadioButton(parent) {
  connect(this, &QRadioButton::toggled, this, [this](bool on) {
    // toggled also fires on the button that loses the selection; the test keeps that one silent,
    // so a change within a group gives one Click.
    if (on) emit Click();
  });
}

SSOption::SSOption(const QString& caption, QWidget* parent) : SSOption(parent) { SetCaption(caption); }

void SSOption::SetCaption(const QString& caption) {
  setText(caption);
  setAccessibleName(StripMnemonic(caption));
}

// --- SSRibbon --------------------------------------------------------------

SSRibbon::SSRibbon(QWidget* parent) : QToolButton(parent) {
  WatchButtonPresses();
  setCheckable(true);
  setAutoRaise(false);
  connect(this, &QToolButton::toggled, this, [this](bool) { emit Click(); });
  UpdateStyle();
}

SSRibbon::SSRibbon(const QString& caption, QWidget* parent) : SSRibbon(parent) { SetCaption(caption); }

void SSRibbon::SetCaption(const QString& caption) {
  setText(caption);
  setAccessibleName(StripMnemonic(caption));
  UpdateStyle();
}

void SSRibbon::SetPicture(const QPixmap& picture) {
  setIcon(picture.isNull() ? QIcon() : QIcon(picture));
  if (!picture.isNull()) setIconSize(picture.deviceIndependentSize().toSize());
  UpdateStyle();
}

// Must run after each change of text or icon, since Qt's default style shows only the icon and
// would hide a caption. With neither set, the button counts as text only.
void SSRibbon::UpdateStyle() {
  const bool hasPicture = !icon().isNull();
  const bool hasCaption = !text().isEmpty();
  setToolButtonStyle(hasPicture && hasCaption ? Qt::ToolButtonTextUnderIcon
                     : hasPicture             ? Qt::ToolButtonIconOnly
                                              : Qt::ToolButtonTextOnly);
}

// The buttons belong to dialog, but the row has no parent until the caller adds it to a layout.
// Nothing is connected here, so the caller wires both Click signals.
QHBoxLayout* ConfirmButtons(QWidget* dialog, const QString& confirmCaption, SSCommand*& confirm, SSCommand*& cancel) {
  confirm = new SSCommand(confirmCaption, dialog);
  confirm->setObjectName("OKBtn");
  confirm->setDefault(true);
  cancel = new SSCommand("Cancel", dialog);
  cancel->setObjectName("CancelBtn");
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(confirm);
  row->addWidget(cancel);
  return row;
}

void DetachChildSignals(QObject* owner) {
  // findChildren searches all levels, so nested children are cut off too. Only connections whose
  // receiver is owner go, lambdas with owner as context included; connections between children
  // stay.
  for (QObject* child : owner->findChildren<QObject*>()) child->disconnect(owner);
}

}  // namespace platform
