/*
 * Runs the main window: it builds the menus and four bands, keeps the job header in the Text1
 * boxes and the sections in ProjectSections, and mirrors those sections in the grid, where row i
 * shows element i. Design, preview and wind windows are reached through openers registered from
 * outside, so a command without an opener is disabled. Commands first call EndEntry and stop if it
 * fails, and those that would discard the project then go through ConfirmSaveChanges. ProjectDirty
 * is -1 while there are unsaved edits and 0 once the project is new, loaded or written.
 */
#include "shell/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <cstdio>
#include <filesystem>

#include "platform/apppath.h"
#include "platform/atomicfile.h"
#include "platform/controls.h"
#include "platform/numtext.h"
#include "platform/ui_services.h"
#include "shell/frmAbout.h"
#include "shell/frmMap2.h"
#include "shell/frmPreferences.h"
#include "shell/frmRegistration.h"
#include "shell/modMain.h"
#include "shell/modRegistry.h"
#include "shell/pictures.h"
#include "shell/project.h"

using namespace modMain;
// The original layout in twips, scaled up a quarter: the desktop's fonts
// are wider than those the layout was drawn for.
static int X(int twips) { return platform::Twips(twips * 5 / 4); }

namespace {

// Set by the constructor and cleared by the destructor, so Instance() returns null outside the
// window's lifetime.
frmMain* g_instance = nullptr;
// Indexed by product type, 0 to 4. The same index is used by kProducts, mnuAdd, SSCommand2 and
// AddSection, so the five entries must stay in one order everywhere.
std::array<frmMain::WindowOpener, 5> g_designWindows;
frmMain::WindowOpener g_preview;
frmMain::WindowOpener g_windWizard;

// Stands in the path box while the project has no file. IsUntitled and DeleteProject compare
// against this exact text.
constexpr const char* kUntitled = "Untitled.pxj";
constexpr int kGridCols = 7;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

std::string ConfigurationKey() { return modRegistry::SubKey("Settings\\Configuration"); }

// The position in this array is the product type. SectionEdit turns a product text back into that
// index to pick the design window.
const char* const kProducts[5] = {kProductPurlin, kProductSteep, kProductEaves, kProductSideRail, kProductFloor};

// Gives -1 for a text that matches no product; callers must test for it before indexing an array
// with the result.
int ProductType(const std::string& product) {
  for (int i = 0; i < 5; ++i)
    if (product == kProducts[i]) return i;
  return -1;
}

// The length test comes first because the subtraction is unsigned and would wrap for a text
// shorter than the tail. For "ROOF.PXJ" and ".pxj" the last 4 of 8 characters are compared, and
// case is ignored.
bool EndsWithNoCase(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && platform::EqualsNoCase(text.substr(text.size() - tail.size()), tail);
}

}  // namespace

frmMain* frmMain::Instance() { return g_instance; }
// A type outside 0 to 4 is ignored. Registering does not refresh the buttons and menus: the
// constructor calls UpdateCommandStates once, so an opener registered after that needs another
// call to enable its commands.
void frmMain::RegisterDesignWindow(int type, WindowOpener open) {
  if (type >= 0 && type < 5) g_designWindows[type] = std::move(open);
}
void frmMain::RegisterPreview(WindowOpener open) { g_preview = std::move(open); }
void frmMain::RegisterWindWizard(WindowOpener open) { g_windWizard = std::move(open); }
frmMain::WindowOpener frmMain::PreviewOpener() { return g_preview; }

// The order matters: the bands must exist before the grid is set up, the recent list needs the
// Project menu, and NewProject clears boxes and grid, so it runs after both are ready.
frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
  g_instance = this;
  setObjectName("frmMain");
  setWindowTitle(kAppTitle);
  setWindowIcon(QIcon(pictures::ProductPicture(64)));
  // The window's layout is set in twips for the original's small font.
  QFont f = font();
  f.setPointSizeF(8.0);
  setFont(f);

  auto* central = new QWidget(this);
  setCentralWidget(central);
  BuildMenus();
  BuildToolbarBand(central);
  BuildHeaderBand(central);
  BuildDesignBand(central);
  BuildSectionBand(central);
  // The bands are laid out inside the central widget, so the menu bar's height is added on top of
  // the design height. X works in whole twips: 7275 * 5 / 4 gives 9093.
  resize(X(9570), X(7275) + menuBar()->sizeHint().height());
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  // Loading, in the original order.
  const int state = platform::ToInt16(
      platform::LeadingNumber(modRegistry::GetRegValue(RegistryRoot, ConfigurationKey(), "WindowState", "0")));
  // 2 is the value StoreWindowState writes for a maximized window; with any other value the window
  // opens at its normal size.
  if (state == 2) setWindowState(Qt::WindowMaximized);
  ReadRecent();
  BuildRecent();
  MSFlexGrid1->SetCols(kGridCols);
  // Row 0 is the heading row and stays when the list is empty, so the row count is one more than
  // the number of sections.
  MSFlexGrid1->SetRows(1);
  MSFlexGrid1->SetFixedRows(1);
  MSFlexGrid1->SetFixedCols(0);
  // Scaled by the same 5/4 as X, but passed on without the Twips conversion: 900 becomes 1125, and
  // 750 becomes 937 after whole-number division.
  const int widths[kGridCols] = {900, 3100, 900, 1500, 1200, 750, 750};
  const char* headings[kGridCols] = {"Sheet No.", "Description", "Section", "Product", "System", "Span", "Centres"};
  for (int c = 0; c < kGridCols; ++c) {
    MSFlexGrid1->SetColWidth(c, widths[c] * 5 / 4);
    MSFlexGrid1->SetTextMatrix(0, c, headings[c]);
  }
  MSFlexGrid1->SetColAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
  MSFlexGrid1->SetColAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
  MSFlexGrid1->SetVisible(false);
  UpdateCommandStates();
  // Cleared before NewProject, which would otherwise ask about saving changes while the window is
  // still being built.
  ProjectDirty = 0;
  NewProject();
  LayoutBands();
  // The user starts on the job details, not on a button a stray key presses.
  Text1[1]->setFocus(Qt::OtherFocusReason);
}

// The pointer is cleared only if it still refers to this window, so destroying an older window
// does not unregister a newer one.
frmMain::~frmMain() {
  if (g_instance == this) g_instance = nullptr;
}

// ---- Building the window ----

