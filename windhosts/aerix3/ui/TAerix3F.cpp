/*
 * Runs the main window around the wind engine control: it creates or borrows the control, shows
 * its options in menus and boxes, keeps the height and diagonal lists with their chart, and makes,
 * prints and saves the report. Clicks go through Guarded to handlers that put values into the
 * control, while the control's events come back through the ArxX1 handlers. A changed report input
 * ends in SetReportEnabled, which discards the shown report. Settings pass through GatherSettings
 * and ApplySettings, both for the settings file and for site files. Widgets must exist before
 * events are hooked and settings read.
 */
#include "windhosts/aerix3/ui/TAerix3F.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QGraphicsLayout>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <QFileInfo>
#include <filesystem>

#include "platform/atomicfile.h"
#include "platform/qt_ui_services.h"
#include "platform/richtext.h"
#include "platform/ui_services.h"
#include "windengine/inifile.h"
#include "windhosts/aerix3/aerix3report.h"
#include "windhosts/aerix3/ui/TAboutF.h"
#include "windhosts/aerix3/ui/controlreader.h"
#include "windhosts/aerix3/ui/haeditors.h"
#include "windhosts/aerix3/ui/hosthelp.h"

namespace aerix3 {

namespace {

constexpr const char* kCaption = "Aerix3 :  An aid to the use of BS6399-2 and EN1991-1-4";
// Fixed panel heights in pixels. The constructor adds them up for CollapsedHeight, so a panel
// whose height changes here changes the window height with it.
constexpr int kSpeedPanel = 33, kOptPanel = 81, kChart = 211, kReppnl = 69, kStatus = 19;

QString Q(const std::string& s) { return QString::fromStdString(s); }
bool On(short v) { return v != 0; }
// The control takes its Booleans as shorts with true as -1, all bits set; On accepts any value but
// 0 on the way back.
short VB(bool v) { return v ? -1 : 0; }

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare file name has no folder and gives an empty text; adding the slash regardless would turn
  // it into the root folder.
  return folder.empty() ? "" : folder + "/";
}

// A downward triangle marker, 7 by 7 inside its outline.
QImage Marker(QColor fill, QColor pen) {
  // The 11 pixels match the marker size set on the series in BuildChart.
  QImage image(11, 11, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(pen, 1.2));
  p.setBrush(fill);
  p.drawPolygon(QPolygonF({QPointF(1.5, 2), QPointF(9.5, 2), QPointF(5.5, 9.5)}));
  return image;
}

}  // namespace

QVariantMap Aerix3ControlProperties() {
  // Starting values for a control the window creates itself; one lent by the caller keeps its own.
  // ApplySettings then overwrites many of them: Obstructions, for instance, starts false here but
  // becomes true with default settings.
  return {{"Errormode", 2},     {"DGmode", false}, {"AutoSite", false}, {"AutoWizard", false}, {"TopogMode", 0},
          {"Units", 0},         {"UKSd", true},    {"Obstructions", false}, {"Tick", 500},     {"BrowseMap", 0},
          {"H", 10.0f},         {"a", 5.0f},       {"RTFMethods", 0},   {"SiteRange", 500}};
}

// ---------------------------------------------------------------- radio group

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 2, 6, 2);
  layout->setSpacing(0);
  for (int k = 0; k < items.size(); ++k) {
    auto* b = new QRadioButton(items[k], this);
    b->setAccessibleName(title + " " + items[k]);
    // The button's id is its place in Items, which is what lets ItemIndex return checkedId
    // unchanged.
    group_->addButton(b, k);
    layout->addWidget(b);
    Items.push_back(b);
  }
  // idClicked comes from the user's clicks and not from setChecked, so code that checks a button
  // directly does not run the Click handler.
  connect(group_, &QButtonGroup::idClicked, this, [this](int) { emit Click(); });
}

// Gives -1 while no button is checked.
int RadioGroup::ItemIndex() const { return group_->checkedId(); }

void RadioGroup::SetItemIndex(int index) {
  // Stops the echo between a menu item and its group: a handler that sets the index already shown
  // causes no further Click.
  if (index == ItemIndex()) return;
  if (index >= 0 && index < int(Items.size())) Items[std::size_t(index)]->setChecked(true);
  // Emitted by hand, since setChecked does not make the group report a click.
  emit Click();
}

// ---------------------------------------------------------------- creation

TAerix3F::TAerix3F(QObject* control, std::string settingsFolder, QStringList arguments)
    : settingsFolder_(std::move(settingsFolder)) {
  setObjectName("Aerix3F");
  QFont font("Arial");
  font.setPixelSize(11);
  setFont(font);
  if (!control) {
    // Without a control given by the caller the window makes one and owns it. If that fails arx_
    // stays null; the widgets and dialogs are still built, but the constructor returns before it
    // hooks events or reads settings.
    ownedControl_ = windengine::CreateArx31X(this, Aerix3ControlProperties());
    control = ownedControl_.get();
  }
  if (control) arx_ = std::make_unique<windengine::Arx31X>(control);
  BuildWindow();
  BuildMenus();
  HaEditF = new THaEditF(this);
  HaEnterF = new THaEnterF(Heights, Diagonals, [this] { RedrawChart(); }, this);
  AboutF = new TAboutF(VersionInfo1, this);
  AttachHostHelp(this, 1);
  platform::PressButtonsOnEnter(this);
  if (!arx_) return;

  // The control sits on the tool panel, never seen.
  controlWidget_ = arx_->Widget();
  if (controlWidget_ && ownedControl_) {  // a control lent by the caller stays the caller's
    controlWidget_->setParent(SpeedPanel);
    controlWidget_->setGeometry(672, -16, 65, 0);
    controlWidget_->hide();
  }
  // Hooked before any settings or site file are read, so that events raised by those steps already
  // find their handlers.
  arx_->On(windengine::kOnBrowsed, [this] { ArxX1Selected(); });
  arx_->On(windengine::kOnSelected, [this] { ArxX1Selected(); });
  arx_->On(windengine::kOnEdited, [this] { ArxX1Edited(); });
  arx_->On(windengine::kOnSiteBuilt, [this] { ArxX1SiteBuilt(); });
  arx_->On(windengine::kOnWizardRun, [this] { ArxX1WizardRun(); });

  // FormCreate.
  Series1->clear();
  Series2->clear();
  SetDefaultLists();
  move(1, 1);
  // 33 + 81 + 69 + 211 + 19 + 6 = 419: all the fixed panels and 6 pixels more, which leaves next
  // to nothing for the report area.
  CollapsedHeight = kSpeedPanel + kOptPanel + kReppnl + kChart + kStatus + 6;
  SetClientHeight(CollapsedHeight);
  setWindowTitle(kCaption);
  // Nothing can be used until the window is shown: FormActivate then switches on the menus and the
  // chart, while the report commands wait for a site.
  File1->setEnabled(false);
  SetReportEnabled(false);
  Save1->setEnabled(false);
  for (QMenu* m : {Data1, Options1, Help1}) m->setEnabled(false);
  Chart1->setEnabled(false);
  // Comes before the command line's site file, whose own settings then replace these.
  ReadSettings(SettingsPath());
  LastFolder.clear();

  // The command line: a site file to open.
  if (!arguments.isEmpty() && QFileInfo(arguments.front()).suffix().compare("kwo", Qt::CaseInsensitive) == 0) {
    LoadSiteFile(arguments.front().toStdString());
    LastFolder.clear();
  }
}

TAerix3F::~TAerix3F() {
  // The events stop before the window's parts go.
  arx_.reset();
}

std::string TAerix3F::SettingsPath() const {
  // The file name is appended directly, so a folder handed to the constructor must end with a
  // slash, as the one from SettingsFolder does.
  return (settingsFolder_.empty() ? SettingsFolder() : settingsFolder_) + kSettingsFile;
}

