#include "windengine/ui/TArxEdit2F.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QScreen>
#include <QShortcut>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/ui_services.h"
#include "windengine/engine.h"
#include "windengine/help.h"
#include "windengine/helpkey.h"
#include "windengine/topography.h"
#include "windengine/ui/TTopogF.h"
#include "windengine/ui/sitegrid.h"

namespace windengine {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
QString SectorTitle(int s) { return QString("  %1").arg(30 * s) + QString::fromUtf8("\xC2\xB0"); }
QString StepLetter(int j) { return QString(QChar('a' + j)); }

TSiteRecord& Site() { return Engine().EditorSite; }
TSectorDistances& Dist() { return Engine().EditorDistances; }

QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

// Paints a grid's title in its top-left corner, where the row and column
// titles meet (the corner button draws no text of its own).
class CornerTitle : public QObject {
 public:
  CornerTitle(QTableWidget* grid, const QString& title) : QObject(grid), title_(title) {
    if (auto* corner = grid->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
      corner->setAccessibleName(title);
      corner->installEventFilter(this);
    }
    // The row titles' column is wide enough for the title too.
    grid->verticalHeader()->setMinimumWidth(grid->fontMetrics().horizontalAdvance(title + "__"));
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* corner = static_cast<QWidget*>(watched);
    QStyleOptionHeader option;
    option.initFrom(corner);
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = title_;
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QStylePainter painter(corner);
    painter.drawControl(QStyle::CE_Header, option);
    return true;
  }

 private:
  QString title_;
};

}  // namespace

TArxEdit2F::TArxEdit2F(QWidget* parent) : QDialog(parent) {
  setObjectName("ArxEdit2F");
  setWindowTitle("Aerix Site Editor");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  QFont font("Arial");
  font.setPixelSize(11 * 4 / 3);
  setFont(font);
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, &TArxEdit2F::HelpForFocus);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setDocumentMode(true);
  PageControl1->addTab(BuildSitePage(), "Site details");
  // Outside Design Guide mode the fetch page is not among the pages at all
  // (a hidden tab is still reached by Ctrl+Tab).
  QWidget* fetchPage = BuildFetchesPage();
  if (Engine().DGmode) {
    PageControl1->addTab(fetchPage, "Fetches");
  } else {
    fetchPage->setParent(this);
    fetchPage->hide();
    fetchPage->setEnabled(false);
  }
  PageControl1->addTab(BuildTopographyPage(), "Topography");

  StatusPnl = new platform::SSPanel(this);
  StatusPnl->setObjectName("StatusPnl");
  StatusPnl->setMinimumHeight(22);
  StatusPnl->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  StatusPnl->setAccessibleName("Status");
  StatusPnl->setAutoFillBackground(true);

  BtnUDD = new platform::SSCommand("Site range", this);
  BtnUDD->setObjectName("BtnUDD");
  BitBtn1 = new platform::SSCommand("&Adopt", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  // A click leaves the focus, and so the entry in progress, where it is:
  // Adopt ends it itself and stays open when it is refused.
  BitBtn1->setFocusPolicy(Qt::TabFocus);
  CancelBtn = new platform::SSCommand("Cancel", this);
  CancelBtn->setObjectName("CancelBtn");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BtnUDD);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(CancelBtn);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1, 1);
  layout->addWidget(StatusPnl);
  layout->addLayout(buttons);
  setMinimumWidth(605);
  resize(713, 355);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  connect(PageControl1, &QTabWidget::currentChanged, this, &TArxEdit2F::PageChanged);
  connect(BitBtn1, &platform::SSCommand::Click, this, &TArxEdit2F::Adopt);
  connect(CancelBtn, &platform::SSCommand::Click, this, [this] { done(2); });
  connect(BtnUDD, &platform::SSCommand::Click, this, &TArxEdit2F::SiteRange);
  // A grid is left when the focus goes from it, or from its cell's editor,
  // to another control of this window. A cell's editor opening or closing
  // moves the focus within the grid: refilling the grid then would put the
  // old text back under the key that opened the editor. The focus going to
  // another window is no leave either.
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    const bool refused = refusals_ != refusalsAtFocusChange_;
    refusalsAtFocusChange_ = refusals_;
    if (!now || !isAncestorOf(now)) return;
    const auto within = [](const QTableWidget* grid, const QWidget* w) {
      return w && (w == grid || grid->isAncestorOf(w));
    };
    for (QTableWidget* grid : {BSDist, Fetches, Topog})
      if (within(grid, old) && !within(grid, now)) GridLeft(grid, refused);
  });
}

