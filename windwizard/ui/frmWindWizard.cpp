/*
 * Runs the wind calculation window: four pages of widgets laid over one WindWizardSteps object,
 * which holds the box texts, the current step and the choices made. A click calls a method of
 * steps_, and Refresh then copies the resulting state back into the widgets. Typed text takes a
 * longer way, through entry_ into its string and the box's rule, before the same Refresh. The flag
 * refreshing_ keeps changes made by the program from being handled as clicks. Construction order
 * matters: the pages need entry_ and steps_, the drawing callbacks need the pages' surfaces, and
 * Open comes after the callbacks are in place.
 */
#include "windwizard/ui/frmWindWizard.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <filesystem>

#include "platform/apppath.h"
#include "platform/numtext.h"
#include "platform/qt_ui_services.h"
#include "platform/ui_services.h"
#include "shell/frmMain.h"
#include "windengine/control/IArx31X.h"
#include "windresults/ui/frmWindPopUp.h"
#include "windresults/ui/frmWindPreview.h"
#include "windresults/ui/planfaceoptions.h"
#include "windengine/host/arx31xhost.h"
#include "windwizard/ui/winddialogs.h"
#include "windwizard/ui/wizardpictures.h"

namespace windwizard {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The wizard's stored properties of its control.
QVariantMap StoredControlProperties() {
  // Handed to the control as it is created, so these values are in force before WindWizardSteps
  // makes its first call.
  return {{"Errormode", 2},   {"DGmode", false},       {"AutoSite", false}, {"AutoWizard", false},
          {"TopogMode", 0},   {"Units", 0},            {"UKSd", true},      {"Obstructions", false},
          {"Tick", 500},      {"BrowseMap", 0},        {"H", 10.0f},        {"a", 5.0f},
          {"RTFMethods", 0},  {"SiteRange", 500}};
}

// A side view of the building for the roof type or flat eaves (0..8).
QPixmap BuildingPicture(int kind, QSize size) {
  // Draws in pixels with y running downwards, so the apex has a smaller y than the eaves. At 240
  // by 150 the walls stand at x 36 and 204, the ground is at y 135, the eaves at 75 and the apex
  // at 30.
  QPixmap picture(size);
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  const double w = size.width(), h = size.height();
  const double left = w * 0.15, right = w * 0.85, ground = h * 0.9, eaves = h * 0.5, apex = h * 0.2;
  p.drawLine(QPointF(10, ground), QPointF(w - 10, ground));
  QPainterPath outline;
  switch (kind) {
    case 0:  // duopitch
      outline.moveTo(left, ground);
      outline.lineTo(left, eaves);
      outline.lineTo(w / 2, apex);
      outline.lineTo(right, eaves);
      outline.lineTo(right, ground);
      break;
    case 1:  // negative pitch
      outline.moveTo(left, ground);
      outline.lineTo(left, apex);
      outline.lineTo(w / 2, eaves);
      outline.lineTo(right, apex);
      outline.lineTo(right, ground);
      break;
    case 2:  // curved
      outline.moveTo(left, ground);
      outline.lineTo(left, eaves);
      // The middle of such a curve lies halfway between its ends and its control point. At a
      // height of 150 the control point is at y 3 and the eaves at 75, so the crown comes to 39, a
      // little below the apex line.
      outline.quadTo(w / 2, apex - (eaves - apex) * 0.6, right, eaves);
      outline.lineTo(right, ground);
      break;
    case 3:  // hipped
      outline.moveTo(left, ground);
      outline.lineTo(left, eaves);
      outline.lineTo(w * 0.35, apex);
      outline.lineTo(w * 0.65, apex);
      outline.lineTo(right, eaves);
      outline.lineTo(right, ground);
      break;
    case 4:  // monopitch
      outline.moveTo(left, ground);
      outline.lineTo(left, eaves);
      outline.lineTo(right, apex);
      outline.lineTo(right, ground);
      break;
    case 6:  // mansard eaves
      outline.moveTo(left, ground);
      outline.lineTo(left, eaves);
      // The slope takes 8% of the width and rises 10% of the height: 19.2 across and 15 up in a
      // picture of 240 by 150.
      outline.lineTo(left + w * 0.08, eaves - h * 0.1);
      outline.lineTo(right - w * 0.08, eaves - h * 0.1);
      outline.lineTo(right, eaves);
      outline.lineTo(right, ground);
      break;
    case 7:  // curved eaves
      outline.moveTo(left, ground);
      outline.lineTo(left, eaves);
      outline.quadTo(left, eaves - h * 0.1, left + w * 0.08, eaves - h * 0.1);
      outline.lineTo(right - w * 0.08, eaves - h * 0.1);
      outline.quadTo(right, eaves - h * 0.1, right, eaves);
      outline.lineTo(right, ground);
      break;
    case 8:  // parapet eaves
      outline.moveTo(left, ground);
      outline.lineTo(left, eaves - h * 0.1);
      // The second moveTo starts a separate line, so the two walls are not joined at the top. The
      // roof is drawn by itself between them at eaves level, 10% of the height below the wall
      // tops.
      outline.moveTo(right, eaves - h * 0.1);
      outline.lineTo(right, ground);
      p.drawLine(QPointF(left, eaves), QPointF(right, eaves));
      break;
    // Kind 5 ends here, and so does any number without a case of its own, so there is a picture
    // for every value.
    default:  // flat, sharp eaves
      outline.moveTo(left, ground);
      outline.lineTo(left, eaves);
      outline.lineTo(right, eaves);
      outline.lineTo(right, ground);
      break;
  }
  p.drawPath(outline);
  return picture;
}

// A control that refuses every call, when none could be created.
class NoControl : public WizardControl {
 public:
  // Each call reports failure through its return value, which lets WindWizardSteps be built and
  // the window be laid out without a working control.
  bool Put(int, double) override { return false; }
  bool Calculate() override { return false; }
  bool Read(const std::string&, int, double&) override { return false; }
  bool PutText(int, const std::string&) override { return false; }
  std::optional<std::string> GetText(int) override { return std::nullopt; }
  std::optional<double> GetNumber(int) override { return std::nullopt; }
  std::optional<int> Call(int) override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<QObject> CreateWindEngineControl(QWidget* parent) {
  // A null result is still returned after the message, so the caller has to test it.
  auto control = windengine::CreateArx31X(parent, StoredControlProperties());
  if (!control)
    platform::MsgBox("The wind engine control (Arx31XControl1.Arx31X) could not be started.\nThe wind calculation "
                     "cannot run.",
                     platform::OKOnly | platform::Critical);
  return control;
}

frmWindWizard::frmWindWizard(const std::string& projectFile, QWidget* parent, QObject* control,
                             const std::string& programFolder)
    : QDialog(parent) {
  // An empty programFolder means the folder of the running program.
  const std::string folder = programFolder.empty() ? platform::JoinPath(platform::AppPath(), "") : programFolder;
  setObjectName("frmWindWizard");
  setWindowTitle("Wind Calculation");
  setModal(true);
  // Enter presses the focused button, as Space does (the presets and roof
  // types are tool buttons, which Qt leaves deaf to it).
  platform::PressButtonsOnEnter(this);
  // Must exist before the pages are built, because Box registers each entry box with it.
  entry_ = new NumberEntry(this);
  // A control passed in is only borrowed and stays the caller's. Only one created here goes into
  // ownedControl_, and control_ points to whichever is used.
  control_ = control;
  if (!control_) {
    ownedControl_ = CreateWindEngineControl(this);
    control_ = ownedControl_.get();
  }
  // A control that is missing and one that does not offer DispatchTarget end the same way: link_
  // stays empty and NoControl takes its place.
  if (auto* target = control_ ? qobject_cast<platform::com::DispatchTarget*>(control_) : nullptr)
    link_ = std::make_unique<DispatchWindControl>(*target);
  if (link_) {
    steps_ = std::make_unique<WindWizardSteps>(*link_, folder, projectFile);
  } else {
    // Kept as a member because steps_ is built on a reference to it and goes on using it after the
    // constructor returns.
    nullControl_ = std::make_unique<NoControl>();
    steps_ = std::make_unique<WindWizardSteps>(*nullControl_, folder, projectFile);
  }
  // The control is part of the window but never seen.
  if (auto* widget = ownedControl_ ? qobject_cast<QWidget*>(control_) : nullptr) {
    widget->setParent(this);
    // Qt shows child widgets along with their parent unless they were hidden explicitly, so
    // without this call the control would appear on top of the pages.
    widget->hide();
  }

  sspanelHelp = new QLabel(this);
  sspanelHelp->setObjectName("sspanelHelp");
  sspanelHelp->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  sspanelHelp->setMinimumHeight(24);
  sspanelHelp->setAccessibleName("Help");
  Panels = new QStackedWidget(this);
  // The pages are added in step order, so step n sits at index n - 1. Refresh relies on this when
  // it selects the page from CurrentStep.
  for (int step = 1; step <= 4; ++step) {
    auto* page = new QWidget;
    page->setObjectName(QString("sspanelStep%1").arg(step));
    if (step == 1) BuildStep1(page);
    if (step == 2) BuildStep2(page);
    if (step == 3) BuildStep3(page);
    if (step == 4) BuildStep4(page);
    Panels->addWidget(page);
  }
  static const char* const navCaptions[3] = {"Back", "Next", "Cancel"};
  auto* nav = new QHBoxLayout;
  nav->addStretch();
  // The index is the button number that Nav receives: 0 for Back, 1 for Next and 2 for Cancel. Nav
  // treats 2 differently, so the captions must keep this order.
  for (int i = 0; i < 3; ++i) {
    sscmdNav[std::size_t(i)] = new platform::SSCommand(navCaptions[i], this);
    sscmdNav[std::size_t(i)]->setObjectName(QString("sscmdNav(%1)").arg(i));
    nav->addWidget(sscmdNav[std::size_t(i)]);
    connect(sscmdNav[std::size_t(i)], &platform::SSCommand::Click, this, [this, i] { Nav(i); });
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(sspanelHelp);
  layout->addWidget(Panels, 1);
  layout->addLayout(nav);

  // The drawings, the zone pop-up and the side dialogs over this window.
  WindWizardSteps& s = *steps_;
  // The callbacks look up the building, the results and the surfaces when they are called, not
  // now, so each drawing shows the state of that moment. They are set before Open, which may
  // already need them.
  s.drawDiagram = [this](int face) { windresults::DrawDiagram(VSDraw2->Draw(), face, Building(), Results(), dims_); };
  s.drawCompass = [this](double degrees) { windresults::DrawCompass(VSDraw1->Draw(), degrees); };
  s.showPreview = [this] {
    // The preview receives the drawing held by VSDraw2, so its plan is the one on step 4. It can
    // live on the stack because exec does not return until the window is closed.
    windresults::frmWindPreview preview(steps_->Control(), VSDraw2->Draw(), this);
    preview.show();
    preview.Load();
    preview.exec();
  };
  s.showZonePopUp = [this] { windresults::frmWindPopUp(Wizard().RoofDetailKind, Building(), Results(), this).exec(); };
  s.showDynamicClassification = [this] { frmWindDC(this).exec(); };
  s.showDominantOpenings = [this] { frmWindDomOpen(this).exec(); };
  s.showParapets = [this] { frmWindParapets(this).exec(); };
  s.showFunnelling = [this] {
    const WindWizardSteps& st = *steps_;
    // The order is length, span, eaves height and gable height, the same as FunnellingFaces takes
    // them. The numbers are read from the box texts at the moment of opening, so they include
    // values the rules filled in.
    frmWindFunnelling(BoxValue(st.boxes.L), BoxValue(st.boxes.S), BoxValue(st.boxes.H), BoxValue(st.boxes.GableHeight),
                      this)
        .exec();
  };
  s.showCurvedRoofLimits = [this] { frmWindCRError(this).exec(); };
  s.Open();
  // The grid reference box is filled by the button beside it: start there.
  sscmdGR->setFocus();
  // The size is set before the move because rect() is used to centre the window. With 680 by 640
  // on a free area of 1920 by 1040 at the origin, the top left corner goes to 959 - 339 = 620 and
  // 519 - 319 = 200.
  resize(680, 640);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // The pages were built with empty boxes, so this first Refresh fills them with what Open left in
  // steps_.
  Refresh();
}

// steps_ works through a reference to the object in link_, and link_ through one to the control.
// They are therefore released in that order, ahead of the control, which goes later with the other
// members.
frmWindWizard::~frmWindWizard() {
  steps_.reset();
  link_.reset();
}

platform::TextBox* frmWindWizard::Box(const char* name, QWidget* parent, bool enterMovesOn, std::string* field,
                                       std::function<void(bool typed)> rule) {
  // field points to a string inside *steps_, which lives as long as the window is in use. The text
  // is stored before rule runs, so a rule reads and corrects the stored string and not the box.
  // Refresh then shows the corrected text, along with any other box the rule changed.
  auto* box = new platform::TextBox(parent);
  box->setObjectName(name);
  entry_->Add(box, enterMovesOn, [this, field, rule = std::move(rule)](const std::string& text, bool typed) {
    *field = text;
    // typed tells a rule whether the user entered the text. The height boxes and Cpi -ve use it to
    // stop treating their value as a derived one.
    rule(typed);
    Refresh();
  });
  return box;
}

namespace {
// A caption's text, also the accessible name of the box it labels.
void SetCaption(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
  // The ampersand marks a shortcut letter in a caption and would be noise in a name read aloud, so
  // it is removed. A label without a buddy only has its text changed.
  if (QWidget* buddy = label->buddy()) buddy->setAccessibleName(QString(text).remove('&'));
}
QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* l = new QLabel(parent);
  // The buddy has to be set first, because SetCaption looks it up to name the box.
  l->setBuddy(buddy);
  SetCaption(l, text);
  return l;
}
// A box the program fills: read-only, and looks it (the window's colour
// instead of an edit box's white).
QLineEdit* Locked(const char* name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  // Read-only rather than disabled, so the text can still be selected and copied.
  e->setReadOnly(true);
  QPalette palette = e->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  e->setPalette(palette);
  return e;
}
}  // namespace

// Lays out the site, the roof type and the engine options. The handlers hold no state of their
// own: they pass the click to steps_ and call Refresh where the page may look different
// afterwards.
void frmWindWizard::BuildStep1(QWidget* page) {
  WindWizardSteps& s = *steps_;
  auto* layout = new QVBoxLayout(page);
  txtGR = Locked("txtGR", page);
  const QString howToSet = "Use \"Enter Grid Ref\" or \"Select Location\" to set the site";
  txtGR->setToolTip(howToSet);
  txtGR->setAccessibleDescription(howToSet);
  sscmdGR = new platform::SSCommand("Enter Grid Ref", page);
  sscmdLocate = new platform::SSCommand("Select Location", page);
  auto* site = new QHBoxLayout;
  site->addWidget(Caption("Site OS Grid Ref.", txtGR, page));
  site->addWidget(txtGR);
  site->addWidget(sscmdGR);
  site->addWidget(sscmdLocate);
  layout->addLayout(site);
  auto* roofs = new platform::SSFrame("Roof Type", page);
  auto* roofRow = new QHBoxLayout(roofs);
  static const char* const roofCaptions[6] = {"Duopitch +", "Duopitch -", "Curved", "Hipped", "Monopitch +", "Flat <5"};
  for (int i = 0; i < 6; ++i) {
    auto* b = new platform::SSRibbon(roofCaptions[i], roofs);
    b->setObjectName(QString("SSRibbon1(%1)").arg(i));
    b->setAccessibleName(QString("Roof type ") + roofCaptions[i]);
    b->setMinimumHeight(48);
    SSRibbon1[std::size_t(i)] = b;
    roofRow->addWidget(b);
    connect(b, &platform::SSRibbon::Click, this, [this, i] {
      // Refresh sets these buttons with SetValue, and that must not count as the user choosing a
      // roof type.
      if (refreshing_) return;
      steps_->PressRoofType(i);
      Refresh();
    });
  }
  layout->addWidget(roofs);
  sscmdDynClass = new platform::SSCommand("Dynamic Classification", page);
  sscmdLoadParams = new platform::SSCommand("Load Building Parameters", page);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(sscmdDynClass);
  buttons->addWidget(sscmdLoadParams);
  buttons->addStretch();
  layout->addLayout(buttons);
  auto* options = new platform::SSFrame("Aerix Options", page);
  auto* optionLayout = new QVBoxLayout(options);
  chkWizard = new QCheckBox("Show wizard", options);
  chkTopography = new QCheckBox("Ignore topography", options);
  chkObstructions = new QCheckBox("Consider obstructions", options);
  for (QCheckBox* c : {chkWizard, chkTopography, chkObstructions}) optionLayout->addWidget(c);
  lblObstructions = new QLabel(options);
  lblObstructions->setWordWrap(true);
  optionLayout->addWidget(lblObstructions);
  layout->addWidget(options);
  layout->addStretch();

  connect(sscmdGR, &platform::SSCommand::Click, this, [this] {
    steps_->EnterGridRef();
    Refresh();
  });
  connect(sscmdLocate, &platform::SSCommand::Click, this, [this] {
    steps_->SelectLocation();
    Refresh();
  });
  connect(sscmdDynClass, &platform::SSCommand::Click, this, [this] { steps_->showDynamicClassification(); });
  connect(sscmdLoadParams, &platform::SSCommand::Click, this, [this] {
    steps_->LoadBuildingParameters();
    Refresh();
  });
  // toggled also fires when Refresh calls setChecked, but then it only writes back the value that
  // was just read from steps_. The obstructions box uses clicked instead, which only the user sets
  // off, because its handler calls Refresh again.
  connect(chkWizard, &QCheckBox::toggled, this, [&s](bool on) { s.showWizard = on; });
  connect(chkTopography, &QCheckBox::toggled, this, [&s](bool on) { s.ignoreTopography = on; });
  connect(chkObstructions, &QCheckBox::clicked, this, [this](bool on) {
    steps_->ClickObstructions(on);
    Refresh();
  });
}

// Lays out the site values, the flat roof eaves and the building dimensions. Leaving a dimension
// box runs a rule on the texts in s.boxes, and Refresh shows the outcome in the boxes and the
// diagram.
void frmWindWizard::BuildStep2(QWidget* page) {
  WindWizardSteps& s = *steps_;
  auto* layout = new QVBoxLayout(page);
  txtGR2 = Locked("txtGR2", page);
  sscmdSiteEditor = new platform::SSCommand("Site Editor", page);
  sscmdSiteEditor->setToolTip("Significant topography to be calculated by the user");
  txtAltitude = Locked("txtAltitude", page);
  TxtBasicWindSpeed = Locked("TxtBasicWindSpeed", page);
  auto* site = new QGridLayout;
  site->addWidget(Caption("Site OS Grid Ref.", txtGR2, page), 0, 0);
  site->addWidget(txtGR2, 0, 1);
  site->addWidget(sscmdSiteEditor, 0, 2);
  site->addWidget(Caption("Altitude (m.)", txtAltitude, page), 1, 0);
  site->addWidget(txtAltitude, 1, 1);
  site->addWidget(Caption("Basic wind speed (m/s)", TxtBasicWindSpeed, page), 2, 0);
  site->addWidget(TxtBasicWindSpeed, 2, 1);
  layout->addLayout(site);

  flatOptions = new QWidget(page);
  auto* flatRow = new QHBoxLayout(flatOptions);
  flatRow->setContentsMargins(0, 0, 0, 0);
  flatRow->addWidget(new QLabel("Flat Roof Eaves:", flatOptions));
  static const char* const styles[4] = {"SHARP", "MANSARD", "CURVED", "PARAPET"};
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    optFlatRoofStyle[std::size_t(i)] = new QRadioButton(styles[i], flatOptions);
    optFlatRoofStyle[std::size_t(i)]->setObjectName(QString("optFlatRoofStyle(%1)").arg(i));
    // The button's id is the eaves style number, 0 to 3, which SelectFlatStyle receives and
    // Refresh uses to pick the button to check.
    group->addButton(optFlatRoofStyle[std::size_t(i)], i);
    flatRow->addWidget(optFlatRoofStyle[std::size_t(i)]);
  }
  connect(group, &QButtonGroup::idClicked, this, [this](int id) {
    if (refreshing_) return;
    steps_->SelectFlatStyle(id);
    Refresh();
  });
  flatAltPanel = new QWidget(flatOptions);
  auto* altRow = new QHBoxLayout(flatAltPanel);
  altRow->setContentsMargins(0, 0, 0, 0);
  // The rule depends on the chosen eaves style as well as on the text, so it reads flatStyle when
  // the box is left.
  txtFlatAlt = Box("txtFlatAlt", flatAltPanel, false, &s.txtFlatAlt,
                   [this](bool) { steps_->txtFlatAlt = LeaveFlatAlt(steps_->txtFlatAlt, steps_->flatStyle); });
  lblFlatAlt = Caption("Parapet height (m)", txtFlatAlt, flatAltPanel);
  altRow->addWidget(lblFlatAlt);
  altRow->addWidget(txtFlatAlt);
  flatRow->addWidget(flatAltPanel);
  flatRow->addStretch();
  layout->addWidget(flatOptions);