void frmMain::BuildMenus() {
  // Slots 8 to 12 are left empty here for the recent files. BuildRecent fills them and inserts
  // their actions before separator 13; separator 7 heads that group and is hidden while the group
  // is empty.
  ProjectMenu = menuBar()->addMenu("&Project");
  mnuProject[0] = ProjectMenu->addAction("&New Project", this, &frmMain::NewProject);
  mnuProject[1] = ProjectMenu->addAction("&Open Project", this, &frmMain::OpenProjectDialog);
  mnuProject[2] = ProjectMenu->addAction("&Save Project", this, [this] { SaveProject(); });
  mnuProject[3] = ProjectMenu->addAction("Save Project &As", this, [this] { SaveProjectAs(); });
  mnuProject[4] = ProjectMenu->addAction("&Delete Project", this, &frmMain::DeleteProject);
  mnuProject[5] = ProjectMenu->addSeparator();
  mnuProject[6] = ProjectMenu->addAction("&Print Project", this, &frmMain::PrintProject);
  mnuProject[7] = ProjectMenu->addSeparator();
  mnuProject[13] = ProjectMenu->addSeparator();
  mnuProject[14] = ProjectMenu->addAction("E&xit", this, &frmMain::ExitProgram);

  QMenu* section = menuBar()->addMenu("&Section");
  QMenu* add = section->addMenu("&Add Section");
  mnuSection[0] = add->menuAction();
  const char* addCaptions[5] = {"&Z Purlin (Roof Slope <=25\xC2\xB0)", "Z &Purlin (Roof Slope >25\xC2\xB0)", "&Eaves Beam",
                                "&Side Rail", "&Floor Beam"};
  // The index is captured by value, so each action keeps its own product type after the loop has
  // ended.
  for (int i = 0; i < 5; ++i) mnuAdd[i] = add->addAction(QString::fromUtf8(addCaptions[i]), this, [this, i] { AddSection(i); });
  mnuSection[1] = section->addAction("&Edit Section", this, &frmMain::SectionEdit);
  mnuSection[2] = section->addAction("&Print Section", this, &frmMain::SectionPrint);
  mnuSection[3] = section->addAction("&Delete Section", this, &frmMain::SectionDelete);
  mnuSection[4] = section->addSeparator();
  mnuSection[5] = section->addAction("&Renumber Sheet", this, &frmMain::RenumberSheet);
  mnuSection[5]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  mnuSection[6] = section->addSeparator();
  mnuSection[7] = section->addAction("Preferences", this, [this] {
    frmPreferences dialog(this);
    ShowModal(dialog);
  });

  QMenu* help = menuBar()->addMenu("&Help");
  mnuHelp[0] = help->addAction("&Purlex Design Suite Help", this, &frmMain::ShowHelp);
  mnuHelp[1] = help->addAction("&Design Manual", this, [] { OpenDesignManual(1); });
  mnuHelp[2] = help->addAction("&About", this, [this] {
    frmAbout dialog(this);
    ShowModal(dialog);
  });
  mnuHelp[3] = help->addSeparator();
  mnuHelp[4] = help->addAction("Registration Details", this, [this] {
    frmRegistration dialog(this);
    ShowModal(dialog);
  });

  // This menu is not on the menu bar; the grid's context menu request pops it up. Copy is offered
  // here but not on the Section menu.
  mnuP = new QMenu("Popup1", this);
  mnuPopup1[0] = mnuP->addAction("Edit", this, &frmMain::SectionEdit);
  mnuPopup1[1] = mnuP->addAction("Copy", this, &frmMain::SectionCopy);
  mnuPopup1[2] = mnuP->addAction("Print", this, &frmMain::SectionPrint);
  mnuPopup1[3] = mnuP->addAction("Delete", this, &frmMain::SectionDelete);
  mnuPopup1[4] = mnuP->addSeparator();
  mnuPopup1[5] = mnuP->addAction("Renumber", this, &frmMain::RenumberSheet);
}

// Places the children at fixed positions within the band. The band's own position and width come
// from LayoutBands, which runs again on every resize.
void frmMain::BuildToolbarBand(QWidget* host) {
  SSPanel1[0] = new platform::SSPanel("", host);
  SSPanel1[0]->setObjectName("SSPanel1(0)");
  SSPanel1[0]->setAccessibleName("Project Options");
  SSPanel3 = new platform::SSPanel("Project Options", SSPanel1[0]);
  SSPanel3->setObjectName("SSPanel3");
  SSPanel3->setGeometry(X(60), X(60), X(765), X(555));
  SSPanel3->SetBevel(platform::SSPanel::BevelInset);

  struct Button {
    const char* caption;
    const char* tip;
    QStyle::StandardPixmap icon;
    int left;
  };
  // The array order fixes the SSCommand1 index that the connections and UpdateCommandStates rely
  // on; the left value alone fixes the place on screen. Web Site, index 7, therefore stands at
  // 7200, before Help, index 6, at 8250. Buttons start 1050 twips apart and are 1005 wide, which
  // leaves a gap of 45.
  const Button buttons[8] = {
      {"Exit", "Quit the Purlex design program", QStyle::SP_DialogCloseButton, 900},
      {"New", "Start a new project", QStyle::SP_FileIcon, 1950},
      {"Open", "Open an existing project", QStyle::SP_DialogOpenButton, 3000},
      {"Save", "Save the current project", QStyle::SP_DialogSaveButton, 4050},
      {"Print", "Print the current project", QStyle::SP_FileDialogDetailedView, 5100},
      {"Manual", "View the design manual", QStyle::SP_FileDialogInfoView, 6150},
      {"Help", "Show help contents and index", QStyle::SP_MessageBoxQuestion, 8250},
      {"Web Site", "Go to the Purlex web site", QStyle::SP_DriveNetIcon, 7200},
  };
  for (int i = 0; i < 8; ++i) {
    auto* b = new platform::SSCommand(buttons[i].caption, SSPanel1[0]);
    b->setObjectName(QString("SSCommand1(%1)").arg(i));
    b->setToolTip(buttons[i].tip);
    b->SetPicture(style()->standardIcon(buttons[i].icon).pixmap(16, 16), platform::SSCommand::PictureLeft);
    b->setGeometry(X(buttons[i].left), X(60), X(1005), X(555));
    // Reached by Tab only: a click or a closing menu leaves the focus where
    // it was, so a stray Space or Enter does not end the program.
    b->setFocusPolicy(Qt::TabFocus);
    SSCommand1[i] = b;
  }
  connect(SSCommand1[0], &platform::SSCommand::Click, this, &frmMain::ExitProgram);
  connect(SSCommand1[1], &platform::SSCommand::Click, this, &frmMain::NewProject);
  connect(SSCommand1[2], &platform::SSCommand::Click, this, &frmMain::OpenProjectDialog);
  connect(SSCommand1[3], &platform::SSCommand::Click, this, [this] { SaveProject(); });
  connect(SSCommand1[4], &platform::SSCommand::Click, this, &frmMain::PrintProject);
  connect(SSCommand1[5], &platform::SSCommand::Click, this, [] { OpenDesignManual(1); });
  connect(SSCommand1[6], &platform::SSCommand::Click, this, &frmMain::ShowHelp);
  connect(SSCommand1[7], &platform::SSCommand::Click, this, &frmMain::LoadWebSite);
}