QTableWidget* TArxEdit2F::Grid(const QString& name, const QString& title, int rows, const QStringList& rowTitles,
                                const QString& hint) {
  auto* grid = new SiteGrid(rows, kSectors);
  grid->setObjectName(name);
  grid->setAccessibleName(title);
  new CornerTitle(grid, title);
  grid->setToolTip(hint);
  QStringList sectors;
  for (int s = 0; s < kSectors; ++s) sectors << SectorTitle(s);
  grid->setHorizontalHeaderLabels(sectors);
  grid->setVerticalHeaderLabels(rowTitles);
  grid->setTabKeyNavigation(false);
  grid->installEventFilter(this);
  connect(grid, &QTableWidget::itemChanged, this, [this, grid](QTableWidgetItem* item) { CellChanged(grid, item); });
  // A grid of a few rows shows every row above its scroll bar; a row half
  // hidden under the bar is easily missed.
  if (rows <= 5)
    grid->setMinimumHeight(grid->horizontalHeader()->sizeHint().height() +
                           rows * grid->verticalHeader()->defaultSectionSize() +
                           grid->horizontalScrollBar()->sizeHint().height() + 2 * grid->frameWidth());
  return grid;
}

QWidget* TArxEdit2F::BuildSitePage() {
  auto* page = new QWidget;
  page->setObjectName("SiteSheet");
  auto box = [page](const QString& name, const QString& hint) {
    auto* e = new QLineEdit(page);
    e->setObjectName(name);
    e->setToolTip(hint);
    return e;
  };
  TitleEdt = box("TitleEdt", "Enter/edit title for site data");
  IDEdt = box("IDEdt", "Enter/edit 8-character National Grid reference  (or U if unknown)");
  SiteAEdt = box("SiteAEdt", "Enter/edit site altitude (in metres above mean sea level)");
  RiskEdt = box("RiskEdt", "Enter/edit annual risk (standard value 0.02)");
  BaseVEdt = box("BaseVEdt", "Enter/edit basic wind speed (in m/s)");
  ENVedit = box("ENVedit", "Enter/edit basic wind speed (in m/s)");
  TitleEdt->setAccessibleName("Title");
  IDEdt->setAccessibleName("NGR");
  SiteAEdt->setAccessibleName("Site Altitude (m)");
  RiskEdt->setAccessibleName("Annual risk");
  BaseVEdt->setAccessibleName("BS base wind speed (m/s)");
  ENVedit->setAccessibleName("EN base wind speed (m/s)");
  for (QLineEdit* e : {TitleEdt, IDEdt, SiteAEdt, RiskEdt, BaseVEdt, ENVedit}) {
    connect(e, &QLineEdit::textEdited, this, [this, e] {
      if (ended_ == e) ended_ = nullptr;
    });
    e->installEventFilter(this);
  }

  auto* top = new QGridLayout;
  top->addWidget(Caption("&Title:", TitleEdt, page), 0, 0);
  top->addWidget(TitleEdt, 0, 1, 1, 5);
  top->addWidget(Caption("&NGR:", IDEdt, page), 1, 0);
  top->addWidget(IDEdt, 1, 1);
  top->addWidget(Caption("Site Altitude (m) :", SiteAEdt, page), 1, 2);
  top->addWidget(SiteAEdt, 1, 3);
  top->addWidget(Caption("Annual risk :", RiskEdt, page), 2, 0);
  top->addWidget(RiskEdt, 2, 1);
  top->addWidget(new QLabel("BS", page), 2, 3, Qt::AlignCenter);
  top->addWidget(new QLabel("EN", page), 2, 4, Qt::AlignCenter);
  top->addWidget(Caption("Base wind speed (m/s) :", BaseVEdt, page), 3, 2);
  top->addWidget(BaseVEdt, 3, 3);
  top->addWidget(ENVedit, 3, 4);

  const QString fetchHint = "Edit roughness fetches for each wind direction";
  Obst = Grid("Obst", "Obstructions", 2, {"Height (m)", "Spacing (m)"}, fetchHint);
  BSDist = Grid("BSDist", "Fetches", 2, {"To sea (km)", "In town (km)"}, fetchHint);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(top);
  layout->addWidget(Obst);
  layout->addWidget(BSDist);
  return page;
}