  auto* dims = new QGridLayout;
  Step2Boxes& b = s.boxes;
  // Rules made by apply get the whole set of boxes, so leaving one box can alter others. Rules
  // made by plain touch only their own text. Both hold references into *steps_, not to locals of
  // this method, so they stay valid after it returns.
  auto apply = [&b](void (*leave)(Step2Boxes&)) { return [&b, leave](bool) { leave(b); }; };
  auto plain = [](std::string& text) { return [&text](bool) { text = LeavePlain(text); }; };
  // Qt's default tab order follows the order of creation, so the boxes are made in the order of
  // the rows below. A box created elsewhere would break the way Tab runs down the column.
  txtL = Box("txtL", page, true, &b.L, apply(LeaveL));
  txtS = Box("txtS", page, true, &b.S, apply(LeaveS));
  txtPitch = Box("txtPitch", page, true, &b.Pitch, apply(LeavePitch));
  txtH = Box("txtH", page, true, &b.H, apply(LeaveH));
  // A height typed by the user is no longer derived from the others.
  txtRoofHeight = Box("txtRoofHeight", page, true, &b.RoofHeight, [&b](bool typed) {
    if (typed) b.roofHeightDerived = false;
    LeaveRoofHeight(b);
  });
  txtGableHeight = Box("txtGableHeight", page, true, &b.GableHeight, [&b](bool typed) {
    if (typed) b.gableHeightDerived = false;
    // Only the gable height's own text is tidied here, whereas leaving the apex height runs a rule
    // over the whole set.
    b.GableHeight = LeavePlain(b.GableHeight);
  });
  txtDimAR = Box("txtDimAR", page, true, &b.DimAR, plain(b.DimAR));
  txtDimAS = Box("txtDimAS", page, true, &b.DimAS, plain(b.DimAS));
  txtDimAG = Box("txtDimAG", page, true, &b.DimAG, plain(b.DimAG));
  lblPitch = Caption("Pitch (deg.)", txtPitch, page);
  lblH = Caption("Height to eaves (m)", txtH, page);
  lblRoofHeight = Caption("Apex height (m)", txtRoofHeight, page);
  lblGableHeight = Caption("Gable height (m)", txtGableHeight, page);
  // Labels kept as members get new captions from Refresh as the roof type changes. Those created
  // inside the table keep their text.
  const std::pair<QLabel*, QWidget*> rows[] = {
      {Caption("Length (m)", txtL, page), txtL},          {Caption("Span (m)", txtS, page), txtS},
      {lblPitch, txtPitch},                               {lblH, txtH},
      {lblRoofHeight, txtRoofHeight},                     {lblGableHeight, txtGableHeight},
      {Caption("Dim a roof (m)", txtDimAR, page), txtDimAR}, {Caption("Dim a side (m)", txtDimAS, page), txtDimAS},
      {Caption("Dim a gable (m)", txtDimAG, page), txtDimAG}};
  int r = 0;
  for (const auto& [label, box] : rows) {
    dims->addWidget(label, r, 0);
    dims->addWidget(box, r, 1);
    ++r;
  }
  Picture1 = new QLabel(page);
  Picture1->setObjectName("Picture1");
  Picture1->setFixedSize(240, 150);
  Picture1->setAccessibleName("Building diagram");
  // These three boxes beside the diagram are filled from boxes.Length, Width and Height and cannot
  // be typed into.
  txtLength = Locked("txtLength", page);
  txtWidth = Locked("txtWidth", page);
  txtHeight = Locked("txtHeight", page);
  auto* diagram = new QGridLayout;
  diagram->addWidget(Picture1, 0, 0, 1, 2);
  diagram->addWidget(Caption("Length", txtLength, page), 1, 0);
  diagram->addWidget(txtLength, 1, 1);
  diagram->addWidget(Caption("Span", txtWidth, page), 2, 0);
  diagram->addWidget(txtWidth, 2, 1);
  diagram->addWidget(Caption("Height", txtHeight, page), 3, 0);
  diagram->addWidget(txtHeight, 3, 1);
  auto* middle = new QHBoxLayout;
  middle->addLayout(dims);
  middle->addLayout(diagram);
  layout->addLayout(middle);
  sscmdParapets = new platform::SSCommand("Parapets", page);
  sscmdFunnelling = new platform::SSCommand("Funnelling", page);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(sscmdParapets);
  buttons->addWidget(sscmdFunnelling);
  buttons->addStretch();
  layout->addLayout(buttons);
  auto* note = new QLabel("For further reductions for multi-bay buildings please refer to BS 6399-2:1997 2.5.5.", page);
  note->setWordWrap(true);
  layout->addWidget(note);
  layout->addStretch();

