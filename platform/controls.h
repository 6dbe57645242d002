// Qt stand-ins for the original's 3-D panels, buttons, frames, option
// buttons and ribbons, under the names the forms use. The text box and the
// grid have their own headers, included here so forms need only this one.
#pragma once

#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <optional>

#include "platform/flexgrid.h"
#include "platform/textbox.h"

namespace platform {

// Form positions and sizes are in twips: 15 to a pixel at 96 dpi.
int Twips(int twips);

// A caption with its '&' mnemonic marks taken out ("&&" stays one '&'),
// for accessible names.
QString StripMnemonic(const QString& caption);

// Disconnects every child widget's signals from owner. A window destroyed
// with the focus in one of its boxes hides itself in the base class's
// destructor, and the box then reports being left: handlers of the already
// destroyed window must not run.
void DetachChildSignals(QObject* owner);

class SSPanel : public QFrame {
  Q_OBJECT
 public:
  enum Bevel { BevelNone, BevelRaised, BevelInset };

  explicit SSPanel(QWidget* parent = nullptr);
  explicit SSPanel(const QString& caption, QWidget* parent = nullptr);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  Qt::Alignment Alignment() const { return alignment_; }
  void SetAlignment(Qt::Alignment alignment);
  Bevel BevelOuter() const { return bevel_; }
  void SetBevel(Bevel bevel, int width = 1);
  // Drawn centred, shrunk to fit when larger than the panel.
  void SetPicture(const QPixmap& picture);
  QPixmap Picture() const { return picture_; }
  // The caption's own font; children keep the panel's font.
  void SetCaptionFont(const QFont& font);
  QFont CaptionFont() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  Qt::Alignment alignment_ = Qt::AlignCenter;
  Bevel bevel_ = BevelRaised;
  QPixmap picture_;
  std::optional<QFont> captionFont_;
};

class SSCommand : public QPushButton {
  Q_OBJECT
 public:
  enum PicturePlace { PictureAbove, PictureLeft };

  explicit SSCommand(QWidget* parent = nullptr);
  explicit SSCommand(const QString& caption, QWidget* parent = nullptr);

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption);
  void SetPicture(const QPixmap& picture, PicturePlace place = PictureAbove);
  QPixmap Picture() const { return picture_; }

  QSize sizeHint() const override;

 signals:
  void Click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Enter and keypad Enter press the focused button, once for each time
  // the key goes down on it (platform/buttonpress.h); so does Space.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPixmap picture_;
  PicturePlace place_ = PictureAbove;
};

class SSFrame : public QGroupBox {
  Q_OBJECT
 public:
  explicit SSFrame(QWidget* parent = nullptr);
  explicit SSFrame(const QString& caption, QWidget* parent = nullptr);

  QString Caption() const { return title(); }
  void SetCaption(const QString& caption);
};

// Option buttons sharing a parent form one group, as in the original.
class SSOption : public QRadioButton {
  Q_OBJECT
 public:
  explicit SSOption(QWidget* parent = nullptr);
  explicit SSOption(const QString& caption, QWidget* parent = nullptr);

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption);
  bool Value() const { return isChecked(); }
  void SetValue(bool on) { setChecked(on); }

 signals:
  // The button was switched on, by the user or by SetValue(true).
  void Click();
};

// A toggle button: pressed in while its Value is true.
class SSRibbon : public QToolButton {
  Q_OBJECT
 public:
  explicit SSRibbon(QWidget* parent = nullptr);
  explicit SSRibbon(const QString& caption, QWidget* parent = nullptr);

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption);
  // The picture sits above the caption.
  void SetPicture(const QPixmap& picture);
  bool Value() const { return isChecked(); }
  void SetValue(bool on) { setChecked(on); }

 signals:
  // The Value changed, by the user or by SetValue.
  void Click();

 private:
  void UpdateStyle();
};

// A dialog's confirm and cancel buttons ("OKBtn", the default, and
// "CancelBtn"), right-aligned in a row of their own.
QHBoxLayout* ConfirmButtons(QWidget* dialog, const QString& confirmCaption, SSCommand*& confirm, SSCommand*& cancel);

}  // namespace platform