QWidget* TArxEdit2F::BuildFetchesPage() {
  auto* page = new QWidget;
  page->setObjectName("FetchesSheet");
  QStringList rows;
  for (int j = 0; j < kSteps - 1; ++j) rows << "Fetch " + StepLetter(j);
  Fetches = Grid("Fetches", "Fetches", kSteps - 1, rows, "Edit roughness fetches for each wind direction");
  connect(Fetches, &QTableWidget::currentCellChanged, this,
          [this](int row, int column, int previousRow, int previousColumn) {
            if (filling_ || row < 0 || column < 0) return;
            // Only a cell that holds a step can be moved onto.
            if (FetchCellEmpty(Site(), column, row)) {
              filling_ = true;
              Fetches->setCurrentCell(previousRow, previousColumn);
              filling_ = false;
              return;
            }
            SelectFetch(row, column);
          });
  Insert = new platform::SSCommand("&Insert", page);
  Insert->setObjectName("Insert");
  Remove = new platform::SSCommand("&Remove", page);
  Remove->setObjectName("Remove");
  FetchLbl = new QLabel("Selected fetch is", page);
  FetchLbl->setObjectName("FetchLbl");
  FetchEd = new QLineEdit(page);
  FetchEd->setObjectName("FetchEd");
  FetchEd->setAccessibleName("Selected fetch (km)");
  FetchLbl->setBuddy(FetchEd);
  CatEd = new QLineEdit(page);
  CatEd->setObjectName("CatEd");
  CatEd->setAccessibleName("Category");
  CatEd->setMaxLength(1);
  auto* row = new QHBoxLayout;
  row->addWidget(Insert);
  row->addWidget(Remove);
  row->addWidget(FetchLbl);
  row->addWidget(FetchEd);
  row->addWidget(new QLabel("km of Category ", page));
  row->addWidget(CatEd);
  row->addStretch();
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(Fetches, 1);
  layout->addLayout(row);

  connect(Insert, &platform::SSCommand::Click, this, [this] {
    if (!Engine().DGmode) return;
    const int s = Fetches->currentColumn(), j = Fetches->currentRow();
    if (s < 0 || j < 0) return;
    if (!InsertFetchStep(s, j, Site(), Dist())) {
      ShowSiteStatus(" The last fetch of this sector is its far field: remove a step first", StatusStyle::Error);
      return;
    }
    FillFetches();
    FillDistances();
  });
  connect(Remove, &platform::SSCommand::Click, this, [this] {
    if (!Engine().DGmode) return;
    const int s = Fetches->currentColumn(), j = Fetches->currentRow();
    if (s < 0 || j < 0) return;
    RemoveFetchStep(s, j, Site(), Dist());
    FillFetches();
    FillDistances();
  });
  for (QLineEdit* e : {FetchEd, CatEd}) {
    connect(e, &QLineEdit::textEdited, this, [this, e] {
      if (ended_ == e) ended_ = nullptr;
    });
    e->installEventFilter(this);
  }
  connect(CatEd, &QLineEdit::textEdited, this, [this](const QString& text) {
    const EntryCheck c = CheckCategoryBox(fetchSector_, fetchStep_, S(text), Site(), Dist());
    Report(c);
    if (c.valid) {
      FillFetches();
      FillDistances();
    }
  });
  return page;
}