  connect(sscmdSiteEditor, &platform::SSCommand::Click, this, [this] {
    steps_->SiteEditor();
    Refresh();
  });
  connect(sscmdParapets, &platform::SSCommand::Click, this, [this] { steps_->showParapets(); });
  // The funnelling is judged against the step-2 boxes: a typed entry is read first.
  connect(sscmdFunnelling, &platform::SSCommand::Click, this, [this] {
    // A refused entry keeps the funnelling dialog from opening, so it is not judged on an older
    // value than the one in the box.
    if (entry_->CommitFocused()) steps_->showFunnelling();
  });
}

// Lays out the orientation with its compass and the internal pressure coefficients, which come
// from a preset or are typed in.
void frmWindWizard::BuildStep3(QWidget* page) {
  WindWizardSteps& s = *steps_;
  auto* layout = new QVBoxLayout(page);
  auto* orientation = new platform::SSFrame(" Orientation", page);
  auto* o = new QGridLayout(orientation);
  chkOrientationUnknown = new QCheckBox("Unknown", orientation);
  chkOrientationUnknown->setObjectName("chkOrientationUnknown");
  txtDegreesToN = Box("txtDegreesToN", orientation, true, &s.txtDegreesToN, [this](bool) { steps_->LeaveDegreesToN(); });
  lblDegreesToN = Caption("Degrees to North", txtDegreesToN, orientation);
  VSDraw1 = new platform::DrawSurface(orientation);
  VSDraw1->setObjectName("VSDraw1");
  VSDraw1->setFixedSize(150, 150);
  VSDraw1->setAccessibleName("Compass");
  VSDraw1->setFrameStyle(QFrame::NoFrame);
  // The ring is drawn once while the page is built. Later drawing on this surface comes through
  // the drawCompass callback.
  windresults::DrawCompassRing(VSDraw1->Draw());
  lblMono = new QLabel("Monopitch Building:   Face 1 always low eaves", orientation);
  o->addWidget(chkOrientationUnknown, 0, 0);
  o->addWidget(lblDegreesToN, 1, 0);
  o->addWidget(txtDegreesToN, 1, 1);
  o->addWidget(VSDraw1, 0, 2, 3, 1);
  o->addWidget(lblMono, 2, 0, 1, 2);
  layout->addWidget(orientation);
  auto* internal = new platform::SSFrame(" Internal Pressure Co-efficients", page);
  auto* g = new QGridLayout(internal);
  txtCpiPos = Box("txtCpiPos", internal, false, &s.txtCpiPos, [this](bool) { steps_->LeaveCpi(false); });
  // The argument of LeaveCpi tells which box was left: true for Cpi -ve, false for Cpi +ve. Typing
  // in this box is also remembered in cpiNegTyped, which has no counterpart for the positive one.
  txtCpiNeg = Box("txtCpiNeg", internal, false, &s.txtCpiNeg, [this](bool typed) {
    if (typed) steps_->cpiNegTyped = true;
    steps_->LeaveCpi(true);
  });
  g->addWidget(Caption("Cpi +ve", txtCpiPos, internal), 0, 0);
  g->addWidget(txtCpiPos, 0, 1);
  g->addWidget(Caption("Cpi -ve", txtCpiNeg, internal), 0, 2);
  g->addWidget(txtCpiNeg, 0, 3);
  g->addWidget(new QLabel("Two opposite walls equally permeable; other faces impermeable", internal), 1, 0, 1, 4);
  static const char* const presets[5] = {"Wind normal to permeable face", "Wind normal to impermeable face",
                                         "Four walls equally permeable, roof impermeable",
                                         "Enclosed building sub-divided into rooms", "Manual Entry"};
  for (int i = 0; i < 5; ++i) {
    auto* b = new platform::SSRibbon(presets[i], internal);
    b->setObjectName(QString("optCpi(%1)").arg(i));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    optCpi[std::size_t(i)] = b;
    // Rows 0 and 1 hold the two boxes and the note, so preset i goes into row 2 + i.
    g->addWidget(b, 2 + i, 0, 1, 4);
    connect(b, &platform::SSRibbon::Click, this, [this, i] {
      if (refreshing_) return;
      steps_->ClickCpiPreset(i);
      // The presets are not in a button group, so the others are released by hand: a click on
      // preset 2 sets only the third button down. The flag stops SetValue from running this
      // handler again. Refresh does not set these buttons, so this loop is what keeps them in
      // step.
      refreshing_ = true;
      for (int k = 0; k < 5; ++k) optCpi[std::size_t(k)]->SetValue(k == i);
      refreshing_ = false;
      Refresh();
    });
  }
  layout->addWidget(internal);
  SSCommand1 = new platform::SSCommand("Dominant Openings", page);
  txtInternalVolume = Box("txtInternalVolume", page, false, &s.txtInternalVolume,
                          [this](bool) { steps_->txtInternalVolume = LeavePlain(steps_->txtInternalVolume); });
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(SSCommand1);
  bottom->addStretch();
  bottom->addWidget(Caption("Internal volume (m3)", txtInternalVolume, page));
  bottom->addWidget(txtInternalVolume);
  layout->addLayout(bottom);
  layout->addStretch();

  connect(chkOrientationUnknown, &QCheckBox::clicked, this, [this](bool on) {
    steps_->ClickOrientationUnknown(on);
    Refresh();
  });
  connect(SSCommand1, &platform::SSCommand::Click, this, [this] { steps_->showDominantOpenings(); });
}

// Lays out the report buttons and the results plan with its face options. The buttons pass
// straight on to steps_, which opens its windows through the callbacks set in the constructor.
void frmWindWizard::BuildStep4(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  auto* reports = new QHBoxLayout;
  reports->addWidget(new QLabel("Aerix reports:", page));
  static const char* const which[3] = {"&Side", "&Gable", "&Roof"};
  for (int i = 0; i < 3; ++i) {
    sscmdAerixReport[std::size_t(i)] = new platform::SSCommand(which[i], page);
    sscmdAerixReport[std::size_t(i)]->setObjectName(QString("sscmdAerixReport(%1)").arg(i));
    reports->addWidget(sscmdAerixReport[std::size_t(i)]);
    connect(sscmdAerixReport[std::size_t(i)], &platform::SSCommand::Click, this, [this, i] { steps_->EngineReport(i); });
  }
  reports->addStretch();
  cmdRoofDetails = new platform::SSCommand("Roof &details", page);
  sscmdResults = new platform::SSCommand("Result&s", page);
  sscmdReport = new platform::SSCommand("R&eport", page);
  cmdParapetDetails = new platform::SSCommand("&Parapet details", page);
  for (auto* b : {cmdRoofDetails, sscmdResults, sscmdReport, cmdParapetDetails}) reports->addWidget(b);
  layout->addLayout(reports);
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    optFace[std::size_t(i)] = new QRadioButton(QString("Face &%1").arg(i + 1), page);
    optFace[std::size_t(i)]->setObjectName(QString("optFace(%1)").arg(i));
    // Ids run from 0 while faces run from 1, so the click handler adds 1 and Refresh subtracts it
    // again. The explicit group keeps the choice exclusive wherever the buttons are placed around
    // the plan.
    group->addButton(optFace[std::size_t(i)], i);
  }
  connect(group, &QButtonGroup::idClicked, this, [this](int id) {
    if (refreshing_) return;
    steps_->SelectFace(id + 1);
    Refresh();
  });
  VSDraw2 = new platform::DrawSurface(page);
  VSDraw2->setObjectName("VSDraw2");
  VSDraw2->setAccessibleName("Results plan");
  VSDraw2->SetScaleMode(platform::DrawScaleMode::KeepRatio);
  VSDraw2->setMinimumSize(420, 420);
  // The key is a child widget lying over the surface, outside any layout, and not part of the
  // drawing. Redrawing the plan does not erase it, and the drawing given to the preview does not
  // contain it. The filled background keeps plan lines from showing through the text.
  imgKey = new QLabel("Lengths in metres\nPressures in kN/m\u00B2", VSDraw2);
  imgKey->setObjectName("imgKey");
  imgKey->setAutoFillBackground(true);
  imgKey->setFrameStyle(QFrame::Box);
  imgKey->move(2, 2);
  layout->addLayout(windresults::PlanWithFaceOptions(VSDraw2, optFace), 1);
  connect(cmdRoofDetails, &platform::SSCommand::Click, this, [this] { steps_->ShowDetails("Roof"); });
  connect(cmdParapetDetails, &platform::SSCommand::Click, this, [this] { steps_->ShowDetails("Parapet"); });
  connect(sscmdResults, &platform::SSCommand::Click, this, [this] { steps_->ShowResults(3); });
  connect(sscmdReport, &platform::SSCommand::Click, this, [this] { steps_->ShowResults(4); });
}

