#include "reports/frmPreview.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>
#include <QShortcut>
#include <QSlider>
#include <QStyle>

#include "platform/controls.h"
#include "platform/numtext.h"
#include "platform/ui_services.h"
#include "reports/modReports.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/project.h"

namespace {

using platform::Twips;

// VB's Str(): a leading blank for a number that is not negative.
std::string StrOf(int n) { return (n >= 0 ? " " : "") + std::to_string(n); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

frmPreview::frmPreview(QWidget* parent, DocumentBuilder builder)
    : QDialog(parent), builder_(std::move(builder)), printer_(reports::MakePrinter()) {
  setObjectName("frmPreview");
  setWindowTitle("Print Preview");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
  QFont f("MS Sans Serif");
  f.setPointSizeF(8.25);
  f.setBold(true);
  setFont(f);

  MenuBar = new QMenuBar(this);
  MenuBar->setObjectName("MenuBar");
  QMenu* file = MenuBar->addMenu("&File");
  MenuFile[0] = file->addAction("&Print Report", this, &frmPreview::PrintDocument);
  MenuFile[1] = file->addSeparator();
  MenuFile[2] = file->addAction("&Close", this, &QDialog::close);

  SSPanel1 = new platform::SSPanel("", this);
  SSPanel1->setObjectName("SSPanel1");
  SSPanel1->setAccessibleName("Tool bar");
  const char* toolCaptions[] = {"Close", "Print"};
  const char* toolTips[] = {"Close the preview", "Print the report"};
  const QStyle::StandardPixmap toolIcons[] = {QStyle::SP_DialogCloseButton, QStyle::SP_FileIcon};
  for (int i = 0; i < 2; ++i) {
    auto* b = new platform::SSCommand(toolCaptions[i], SSPanel1);
    b->setObjectName(QString("SSCommandToolbar%1").arg(i));
    b->setToolTip(toolTips[i]);
    b->setAccessibleDescription(toolTips[i]);
    b->SetPicture(style()->standardIcon(toolIcons[i]).pixmap(16, 16));
    b->setGeometry(Twips(60 + 690 * i), Twips(60), Twips(630), Twips(630));
    SSCommandToolbar[static_cast<std::size_t>(i)] = b;
  }
  connect(SSCommandToolbar[0], &platform::SSCommand::Click, this, &QDialog::close);
  connect(SSCommandToolbar[1], &platform::SSCommand::Click, this, &frmPreview::PrintDocument);

  vsPrinter1 = new platform::ReportView(this);
  vsPrinter1->setObjectName("vsPrinter1");

  SSPanel2 = new platform::SSPanel("", this);
  SSPanel2->setObjectName("SSPanel2");
  SSPanel2->setAccessibleName("Page bar");
  const char* pageTips[] = {"First page", "Previous page", "Next page", "Last page"};
  const int pageX[] = {30, 330, 1980, 2280};
  const QStyle::StandardPixmap pageIcons[] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                              QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
  for (int i = 0; i < 4; ++i) {
    auto* b = new platform::SSCommand("", SSPanel2);
    b->setObjectName(QString("SSCommandPage%1").arg(i));
    b->setToolTip(pageTips[i]);
    b->setAccessibleName(pageTips[i]);
    b->SetPicture(style()->standardIcon(pageIcons[i]).pixmap(12, 12));
    b->setGeometry(Twips(pageX[i]), Twips(60), Twips(270), Twips(270));
    SSCommandPage[static_cast<std::size_t>(i)] = b;
  }
  connect(SSCommandPage[0], &platform::SSCommand::Click, this, &frmPreview::FirstPage);
  connect(SSCommandPage[1], &platform::SSCommand::Click, this, &frmPreview::PreviousPage);
  connect(SSCommandPage[2], &platform::SSCommand::Click, this, &frmPreview::NextPage);
  connect(SSCommandPage[3], &platform::SSCommand::Click, this, &frmPreview::LastPage);
  const int statusX[] = {630, 2610, 8370, 9420}, statusW[] = {1335, 5715, 1005, 1545};
  const char* statusNames[] = {"Page", "Printer", "Orientation", "Paper size"};
  for (int i = 0; i < 4; ++i) {
    auto* p = new platform::SSPanel("", SSPanel2);
    p->setObjectName(QString("SSPanel3_%1").arg(i));
    p->SetBevel(platform::SSPanel::BevelInset);
    p->setAccessibleName(statusNames[i]);
    p->setGeometry(Twips(statusX[i]), Twips(60), Twips(statusW[i]), Twips(285));
    SSPanel3[static_cast<std::size_t>(i)] = p;
  }

  SSPanel4 = new platform::SSPanel("  Zoom", this);
  SSPanel4->setObjectName("SSPanel4");
  SSPanel4->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Slider1 = new QSlider(Qt::Horizontal, SSPanel4);
  Slider1->setObjectName("Slider1");
  Slider1->setAccessibleName("Zoom");
  Slider1->setRange(10, 250);
  Slider1->setSingleStep(10);
  Slider1->setPageStep(50);
  Slider1->setValue(100);
  Slider1->setGeometry(Twips(630), Twips(30), Twips(4125), Twips(225) + 4);
  connect(Slider1, &QSlider::valueChanged, this, [this](int value) {
    if (settingSlider_) return;
    vsPrinter1->ZoomPercent(value);
    SSPanel5->SetCaption(Q(platform::FormatPattern(vsPrinter1->ZoomPercent(), "#0") + "%"));
  });
  SSPanel5 = new platform::SSPanel("100%", SSPanel4);
  SSPanel5->setObjectName("SSPanel5");
  SSPanel5->SetBevel(platform::SSPanel::BevelInset);
  SSPanel5->setAccessibleName("Zoom percentage");
  SSPanel5->setGeometry(Twips(4800), Twips(60), Twips(915), Twips(225));
  const char* zoomCaptions[] = {"Full Size", "Whole Page", "Page Width"};
  const int zoomX[] = {5760, 6660, 7740}, zoomW[] = {855, 1035, 1035};
  for (int i = 0; i < 3; ++i) {
    auto* b = new platform::SSCommand(zoomCaptions[i], SSPanel4);
    b->setObjectName(QString("SSCommandZoom%1").arg(i));
    b->setGeometry(Twips(zoomX[i]), Twips(30), Twips(zoomW[i]), Twips(285));
    QFont regular = b->font();  // the bold captions would not fit their buttons
    regular.setBold(false);
    b->setFont(regular);
    SSCommandZoom[static_cast<std::size_t>(i)] = b;
    connect(b, &platform::SSCommand::Click, this, [this, i] { Zoom(i); });
  }

  // The window sees the page keys before its controls.
  const std::pair<QKeySequence, std::pair<int, Qt::KeyboardModifiers>> keys[] = {
      {QKeySequence(Qt::Key_PageUp), {Qt::Key_PageUp, Qt::NoModifier}},
      {QKeySequence(Qt::Key_PageDown), {Qt::Key_PageDown, Qt::NoModifier}},
      {QKeySequence(Qt::CTRL | Qt::Key_PageUp), {Qt::Key_PageUp, Qt::ControlModifier}},
      {QKeySequence(Qt::CTRL | Qt::Key_PageDown), {Qt::Key_PageDown, Qt::ControlModifier}},
  };
  for (const auto& entry : keys) {
    auto* shortcut = new QShortcut(entry.first, this);
    shortcut->setAutoRepeat(true);
    const auto key = entry.second;
    connect(shortcut, &QShortcut::activated, this, [this, key] { KeyDown(key.first, key.second); });
  }

  setTabOrder(SSCommandToolbar[0], SSCommandToolbar[1]);
  setTabOrder(SSCommandToolbar[1], vsPrinter1);
  setTabOrder(vsPrinter1, SSCommandPage[0]);
  for (int i = 0; i < 3; ++i) setTabOrder(SSCommandPage[static_cast<std::size_t>(i)], SSCommandPage[static_cast<std::size_t>(i + 1)]);
  setTabOrder(SSCommandPage[3], Slider1);
  setTabOrder(Slider1, SSCommandZoom[0]);
  setTabOrder(SSCommandZoom[0], SSCommandZoom[1]);
  setTabOrder(SSCommandZoom[1], SSCommandZoom[2]);

  // Sized to the screen: as tall as it allows, wide enough for a portrait
  // page, never smaller than the original's layout.
  const int menuH = MenuBar->sizeHint().height();
  QSize size(Twips(11025), Twips(6690) + menuH);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    const int height = std::max(size.height(), available.height() * 9 / 10);
    const int width = std::max(size.width(), std::min(available.width() * 9 / 10, height * 9 / 10));
    size = QSize(std::min(width, available.width()), std::min(height, available.height()));
    resize(size);
    move(available.center() - rect().center());
  } else {
    resize(size);
  }
  LayoutBars();
  vsPrinter1->setFocus();
}

frmPreview::~frmPreview() = default;

void frmPreview::LayoutBars() {
  const int menuH = MenuBar->sizeHint().height();
  MenuBar->setGeometry(0, 0, width(), menuH);
  SSPanel1->setGeometry(0, menuH, width(), Twips(765));
  SSPanel4->setGeometry(0, height() - Twips(345), width(), Twips(345));
  SSPanel2->setGeometry(0, height() - Twips(345) - Twips(405), width(), Twips(405));
}

void frmPreview::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayoutBars();
  const int menuH = MenuBar->sizeHint().height();
  const int clientW = width(), clientH = height() - menuH;
  if (clientW < Twips(1500) || clientH < Twips(2400)) return;  // the surface keeps its last size
  vsPrinter1->setGeometry(0, menuH + SSPanel1->height() + Twips(15), clientW,
                          clientH - SSPanel1->height() - SSPanel2->height() - SSPanel4->height() - Twips(15));
}

