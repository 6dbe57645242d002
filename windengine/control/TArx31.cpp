/*
 * A push button that fronts a wind-site component through a right-click menu and filters typed
 * keys. The constructor builds the menu and wires each action to the component it holds, so the
 * button keeps no site state of its own. Key presses pass through the optional keyPressed
 * callback, which may change or swallow the character before QPushButton acts on it.
 */
#include "windengine/control/TArx31.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

#include "platform/ui_services.h"

namespace windengine {

namespace {
platform::FileDialogRequest SiteFileRequest(const char* title) {
  platform::FileDialogRequest r;
  r.title = title;
  r.filter = "Aerix files (*.Kwo)|*.Kwo";
  r.defaultExt = "Kwo";
  return r;
}
}  // namespace

TArx31::TArx31(QWidget* parent) : QPushButton(parent) {
  setObjectName("Arx31");
  PopUp = new QMenu(this);
  QMenu* wizard = PopUp->addMenu("Wizard");
  Manual = wizard->addAction("Manual");
  AutoSafe = wizard->addAction("AutoSafe");
  Manual->setCheckable(true);
  AutoSafe->setCheckable(true);
  Manual->setChecked(!component_.AutoWizard());
  AutoSafe->setChecked(component_.AutoWizard());
  PopUp->addSeparator();
  BrowseItem = PopUp->addAction("Browse");
  SelectItem = PopUp->addAction("Select");
  OpenItem = PopUp->addAction("Open");
  SaveItem = PopUp->addAction("Save");
  EditItem = PopUp->addAction("Edit");
  PopUp->addSeparator();
  OptionsItem = PopUp->addAction("Options");
  ReportItem = PopUp->addAction("Report");
  resize(30, 30);

  Arx31Component& c = component_;
  // Qt toggles a checkable action before triggered fires, so choosing the ticked entry would
  // untick it; setting both marks here keeps exactly one ticked.
  connect(Manual, &QAction::triggered, this, [this, &c] {
    c.SetAutoWizard(false);
    Manual->setChecked(true);
    AutoSafe->setChecked(false);
  });
  connect(AutoSafe, &QAction::triggered, this, [this, &c] {
    c.SetAutoWizard(true);
    AutoSafe->setChecked(true);
    Manual->setChecked(false);
  });
  connect(BrowseItem, &QAction::triggered, this, [&c] {
    // The && stops at a false Browse, so GBSite is not asked and the wizard does not start.
    if (c.Browse() && c.GBSite() == 1) c.Wizard();
  });
  connect(SelectItem, &QAction::triggered, this, [&c] {
    if (c.SelectDlg() && c.GBSite() == 1) c.Wizard();
  });
  connect(OpenItem, &QAction::triggered, this, [&c] {
    if (const auto file = platform::Ui().OpenFileDialog(SiteFileRequest("Open"))) c.LoadSite(*file);
  });
  connect(SaveItem, &QAction::triggered, this, [&c] {
    if (const auto file = platform::Ui().SaveFileDialog(SiteFileRequest("Save As"))) c.SaveSite(*file);
  });
  connect(EditItem, &QAction::triggered, this, [&c] { c.Edit(); });
  connect(OptionsItem, &QAction::triggered, this, [&c] { c.setOptions(); });
  connect(ReportItem, &QAction::triggered, this, [&c] { c.QuickReport(); });
}

void TArx31::PopUpOpening() { component_.SetAutoSite(false); }

void TArx31::contextMenuEvent(QContextMenuEvent* event) {
  // Must come before exec, which blocks until the menu closes and runs the chosen action's handler
  // meanwhile.
  PopUpOpening();
  PopUp->exec(event->globalPos());
}

void TArx31::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  // Keys without text, such as arrows, and text of several UTF-16 units bypass the callback, which
  // takes a single short.
  if (!keyPressed || text.size() != 1) return QPushButton::keyPressEvent(event);
  short key = short(text.at(0).unicode());
  const short before = key;
  keyPressed(key);
  if (key == 0) {
    // Accepting a swallowed key stops Qt from offering it to the parent widget.
    event->accept();
    return;
  }
  if (key == before) return QPushButton::keyPressEvent(event);
  // The button goes on with the character the handler gave.
  const QChar changed = QChar(ushort(key));
  // Qt letter key codes are the uppercase characters: 'b' (98) gives 'B' (66), which is Key_B.
  const int code = changed == QChar(' ') ? int(Qt::Key_Space) : int(changed.toUpper().unicode());
  QKeyEvent replaced(event->type(), code, event->modifiers(), QString(changed));
  QPushButton::keyPressEvent(&replaced);
  // Qt looks at the original event to decide on propagation, so the substitute's outcome is copied
  // back.
  event->setAccepted(replaced.isAccepted());
  // Its own key's release never comes for a space put in its place.
  if (code == Qt::Key_Space && isDown()) {
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, event->modifiers(), " ");
    QPushButton::keyReleaseEvent(&release);
  }
}

}  // namespace windengine
