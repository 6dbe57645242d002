/*
 * Lets the user pick a 100-km square, a position inside a square, or a grid reference, in three
 * modal dialogs, and hands the result to the caller through the launchers at the end. The dialogs
 * and launchers share the engine's PickerState: input handlers write to it, drawing and labels
 * read from it, and a launcher reads the answer back once exec returns. Mouse and keyboard input
 * for the two map pictures arrives through event filters, because the pictures are plain labels.
 * Dialogs close with 1 for accept and 2 for cancel, and the launchers turn Qt's 0 into 2.
 */
#include "windengine/ui/pickerdialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/ui_services.h"
#include "windengine/engine.h"
#include "windengine/help.h"
#include "windengine/helpkey.h"
#include "windengine/ngr.h"
#include "windengine/pickers.h"
#include "windengine/ui/mappaint.h"

namespace windengine {

namespace {

const QColor kGridBlue(128, 128, 255);

// Kept on top, a fixed border, no system buttons.
void PickerFlags(QDialog* d) {
  d->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint |
                    Qt::MSWindowsFixedSizeDialogHint);
  d->setModal(true);
}

// The bold flag also decides the colour: a bold label is red, while a plain one keeps the
// palette's text colour. The size is in pixels, so the text keeps its proportion to the pictures,
// which are sized in pixels too.
QLabel* BigRedLabel(const QString& text, QWidget* parent, bool bold) {
  auto* label = new QLabel(text, parent);
  QFont font("Arial");
  font.setPixelSize(27);
  font.setBold(bold);
  label->setFont(font);
  if (bold) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(p);
  }
  return label;
}

QString Letters(std::uint8_t square) { return QString::fromStdString(SquareLetters(square)); }
std::string S(const QString& text) { return text.toStdString(); }

}  // namespace

// ---------------------------------------------------------------- square

