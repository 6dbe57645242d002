#include "windhosts/aerix3/ui/hosthelp.h"

#include <QApplication>
#include <QShortcut>
#include <QVariant>
#include <QWidget>
#include <string>

#include "platform/apppath.h"
#include "platform/ui_services.h"

namespace aerix3 {

namespace {
constexpr const char* kProperty = "helpContext";
}

void SetHelpContext(QWidget* widget, int context) { widget->setProperty(kProperty, context); }

void ShowHostHelp(int context) {
  const std::string folder = platform::JoinPath(platform::AppPath(), "enginehelp");
  const std::string page = context > 0 ? "topic" + std::to_string(context) + ".html" : "index.html";
  platform::Ui().ShellExecute({"OPEN", platform::JoinPath(folder, page), ""});
}

void AttachHostHelp(QWidget* window, int context) {
  SetHelpContext(window, context);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
  f1->setContext(Qt::WindowShortcut);
  QObject::connect(f1, &QShortcut::activated, window, [window] {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
      if (const QVariant c = w->property(kProperty); c.isValid()) return ShowHostHelp(c.toInt());
      if (w == window) break;
    }
    ShowHostHelp(window->property(kProperty).toInt());
  });
}

}  // namespace aerix3