void frmMain::BuildHeaderBand(QWidget* host) {
  SSPanel2 = new platform::SSPanel("", host);
  SSPanel2->setObjectName("SSPanel2");
  SSPanel2->setAccessibleName("Project Details");
  SSPanel8 = new platform::SSPanel("Project Details", SSPanel2);
  SSPanel8->setObjectName("SSPanel8");
  SSPanel8->setGeometry(X(60), X(60), X(765), X(615));
  SSPanel8->SetBevel(platform::SSPanel::BevelInset);
  SSPanel5 = new platform::SSPanel("", SSPanel2);
  SSPanel5->setObjectName("SSPanel5");
  SSPanel5->setAccessibleName("Site Details");
  SSPanel5->setGeometry(X(5430), X(60), X(2715), X(1665));
  SSPanel5->SetBevel(platform::SSPanel::BevelInset);
  auto* siteHeading = new QLabel("Site Details", SSPanel5);
  QFont bold = siteHeading->font();
  bold.setBold(true);
  siteHeading->setFont(bold);
  siteHeading->setGeometry(X(60), X(0), X(2600), X(200));

  struct Field {
    const char* label;
    QWidget* parent;
    int left, top, width;
  };
  // Positions are relative to the parent panel, which is why the last four start again near the
  // top. The index of an entry is its Text1 index, and HeaderLostFocus, WriteProject and
  // OpenProject all address the boxes by that number.
  const Field fields[10] = {
      {kHeaderTextCaptions[0], SSPanel2, 1470, 60, 3915},
      {kHeaderTextCaptions[1], SSPanel2, 1470, 420, 2025},
      {kHeaderTextCaptions[2], SSPanel2, 4200, 420, 1185},
      {kHeaderTextCaptions[3], SSPanel2, 1470, 750, 3915},
      {kHeaderTextCaptions[4], SSPanel2, 1470, 1080, 3915},
      {kHeaderTextCaptions[5], SSPanel2, 1470, 1410, 3915},
      {"Altitude (m.)", SSPanel5, 1920, 180, 705},
      {"Basic snow load (kN/m \xC2\xB2)", SSPanel5, 1920, 510, 705},
      {"Site snow load (kN/m \xC2\xB2)", SSPanel5, 1920, 840, 705},
      {"Basic wind speed (m/s)", SSPanel5, 1920, 1170, 705},
  };
  for (int i = 0; i < 10; ++i) {
    const Field& fd = fields[i];
    auto* box = new platform::TextBox(fd.parent);
    box->setObjectName(QString("Text1(%1)").arg(i));
    const QString caption = QString::fromUtf8(fd.label);
    box->setAccessibleName(caption);
    box->setGeometry(X(fd.left), X(fd.top), X(fd.width), X(315));
    auto* label = new QLabel(caption, fd.parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Box 2 shares a row with box 1, which ends at 1470 + 2025 = 3495, so its label starts at
    // 3500. The label's width is what remains up to 60 twips before the box: 4200 - 3500 - 60 =
    // 640.
    const int labelLeft = i == 2 ? 3500 : (fd.parent == SSPanel5 ? 30 : 60);
    label->setGeometry(X(labelLeft), X(fd.top), X(fd.left - labelLeft - 60), X(315));
    label->setBuddy(box);
    Text1[i] = box;
    connect(box, &platform::TextBox::LostFocus, this, [this, i] { HeaderLostFocus(i); });
    // The key arrives by reference, so assigning to it replaces the key that was pressed.
    connect(box, &platform::TextBox::KeyPress, this, [](int& key) { key = EnterToTab(static_cast<std::int16_t>(key)); });
  }
  // What the user sees is what the file keeps.
  Text1[1]->setMaxLength(int(decltype(ProjectHeader::JobNo)::Width));
  Text1[2]->setMaxLength(int(decltype(ProjectHeader::JobDate)::Width));
  Text1[3]->setMaxLength(int(decltype(ProjectHeader::Customer)::Width));
  Text1[4]->setMaxLength(int(decltype(ProjectHeader::ProjectSite)::Width));
  Text1[5]->setMaxLength(int(decltype(ProjectHeader::Designer)::Width));
  // Box 0 holds the project's path and is more than a display: IsUntitled, SaveProject,
  // SaveProjectAs and DeleteProject read the path back from it. It is disabled so that the path
  // changes only through the program.
  Text1[0]->setEnabled(false);
  // Box 8 is calculated by CalcSiteSnow from boxes 6 and 7, so the user may select its text but
  // not edit it.
  Text1[8]->setReadOnly(true);
  Text1[8]->setStyleSheet("background-color: rgb(224, 224, 224);");
  for (int i : {6, 7, 8, 9}) Text1[i]->setAlignment(Qt::AlignRight);
  // Tab order: 1 to 7, then 9, and the locked site snow load last.
  const int order[] = {1, 2, 3, 4, 5, 6, 7, 9, 8};
  // Each pass links one box to the next, so nine entries need eight links. Box 0 is left out
  // because it is disabled.
  for (std::size_t k = 0; k + 1 < std::size(order); ++k) setTabOrder(Text1[order[k]], Text1[order[k + 1]]);

  sscmdWind = new platform::SSCommand("Wind Code Calc.", SSPanel2);
  sscmdWind->setObjectName("sscmdWind");
  sscmdWind->setGeometry(X(8190), X(60), X(1305), X(825));
  sscmdMap = new platform::SSCommand("Snow Load Map", SSPanel2);
  sscmdMap->setObjectName("sscmdMap");
  sscmdMap->setGeometry(X(8190), X(900), X(1305), X(825));
  connect(sscmdWind, &platform::SSCommand::Click, this, [this] {
    // Calling an empty std::function throws, so the opener is tested again at the click.
    if (g_windWizard) g_windWizard(this);
  });
  connect(sscmdMap, &platform::SSCommand::Click, this, [this] {
    frmMap2 map(this);
    ShowModal(map);
  });
}

void frmMain::BuildDesignBand(QWidget* host) {
  SSPanel1[1] = new platform::SSPanel("", host);
  SSPanel1[1]->setObjectName("SSPanel1(1)");
  SSPanel1[1]->setAccessibleName("Add Section");
  SSPanel4 = new platform::SSPanel("Add Section", SSPanel1[1]);
  SSPanel4->setObjectName("SSPanel4");
  SSPanel4->setGeometry(X(60), X(60), X(765), X(1095));
  SSPanel4->SetBevel(platform::SSPanel::BevelInset);
  const char* captions[5] = {"Z Purlin (Slope <=25\xC2\xB0) ", "Z Purlin (Slope >25\xC2\xB0)", " Eaves   Beam",
                             "    Side       Rail ", "  Floor    Beam"};
  const char* names[5] = {"Z Purlin (Slope <=25\xC2\xB0)", "Z Purlin (Slope >25\xC2\xB0)", "Eaves Beam", "Side Rail",
                          "Floor Beam"};
  const int lefts[5] = {1080, 2340, 3600, 4860, 6120};
  for (int i = 0; i < 5; ++i) {
    // The stored captions pad their words so that they break into two lines.
    QString caption = QString::fromUtf8(captions[i]).simplified();
    // The purlin captions are cut before the bracket, because their first space follows the "Z".
    // "Z Purlin (Slope >25°)" becomes "Z Purlin" over "(Slope >25°)", and "Eaves Beam" becomes
    // "Eaves" over "Beam". Taking the rest from cut + 1 drops the space itself.
    const int cut = caption.indexOf(i < 2 ? " (" : " ");
    caption = caption.left(cut) + "\n" + caption.mid(cut + 1);
    auto* b = new platform::SSCommand(caption, SSPanel1[1]);
    b->setObjectName(QString("SSCommand2(%1)").arg(i));
    b->setAccessibleName(QString::fromUtf8(names[i]));
    b->SetPicture(pictures::MemberPicture(i, 28), platform::SSCommand::PictureAbove);
    b->setGeometry(X(lefts[i]), X(60), X(1035), X(1080));
    // As on the tool bar: a click leaves the focus where it was, so that
    // the design window opens only once the entry in progress there is taken.
    b->setFocusPolicy(Qt::TabFocus);
    connect(b, &platform::SSCommand::Click, this, [this, i] { AddSection(i); });
    SSCommand2[i] = b;
  }
}

void frmMain::BuildSectionBand(QWidget* host) {
  SSPanel6 = new platform::SSPanel("", host);
  SSPanel6->setObjectName("SSPanel6");
  SSPanel6->setAccessibleName("Sections");
  SSPanel7 = new platform::SSPanel("Sections", SSPanel6);
  SSPanel7->setObjectName("SSPanel7");
  SSPanel7->setGeometry(X(60), X(60), X(765), X(285));
  SSPanel7->SetBevel(platform::SSPanel::BevelInset);
  MSFlexGrid1 = new platform::MSFlexGrid(SSPanel6);
  MSFlexGrid1->setObjectName("MSFlexGrid1");
  MSFlexGrid1->setAccessibleName("Sections");
  MSFlexGrid1->setGeometry(X(60), X(360), X(9435), X(1575));
  MSFlexGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  // Lets eventFilter see the grid's key presses and turn Delete into SectionDelete.
  MSFlexGrid1->installEventFilter(this);
  connect(MSFlexGrid1, &platform::MSFlexGrid::DblClick, this, &frmMain::SectionEdit);
  connect(MSFlexGrid1, &platform::MSFlexGrid::SelChange, this, &frmMain::SelectWholeRow);
  connect(MSFlexGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (!MSFlexGrid1->Visible()) return;
    mnuP->popup(MSFlexGrid1->mapToGlobal(at));
  });
  // The sheet number editor lies over a cell but is not part of the grid, so it would stay behind
  // when the cells scroll. It is hidden instead.
  connect(MSFlexGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, &frmMain::HideEditor);
  connect(MSFlexGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, &frmMain::HideEditor);

  // Takes the grid's place while the project has no sections; DisplaySections and ClearProject
  // switch between the two.
  ProductPicture = new QLabel(SSPanel6);
  ProductPicture->setObjectName("ProductPicture");
  ProductPicture->setAccessibleName("No sections");
  ProductPicture->setPixmap(pictures::ProductPicture(X(1500)));
  ProductPicture->move(X(60), X(360));
  ProductPicture->adjustSize();

  // One floating editor serves all rows. RenumberSheet places it over the chosen cell, Enter (13)
  // stores its text through CommitRenumber, and Escape (27) or loss of focus hides it without
  // storing anything.
  Text2 = new platform::TextBox(SSPanel6);
  Text2->setObjectName("Text2");
  Text2->setAccessibleName("Sheet No.");
  Text2->setMaxLength(int(decltype(SectionRecord::SheetNo)::Width));
  Text2->hide();
  connect(Text2, &platform::TextBox::KeyPress, this, [this](int& key) {
    if (key == 13) {
      key = 0;
      CommitRenumber();
    } else if (key == 27) {
      key = 0;
      HideEditor();
    }
  });
  connect(Text2, &platform::TextBox::LostFocus, this, &frmMain::HideEditor);
}