QWidget* TArxEdit2F::BuildTopographyPage() {
  auto* page = new QWidget;
  page->setObjectName("TopogSheet");
  Topog = Grid("Topog", "Topography", 5,
               {"Crest height (m)", "Site location (m)", "Upwind length (m)", "Dnwind length (m)", "Base altitude (m)"},
               "Edit topographic dimensions for each wind direction");
  ShFileEdit = new QLineEdit(page);
  ShFileEdit->setObjectName("ShFileEdit");
  ShFileEdit->setReadOnly(true);
  ShFileEdit->setToolTip("Select using Browse ... button");
  ShFileEdit->setAccessibleName("Topography factor file path");
  ShFileEdit->installEventFilter(this);
  ShfBtn = new platform::SSCommand("Browse ...", page);
  ShfBtn->setObjectName("ShfBtn");
  auto* row = new QHBoxLayout;
  row->addWidget(Caption("Topography factor file path :", ShFileEdit, page));
  row->addWidget(ShFileEdit, 1);
  row->addWidget(ShfBtn);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(Topog, 1);
  layout->addLayout(row);
  connect(ShfBtn, &platform::SSCommand::Click, this, &TArxEdit2F::BrowseShFile);
  return page;
}

void TArxEdit2F::Report(const EntryCheck& check) {
  if (!check.valid) ++refusals_;
  ShowSiteStatus(check.message, check.style);
}

void TArxEdit2F::ShowSiteStatus(const std::string& message, StatusStyle style) {
  style_ = message.empty() && style == StatusStyle::Plain ? StatusStyle::Plain : style;
  StatusPnl->SetCaption(Q(message));
  StatusPnl->setAccessibleDescription(Q(message));
  QPalette p = palette();
  QFont f = font();
  switch (style_) {
    case StatusStyle::Hint:
      p.setColor(QPalette::Window, Qt::yellow);
      p.setColor(QPalette::WindowText, Qt::black);
      break;
    case StatusStyle::Error:
      p.setColor(QPalette::Window, Qt::red);
      p.setColor(QPalette::WindowText, Qt::yellow);
      f.setBold(true);
      break;
    default:
      p.setColor(QPalette::WindowText, Qt::black);
      break;
  }
  StatusPnl->setPalette(p);
  StatusPnl->SetCaptionFont(f);
}

void TArxEdit2F::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  for (int s = 0; s < kSectors; ++s) SectorDistances(Dist(), Site(), s);
  FillBoxes();
  // Columns sized in the dialog's own font, wide enough for "200.00@0",
  // and the dialog widened to show all twelve sectors where the screen allows.
  int needed = 0;
  for (QTableWidget* grid : {Obst, BSDist, Fetches, Topog}) {
    const QFontMetrics metrics = grid->fontMetrics();
    const int w = metrics.horizontalAdvance(grid == Fetches ? "200.00@0" : "-9999.99") + 14;
    for (int s = 0; s < kSectors; ++s) grid->setColumnWidth(s, w);
    grid->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    needed = std::max(needed, grid->verticalHeader()->sizeHint().width() + kSectors * w + 60);
  }
  if (QScreen* screen = QGuiApplication::primaryScreen())
    needed = std::min(needed, screen->availableGeometry().width() * 95 / 100);
  if (width() < needed) resize(needed, height());
  CentreOnScreen(this);
  FillAll();
  SelectFetch(0, 0);
  PageControl1->setCurrentIndex(0);
  BtnUDD->hide();
  TitleEdt->setFocus();
}

void TArxEdit2F::FillBoxes() {
  const TSiteRecord& site = Site();
  IDEdt->setText(Q(ShownSiteId(site)));
  TitleEdt->setText(Q(site.Title.str()));
  const ShFileChoice file = ChooseShFile(site.ShFile.str(), Site());
  ShFileEdit->setText(Q(file.shown));
  ShFileEdit->setEnabled(file.enabled);
  BaseVEdt->setText(Q(BoxText("%.1f", site.BaseV)));
  ENVedit->setText(Q(BoxText("%.1f", site.ENukV)));
  RiskEdt->setText(Q(" " + BoxText("%-10.5f", site.Risk)));
  SiteAEdt->setText(Q(BoxText("%.1f", site.SiteAlt)));
}

