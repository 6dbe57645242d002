// The library's windows and desktop services: a Qt application to show
// them in, the message boxes and file dialogs (the desktop's, or the
// console's without one), the site panel over the exports, the selector and
// the two reports.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QPointer>
#include <QVersionNumber>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/qt_ui_services.h"
#include "platform/ui_services.h"
#include "windengine/engine.h"
#include "windengine/errorlogwindow.h"
#include "windengine/errorsink.h"
#include "windengine/pickers.h"
#include "windengine/ui/TPanel2F.h"
#include "windengine/ui/TQuickRep2F.h"
#include "windengine/ui/TRTFRep2F.h"
#include "windengine/ui/pickerdialogs.h"
#include "windengine/ui/sitewindows.h"
#include "windlib/aerix30.h"
#include "windlib/desktop.h"
#include "windlib/library.h"
#include "windlib/widestring.h"

namespace windlib {

namespace {

std::string Environment(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// An X server answers on the display named. Asked through the library Qt's
// own X platform loads, so nothing more is linked.
bool XServerAnswers(const std::string& display) {
  if (display.empty()) return false;
  void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!xcb) return false;
  using Connect = void* (*)(const char*, int*);
  using HasError = int (*)(void*);
  using Disconnect = void (*)(void*);
  const auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
  const auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
  const auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
  bool answers = false;
  if (connect && hasError && disconnect) {
    void* connection = connect(display.c_str(), nullptr);
    answers = connection && hasError(connection) == 0;
    if (connection) disconnect(connection);
  }
  dlclose(xcb);
  return answers;
}

// A Wayland compositor answers on its socket, named as the Wayland client
// library names it (wayland-0 when WAYLAND_DISPLAY is unset). A socket left
// behind by one that has gone refuses the connection.
bool WaylandCompositorAnswers() {
  const char* set = std::getenv("WAYLAND_DISPLAY");
  const std::string name = set ? set : "wayland-0";
  if (name.empty()) return false;
  const std::string runtime = Environment("XDG_RUNTIME_DIR");
  if (name[0] != '/' && (runtime.empty() || runtime[0] != '/')) return false;
  const std::string path = name[0] == '/' ? name : runtime + "/" + name;
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // Not blocking: a compositor too busy to take the connection at once is
  // still there.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  const bool answers =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EAGAIN;
  ::close(fd);
  return answers;
}

// The names of the platform plugins Qt can load here, folded: those built
// in, and those in the folders Qt looks in (QT_QPA_PLATFORM_PLUGIN_PATH
// itself and the platforms folder of it, of each QT_PLUGIN_PATH entry, of
// Qt's plugin folder and of the program's folder). Read from each plugin's
// metadata, as Qt matches them, without loading any.
std::set<std::string> InstalledPlatforms() {
  std::set<std::string> names;
  const QVersionNumber qt = QLibraryInfo::version();
  const auto take = [&](const QJsonObject& meta) {
    if (!meta.value("IID").toString().startsWith("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface"))
      return;
    // Qt passes over a plugin built for another major version or a newer
    // minor one.
    const int version = meta.value("version").toInt();
    if ((version >> 16) != qt.majorVersion() || ((version >> 8) & 0xff) > qt.minorVersion()) return;
    for (const QJsonValue key : meta.value("MetaData").toObject().value("Keys").toArray())
      names.insert(AsciiLower(key.toString().toStdString()));
  };
  for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins()) take(plugin.metaData());
  QStringList folders;
  if (const QString direct = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !direct.isEmpty())
    folders << direct << direct + "/platforms";
  for (const QString& path : qEnvironmentVariable("QT_PLUGIN_PATH").split(':', Qt::SkipEmptyParts))
    folders << path + "/platforms";
  folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms";
  folders << QFileInfo(QFile::symLinkTarget("/proc/self/exe")).absolutePath() + "/platforms";
  for (const QString& folder : folders) {
    const QDir dir(folder);
    for (const QString& file : dir.entryList(QDir::Files)) {
      const QString path = dir.absoluteFilePath(file);
      if (QLibrary::isLibrary(path)) take(QPluginLoader(path).metaData());
    }
  }
  return names;
}

// The platform the library's own application is made on: the one Qt
// would take first, where it shows windows on a desktop the library can
// reach (see DesktopPlatform). None in a console: Qt ends the whole
// program when no platform it tries can start (an X or Wayland display
// that does not answer, an unknown name), and a message box on a platform
// that shows nothing (offscreen, minimal, vnc, a framebuffer) waits for an
// answer nobody can give. Decided once.
const std::optional<std::string>& LibraryPlatform() {
  static const std::optional<std::string> platform = [] {
    std::optional<std::set<std::string>> installed;
    std::optional<bool> x, wayland;
    DesktopProbes probes;
    probes.installed = [&](const std::string& name) {
      if (!installed) installed = InstalledPlatforms();
      return installed->count(name) > 0;
    };
    probes.xServerAnswers = [&] {
      if (!x) x = XServerAnswers(Environment("DISPLAY"));
      return *x;
    };
    probes.waylandCompositorAnswers = [&] {
      if (!wayland) wayland = WaylandCompositorAnswers();
      return *wayland;
    };
    return DesktopPlatform(QtPlatformOrder([](const char* name) { return std::getenv(name); }), probes);
  }();
  return platform;
}

// The desktop's services once there is one; the console's until then.
class LibraryUi : public platform::UiServices {
 public:
  int MsgBox(const std::string& prompt, int style, const std::string& title) override {
    if (EnsureGui()) return qt_.MsgBox(prompt, style, title);
    std::fprintf(stderr, "Aerix30: %s%s%s\n", title.c_str(), title.empty() ? "" : ": ", prompt.c_str());
    return platform::DefaultAnswer(style);
  }
  std::optional<std::string> OpenFileDialog(const platform::FileDialogRequest& request) override {
    if (!EnsureGui()) return std::nullopt;
    return qt_.OpenFileDialog(request);
  }
  std::optional<std::string> SaveFileDialog(const platform::FileDialogRequest& request) override {
    if (!EnsureGui()) return std::nullopt;
    return qt_.SaveFileDialog(request);
  }
  bool ShellExecute(const platform::ShellRequest& request) override {
    return EnsureGui() && qt_.ShellExecute(request);
  }
  void SendTab() override {
    if (EnsureGui()) qt_.SendTab();
  }
  void Beep() override {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) qt_.Beep();
  }