// ---- Layout ----

void frmMain::resizeEvent(QResizeEvent* event) {
  // The base class goes first so that the central widget has its new size before the bands are
  // measured against it.
  QMainWindow::resizeEvent(event);
  LayoutBands();
}

void frmMain::LayoutBands() {
  // A resize can come before the bands exist. SSPanel6 belongs to the last band built, so once it
  // is there the others are too.
  if (!centralWidget() || !SSPanel6) return;
  const int width = centralWidget()->width();
  // Three bands have a fixed height and the section band takes the rest. At the opening height of
  // 7275 layout twips they use 675 + 1800 + 1200 = 3675, which leaves about 3600 for the sections.
  const int heights[3] = {X(675), X(1800), X(1200)};
  SSPanel1[0]->setGeometry(0, 0, width, heights[0]);
  SSPanel2->setGeometry(0, heights[0], width, heights[1]);
  SSPanel1[1]->setGeometry(0, heights[0] + heights[1], width, heights[2]);
  const int top = heights[0] + heights[1] + heights[2];
  const int rest = centralWidget()->height() - top;
  // When the window is too low to leave any room, the band keeps its former height instead of
  // getting a zero or negative one.
  const int bandHeight = rest > 0 ? rest : SSPanel6->height();
  SSPanel6->setGeometry(0, top, width, bandHeight);
  LayoutSectionBand();
}