void TArxEdit2F::FillAll() {
  FillObst();
  FillDistances();
  FillFetches();
  FillTopography();
}

namespace {
void SetCell(QTableWidget* grid, int row, int column, const std::string& text, bool editable = true) {
  auto* item = new QTableWidgetItem(QString::fromStdString(text));
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  grid->setItem(row, column, item);
}
}  // namespace

void TArxEdit2F::FillObst() {
  filling_ = true;
  for (int s = 0; s < kSectors; ++s) {
    SetCell(Obst, 0, s, BoxText("%6.2f", Site().ObsHt[std::size_t(s)]));
    SetCell(Obst, 1, s, BoxText("%6.1f", Site().ObsSep[std::size_t(s)]));
  }
  filling_ = false;
}

void TArxEdit2F::FillDistances() {
  filling_ = true;
  for (int s = 0; s < kSectors; ++s) {
    SetCell(BSDist, 0, s, BoxText("%6.2f", Dist().ToSea[std::size_t(s)]));
    SetCell(BSDist, 1, s, BoxText("%6.2f", Dist().InTown[std::size_t(s)]));
  }
  filling_ = false;
}

void TArxEdit2F::FillFetches() {
  filling_ = true;
  for (int s = 0; s < kSectors; ++s)
    for (int j = 0; j < kSteps - 1; ++j)
      SetCell(Fetches, j, s, FetchCellText(Site(), s, j), !FetchCellEmpty(Site(), s, j));
  filling_ = false;
}

void TArxEdit2F::FillTopography() {
  filling_ = true;
  for (int row = 1; row <= 5; ++row)
    for (int s = 0; s < kSectors; ++s) SetCell(Topog, row - 1, s, TopographyCellText(Site(), row, s));
  filling_ = false;
}

void TArxEdit2F::SelectFetch(int row, int column) {
  fetchSector_ = column;
  fetchStep_ = row;
  FetchLbl->setText(QString::number(30 * column) + QString::fromUtf8("\xC2\xB0 : Fetch ") + StepLetter(row) + " is");
  FetchEd->setText(Q(BoxText("%6.2f", Site().Fetches[std::size_t(column)][std::size_t(row)])));
  CatEd->setText(QString::number(Site().Categories[std::size_t(column)][std::size_t(row)]));
}

void TArxEdit2F::EnterCell(QTableWidget* grid, int row, int column, const QString& text) {
  grid->setCurrentCell(row, column);
  if (QTableWidgetItem* item = grid->item(row, column)) item->setText(text);
}

void TArxEdit2F::CellChanged(QTableWidget* grid, QTableWidgetItem* item) {
  if (filling_ || !item) return;
  const int row = item->row(), s = item->column();
  const std::string text = S(item->text());
  EntryCheck check;
  if (grid == Obst) {
    check = CheckObstruction(row + 1, s, text, Site());
    Report(check);
    FillObst();
  } else if (grid == BSDist) {
    check = CheckDistance(row + 1, s, text, Dist());
    Report(check);
    // The sector's steps follow its distances at once.
    if (check.valid) BringSectorInLine(Site(), Dist(), s);
    FillDistances();
    FillFetches();
  } else if (grid == Fetches) {
    check = CheckFetchCell(s, row, text, Site(), Dist());
    Report(check);
    FillFetches();
    if (check.valid) {
      FillDistances();
      SelectFetch(row, s);
    }
  } else if (grid == Topog) {
    check = CheckTopography(row + 1, s, text, Site());
    Report(check);
    FillTopography();
    // Typed rows are no longer the analysis's: the button says so at once.
    BtnUDD->setText(Q(SiteRangeButtonText(Site())));
  }
  // A refused entry keeps the cursor on its cell, shown from the stored value.
  if (!check.valid) grid->setCurrentCell(row, s);
}

// Stored on commit only; a refused text gives way to the stored fetch.
bool TArxEdit2F::FetchBoxLeft() {
  if (!FetchEd->isModified()) return true;
  const EntryCheck c = CheckFetchBox(fetchSector_, fetchStep_, S(FetchEd->text()), Site(), Dist());
  Report(c);
  if (c.valid) {
    FillFetches();
    FillDistances();
  }
  FetchEd->setText(Q(BoxText("%6.2f", Site().Fetches[std::size_t(fetchSector_)][std::size_t(fetchStep_)])));
  return c.valid;
}