TGBSQ_dialog::TGBSQ_dialog(QWidget* parent) : QDialog(parent) {
  setObjectName("GBSQ_dialog");
  setWindowTitle("Select square");
  PickerFlags(this);
  AttachHelpTopic(this, kHelpPickers);
  QFont font("Arial");
  font.setPixelSize(13);
  setFont(font);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  // Seven columns by thirteen rows of 30-pixel cells take 210 x 390; the label is two rows taller
  // than the picture drawn into it.
  Image1->setFixedSize(210, 392);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setToolTip("Click on required square code");
  Image1->setAccessibleName("Map of the 100-km squares");
  Image1->setAccessibleDescription("Arrow keys move between squares");
  // A label takes no focus by default. Without this policy the arrow keys would never reach the
  // event filter installed below.
  Image1->setFocusPolicy(Qt::StrongFocus);
  Image1->installEventFilter(this);

  auto* panel = new QWidget(this);
  panel->setAutoFillBackground(true);
  QPalette highlight = panel->palette();
  highlight.setColor(QPalette::Window, highlight.color(QPalette::Highlight));
  panel->setPalette(highlight);
  SqLbl = BigRedLabel("??", panel, true);
  SqLbl->setObjectName("SqLbl");
  SqLbl->setAccessibleName("Square");
  Acceptbtn = new platform::SSCommand("&Adopt", panel);
  Acceptbtn->setObjectName("Acceptbtn");
  Acceptbtn->setDefault(true);
  Cancelbtn = new platform::SSCommand("&Cancel", panel);
  Cancelbtn->setObjectName("Cancelbtn");
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(6, 2, 6, 2);
  row->addWidget(SqLbl);
  row->addStretch();
  row->addWidget(Acceptbtn);
  row->addWidget(Cancelbtn);
  // These numbers are the launcher's results. Escape does not pass through here: QDialog rejects
  // with 0, which the launcher maps to 2.
  connect(Acceptbtn, &platform::SSCommand::Click, this, [this] { done(1); });
  connect(Cancelbtn, &platform::SSCommand::Click, this, [this] { done(2); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Image1);
  layout->addWidget(panel);
  setMinimumSize(210, 433);
  DrawPicture();
}

// Works in two layers: picture_ holds the map, grid and letters, and a local copy adds the
// keyboard frame. Picture() therefore returns an image without the frame. The whole picture is
// rebuilt on every call, including the read of the 10-km map.
void TGBSQ_dialog::DrawPicture() {
  picture_ = QImage(210, 390, QImage::Format_RGB32);
  picture_.fill(Qt::white);
  QPainter p(&picture_);
  // Land and sea from the 10-km map, 3 pixels a cell, pale behind the letters.
  // Without the 10-km map the squares stand on white: no error for a picture.
  auto national = std::make_unique<NationalCategoryMap>();
  // With an error_code the file test reports false instead of throwing, and the && then keeps
  // UK10Cat from being called at all.
  std::error_code ec;
  if (std::filesystem::is_regular_file(Engine().DataFolder + kNationalCategoryFile, ec) && UK10Cat(*national)) {
    for (int y = 0; y < 390; ++y)
      for (int x = 0; x < 210; ++x) {
        // The cell is the square's column times ten plus the 3-pixel step inside it; rows are
        // flipped, since pixels count down and northings up. Pixel (95, 200) gives e10 = 10 * 3 +
        // 5 / 3 = 31 and n10 = 10 * (12 - 6) + 9 - 20 / 3 = 63.
        const int e10 = 10 * (x / kSquareCell) + (x % kSquareCell) / 3;
        const int n10 = 10 * (12 - y / kSquareCell) + 9 - (y % kSquareCell) / 3;
        const std::uint8_t c = UK10CatCell(*national, e10, n10);
        // The categories are compared as characters, not numbers: '0' is painted blue, '4' and
        // above pink, and the rest green.
        picture_.setPixelColor(x, y, c == '0' ? QColor(205, 225, 255) : c >= '4' ? QColor(240, 190, 190)
                                                                                   : QColor(200, 235, 190));
      }
  }
  p.setPen(QColor(160, 160, 160));
  for (int c = 0; c <= 7; ++c) p.drawLine(c * kSquareCell, 0, c * kSquareCell, 390);
  for (int r = 0; r <= 13; ++r) p.drawLine(0, r * kSquareCell, 210, r * kSquareCell);
  p.setPen(Qt::black);
  QFont font("Arial");
  font.setPixelSize(12);
  font.setBold(true);
  p.setFont(font);
  for (int s = 0; s < kSquareCount; ++s) {
    const SquarePos pos = SquareOrigin[std::size_t(s)];
    // Square rows count from the south, so row 0 lands in the lowest band of the picture, at y =
    // 12 * 30 = 360.
    const QRect cell(pos.e * kSquareCell, (12 - pos.n) * kSquareCell, kSquareCell, kSquareCell);
    p.drawText(cell, Qt::AlignCenter, Letters(std::uint8_t(s)));
  }
  // Painting on picture_ must be finished before it is drawn into the second image.
  p.end();
  QImage shown(210, 392, QImage::Format_RGB32);
  shown.fill(palette().color(QPalette::Window));
  QPainter q(&shown);
  q.drawImage(0, 0, picture_);
  // The frame marks the keyboard's cell and shows only while the picture has the focus. Insetting
  // it by one pixel keeps the 2-pixel stroke inside the cell, clear of its neighbours.
  if (SquareAt(cursorColumn_, cursorRow_) != kNoSquare && Image1->hasFocus()) {
    q.setPen(QPen(Qt::red, 2));
    q.drawRect(cursorColumn_ * kSquareCell + 1, (12 - cursorRow_) * kSquareCell + 1, kSquareCell - 2, kSquareCell - 2);
  }
  q.end();
  Image1->setPixmap(QPixmap::fromImage(shown));
}

void TGBSQ_dialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(this);
  // Adopt stays disabled on opening until Choose is given a covered square.
  Acceptbtn->setEnabled(false);
}

// The one place where a choice is recorded, for mouse and keyboard alike. It goes into the shared
// state at once, not on Adopt, and kNoSquare is stored as well, so a press on an empty cell
// withdraws an earlier choice.
void TGBSQ_dialog::Choose(std::uint8_t square) {
  Pickers().SquareChoice = square;
  if (square == kNoSquare) {
    SqLbl->setText("??");
    Acceptbtn->setEnabled(false);
  } else {
    SqLbl->setText(Letters(square));
    Acceptbtn->setEnabled(true);
  }
  SqLbl->setAccessibleDescription(SqLbl->text());
}