void TAerix3F::BuildWindow() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // The tool panel.
  SpeedPanel = new QWidget(central);
  SpeedPanel->setObjectName("SpeedPanel");
  SpeedPanel->setFixedHeight(kSpeedPanel);
  SetHelpContext(SpeedPanel, 22);
  // Makes one tool button at a fixed x. Each starts disabled; EnableMainControls,
  // EnableSiteControls and SetReportEnabled switch them on in their groups.
  auto tool = [this](const char* name, int x, const QString& hint, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(SpeedPanel);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setIcon(style()->standardIcon(icon));
    b->setIconSize(QSize(22, 22));
    b->setAutoRaise(true);
    b->setFixedSize(31, 31);
    b->move(x, 1);
    b->setEnabled(false);
    return b;
  };
  BrowseBtn = tool("BrowseBtn", 0, "Browse new site", QStyle::SP_FileDialogContentsView);
  GridBtn = tool("GridBtn", 32, "Enter new site NGR", QStyle::SP_FileDialogNewFolder);
  OpenBtn = tool("OpenBtn", 72, "Load site data", QStyle::SP_DialogOpenButton);
  SaveBtn = tool("SaveBtn", 104, "Save site data", QStyle::SP_DialogSaveButton);
  AWizBtn = tool("AWizBtn", 144, "Auto Wizard", QStyle::SP_MediaSeekForward);
  MWizBtn = tool("MWizBtn", 176, "Manual Wizard", QStyle::SP_MediaPlay);
  EditBtn = tool("EditBtn", 208, "Site editor", QStyle::SP_FileDialogDetailedView);
  OptBtn = tool("OptBtn", 256, "Select reporting options", QStyle::SP_FileDialogListView);
  HaBtn = tool("HaBtn", 288, "Enter heights and diagonals", QStyle::SP_ArrowUp);
  ReportBtn = tool("ReportBtn", 352, "Report results", QStyle::SP_FileIcon);
  PrintBtn = tool("PrintBtn", 384, "Print report", QStyle::SP_ComputerIcon);
  FileBtn = tool("FileBtn", 416, "Report to file", QStyle::SP_DriveFDIcon);
  ExitBtn = tool("ExitBtn", 520, "Exit Aerix", QStyle::SP_DialogCloseButton);
  layout->addWidget(SpeedPanel);

  // The option panel.
  auto* optPanel = new QWidget(central);
  optPanel->setObjectName("OptPanel");
  optPanel->setFixedHeight(kOptPanel);
  auto* opts = new QHBoxLayout(optPanel);
  opts->setContentsMargins(8, 2, 8, 2);
  SiteRG = new RadioGroup("Site", {"Manual", "Automatic"}, optPanel);
  SiteRG->setObjectName("SiteRG");
  SiteRG->setToolTip("Pause site analysis");
  WizRG = new RadioGroup("Wizard", {"Manual", "Automatic"}, optPanel);
  WizRG->setObjectName("WizRG");
  WizRG->setToolTip("Select default Wizard");
  for (auto* g : {SiteRG, WizRG}) {
    g->setMinimumWidth(81);
    // This emits Click, but the handlers are connected further down, so the control is not touched
    // while the window is being built.
    g->SetItemIndex(0);
    SetHelpContext(g, 196);
  }
  RepGB = new QGroupBox("Reporting", optPanel);
  RepGB->setObjectName("RepGB");
  auto check = [](const QString& caption, const QString& hint, QWidget* parent, const char* name) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->setToolTip(hint);
    return c;
  };
  auto combo = [](const QStringList& items, const QString& hint, const QString& name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    c->setToolTip(hint);
    c->setAccessibleName(hint);
    SetHelpContext(c, 196);
    return c;
  };
  DGCB = check("Designer's guide", "Enable Designer's guide method", RepGB, "DGCB");
  ObsCB = check("Obstructions", "Include Obstructions in report", RepGB, "ObsCB");
  TopCB = combo({"Internal topography", "External topography", "Site altitude only"}, "Select topography mode", "TopCB",
                RepGB);
  SeasonCB = combo({"All year", "Winter", "Summer", "4 months", "2 months", "1 month"}, "Select season", "SeasonCB",
                   RepGB);
  StartMlbl = new QLabel("from", RepGB);
  StartMlbl->setObjectName("StartMlbl");
  StartMCB = combo({"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
                    "November", "December"},
                   "Select start month", "StartMCB", RepGB);
  StartMCB->setMaxVisibleItems(12);
  StartMlbl->setBuddy(StartMCB);
  SdCB = check("UK direction factors", "Check to use UK direction factors", RepGB, "SdCB");
  SdCB->setChecked(true);
  QACB = check("Include intermediate factors", "Check to report factors", RepGB, "QACB");
  auto* rep = new QGridLayout(RepGB);
  rep->setContentsMargins(6, 2, 6, 2);
  rep->setVerticalSpacing(1);
  rep->addWidget(DGCB, 0, 0);
  rep->addWidget(ObsCB, 1, 0);
  rep->addWidget(TopCB, 0, 1);
  rep->addWidget(SeasonCB, 1, 1);
  rep->addWidget(StartMlbl, 1, 2);
  rep->addWidget(StartMCB, 1, 3);
  rep->addWidget(SdCB, 0, 2, 1, 2);
  rep->addWidget(QACB, 2, 0, 1, 2);
  UnitsRG = new RadioGroup("Units", {"Speed (m/s)", "Pressure (Pa)"}, optPanel);
  UnitsRG->setObjectName("UnitsRG");
  UnitsRG->setToolTip("Select reporting units");
  UnitsRG->SetItemIndex(0);
  SetHelpContext(UnitsRG, 196);
  opts->addWidget(SiteRG);
  opts->addWidget(WizRG);
  opts->addWidget(RepGB, 1);
  opts->addWidget(UnitsRG);
  layout->addWidget(optPanel);

  BuildChart();
  layout->addWidget(Chart1);

  // The method panel.
  auto* reppnl = new QWidget(central);
  reppnl->setObjectName("Reppnl");
  reppnl->setFixedHeight(kReppnl);
  auto* methods = new QHBoxLayout(reppnl);
  methods->setContentsMargins(4, 0, 4, 0);
  // Takes the addresses of the member pointers, so the boxes it creates land in the window's own
  // members.
  auto box = [&](const QString& title, std::vector<std::pair<QCheckBox**, std::pair<const char*, const char*>>> items) {
    auto* g = new QGroupBox(title, reppnl);
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(6, 0, 6, 0);
    l->setSpacing(0);
    for (auto& [target, text] : items) {
      *target = new QCheckBox(text.second, g);
      (*target)->setObjectName(text.first);
      SetHelpContext(*target, 225);
      l->addWidget(*target);
    }
    methods->addWidget(g);
  };
  box("Data types", {{&GustCB, {"GustCB", "Effective gust"}}, {&MeanCB, {"MeanCB", "Mean and  turbulence"}}});
  auto* bs = new QGroupBox("BS6399-2 methods", reppnl);
  auto* bsl = new QGridLayout(bs);
  bsl->setContentsMargins(6, 0, 6, 0);
  bsl->setVerticalSpacing(0);
  const std::pair<QCheckBox**, std::pair<const char*, const char*>> bsItems[] = {
      {&BSStdCB, {"BSStdCB", "Standard"}},
      {&BSHybCB, {"BSHybCB", "Hybrid (Digest 436)"}},
      {&BSDirCB, {"BSDirCB", "Directional"}},
      {&BSDGCB, {"BSDGCB", "Designer's guide"}}};
  for (int k = 0; k < 4; ++k) {
    *bsItems[k].first = new QCheckBox(bsItems[k].second.second, bs);
    (*bsItems[k].first)->setObjectName(bsItems[k].second.first);
    SetHelpContext(*bsItems[k].first, 225);
    // Fills the grid column by column: k = 0 and 1 go to rows 0 and 1 of the left column, 2 and 3
    // to the right one.
    bsl->addWidget(*bsItems[k].first, k % 2, k / 2);
  }
  // Two method boxes carry the caption "Designer's guide"; the accessible names tell them apart.
  BSDGCB->setAccessibleName("BS6399-2 Designer's guide");
  methods->addWidget(bs);
  box("EN1991-1-4 methods", {{&ENUKCB, {"ENUKCB", "UK National Annex"}}, {&ENDGCB, {"ENDGCB", "Designer's guide"}}});
  ENDGCB->setAccessibleName("EN1991-1-4 Designer's guide");
  methods->addStretch();
  RepBtn = new platform::SSCommand("Report", reppnl);
  RepBtn->setObjectName("RepBtn");
  RepBtn->setToolTip("Report results");
  methods->addWidget(RepBtn);
  layout->addWidget(reppnl);

  // The report area.
  RepMem = new platform::RichTextBox(central);
  RepMem->setObjectName("RepMem");
  RepMem->setAccessibleName("Report");
  RepMem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RepMem->setContextMenuPolicy(Qt::CustomContextMenu);
  SetHelpContext(RepMem, 24);
  layout->addWidget(RepMem, 1);
  setCentralWidget(central);

  // The status bar.
  VersionPanel = new QLabel("Aerix3", this);
  VersionPanel->setObjectName("VersionPanel");
  VersionPanel->setMinimumWidth(80);
  VersionPanel->setAlignment(Qt::AlignCenter);
  VersionPanel->setAccessibleName("Version");
  MessagePanel = new QLabel("Status", this);
  MessagePanel->setObjectName("MessagePanel");
  MessagePanel->setAccessibleName("Status");
  statusBar()->setObjectName("Status");
  statusBar()->setFixedHeight(kStatus);
  statusBar()->setSizeGripEnabled(false);
  statusBar()->addWidget(VersionPanel);
  statusBar()->addWidget(MessagePanel, 1);
  SetHelpContext(statusBar(), 25);
  setMinimumWidth(788);
  resize(788, height());

  // Wraps a handler in Guarded, because Qt does not support an exception leaving a slot. The
  // connections are made after the starting values are set, so those do not run the handlers.
  auto guarded = [this](auto* sender, auto signal, void (TAerix3F::*handler)()) {
    connect(sender, signal, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  };
  guarded(BrowseBtn, &QToolButton::clicked, &TAerix3F::Browse1Click);
  guarded(GridBtn, &QToolButton::clicked, &TAerix3F::Enter1Click);
  guarded(OpenBtn, &QToolButton::clicked, &TAerix3F::Open1Click);
  guarded(SaveBtn, &QToolButton::clicked, &TAerix3F::Save1Click);
  guarded(AWizBtn, &QToolButton::clicked, &TAerix3F::AWizBtnClick);
  guarded(MWizBtn, &QToolButton::clicked, &TAerix3F::MWizBtnClick);
  guarded(EditBtn, &QToolButton::clicked, &TAerix3F::Edit1Click);
  guarded(OptBtn, &QToolButton::clicked, &TAerix3F::SetOptions1Click);
  guarded(HaBtn, &QToolButton::clicked, &TAerix3F::Setheights1Click);
  guarded(ReportBtn, &QToolButton::clicked, &TAerix3F::Report2Click);
  guarded(PrintBtn, &QToolButton::clicked, &TAerix3F::Print1Click);
  guarded(FileBtn, &QToolButton::clicked, &TAerix3F::File2Click);
  guarded(ExitBtn, &QToolButton::clicked, &TAerix3F::Exit1Click);
  guarded(SiteRG, &RadioGroup::Click, &TAerix3F::SiteRGClick);
  guarded(WizRG, &RadioGroup::Click, &TAerix3F::WizRGClick);
  guarded(UnitsRG, &RadioGroup::Click, &TAerix3F::UnitsRGClick);
  // toggled also fires when code changes a box. SetCheck relies on that, and the places that only
  // mirror a state block the signal first.
  guarded(DGCB, &QCheckBox::toggled, &TAerix3F::DGCBClick);
  guarded(ObsCB, &QCheckBox::toggled, &TAerix3F::ObsCBClick);
  guarded(SdCB, &QCheckBox::toggled, &TAerix3F::SdCBClick);
  for (QCheckBox* c : {QACB, GustCB, MeanCB, BSStdCB, BSHybCB, BSDirCB, BSDGCB, ENUKCB, ENDGCB})
    guarded(c, &QCheckBox::toggled, &TAerix3F::QACBClick);
  // activated fires for a choice by the user and not for setCurrentIndex, so the combo boxes can
  // be refreshed from the control without a blocker.
  guarded(TopCB, &QComboBox::activated, &TAerix3F::TopCBClick);
  guarded(SeasonCB, &QComboBox::activated, &TAerix3F::SeasonCBClick);
  guarded(StartMCB, &QComboBox::activated, &TAerix3F::StartMCBClick);
  guarded(RepBtn, &platform::SSCommand::Click, &TAerix3F::Report2Click);
  connect(RepMem, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction("Printer ..", this, [this] { Guarded([this] { Print2Click(); }); });
    menu.addAction("File ...", this, [this] { Guarded([this] { File2Click(); }); });
    menu.exec(RepMem->mapToGlobal(at));
  });
}