void frmMain::LayoutSectionBand() {
  const int left = X(60), top = X(360);
  // Starts from the present size and replaces a dimension only if the result is positive. The
  // margins are 60 twips at the sides and bottom and 360 at the top, where the heading panel
  // stands. The editor is hidden afterwards because its cell may have moved.
  int w = MSFlexGrid1->width(), h = MSFlexGrid1->height();
  if (SSPanel6->width() - X(120) > 0) w = SSPanel6->width() - X(120);
  if (SSPanel6->height() - top - X(60) > 0) h = SSPanel6->height() - top - X(60);
  MSFlexGrid1->setGeometry(left, top, w, h);
  HideEditor();
}

// ---- Header fields ----

void frmMain::HeaderLostFocus(int index) {
  // Checks, reformats and then holds the entry. A refused entry returns early, so it neither
  // changes the site snow load nor marks the project as changed.
  platform::TextBox* box = Text1[index];
  const std::string text = S(box->text());
  // The field's value before this entry, whichever way the focus came.
  const QString before = box->HeldText();
  // Values no UK site has (an altitude of 99999, a snow load of 25) or a
  // date that is none are refused: the box gets back what it held.
  if (const std::string refusal = HeaderRefusal(index, text); !refusal.empty()) {
    // The old text is put back before the message appears, so the box no longer contains the
    // refused entry while the message has the focus.
    box->GiveBack();
    platform::MsgBox(refusal, platform::OKOnly | platform::Exclamation, kAppTitle);
    return;
  }
  // Altitude and basic snow load both feed the site snow load, so cases 6 and 7 recalculate it,
  // and do so after their own box has its final text, which CalcSiteSnow reads. Plain text fields
  // fall through to the default and stay as typed.
  switch (index) {
    case 2:
      box->setText(Q(FormatDate(text)));
      break;
    case 6:
      box->setText(Q(platform::FormatPattern(AltitudeOf(platform::LeadingNumber(text)), "0")));
      CalcSiteSnow();
      break;
    case 7:
      box->setText(Q(platform::FormatPattern(platform::LeadingNumber(text), "0.#0")));
      CalcSiteSnow();
      break;
    case 9:
      box->setText(Q(platform::FormatPattern(platform::LeadingNumber(text), "0.0")));
      break;
    default:
      break;
  }
  // Held after formatting, so a later refusal gives back the formatted value. The comparison also
  // uses the formatted text: a wind speed of "44.0" retyped as "44" becomes "44.0" again and does
  // not mark the project as changed.
  box->Hold();
  if (box->text() != before) ProjectDirty = -1;
}

void frmMain::CalcSiteSnow() {
  // Works from the text of boxes 6 and 7, so both must be filled before the call. The result is
  // not written to the project file; OpenProject calculates it again.
  const float altitude = platform::ToSingle(platform::LeadingNumber(S(Text1[6]->text())));
  const float basic = platform::ToSingle(platform::LeadingNumber(S(Text1[7]->text())));
  Text1[8]->setText(Q(platform::FormatPattern(SiteSnowLoad(altitude, basic), "0.#0")));
}

// ---- Commands that open other windows ----

bool frmMain::EndEntry() { return platform::TextBox::EndEntryIn(this); }

// Blocks until the dialog is closed. Callers create the dialog as a local variable, so it must not
// be in use after this returns.
void frmMain::ShowModal(QDialog& dialog) { dialog.exec(); }

void frmMain::AddSection(int type) {
  // EndEntry is tested last, so the entry in progress is left alone when the command cannot run
  // anyway.
  if (type < 0 || type > 4 || !g_designWindows[type] || !EndEntry()) return;
  // Mode 2 adds a section and mode 1, set in SectionEdit, changes the one at EditIndex. The mode
  // is set before the opener runs, since the opener receives nothing but the parent window. The
  // list is refilled when the opener returns, so its changes must be in ProjectSections by then.
  EditMode = 2;
  g_designWindows[type](this);
  DisplaySections();
}

// Matches each command to what it depends on: the design openers, the preview, the wind wizard and
// the path of the manual. Menu entry, button and popup entry for the same command are switched
// together, so a new way in to a command belongs here as well.
void frmMain::UpdateCommandStates() {
  for (int i = 0; i < 5; ++i) {
    const bool available = static_cast<bool>(g_designWindows[i]);
    mnuAdd[i]->setEnabled(available);
    SSCommand2[i]->setEnabled(available);
  }
  const bool preview = static_cast<bool>(g_preview);
  mnuProject[6]->setEnabled(preview);
  SSCommand1[4]->setEnabled(preview);
  mnuSection[2]->setEnabled(preview);
  mnuPopup1[2]->setEnabled(preview);
  sscmdWind->setEnabled(static_cast<bool>(g_windWizard));
  const bool manual = !ManualPath.empty();
  SSCommand1[5]->setEnabled(manual);
  mnuHelp[1]->setEnabled(manual);
}

// ---- Section list ----

bool frmMain::HasSelectedSection() const {
  // Guards every use of the current row as an index into ProjectSections. With two sections, rows
  // 1 and 2 pass; row 0 is the heading, and a hidden grid means an empty list.
  return MSFlexGrid1->Visible() && MSFlexGrid1->Row() > 0 && MSFlexGrid1->Row() <= SectionCount();
}

void frmMain::SelectWholeRow() {
  // Setting the column or the selection can raise SelChange again, which is connected to this
  // method; selecting_ stops that recursion. With fewer than two rows there is only the heading
  // and nothing to select.
  if (selecting_ || MSFlexGrid1->Rows() < 2) return;
  selecting_ = true;
  // The selection runs from the current column to ColSel, so the current column must be 0 for the
  // whole row to be covered.
  if (MSFlexGrid1->Col() != 0) MSFlexGrid1->SetCol(0);
  MSFlexGrid1->SetColSel(kGridCols - 1);
  selecting_ = false;
}

