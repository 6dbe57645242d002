/*
 * Builds the reporting options dialog and keeps it in step with the engine's calculation options.
 * A user's click goes straight into Engine().EngineOptions, so no separate apply step exists;
 * LoadOptions carries values the other way, on show and on each activation. The flag loading_
 * marks that second direction, so that filling the controls does not write back. A copy of the
 * options taken in the constructor is what reject restores, and the result code, 1 or 2, tells
 * ShowReportingOptions which way the window closed.
 */
#include "windengine/ui/TOption2F.h"

#include <QEvent>
#include <algorithm>
#include <QGridLayout>
#include <QVBoxLayout>

#include "platform/ui_services.h"
#include "windengine/engine.h"
#include "windengine/help.h"
#include "windengine/helpkey.h"

namespace windengine {

namespace {
const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
}

// Each button's id is its position in items, and those ids are what the click handlers store and
// LoadOptions looks up. Reordering the captions therefore changes the meaning of stored options.
// The box owns both the group and the buttons.
QGroupBox* TOption2F::Group(const QString& caption, QButtonGroup*& group, const QStringList& items,
                            const QString& name) {
  auto* box = new QGroupBox(caption, this);
  box->setObjectName(name);
  group = new QButtonGroup(box);
  auto* column = new QVBoxLayout(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], box);
    group->addButton(button, i);
    column->addWidget(button);
  }
  return box;
}

TOption2F::TOption2F(QWidget* parent) : QDialog(parent) {
  setObjectName("Option2F");
  setWindowTitle("Aerix   Reporting options");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  AttachHelpTopic(this, kHelpOptions);
  QFont font("Arial");
  // Integer arithmetic: 44 / 3 gives 14 pixels.
  font.setPixelSize(11 * 4 / 3);
  setFont(font);

  QGroupBox* topography =
      Group("Topography", Topography, {"Internal data", "External file", "Site altitude only"}, "Topography");
  QGroupBox* direction = Group("Direction factors", DirectionFactors, {"UK Sd factors", "Sd factors = 1"}, "Direction");
  auto* shelter = new QGroupBox("Shelter", this);
  Obstructions = new QCheckBox("Obstructions", shelter);
  Obstructions->setObjectName("Obstructions");
  (new QVBoxLayout(shelter))->addWidget(Obstructions);
  QGroupBox* units = Group("Units", Units, {"Wind speed", "Dynamic pressure"}, "Units");
  QGroupBox* season =
      Group("Season length", SeasonLength, {"All year", "Winter", "Summer", "4 months", "2 months", "1 month"}, "Season");
  auto* start = new QGroupBox("Season start month", this);
  StartMonth = new QComboBox(start);
  StartMonth->setObjectName("StartMonth");
  StartMonth->setAccessibleName("Season start month");
  for (const char* m : kMonths) StartMonth->addItem(m);
  (new QVBoxLayout(start))->addWidget(StartMonth);
  Button1 = new platform::SSCommand("Done", this);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);

  auto* grid = new QGridLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(topography);
  left->addWidget(direction);
  left->addWidget(shelter);
  left->addWidget(units);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(season);
  right->addWidget(start);
  right->addStretch();
  right->addWidget(Button1, 0, Qt::AlignRight);
  grid->addLayout(left, 0, 0);
  grid->addLayout(right, 0, 1);
  setMinimumSize(248, 261);

  // Taken once, before any control can write, and not refreshed by later activations, so closing
  // undoes the whole visit.
  found_ = Engine().EngineOptions;
  TCalcOptions& o = Engine().EngineOptions;
  // idClicked comes from clicks, not from setChecked. That is why the fallback to button 0 has to
  // store TopogMode itself. With mode 2 in force and no file named, clicking id 1 ends at mode 0,
  // not back at 2.
  connect(Topography, &QButtonGroup::idClicked, this, [this, &o](int id) {
    if (loading_) return;
    if (id == 1 && Engine().CurrentSite.ShFile.str().empty()) {
      platform::MsgBox("External topography file not specified.\nSpecify on Topography page of Editor.",
                       platform::OKOnly | platform::Exclamation, windowTitle().toStdString());
      Topography->button(0)->setChecked(true);
      o.TopogMode = 0;
      return;
    }
    o.TopogMode = std::uint8_t(id);
  });
  connect(DirectionFactors, &QButtonGroup::idClicked, this, [this, &o](int id) {
    if (!loading_) o.UKSd = id == 0;
  });
  connect(Obstructions, &QCheckBox::toggled, this, [this, &o](bool on) {
    if (!loading_) o.Obstructions = on;
  });
  connect(Units, &QButtonGroup::idClicked, this, [this, &o](int id) {
    if (!loading_) o.Units = std::uint8_t(id == 1 ? 1 : 0);
  });
  // Ids 3, 4 and 5 are the seasons of 4, 2 and 1 months; the start month can be chosen only for
  // these. Choosing another season disables the box but leaves the stored month as it was.
  connect(SeasonLength, &QButtonGroup::idClicked, this, [this, &o](int id) {
    if (loading_) return;
    o.Season = std::uint8_t(id);
    StartMonth->setEnabled(id >= 3);
  });
  connect(StartMonth, &QComboBox::activated, this, [this, &o](int index) {
    if (!loading_) o.StartMonth = index;
  });
  connect(Button1, &platform::SSCommand::Click, this, [this] { done(1); });
}

// Values beyond the last choice are shown as the nearest one without being corrected in the
// engine: a StartMonth of 12 shows December, index 11, and stays 12.
void TOption2F::LoadOptions() {
  loading_ = true;
  const TCalcOptions& o = Engine().EngineOptions;
  if (auto* b = Topography->button(std::min<int>(o.TopogMode, 2))) b->setChecked(true);
  DirectionFactors->button(o.UKSd ? 0 : 1)->setChecked(true);
  // Unlike idClicked, toggled is also emitted by setChecked, so here the loading_ guard is needed.
  Obstructions->setChecked(o.Obstructions);
  if (auto* b = SeasonLength->button(std::min<int>(o.Season, 5))) b->setChecked(true);
  StartMonth->setCurrentIndex(std::clamp(o.StartMonth, 0, 11));
  StartMonth->setEnabled(o.Season >= 3 && o.Season <= 5);
  Units->button(o.Units != 0 ? 1 : 0)->setChecked(true);
  loading_ = false;
}

void TOption2F::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(this);
  LoadOptions();
}

// ActivationChange arrives on losing activation as well, hence the isActiveWindow test.
void TOption2F::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) LoadOptions();
}

// The close box (and Escape): the options go back to what the window found,
// so the failure it reports is true.
void TOption2F::reject() {
  // Restored before done ends exec, so the caller already sees the old options when it gets its
  // result.
  Engine().EngineOptions = found_;
  done(2);
}

bool ShowReportingOptions(QWidget* parent) {
  TOption2F dialog(parent);
  return dialog.exec() == 1;
}

}  // namespace windengine