void TAerix3F::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("Menu");
  // Uses triggered, which setChecked does not emit: the check marks can follow the control or a
  // settings file without running their handlers.
  auto act = [this](QMenu* menu, const QString& caption, void (TAerix3F::*handler)()) {
    QAction* a = menu->addAction(caption);
    if (handler) connect(a, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    return a;
  };
  File1 = bar->addMenu("&File");
  New1 = File1->addMenu("&New");
  Enter1 = act(New1, "&Enter ...", &TAerix3F::Enter1Click);
  Browse1 = act(New1, "&Browse ...", &TAerix3F::Browse1Click);
  Open1 = act(File1, "&Open ...", &TAerix3F::Open1Click);
  Save1 = act(File1, "&Save ...", &TAerix3F::Save1Click);
  File1->addSeparator();
  Exit1 = act(File1, "E&xit", &TAerix3F::Exit1Click);
  Data1 = bar->addMenu("&Data");
  Wizard1 = act(Data1, "&Wizard ...", &TAerix3F::Wizard1Click);
  Edit1 = act(Data1, "&Edit ...", &TAerix3F::Edit1Click);
  Default1 = act(Data1, "&Default", &TAerix3F::Default1Click);
  Report1 = bar->addMenu("&Reporting");
  Setheights1 = act(Report1, "Set &heights ...", &TAerix3F::Setheights1Click);
  Report1->addSeparator();
  Report2 = act(Report1, "&Report", &TAerix3F::Report2Click);
  Print1 = act(Report1, "&Print ...", &TAerix3F::Print1Click);
  File2 = act(Report1, "&File ...", &TAerix3F::File2Click);
  Options1 = bar->addMenu("&Options");
  Display1 = Options1->addMenu("&Display");
  CatChk = Display1->addAction("Categories");
  TopChk = Display1->addAction("Topography");
  LandChk = Display1->addAction("Land/Sea/Town");
  for (int k = 0; k < 3; ++k) {
    // The order is the BrowseMap value the item stands for: 0 categories, 1 topography, 2
    // land/sea/town.
    QAction* a = std::array<QAction*, 3>{CatChk, TopChk, LandChk}[std::size_t(k)];
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, k] { Guarded([this, k] { DisplayClick(k); }); });
  }
  Options1->addSeparator();
  Setoptions1 = act(Options1, "Set &options ...", &TAerix3F::SetOptions1Click);
  AutoSiteChk = act(Options1, "&Auto Site", &TAerix3F::AutoSiteChkClick);
  AutoWizChk = act(Options1, "A&uto Wizard", &TAerix3F::AutoWizChkClick);
  Options1->addSeparator();
  DG = act(Options1, "Design &Guide", &TAerix3F::DGClick);
  for (QAction* a : {AutoSiteChk, AutoWizChk, DG}) a->setCheckable(true);
  Help1 = bar->addMenu("&Help");
  Contents1 = Help1->addAction("&Contents", this, [] { ShowHostHelp(0); });
  Intro = Help1->addAction("&Introduction", this, [] { ShowHostHelp(0); });
  Aerix = Help1->addAction("&Aerix", this, [] { ShowHostHelp(10); });
  ActiveX1 = Help1->addAction("Active&X", this, [] { ShowHostHelp(72); });
  Support1 = Help1->addAction("&Support", this, [] { ShowHostHelp(197); });
  About2 = act(Help1, "A&bout", &TAerix3F::About2Click);
}

