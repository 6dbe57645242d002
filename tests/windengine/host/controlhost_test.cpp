// A small host of the wind engine control, as a program that embeds it
// would be: it knows the control only by its ProgID, its C++ interface and
// its dispatch interface, and links none of the engine.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "platform/com.h"
#include "platform/registry.h"
#include "platform/ui_services.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/test_env.h"
#include "windengine/control/IArx31X.h"

namespace {

using namespace platform::com;
namespace reg = platform::registry;

const std::string kLibrary = std::string(PURLEX_BIN_DIR) + "/Arx31XControl1.so";

HRESULT CallEntry(const char* name) {
  void* library = dlopen(kLibrary.c_str(), RTLD_NOW);
  EXPECT_NE(library, nullptr) << dlerror();
  if (!library) return E_FAIL;
  auto entry = reinterpret_cast<HRESULT (*)()>(dlsym(library, name));
  EXPECT_NE(entry, nullptr) << name;
  return entry ? entry() : E_FAIL;
}

TEST(ControlHost, RegistersCreatesByProgIdAndReadsTheSameValuesBothWays) {
  // The control's engine reads a linked copy of the sample data.
  const std::string data = testenv::TempDir() + "/hostdata/";
  std::filesystem::create_directories(data);
  testenv::LinkSampleEngineData(data);
  ::setenv("AERIX_DATA_DIR", data.c_str(), 1);

  // Nothing registered in the fresh settings file yet.
  EXPECT_EQ(CreateObject("Arx31XControl1.Arx31X").hr, REGDB_E_CLASSNOTREG);
  ASSERT_EQ(CallEntry("DllRegisterServer"), S_OK);
  const std::string cls = std::string("CLSID\\") + windengine::kArx31XClsid;
  EXPECT_EQ(reg::ReadValue(reg::HKEY_CLASSES_ROOT, cls, ""), "Arx31X Control");
  EXPECT_EQ(reg::ReadValue(reg::HKEY_CLASSES_ROOT, cls + "\\InprocServer32", ""), kLibrary);
  EXPECT_EQ(reg::ReadValue(reg::HKEY_CLASSES_ROOT, cls + "\\ProgID", ""), "Arx31XControl1.Arx31X");
  EXPECT_EQ(reg::ReadValue(reg::HKEY_CLASSES_ROOT, cls + "\\MiscStatus\\1", ""), "131473");
  EXPECT_EQ(reg::ReadValue(reg::HKEY_CLASSES_ROOT, cls + "\\ToolboxBitmap32", ""), kLibrary + ",1");
  EXPECT_TRUE(reg::KeyExists(reg::HKEY_CLASSES_ROOT, cls + "\\Control"));
  EXPECT_FALSE(reg::ReadValue(reg::HKEY_CLASSES_ROOT, cls + "\\InprocServer32", "ThreadingModel"));
  EXPECT_EQ(reg::ReadValue(reg::HKEY_CLASSES_ROOT, "Arx31XControl1.Arx31X\\CLSID", ""), windengine::kArx31XClsid);

  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  // The host lends its message boxes: the control's reports come to them.
  platform::ScriptedUi ui;
  platform::SetUi(&ui);
  const Created created = CreateObject("Arx31XControl1.Arx31X", &window, {&platform::Ui});
  ASSERT_EQ(created.hr, S_OK);
  auto* control = qobject_cast<QWidget*>(created.object);
  ASSERT_NE(control, nullptr);
  layout->addWidget(control);
  ASSERT_TRUE(ShowActive(window));
  auto* target = qobject_cast<DispatchTarget*>(created.object);
  auto* direct = qobject_cast<windengine::IArx31X*>(created.object);
  ASSERT_NE(target, nullptr);
  ASSERT_NE(direct, nullptr);

  QSignalSpy built(created.object, SIGNAL(OnSiteBuilt()));
  auto put = [&](const char* name, QVariant v) {
    QVariantList args{v};
    return Invoke(*target, name, DISPATCH_PROPERTYPUT, args).hr;
  };
  ASSERT_EQ(put("Errormode", 1), S_OK);
  ASSERT_EQ(put("SiteID", "TQ301802"), S_OK);
  ASSERT_EQ(put("AutoSite", true), S_OK);
  ASSERT_EQ(put("Tick", 0), S_OK);
  ASSERT_EQ(put("Units", 1), S_OK);  // dynamic pressures
  EXPECT_EQ(Invoke(*target, "GBSite", DISPATCH_METHOD).value.toInt(), 1);
  EXPECT_EQ(built.count(), 1);
  EXPECT_EQ(Invoke(*target, "Calculate", DISPATCH_METHOD).value.toInt(), -1);
  for (int i = 0; i < 12; ++i) {
    const InvokeResult late = Invoke(*target, "BSGust", DISPATCH_METHOD, {i});
    ASSERT_EQ(late.hr, S_OK);
    float value = 0;
    ASSERT_EQ(direct->BSGust(i, &value), S_OK);
    EXPECT_EQ(late.value.toFloat(), value) << i;
    EXPECT_GT(value, 100.0f) << i;  // London gusts, in Pa
  }
  // An engine message in box mode shows in the host's box.
  ASSERT_EQ(put("Errormode", 2), S_OK);
  ASSERT_EQ(put("H", -1.0), S_OK);
  EXPECT_EQ(Invoke(*target, "Calculate", DISPATCH_METHOD).value.toInt(), 0);
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(ui.shown.front().prompt.rfind("ArxCalculate: Height negative", 0), 0u) << ui.shown.front().prompt;
  ASSERT_EQ(put("H", 10.0), S_OK);
  // A failure's information reaches a direct caller too.
  float none = 0;
  EXPECT_EQ(direct->BSGust(12, &none), E_UNEXPECTED);
  const auto info = GetErrorInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->source, "Arx31XControl1.Arx31X");

  delete created.object;
  ASSERT_EQ(CallEntry("DllUnregisterServer"), S_OK);
  EXPECT_FALSE(reg::KeyExists(reg::HKEY_CLASSES_ROOT, cls));
  EXPECT_FALSE(reg::KeyExists(reg::HKEY_CLASSES_ROOT, "Arx31XControl1.Arx31X"));
  EXPECT_EQ(CreateObject("Arx31XControl1.Arx31X").hr, REGDB_E_CLASSNOTREG);
  ::unsetenv("AERIX_DATA_DIR");
  platform::SetUi(nullptr);
}

}  // namespace