void frmMain::DisplaySections() {
  // Rebuilds the grid from ProjectSections and must be called after each change to them. Change
  // signals are held back while rows are resized and filled, so no handler sees a half-filled
  // list.
  const int n = SectionCount();
  {
    platform::MSFlexGrid::QuietChanges quiet(*MSFlexGrid1);
    MSFlexGrid1->SetRows(n + 1);
  }
  if (n < 1) {
    MSFlexGrid1->SetVisible(false);
    ProductPicture->show();
    return;
  }
  {
    platform::MSFlexGrid::QuietChanges quiet(*MSFlexGrid1);
    for (int i = 1; i <= n; ++i) {
      const SectionRecord& r = ProjectSections[i];
      MSFlexGrid1->SetTextMatrix(i, 0, Q(platform::TrimRight(r.SheetNo.Get())));
      MSFlexGrid1->SetTextMatrix(i, 1, Q(platform::TrimRight(r.Description.Get())));
      MSFlexGrid1->SetTextMatrix(i, 2, Q(platform::TrimRight(r.SectionName.Get())));
      MSFlexGrid1->SetTextMatrix(i, 3, Q(platform::TrimRight(r.Product.Get())));
      MSFlexGrid1->SetTextMatrix(i, 4, Q(SystemText(r)));
      // Element 1 of Params is the value shown under Span.
      MSFlexGrid1->SetTextMatrix(i, 5, Q(platform::FormatPattern(r.Params[1], "0.##0")));
      MSFlexGrid1->SetTextMatrix(i, 6, Q(CentresText(r)));
    }
  }
  MSFlexGrid1->SetVisible(true);
  ProductPicture->hide();
  // Called directly because the changes above were made quietly and the selection may no longer
  // span the row.
  SelectWholeRow();
}

void frmMain::SectionEdit() {
  if (!HasSelectedSection() || !EndEntry()) return;
  EditMode = 1;
  // Grid rows and ProjectSections both count sections from 1, so the row serves as the index
  // without adjustment.
  EditIndex = static_cast<std::int16_t>(MSFlexGrid1->Row());
  // The type comes from the Product column. If it matches no known product, or that product has no
  // opener, no window opens and the list is merely refreshed.
  const int type = ProductType(platform::Trim(S(MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), 3))));
  if (type >= 0 && g_designWindows[type]) g_designWindows[type](this);
  DisplaySections();
}

void frmMain::SectionPrint() {
  if (!HasSelectedSection() || !g_preview || !EndEntry()) return;
  const SectionRecord& r = ProjectSections[MSFlexGrid1->Row()];
  const std::string product = r.Product.Trimmed();
  if (ProductType(product) < 0) return;  // no report for an unknown type
  // The preview opener receives only the parent window, so the section and the kind of report must
  // be set before it is called. PrintProject uses the same route with "All" as the kind.
  CurrentSection = r;
  ReportKind = product;
  g_preview(this);
}

void frmMain::SectionDelete() {
  if (!HasSelectedSection() || !EndEntry()) return;
  // Row and sheet number are read before the question, so the message and the deletion refer to
  // the same section.
  const int row = MSFlexGrid1->Row();
  const std::string sheet = platform::Trim(S(MSFlexGrid1->TextMatrix(row, 0)));
  // The second button, No, is the default, so a stray Enter does not delete the sheet.
  const int answer = platform::MsgBox("Delete sheet " + sheet + ". Are you sure? ",
                                      platform::YesNo | platform::Question | platform::DefaultButton2, "Delete Sheet");
  if (answer != platform::ResultYes) return;
  // The section is marked by blanking its sheet number, not erased here. SortSections must follow
  // before the list is shown.
  ProjectSections[row].SheetNo = "";
  SortSections();
  ProjectDirty = -1;
  DisplaySections();
}

void frmMain::SectionCopy() {
  if (!HasSelectedSection() || !EndEntry()) return;
  // The copy is added at the end and then sorted into place, so row numbers taken before this may
  // point to other sections afterwards.
  ProjectSections.push_back(CopyOfSection(ProjectSections[MSFlexGrid1->Row()]));
  SortSections();
  ProjectDirty = -1;
  DisplaySections();
}

void frmMain::RenumberSheet() {
  if (!HasSelectedSection() || !EndEntry()) return;
  // The editor always edits the sheet number, whichever cell is current.
  MSFlexGrid1->scrollTo(MSFlexGrid1->model()->index(MSFlexGrid1->Row() - 1, 0));
  // Measured after the scroll above, since scrolling moves the cell. Grid row 1 is row 0 of the
  // model, hence the Row() - 1 there. An empty rectangle means there is no place for the editor,
  // and the command ends.
  const QRect cell = MSFlexGrid1->CellRect(MSFlexGrid1->Row(), 0);
  if (cell.isEmpty()) return;
  // The cell's rectangle is relative to the grid, while the editor is a child of SSPanel6 beside
  // it, so the grid's own position is added.
  Text2->setGeometry(cell.translated(MSFlexGrid1->pos()));
  Text2->setText(MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), 0));
  // Shown before it asks for the focus, because a hidden widget cannot take the keyboard.
  Text2->show();
  Text2->raise();
  Text2->setFocus();
  Text2->selectAll();
}

void frmMain::HideEditor() {
  if (Text2) Text2->hide();
}