void frmPreview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The page is read across its width from the start, not in a corner.
  if (!fitted_) {
    fitted_ = true;
    Zoom(2);
  }
}

void frmPreview::Load() {
  try {
    vsPrinter1->Surface().PageOrientation(0);
    vsPrinter1->PreviewOn(true);
    vsPrinter1->setVisible(true);
    const reports::PrintOutcome outcome = builder_ ? builder_(vsPrinter1->Surface())
                                                   : reports::PrintReport(vsPrinter1->Surface(), modMain::ReportKind);
    vsPrinter1->Refresh();
    QApplication::processEvents();
    vsPrinter1->ShownPage(vsPrinter1->Surface().PageTotal());
    vsPrinter1->ShownPage(1);
    UpdatePageStatus();
    // Shown before its pages were drawn: fit again now that they are there.
    if (isVisible()) Zoom(2);
    if (!outcome.problems.empty()) {
      std::string text;
      for (const auto& p : outcome.problems) text += (text.empty() ? "" : "\n") + p;
      platform::MsgBox(text, platform::OKOnly | platform::Exclamation, modMain::kAppTitle);
    }
  } catch (const std::exception& e) {
    vsPrinter1->Refresh();
    platform::MsgBox(e.what(), platform::OKOnly, modMain::kAppTitle);
  }
}