void TGBSQ_dialog::PressAt(int x, int y) {
  Choose(SquareAtPixel(x, y));
  // After a valid press Return can adopt straight away. Taking the focus from the picture also
  // triggers a redraw without the red frame. The keyboard's cell is not moved by a press.
  if (Acceptbtn->isEnabled()) Acceptbtn->setFocus();
}

bool TGBSQ_dialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image1) {
    if (event->type() == QEvent::MouseButtonPress) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      PressAt(at.x(), at.y());
      return true;
    }
    // By keyboard: the arrows walk the covered squares, each one chosen.
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      int dc = 0, dr = 0;
      if (key == Qt::Key_Left) dc = -1;
      else if (key == Qt::Key_Right) dc = 1;
      else if (key == Qt::Key_Up) dr = 1;
      else if (key == Qt::Key_Down) dr = -1;
      if (dc || dr) {
        int c = cursorColumn_, r = cursorRow_;
        // Steps over cells without a square until a covered one is found or the map's edge is
        // passed. Thirteen steps are enough for the longest line, the 13 rows. From column 5,
        // Right tries 6; if that is empty, 7 is off the map and the cursor stays at 5.
        for (int step = 0; step < 13; ++step) {
          c += dc;
          r += dr;
          if (c < 0 || c > 6 || r < 0 || r > 12) break;
          if (SquareAt(c, r) != kNoSquare) {
            cursorColumn_ = c;
            cursorRow_ = r;
            break;
          }
        }
        // Runs even when the cursor could not move, so an arrow pressed at the edge still chooses
        // the cell it stands on.
        Choose(SquareAt(cursorColumn_, cursorRow_));
        DrawPicture();
        return true;
      }
    }
    // The frame depends on the focus, so both changes need a redraw. The event is passed on
    // afterwards for the label's normal handling.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) DrawPicture();
  }
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- position

