/*
 * Builds a frameless modal box with a picture painted in code, three labels and an OK button. The
 * constructor lays everything out at fixed sizes but leaves the labels empty; their texts are
 * fetched from the version information whenever the box is shown.
 */
#include "windhosts/aerix3/ui/TAboutF.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include "windhosts/aerix3/ui/hosthelp.h"

namespace aerix3 {

namespace {

// The product picture: wind over a hill.
QPixmap ProductPicture() {
  // The size must agree with the fixed size given to Image1, or the picture is cut or leaves a
  // margin.
  QPixmap picture(404, 260);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 260);
  sky.setColorAt(0, QColor(40, 80, 160));
  sky.setColorAt(1, QColor(170, 205, 240));
  p.fillRect(picture.rect(), sky);
  QPainterPath hill;
  hill.moveTo(0, 260);
  hill.cubicTo(120, 150, 230, 150, 404, 220);
  hill.lineTo(404, 260);
  hill.closeSubpath();
  p.fillPath(hill, QColor(70, 130, 70));
  p.setPen(QPen(QColor(255, 255, 255, 200), 3, Qt::SolidLine, Qt::RoundCap));
  // Five strokes 24 pixels apart, from y = 60 to y = 156, each ending 20 pixels earlier than the
  // one above: x = 330 down to 250.
  for (int k = 0; k < 5; ++k) {
    QPainterPath wind;
    const double y = 60 + 24 * k;
    wind.moveTo(30, y);
    wind.cubicTo(120, y - 18, 220, y + 18, 330 - 20 * k, y - 6);
    p.drawPath(wind);
  }
  QFont title("Arial");
  title.setPixelSize(44);
  title.setBold(true);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 10, 404, 60), Qt::AlignCenter, "Aerix3");
  return picture;
}

}  // namespace

// The version information is kept by reference and read at each showing, so it must outlive the
// use of the dialog.
TAboutF::TAboutF(const TVersionInfo& version, QWidget* parent) : QDialog(parent), version_(version) {
  setObjectName("AboutF");
  setWindowTitle("About Aerix3");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setModal(true);
  QFont font("Arial");
  font.setPixelSize(11);
  setFont(font);
  AttachHostHelp(this, 1);

  auto* frame = new QFrame(this);
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  frame->setLineWidth(5);
  Image1 = new QLabel(frame);
  Image1->setObjectName("Image1");
  Image1->setPixmap(ProductPicture());
  Image1->setFixedSize(404, 260);
  Image1->setAccessibleName("Aerix3");
  auto* inset = new QFrame(frame);
  inset->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  inset->setFixedHeight(104);
  auto label = [inset](const char* name, int pixels, bool bold) {
    auto* l = new QLabel(inset);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont f("Arial");
    f.setPixelSize(pixels);
    f.setBold(bold);
    l->setFont(f);
    return l;
  };
  Label3 = label("Label3", 16, true);
  Label2 = label("Label2", 13, false);
  Label6 = label("Label6", 11, false);
  auto* insetLayout = new QVBoxLayout(inset);
  insetLayout->setContentsMargins(10, 10, 10, 10);
  insetLayout->addWidget(Label3);
  insetLayout->addWidget(Label2);
  insetLayout->addWidget(Label6);
  insetLayout->addStretch();
  BitBtn1 = new platform::SSCommand("OK", frame);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  BitBtn1->setFixedSize(75, 25);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(5, 5, 5, 5);
  frameLayout->addWidget(Image1);
  frameLayout->addWidget(inset);
  frameLayout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame);
  // The width is the picture's 404 plus a 5 pixel margin on both sides. In the height, 260 + 104 +
  // 25 and the margins make 399, which leaves 14 for the spacing between the rows.
  setFixedSize(414, 413);
  // On a work area of 1920 by 1040 the centres are (959, 519) and (206, 206), so the box goes to
  // (753, 313). Without a screen the position is left to the system.
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
  connect(BitBtn1, &platform::SSCommand::Click, this, &QDialog::accept);
}

void TAboutF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Refilled at every show event, not once at construction.
  FormShow();
}

void TAboutF::FormShow() {
  try {
    // The order matters on failure: a label set before the exception keeps its new text, and the
    // later ones stay as they were.
    Label2->setText(QString::fromStdString(version_.FileVersion()));
    Label3->setText(QString::fromStdString(version_.FileDescription()));
    Label6->setText(QString::fromStdString(version_.LegalCopyright()));
  } catch (...) {
    // The labels keep what they had.
  }
}

}  // namespace aerix3