void frmMain::CommitRenumber() {
  // The text is stored as typed, but tested and searched for without surrounding spaces. A blank
  // number is not accepted, since that is how SectionDelete marks a section; the editor then stays
  // open with nothing changed.
  const std::string text = S(Text2->text());
  const std::string wanted = platform::Trim(text);
  if (wanted.empty()) return;
  const int row = MSFlexGrid1->Row();
  if (row < 1 || row > SectionCount()) return;
  if (!ConfirmStoredText({{"Sheet No.", wanted}}, "Renumber Sheet")) return;
  ProjectSections[row].SheetNo = text;
  SortSections();
  DisplaySections();
  ProjectDirty = -1;
  // Sorting may have moved the section, so its row is found again by sheet number. If two sections
  // share the number, the first one is selected.
  for (int r = 1; r <= SectionCount(); ++r) {
    if (ProjectSections[r].SheetNo.Trimmed() == wanted) {
      MSFlexGrid1->SetRow(r);
      MSFlexGrid1->SetCol(0);
      MSFlexGrid1->SetColSel(kGridCols - 1);
      break;
    }
  }
  HideEditor();
  // Gives the keyboard back to the list so the user can carry on from the selected row.
  MSFlexGrid1->setFocus();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MSFlexGrid1 && event->type() == QEvent::KeyPress) {
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
      SectionDelete();
      // Returning true ends the handling here, so the grid does not act on the Delete key as well.
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- Project commands ----

bool frmMain::IsUntitled() const {
  const QString path = Text1[0]->text();
  return path.isEmpty() || path == kUntitled;
}

int frmMain::ConfirmSaveChanges(const std::string& title) {
  // Yes and No both let the caller go on; only Cancel stops it. A project without changes answers
  // No at once, without a question.
  if (ProjectDirty == 0) return platform::ResultNo;
  const int answer = platform::MsgBox("Save changes to the current project?", platform::YesNoCancel, title);
  // A save that was cancelled or failed must not let the caller discard
  // the changes.
  if (answer == platform::ResultYes && !SaveProject()) return platform::ResultCancel;
  return answer;
}

void frmMain::ClearProject() {
  // Empties the display and the data together but leaves ProjectDirty alone, so callers must set
  // it themselves.
  for (auto* box : Text1) box->clear();
  {
    platform::MSFlexGrid::QuietChanges quiet(*MSFlexGrid1);
    MSFlexGrid1->SetRows(1);
  }
  MSFlexGrid1->SetVisible(false);
  ProductPicture->show();
  HideEditor();
  // Element 0 is a placeholder that keeps real sections counted from 1, in step with the grid
  // rows. An empty project therefore has one element, not none.
  ProjectSections.assign(1, SectionRecord{});
  OldProjectSections.assign(1, OldSectionRecord{});
}

void frmMain::NewProject() {
  // The entry in progress is ended before the question, because leaving a box is what sets
  // ProjectDirty. In the other order, a value just typed could be discarded without asking.
  if (!EndEntry()) return;
  if (ConfirmSaveChanges("New Project") == platform::ResultCancel) return;
  ClearProject();
  Text1[0]->setText(kUntitled);
  Text1[2]->setText(Q(TodayText()));
  ProjectDirty = 0;
}

bool frmMain::SaveProject() {
  if (!EndEntry()) return false;
  const std::string path = platform::Trim(S(Text1[0]->text()));
  // A project read from a file of another type is saved under a new name.
  if (IsUntitled() || !EndsWithNoCase(path, ".pxj")) return SaveProjectAs();
  return WriteProject(path);
}

bool frmMain::SaveProjectAs() {
  // Proposes a numbered name, settles the extension, asks before replacing another file, then
  // writes. Each way out before the write succeeds returns false and leaves the project's path as
  // it was, which ConfirmSaveChanges treats as a cancel.
  if (!EndEntry()) return false;
  const std::string number = GetIncrement();
  const std::string proposed = "Proj" + number + ".pxj";
  platform::FileDialogRequest request;
  request.title = "Save Project As";
  request.filter = "Purlex Project Files (*.pxj)|*.pxj";
  request.defaultExt = "pxj";
  request.fileName = proposed;
  request.overwritePrompt = false;  // asked below, once the extension is settled
  const auto chosen = platform::Ui().SaveFileDialog(request);
  // Remembered even if the dialog is cancelled; OpenProjectDialog offers this name next.
  dialogFileName_ = proposed;
  if (!chosen || chosen->empty()) return false;
  std::string path = *chosen;
  // "Roof" becomes "Roof.pxj" before the test for an existing file, so the question concerns the
  // name that will really be written.
  if (!EndsWithNoCase(path, ".pxj")) path += ".pxj";
  dialogFileName_ = path;
  std::error_code ec;
  // Saving to the project's own path needs no confirmation. With the error code argument, a failed
  // lookup counts as "does not exist" instead of throwing.
  if (path != platform::Trim(S(Text1[0]->text())) && std::filesystem::exists(path, ec)) {
    const int answer = platform::MsgBox(path + " already exists.\nDo you want to replace it?",
                                        platform::YesNo | platform::Exclamation | platform::DefaultButton2,
                                        "Save Project As");
    if (answer != platform::ResultYes) return false;
  }
  if (!WriteProject(path)) return false;
  Text1[0]->setText(Q(path));
  // The number is recorded only if the proposed name was kept. With number 7, a path ending in
  // "Proj7.pxj" stores 7, while "Roof.pxj" leaves the counter untouched.
  if (path.size() >= proposed.size() && path.compare(path.size() - proposed.size(), proposed.size(), proposed) == 0)
    PutIncrement(platform::ToInt16(platform::LeadingNumber(number)));
  return true;
}

bool frmMain::WriteProject(const std::string& path) {
  // The header is collected from the boxes at each save; there is no second copy to keep in step.
  // Box 8 is left out because it can be calculated from the altitude and the basic snow load.
  JobHeader header;
  header.JobNo = S(Text1[1]->text());
  header.JobDate = S(Text1[2]->text());
  header.Customer = S(Text1[3]->text());
  header.ProjectSite = S(Text1[4]->text());
  header.Designer = S(Text1[5]->text());
  header.Altitude = AltitudeOf(platform::LeadingNumber(S(Text1[6]->text())));
  header.BasicSnowLoad = platform::ToSingle(platform::LeadingNumber(S(Text1[7]->text())));
  header.BasicWindSpeed = platform::ToSingle(platform::LeadingNumber(S(Text1[9]->text())));
  if (!ConfirmStoredText({{kHeaderTextCaptions[1], header.JobNo},
                          {kHeaderTextCaptions[2], header.JobDate},
                          {kHeaderTextCaptions[3], header.Customer},
                          {kHeaderTextCaptions[4], header.ProjectSite},
                          {kHeaderTextCaptions[5], header.Designer}},
                         "Save Project"))
    return false;
  // A failed write is reported and returned as false with ProjectDirty unchanged, so the edits
  // still count as unsaved. The flag is cleared and the recent list updated only after the write
  // succeeds.
  try {
    WriteProjectFile(path, header, ProjectSections);
  } catch (const std::exception& e) {
    platform::MsgBox(e.what(), platform::OKOnly | platform::Exclamation, "Save Project");
    return false;
  }
  ProjectDirty = 0;
  AddRecent(path);
  SaveRecent();
  BuildRecent();
  return true;
}

void frmMain::OpenProjectDialog() {
  if (!EndEntry()) return;
  // Asked before the file dialog opens, since OpenProject itself replaces the current project
  // without asking about changes.
  if (ConfirmSaveChanges("Open Project") == platform::ResultCancel) return;
  platform::FileDialogRequest request;
  request.title = "Open Project";
  request.filter = "Purlex project files(*.pxj)|*.pxj|All Files (*.*)|*.*";
  request.fileName = dialogFileName_;
  request.mustExist = true;
  const auto chosen = platform::Ui().OpenFileDialog(request);
  if (!chosen || chosen->empty()) return;
  dialogFileName_ = *chosen;
  OpenProject(*chosen);
}

void frmMain::ProjectRecent(int n) {
  // Recent files use slots 1 to 5; slot 0 is not used.
  if (n < 1 || n > 5 || !EndEntry()) return;
  if (ConfirmSaveChanges("Open Project") == platform::ResultCancel) return;
  OpenProject(RecentFileList[n]);
}

bool frmMain::OpenProject(const std::string& path) {
  ProjectFile file;
  try {
    // Everything is read into a local ProjectFile first, so the window changes only once the
    // outcome of the read is known.
    file = ReadProjectFile(path);
  } catch (const std::exception& e) {
    platform::MsgBox(e.what(), platform::OKOnly | platform::Exclamation, "Open Project");
    // Never leave a half-read project that a later save would write over the file.
    ClearProject();
    Text1[0]->setText(kUntitled);
    Text1[2]->setText(Q(TodayText()));
    ProjectDirty = 0;
    return false;
  }
  // This question comes before ClearProject, so answering No leaves the current project on screen
  // as it was.
  if (!file.currentLayout) {
    const int answer = platform::MsgBox(
        "This Project File was created with an earlier version\n"
        "of software. To save 'top lip' and 'bottom lip' parameters,\n"
        "edit each Section and re-save the Project File.\n"
        "\n"
        "Continue to load file? ",
        platform::YesNo | platform::Information | platform::DefaultButton2, "Project File Upgrade");
    if (answer != platform::ResultYes) return false;
  }
  ClearProject();
  Text1[0]->setText(Q(path));
  Text1[1]->setText(Q(file.header.JobNo));
  Text1[2]->setText(Q(FormatDate(file.header.JobDate)));
  Text1[3]->setText(Q(file.header.Customer));
  Text1[4]->setText(Q(file.header.ProjectSite));
  Text1[5]->setText(Q(file.header.Designer));
  Text1[6]->setText(Q(platform::FormatPattern(file.header.Altitude, "0")));
  Text1[7]->setText(Q(platform::FormatPattern(file.header.BasicSnowLoad, "0.#0")));
  Text1[9]->setText(Q(platform::FormatPattern(file.header.BasicWindSpeed, "0.0")));
  // Must follow boxes 6 and 7, from which it takes its figures.
  CalcSiteSnow();
  const int missing = file.missing;
  // The text is built from the file while it is still complete: the sections are moved out of it
  // on the next line. It is shown last, when the rest of the project is already on screen.
  const std::string missingText = missing > 0 ? MissingSectionsText(path, file) : "";
  ProjectSections = std::move(file.sections);
  DisplaySections();
  AddRecent(path);
  SaveRecent();
  BuildRecent();
  // Filling the boxes from the file is not an edit, so the project starts out unchanged.
  ProjectDirty = 0;
  if (missing > 0) platform::MsgBox(missingText, platform::OKOnly | platform::Exclamation, "Open Project");
  return true;
}

void frmMain::DeleteProject() {
  const std::string path = platform::Trim(S(Text1[0]->text()));
  // A project that has no file yet has nothing to delete.
  if (path.empty() || Text1[0]->text() == kUntitled || !EndEntry()) return;
  const int answer = platform::MsgBox("Delete Project " + path + ". Are you sure? ",
                                      platform::YesNo | platform::Question | platform::DefaultButton2, "Delete Project");
  if (answer != platform::ResultYes) return;
  // A nonzero result means failure, and errno supplies the reason. The project then stays open as
  // it was.
  if (std::remove(path.c_str()) != 0) {
    platform::MsgBox("The project file " + path + " could not be deleted: " + std::strerror(errno),
                     platform::OKOnly | platform::Exclamation, "Delete Project");
    return;
  }
  // Cleared first so that NewProject does not offer to save the project just deleted, which would
  // create its file again.
  ProjectDirty = 0;
  NewProject();
}

void frmMain::PrintProject() {
  if (!MSFlexGrid1->Visible() || SectionCount() < 1 || !g_preview || !EndEntry()) return;
  ReportKind = "All";
  g_preview(this);
}

void frmMain::StoreWindowState() {
  // A minimized window leaves the stored value as it is, so the last maximized or normal state is
  // used at the next start.
  if (isMinimized()) return;
  modRegistry::SetRegValue(RegistryRoot, ConfigurationKey(), "WindowState", isMaximized() ? "2" : "0");
}

// Goes through closeEvent, so the Exit commands and the window's own close button ask the same
// questions.
void frmMain::ExitProgram() { close(); }

void frmMain::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open. The window state is stored only once it is settled
  // that the window will close.
  if (!EndEntry() || ConfirmSaveChanges("Exit") == platform::ResultCancel) {
    event->ignore();
    return;
  }
  StoreWindowState();
  event->accept();
}