void TAerix3F::BuildChart() {
  auto* chart = new QChart;
  chart->legend()->hide();
  chart->setTitle("Height above ground (m)");
  QFont title("Arial");
  title.setPixelSize(13);
  chart->setTitleFont(title);
  chart->setTitleBrush(Qt::black);
  chart->setBackgroundBrush(palette().window());
  chart->setMargins(QMargins(4, 0, 4, 0));
  chart->layout()->setContentsMargins(0, 0, 0, 0);
  chart->setBackgroundRoundness(0);
  QFont small("Arial");
  small.setPixelSize(10);
  auto logAxis = [small](bool minorGrid) {
    auto* a = new QLogValueAxis;
    a->setLabelsFont(small);
    a->setTitleFont(small);
    // Both horizontal axes run logarithmically over 1 to 1000 m, the same range as the marker
    // editor's scroll scale.
    a->setRange(1, 1000);
    a->setBase(10);
    a->setLabelFormat("%g");
    a->setGridLinePen(QPen(Qt::black, 2));
    a->setMinorGridLineVisible(minorGrid);
    a->setMinorGridLinePen(QPen(Qt::gray, 1));
    // Eight minor lines fall on 2 to 9 between one power of ten and the next.
    a->setMinorTickCount(minorGrid ? 8 : 9);
    return a;
  };
  auto* bottom = logAxis(true);
  bottom->setTitleText("Diagonal dimension (m)");
  auto* top = logAxis(false);
  auto* left = new QValueAxis;
  // The hidden vertical scale only places the two rows: RefillSeries puts heights at 1 and
  // diagonals at -1.
  left->setRange(-1.5, 2.5);
  left->setLabelsVisible(false);
  left->setGridLineVisible(false);
  left->setTickCount(2);
  chart->addAxis(bottom, Qt::AlignBottom);
  chart->addAxis(top, Qt::AlignTop);
  chart->addAxis(left, Qt::AlignLeft);
  auto series = [&](const char* name, QColor fill, QColor pen, QAbstractAxis* x) {
    auto* s = new QScatterSeries;
    s->setObjectName(name);
    s->setColor(pen);
    s->setMarkerSize(11);
    s->setLightMarker(Marker(fill, pen));
    s->setPointLabelsVisible(true);
    s->setPointLabelsFormat("@xPoint");
    s->setPointLabelsColor(Qt::black);
    s->setPointLabelsClipping(false);
    chart->addSeries(s);
    s->attachAxis(x);
    s->attachAxis(left);
    return s;
  };
  // Heights read against the top axis and diagonals against the bottom one.
  Series1 = series("Series1", Qt::yellow, Qt::red, top);
  Series2 = series("Series2", QColor(0, 255, 0), QColor(0, 128, 0), bottom);
  // A third series, empty but for the moment a point is being edited; SeriesClick moves it to the
  // axes of the clicked row.
  highlight_ = new QScatterSeries;
  highlight_->setMarkerSize(11);
  chart->addSeries(highlight_);
  highlight_->attachAxis(bottom);
  highlight_->attachAxis(left);
  Chart1 = new QChartView(chart, centralWidget() ? centralWidget() : this);
  Chart1->setObjectName("Chart1");
  Chart1->setFixedHeight(kChart);
  Chart1->setRenderHint(QPainter::Antialiasing);
  Chart1->setToolTip("Click marker to edit, double-click to set default");
  Chart1->setAccessibleName("Heights and diagonals");
  SetHelpContext(Chart1, 23);
  // The mouse events of a graphics view arrive at its viewport, so the filter has to sit there and
  // not on the view.
  Chart1->viewport()->installEventFilter(this);
  // The clicked point's index in its series.
  auto indexOf = [](QScatterSeries* s, const QPointF& at) {
    // Picks the nearest point by distance in logarithms, which matches distance on the screen. For
    // a click at 14 between 10 and 15 the distances are 0.34 and 0.07, so 15 is taken. An empty
    // series gives -1.
    int best = -1;
    double distance = 0;
    for (int k = 0; k < s->count(); ++k) {
      const double d = std::abs(std::log(s->at(k).x()) - std::log(at.x()));
      if (best < 0 || d < distance) best = k, distance = d;
    }
    return best;
  };
  // The editor refills the clicked series, so it opens only once the chart
  // has finished with the click: the series' points are gone afterwards.
  auto onClick = [this, indexOf](QScatterSeries* series, bool heights) {
    connect(series, &QScatterSeries::clicked, this, [this, indexOf, series, heights](const QPointF& at) {
      if (const int k = indexOf(series, at); k >= 0)
        QMetaObject::invokeMethod(
            this, [this, heights, k] { Guarded([this, heights, k] { SeriesClick(heights, k); }); },
            Qt::QueuedConnection);
    });
  };
  onClick(Series1, true);
  onClick(Series2, false);
}

bool TAerix3F::eventFilter(QObject* watched, QEvent* event) {
  if (Chart1 && watched == Chart1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    Chart1DblClick();
    // The double click ends here and is not passed on to the chart view.
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// Shows the text of a standard exception and goes on. What the action had done before the throw
// stays done, so handlers must leave a usable state at each step.
void TAerix3F::Guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    platform::MsgBox(e.what(), platform::OKOnly | platform::Critical, "Aerix3");
  }
}

void TAerix3F::SetCheck(QCheckBox* box, bool on) {
  if (box->isChecked() != on) box->setChecked(on);  // its toggled handler runs
}

void TAerix3F::SetClientHeight(int height) {
  // The menu bar takes its share of the window's own height, so it is added to the height asked
  // for.
  resize(width(), height + (menuBar() ? menuBar()->sizeHint().height() : 0));
}

// Stretches a frame down to the bottom of the work area and keeps it inside. With a work area from
// 0 to 1039, a frame from 100 to 500 becomes 100 to 1039. One from 100 to 1200 is first moved up
// to -61 to 1039, then cut to start at 0.
QRect FrameDownToWorkArea(const QRect& frame, const QRect& workArea) {
  QRect r = frame;
  r.setBottom(std::max(frame.bottom(), workArea.bottom()));
  if (r.bottom() > workArea.bottom()) r.moveBottom(workArea.bottom());
  if (r.top() < workArea.top()) r.setTop(workArea.top());
  return r;
}

void TAerix3F::StretchToWorkArea() {
  // A maximised window's frame is the work area already.
  if (isMaximized() || isFullScreen() || !screen()) return;
  // The frame is what must fit: the title bar and borders lie outside the
  // client area that the geometry is set by.
  const QRect frame = frameGeometry(), client = geometry();
  const QRect target = FrameDownToWorkArea(frame, screen()->availableGeometry());
  // Turns the target frame back into client geometry by the present differences: with a title bar
  // of 30 pixels the client area starts 30 below the frame's top.
  setGeometry(target.adjusted(client.left() - frame.left(), client.top() - frame.top(),
                              client.right() - frame.right(), client.bottom() - frame.bottom()));
}

// ---------------------------------------------------------------- state

void TAerix3F::SetSaveEnabled(bool on) {
  // The button's state doubles as the mark of unsaved work: AskDiscard asks its question only
  // while Save is enabled.
  SaveBtn->setEnabled(on);
  Save1->setEnabled(SaveBtn->isEnabled());
}