// The category is stored as it is typed; a refused one is said again when
// its entry ends and gives way to the stored category, as the fetch box's.
bool TArxEdit2F::CategoryBoxLeft() {
  if (!CatEd->isModified()) return true;
  const EntryCheck c = CheckCategoryBox(fetchSector_, fetchStep_, S(CatEd->text()), Site(), Dist());
  Report(c);
  if (c.valid) {
    FillFetches();
    FillDistances();
  }
  CatEd->setText(QString::number(Site().Categories[std::size_t(fetchSector_)][std::size_t(fetchStep_)]));
  return c.valid;
}

bool TArxEdit2F::EndEntryInProgress() {
  const int before = refusals_;
  for (QTableWidget* grid : {Obst, BSDist, Fetches, Topog}) {
    QWidget* editor = grid->indexWidget(grid->currentIndex());
    if (!editor) continue;
    QAbstractItemDelegate* delegate = grid->itemDelegateForIndex(grid->currentIndex());
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
  bool taken = true;
  if (auto* box = qobject_cast<QLineEdit*>(focusWidget())) taken = EndBoxEntry(box);
  return taken && refusals_ == before;
}

bool TArxEdit2F::EndBoxEntry(QLineEdit* box) {
  const bool ours = box == TitleEdt || box == IDEdt || box == SiteAEdt || box == RiskEdt || box == BaseVEdt ||
                    box == ENVedit || box == FetchEd || box == CatEd;
  if (!ours || box == ended_) return true;
  const bool taken = box == FetchEd ? FetchBoxLeft() : box == CatEd ? CategoryBoxLeft() : BoxLeft(box);
  if (taken) ended_ = box;
  return taken;
}

bool TArxEdit2F::BoxLeft(QLineEdit* box) {
  const std::string text = S(box->text());
  if (box == TitleEdt) {
    Site().Title = text.substr(0, 255);
    return true;
  }
  if (box == IDEdt) {
    ShowSiteStatus("", StatusStyle::Plain);
    const IdEntry id = EditSiteId(text, Site());
    if (id.kind == IdEntry::Bad) {
      Report({false, "Bad NGR String", StatusStyle::Error});
      IDEdt->setFocus();
      IDEdt->selectAll();
      return false;
    }
    if (id.kind == IdEntry::Unknown) platform::Ui().Beep();
    IDEdt->setText(Q(id.shown));
    return true;
  }
  // A box left as it was shown keeps the stored value (not its rounded text).
  if (!box->isModified()) return true;
  BoxEntry entry;
  if (box == BaseVEdt) entry = EditBaseV(text, Site().BaseV);
  else if (box == ENVedit) entry = EditENukV(text, Site().ENukV);
  else if (box == RiskEdt) entry = EditRisk(text, Site().Risk);
  else if (box == SiteAEdt) entry = EditSiteAlt(text, Site().SiteAlt);
  else return true;
  // A valid entry clears an earlier error; a refused one gives way to the
  // stored value.
  Report(entry.check);
  box->setText(Q(entry.shown));
  return entry.check.valid;
}

bool TArxEdit2F::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // Enter in a box also presses Adopt, the default button: its entry is
    // ended first, and a refused one keeps the editor open, as leaving the
    // box does.
    auto* key = static_cast<QKeyEvent*>(event);
    auto* box = qobject_cast<QLineEdit*>(watched);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && box && box != ShFileEdit) {
      if (!EndBoxEntry(box)) return true;
    }
  }
  // Leaving a box ends its entry; coming back to it begins a new one. The
  // focus going to another window (also when this one closes) or to a menu
  // for a while is neither: the entry goes on when it comes back.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (event->type() == QEvent::FocusIn) {
        if (box == ended_) ended_ = nullptr;
      } else if (!EndBoxEntry(box) && QApplication::focusWidget() == box) {
        // Refused, and the box took the focus back: it was not left.
        return true;
      }
    }
  }
  if (watched == ShFileEdit && event->type() == QEvent::MouseButtonPress)
    ShowSiteStatus("Use Browse|Open to select, Browse|Cancel to deselect", StatusStyle::Hint);
  return QDialog::eventFilter(watched, event);
}

