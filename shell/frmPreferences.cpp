#include "shell/frmPreferences.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <string>

#include "platform/controls.h"
#include "platform/numtext.h"
#include "platform/ui_services.h"
#include "shell/modMain.h"
#include "shell/settings.h"

namespace {

struct PreferenceBox {
  int panel;
  int box;  // index into Text1
  const char* label;
  const char* unit;
  const char* pattern;
  int entry;  // Preferences entry
};

constexpr PreferenceBox kBoxes[20] = {
    {0, 0, "Span", "m.", "0.##0", 0},
    {0, 1, "Centres", "m.", "0.##0", 1},
    {0, 2, "Roof Slope (Shallow)", "deg.", "0.#0", 2},
    {0, 3, "Roof Slope (Steep)", "deg.", "0.#0", 3},
    {0, 4, "Dead Load", "kN/m \xC2\xB2", "0.##0", 4},
    {0, 5, "Service Load", "kN/m \xC2\xB2", "0.##0", 5},
    {1, 6, "Span", "m.", "0.##0", 6},
    {1, 7, "Vertical Load", "kN/m run", "0.##0", 7},
    {1, 8, "Horizontal Load", "kN/m run", "0.##0", 8},
    {2, 9, "Span", "m.", "0.##0", 9},
    {2, 10, "Centres", "m.", "0.##0", 10},
    {2, 11, "Wind Pressure Load", "kN/m \xC2\xB2", "0.##0", 11},
    {2, 12, "Wind Suction Load", "kN/m \xC2\xB2", "0.##0", 12},
    {2, 13, "Deflection Limit L/", "", "0", 13},
    {2, 19, "Cladding Self-weight", "kN/m \xC2\xB2", "0.##0", 14},
    {3, 14, "Span", "m.", "0.##0", 15},
    {3, 15, "Centres", "mm.", "0", 16},
    {3, 16, "Dead Load", "kN/m \xC2\xB2", "0.##0", 17},
    {3, 17, "Service Load", "kN/m \xC2\xB2", "0.##0", 18},
    {3, 18, "Imposed Load", "kN/m \xC2\xB2", "0.##0", 19},
};

constexpr const char* kTabs[4] = {"Z Purlins", "Eaves Beams", "Side Rails", "Floor Beams"};
constexpr const char* kPanels[4] = {"Z Purlin Defaults", "Eaves Beam Defaults", "Side Rail Defaults",
                                    "Floor Beam Defaults"};

}  // namespace

frmPreferences::frmPreferences(QWidget* parent) : QDialog(parent) {
  setObjectName("frmPreferences");
  setWindowTitle("Configuration");
  setModal(true);
  setSizeGripEnabled(true);

  TabStrip1 = new QTabWidget(this);
  TabStrip1->setObjectName("TabStrip1");
  TabStrip1->setUsesScrollButtons(false);
  std::array<QGridLayout*, 4> grids{};
  for (int p = 0; p < 4; ++p) {
    SSPanel1[p] = new platform::SSPanel(kPanels[p]);
    SSPanel1[p]->setObjectName(QString("SSPanel1(%1)").arg(p));
    // The caption heads the panel, above its boxes.
    SSPanel1[p]->SetAlignment(Qt::AlignTop | Qt::AlignLeft);
    QFont captionFont = SSPanel1[p]->font();
    captionFont.setBold(true);
    SSPanel1[p]->SetCaptionFont(captionFont);
    auto* outer = new QVBoxLayout(SSPanel1[p]);
    outer->setContentsMargins(10, 28, 10, 8);
    grids[p] = new QGridLayout;
    outer->addLayout(grids[p]);
    outer->addStretch();
    TabStrip1->addTab(SSPanel1[p], kTabs[p]);
  }
  int rowOf[4] = {0, 0, 0, 0};
  for (const PreferenceBox& b : kBoxes) {
    QWidget* panel = SSPanel1[b.panel];
    auto* label = new QLabel(b.label, panel);
    auto* box = new platform::TextBox(panel);
    box->setObjectName(QString("Text1(%1)").arg(b.box));
    box->setAccessibleName(b.label);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(90);
    box->setText(QString::fromStdString(platform::FormatPattern(modMain::Preferences[b.entry], b.pattern)));
    label->setBuddy(box);
    auto* unit = new QLabel(QString::fromUtf8(b.unit), panel);
    const int row = rowOf[b.panel]++;
    grids[b.panel]->addWidget(label, row, 0);
    grids[b.panel]->addWidget(box, row, 1);
    grids[b.panel]->addWidget(unit, row, 2);
    Text1[b.box] = box;
    connect(box, &platform::TextBox::LostFocus, this, [this, i = b.box] { Take(i); });
  }

  SSPanel2 = new platform::SSPanel("", this);
  SSPanel2->setObjectName("SSPanel2");
  SSPanel2->setAccessibleName("Buttons");
  auto* buttonRow = new QHBoxLayout(SSPanel2);
  buttonRow->addStretch();
  const char* captions[2] = {"OK", "Cancel"};
  const char* tips[2] = {"Save these defaults", "Quit this screen without update"};
  for (int i = 0; i < 2; ++i) {
    SSCommand1[i] = new platform::SSCommand(captions[i], SSPanel2);
    SSCommand1[i]->setObjectName(QString("SSCommand1(%1)").arg(i));
    SSCommand1[i]->setToolTip(tips[i]);
    buttonRow->addWidget(SSCommand1[i]);
  }
  connect(SSCommand1[0], &platform::SSCommand::Click, this, &frmPreferences::Ok);
  connect(SSCommand1[1], &platform::SSCommand::Click, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(TabStrip1, 1);
  layout->addWidget(SSPanel2);

  connect(TabStrip1, &QTabWidget::tabBarClicked, this, &frmPreferences::TabClicked);
  connect(TabStrip1, &QTabWidget::currentChanged, this, [this](int index) {
    if (index >= 0) shownTab_ = index + 1;
  });
  const QSize wanted(platform::Twips(5000), platform::Twips(4000));
  resize(wanted.expandedTo(sizeHint()));
  TabStrip1->setCurrentIndex(0);
  shownTab_ = 1;
}

void frmPreferences::TabClicked(int index) {
  if (index < 0 || index + 1 == shownTab_) return;
  TabStrip1->setCurrentIndex(index);
  SSPanel1[index]->setFocus();
}

// A decimal comma would cut the default ("7,5" read as 7): it is refused
// and the box gets back its last text. Nothing else is checked or reformatted.
bool frmPreferences::Take(int index) {
  platform::TextBox* box = Text1[static_cast<std::size_t>(index)];
  const std::string refusal =
      platform::TypedNumberRefusal(box->text().toStdString(), box->accessibleName().toStdString());
  if (refusal.empty()) {
    box->Hold();
    return true;
  }
  box->GiveBack();
  platform::MsgBox(refusal, platform::OKOnly | platform::Exclamation, windowTitle().toStdString());
  return false;
}

void frmPreferences::Ok() {
  for (const PreferenceBox& b : kBoxes)
    if (!Take(b.box)) return;
  for (const PreferenceBox& b : kBoxes)
    modMain::Preferences[b.entry] = platform::ToSingle(platform::LeadingNumber(Text1[b.box]->text().toStdString()));
  modMain::SavePreferences();
  accept();
}
