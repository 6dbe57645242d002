// The control's window: a push button holding the engine component, with
// its popup menu of site commands and its site file dialogs.
#pragma once

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <functional>

#include "windengine/arx31component.h"

namespace windengine {

class TArx31 : public QPushButton {
  Q_OBJECT
 public:
  explicit TArx31(QWidget* parent = nullptr);

  Arx31Component& Component() { return component_; }
  const Arx31Component& Component() const { return component_; }

  QMenu* PopUp = nullptr;
  QAction *Manual = nullptr, *AutoSafe = nullptr;
  QAction *BrowseItem = nullptr, *SelectItem = nullptr, *OpenItem = nullptr, *SaveItem = nullptr, *EditItem = nullptr;
  QAction *OptionsItem = nullptr, *ReportItem = nullptr;

  // A character key reaching the button: the handler may change it (0
  // discards it) before the button goes on with it.
  std::function<void(short& key)> keyPressed;
  // Opening the popup menu (tests call it; a right click does it too).
  void PopUpOpening();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Arx31Component component_;
};

}  // namespace windengine
