/*
 * Runs a test window around the wind engine control: buttons and boxes call the control, and its
 * events and values come back to the window. The constructor creates the control, builds the
 * widgets, connects them and then hooks the events, in that order. A click or a changed box goes
 * through Run to a handler, which as a rule notes the call with LogCall before making it. Event
 * handlers may call the control again, and Arx1Calculated ends such a chain by filling the memo
 * through ShowValues. ShowInSpin brings the control's values back to the boxes without a change
 * signal.
 */
#include "windhosts/probe/Probe31Xu.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/numtext.h"
#include "platform/qt_ui_services.h"
#include "platform/ui_services.h"
#include "windengine/numbers.h"
#include "windengine/ui/wholenumberbox.h"
#include "windhosts/probe/Probe31Xu2.h"

namespace probe31x {

namespace {

using windengine::Arx31X;
using SectorMember = windengine::arx31x::Float (Arx31X::*)(windengine::arx31x::Long);

// The memo takes the lowest 355 of the 626 pixels, so it starts at 271, just below Label9, which
// ends at 268. A taller memo would cover the labels.
constexpr int kClientWidth = 795;
constexpr int kClientHeight = 626;
constexpr int kMemoHeight = 355;

// The text before the figures is 17 characters wide and each direction takes 6, the widths
// ZoneLine keeps as well. Sector i stands under 30 * i degrees, so sector 3 is the column of 90.
constexpr const char* kDirectionHeader =
    "Direction (deg) :     0    30    60    90   120   150   180   210   240   270   300   330";

QString Q(const std::string& text) { return QString::fromStdString(text); }

bool On(windengine::arx31x::VBool b) { return b != 0; }
windengine::arx31x::VBool VB(bool b) { return platform::com::ToVariantBool(b); }

// The control's stored properties, as the window holds them.
QVariantMap StoredProperties() {
  return {{"Left", 624},          {"Top", 8},           {"Width", 129},        {"Height", 30},
          {"Caption", "Arx31X1 calls OFF"},             {"Errormode", 2},      {"DGmode", false},
          {"AutoSite", false},    {"AutoWizard", false}, {"TopogMode", 0},     {"Units", 0},
          {"UKSd", true},         {"Obstructions", false}, {"Tick", 500},      {"BrowseMap", 0},
          {"H", 10.0f},           {"a", 5.0f},          {"RTFMethods", 0},     {"SiteRange", 500}};
}

std::string Fixed(float v, int decimals) { return windengine::FormatFixed(v, 6, decimals); }

// Calls the member once for each of the twelve sectors, 0 to 11, so one table of labels and member
// pointers can drive the whole dump.
std::string SectorLine(Arx31X& arx, const char* label, SectorMember member) {
  std::vector<float> values;
  for (int i = 0; i < 12; ++i) values.push_back((arx.*member)(i));
  return windengine::SectorLine(label, values, true);
}

std::string ZoneLine(Arx31X& arx) {
  std::string line = "    EN Cs zone : ";
  for (int i = 0; i < 12; ++i) {
    std::string zone = arx.CsZone(i);
    // Before the first calculation a sector has no letter: a blank keeps
    // the columns.
    for (char& c : zone)
      if (static_cast<unsigned char>(c) < ' ') c = ' ';
    // One letter takes 3 + 1 + 2 = 6 characters, the width of a direction in the header.
    line += "   " + zone + "  ";
  }
  return line;
}

// When the file was last written; nothing when it is no file.
std::optional<std::filesystem::file_time_type> FileStamp(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const auto stamp = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return stamp;
}

// Cuts after the last slash, backslash or colon, so a path in Windows form is shortened on other
// systems too. A name without any of these comes back whole, and a path that ends in one gives an
// empty text.
std::string FileNamePart(const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Months count from 0: 0 is January and 11 December. A number outside that range gives an empty
// text, so the table is not read past its ends.
std::string MonthName(int month) {
  static const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
  return month >= 0 && month < 12 ? kMonths[month] : "";
}

// One line of a dump. Whoever walks a table that holds a null member must test for it before the
// call, as ShowValues does.
struct Labelled {
  const char* label;
  SectorMember member;  // nullptr: the zone line
};

// The order here is the order in the memo. The null entry puts the zone line directly under the EN
// gust line.
const std::vector<Labelled>& SpeedLines() {
  static const std::vector<Labelled> lines = {
      {"Eff. height He", &Arx31X::He},         {"BS Directional Ve", &Arx31X::BSDirVal},
      {"Design Guide Ve", &Arx31X::BSDGVal},   {"BS 1s Gust V", &Arx31X::BSGust},
      {"BS-DG 1s Gust V", &Arx31X::BSDGGust},  {"BS Ca factor", &Arx31X::BSHybCa},
      {"EN 1s Gust V", &Arx31X::ENGust},       {nullptr, nullptr},
      {"EN-DG 1s Gust V", &Arx31X::ENDGGust},  {"BS Mean V", &Arx31X::BSMean},
      {"BS-DG Mean V", &Arx31X::BSDGMean},     {"EN Mean V", &Arx31X::ENMean},
      {"EN-DG Mean V", &Arx31X::ENDGMean},     {"BS Turb.rms", &Arx31X::BSTurb},
      {"BS-DG Turb.rms", &Arx31X::BSDGTurb},   {"EN Turb.rms", &Arx31X::ENTurb},
      {"EN-DG Turb.rms", &Arx31X::ENDGTurb},
  };
  return lines;
}

// The same members in the same order as the speeds, under other labels and without the Ca line.
// The control is asked in the same way for both, so the labels must match the Units that
// ShowValues has read.
const std::vector<Labelled>& PressureLines() {
  static const std::vector<Labelled> lines = {
      {"Eff. height He", &Arx31X::He},         {"Directional qs", &Arx31X::BSDirVal},
      {"Design Guide q", &Arx31X::BSDGVal},    {"BS 1 sec Gust q", &Arx31X::BSGust},
      {"DG 1 sec Gust q", &Arx31X::BSDGGust},  {"EN 1s Gust V", &Arx31X::ENGust},
      {nullptr, nullptr},                      {"EN-DG 1s Gust V", &Arx31X::ENDGGust},
      {"BS Mean q", &Arx31X::BSMean},          {"DG Mean q", &Arx31X::BSDGMean},
      {"EN Mean V", &Arx31X::ENMean},          {"EN-DG Mean V", &Arx31X::ENDGMean},
      {"BS Turbulent q", &Arx31X::BSTurb},     {"DG Turbulent q", &Arx31X::BSDGTurb},
      {"EN Turb.rms", &Arx31X::ENTurb},        {"EN-DG Turb.rms", &Arx31X::ENDGTurb},
  };
  return lines;
}

// The control's refusal of a value put from a spin edit, said of the box
// as the box's own refusals are: the values it takes, the box and the text.
std::string ControlRefusal(const QSpinBox& box, const std::string& reason) {
  // With the reason "Value must be 0 to 1000", a box named "Site altitude (m)" and the text 1500,
  // this gives "Enter a whole number from 0 to 1000 in Site altitude (m); 1500 is not one." Bounds
  // that start with a word go without the "from", and a reason with another beginning is kept,
  // with the box's name after it.
  constexpr std::string_view kLead = "Value must be ";
  const std::string name = box.accessibleName().toStdString();
  if (!reason.starts_with(kLead)) return reason + " (" + name + ")";
  const std::string bounds = reason.substr(kLead.size());
  const bool span = !bounds.empty() && (std::isdigit(static_cast<unsigned char>(bounds[0])) || bounds[0] == '-');
  return "Enter a whole number " + std::string(span ? "from " : "") + bounds + " in " + name + "; " +
         box.text().trimmed().toStdString() + " is not one.";
}

// The getters of the values that RestrictBtnClick changes; it prints them before and after.
const std::vector<Labelled>& SiteDataLines() {
  static const std::vector<Labelled> lines = {
      {"Base Alt", &Arx31X::getBaseAlt}, {"Obs Ht", &Arx31X::getObsHt},     {"Obs Sep", &Arx31X::getObsSep},
      {"Crest Ht", &Arx31X::getCrestHt}, {"Crest X", &Arx31X::getCrestX},   {"Upw Len", &Arx31X::getUpwLen},
      {"Dnw Len", &Arx31X::getDnwLen},   {"To Sea", &Arx31X::getToSea},     {"In Town", &Arx31X::getInTown},
  };
  return lines;
}

}  // namespace

// ---------------------------------------------------------------- the window

template <typename F>
void TForm1::Run(F handler) {
  // Qt does not support exceptions that leave a slot or an event handler, so each entry from Qt or
  // from the control that may throw goes through here. Only exceptions derived from std::exception
  // are caught and shown; the handler's remaining steps are lost.
  try {
    handler();
  } catch (const std::exception& e) {
    platform::MsgBox(e.what(), platform::OKOnly | platform::Critical);
  }
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setObjectName("Form1");
  setWindowTitle("Test of TArx31X ActiveX component");
  QFont font("Arial");
  font.setPixelSize(11);
  setFont(font);

  // The control must exist before BuildControls, which puts its widget into the tab order, and
  // before Connect and FormCreate, whose handlers use arx_. Without a control the constructor
  // throws and there is no window.
  control_ = windengine::CreateArx31X(this, StoredProperties());
  if (!control_)
    throw windengine::ControlCallError("The wind engine control (" + std::string(windengine::kArx31XProgId) +
                                       ") could not be created");
  arx_ = std::make_unique<windengine::Arx31X>(control_.get());
  control_->setObjectName("Arx31X1");

  BuildControls();
  Connect();
  resize(kClientWidth, kClientHeight);
  platform::ShowAsAccessibleWindow(this);
  platform::PressButtonsOnEnter(this);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // Under Run, so a failure while the events are hooked or the first values are put is shown in a
  // message and the window still comes up.
  Run([this] { FormCreate(); });
}

TForm1::~TForm1() {
  // The events go before the control does.
  arx_.reset();
  // Both go in the destructor's body, while the boxes and labels that the event handlers use still
  // exist; the base class deletes those children later.
  control_.reset();
}

void TForm1::BuildControls() {
  auto label = [this](QLabel*& l, const char* name, const char* text, QWidget* buddy, int x, int y) {
    l = new QLabel(text, this);
    l->setObjectName(name);
    l->move(x, y);
    l->adjustSize();
    if (buddy) {
      // The buddy's accessible name is the label's text, and ControlRefusal names the box by it. A
      // box must therefore be made before its label.
      l->setBuddy(buddy);
      buddy->setAccessibleName(text);
    }
  };
  auto spin = [this](QSpinBox*& s, const char* name, int value, int y) {
    // A typed value goes to the control when its entry is finished: a text
    // the box refuses leaves no part of itself there.
    auto* box = new windengine::WholeNumberBox(this);
    s = box;
    s->setObjectName(name);
    // The limits go before the value is set, because a spin box cuts a value to the range it has
    // at that moment. Connect has not run yet, so these first values put nothing to the control.
    box->SetNoLimits();  // as a spin edit without a range has
    s->setValue(value);
    s->setGeometry(112, y, 80, 22);
  };

  // The site inputs down the left.
  NGREd = new QLineEdit("TQ123456", this);
  NGREd->setObjectName("NGREd");
  NGREd->setGeometry(112, 8, 80, 22);
  spin(HEd, "HEd", 10, 36);
  // Replaces the missing limits of the helper: this box alone takes no value outside -1 to 300.
  HEd->setRange(-1, 300);
  HEd->setValue(10);
  spin(aEd, "aEd", 5, 64);
  spin(AltEd, "AltEd", 0, 92);
  spin(SpRange, "SpRange", 500, 120);
  spin(TickSpn, "TickSpn", 500, 148);
  MapofBox = new QComboBox(this);
  MapofBox->setObjectName("MapofBox");
  // The index of an item is the number put to BrowseMap, so the order of the items matters.
  MapofBox->addItems({"Categories", "Topography", "Land/Sea"});
  MapofBox->setGeometry(112, 176, 96, 22);
  label(Label4, "Label4", "Target site", NGREd, 8, 12);
  label(Label1, "Label1", "Height (m)", HEd, 8, 40);
  label(Label2, "Label2", "Diag (m)", aEd, 8, 68);
  label(Label3, "Label3", "Site altitude (m)", AltEd, 8, 96);
  label(Label6, "Label6", "Range", SpRange, 8, 124);
  label(Label7, "Label7", "Tick", TickSpn, 8, 152);
  label(Label5, "Label5", "Browse map", MapofBox, 8, 180);

  // The members, in three columns: the site, files and reports, modes.
  auto button = [this](platform::SSCommand*& b, const char* name, const char* caption, int column, int row) {
    b = new platform::SSCommand(caption, this);
    b->setObjectName(name);
    // Columns are 104 pixels apart and rows 28: Calculate, in column 1 and row 3, stands at 324,
    // 92.
    b->setGeometry(220 + column * 104, 8 + row * 28, 98, 25);
  };
  button(VORodu, "VORodu", "GB Site", 0, 0);
  button(SelectUK, "SelectUK", "Select", 0, 1);
  button(SelDlg, "SelDlg", "SelectDlg", 0, 2);
  button(BrowseUK, "BrowseUK", "Browse", 0, 3);
  button(WizBut, "WizBut", "Wizard", 0, 4);
  button(Edit, "Edit", "Edit", 0, 5);
  button(DefaultBtn, "DefaultBtn", "Default site", 0, 6);
  button(PanelBtn, "PanelBtn", "Show Panel", 0, 7);
  button(Open, "Open", "Open", 1, 0);
  button(Save, "Save", "Save", 1, 1);
  button(SetOptions, "SetOptions", "SetOptions", 1, 2);
  button(CalcBut, "CalcBut", "Calculate", 1, 3);
  button(QRBut, "QRBut", "Quick Report", 1, 4);
  button(RTFRepBut, "RTFRepBut", "RTF Report", 1, 5);
  button(RTFfilebut, "RTFfilebut", "RTF file", 1, 6);
  button(ReportBtn, "ReportBtn", "Report", 1, 7);
  button(ErrorMode, "ErrorMode", "ErrorMode", 2, 0);
  button(AutoSiteBut, "AutoSiteBut", "AutoSite = false", 2, 1);
  button(AutoWizBut, "AutoWizBut", "AutoWizard = false", 2, 2);
  button(DGModebut, "DGModebut", "DGMode = false", 2, 3);
  button(Unitsbtn, "Unitsbtn", "Units = m/s", 2, 4);
  button(RestrictBtn, "RestrictBtn", "Were restricted", 2, 5);

  // The event chain and the report choices on the right, under the control.
  auto check = [](QCheckBox*& c, const char* name, const char* caption, QWidget* parent, int x, int y) {
    c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    // The place counts from the parent, so the boxes in GroupBox1 have small coordinates of their
    // own.
    c->move(x, y);
    c->adjustSize();
  };
  GroupBox1 = new QGroupBox("on message", this);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setGeometry(544, 44, 243, 44);
  check(SitChk, "SitChk", "Site", GroupBox1, 10, 18);
  check(WizChk, "WizChk", "Wizard", GroupBox1, 80, 18);
  check(RepChk, "RepChk", "Report", GroupBox1, 160, 18);
  label(Label8, "Label8", "Enable reports", nullptr, 544, 96);
  check(StdChk, "StdChk", "Std", this, 544, 114);
  check(HybChk, "HybChk", "Hyb", this, 600, 114);
  check(DirChk, "DirChk", "Dir", this, 656, 114);
  check(BSDGChk, "BSDGChk", "BSDG", this, 712, 114);
  check(QAChk, "QAChk", "QA", this, 544, 136);
  check(ENchk, "ENchk", "EN", this, 600, 136);
  check(ENDGchk, "ENDGchk", "ENDG", this, 656, 136);
  // Label8 has no buddy, so its text is given to each of these boxes as a description.
  for (QCheckBox* c : {StdChk, HybChk, DirChk, BSDGChk, QAChk, ENchk, ENDGchk})
    c->setAccessibleDescription("Enable reports");
  check(MessChk, "MessChk", "Show messages dispatched by Arx", this, 544, 166);

  Tolerancelbl = new QLabel(this);
  Tolerancelbl->setObjectName("Tolerancelbl");
  Tolerancelbl->setGeometry(8, 234, 520, 16);
  Label9 = new QLabel(this);
  Label9->setObjectName("Label9");
  Label9->setGeometry(8, 252, 779, 16);

  Memo1 = new QPlainTextEdit("Memo1", this);
  Memo1->setObjectName("Memo1");
  Memo1->setAccessibleName("Values");
  QFont courier("Courier New");
  courier.setStyleHint(QFont::TypeWriter);
  courier.setPixelSize(11);
  Memo1->setFont(courier);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Without this, Tab would be taken by the memo as text and the focus could not leave it by that
  // key.
  Memo1->setTabChangesFocus(true);

  // Tab goes down the inputs, through the columns, then the right side.
  const std::vector<QWidget*> order = {
      NGREd,   HEd,        aEd,      AltEd,      SpRange,    TickSpn,   MapofBox,  VORodu,      SelectUK,
      SelDlg,  BrowseUK,   WizBut,   Edit,       DefaultBtn, PanelBtn,  Open,      Save,        SetOptions,
      CalcBut, QRBut,      RTFRepBut, RTFfilebut, ReportBtn, ErrorMode, AutoSiteBut, AutoWizBut, DGModebut,
      Unitsbtn, RestrictBtn, arx_->Widget(), SitChk, WizChk,   RepChk,    StdChk,    HybChk,      DirChk,
      BSDGChk, QAChk,      ENchk,    ENDGchk,    MessChk,    Memo1};
  // The pairs go from first to last, since each call places the second widget after the first. The
  // control's widget may be null; both pairs that hold it are then left out.
  for (std::size_t i = 1; i < order.size(); ++i)
    if (order[i - 1] && order[i]) setTabOrder(order[i - 1], order[i]);
}

void TForm1::Connect() {
  // Handlers are held as member pointers, so one loop can wrap them all in Run. The lambda copies
  // its pointer, as this array is gone when Connect returns.
  const std::pair<platform::SSCommand*, void (TForm1::*)()> clicks[] = {
      {Open, &TForm1::OpenClick},           {Save, &TForm1::SaveClick},
      {Edit, &TForm1::EditClick},           {BrowseUK, &TForm1::BrowseUKClick},
      {VORodu, &TForm1::VORoduClick},       {SelectUK, &TForm1::SelectUKClick},
      {SelDlg, &TForm1::SelDlgClick},       {WizBut, &TForm1::WizButClick},
      {SetOptions, &TForm1::SetOptionsClick}, {CalcBut, &TForm1::CalcButClick},
      {DefaultBtn, &TForm1::DefaultBtnClick}, {ErrorMode, &TForm1::ErrorModeClick},
      {AutoSiteBut, &TForm1::AutoSiteButClick}, {AutoWizBut, &TForm1::AutoWizButClick},
      {DGModebut, &TForm1::DGModebutClick}, {Unitsbtn, &TForm1::UnitsbtnClick},
      {QRBut, &TForm1::QRButClick},         {PanelBtn, &TForm1::PanelBtnClick},
      {RTFRepBut, &TForm1::RTFRepButClick}, {RTFfilebut, &TForm1::RTFfilebutClick},
      {ReportBtn, &TForm1::ShowValues},     {RestrictBtn, &TForm1::RestrictBtnClick},
  };
  for (const auto& [b, handler] : clicks)
    connect(b, &platform::SSCommand::Click, this, [this, handler = handler] { Run([&] { (this->*handler)(); }); });

  // After each put the spin edit shows what the control holds: a value the
  // control clamps or refuses is not left shown as typed.
  using Held = double (*)(Arx31X&);
  const std::tuple<QSpinBox*, void (TForm1::*)(), Held> changes[] = {
      {HEd, &TForm1::HEdChange, [](Arx31X& a) { return double(a.get_H()); }},
      {aEd, &TForm1::aEdChange, [](Arx31X& a) { return double(a.get_A()); }},
      {AltEd, &TForm1::AltEdChange, [](Arx31X& a) { return double(a.get_SiteAltitude()); }},
      {SpRange, &TForm1::SpRangeChange, [](Arx31X& a) { return double(a.get_SiteRange()); }},
      {TickSpn, &TForm1::TickSpnChange, [](Arx31X& a) { return double(a.get_Tick()); }},
  };
  for (const auto& [s, handler, held] : changes)
    connect(s, &QSpinBox::valueChanged, this, [this, s = s, handler = handler, held = held] {
      // Two separate runs: when the put throws, its message is shown first and the box is still
      // set back to the control's value afterwards. In one run the exception would skip the second
      // step.
      Run([&] { (this->*handler)(); });
      Run([&] { ShowInSpin(s, held(*arx_)); });
    });
  // A choice of the user; the window's own selection is no change.
  connect(MapofBox, &QComboBox::activated, this, [this] { Run([this] { MapofBoxChange(); }); });

  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  help->setContext(Qt::WindowShortcut);
  connect(help, &QShortcut::activated, this, [this] { FormHelp(); });
}

bool TForm1::event(QEvent* event) {
  // The answer of FormHelp goes back to Qt as the result of the event, so the base class does not
  // see this one.
  if (event->type() == QEvent::WhatsThis) return FormHelp();
  return QWidget::event(event);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Shown by the program, not restored by the desktop.
  if (!event->spontaneous()) Run([this] { FormShow(); });
}

void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The event comes when the window loses the focus as well as when it gains it; the test keeps
  // only the second case.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Run([this] { FormActivate(); });
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The memo keeps its height and follows the lower edge and the width. Its pointer is used
  // unchecked, so BuildControls must have run before the first resize event arrives.
  Memo1->setGeometry(0, height() - kMemoHeight, width(), kMemoHeight);
}

// ---------------------------------------------------------------- window events

void TForm1::FormCreate() {
  Arx31X& a = *arx_;
  // The events are hooked before the puts below, so an event that a put raises already finds its
  // handler. Each handler has a Run of its own, which keeps an exception from travelling back into
  // the control.
  a.On(windengine::kOnHchanged, [this] { Run([this] { Arx1Hchanged(); }); });
  a.On(windengine::kOnAchanged, [this] { Run([this] { Arx1Achanged(); }); });
  a.On(windengine::kOnIDChanged, [this] { Run([this] { Arx1SiteChange(); }); });
  a.On(windengine::kOnBrowsed, [this] { Run([this] { Arx1Browsed(); }); });
  a.On(windengine::kOnSelected, [this] { Run([this] { Arx1Selected(); }); });
  a.On(windengine::kOnSiteLoaded, [this] { Run([this] { Arx1SiteLoaded(); }); });
  a.On(windengine::kOnSiteSaved, [this] { Run([this] { Arx1SiteSaved(); }); });
  a.On(windengine::kOnEdited, [this] { Run([this] { Arx1Edited(); }); });
  a.On(windengine::kOnCalculated, [this] { Run([this] { Arx1Calculated(); }); });
  a.On(windengine::kOnOptionsSet, [this] { Run([this] { Arx1OptionsSet(); }); });
  a.On(windengine::kOnSiteBuilt, [this] { Run([this] { Arx1SiteBuilt(); }); });
  a.On(windengine::kOnWizardRun, [this] { Run([this] { Arx1WizardRun(); }); });
  a.On(windengine::kOnIDUnknown, [this] { Run([this] { Arx1IDUnknown(); }); });
  a.On(windengine::kOnClick, [this] { Run([this] { Arx31X1Click(); }); });
  a.put_Tick(1000);
  a.put_SiteID(NGREd->text().toStdString());
  // Off at first, so that FormShow's call of Arx31X1Click turns the log on and opens its window.
  CallsOn = false;
}

void TForm1::FormShow() {
  Arx31X& a = *arx_;
  // The window keeps its own copy of the mode, and ErrorModeClick steps from that copy, so it must
  // be read from the control before the first click.
  errmode = std::uint8_t(a.get_Errormode());
  ErrorMode->SetCaption("ErrorMode=" + QString::number(errmode));
  MapofBox->setCurrentIndex(0);
  a.setErrorCaption("Test of Arx Component - ERRORS");
  UpdateButtons();
  ShowInSpin(aEd, a.get_A());
  ShowInSpin(HEd, a.get_H());
  // The other way round from the two lines above: range and tick go from the boxes to the control.
  // The tick of 1000 put by FormCreate is thus replaced by the 500 of its box.
  SpRangeChange();
  TickSpnChange();
  // The test keeps a second showing of the window from switching a running log off.
  if (!CallsOn) Arx31X1Click();
}

void TForm1::FormActivate() {
  Arx31X& a = *arx_;
  Tolerancelbl->setText(Q("Tolerances: " + Fixed(a.getSaMin(), 3) + " to " + Fixed(a.getSaMax(), 3)));
  Label9->setText(Q(a.Version() + " : " + a.datapath()));
}

bool TForm1::FormHelp() { return true; }

// ---------------------------------------------------------------- helpers

void TForm1::LogCall(const std::string& text) {
  // Writes only text and calls nothing itself, so the caller must still make the call it names.
  // Without a log window, or with the log off, the text is dropped.
  if (CallsOn && Form2) Form2->Memo1->appendPlainText(Q(text));
}

void TForm1::UpdateButtons() {
  LogCall(".... update labels and buttons ....");
  Arx31X& a = *arx_;
  // The captions come from the control and not from a copy here, so changes made by its own
  // dialogs or by a loaded site are shown as well.
  AutoWizBut->SetCaption(On(a.get_AutoWizard()) ? "AutoWizard = true" : "AutoWizard = false");
  DGModebut->SetCaption(On(a.get_DGmode()) ? "DGMode = true" : "DGMode = false");
  for (platform::SSCommand* b : findChildren<platform::SSCommand*>()) b->setEnabled(true);
}

void TForm1::ShowInSpin(QSpinBox* box, double value) {
  // Halves go to the even number: 2.5 shows as 2 and 3.5 as 4. A value that is not finite shows as
  // 0, and the clamp comes before the cast because converting a double outside the range of int is
  // undefined.
  double whole = std::isfinite(value) ? platform::RoundHalfEven(value) : 0;
  whole = std::clamp(whole, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
  // Without the blocker, showing a value would fire valueChanged and put the rounded number back
  // into the control, so reading 10.4 would change it to 10.
  const QSignalBlocker quiet(box);
  box->setValue(int(whole));
}

void TForm1::SetAltEdColour(bool needsChecking) {
  // Black on a light red reads even in the small font; saturated red, or
  // the theme's own text colour, need not.
  const QPalette normal = QApplication::palette(AltEd);
  QPalette p = AltEd->palette();
  // First the application's own colours are put back, then the marking goes over them if it is
  // wanted. A call with false therefore undoes an earlier call with true. BrowseUKClick and
  // SelectUKClick set the mark; a result of 1 from Edit, GBSite or Wizard clears it.
  for (const auto role : {QPalette::Base, QPalette::Text, QPalette::HighlightedText, QPalette::Highlight}) {
    for (const auto group : {QPalette::Active, QPalette::Inactive}) p.setColor(group, role, normal.color(group, role));
  }
  if (needsChecking) {
    p.setColor(QPalette::Base, CheckAltitudeColour());
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Highlight, Qt::black);
    p.setColor(QPalette::HighlightedText, Qt::white);
  }
  AltEd->setPalette(p);
}

int TForm1::ReportMethods() const {
  // One bit for each box: Std, Dir and EN together give 1 + 4 + 32 = 37, all seven give 127 and
  // none gives 0.
  const std::pair<QCheckBox*, int> bits[] = {{StdChk, 1}, {HybChk, 2}, {DirChk, 4}, {BSDGChk, 8},
                                             {QAChk, 16}, {ENchk, 32}, {ENDGchk, 64}};
  int methods = 0;
  for (const auto& [box, bit] : bits)
    if (box->isChecked()) methods += bit;
  return methods;
}

void TForm1::Announce(const char* message) {
  if (MessChk->isChecked()) platform::MsgBox(message);
}

// ---------------------------------------------------------------- the value dump

void TForm1::ShowValues() {
  Memo1->clear();
  LogCall(".... write ARX31X1 property/function values to memo ....");
  Arx31X& a = *arx_;
  auto line = [this](const std::string& text) { Memo1->appendPlainText(Q(text)); };
  line(a.get_SiteID());
  line(a.get_Title());

  std::string options = "Options :";
  options += On(a.get_UKSd()) ? " UK Direction factors" : " Unity Direction factors";
  options += On(a.get_Obstructions()) ? ", Obstructions set" : ", No obstructions";
  switch (a.get_TopogMode()) {
    case 0: {
      // The range the site was computed with, not the one set for the next build.
      const auto range = a.get_TopographyRange();
      options += range >= 0 ? ", Internal topography  (Range = " + std::to_string(range) + " m)"
                            : std::string(", Internal topography  (Range not known)");
      break;
    }
    case 1: options += ", Topography in " + FileNamePart(a.get_ShFile()); break;
    case 2: options += ", No topography"; break;
    default: break;
  }
  // Asked for only in the seasons that name a starting month.
  const auto month = [&a] { return MonthName(a.get_StartMonth()); };
  switch (a.get_Season()) {
    case 0: options += ", Whole year."; break;
    case 1: options += ", Winter."; break;
    case 2: options += ", Summer."; break;
    case 3: options += ", 4 months starting " + month() + "."; break;
    case 4: options += ", 2 months starting " + month() + "."; break;
    case 5: options += ", 1 month starting " + month() + "."; break;
    default: break;
  }
  line(options);
  line("Basic wind speeds: BS.Vb = " + Fixed(a.get_BSBaseV(), 1) + "m/s,  EN.Vb = " + Fixed(a.get_ENBaseV(), 1) +
       "m/s");
  line(a.BSStdSite());
  line("Height above ground = " + Fixed(a.HH(), 1) + "m, Diagonal dimension = " + Fixed(a.aa(), 1) + "m");

  // Read once, so that the worst case lines above the header and the table below it follow the
  // same units. Any value but 0 gives the pressures.
  const bool speeds = a.get_Units() == 0;
  if (speeds) {
    line("Worst case BS Standard Ve = " + Fixed(a.BSStdVal(), 1) + "m/s");
    line("Worst case BS Standard Ca = " + Fixed(a.BSStdCa(), 3));
    line("BS Size effect factor = " + Fixed(a.BSStdCa(), 3));
  } else {
    line("Worst case Standard qs = " + Fixed(a.BSStdVal(), 1) + "Pa");
  }
  line(kDirectionHeader);
  for (const Labelled& l : speeds ? SpeedLines() : PressureLines())
    line(l.member ? SectorLine(a, l.label, l.member) : ZoneLine(a));
}

void TForm1::RestrictBtnClick() {
  Arx31X& a = *arx_;
  auto dump = [&] {
    // Adds to the memo without clearing it, so the lines before and after the change can be
    // compared one above the other.
    for (const Labelled& l : SiteDataLines()) Memo1->appendPlainText(Q(SectorLine(a, l.label, l.member)));
  };
  dump();
  LogCall("Arx31X1.setBaseAlt(0,10.1);");
  // Each put changes one sector of one property, so a single column differs in that line of the
  // second dump: Base Alt under 0 degrees, Obs Ht under 30. To Sea is put for two sectors, 7 and
  // 8. The new values stay in the control.
  a.setBaseAlt(0, 10.1f);
  LogCall("Arx31X1.setObsHt(1,20.1);");
  a.setObsHt(1, 20.1f);
  LogCall("Arx31X1.setObsSep(2,30.1);");
  a.setObsSep(2, 30.1f);
  LogCall("Arx31X1.setCrestHt(3,40.1);");
  a.setCrestHt(3, 40.1f);
  LogCall("Arx31X1.setCrestX(4,50.1);");
  a.setCrestX(4, 50.1f);
  LogCall("Arx31X1.setUpwLen(5,60.1);");
  a.setUpwLen(5, 60.1f);
  LogCall("Arx31X1.setDnwLen(6,70.1);");
  a.setDnwLen(6, 70.1f);
  LogCall("Arx31X1.setToSea(7,77.7);");
  a.setToSea(7, 77.7f);
  LogCall("Arx31X1.setToSea(8,100);");
  a.setToSea(8, 100.0f);
  LogCall("Arx31X1.setInTown(8,8.8);");
  a.setInTown(8, 8.8f);
  Memo1->appendPlainText("After change");
  dump();
}

// ---------------------------------------------------------------- buttons

void TForm1::OpenClick() {
  Arx31X& a = *arx_;
  platform::FileDialogRequest request;
  request.filter = "Aerix site files (Kwo)|*.Kwo";
  request.defaultExt = "Kwo";
  bool ok = false;
  if (const auto file = platform::Ui().OpenFileDialog(request)) {
    LogCall("ok:=Arx31X1.loadsite(opendialog1.filename);");
    ok = On(a.LoadSite(*file));
    // The boxes are filled from the control whether or not the load succeeded, so they show what
    // it now holds. ShowInSpin keeps this from being put back as if it were the user's change.
    UpdateButtons();
    LogCall("NGREd.text:=Arx31X1.SiteID;");
    NGREd->setText(Q(a.get_SiteID()));
    LogCall("alted.value:=round(Arx31X1.sitealtitude);");
    ShowInSpin(AltEd, a.get_SiteAltitude());
    LogCall("aed.value:=round(Arx31X1.a);");
    ShowInSpin(aEd, a.get_A());
    LogCall("hed.value:=round(Arx31X1.h);");
    ShowInSpin(HEd, a.get_H());
  }
  if (!ok) platform::MsgBox("Open failed");
}

void TForm1::SaveClick() {
  Arx31X& a = *arx_;
  bool cancelled = false, ok = false;
  // Caught here and not left to Run, so that the control shows the error itself and the closing
  // message still appears. A cancelled dialog is kept apart from a failure and passes in silence.
  try {
    LogCall("savedialog1.filename:=Arx31X1.siteid+'.Kwo';");
    platform::FileDialogRequest request;
    request.filter = "Aerix Site files (Kwo)|*.Kwo";
    request.defaultExt = "Kwo";
    request.fileName = a.get_SiteID() + ".Kwo";
    if (const auto file = platform::Ui().SaveFileDialog(request)) {
      LogCall("ok:=Arx31X1.Savesite(s);");
      ok = On(a.SaveSite(*file));
    } else {
      cancelled = true;
    }
  } catch (const std::exception&) {
    LogCall("Arx31X1.showerror('Save : Exception');");
    a.showerror("Save : Exception");
    ok = false;
  }
  if (!cancelled && !ok) platform::MsgBox("Save failed");
}

void TForm1::EditClick() {
  Arx31X& a = *arx_;
  LogCall("ret:=Arx31X1.Edit;");
  // 1 brings the altitude back and takes the mark off its box, 2 is passed over in silence, and
  // any other result is shown as an error.
  const int ret = a.Edit();
  if (ret == 1) {
    LogCall("alted.value:=round(Arx31X1.sitealtitude);");
    ShowInSpin(AltEd, a.get_SiteAltitude());
    SetAltEdColour(false);
  } else if (ret != 2) {
    a.showerror("Edit : Returned " + std::to_string(ret));
  }
}

void TForm1::BrowseUKClick() {
  Arx31X& a = *arx_;
  LogCall("Arx31X1.BrowseMap:=(mapofbox.itemindex);");
  // Put before each browse, because the selection made in FormShow sends no signal and may never
  // have reached the control.
  a.put_BrowseMap(MapofBox->currentIndex());
  if (On(a.Browse())) {
    LogCall("NGRed.text:=Arx31X1.SiteID;");
    NGREd->setText(Q(a.get_SiteID()));
    SetAltEdColour(true);
  }
}

void TForm1::VORoduClick() {
  Arx31X& a = *arx_;
  LogCall("Arx31X1.SiteID:=NGREd.text;");
  // A typed site ID reaches the control only when a button sends it, so it must be put before the
  // site is built.
  a.put_SiteID(NGREd->text().toStdString());
  LogCall("case Arx31X1.GBSite of");
  switch (a.GBSite()) {
    case 1:
      LogCall("alted.value:=round(Arx31X1.sitealtitude);");
      ShowInSpin(AltEd, a.get_SiteAltitude());
      SetAltEdColour(false);
      break;
    case 2: break;
    default: platform::MsgBox("VORodu BAD"); break;
  }
  UpdateButtons();
  LogCall("if sprange.value<>Arx31X1.siterange then");
  // The control may hold another range after the call than the box shows. The user is told, and
  // the box takes the control's value without a new put.
  if (SpRange->value() != a.get_SiteRange()) {
    platform::MsgBox("Site range updated");
    LogCall("sprange.value:=Arx31X1.siterange;");
    ShowInSpin(SpRange, a.get_SiteRange());
  }
}

void TForm1::SelectUKClick() {
  LogCall("Arx31X1.select(NGREd.text);");
  arx_->Select(NGREd->text().toStdString());
  // The altitude box is not refreshed here, so it is marked to show that its number needs checking
  // for the selected site.
  SetAltEdColour(true);
}

void TForm1::SelDlgClick() {
  LogCall("if Arx31X1.SelectDlg then NGREd.text:=Arx31X1.SiteID;");
  if (On(arx_->SelectDlg())) NGREd->setText(Q(arx_->get_SiteID()));
}

void TForm1::WizButClick() {
  Arx31X& a = *arx_;
  LogCall("ret:=Arx31X1.Wizard");
  const int ret = a.Wizard();
  if (ret == 1) {
    ShowInSpin(AltEd, a.get_SiteAltitude());
    SetAltEdColour(false);
  } else if (ret != 2) {
    a.showerror("Site Wizard : Returned " + std::to_string(ret));
  }
  // Outside the branches, so the altitude is shown after each result; only a result of 1 removes
  // the mark.
  ShowInSpin(AltEd, a.get_SiteAltitude());
  if (SpRange->value() != a.get_SiteRange()) {
    platform::MsgBox("Site range updated");
    ShowInSpin(SpRange, a.get_SiteRange());
  }
}

void TForm1::SetOptionsClick() {
  LogCall("Arx31X1.SetOptions;");
  arx_->setOptions();
}

void TForm1::CalcButClick() {
  LogCall("if not Arx31X1.calculate then showmessage('Calculate BAD');");
  // The values are not written here: the handler hooked to the control's calculation event,
  // Arx1Calculated, fills the memo.
  if (!On(arx_->Calculate())) platform::MsgBox("Calculate BAD");
}

void TForm1::DefaultBtnClick() {
  LogCall("if not Arx31X1.setdefaultsite then showmessage('Default site error');");
  if (!On(arx_->setDefaultSite())) platform::MsgBox("Default site error");
}

void TForm1::ErrorModeClick() {
  // Goes round 0, 1, 2 and back to 0. With the stored mode of 2 the first click gives 0.
  switch (errmode) {
    case 0: errmode = 1; break;
    case 1: errmode = 2; break;
    case 2: errmode = 0; break;
    default: ++errmode; break;
  }
  LogCall("Arx31X1.ErrorMode:=(errmode);");
  arx_->put_Errormode(errmode);
  ErrorMode->SetCaption("ErrorMode=" + QString::number(errmode));
}

void TForm1::AutoSiteButClick() {
  Arx31X& a = *arx_;
  LogCall("Arx31X1.AutoSite:=not Arx31X1.AutoSite;");
  a.put_AutoSite(VB(!On(a.get_AutoSite())));
  // The caption asks the control again after the put, so it shows the state that was really taken.
  // The other two mode buttons do the same.
  AutoSiteBut->SetCaption(On(a.get_AutoSite()) ? "AutoSite = true" : "AutoSite = false");
}

void TForm1::AutoWizButClick() {
  Arx31X& a = *arx_;
  LogCall("Arx31X1.AutoWizard:=not Arx31X1.AutoWizard;");
  a.put_AutoWizard(VB(!On(a.get_AutoWizard())));
  AutoWizBut->SetCaption(On(a.get_AutoWizard()) ? "AutoWizard = true" : "AutoWizard = false");
}

void TForm1::DGModebutClick() {
  Arx31X& a = *arx_;
  LogCall("Arx31X1.DGMode:=not Arx31X1.DGMode;");
  a.put_DGmode(VB(!On(a.get_DGmode())));
  DGModebut->SetCaption(On(a.get_DGmode()) ? "DGMode = true" : "DGMode = false");
}

void TForm1::UnitsbtnClick() {
  Arx31X& a = *arx_;
  // Only the control and the caption change here; the memo keeps its old figures until ShowValues
  // runs again.
  switch (a.get_Units()) {
    case 0:
      a.put_Units(1);
      Unitsbtn->SetCaption("Units = Pa");
      break;
    case 1:
      a.put_Units(0);
      Unitsbtn->SetCaption("Units = m/s");
      break;
    default: break;
  }
}

void TForm1::QRButClick() {
  LogCall("if Arx31X1.calculate then Arx31X1.QuickReport;");
  // The report is made only after a successful calculation; otherwise the click ends without a
  // message of its own.
  if (On(arx_->Calculate())) arx_->QuickReport();
}

void TForm1::PanelBtnClick() {
  Arx31X& a = *arx_;
  LogCall("Arx31X1.showpanel;");
  a.showpanel();
  // The panel works on the control itself, so captions and boxes are read anew after it.
  UpdateButtons();
  NGREd->setText(Q(a.get_SiteID()));
  ShowInSpin(AltEd, a.get_SiteAltitude());
  ShowInSpin(aEd, a.get_A());
  ShowInSpin(HEd, a.get_H());
}

void TForm1::RTFRepButClick() {
  // The choice of reports must be put first, since RTFReport takes no argument that would carry
  // it.
  arx_->put_RTFMethods(ReportMethods());
  arx_->RTFReport();
}

void TForm1::RTFfilebutClick() {
  arx_->put_RTFMethods(ReportMethods());
  // The control writes the file in the current folder and says nothing of a
  // failure to its caller: the file itself tells.
  const std::string path = std::filesystem::absolute("Test.RTF").lexically_normal().string();
  const auto before = FileStamp(path);
  LogCall("Arx31X1.RTFFile('Test');");
  arx_->RTFFile("Test");
  const auto after = FileStamp(path);
  // A new file has no stamp before and one after, and a rewritten one has a different stamp; both
  // count as written. An old file left untouched has equal stamps and gives the second message.
  if (after && after != before) platform::MsgBox("RTF Report written to " + path);
  else platform::MsgBox("RTF Report not written to " + path, platform::OKOnly | platform::Exclamation);
}

void TForm1::Arx31X1Click() {
  // Reached by a click on the control and from FormShow. The caption is changed even when there is
  // no log window to show or hide.
  CallsOn = !CallsOn;
  arx_->put_Caption(CallsOn ? "Arx31X1 calls ON" : "Arx31X1 calls OFF");
  if (!Form2) return;
  if (!CallsOn) return Form2->hide();
  // The first time, beside the main window; then where the user left it.
  const bool place = !logPlaced_;
  logPlaced_ = true;
  auto placeLog = [this] {
    if (QScreen* screen = QGuiApplication::primaryScreen())
      Form2->move(LogWindowPlace(frameGeometry(), Form2->frameGeometry().size(), screen->availableGeometry()));
  };
  if (place) placeLog();
  Form2->show();
  Form2->raise();
  // Shown while the main window itself is being shown: placed again as each
  // window comes on the screen and its frame is known, and raised above it.
  auto again = [this, place, placeLog] {
    // Runs later, when the log window may have been hidden again or be gone, so both are tested
    // anew.
    if (!Form2 || !Form2->isVisible()) return;
    if (place) placeLog();
    Form2->raise();
  };
  platform::WhenFirstOnScreen(this, again);
  platform::WhenFirstOnScreen(Form2, again);
}

QPoint LogWindowPlace(const QRect& mainFrame, const QSize& logFrame, const QRect& screen) {
  // The inner max keeps the upper bound from falling below the lower one when the log is taller
  // than the screen, as std::clamp requires. On a screen of 1040 pixels from 0, a log 900 high
  // beside a window at 207 moves up to 140.
  const int y = std::clamp(mainFrame.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - logFrame.height()));
  // QRect's right() is the last pixel inside, hence the + 1. With a screen 1920 wide and a window
  // from 562 to 1361, a log 500 wide fits at 1362. One 700 wide fits on neither side and goes to
  // 1920 - 700 = 1220.
  if (mainFrame.right() + 1 + logFrame.width() <= screen.right() + 1) return {mainFrame.right() + 1, y};
  if (mainFrame.left() - logFrame.width() >= screen.left()) return {mainFrame.left() - logFrame.width(), y};
  // No room beside it: against the screen's right edge, over the main window.
  return {std::max(screen.left(), screen.right() + 1 - logFrame.width()), y};
}