void frmPreview::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if (busy_) return;
  busy_ = true;
  QApplication::processEvents();
  const bool ctrl = modifiers & Qt::ControlModifier;
  if (key == Qt::Key_PageUp) ctrl ? FirstPage() : PreviousPage();
  else if (key == Qt::Key_PageDown) ctrl ? LastPage() : NextPage();
  busy_ = false;
}

void frmPreview::FirstPage() {
  if (vsPrinter1->ShownPage() == 1) return;
  vsPrinter1->ShownPage(1);
  UpdatePageStatus();
}

void frmPreview::PreviousPage() {
  if (vsPrinter1->ShownPage() < 2) return;
  vsPrinter1->ShownPage(vsPrinter1->ShownPage() - 1);
  UpdatePageStatus();
}

void frmPreview::NextPage() {
  if (vsPrinter1->ShownPage() >= vsPrinter1->Surface().PageTotal()) return;
  vsPrinter1->ShownPage(vsPrinter1->ShownPage() + 1);
  UpdatePageStatus();
}

void frmPreview::LastPage() {
  if (vsPrinter1->ShownPage() == vsPrinter1->Surface().PageTotal()) return;
  vsPrinter1->ShownPage(vsPrinter1->Surface().PageTotal());
  UpdatePageStatus();
}

std::string frmPreview::PrinterDevice() { return printer_->DeviceName(); }
std::string frmPreview::PrinterPort() { return printer_->Port(); }
double frmPreview::PaperWidth() { return printer_->PaperWidthTwips(); }
double frmPreview::PaperHeight() { return printer_->PaperHeightTwips(); }

void frmPreview::UpdatePageStatus() {
  QApplication::processEvents();
  SSPanel3[0]->SetCaption(QString("Page %1 of %2").arg(vsPrinter1->ShownPage()).arg(vsPrinter1->Surface().PageTotal()));
  SSPanel3[1]->SetCaption(Q(" " + PrinterDevice() + " on " + PrinterPort()));
  SSPanel3[2]->SetCaption(vsPrinter1->Surface().PageOrientation() == 1 ? "Landscape" : "Portrait");
  SSPanel3[3]->SetCaption(Q(" " + platform::FormatPattern(PaperWidth() / 56.7, "#0") + " x " +
                            platform::FormatPattern(PaperHeight() / 56.7, "#0") + " mm"));
  for (auto* p : SSPanel3) p->setAccessibleDescription(p->Caption());
  QApplication::processEvents();
}

int frmPreview::PrinterDialog(int) { return printer_->Dialog(this, vsPrinter1->Surface().PageTotal()) ? 1 : 0; }

void frmPreview::SendToPrinter() { printer_->Send(vsPrinter1->Surface()); }

void frmPreview::PrintDocument() {
  if (PrinterDialog(0) == 0) return;
  int number = 0;
  std::string message;
  try {
    SendToPrinter();
    return;
  } catch (const reports::PrintError& e) {
    number = e.Number();
    message = e.what();
  } catch (const std::exception&) {
    number = 482;
    message = reports::ErrorMessage(number);
  }
  platform::MsgBox("Error" + StrOf(number) + " " + message, platform::OKOnly, "Printing document");
}

void frmPreview::ShowZoom() {
  SSPanel5->SetCaption(Q(platform::FormatPattern(vsPrinter1->ZoomPercent(), "#0") + "%"));
  settingSlider_ = true;
  Slider1->setValue(static_cast<int>(platform::RoundHalfEven(vsPrinter1->ZoomPercent())));
  settingSlider_ = false;
}

void frmPreview::Zoom(int index) {
  if (index == 0) {
    vsPrinter1->ZoomPercent(100);
  } else {
    vsPrinter1->ZoomFit(index == 1 ? 3 : 4);
    vsPrinter1->ZoomFit(0);
  }
  ShowZoom();
}

namespace reports {

void RegisterPreview() {
  frmMain::RegisterPreview([](QWidget* parent) {
    frmPreview window(parent);
    window.show();
    window.Load();
    window.exec();
  });
}

}  // namespace reports
