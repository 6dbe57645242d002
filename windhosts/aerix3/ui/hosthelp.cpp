/*
 * Opens help pages for F1 by context number. Each widget may carry a number as a dynamic property;
 * the shortcut looks for the nearest one from the focus outwards, and the number is then mapped to
 * a page in the "enginehelp" folder.
 */
#include "windhosts/aerix3/ui/hosthelp.h"

#include <QApplication>
#include <QShortcut>
#include <QVariant>
#include <QWidget>
#include <filesystem>
#include <string>

#include "platform/apppath.h"
#include "platform/ui_services.h"

namespace aerix3 {

namespace {
constexpr const char* kProperty = "helpContext";
}

void SetHelpContext(QWidget* widget, int context) { widget->setProperty(kProperty, context); }

// Context 23 gives "topic23.html" when that file exists; otherwise, and for 0 or less, the index
// is used. The error code keeps a failed file check from throwing.
std::string HostHelpPage(int context, const std::string& folder) {
  const std::string index = platform::JoinPath(folder, "index.html");
  if (context <= 0) return index;
  const std::string topic = platform::JoinPath(folder, "topic" + std::to_string(context) + ".html");
  std::error_code ec;
  return std::filesystem::is_regular_file(topic, ec) ? topic : index;
}

void ShowHostHelp(int context) {
  const std::string page = HostHelpPage(context, platform::JoinPath(platform::AppPath(), "enginehelp"));
  platform::OpenInBrowser(page);
}

void AttachHostHelp(QWidget* window, int context) {
  SetHelpContext(window, context);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
  f1->setContext(Qt::WindowShortcut);
  QObject::connect(f1, &QShortcut::activated, window, [window] {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
      // The innermost number wins, so a control can override its window. An explicit 0 also ends
      // the search and opens the index.
      if (const QVariant c = w->property(kProperty); c.isValid()) return ShowHostHelp(c.toInt());
      if (w == window) break;
    }
    // Reached when no widget has the focus, for example.
    ShowHostHelp(window->property(kProperty).toInt());
  });
}

}  // namespace aerix3