// ---------------------------------------------------------------- spin edits

void TForm1::HEdChange() {
  LogCall("Arx31X1.H:=Hed.value;");
  try {
    arx_->put_H(float(HEd->value()));
  } catch (const std::exception&) {
    // A refused height is replaced by 10 without a message, and the second step in Connect then
    // shows that value in the box. aEdChange does the same with 5.
    arx_->put_H(10.0f);
  }
}

void TForm1::aEdChange() {
  LogCall("Arx31X1.a:=aed.value;");
  try {
    arx_->put_A(float(aEd->value()));
  } catch (const std::exception&) {
    arx_->put_A(5.0f);
  }
}

void TForm1::AltEdChange() {
  LogCall("Arx31X1.sitealtitude:=alted.value;");
  try {
    arx_->put_SiteAltitude(float(AltEd->value()));
  } catch (const std::exception& e) {
    // The box still shows the refused number at this point, so the message can quote it; Connect
    // sets it back afterwards. As the exception ends here, Run shows no second message.
    platform::MsgBox(ControlRefusal(*AltEd, e.what()), platform::OKOnly | platform::Exclamation,
                     windowTitle().toStdString());
  }
}

void TForm1::SpRangeChange() {
  LogCall("Arx31X1.siterange:=sprange.value;");
  // No catch of its own: a refusal goes to Run, which shows the control's text as it is.
  arx_->put_SiteRange(SpRange->value());
}

