/*
 * Runs the site control panel, whose tool bar and menu lead to the same commands, each passed on
 * to a PanelBackend. EngineBackend is the implementation for the engine in this process: it holds
 * no state itself, but works on Engine(), PanelState() and the picker state. The panel copies
 * settings from the backend into its ticks and status text whenever it becomes the active window,
 * so changes made in a wizard or editor show on return. Commands that change a setting update
 * backend and tick together.
 */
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

// Created on the first call and shared by every caller, so the map type and the automatic settings
// outlive a panel that is closed.
PanelSettings& PanelState() {
  static PanelSettings settings;
  return settings;
}

namespace {

// F1 on an open menu reaches the panel's help too.
class MenuHelp : public QObject {
 public:
  using QObject::QObject;
  // An open menu receives the key presses itself, so the filter has to sit on the menus. Returning
  // true stops F1 there; other events take their normal course.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
      ShowHelpTopic(kHelpControlPanel);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

constexpr const char* kSiteFilter = "Aerix files (*.ARX)|*.ARX";

class EngineBackend : public PanelBackend {
 public:
  std::string Version() override { return PanelState().PanelVersion; }
  std::string SiteTitle() override { return Engine().CurrentSite.Title.str(); }
  std::string SiteID() override { return Engine().CurrentSite.SiteID.str(); }
  int MapType() override { return PanelState().PanelMapType; }
  void SetMapType(int type) override { PanelState().PanelMapType = type; }
  bool AutoSite() override { return PanelState().PanelAutoSite; }
  void SetAutoSite(bool on) override { PanelState().PanelAutoSite = on; }
  bool AutoWizard() override { return PanelState().PanelAutoWizard; }
  void SetAutoWizard(bool on) override { PanelState().PanelAutoWizard = on; }
  bool DGMode() override { return Engine().DGmode; }
  void SetDGMode(bool on) override { Engine().DGmode = on; }
  // SelectedNGR carries the reference both ways: the selector starts from the first eight
  // characters of ref and leaves its choice in the same place. "TQ12345678" goes in as "TQ123456".
  // With no selector installed, or a result other than 1, ref is left alone, though SelectedNGR
  // has already been overwritten.
  bool SelectReference(std::string& ref) override {
    Pickers().SelectedNGR = ref.substr(0, 8);
    const auto& select = CurrentSiteWindows().selectReference;
    if (!select || select() != 1) return false;
    ref = Pickers().SelectedNGR;
    return true;
  }
  int BuildSite(const std::string& ref) override { return BuildGBSite(ref, AutoSite(), 500); }
  bool BrowseReference(std::string& ref) override { return BrowseSite(ref, MapType()); }
  // The summary is asked for here whatever the Auto Site setting; ChosenWizard asks for it only
  // while Auto Site is off.
  void NewSiteWizard(bool) override { Wizard(true); }
  void ChosenWizard() override { Wizard(!AutoSite()); }
  // The namespace qualifier is essential: without it the name would find this method, which would
  // then call itself without end.
  void ManualWizard() override { windengine::ManualWizard(); }
  void EditSite() override { EditArx(); }
  void DefaultSite() override {
    EngineState& e = Engine();
    e.CurrentSite = e.DefaultSite;
    // The distances follow the site, so a calculation sees the default site whole.
    for (int s = 0; s < kSectors; ++s) SectorDistances(e.CurrentDistances, e.CurrentSite, s);
  }
  void ReportingOptions() override { SetArxOptions(); }
  // Qt does not support exceptions passing through its event loop, so a standard exception from
  // the report is turned into an error message here.
  void QuickReport(QWidget* owner) override {
    try {
      ShowQuickReport(owner);
    } catch (const std::exception& e) {
      ReportError(std::string("QuickReport: Exception - ") + e.what());
    }
  }
  bool ReadSite(const std::string& path) override { return ReadKwo(path); }
  bool WriteSite(const std::string& path) override { return WriteArx(path); }
  // A cancelled build, r of 2, passes silently after browsing, because NewSite takes an empty text
  // as nothing to say. The same result after entering a reference does give the message.
  std::string BuildFailedMessage(int r, bool afterBrowse) override {
    return afterBrowse && r == 2 ? "" : "VORodu BAD";
  }

