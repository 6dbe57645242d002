#include "shell/frmLoadFactors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <string>

#include "platform/controls.h"
#include "platform/ui_services.h"
#include "platform/numtext.h"
#include "shell/modMain.h"
#include "shell/modRegistry.h"
#include "shell/settings.h"

namespace {
QString TwoDecimals(float value) { return QString::fromStdString(platform::FormatPattern(value, "0.#0")); }
float NumberOf(const platform::TextBox* box) {
  return platform::ToSingle(platform::LeadingNumber(box->text().toStdString()));
}
}  // namespace

std::optional<float> frmLoadFactors::FactorIn(const QString& text) {
  const std::optional<double> v = platform::TryLeadingNumber(text.toStdString());
  if (!v || !std::isfinite(*v)) return std::nullopt;
  const float f = platform::ToSingle(*v);
  if (!(f > 0) || !std::isfinite(f)) return std::nullopt;
  return f;
}

frmLoadFactors::frmLoadFactors(QWidget* parent) : QDialog(parent) {
  setObjectName("frmLoadFactors");
  setWindowTitle("Configure");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);

  Frame1 = new platform::SSFrame("Load Factors", this);
  Frame1->setObjectName("Frame1");
  auto* grid = new QGridLayout(Frame1);
  const char* initial[5] = {"1.40", "1.00", "1.60", "1.05", "1.40"};
  for (int i = 0; i < 5; ++i) {
    auto* label = new QLabel(modMain::kLoadFactorNames[i], Frame1);
    Text1[i] = new platform::TextBox(Frame1);
    Text1[i]->setObjectName(QString("Text1(%1)").arg(i));
    Text1[i]->setAccessibleName(modMain::kLoadFactorNames[i]);
    Text1[i]->setText(initial[i]);
    Text1[i]->setMaximumWidth(80);
    Text1[i]->setAlignment(Qt::AlignRight);
    label->setBuddy(Text1[i]);
    grid->addWidget(label, i, 0);
    grid->addWidget(Text1[i], i, 1);
    connect(Text1[i], &platform::TextBox::LostFocus, this, [this, i] {
      if (!refusing_) {
        refusing_ = true;  // the message box takes the focus away again
        Reformat(i);
        refusing_ = false;
      }
    });
  }

  const char* captions[3] = {"OK", "Cancel", "Default"};
  const char* tips[3] = {"Update the factors and close this dialogue", "Quit this dialogue without update",
                         "Reset values to the default"};
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (int i = 0; i < 3; ++i) {
    SSCommand1[i] = new platform::SSCommand(captions[i], this);
    SSCommand1[i]->setObjectName(QString("SSCommand1(%1)").arg(i));
    SSCommand1[i]->setToolTip(tips[i]);
    buttons->addWidget(SSCommand1[i]);
  }
  connect(SSCommand1[0], &platform::SSCommand::Click, this, &frmLoadFactors::Ok);
  connect(SSCommand1[1], &platform::SSCommand::Click, this, &QDialog::reject);
  connect(SSCommand1[2], &platform::SSCommand::Click, this, &frmLoadFactors::Defaults);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame1);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  const modMain::LoadFactorSet current = modMain::ReadLoadFactorSet(true);
  for (int i = 0; i < 5; ++i) {
    Text1[i]->setText(TwoDecimals(current[i]));
  }
}

// A factor of 0 or less, or text that is no number, would turn loads round
// or away, and a decimal comma would cut it ("1,35" read as 1): it is
// refused and the box gets back its last factor.
bool frmLoadFactors::Reformat(int index) {
  platform::TextBox* box = Text1[static_cast<std::size_t>(index)];
  const std::string factorName = std::string(modMain::kLoadFactorNames[index]) + " load factor";
  const std::optional<float> factor = FactorIn(box->text());
  const std::string outside = factor ? "" : "The " + factorName + " must be a number greater than 0.";
  std::string refusal = platform::TypedNumberRefusal(box->text().toStdString(), "the " + factorName, outside);
  if (refusal.empty()) refusal = outside;
  if (!refusal.empty()) {
    box->GiveBack();
    platform::MsgBox(refusal, platform::OKOnly | platform::Exclamation, "Load Factors");
    box->setFocus();
    return false;
  }
  box->setText(TwoDecimals(*factor));
  return true;
}

void frmLoadFactors::WriteCurrent() {
  const std::string key = modMain::LoadFactorsKey(true);
  std::vector<platform::registry::ValueWrite> writes;
  for (int i = 0; i < 5; ++i)
    writes.push_back({key, modMain::kLoadFactorNames[i], platform::ShortestText(NumberOf(Text1[i]))});
  modRegistry::SetRegValues(modMain::RegistryRoot, writes);
}

void frmLoadFactors::Ok() {
  for (int i = 0; i < 5; ++i)
    if (!Reformat(i)) return;
  WriteCurrent();
  modMain::LoadFactorsModified = -1;
  accept();
}

void frmLoadFactors::Defaults() {
  const modMain::LoadFactorSet defaults = modMain::ReadLoadFactorSet(false);
  for (int i = 0; i < 5; ++i) Text1[i]->setText(TwoDecimals(defaults[i]));
  WriteCurrent();
  modMain::LoadFactorsModified = 0;
  accept();
}
