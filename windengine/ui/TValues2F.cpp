/*
 * Takes one value per wind sector, or two for obstructions, in a grid whose rows and labels depend
 * on the mode. An accepted cell goes straight into the engine's wizard site and distances, and the
 * cell is then shown again from what was stored. The constructor keeps a copy of both records
 * before any editing; cancelling puts that copy back, while adopting brings the distances up to
 * date and closes with 1. Changes the form makes to cells itself are kept from the handler by
 * filling_.
 */
#include "windengine/ui/TValues2F.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/buttonpress.h"
#include "platform/ui_services.h"
#include "windengine/engine.h"
#include "windengine/help.h"
#include "windengine/helpkey.h"
#include "windengine/siteeditor.h"
#include "windengine/ui/sitegrid.h"

namespace windengine {

namespace {
QString SectorTitle(int s) { return QString("  %1").arg(30 * s) + QString::fromUtf8("\xC2\xB0"); }
}  // namespace

TValues2F::TValues2F(int mode, QWidget* parent) : QDialog(parent), mode_(mode) {
  setObjectName("Values2F");
  setWindowTitle("Aerix - Directional data entry form");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  AttachHelpTopic(this, kHelpWizard);
  QFont font("Arial");
  font.setPixelSize(11 * 4 / 3);
  setFont(font);
  // Taken before the grid can be edited, since cells are stored as they are typed and reject has
  // nothing else to go back to.
  openedSite_ = Engine().WizardSite;
  openedDistances_ = Engine().WizardDistances;

  static const char* const titles[4] = {"", "DISTANCE TO SEA", "DISTANCE IN TOWN", "OBSTRUCTION HEIGHTS AND SEPARATIONS"};
  // A mode outside 1 to 3 takes the first title, which keeps the index inside the array.
  Label1 = new QLabel(titles[mode >= 1 && mode <= 3 ? mode : 1], this);
  Label1->setObjectName("Label1");
  Label1->setAlignment(Qt::AlignCenter);
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);

  SG1 = new SiteGrid(mode == 3 ? 2 : 1, kSectors, this);
  SG1->setObjectName("SG1");
  SG1->setAccessibleName(Label1->text());
  QStringList sectors;
  for (int s = 0; s < kSectors; ++s) sectors << SectorTitle(s);
  SG1->setHorizontalHeaderLabels(sectors);
  SG1->setVerticalHeaderLabels(mode == 3 ? QStringList{"Height (metres)", "Spacing (metres)"}
                                         : QStringList{mode == 2 ? "In Town (km)" : "To Sea (km)"});
  SG1->setEditTriggers(QAbstractItemView::AllEditTriggers);
  const int column = SG1->fontMetrics().horizontalAdvance("XXXXXX") + 12;
  for (int s = 0; s < kSectors; ++s) SG1->setColumnWidth(s, column);
  for (int r = 0; r < SG1->rowCount(); ++r) SG1->setRowHeight(r, 22);
  SG1->setFixedHeight(SG1->horizontalHeader()->sizeHint().height() + 22 * SG1->rowCount() + 4);
  // Room for the row labels and all twelve columns, so that the grid needs no sideways scrolling.
  SG1->setMinimumWidth(SG1->verticalHeader()->sizeHint().width() + 12 * column + 8);
  SG1->setTabKeyNavigation(true);

  auto* buttons = platform::ConfirmButtons(this, "&Adopt", OKBtn, CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(SG1);
  layout->addLayout(buttons);
  // Ties the window to the layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  Fill();
  connect(SG1, &QTableWidget::itemChanged, this, &TValues2F::CellChanged);
  connect(OKBtn, &platform::SSCommand::Click, this, [this] { Close(1); });
  connect(CancelBtn, &platform::SSCommand::Click, this, &TValues2F::reject);
  SG1->setCurrentCell(0, 0);
  // The window has not been shown yet and its real size is not settled, so the size hint is used
  // for centring.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(sizeHint().width() / 2, sizeHint().height() / 2));
}

// The storage functions count rows from 1, hence r + 1. The grid takes ownership of the items.
void TValues2F::Fill() {
  filling_ = true;
  const EngineState& e = Engine();
  for (int r = 0; r < SG1->rowCount(); ++r)
    for (int s = 0; s < kSectors; ++s) {
      auto* item = new QTableWidgetItem(
          QString::fromStdString(DirectionalCellText(mode_, r + 1, s, e.WizardSite, e.WizardDistances)));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      SG1->setItem(r, s, item);
    }
  filling_ = false;
}

void TValues2F::CellChanged(QTableWidgetItem* item) {
  // Setting an item's text raises the same signal as typing does, so without this test EnterCell
  // would call itself through its own refresh.
  if (filling_ || !item) return;
  EnterCell(item->row(), item->column(), item->text());
}

void TValues2F::EnterCell(int row, int sector, const QString& text) {
  EngineState& e = Engine();
  // A refused text stores nothing, says why and gives way to the stored value.
  const EntryCheck check =
      StoreDirectionalValue(mode_, row + 1, sector, text.toStdString(), e.WizardSite, e.WizardDistances);
  // Only the distance modes change values that have to agree with others in the sector, and a
  // refused entry has changed nothing.
  if (check.valid && mode_ != 3) BringSectorInLine(e.WizardSite, e.WizardDistances, sector);
  filling_ = true;
  // Reading back from the store serves both outcomes: an accepted entry appears in its standard
  // form, a refused one is replaced by the previous value.
  if (QTableWidgetItem* item = SG1->item(row, sector))
    item->setText(QString::fromStdString(DirectionalCellText(mode_, row + 1, sector, e.WizardSite, e.WizardDistances)));
  filling_ = false;
  if (!check.valid) {
    platform::NoteRefusedEntry();
    std::string message = check.message;
    // Strips leading spaces. For a message of spaces only, the search gives npos and erase empties
    // the string.
    message.erase(0, message.find_first_not_of(' '));
    platform::MsgBox(message, platform::OKOnly | platform::Exclamation, windowTitle().toStdString());
    // Puts the user back on the refused cell, since leaving it may be what committed the text.
    SG1->setCurrentCell(row, sector);
  }
}

void TValues2F::Close(int result) {
  // Runs over all twelve sectors, including those not edited. Obstructions, mode 3, do not touch
  // the distances.
  if (mode_ == 1 || mode_ == 2) {
    EngineState& e = Engine();
    for (int s = 0; s < kSectors; ++s) Updatedistances(e.WizardSite, e.WizardDistances, s);
  }
  done(result);
}

// Cancel and the close box: the working copies go back to what they were
// when the form opened.
void TValues2F::reject() {
  Engine().WizardSite = openedSite_;
  Engine().WizardDistances = openedDistances_;
  // Any result other than 1 makes EnterDirectionalValues return false.
  done(2);
}

// Destroyed while shown, the base classes hide the form and its cell's
// editor commits what it holds: the form is gone by then.
TValues2F::~TValues2F() { platform::DetachChildSignals(this); }

// The form lives only for this call, but adopted values stay in the engine's wizard records.
bool EnterDirectionalValues(int mode, QWidget* parent) {
  TValues2F form(mode, parent);
  return form.exec() == 1;
}

}  // namespace windengine