// Cancel skips the reading of the focused box, so a wrong entry cannot stop the user from leaving.
void frmWindWizard::Nav(int button) {
  // Back and Next go on from what the boxes hold: a typed entry still in
  // its box is read first, and a refused one keeps the step.
  if (button != 2 && !entry_->CommitFocused()) return;
  const auto outcome = steps_->Nav(button);
  if (outcome == WindWizardSteps::Outcome::Close) {
    // done ends exec with the given result. Reaching Close by any button but Cancel counts as
    // accepted. The return keeps Refresh from running on a window that has just closed.
    done(button == 2 ? QDialog::Rejected : QDialog::Accepted);
    return;
  }
  Refresh();
}

// Qt calls this for Esc and for the window's close button, so both take the same way as Cancel.
// Nav closes the window with done and not with reject, which would lead back here.
void frmWindWizard::reject() { Nav(2); }

// Copies the state of steps_ and the building record into the widgets of all four pages, not just
// the visible one. It runs after each handled action, so it must decide nothing itself. The flag
// covers the whole body, since setting a button may raise the same signal as a click.
void frmWindWizard::Refresh() {
  refreshing_ = true;
  const WindWizardSteps& s = *steps_;
  const WindBuildingRecord& b = Building();
  sspanelHelp->setText(Q(s.HelpLine()));
  Panels->setCurrentIndex(s.CurrentStep - 1);
  sscmdNav[0]->setEnabled(s.BackEnabled());
  sscmdNav[1]->SetCaption(Q(s.NextCaption()));
  // Next can be unavailable only on step 1, where nextEnabled decides. On later steps it is always
  // enabled.
  sscmdNav[1]->setEnabled(s.CurrentStep != 1 || s.nextEnabled);
  // Step 1.
  txtGR->setText(Q(s.txtGR));
  // At most one button is down, and a pressedRoofType outside 0 to 5 leaves them all up.
  for (int i = 0; i < 6; ++i) SSRibbon1[std::size_t(i)]->SetValue(i == s.pressedRoofType);
  chkWizard->setChecked(s.showWizard);
  chkTopography->setChecked(s.ignoreTopography);
  chkObstructions->setChecked(s.considerObstructions);
  lblObstructions->setText(Q(s.lblObstructions));
  // Step 2.
  txtGR2->setText(Q(s.txtGR2));
  txtAltitude->setText(Q(s.txtAltitude));
  TxtBasicWindSpeed->setText(Q(s.TxtBasicWindSpeed));
  // Pairs each entry box with the string that Box gave it as its field. A new entry box needs a
  // line here too, or corrections made by its rule would not reach the screen.
  const std::pair<platform::TextBox*, const std::string*> texts[] = {
      {txtL, &s.boxes.L},       {txtS, &s.boxes.S},           {txtPitch, &s.boxes.Pitch},
      {txtH, &s.boxes.H},       {txtRoofHeight, &s.boxes.RoofHeight}, {txtGableHeight, &s.boxes.GableHeight},
      {txtDimAR, &s.boxes.DimAR}, {txtDimAS, &s.boxes.DimAS},   {txtDimAG, &s.boxes.DimAG},
      {txtFlatAlt, &s.txtFlatAlt}, {txtDegreesToN, &s.txtDegreesToN}, {txtCpiPos, &s.txtCpiPos},
      {txtCpiNeg, &s.txtCpiNeg}, {txtInternalVolume, &s.txtInternalVolume}};
  for (const auto& [box, text] : texts) entry_->Show(box, Q(*text));
  txtLength->setText(Q(s.boxes.Length));
  txtWidth->setText(Q(s.boxes.Width));
  txtHeight->setText(Q(s.boxes.Height));
  SetCaption(lblPitch, Q(s.PitchLabel()));
  SetCaption(lblH, Q(s.EavesLabel()));
  SetCaption(lblRoofHeight, Q(s.ApexLabel()));
  SetCaption(lblGableHeight, Q(s.GableLabel()));
  flatOptions->setVisible(s.FlatOptionsVisible());
  // The clamp keeps the index inside the four buttons: a style of -1 would check SHARP. Checking
  // one button releases the others in its group.
  optFlatRoofStyle[std::size_t(std::clamp(s.flatStyle, 0, 3))]->setChecked(true);
  const FlatEavesBox eaves = s.FlatEaves();
  flatAltPanel->setVisible(eaves.visible);
  SetCaption(lblFlatAlt, Q(eaves.label));
  sscmdParapets->setVisible(s.ParapetsVisible());
  // The diagram is drawn afresh on each Refresh, at the label's fixed size, so it follows the roof
  // type and the eaves style without further bookkeeping.
  Picture1->setPixmap(BuildingPicture(s.DiagramIndex(), Picture1->size()));
  // Step 3.
  chkOrientationUnknown->setChecked(s.orientationUnknown);
  // An unknown orientation hides the angle, its caption and the compass together. The casts give
  // the list a single element type, which the loop needs.
  for (QWidget* w : {static_cast<QWidget*>(txtDegreesToN), static_cast<QWidget*>(lblDegreesToN), static_cast<QWidget*>(VSDraw1)})
    w->setVisible(!s.orientationUnknown);
  lblMono->setVisible(s.MonopitchNoteVisible());
  txtCpiPos->setEnabled(s.cpiBoxesEnabled);
  txtCpiNeg->setEnabled(s.cpiBoxesEnabled);
  // The preset pictures depend only on the roof type, so they are made again only when it differs
  // from the one remembered in cpiPicturesRoofType_.
  if (b.RoofType != cpiPicturesRoofType_) {
    SetCpiPresetPictures(optCpi, b.RoofType);
    cpiPicturesRoofType_ = b.RoofType;
  }
  // Step 4.
  cmdRoofDetails->setVisible(s.RoofDetailsVisible());
  cmdParapetDetails->setVisible(s.ParapetDetailsVisible());
  // Before a face has been selected the number may lie outside 1 to 4, and subtracting 1 from 0
  // would index before the array. In that case the options stay as they are.
  if (s.CurrentStep == 4 && b.SelectedFace >= 1 && b.SelectedFace <= 4) optFace[std::size_t(b.SelectedFace - 1)]->setChecked(true);
  refreshing_ = false;
}

// Registers a function with the main window, which can then open the wizard without including this
// window's header. Each call builds a new wizard, so nothing in the window is carried over from
// one run to the next.
void RegisterWindWizard() {
  frmMain::RegisterWindWizard([](QWidget* parent) {
    auto* main = qobject_cast<frmMain*>(parent);
    // The project file is read from the main window's first text box at each opening. A parent of
    // another kind, or none, gives an empty name.
    const std::string project = main ? main->Text1[0]->text().toStdString() : "";
    frmWindWizard wizard(project, parent);
    // If the control could not be created, the user has already seen the message during
    // construction, so the window is dropped without being run.
    if (wizard.HasControl()) wizard.exec();
  });
}

}  // namespace windwizard
