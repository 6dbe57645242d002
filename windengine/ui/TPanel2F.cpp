#include "windengine/ui/TPanel2F.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>

#include "platform/ui_services.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/help.h"
#include "windengine/helpkey.h"
#include "windengine/pickers.h"
#include "windengine/siteops.h"
#include "windengine/sitefiles.h"
#include "windengine/ui/TQuickRep2F.h"

namespace windengine {

PanelSettings& PanelState() {
  static PanelSettings settings;
  return settings;
}

namespace {

// F1 on an open menu reaches the panel's help too.
class MenuHelp : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
      ShowHelpTopic(kHelpControlPanel);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

constexpr const char* kSiteFilter = "Aerix files (*.ARX)|*.ARX";

}  // namespace

QToolButton* TPanel2F::ToolButton(const char* name, const QString& hint, int icon) {
  auto* b = new QToolButton(this);
  b->setObjectName(name);
  b->setToolTip(hint);
  b->setAccessibleName(hint);
  b->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
  b->setIconSize(QSize(22, 22));
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::TabFocus);
  b->setFixedSize(31, 31);
  return b;
}

TPanel2F::TPanel2F(QWidget* parent) : QDialog(parent) {
  setObjectName("Panel2F");
  setWindowTitle("Aerix - Site Control Panel");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  AttachHelpTopic(this, kHelpControlPanel);
  QFont font("Arial");
  font.setPixelSize(11);
  setFont(font);

  // The tool bar, its buttons at their places along the 565-pixel panel.
  auto* speedPanel = new QWidget(this);
  speedPanel->setObjectName("SpeedPanel");
  speedPanel->setFixedSize(565, 33);
  BrowseBtn = ToolButton("BrowseBtn", "Browse new site", QStyle::SP_FileDialogContentsView);
  GridBtn = ToolButton("GridBtn", "Enter new site NGR", QStyle::SP_FileDialogNewFolder);
  OpenBtn = ToolButton("OpenBtn", "Load site data", QStyle::SP_DialogOpenButton);
  SaveBtn = ToolButton("SaveBtn", "Save site data", QStyle::SP_DialogSaveButton);
  AWizBtn = ToolButton("AWizBtn", "Auto Wizard", QStyle::SP_MediaSeekForward);
  MWizBtn = ToolButton("MWizBtn", "Manual Wizard", QStyle::SP_MediaPlay);
  EditBtn = ToolButton("EditBtn", "Site editor", QStyle::SP_FileDialogDetailedView);
  OptBtn = ToolButton("OptBtn", "Select reporting options", QStyle::SP_FileDialogListView);
  QRBtn = ToolButton("QRBtn", "Quick Report", QStyle::SP_FileIcon);
  ExitBtn = ToolButton("ExitBtn", "Close panel", QStyle::SP_DialogCloseButton);
  const std::pair<QToolButton*, int> places[] = {{BrowseBtn, 0}, {GridBtn, 32}, {OpenBtn, 72},  {SaveBtn, 104},
                                                  {AWizBtn, 144},  {MWizBtn, 176}, {EditBtn, 208}, {OptBtn, 256},
                                                  {QRBtn, 288},    {ExitBtn, 528}};
  for (const auto& [button, left] : places) {
    button->setParent(speedPanel);
    button->move(left, 1);
  }

  // The menu.
  Menu = new QMenuBar(this);
  Menu->setObjectName("Menu");
  auto* help = new MenuHelp(this);
  QMenu* file = Menu->addMenu("&File");
  QMenu* newMenu = file->addMenu("&New");
  Enter1 = newMenu->addAction("&Enter ...");
  Browse1 = newMenu->addAction("&Browse ...");
  Open1 = file->addAction("&Open ...");
  Save1 = file->addAction("&Save ...");
  file->addSeparator();
  Exit1 = file->addAction("E&xit");  // no command of its own: the panel closes by its button
  QMenu* data = Menu->addMenu("&Data");
  Wizard1 = data->addAction("&Wizard ...");
  Edit1 = data->addAction("&Edit ...");
  Default1 = data->addAction("Default");
  Report1 = Menu->addAction("&Reporting");
  QMenu* options = Menu->addMenu("&Options");
  QMenu* display = options->addMenu("Display");
  CatChk = display->addAction("Categories");
  TopChk = display->addAction("Topography");
  LandChk = display->addAction("Land/Sea/Town");
  options->addSeparator();
  AutoSiteChk = options->addAction("Auto Site");
  AutoWizChk = options->addAction("Auto Wizard");
  options->addSeparator();
  DG = options->addAction("Design &Guide");
  for (QAction* a : {CatChk, TopChk, LandChk, AutoSiteChk, AutoWizChk, DG}) a->setCheckable(true);
  for (QMenu* m : {file, newMenu, data, options, display}) m->installEventFilter(help);

  // The status bar: the version, then the status.
  VersionPanel = new QLabel(this);
  VersionPanel->setObjectName("VersionPanel");
  VersionPanel->setFixedWidth(80);
  VersionPanel->setAlignment(Qt::AlignCenter);
  VersionPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  VersionPanel->setText(QString::fromStdString(PanelState().PanelVersion));
  VersionPanel->setAccessibleName("Version");
  StatusPanel = new QLabel(this);
  StatusPanel->setObjectName("StatusPanel");
  StatusPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  StatusPanel->setAccessibleName("Status");
  auto* status = new QHBoxLayout;
  status->setContentsMargins(0, 0, 0, 0);
  status->setSpacing(2);
  status->addWidget(VersionPanel);
  status->addWidget(StatusPanel, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(Menu);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(speedPanel);
  layout->addStretch();
  layout->addLayout(status);
  setFixedSize(565, Menu->sizeHint().height() + 54);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  auto on = [this](auto* sender, void (TPanel2F::*command)()) {
    if constexpr (std::is_same_v<decltype(sender), QAction*>)
      connect(sender, &QAction::triggered, this, command);
    else
      connect(sender, &QToolButton::clicked, this, command);
  };
  on(BrowseBtn, &TPanel2F::Browse1Click);
  on(Browse1, &TPanel2F::Browse1Click);
  on(GridBtn, &TPanel2F::Enter1Click);
  on(Enter1, &TPanel2F::Enter1Click);
  on(OpenBtn, &TPanel2F::Open1Click);
  on(Open1, &TPanel2F::Open1Click);
  on(SaveBtn, &TPanel2F::Save1Click);
  on(Save1, &TPanel2F::Save1Click);
  on(AWizBtn, &TPanel2F::AWizBtnClick);
  on(MWizBtn, &TPanel2F::MWizBtnClick);
  on(Wizard1, &TPanel2F::Wizard1Click);
  on(EditBtn, &TPanel2F::Edit1Click);
  on(Edit1, &TPanel2F::Edit1Click);
  on(Default1, &TPanel2F::Default1Click);
  on(OptBtn, &TPanel2F::Report1Click);
  on(Report1, &TPanel2F::Report1Click);
  on(QRBtn, &TPanel2F::QRBtnClick);
  on(AutoSiteChk, &TPanel2F::AutoSiteChkClick);
  on(AutoWizChk, &TPanel2F::AutoWizChkClick);
  on(DG, &TPanel2F::DGClick);
  connect(CatChk, &QAction::triggered, this, [this] { DisplayClick(0); });
  connect(TopChk, &QAction::triggered, this, [this] { DisplayClick(1); });
  connect(LandChk, &QAction::triggered, this, [this] { DisplayClick(2); });
  connect(ExitBtn, &QToolButton::clicked, this, [this] { done(1); });
}

bool TPanel2F::event(QEvent* event) {
  // What's This and the context help of the platform give way to the panel's topic.
  if (event->type() == QEvent::WhatsThis) {
    ShowHelpTopic(kHelpControlPanel);
    return true;
  }
  return QDialog::event(event);
}

void TPanel2F::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TPanel2F::FormActivate() {
  ShowCurrentSite();
  for (QToolButton* b : {BrowseBtn, GridBtn, OpenBtn, SaveBtn, AWizBtn, MWizBtn, EditBtn, OptBtn, QRBtn, ExitBtn})
    b->setEnabled(true);
  for (QAction* a : {Enter1, Browse1, Open1, Save1, Wizard1, Edit1, Default1, Report1}) a->setEnabled(true);
  const PanelSettings& p = PanelState();
  CatChk->setChecked(p.PanelMapType == 0);
  TopChk->setChecked(p.PanelMapType == 1);
  LandChk->setChecked(p.PanelMapType == 2);
  AutoSiteChk->setChecked(p.PanelAutoSite);
  AutoWizChk->setChecked(p.PanelAutoWizard);
  DG->setChecked(Engine().DGmode);
  QApplication::processEvents();
}

void TPanel2F::ShowPanelStatus(const std::string& text) { StatusPanel->setText(QString::fromStdString("  " + text)); }

void TPanel2F::ShowCurrentSite() {
  const TSiteRecord& site = Engine().CurrentSite;
  ShowPanelStatus("Current site: " + site.Title.str() + ", at: " + site.SiteID.str());
}

void TPanel2F::EnableSave(bool on) {
  SaveBtn->setEnabled(on);
  Save1->setEnabled(on);
}

void TPanel2F::RunWizard(bool showSummary) {
  if (PanelState().PanelAutoWizard) AutoWizard(showSummary);
  else ManualWizard();
}

// A new site at ref: built, then through a wizard. The current site
// changes only when the build succeeds.
void TPanel2F::NewSite(const std::string& ref, bool fromBrowse) {
  const int r = BuildGBSite(ref, PanelState().PanelAutoSite, 500);
  if (r == 1) {
    RunWizard(true);
  } else if (!(fromBrowse && r == 2)) {
    platform::MsgBox("VORodu BAD", platform::OKOnly);
  }
  ShowCurrentSite();
}

void TPanel2F::Enter1Click() {
  std::string chosen;
  try {
    Pickers().SelectedNGR = Engine().CurrentSite.SiteID.str().substr(0, 8);
    const auto& select = CurrentSiteWindows().selectReference;
    if (!select || select() != 1) return;
    chosen = Pickers().SelectedNGR;
  } catch (...) {
    return;
  }
  NewSite(chosen, false);
}

void TPanel2F::Browse1Click() {
  std::string ref = Engine().CurrentSite.SiteID.str();
  if (BrowseSite(ref, PanelState().PanelMapType)) NewSite(ref, true);
}

void TPanel2F::Open1Click() {
  platform::FileDialogRequest request;
  request.title = "Open";
  request.filter = kSiteFilter;
  request.defaultExt = "ARX";
  request.mustExist = true;
  const auto chosen = platform::Ui().OpenFileDialog(request);
  if (!chosen) return;
  try {
    const bool ok = ReadKwo(*chosen);
    EnableSave(false);
    if (ok) ShowCurrentSite();
    else ShowPanelStatus("ERROR loading " + *chosen);
  } catch (...) {
    ShowPanelStatus("Exception occurred during file load");
  }
}

void TPanel2F::Save1Click() {
  platform::FileDialogRequest request;
  request.title = "Save As";
  request.filter = "Aerix site files|*.ARX";
  request.defaultExt = "ARX";
  const auto chosen = platform::Ui().SaveFileDialog(request);
  if (!chosen) return;
  EnableSave(!WriteArx(*chosen));
}

void TPanel2F::Wizard1Click() { RunWizard(!PanelState().PanelAutoSite); }

void TPanel2F::AWizBtnClick() {
  PanelState().PanelAutoWizard = true;
  AutoWizChk->setChecked(true);
  RunWizard(!PanelState().PanelAutoSite);
}

void TPanel2F::MWizBtnClick() {
  PanelState().PanelAutoWizard = false;
  AutoWizChk->setChecked(false);
  ManualWizard();
}

void TPanel2F::Edit1Click() { EditArx(); }

void TPanel2F::Default1Click() {
  EngineState& e = Engine();
  e.CurrentSite = e.DefaultSite;
  // The distances follow the site, so a calculation sees the default site whole.
  for (int s = 0; s < kSectors; ++s) SectorDistances(e.CurrentDistances, e.CurrentSite, s);
  ShowCurrentSite();
}

void TPanel2F::Report1Click() {
  SetArxOptions();
  EnableSave(true);
}

void TPanel2F::QRBtnClick() {
  try {
    ShowQuickReport(this);
  } catch (const std::exception& e) {
    ReportError(std::string("QuickReport: Exception - ") + e.what());
  }
}

void TPanel2F::DisplayClick(int mapType) {
  CatChk->setChecked(mapType == 0);
  TopChk->setChecked(mapType == 1);
  LandChk->setChecked(mapType == 2);
  PanelState().PanelMapType = mapType;
}

void TPanel2F::AutoSiteChkClick() {
  PanelState().PanelAutoSite = !PanelState().PanelAutoSite;
  AutoSiteChk->setChecked(PanelState().PanelAutoSite);
}

void TPanel2F::AutoWizChkClick() {
  PanelState().PanelAutoWizard = !PanelState().PanelAutoWizard;
  AutoWizChk->setChecked(PanelState().PanelAutoWizard);
}

void TPanel2F::DGClick() { Engine().DGmode = DG->isChecked(); }

int ShowPanel(QWidget* parent) {
  TPanel2F panel(parent);
  return panel.exec();
}

}  // namespace windengine