 private:
  // showSummary matters only to the automatic wizard; the manual one takes no argument.
  void Wizard(bool showSummary) {
    if (AutoWizard()) windengine::AutoWizard(showSummary);
    else windengine::ManualWizard();
  }
};

}  // namespace

// One backend serves all panels. Panels keep a reference to it, which stays valid because the
// object is static.
PanelBackend& EnginePanel() {
  static EngineBackend backend;
  return backend;
}

// The hint doubles as the accessible name, since the button shows only an icon. icon is a
// QStyle::StandardPixmap value passed as an int and cast back here.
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

TPanel2F::TPanel2F(PanelBackend& backend, QWidget* parent) : QDialog(parent), backend_(backend) {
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
  // Left edges in pixels. Neighbours 32 apart leave a gap of 1 beside a 31-pixel button, and
  // larger steps separate the groups. The last button ends at 528 + 31 = 559, inside the 565 of
  // the bar.
  const std::pair<QToolButton*, int> places[] = {{BrowseBtn, 0}, {GridBtn, 32}, {OpenBtn, 72},  {SaveBtn, 104},
                                                  {AWizBtn, 144},  {MWizBtn, 176}, {EditBtn, 208}, {OptBtn, 256},
                                                  {QRBtn, 288},    {ExitBtn, 528}};
  for (const auto& [button, left] : places) {
    // setParent puts the button at (0, 0) of its new parent, so move has to come after it.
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
  Exit1 = file->addAction("E&xit");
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
  // Submenus are separate popups with their own key events, so each one needs the filter.
  for (QMenu* m : {file, newMenu, data, options, display}) m->installEventFilter(help);

  // The status bar: the version, then the status.
  VersionPanel = new QLabel(this);
  VersionPanel->setObjectName("VersionPanel");
  VersionPanel->setFixedWidth(80);
  VersionPanel->setAlignment(Qt::AlignCenter);
  VersionPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  VersionPanel->setText(QString::fromStdString(backend_.Version()));
  VersionPanel->setAccessibleName("Version");
  VersionPanel->setAccessibleDescription(VersionPanel->text());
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
  // Of the 54 pixels below the menu, 33 are the tool bar and 21 are left for the status bar. The
  // size must be fixed before the centring below, which uses rect().
  setFixedSize(565, Menu->sizeHint().height() + 54);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  // Connects either kind of sender to a command, the signal being picked at compile time. Both
  // signals carry a checked flag, which the commands do not take and Qt drops. triggered is used
  // rather than toggled because setChecked does not emit it, so the code that sets ticks does not
  // set off commands.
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
  // Both exits give the result 1; the close box and Escape go through QDialog's own reject and
  // give 0.
  connect(ExitBtn, &QToolButton::clicked, this, [this] { done(1); });
  connect(Exit1, &QAction::triggered, this, [this] { done(1); });
}

bool TPanel2F::event(QEvent* event) {
  // What's This and the context help of the platform give way to the panel's topic.
  if (event->type() == QEvent::WhatsThis) {
    ShowHelpTopic(kHelpControlPanel);
    return true;
  }
  return QDialog::event(event);
}

// Also sent when the panel loses activation, which needs no refresh.
void TPanel2F::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

// Brings the whole panel up to date from the backend. Save is enabled along with the rest, so a
// disabling by EnableSave lasts only until the next activation. A map type outside 0 to 2 leaves
// all three display ticks clear.
void TPanel2F::FormActivate() {
  ShowCurrentSite();
  for (QToolButton* b : {BrowseBtn, GridBtn, OpenBtn, SaveBtn, AWizBtn, MWizBtn, EditBtn, OptBtn, QRBtn, ExitBtn})
    b->setEnabled(true);
  for (QAction* a : {Enter1, Browse1, Open1, Save1, Wizard1, Edit1, Default1, Report1}) a->setEnabled(true);
  const int map = backend_.MapType();
  CatChk->setChecked(map == 0);
  TopChk->setChecked(map == 1);
  LandChk->setChecked(map == 2);
  AutoSiteChk->setChecked(backend_.AutoSite());
  AutoWizChk->setChecked(backend_.AutoWizard());
  DG->setChecked(backend_.DGMode());
  // Handles waiting events, repaints among them, before returning; other handlers of this panel
  // can therefore run inside this call.
  QApplication::processEvents();
}

void TPanel2F::ShowPanelStatus(const std::string& text) {
  StatusPanel->setText(QString::fromStdString("  " + text));
  // Its name is "Status": the text itself reaches a screen reader here.
  StatusPanel->setAccessibleDescription(QString::fromStdString(text));
}

void TPanel2F::ShowCurrentSite() {
  ShowPanelStatus("Current site: " + backend_.SiteTitle() + ", at: " + backend_.SiteID());
}

// The tool button and the menu entry change together, so that neither offers a save the other
// refuses.
void TPanel2F::EnableSave(bool on) {
  SaveBtn->setEnabled(on);
  Save1->setEnabled(on);
}

// A new site at ref: built, then through a wizard.
void TPanel2F::NewSite(const std::string& ref, bool fromBrowse) {
  const int r = backend_.BuildSite(ref);
  if (r == 1) {
    backend_.NewSiteWizard(fromBrowse);
  } else if (const std::string message = backend_.BuildFailedMessage(r, fromBrowse); !message.empty()) {
    platform::MsgBox(message, platform::OKOnly);
  }
  ShowCurrentSite();
}

// The selector opens on the current site's reference. An exception from it counts as a cancel, but
// one from building the site is not caught here, since NewSite is called outside the try.
void TPanel2F::Enter1Click() {
  std::string chosen = backend_.SiteID();
  try {
    if (!backend_.SelectReference(chosen)) return;
  } catch (...) {
    return;
  }
  NewSite(chosen, false);
}

void TPanel2F::Browse1Click() {
  std::string ref = backend_.SiteID();
  if (backend_.BrowseReference(ref)) NewSite(ref, true);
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
    // A false result and an exception are told apart in the status text. Save is disabled after a
    // read that returned, successful or not; a read that throws skips that line and leaves Save as
    // it was.
    const bool ok = backend_.ReadSite(*chosen);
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
  // A successful write disables Save; a failed one leaves it enabled for another try.
  EnableSave(!backend_.WriteSite(*chosen));
}

void TPanel2F::Wizard1Click() { backend_.ChosenWizard(); }

// The setting has to be stored before ChosenWizard, which reads it to pick the wizard. setChecked
// only moves the tick: it does not run AutoWizChkClick, which would flip the setting back.
void TPanel2F::AWizBtnClick() {
  backend_.SetAutoWizard(true);
  AutoWizChk->setChecked(true);
  backend_.ChosenWizard();
}

// Stores the choice for later uses of the menu's wizard entry, then starts the manual wizard
// directly.
void TPanel2F::MWizBtnClick() {
  backend_.SetAutoWizard(false);
  AutoWizChk->setChecked(false);
  backend_.ManualWizard();
}

void TPanel2F::Edit1Click() { backend_.EditSite(); }

void TPanel2F::Default1Click() {
  backend_.DefaultSite();
  ShowCurrentSite();
}

// The backend returns no result here, so Save is enabled even when the options were closed without
// "Done".
void TPanel2F::Report1Click() {
  backend_.ReportingOptions();
  EnableSave(true);
}

void TPanel2F::QRBtnClick() { backend_.QuickReport(this); }

// The three actions are not in an exclusive group, so the rule of one tick is kept by hand.
// Clicking the entry already ticked makes Qt clear it; setting all three puts the tick back. With
// mapType 1, only TopChk ends up checked.
void TPanel2F::DisplayClick(int mapType) {
  CatChk->setChecked(mapType == 0);
  TopChk->setChecked(mapType == 1);
  LandChk->setChecked(mapType == 2);
  backend_.SetMapType(mapType);
}

// Flips the backend's value, not the tick's, and then reads it back, so the tick shows what the
// backend really holds.
void TPanel2F::AutoSiteChkClick() {
  backend_.SetAutoSite(!backend_.AutoSite());
  AutoSiteChk->setChecked(backend_.AutoSite());
}

void TPanel2F::AutoWizChkClick() {
  backend_.SetAutoWizard(!backend_.AutoWizard());
  AutoWizChk->setChecked(backend_.AutoWizard());
}

// Qt has already toggled the tick when triggered arrives, so isChecked is the new value.
void TPanel2F::DGClick() { backend_.SetDGMode(DG->isChecked()); }

int ShowPanel(QWidget* parent) { return ShowPanel(EnginePanel(), parent); }

// The result is the code given to done: 1 from the exit commands, 0 from the close box.
int ShowPanel(PanelBackend& backend, QWidget* parent) {
  TPanel2F panel(backend, parent);
  return panel.exec();
}

}  // namespace windengine
