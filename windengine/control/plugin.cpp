// The server library Arx31XControl1: its class factory as a Qt plugin, and
// the four entry points of an in-process server.
#include <dlfcn.h>

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <memory>

#include "platform/com.h"
#include "platform/numtext.h"
#include "platform/ui_services.h"
#include "windengine/errorlogwindow.h"
#include "windengine/control/TArx31X.h"
#include "windengine/ui/sitewindows.h"

#define ARX31X_EXPORT extern "C" __attribute__((visibility("default")))

namespace windengine {

using platform::com::HRESULT;

class Arx31XFactory : public QObject, public platform::com::ClassFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID PurlexClassFactory_iid FILE "Arx31XControl1.json")
  Q_INTERFACES(platform::com::ClassFactory)

 public:
  QObject* CreateInstance(const std::string& clsid, QWidget* parent, HRESULT& hr) override {
    if (!platform::EqualsNoCase(clsid, kArx31XClsid)) {
      hr = platform::com::CLASS_E_CLASSNOTAVAILABLE;
      return nullptr;
    }
    // The host owns the application; a control never makes one.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
      hr = platform::com::CO_E_NOTINITIALIZED;
      return nullptr;
    }
    if (!windowsRegistered_) {
      RegisterEngineWindows();
      // The engine's messages: in its error-log window, or in the host's boxes.
      StartErrorLogWindow();
      windowsRegistered_ = true;
    }
    auto* control = new TArx31X(parent);
    ++alive_;
    connect(control, &QObject::destroyed, this, [this] { --alive_; });
    hr = platform::com::S_OK;
    return control;
  }
  bool CanUnloadNow() const override { return alive_ == 0; }
  void SetHostServices(const platform::com::HostServices& services) override {
    // This library keeps its own copy of the platform services: without the
    // host's, its boxes and file dialogs would go unseen.
    if (!services.ui) return;
    forwarding_ = std::make_unique<platform::ForwardingUi>(services.ui);
    platform::SetUi(forwarding_.get());
  }

 private:
  int alive_ = 0;
  bool windowsRegistered_ = false;
  std::unique_ptr<platform::ForwardingUi> forwarding_;
};

namespace {

std::string LibraryPath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LibraryPath), &info) == 0 || !info.dli_fname) return "";
  return info.dli_fname;
}

platform::com::ControlRegistration Registration() {
  platform::com::ControlRegistration r;
  r.clsid = kArx31XClsid;
  r.progId = kArx31XProgId;
  r.description = "Arx31X Control";
  r.libraryPath = LibraryPath();
  r.typeLibId = kArx31XLibId;
  r.typeLibName = "Arx31XControl1 Library";
  r.interfaces = {{kIArx31XIid, "IArx31X"}, {kIArx31XEventsIid, "IArx31XEvents"}};
  r.miscStatus = "0";
  // Recompose on resize, cannot link inside, inside-out, activate when
  // visible, set client site first.
  r.miscStatusContent = "131473";
  r.toolboxBitmap = 1;
  return r;
}

}  // namespace

}  // namespace windengine

extern "C" QObject* qt_plugin_instance();

ARX31X_EXPORT windengine::HRESULT DllRegisterServer() {
  return platform::com::RegisterControl(windengine::Registration());
}

ARX31X_EXPORT windengine::HRESULT DllUnregisterServer() {
  return platform::com::UnregisterControl(windengine::Registration());
}

ARX31X_EXPORT windengine::HRESULT DllGetClassObject(const char* clsid, platform::com::ClassFactory** factory) {
  if (!factory) return platform::com::E_POINTER;
  *factory = nullptr;
  if (!clsid || !platform::EqualsNoCase(clsid, windengine::kArx31XClsid)) return platform::com::CLASS_E_CLASSNOTAVAILABLE;
  *factory = qobject_cast<platform::com::ClassFactory*>(qt_plugin_instance());
  return *factory ? platform::com::S_OK : platform::com::E_UNEXPECTED;
}

ARX31X_EXPORT windengine::HRESULT DllCanUnloadNow() {
  auto* factory = qobject_cast<platform::com::ClassFactory*>(qt_plugin_instance());
  return !factory || factory->CanUnloadNow() ? platform::com::S_OK : platform::com::S_FALSE;
}

#include "plugin.moc"