// Clears the shown report and shrinks the window whichever way it is called, then switches the
// reporting controls. A report on the screen therefore does not outlive a change to its inputs.
void TAerix3F::SetReportEnabled(bool on) {
  RepMem->Clear();
  SetClientHeight(CollapsedHeight);
  // Set before the boxes below are touched: unchecking one runs QACBClick, which comes back here
  // through ReportInputsChanged and must find the new value.
  ReportEnabled = on;
  for (QToolButton* b : {ReportBtn, PrintBtn, FileBtn, OptBtn, HaBtn}) b->setEnabled(on);
  for (QAction* a : {Report2, Print1}) a->setEnabled(on);
  Report1->setEnabled(on);
  RepBtn->setEnabled(on);
  RepGB->setEnabled(on);
  for (QCheckBox* c : {BSStdCB, BSDirCB, BSHybCB, ENUKCB}) c->setEnabled(on);
  if (!DG->isChecked()) SetCheck(BSDGCB, false);
  // The two guide methods need both a reportable site and the Designer's guide box.
  for (QCheckBox* c : {BSDGCB, ENDGCB}) c->setEnabled(on && DGCB->isChecked());
}

// Repeats the present state, which throws away the outdated report and leaves enabled what was
// enabled.
void TAerix3F::ReportInputsChanged() { SetReportEnabled(ReportEnabled); }

void TAerix3F::EnableMainControls() {
  UpdateTitles();
  for (QToolButton* b : {ExitBtn, GridBtn, BrowseBtn, OpenBtn}) b->setEnabled(true);
  for (QMenu* m : {File1, Data1, Options1, Help1}) m->setEnabled(true);
  EditBtn->setEnabled(true);
  Edit1->setEnabled(EditBtn->isEnabled());
  Chart1->setEnabled(true);
  // Also clears the highlighted point, so activating the window after a dialog ends the highlight.
  RedrawChart();
}

void TAerix3F::EnableSiteControls() {
  UpdateTitles();
  OpenBtn->setEnabled(true);
  Open1->setEnabled(true);
  SetSaveEnabled(true);
  EditBtn->setEnabled(true);
  Edit1->setEnabled(true);
  OptBtn->setEnabled(true);
  Options1->setEnabled(true);
  MWizBtn->setEnabled(true);
  AWizBtn->setEnabled(true);
  AutoWizChk->setEnabled(true);
  DG->setEnabled(true);
  DGCB->setEnabled(true);
}

void TAerix3F::RefreshOptionControls() {
  windengine::Arx31X& c = *arx_;
  {
    // Without the blocker the toggled handler would enable Save and discard the report merely
    // because the box was brought into line with the control.
    const QSignalBlocker quiet(ObsCB);
    ObsCB->setChecked(On(c.get_Obstructions()));
  }
  TopCB->setCurrentIndex(c.get_TopogMode());
  SeasonCB->setCurrentIndex(c.get_Season());
  StartMCB->setCurrentIndex(c.get_StartMonth());
  // Seasons 3 to 5 are the spans of 4, 2 and 1 months, which need a starting month; for the whole
  // year, winter and summer it is greyed.
  const bool months = c.get_Season() > 2;
  StartMlbl->setEnabled(months);
  StartMCB->setEnabled(months);
  {
    const QSignalBlocker quiet(SdCB);
    SdCB->setChecked(On(c.get_UKSd()));
  }
  const QSignalBlocker quiet(UnitsRG);
  const int units = c.get_Units();
  // A unit number outside the group's items leaves the present button checked.
  if (units >= 0 && units < int(UnitsRG->Items.size())) UnitsRG->Items[std::size_t(units)]->setChecked(true);
}

void TAerix3F::ShowStatus(const std::string& message) {
  std::string control;
  // The status line is also used to tell of failures, so a control that cannot give its version
  // leaves that part blank and the message still appears.
  try {
    control = arx_ ? arx_->Version() : "";
  } catch (const std::exception&) {
  }
  VersionPanel->setText(Q(VersionInfo1.FileVersion() + " / " + control));
  MessagePanel->setText(Q("  " + message));
}

void TAerix3F::NoteSiteLoaded() {
  // Identity and title are noted together as a snapshot. The titles and LoadedSiteOpen compare or
  // show this, not whatever the control has selected since.
  loadedSite_ = LoadedSite{arx_->get_SiteID(), arx_->get_Title()};
}

bool TAerix3F::LoadedSiteOpen() {
  // True while the control still holds the noted site, by identity and title, and calls it good.
  return loadedSite_ && loadedSite_->id == arx_->get_SiteID() && loadedSite_->title == arx_->get_Title() &&
         On(arx_->get_GoodSite());
}

void TAerix3F::UpdateTitles() {
  // The site last loaded, built, edited or set, not a reference merely
  // selected for a build that did not finish.
  if (!loadedSite_) {
    setWindowTitle(kCaption);
    ShowStatus("No site loaded");
    return;
  }
  const std::string& title = loadedSite_->title;
  // A site without a title leaves the bare caption, with no trailing dash.
  setWindowTitle(Q(title.empty() ? std::string(kCaption) : kCaption + std::string(" - ") + title));
  ShowStatus("Current site: " + title + ", at: " + loadedSite_->id);
}

// ---------------------------------------------------------------- settings

Aerix3Settings TAerix3F::GatherSettings() const {
  // Options the control calculates with are read from the control, the method choices from their
  // boxes, and the lists from their stored texts.
  windengine::Arx31X& c = *arx_;
  Aerix3Settings s;
  s.Maximized = isMaximized();
  s.Guide = DG->isChecked();
  s.BrowseMap = c.get_BrowseMap();
  s.AutoWiz = On(c.get_AutoWizard());
  s.AutoSite = On(c.get_AutoSite());
  s.Gust = GustCB->isChecked();
  s.Mean = MeanCB->isChecked();
  s.Standard = BSStdCB->isChecked();
  s.Directional = BSDirCB->isChecked();
  s.BSDG = BSDGCB->isChecked();
  s.ENDG = ENDGCB->isChecked();
  s.ENUK = ENUKCB->isChecked();
  s.Hybrid = BSHybCB->isChecked();
  s.QA = QACB->isChecked();
  s.Season = c.get_Season();
  s.Month = c.get_StartMonth();
  s.Topog = c.get_TopogMode();
  s.Units = c.get_Units();
  s.UKSd = On(c.get_UKSd());
  s.Obstructions = On(c.get_Obstructions());
  s.Heights = HeightsText;
  s.Diagonals = DiagonalsText;
  return s;
}

void TAerix3F::ApplySettings(const Aerix3Settings& s) {
  windengine::Arx31X& c = *arx_;
  // Checks a box without its toggled handler, which would mark the work unsaved and discard the
  // report once for each box set.
  auto quiet = [](QCheckBox* box, bool on) {
    const QSignalBlocker block(box);
    box->setChecked(on);
  };
  auto quietGroup = [](RadioGroup* group, int index) {
    const QSignalBlocker block(group);
    if (index >= 0 && index < int(group->Items.size())) group->Items[std::size_t(index)]->setChecked(true);
  };
  // The Design Guide: the menu item, the Reporting box and the control.
  DG->setChecked(s.Guide);
  quiet(DGCB, s.Guide);
  c.put_DGmode(VB(s.Guide));
  c.put_BrowseMap(s.BrowseMap);
  // Read back after the put: the three check marks show what the control took, not what the file
  // said. The wizard and site options below do likewise.
  const int map = c.get_BrowseMap();
  CatChk->setChecked(map == 0);
  TopChk->setChecked(map == 1);
  LandChk->setChecked(map == 2);
  c.put_AutoWizard(VB(s.AutoWiz));
  AutoWizChk->setChecked(On(c.get_AutoWizard()));
  quietGroup(WizRG, On(c.get_AutoWizard()) ? 1 : 0);
  c.put_AutoSite(VB(s.AutoSite));
  quietGroup(SiteRG, On(c.get_AutoSite()) ? 1 : 0);
  AutoSiteChk->setChecked(On(c.get_AutoSite()));
  quiet(GustCB, s.Gust);
  quiet(MeanCB, s.Mean);
  quiet(BSStdCB, s.Standard);
  quiet(BSDirCB, s.Directional);
  // A Design Guide method needs the Design Guide.
  quiet(BSDGCB, s.BSDG && s.Guide);
  quiet(ENDGCB, s.ENDG && s.Guide);
  quiet(ENUKCB, s.ENUK);
  quiet(BSHybCB, s.Hybrid);
  quiet(QACB, s.QA);
  c.put_Season(s.Season);
  c.put_StartMonth(s.Month);
  c.put_TopogMode(s.Topog);
  c.put_Units(s.Units);
  c.put_UKSd(VB(s.UKSd));
  c.put_Obstructions(VB(s.Obstructions));
  HeightsText = s.Heights;
  DiagonalsText = s.Diagonals;
  // A list that cannot be read keeps the defaults.
  if (const auto heights = ParseList(HeightsText)) {
    // The parsed list is already sorted. The chart is not redrawn here; LoadSiteFile and
    // EnableMainControls do that.
    Heights = *heights;
  } else {
    Heights = DefaultHeights();
    platform::MsgBox("Error initialising heights", platform::OKOnly);
  }
  if (const auto diagonals = ParseList(DiagonalsText)) {
    Diagonals = *diagonals;
  } else {
    Diagonals = DefaultDiagonals();
    platform::MsgBox("Error initialising diagonals", platform::OKOnly);
  }
  // Comes last so that the guide methods are enabled by the new state of the Designer's guide box.
  ReportInputsChanged();
}