 private:
  platform::QtUiServices qt_;
};

// Without a display the error-list window's lines go to standard error,
// as the console's message boxes do.
class ConsoleErrorLog : public windengine::ErrorLog {
 public:
  void ShowAndAdd(const std::string& line) override {
    std::fprintf(stderr, "Aerix30: %s: %s\n", caption_.c_str(), line.c_str());
  }
  void Hide() override {}
  void SetCaption(const std::string& caption) override { caption_ = caption; }

 private:
  std::string caption_ = windengine::BuiltInErrorLog().caption;
};

ConsoleErrorLog& ConsoleLog() {
  static ConsoleErrorLog log;
  return log;
}

bool g_windowsReady = false;
// The process is ending: Qt's own statics may be gone already, so nothing
// Qt-side may run any more.
bool g_exiting = false;

// The library's lasting window goes while Qt can still take it down: when
// the application is destroyed (post routine), or at exit before Qt's
// statics registered earlier are.
void FreeLibraryWindows() {
  if (!g_windowsReady) return;
  g_windowsReady = false;
  windengine::EndErrorLogWindow();
  windengine::SetErrorLog(&ConsoleLog());
}

void FreeWindowsAtExit() {
  if (!g_exiting && QCoreApplication::instance()) {
    qRemovePostRoutine(&FreeLibraryWindows);
    FreeLibraryWindows();
  }
  g_exiting = true;
}

// The engine's windows and the error-log window, once a desktop is there.
void PrepareWindows() {
  if (g_windowsReady) return;
  g_windowsReady = true;
  windengine::RegisterEngineWindows();
  windengine::StartErrorLogWindow();
  qAddPostRoutine(&FreeLibraryWindows);
  // Registered after the application and its first statics, so it runs
  // before they are destroyed; also run when the library is unloaded.
  static const bool atExit = std::atexit(&FreeWindowsAtExit) == 0;
  (void)atExit;
}

// The window an export has open, so a call made while it is open does not
// open it again.
QPointer<QWidget> g_panel, g_selector, g_quickReport, g_formattedReport;

bool AlreadyOpen(const QPointer<QWidget>& window, const char* name) {
  if (!window) return false;
  Fail(name, "Exception - the window is already open", A30_ERROR_REPORT);
  window->raise();
  window->activateWindow();
  return true;
}