void TArxEdit2F::GridLeft(QTableWidget* grid, bool refused) {
  if (grid == Fetches) {
    // A sector that lost its far field keeps the focus in the grid.
    const std::string refusal = FetchGridRefusal(Site());
    if (!refusal.empty()) {
      Report({false, refusal, StatusStyle::Error});
      QMetaObject::invokeMethod(Fetches, [this] { Fetches->setFocus(); }, Qt::QueuedConnection);
      return;
    }
    for (int s = 0; s < kSectors; ++s) SectorDistances(Dist(), Site(), s);
  } else if (grid == BSDist) {
    for (int s = 0; s < kSectors; ++s) BringSectorInLine(Site(), Dist(), s);
  }
  if (grid == Fetches || grid == BSDist) {
    FillFetches();
    FillDistances();
  }
  // The line is cleared unless the entry ended on the way out was refused.
  if ((grid == Fetches || grid == Topog) && !refused) ShowSiteStatus("", StatusStyle::Plain);
}

void TArxEdit2F::PageChanged(int index) {
  BtnUDD->setText(Q(SiteRangeButtonText(Site())));
  const QWidget* page = PageControl1->widget(index);
  BtnUDD->setVisible(page && page->objectName() == "TopogSheet" && TopographyHeldFor(Engine().CurrentSite));
}

void TArxEdit2F::Adopt() {
  if (!isVisible()) return;  // closed already
  // An entry still being typed is ended first: one refused, whatever the
  // colour of its message, keeps the editor open with it, as leaving does.
  if (!EndEntryInProgress()) return;
  // A site that would not load or calculate is not adopted.
  const std::string refusal = FetchGridRefusal(Site());
  if (!refusal.empty()) {
    ShowSiteStatus(refusal, StatusStyle::Error);
    return;
  }
  done(1);
}

void TArxEdit2F::BrowseShFile() {
  platform::FileDialogRequest request;
  request.title = "Topography factor file";
  request.filter = "Topography factor files|*.SHF";
  request.defaultExt = "SHF";
  request.mustExist = true;
  const auto chosen = platform::Ui().OpenFileDialog(request);
  const ShFileChoice choice = ChooseShFile(chosen ? *chosen : std::string(), Site());
  Report(choice.check);
  ShFileEdit->setText(Q(choice.shown));
  ShFileEdit->setEnabled(choice.enabled);
}

void TArxEdit2F::SiteRange() {
  ShowTopographyDisplay(true, 0, this);
  try {
    ApplyTopography(Site());
  } catch (...) {
  }
  BtnUDD->setText(Q(SiteRangeButtonText(Site())));
  // The altitude and every other box fed from the site show its new values.
  for (int s = 0; s < kSectors; ++s) SectorDistances(Dist(), Site(), s);
  FillBoxes();
  FillAll();
}

void TArxEdit2F::reject() { done(2); }

void TArxEdit2F::HelpForFocus() {
  QWidget* focus = focusWidget();
  const bool frame = focus == PageControl1 || focus == BitBtn1 || focus == CancelBtn || focus == nullptr;
  const QWidget* page = PageControl1->currentWidget();
  const int topic = page && page->objectName() == "FetchesSheet" ? kHelpEditorFetches
                    : page && page->objectName() == "TopogSheet" ? kHelpEditorTopography
                                                                 : kHelpEditorDetails;
  ShowHelpTopic(frame ? kHelpEditor : topic);
}

// The base classes hide the window, which moves the focus and ends the
// entry of a box or cell: none of this window's handlers may hear of it.
TArxEdit2F::~TArxEdit2F() {
  disconnect(focusWatch_);
  for (QObject* child : findChildren<QObject*>()) child->removeEventFilter(this);
  platform::DetachChildSignals(this);
}

}  // namespace windengine