void TAerix3F::ReadSettings(const std::string& path) {
  // Kept outside the try block: if the file cannot be read the window is maximised, and if only
  // applying fails the value already read still counts.
  bool maximized = true;
  try {
    std::error_code ec;
    // No settings file yet: every key at its default.
    const windengine::IniFile ini =
        std::filesystem::exists(path, ec) ? windengine::IniFile::Load(path) : windengine::IniFile();
    // The namespace is spelled out because the member function of the same name hides the free
    // one.
    const Aerix3Settings s = aerix3::ReadSettings(ini);
    maximized = s.Maximized;
    ApplySettings(s);
  } catch (const std::exception&) {
    platform::MsgBox("Error reading INI file", platform::OKOnly | platform::Critical);
  }
  // The option boxes show what the control now calculates with, however far
  // the file was read: also after a site file was loaded over what had been
  // chosen before.
  RefreshOptionControls();
  // Changes the maximised flag alone and keeps the other window states as they are.
  setWindowState(maximized ? (windowState() | Qt::WindowMaximized) : (windowState() & ~Qt::WindowMaximized));
}

void TAerix3F::WriteSettings(const std::string& path) {
  try {
    std::error_code ec;
    // An existing file is loaded first and the settings are written into it. For a site file this
    // keeps the site that SaveSite has just put there.
    windengine::IniFile ini = std::filesystem::exists(path, ec) ? windengine::IniFile::Load(path) : windengine::IniFile();
    aerix3::WriteSettings(ini, GatherSettings());
    // Needed at the first run, when the settings folder may not exist yet; an existing folder is
    // left alone.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    ini.Save(path);
  } catch (const std::exception&) {
    platform::MsgBox("Error writing INI file", platform::OKOnly | platform::Critical);
  }
}

// ---------------------------------------------------------------- window events

void TAerix3F::FormActivate() {
  // Runs at the first showing and again after each of the window's own dialogs. It does nothing
  // once the window is closing.
  if (!arx_ || closing_) return;
  Guarded([this] {
    EnableMainControls();
    EnableSiteControls();
    RefreshOptionControls();
  });
  QApplication::processEvents();
}

void TAerix3F::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Spontaneous events come from the window system, for instance after minimising; the start-up
  // steps belong to the first showing by the program.
  if (shown_ || event->spontaneous()) return;
  shown_ = true;
  // The frame, title bar included, goes to (1, 1) once the window is on the
  // screen: only then is its frame known, and a position set before would be
  // taken for the client area, the title bar above the screen.
  // A widget's move places its frame.
  platform::WhenFirstOnScreen(this, [this] {
    if (!isMaximized()) move(1, 1);
  });
  FormActivate();
}

bool TAerix3F::AskDiscard() {
  // Save disabled means nothing is unsaved, so there is no question to ask.
  if (!SaveBtn->isEnabled()) return true;
  return platform::MsgBox("OK to discard site and reporting data?", platform::YesNo | platform::Exclamation) ==
         platform::ResultYes;
}

void TAerix3F::closeEvent(QCloseEvent* event) {
  // Closing by any means asks as Exit does.
  if (!closing_ && arx_ && !AskDiscard()) {
    event->ignore();
    return;
  }
  closing_ = true;
  // Written only once the close is certain; a refused question has returned above.
  if (arx_) WriteSettings(SettingsPath());
  event->accept();
}

void TAerix3F::Exit1Click() {
  if (!AskDiscard()) return;
  // Set before close() so that closeEvent does not ask the same question a second time.
  closing_ = true;
  close();
}

// ---------------------------------------------------------------- site commands

void TAerix3F::Browse1Click() { arx_->Browse(); }
// The choice made in the dialog is taken up in ArxX1Selected, which the constructor hooks to the
// control's selected event.
void TAerix3F::Enter1Click() { arx_->SelectDlg(); }

bool TAerix3F::LoadSiteFile(const std::string& path) {
  bool ok = false;
  try {
    ok = On(arx_->LoadSite(path));
    // The settings come from the same file as the site, and only once the site itself has loaded.
    if (ok) ReadSettings(path);
    RedrawChart();
    SetSaveEnabled(false);
    if (ok) {
      // Must precede UpdateTitles, which shows the noted site and not the control's.
      NoteSiteLoaded();
      UpdateTitles();
      // Last, because it also brings the report panel into line with the settings just applied.
      SetReportEnabled(true);
    } else {
      ShowStatus("ERROR loading " + path);
    }
  } catch (const std::exception&) {
    ShowStatus("Exception occurred during file load");
  }
  return ok;
}

void TAerix3F::Open1Click() {
  platform::FileDialogRequest request;
  request.title = "Open";
  request.filter = "Aerix3 site files|*.Kwo";
  request.defaultExt = "Kwo";
  request.initialDir = LastFolder;
  request.mustExist = true;
  const auto chosen = platform::Ui().OpenFileDialog(request);
  if (!chosen) return;
  LastFolder = FolderOf(*chosen);
  // Offered again by Save1Click, and by File2Click with its extension changed.
  lastOpenName_ = *chosen;
  LoadSiteFile(*chosen);
}

void TAerix3F::Save1Click() {
  platform::FileDialogRequest request;
  request.title = "Save As";
  request.filter = "Aerix3 site files|*.Kwo";
  request.defaultExt = "Kwo";
  request.initialDir = LastFolder;
  request.fileName = lastOpenName_.empty() ? arx_->get_SiteID() + ".Kwo" : lastOpenName_;
  const auto chosen = platform::Ui().SaveFileDialog(request);
  if (!chosen) return;
  LastFolder = FolderOf(*chosen);
  const bool saved = On(arx_->SaveSite(*chosen));
  // A failed save leaves the button enabled, so closing still asks before the site is discarded.
  SetSaveEnabled(!saved);
  // The settings go with the site, once the site itself is in the file.
  if (saved) WriteSettings(*chosen);
}

void TAerix3F::Wizard1Click() { arx_->Wizard(); }

void TAerix3F::AWizBtnClick() {
  arx_->put_AutoWizard(-1);
  AutoWizChk->setChecked(true);
  // When this changes the group, WizRGClick runs as well: it puts the same value once more and
  // enables Save. The wizard starts only after the option, menu and group agree.
  WizRG->SetItemIndex(1);
  arx_->Wizard();
}

void TAerix3F::MWizBtnClick() {
  arx_->put_AutoWizard(0);
  AutoWizChk->setChecked(false);
  WizRG->SetItemIndex(0);
  arx_->Wizard();
}

void TAerix3F::Edit1Click() { arx_->Edit(); }

void TAerix3F::Default1Click() {
  if (On(arx_->setDefaultSite())) {
    NoteSiteLoaded();
    UpdateTitles();
  } else {
    ShowStatus("ERROR setting default site data");
  }
  // Runs after success and failure alike. Reporting opens again when a site is built, edited or
  // loaded, or the wizard has run.
  SetReportEnabled(false);
}

