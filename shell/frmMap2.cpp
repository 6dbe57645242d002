#include "shell/frmMap2.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <cmath>

#include "platform/apppath.h"
#include "platform/controls.h"

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kButtonStripHeight = 675;   // SSPanel1, twips
constexpr int kCaptionStripHeight = 555;  // SSPanel3, twips

double ToTwips(int pixels) { return double(pixels) * kTwipsPerPixel; }
int ToPixels(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }

// A door with an arrow leading out of it: back to the main screen.
QPixmap ClosePicture() {
  QPixmap pix(20, 20);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x5a, 0x3a, 0x1a), 1));
  p.setBrush(QColor(0xc8, 0x8a, 0x4a));
  p.drawRect(QRectF(9.5, 2.5, 8, 15));
  p.setBrush(QColor(0x5a, 0x3a, 0x1a));
  p.drawEllipse(QPointF(11.5, 10.5), 0.9, 0.9);
  QPainterPath arrow;
  arrow.moveTo(1.5, 10);
  arrow.lineTo(6.5, 5.5);
  arrow.lineTo(6.5, 8);
  arrow.lineTo(12.5, 8);
  arrow.lineTo(12.5, 12);
  arrow.lineTo(6.5, 12);
  arrow.lineTo(6.5, 14.5);
  arrow.closeSubpath();
  p.setPen(QPen(QColor(0x1e, 0x5e, 0x1e), 1));
  p.setBrush(QColor(0x3c, 0xa0, 0x3c));
  p.drawPath(arrow);
  return pix;
}

}  // namespace

ViewportPlacement CentreInPanel(double contentWidth, double contentHeight, double panelWidth, double panelHeight) {
  ViewportPlacement v;
  const double wanted = contentWidth + 260;
  v.width = wanted < panelWidth ? wanted : panelWidth;
  v.height = contentHeight < panelHeight ? contentHeight : panelHeight;
  const double spareWidth = (panelWidth - v.width) / 2;
  v.left = spareWidth > 0 ? spareWidth : 0;
  const double spareHeight = std::round((panelHeight - v.height) / 2);
  v.top = spareHeight > 0 ? spareHeight : 0;
  return v;
}

frmMap2::frmMap2(QWidget* parent) : QDialog(parent) {
  setObjectName("frmMap2");
  setWindowTitle("UK Map");
  setModal(true);

  SSPanel2 = new platform::SSPanel("", this);
  SSPanel2->setObjectName("SSPanel2");

  VSViewPort1 = new QScrollArea(SSPanel2);
  VSViewPort1->setObjectName("VSViewPort1");
  VSViewPort1->setAccessibleName("Snow load map");
  VSViewPort1->setWidgetResizable(false);
  // No border: a viewport as high as the picture shows it without scrolling.
  VSViewPort1->setFrameShape(QFrame::NoFrame);

  canvas_ = new QWidget;
  canvas_->setObjectName("canvas");
  Picture1[0] = new QLabel(canvas_);
  Picture1[0]->setObjectName("Picture1_0");
  Picture1[0]->setAccessibleName("Basic snow load map picture");
  const QPixmap map(QString::fromStdString(platform::JoinPath(platform::AppPath(), "snowmap.png")));
  if (map.isNull()) {
    Picture1[0]->setText("Map picture not found");
    Picture1[0]->setMargin(12);
  } else {
    Picture1[0]->setPixmap(map);
  }
  Picture1[0]->adjustSize();
  // Set one pixel up and left in the viewport, hiding the picture's outer
  // edge, as the form was drawn.
  Picture1[0]->move(platform::Twips(-15), platform::Twips(-15));
  canvas_->resize(Picture1[0]->width() + Picture1[0]->x(), Picture1[0]->height() + Picture1[0]->y());
  VSViewPort1->setWidget(canvas_);

  SSPanel3 = new platform::SSPanel("Snow Loads are to BS 6399 Pt.3 1988.    N.B. Values are given as a guide only.",
                                   this);
  SSPanel3->setObjectName("SSPanel3");
  SSPanel3->setAccessibleName(SSPanel3->Caption());
  QFont captionFont = SSPanel3->font();
  captionFont.setBold(true);
  SSPanel3->SetCaptionFont(captionFont);

  SSPanel1 = new platform::SSPanel("", this);
  SSPanel1->setObjectName("SSPanel1");
  SSCommand1 = new platform::SSCommand("Close", SSPanel1);
  SSCommand1->setObjectName("SSCommand1");
  SSCommand1->SetPicture(ClosePicture(), platform::SSCommand::PictureLeft);
  SSCommand1->setToolTip("Update data and return to main screen");
  SSCommand1->setAutoDefault(false);
  SSCommand1->resize(platform::Twips(1335), platform::Twips(495));
  connect(SSCommand1, &platform::SSCommand::Click, this, &QDialog::accept);

  // Design size, centred on the screen, then maximised.
  resize(platform::Twips(11445), platform::Twips(7920));
  if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
    QRect r = rect();
    r.moveCenter(s->availableGeometry().center());
    move(r.topLeft());
  }
  setWindowState(windowState() | Qt::WindowMaximized);
  VSViewPort1->setFocus();
}

void frmMap2::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int strips = platform::Twips(kButtonStripHeight) + platform::Twips(kCaptionStripHeight);
  // Too low for the two strips: leave everything where it is.
  if (height() <= strips) return;
  const int w = width(), h = height();
  SSPanel1->setGeometry(0, h - platform::Twips(kButtonStripHeight), w, platform::Twips(kButtonStripHeight));
  SSPanel3->setGeometry(0, SSPanel1->y() - platform::Twips(kCaptionStripHeight), w,
                        platform::Twips(kCaptionStripHeight));
  SSPanel2->setGeometry(0, 0, w, h - strips);
  SSCommand1->move((w - SSCommand1->width()) / 2, (SSPanel1->height() - SSCommand1->height()) / 2);
  CentrePicture();
}

void frmMap2::CentrePicture() {
  const ViewportPlacement v = CentreInPanel(ToTwips(Picture1[0]->width()), ToTwips(Picture1[0]->height()),
                                            ToTwips(SSPanel2->width()), ToTwips(SSPanel2->height()));
  VSViewPort1->setGeometry(ToPixels(v.left), ToPixels(v.top), ToPixels(v.width), ToPixels(v.height));
}

void frmMap2::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    SSCommand1->click();
    return;
  }
  QDialog::keyPressEvent(event);  // Escape closes
}