// The site panel over the library's exports, so a panel action and a call
// from outside change the same state the same way.
class LibraryPanel : public windengine::PanelBackend {
 public:
  std::string Version() override { return Text(&A30_Version); }
  std::string SiteTitle() override { return Text(&A30_getTitle); }
  std::string SiteID() override { return Text(&A30_getSiteID); }
  int MapType() override { return A30_getBrowseMap(); }
  void SetMapType(int type) override { A30_setBrowseMap(type); }
  bool AutoSite() override { return A30_getAutoSite() != 0; }
  void SetAutoSite(bool on) override { A30_setAutoSite(on); }
  bool AutoWizard() override { return A30_getAutoWizard() != 0; }
  void SetAutoWizard(bool on) override { A30_setAutoWizard(on); }
  bool DGMode() override { return A30_getDGMode() != 0; }
  void SetDGMode(bool on) override { A30_setDGMode(on); }
  bool SelectReference(std::string& ref) override {
    windengine::Pickers().SelectedNGR = SiteID().substr(0, 8);
    bool shown = false;
    if (!ShowSelectorWindow(shown)) return false;
    ref = windengine::Pickers().SelectedNGR;
    return true;
  }
  int BuildSite(const std::string& ref) override {
    WithWide(ref, &A30_setSiteID);
    return A30_GBSite();
  }
  bool BrowseReference(std::string& ref) override {
    if (!A30_Browse()) return false;
    ref = SiteID();
    return true;
  }
  void NewSiteWizard(bool afterBrowse) override {
    if (afterBrowse) A30_Wizard();
    else if (A30_getAutoWizard()) A30_AutoWiz(1);
    else A30_ManWiz();
  }
  void ChosenWizard() override { A30_Wizard(); }
  void ManualWizard() override { A30_Wizard(); }
  void EditSite() override { A30_EditArx(); }
  void DefaultSite() override { A30_DefaultSite(); }
  void ReportingOptions() override { A30_setOptions(); }
  void QuickReport(QWidget*) override { A30_QuickReport(-1, -1); }
  bool ReadSite(const std::string& path) override { return WithWide(path, &A30_ReadKwo) != 0; }
  bool WriteSite(const std::string& path) override { return WithWide(path, &A30_WriteKwo) != 0; }
  // A cancelled build says nothing; a failed one says what failed.
  std::string BuildFailedMessage(int r, bool) override {
    if (r == 2) return "";
    return "The site at " + SiteID() + " could not be built from the national map data.";
  }

 private:
  static std::string Text(void (*get)(A30_BSTR*)) {
    A30_BSTR s = nullptr;
    get(&s);
    std::string text = FromWide(s);
    A30_SysFreeString(s);
    return text;
  }
  template <typename R>
  static R WithWide(const std::string& text, R (*call)(const A30_WCHAR*)) {
    A30_BSTR s = ToWide(text);
    if constexpr (std::is_void_v<R>) {
      call(s);
      A30_SysFreeString(s);
    } else {
      const R r = call(s);
      A30_SysFreeString(s);
      return r;
    }
  }
};

windengine::QuickReportDialect LibraryQuickReportDialect() {
  windengine::QuickReportDialect d;
  d.librarySpeedLine = true;
  d.alwaysTopographyFile = true;
  d.enMeanPressureLabel = "EN Mean V";
  d.truncatedNegatives = true;
  return d;
}

// Unloading the library while the application lives on frees its window
// (and the post routine that would point into the unloaded code); once the
// application or the process is going, the routines above did it.
__attribute__((destructor)) void UnloadLibrary() {
  if (g_exiting || !QCoreApplication::instance()) return;
  qRemovePostRoutine(&FreeLibraryWindows);
  FreeLibraryWindows();
}

}  // namespace

void InstallLibraryUi() {
  static LibraryUi ui;
  if (!platform::InstalledUi()) platform::SetUi(&ui);
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) PrepareWindows();
  else if (!g_windowsReady) windengine::SetErrorLog(&ConsoleLog());
}

bool NoDisplay(const char* name) {
  if (EnsureGui()) return false;
  Fail(name, "Exception - no display to show the window on", A30_ERROR_NO_DISPLAY);
  return true;
}

bool EnsureGui() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    PrepareWindows();
    return true;
  }
  // A console Qt program, or no desktop to show anything on.
  if (QCoreApplication::instance() || !LibraryPlatform()) return false;
  // On the platform chosen, not the first of QT_QPA_PLATFORM: that may be a
  // Wayland socket left behind, which Qt would try and end the program on.
  static int argc = 3;
  static char name[] = "Aerix30";
  static char option[] = "-platform";
  static std::string chosen = *LibraryPlatform();
  static char* argv[] = {name, option, chosen.data(), nullptr};
  // Lives as long as the library: the host's windows may share it.
  new QApplication(argc, argv);
  PrepareWindows();
  return true;
}

bool ShowPanelWindow() {
  if (AlreadyOpen(g_panel, "ShowPanel") || NoDisplay("ShowPanel")) return false;
  static LibraryPanel backend;
  windengine::TPanel2F panel(backend, nullptr);
  g_panel = &panel;
  panel.exec();
  return true;
}

bool ShowSelectorWindow(bool& shown) {
  shown = false;
  if (AlreadyOpen(g_selector, "SelectDlg") || NoDisplay("SelectDlg")) return false;
  windengine::TArxSiteSelect2F selector(nullptr);
  g_selector = &selector;
  shown = true;
  return selector.exec() == 1;
}

bool ShowQuickReportWindow() {
  if (AlreadyOpen(g_quickReport, "QuickReport") || NoDisplay("QuickReport")) return false;
  windengine::TQuickRep2F window(LibraryQuickReportDialect(), nullptr, true);
  g_quickReport = &window;
  window.exec();
  return true;
}

bool ShowFormattedReportWindow(const windengine::ReportSettings& settings, bool calculated) {
  if (AlreadyOpen(g_formattedReport, "RTFReport") || NoDisplay("RTFReport")) return false;
  windengine::TRTFRep2F window(settings, LibraryReportDialect(), calculated, nullptr);
  g_formattedReport = &window;
  window.exec();
  return true;
}

}  // namespace windlib