void TAerix3F::SetOptions1Click() {
  arx_->setOptions();
  // The control's own dialog may have changed any option, so the boxes are read afresh, and the
  // report is discarded without asking whether anything differs.
  RefreshOptionControls();
  SetSaveEnabled(true);
  ReportInputsChanged();
}

void TAerix3F::DisplayClick(int map) {
  // The clicked item has toggled itself, and a click on the checked one would leave none checked.
  // Setting all three makes them act as one choice.
  CatChk->setChecked(map == 0);
  TopChk->setChecked(map == 1);
  LandChk->setChecked(map == 2);
  arx_->put_BrowseMap(map);
}

void TAerix3F::AutoSiteChkClick() {
  // Inverts the control's value and not the check mark, then shows in menu and group what the
  // control answers.
  arx_->put_AutoSite(VB(!On(arx_->get_AutoSite())));
  AutoSiteChk->setChecked(On(arx_->get_AutoSite()));
  SiteRG->SetItemIndex(On(arx_->get_AutoSite()) ? 1 : 0);
}

void TAerix3F::AutoWizChkClick() {
  arx_->put_AutoWizard(VB(!On(arx_->get_AutoWizard())));
  AutoWizChk->setChecked(On(arx_->get_AutoWizard()));
  WizRG->SetItemIndex(On(arx_->get_AutoWizard()) ? 1 : 0);
}

void TAerix3F::DGClick() {
  // The item has toggled itself; the box follows and runs its own handler.
  const bool on = DG->isChecked();
  // A change here runs DGCBClick, which sets the menu item to the state it already has, so the two
  // do not call each other in a loop.
  SetCheck(DGCB, on);
  if (!on) {
    SetCheck(BSDGCB, false);
    SetCheck(ENDGCB, false);
  }
  arx_->put_DGmode(VB(on));
}

void TAerix3F::SiteRGClick() {
  arx_->put_AutoSite(VB(SiteRG->ItemIndex() == 1));
  AutoSiteChk->setChecked(On(arx_->get_AutoSite()));
  SetSaveEnabled(true);
}

void TAerix3F::WizRGClick() {
  arx_->put_AutoWizard(VB(WizRG->ItemIndex() == 1));
  AutoWizChk->setChecked(On(arx_->get_AutoWizard()));
  // The group is put to the control's answer, which need not be the item clicked.
  const QSignalBlocker quiet(WizRG);
  WizRG->Items[On(arx_->get_AutoWizard()) ? 1 : 0]->setChecked(true);
  SetSaveEnabled(true);
}

void TAerix3F::DGCBClick() {
  // The dependent methods are unchecked before the mode goes off, so no guide method stays chosen
  // without its guide.
  if (!DGCB->isChecked()) {
    SetCheck(BSDGCB, false);
    SetCheck(ENDGCB, false);
  }
  DG->setChecked(DGCB->isChecked());
  SetSaveEnabled(true);
  arx_->put_DGmode(VB(DG->isChecked()));
  // Also enables or greys the two guide methods, according to the box's new state.
  ReportInputsChanged();
}

void TAerix3F::ObsCBClick() {
  arx_->put_Obstructions(VB(ObsCB->isChecked()));
  SetSaveEnabled(true);
  ReportInputsChanged();
}

void TAerix3F::TopCBClick() {
  // External topography needs a file named in the site data. Without one the choice falls back to
  // item 0, and that is what goes to the control below.
  if (TopCB->currentIndex() == 1 && arx_->get_ShFile().empty()) {
    platform::Ui().Beep();
    platform::MsgBox("First enter filename using Site Editor", platform::OKOnly | platform::Exclamation);
    TopCB->setCurrentIndex(0);
  }
  arx_->put_TopogMode(TopCB->currentIndex());
  RefreshOptionControls();
  ReportInputsChanged();
}

void TAerix3F::SeasonCBClick() {
  arx_->put_Season(SeasonCB->currentIndex());
  // The season decides whether the start month can be chosen, so that box is refreshed along with
  // the others.
  RefreshOptionControls();
  ReportInputsChanged();
}

void TAerix3F::StartMCBClick() {
  arx_->put_StartMonth(StartMCB->currentIndex());
  RefreshOptionControls();
  ReportInputsChanged();
}

void TAerix3F::SdCBClick() {
  arx_->put_UKSd(VB(SdCB->isChecked()));
  SetSaveEnabled(true);
  ReportInputsChanged();
}

void TAerix3F::UnitsRGClick() {
  arx_->put_Units(UnitsRG->ItemIndex());
  // Shows the unit the control holds after the put.
  RefreshOptionControls();
  SetSaveEnabled(true);
  ReportInputsChanged();
}

void TAerix3F::QACBClick() {
  // Shared by the boxes that have no property of their own put into the control: their state is
  // read when a report is made or the settings are gathered.
  SetSaveEnabled(true);
  ReportInputsChanged();
}

// ---------------------------------------------------------------- events of the control

void TAerix3F::ArxX1Selected() {
  ShowStatus("New site selected at " + arx_->get_SiteID());
  // Lets the status line appear before the build takes over.
  QApplication::processEvents();
  const int r = arx_->GBSite();
  // Only 1 is taken as a finished build. For 0 and 2 the user is told to select again, and other
  // results pass without a message.
  if (r == 1) {
    SetReportEnabled(true);
    return;
  }
  if (r == 0 || r == 2)
    platform::MsgBox("Site build incomplete\nSelect site again to rebuild", platform::OKOnly | platform::Exclamation);
  // An incomplete build leaves the control's site as it was: its report
  // stays while it is the site loaded, complete.
  if (!LoadedSiteOpen()) SetReportEnabled(false);
  // Replaces the "New site selected" line with the site that is really noted as loaded.
  UpdateTitles();
}

void TAerix3F::ArxX1SiteBuilt() {
  AWizBtn->setEnabled(true);
  MWizBtn->setEnabled(true);
  SetSaveEnabled(true);
  SetReportEnabled(true);
  NoteSiteLoaded();
  UpdateTitles();
  // Last, with the site noted and the controls enabled, because the wizard can raise its own
  // event, whose handler does these steps again.
  arx_->Wizard();
}

void TAerix3F::ArxX1WizardRun() {
  NoteSiteLoaded();
  UpdateTitles();
  SetSaveEnabled(true);
  SetReportEnabled(true);
}

void TAerix3F::ArxX1Edited() { ArxX1WizardRun(); }

// ---------------------------------------------------------------- report