void TForm1::TickSpnChange() { arx_->put_Tick(TickSpn->value()); }

void TForm1::MapofBoxChange() {
  LogCall("Arx31X1.BrowseMap:=(mapofbox.itemindex);");
  arx_->put_BrowseMap(MapofBox->currentIndex());
}

// ---------------------------------------------------------------- control events

void TForm1::Arx1Hchanged() {
  Announce("Height above ground changed");
  LogCall("Arx31X1.calculate;");
  // Calculates without asking any check box, unlike the handlers of the site, options and wizard
  // events.
  arx_->Calculate();
}

void TForm1::Arx1Achanged() {
  Announce("Diagonal dimension changed");
  LogCall("Arx31X1.calculate;");
  arx_->Calculate();
}

void TForm1::Arx1SiteChange() { Announce("The site ID has changed"); }

void TForm1::Arx1Browsed() {
  Announce("Browsed");
  // The log line holds the condition itself, so it is written whether or not the box is ticked.
  LogCall("if sitchk.checked then Arx31X1.GBSite;");
  if (SitChk->isChecked()) arx_->GBSite();
}

void TForm1::Arx1Selected() {
  Announce("Selected");
  LogCall("if sitchk.checked then Arx31X1.GBSite;");
  if (SitChk->isChecked()) arx_->GBSite();
}

void TForm1::Arx1SiteLoaded() { Announce("Site loaded"); }

void TForm1::Arx1SiteSaved() { Announce("Site saved"); }

void TForm1::Arx1Edited() { Announce("Edited"); }

void TForm1::Arx1Calculated() {
  Announce("Calculated");
  // Each finished calculation refills the memo here, whichever button, box or event started it.
  ShowValues();
}

void TForm1::Arx1OptionsSet() {
  Announce("Options Set");
  LogCall("if repchk.checked then Arx31X1.calculate;");
  if (RepChk->isChecked()) arx_->Calculate();
}

void TForm1::Arx1SiteBuilt() {
  Announce("Site built");
  LogCall("if wizchk.checked then Arx31X1.Wizard;");
  // With Site, Wizard and Report all ticked, one browse can run on through GBSite, Wizard and
  // Calculate to the memo, each step started by the event of the one before it.
  if (WizChk->isChecked()) arx_->Wizard();
}

void TForm1::Arx1WizardRun() {
  Announce("Wizard run");
  LogCall("if repchk.checked then Arx31X1.calculate;");
  if (RepChk->isChecked()) arx_->Calculate();
}

void TForm1::Arx1IDUnknown() { Announce("Unknown Site ID"); }

}  // namespace probe31x