void frmMain::ShowHelp() {
  const std::string page = platform::JoinPath(platform::AppPath(), "help/index.html");
  if (!platform::Ui().ShellExecute({"OPEN", page, ""}))
    platform::MsgBox("The help pages could not be opened: " + page, platform::OKOnly | platform::Exclamation, kAppTitle);
}

void frmMain::LoadWebSite() {
  // The address in the registry takes precedence; the one given here is used if the lookup falls
  // back to its default.
  const std::string address = modRegistry::GetRegValue(RegistryRoot, modRegistry::SubKey("Settings"), "Web Site",
                                                       "https://www.purlex.example/");
  platform::OpenInBrowser(address, kAppTitle);
}

void frmMain::BuildRecent() {
  // Hidden at first and shown again by the first file found, so an empty list leaves no double
  // separator in the menu.
  mnuProject[7]->setVisible(false);
  for (int i = 8; i <= 12; ++i) {
    if (mnuProject[i]) {
      ProjectMenu->removeAction(mnuProject[i]);
      delete mnuProject[i];
      mnuProject[i] = nullptr;
    }
  }
  // Guarantees that slots 1 to 5 exist, however many names were read.
  RecentFileList.resize(6);
  for (int n = 1; n <= 5; ++n) {
    // File n goes to menu slot n + 7, so files 1 to 5 fill slots 8 to 12. An empty name leaves its
    // slot null, which the clearing loop above allows for. Inserting before separator 13 keeps the
    // files in list order.
    if (RecentFileList[n].empty()) continue;
    auto* action = new QAction(Q(RecentCaption(RecentFileList[n])), ProjectMenu);
    action->setObjectName(QString("mnuProject(%1)").arg(n + 7));
    connect(action, &QAction::triggered, this, [this, n] { ProjectRecent(n); });
    ProjectMenu->insertAction(mnuProject[13], action);
    mnuProject[n + 7] = action;
    mnuProject[7]->setVisible(true);
  }
}