TCkmEN_dialog::TCkmEN_dialog(QWidget* parent) : QDialog(parent) {
  setObjectName("CkmEN_dialog");
  setWindowTitle("Select site location to nearest 100m");
  PickerFlags(this);
  AttachHelpTopic(this, kHelpPickers);
  setAutoFillBackground(true);
  QPalette highlight = palette();
  highlight.setColor(QPalette::Window, highlight.color(QPalette::Highlight));
  setPalette(highlight);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  // The map's 100 cells at 4 pixels need 400 each way; base_ is created with this same 401 x 400
  // size.
  Image1->setFixedSize(401, 400);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Without tracking, Qt sends move events only while a button is held, and the figures would not
  // follow a hovering mouse.
  Image1->setMouseTracking(true);
  Image1->setCursor(Qt::ArrowCursor);
  Image1->setAccessibleName("Map of the square");
  Image1->setAccessibleDescription("Arrow keys move the position, Space locks it");
  Image1->setFocusPolicy(Qt::StrongFocus);
  Image1->installEventFilter(this);

  auto* panel = new QWidget(this);
  sqlbl = BigRedLabel("", panel, true);
  sqlbl->setObjectName("sqlbl");
  sqlbl->setAccessibleName("Square");
  EastLbl = BigRedLabel("???", panel, false);
  EastLbl->setObjectName("EastLbl");
  EastLbl->setToolTip("Easting");
  EastLbl->setAccessibleName("Easting");
  NorthLbl = BigRedLabel("???", panel, false);
  NorthLbl->setObjectName("NorthLbl");
  NorthLbl->setToolTip("Northing");
  NorthLbl->setAccessibleName("Northing");
  auto arrow = [panel](Qt::ArrowType type, const QString& name, const QString& accessible) {
    auto* b = new QToolButton(panel);
    b->setArrowType(type);
    b->setObjectName(name);
    b->setAccessibleName(accessible);
    // A held arrow button repeats its clicked signal, and each repeat is one Spin step of 100 m.
    b->setAutoRepeat(true);
    return b;
  };
  EWdown = arrow(Qt::LeftArrow, "EWspinDown", "Easting down");
  EWup = arrow(Qt::RightArrow, "EWspinUp", "Easting up");
  NSdown = arrow(Qt::DownArrow, "NSspinDown", "Northing down");
  NSup = arrow(Qt::UpArrow, "NSspinUp", "Northing up");
  Accept = new platform::SSCommand("&Adopt", panel);
  Accept->setObjectName("Accept");
  Cancel = new platform::SSCommand("&Cancel", panel);
  Cancel->setObjectName("Cancel");
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(6, 2, 6, 4);
  row->addWidget(sqlbl);
  row->addSpacing(8);
  row->addWidget(EastLbl);
  row->addWidget(EWdown);
  row->addWidget(EWup);
  row->addSpacing(8);
  row->addWidget(NorthLbl);
  row->addWidget(NSdown);
  row->addWidget(NSup);
  row->addStretch();
  row->addWidget(Accept);
  row->addWidget(Cancel);
  connect(EWup, &QToolButton::clicked, this, [this] { Spin(true, true); });
  connect(EWdown, &QToolButton::clicked, this, [this] { Spin(true, false); });
  connect(NSup, &QToolButton::clicked, this, [this] { Spin(false, true); });
  connect(NSdown, &QToolButton::clicked, this, [this] { Spin(false, false); });
  connect(Accept, &platform::SSCommand::Click, this, [this] {
    // Copies the working position into the adopted one. SelectLocation reads the Picked pair, so
    // moving about and then cancelling leaves the last adopted position unchanged.
    PickerState& p = Pickers();
    p.PickedEast = p.PickerEast;
    p.PickedNorth = p.PickerNorth;
    done(1);
  });
  connect(Cancel, &platform::SSCommand::Click, this, [this] { done(2); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  layout->addWidget(Image1);
  layout->addWidget(panel);
  setMinimumSize(403, 455);
}

// Loads and paints the map for the square and map type found in PickerState, so both must be set
// before the dialog is shown. If the map cannot be read the background stays white and positions
// can still be picked.
void TCkmEN_dialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(this);
  const PickerState& p = Pickers();
  base_ = QImage(401, 400, QImage::Format_RGB32);
  base_.fill(Qt::white);
  auto tile = std::make_unique<KmTile>();
  const int kind = p.PickerMapType;
  // The range test comes first, so a square index outside the table never reaches the reader. Kind
  // 1 selects its own data; every other kind reads with 0, though PaintMap still receives the kind
  // itself.
  mapRead_ = p.PickerSquare < kSquareCount && GBCkmBytes(*tile, kind == 1 ? 1 : 0, p.PickerSquare);
  if (mapRead_) {
    QPainter painter(&base_);
    PaintMap(painter, 4, *tile, kind);
    painter.setPen(kGridBlue);
    // The picture covers exactly one square, as if the site stood at its middle, 50 km east and 50
    // km north.
    DrawGridLines(painter, 4, 50, 50);
  }
  // Opens unlocked even if the previous use ended locked, because the lock lives in the shared
  // state and outlasts the dialog.
  SetLocked(false);
  sqlbl->setText(Letters(p.PickerSquare));
  // No position is chosen until the mouse or the keyboard gives one.
  EastLbl->setText("???");
  NorthLbl->setText("???");
  EastLbl->setAccessibleDescription(EastLbl->text());
  NorthLbl->setAccessibleDescription(NorthLbl->text());
  Redraw();
}

void TCkmEN_dialog::ShowPosition() {
  const PickerState& p = Pickers();
  EastLbl->setText(QString::fromStdString(ThreeDigits(p.PickerEast)));
  NorthLbl->setText(QString::fromStdString(ThreeDigits(p.PickerNorth)));
  // The accessible name stays fixed as Easting or Northing, so the figures are offered to screen
  // readers as the description.
  EastLbl->setAccessibleDescription(EastLbl->text());
  NorthLbl->setAccessibleDescription(NorthLbl->text());
}

void TCkmEN_dialog::Redraw() {
  // Starts from the clean map every time, so a cross drawn at an earlier position leaves no trace.
  shown_ = base_;
  const PickerState& p = Pickers();
  if (p.PickerLocked) {
    const PickerPoint m = MarkerPixel(p.PickerEast, p.PickerNorth);
    QPainter painter(&shown_);
    painter.setPen(QPen(Qt::white, 3));
    // The marker's north counts up from the bottom and pixels count down. For m.north = 120 the
    // horizontal arm lies at y = 280 and the vertical one runs from 265 to 295.
    painter.drawLine(m.east + 15, 400 - m.north, m.east - 15, 400 - m.north);
    painter.drawLine(m.east, 385 - m.north, m.east, 415 - m.north);
  }
  Image1->setPixmap(QPixmap::fromImage(shown_));
}

// Adopt and the spin buttons work only on a locked position, so a hovering one cannot be adopted.
// Cancel is left enabled throughout.
void TCkmEN_dialog::SetLocked(bool locked) {
  Pickers().PickerLocked = locked;
  for (QWidget* w : std::initializer_list<QWidget*>{Accept, EWup, EWdown, NSup, NSdown}) w->setEnabled(locked);
  Redraw();
}

void TCkmEN_dialog::MoveTo(int x, int y) {
  PickerState& p = Pickers();
  // A locked position ignores the mouse, which lets the pointer travel to the buttons without
  // disturbing it. No redraw is needed below, as an unlocked position has no cross.
  if (p.PickerLocked) return;
  const PickerPoint at = PositionAtPixel(x, y);
  p.PickerEast = at.east;
  p.PickerNorth = at.north;
  ShowPosition();
}

void TCkmEN_dialog::ClickAt(int x, int y) {
  // When unlocked, this takes the clicked pixel before the lock closes on it. When locked, it does
  // nothing, and the click merely releases the position.
  MoveTo(x, y);
  const bool locking = !Pickers().PickerLocked;
  // Must come before the focus moves: Adopt is disabled until the lock is set, and a disabled
  // widget cannot take the focus.
  SetLocked(locking);
  (locking ? static_cast<QWidget*>(Accept) : Cancel)->setFocus();
}

void TCkmEN_dialog::Spin(bool east, bool up) {
  PickerState& p = Pickers();
  if (!p.PickerLocked) return;
  std::int16_t& v = east ? p.PickerEast : p.PickerNorth;
  // Keeps the value within 0 to 999: 998 still steps to 999, where it stops, and 0 does not go
  // below.
  if (up && v <= 998) ++v;
  if (!up && v > 0) --v;
  ShowPosition();
  Redraw();
}

bool TCkmEN_dialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image1) {
    if (event->type() == QEvent::MouseMove) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      MoveTo(at.x(), at.y());
      return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      ClickAt(at.x(), at.y());
      return true;
    }
    if (event->type() == QEvent::KeyPress) {
      // By keyboard: the arrows move the position (ten at a time with Shift)
      // and Space locks it, as a click does.
      auto* key = static_cast<QKeyEvent*>(event);
      PickerState& p = Pickers();
      const int step = key->modifiers() & Qt::ShiftModifier ? 10 : 1;
      int de = 0, dn = 0;
      switch (key->key()) {
        case Qt::Key_Left: de = -step; break;
        case Qt::Key_Right: de = step; break;
        case Qt::Key_Up: dn = step; break;
        case Qt::Key_Down: dn = -step; break;
        case Qt::Key_Space: {
          const bool locking = !p.PickerLocked;
          SetLocked(locking);
          (locking ? static_cast<QWidget*>(Accept) : Cancel)->setFocus();
          return true;
        }
        default: break;
      }
      // Unlike the mouse, the arrows also move a locked position, so the cross has to be redrawn.
      // Keys that change nothing fall through to the dialog's own handling.
      if (de || dn) {
        // The sum is made as an int and clamped before narrowing: 995 with Shift and Right is
        // 1005, kept at 999, and 3 with Shift and Left becomes 0.
        p.PickerEast = std::int16_t(std::clamp(p.PickerEast + de, 0, 999));
        p.PickerNorth = std::int16_t(std::clamp(p.PickerNorth + dn, 0, 999));
        ShowPosition();
        Redraw();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- selector

TArxSiteSelect2F::TArxSiteSelect2F(QWidget* parent) : QDialog(parent) {
  setObjectName("ArxSiteSelect2F");
  setWindowTitle("Aerix Site Selector");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  AttachHelpTopic(this, kHelpSiteSelector);
  QFont font("Arial");
  // Multiplying first matters in whole numbers: 44 / 3 gives 14 pixels, whereas 4 / 3 taken first
  // would leave 11.
  font.setPixelSize(11 * 4 / 3);
  setFont(font);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setDocumentMode(true);
  auto* gridPage = new QWidget;
  auto* label5 = new QLabel("&Grid reference", gridPage);
  NGREd = new QLineEdit("SV000000", gridPage);
  NGREd->setObjectName("NGREd");
  NGREd->setAccessibleName("Grid reference");
  label5->setBuddy(NGREd);
  auto* gridLayout = new QHBoxLayout(gridPage);
  gridLayout->addWidget(label5);
  gridLayout->addWidget(NGREd);
  PageControl1->addTab(gridPage, "Grid reference");

  auto* enPage = new QWidget;
  auto spin = [enPage](const QString& name, const QString& caption) {
    auto* box = new WholeNumberBox(enPage);
    box->setObjectName(name);
    box->SetNoLimits();
    // One step is 100 m, the last digit of a three-figure easting or northing in the reference.
    box->setSingleStep(100);
    box->setAccessibleName(caption);
    return box;
  };
  EastEd = spin("EastEd", "Easting");
  NorthEd = spin("NorthEd", "Northing");
  auto* enLayout = new QGridLayout(enPage);
  auto* label1 = new QLabel("&Easting", enPage);
  label1->setBuddy(EastEd);
  auto* label3 = new QLabel("&Northing", enPage);
  label3->setBuddy(NorthEd);
  enLayout->addWidget(label1, 0, 0);
  enLayout->addWidget(EastEd, 0, 1);
  enLayout->addWidget(new QLabel("metres", enPage), 0, 2);
  enLayout->addWidget(label3, 1, 0);
  enLayout->addWidget(NorthEd, 1, 1);
  enLayout->addWidget(new QLabel("metres", enPage), 1, 2);
  PageControl1->addTab(enPage, "Easting/northing");

  auto* buttons = platform::ConfirmButtons(this, "OK", OKBtn, CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  layout->addLayout(buttons);
  setMinimumSize(193, 119);

  // The dialog must see Return before the boxes do, so that it can check the entry and close in
  // one go.
  for (QWidget* box : std::initializer_list<QWidget*>{NGREd, EastEd, NorthEd}) box->installEventFilter(this);
  connect(NGREd, &QLineEdit::editingFinished, this, [this] {
    // A box also emits editingFinished when a message takes its focus. The busy_ test stops that
    // from running a handler inside a refusal and raising a second message.
    if (!busy_) NGRLeft();
  });
  connect(EastEd, &QSpinBox::editingFinished, this, [this] {
    if (!busy_) EastLeft();
  });
  connect(NorthEd, &QSpinBox::editingFinished, this, [this] {
    if (!busy_) NorthLeft();
  });
  connect(OKBtn, &platform::SSCommand::Click, this, [this] {
    if (OkClicked()) done(1);
  });
  connect(CancelBtn, &platform::SSCommand::Click, this, [this] { done(2); });
}

void TArxSiteSelect2F::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(this);
  PickerState& p = Pickers();
  // Gives the first use a valid reference, so the metres can be filled in from it.
  if (p.SelectedNGR.empty()) p.SelectedNGR = "SV000000";
  NGREd->setText(QString::fromStdString(p.SelectedNGR));
  ShowMetres();
  // The page has to be in front before its box can take the focus; the selected text is then
  // replaced by the first key typed.
  PageControl1->setCurrentIndex(0);
  NGREd->setFocus();
  NGREd->selectAll();
}

bool TArxSiteSelect2F::eventFilter(QObject* watched, QEvent* event) {
  // Return in a box is leaving it and then OK: a refused value keeps the
  // dialog open with its one message.
  if (event->type() == QEvent::KeyPress && (watched == NGREd || watched == EastEd || watched == NorthEd)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      const bool left = watched == NGREd ? NGRLeft() : watched == EastEd ? EastLeft() : NorthLeft();
      if (left && OkClicked()) done(1);
      // Swallowing the key keeps it from the box and the default button, which would otherwise act
      // on the same entry again.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TArxSiteSelect2F::ShowMetres() {
  // A reference that does not parse leaves the metres as they were.
  if (const auto m = MetresOfReference(Pickers().SelectedNGR)) {
    // The boxes are being brought into line with the reference, not edited, so their change
    // signals are held back until the end of this block.
    const QSignalBlocker q1(EastEd), q2(NorthEd);
    EastEd->setValue(int(m->east));
    NorthEd->setValue(int(m->north));
  }
}

// The message, then the page and box to put right; the focus moving there
// must not run another box's leaving.
bool TArxSiteSelect2F::Refuse(const char* message, int page, QWidget* box) {
  busy_ = true;
  platform::MsgBox(message, platform::OKOnly | platform::Critical, S(windowTitle()));
  PageControl1->setCurrentIndex(page);
  box->setFocus();
  busy_ = false;
  // The constant false lets a handler refuse and report failure in a single return statement.
  return false;
}

bool TArxSiteSelect2F::NGRLeft() {
  PickerState& p = Pickers();
  if (NGREd->text().trimmed().isEmpty()) NGREd->setText("SV000000");
  // Only the first eight characters count, so TQ123456789 becomes TQ123456. The text is stored
  // before it is judged, so a refused one stays in SelectedNGR until it is replaced.
  p.SelectedNGR = NGREd->text().left(8).toStdString();
  NGREd->setText(QString::fromStdString(p.SelectedNGR));
  if (MetresOfReference(p.SelectedNGR)) {
    ShowMetres();
    return true;
  }
  return Refuse("Invalid National Grid reference", 0, NGREd);
}

bool TArxSiteSelect2F::RefuseMetres(const char* message, WholeNumberBox* box) {
  if (const auto m = MetresOfReference(Pickers().SelectedNGR)) {
    const QSignalBlocker quiet(box);
    // Restored before the message appears, so the box already shows a usable value behind it. If
    // the reference itself does not parse, the typed value stays.
    box->setValue(int(box == EastEd ? m->east : m->north));
  }
  return Refuse(message, 1, box);
}

bool TArxSiteSelect2F::EastLeft() {
  // A text that is no whole number (such as "5123,5") the box has refused.
  if (!EastEd->Commit()) return false;
  PickerState& p = Pickers();
  // The new easting is worked into the current reference, which remains the single record of the
  // site; the reference box is then updated to match. NorthLeft follows the same path.
  if (const auto moved = WithEasting(p.SelectedNGR, EastEd->value())) {
    p.SelectedNGR = *moved;
    NGREd->setText(QString::fromStdString(*moved));
    return true;
  }
  return RefuseMetres("Invalid Easting", EastEd);
}

bool TArxSiteSelect2F::NorthLeft() {
  if (!NorthEd->Commit()) return false;
  PickerState& p = Pickers();
  if (const auto moved = WithNorthing(p.SelectedNGR, NorthEd->value())) {
    p.SelectedNGR = *moved;
    NGREd->setText(QString::fromStdString(*moved));
    return true;
  }
  return RefuseMetres("Invalid Northing", NorthEd);
}

// Judges the reference box alone, because accepted metres have already been written there by their
// leaving handlers. The normalised form replaces both the stored and the shown text.
bool TArxSiteSelect2F::OkClicked() {
  if (const auto normal = NormalisedReference(NGREd->text().toStdString())) {
    Pickers().SelectedNGR = *normal;
    NGREd->setText(QString::fromStdString(*normal));
    return true;
  }
  return Refuse("Invalid National Grid reference", 0, NGREd);
}

// ---------------------------------------------------------------- launchers

int SelectSquare(std::uint8_t& square, QWidget* parent) {
  TGBSQ_dialog dialog(parent);
  const int result = dialog.exec();
  // Filled in whatever the result, so the caller must check for 1 before using the square.
  square = Pickers().SquareChoice;
  return result == 0 ? 2 : result;
}

int SelectLocation(int square, int& easting, int& northing, QWidget* parent) {
  // Must be set before exec, since showEvent picks the map from it. The index is narrowed to a
  // byte.
  Pickers().PickerSquare = std::uint8_t(square);
  TCkmEN_dialog dialog(parent);
  const int result = dialog.exec();
  // After a cancel these are the values of an earlier Adopt, not of this use.
  easting = Pickers().PickedEast;
  northing = Pickers().PickedNorth;
  return result == 0 ? 2 : result;
}

// The reference is not returned but left in SelectedNGR. The boxes write to it as they are left,
// so it can have changed even when the result is 2.
int SelectSiteReference(QWidget* parent) {
  TArxSiteSelect2F dialog(parent);
  const int result = dialog.exec();
  return result == 0 ? 2 : result;
}

// Runs while the dialog is still whole. The child boxes are deleted later, by the base class, and
// one losing the focus then could emit editingFinished into handlers whose dialog is already
// partly gone.
TArxSiteSelect2F::~TArxSiteSelect2F() { platform::DetachChildSignals(this); }

}  // namespace windengine