void TAerix3F::Report2Click() {
  // Switched off so that a second click cannot start another report while events are processed
  // during this one. The menu item stays usable; heldAlready below deals with that.
  ReportBtn->setEnabled(false);
  RepBtn->setEnabled(false);
  // Without a good site an earlier report stays on the screen, and can still be printed or saved.
  if (!On(arx_->get_GoodSite())) {
    // No report to print or save until one is made.
    if (RepMem->document()->isEmpty()) {
      for (QToolButton* b : {PrintBtn, FileBtn}) b->setEnabled(false);
      Print1->setEnabled(false);
    }
    return;
  }
  PrintBtn->setEnabled(false);
  FileBtn->setEnabled(false);
  RepMem->Clear();
  SetClientHeight(CollapsedHeight);
  RepMem->hide();
  // The choices and both lists are copied before the work starts. The status callback lets events
  // through, and a box or marker changed meanwhile must not alter a report half written.
  ReportChoices r;
  r.standard = BSStdCB->isChecked();
  r.hybrid = BSHybCB->isChecked();
  r.directional = BSDirCB->isChecked();
  r.bsdg = BSDGCB->isChecked();
  r.enuk = ENUKCB->isChecked();
  r.endg = ENDGCB->isChecked();
  r.gust = GustCB->isChecked();
  r.mean = MeanCB->isChecked();
  r.qa = QACB->isChecked();
  r.unitsItem = UnitsRG->ItemIndex();
  r.fileVersion = VersionInfo1.FileVersion();
  const QDateTime now = QDateTime::currentDateTime();
  r.now = (QLocale().toString(now.date(), QLocale::ShortFormat) + " " + QLocale().toString(now.time(), QLocale::LongFormat))
              .toStdString();
  r.heights = Heights;
  r.diagonals = Diagonals;
  auto* target = qobject_cast<platform::com::DispatchTarget*>(arx_->Object());
  // However the report ends, the window is given back whole.
  auto restore = [this] {
    // Takes the last progress message off the status line.
    UpdateTitles();
    for (QToolButton* b : {ReportBtn, PrintBtn, FileBtn}) b->setEnabled(true);
    RepBtn->setEnabled(true);
    RepMem->Refresh();
    // Brings the beginning of the report into view and not its end.
    RepMem->moveCursor(QTextCursor::Start);
    StretchToWorkArea();
    RepMem->show();
  };
  // The report calculates again and again: the engine's messages are held
  // meanwhile and given once each when it ends, in the control's error
  // mode; a failing calculation stops the report and is said once more,
  // by the report. A report begun while another is built (from the menu)
  // leaves the hold to that one.
  const bool heldAlready = On(arx_->get_HoldErrors());
  // A nested report does not release the hold, or the messages of the outer one would come out in
  // the middle of its work.
  auto release = [this, heldAlready] {
    if (heldAlready) return;
    try {
      arx_->put_HoldErrors(0);
    } catch (const windengine::ControlCallError&) {
      // The control gives them up when it ends.
    }
  };
  bool stopped = false;
  try {
    arx_->put_HoldErrors(-1);
    DispatchReader reader(*target);
    BuildMultiMethodReport(
        RepMem->Document(), reader, r,
        [this](const std::string& s) {
          ShowStatus(s);
          // Keeps the window painted during a long calculation, and by the same means lets clicks
          // in, which is why the report buttons are off and the choices are copies.
          QApplication::processEvents();
        },
        &stopped);
  } catch (...) {
    // Both clean-up steps come before the exception travels on to Guarded, which shows it over a
    // usable window.
    restore();
    release();
    throw;
  }
  // The window comes back first, so the messages released next appear over the finished report.
  restore();
  release();
  // Follows the release, so that this message is not held back by the report's own hold.
  if (stopped) arx_->showerror("Report: calculation failed, report stopped");
}

void TAerix3F::Print1Click() {
  // Makes the report if there is none yet. The text is tested again afterwards, since without a
  // good site it stays empty and there is nothing to print.
  if (RepMem->document()->isEmpty()) Report2Click();
  if (RepMem->document()->isEmpty()) return;  // no site to report on
  Print2Click();
}

void TAerix3F::Print2Click() {
  try {
    platform::PrintTextDocument(*RepMem->document(), "Aerix", this);
  } catch (const std::exception& e) {
    platform::MsgBox(e.what(), platform::OKOnly | platform::Critical, "Print");
  }
}

void TAerix3F::File2Click() {
  if (RepMem->document()->isEmpty()) Report2Click();
  if (RepMem->document()->isEmpty()) return;  // no site to report on
  platform::FileDialogRequest request;
  request.title = "Save As";
  request.filter = "Rich text files|*.RTF";
  request.defaultExt = "RTF";
  request.initialDir = LastFolder;
  request.overwritePrompt = false;  // asked below, as the program asks
  // The report is offered beside the site file under its name: "a/b.Kwo" gives "a/b.RTF".
  if (!lastOpenName_.empty()) request.fileName = std::filesystem::path(lastOpenName_).replace_extension(".RTF").string();
  const auto chosen = platform::Ui().SaveFileDialog(request);
  if (!chosen) return;
  LastFolder = FolderOf(*chosen);
  std::error_code ec;
  if (std::filesystem::exists(*chosen, ec) &&
      platform::MsgBox("Existing file will be overwritten", platform::YesNo | platform::Question) != platform::ResultYes)
    return;
  try {
    platform::WriteFileAtomically(*chosen, platform::WriteRtf(RepMem->Document()));
  } catch (const std::exception& e) {
    platform::MsgBox(e.what(), platform::OKOnly | platform::Critical, "Report to file");
  }
}

// ---------------------------------------------------------------- the lists and the chart

void TAerix3F::SetDefaultLists() {
  Heights = DefaultHeights();
  Diagonals = DefaultDiagonals();
  RedrawChart();
}

void TAerix3F::RefillSeries(bool heights) {
  QScatterSeries* s = heights ? Series1 : Series2;
  s->clear();
  // Points are added in list order, so a point's index in the series is also its index in the
  // list; SeriesClick depends on this.
  for (float v : heights ? Heights : Diagonals) s->append(v, heights ? 1.0 : -1.0);
}

void TAerix3F::RedrawChart() {
  // Any highlighted point goes too, since its value may no longer be in a list.
  highlight_->clear();
  RefillSeries(true);
  RefillSeries(false);
}

void TAerix3F::Chart1DblClick() {
  SetDefaultLists();
  ReportInputsChanged();
}

void TAerix3F::SeriesClick(bool heights, int index) {
  HaList& list = heights ? Heights : Diagonals;
  // The click arrives through the event queue, so the list may have become shorter since the index
  // was found.
  if (index < 0 || index >= int(list.size())) return;
  const float value = list[std::size_t(index)];
  HaEditF->Start(heights ? "Edit height above ground" : "Edit diagonal dimension",
                 heights ? "Height above ground (m) :" : "Diagonal dimension (m) :", value);
  // The clicked point in its series' colour until the next redraw.
  highlight_->clear();
  // The highlight must lie on the axes of the clicked row, so its old axes are removed before the
  // new ones are attached.
  for (QAbstractAxis* a : highlight_->attachedAxes()) highlight_->detachAxis(a);
  for (QAbstractAxis* a : (heights ? Series1 : Series2)->attachedAxes()) highlight_->attachAxis(a);
  highlight_->setLightMarker(heights ? Marker(Qt::red, Qt::red) : Marker(QColor(0, 128, 0), QColor(0, 128, 0)));
  highlight_->append(value, heights ? 1.0 : -1.0);
  const int result = HaEditF->exec();
  FormActivate();
  const bool number = HaEditF->BoxReadsAsNumber();
  // A number typed in the box wins over the marker's position. The dereference relies on
  // BoxReadsAsNumber agreeing only to text that ReadListValue accepts.
  const float chosen = number ? *ReadListValue(HaEditF->MaskEdit1->text().toStdString()) : HaEditF->MarkerValue();
  bool changed = false;
  switch (result) {
    case MarkerMove:
      list[std::size_t(index)] = chosen;
      changed = true;
      break;
    case MarkerDelete:
      // The last value cannot be deleted, so the report has at least one height and one diagonal
      // to work with.
      if (list.size() > 1) {
        // Fills the gap with the last value and shortens the list; the sort below restores the
        // order. Deleting 5 from 5, 20, 50 gives 50, 20 and then 20, 50.
        list[std::size_t(index)] = list.back();
        list.pop_back();
        changed = true;
      }
      break;
    case MarkerNew:
      // A new value has to be typed: the marker's position alone adds nothing.
      if (number) {
        list.push_back(chosen);
        changed = true;
      }
      break;
    default: break;
  }
  SortAscending(list);
  highlight_->clear();
  RefillSeries(heights);
  (heights ? HeightsText : DiagonalsText) = ListText(list);
  // Leaving the editor without a change keeps the present report and the state of Save.
  if (changed) {
    SetSaveEnabled(true);
    ReportInputsChanged();
  }
}

void TAerix3F::Setheights1Click() {
  HaEnterF->FillMemos();
  const int result = HaEnterF->exec();
  FormActivate();
  if (result == QDialog::Accepted) {
    // Takes the edited lines into the lists, so it must precede the texts made from them below.
    HaEnterF->ReadMemos();
    RedrawChart();
    SetSaveEnabled(true);
    HeightsText = ListText(Heights);
    DiagonalsText = ListText(Diagonals);
    ReportInputsChanged();
  } else {
    // Cancel gives back the lists the editor opened with.
    HaEnterF->RestoreSaved();
  }
}

void TAerix3F::About2Click() {
  AboutF->exec();
  // Brings the window's controls up to date again, as after the other dialogs.
  FormActivate();
}

}  // namespace aerix3
