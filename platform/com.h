// What COM callers expect of a control, on Qt: status codes and error
// information, a DISPID table beside an interface whose members are a
// QObject's invokable methods and properties, late-bound calls by DISPID
// or by name, one event sink per connection point, registration in the
// settings registry, and creation by ProgID from a registered plugin.
#pragma once

#include <QObject>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;
namespace platform {
class UiServices;
}

namespace platform::com {

using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_UNEXPECTED = HRESULT(0x8000FFFF);
constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001);
constexpr HRESULT E_POINTER = HRESULT(0x80004003);
constexpr HRESULT E_FAIL = HRESULT(0x80004005);
constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = HRESULT(0x80020003);
constexpr HRESULT DISP_E_TYPEMISMATCH = HRESULT(0x80020005);
constexpr HRESULT DISP_E_OVERFLOW = HRESULT(0x8002000A);
constexpr HRESULT DISP_E_UNKNOWNNAME = HRESULT(0x80020006);
constexpr HRESULT DISP_E_EXCEPTION = HRESULT(0x80020009);
constexpr HRESULT DISP_E_BADPARAMCOUNT = HRESULT(0x8002000E);
constexpr HRESULT CONNECT_E_NOCONNECTION = HRESULT(0x80040200);
constexpr HRESULT CONNECT_E_ADVISELIMIT = HRESULT(0x80040201);
constexpr HRESULT REGDB_E_CLASSNOTREG = HRESULT(0x80040154);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = HRESULT(0x80040111);
constexpr HRESULT CO_E_NOTINITIALIZED = HRESULT(0x800401F0);
constexpr HRESULT SELFREG_E_CLASS = HRESULT(0x80040201);  // shares its number with the one above, as in COM

constexpr bool Failed(HRESULT hr) { return hr < 0; }

// Booleans as COM carries them.
using VariantBool = short;
constexpr VariantBool VARIANT_TRUE = -1;
constexpr VariantBool VARIANT_FALSE = 0;
constexpr VariantBool ToVariantBool(bool b) { return b ? VARIANT_TRUE : VARIANT_FALSE; }
constexpr bool FromVariantBool(VariantBool v) { return v != 0; }

// The error information of the thread's last failing call.
struct ErrorInfo {
  std::string description;
  std::string source;
  int helpContext = 0;
};
void SetErrorInfo(std::optional<ErrorInfo> info);
// The information set last on this thread, taken (cleared) by the read.
std::optional<ErrorInfo> GetErrorInfo();

// Invoke flags.
constexpr int DISPATCH_METHOD = 1;
constexpr int DISPATCH_PROPERTYGET = 2;
constexpr int DISPATCH_PROPERTYPUT = 4;
constexpr int DISPATCH_PROPERTYPUTREF = 8;

// One member of a dispatch interface: its name in the object's meta-object
// (an invokable method, or a property), DISPID, kind and hidden flag.
struct DispMember {
  enum Kind { Method, Property, PropertyGetOnly, PropertyWithPutRef };
  int dispid;
  const char* name;
  Kind kind;
  bool hidden = false;
};

class DispatchTable {
 public:
  explicit DispatchTable(std::vector<DispMember> members) : members_(std::move(members)) {}
  const std::vector<DispMember>& Members() const { return members_; }
  // Names compare without regard to case, as late-bound callers expect.
  const DispMember* ByName(std::string_view name) const;
  const DispMember* ById(int dispid) const;

 private:
  std::vector<DispMember> members_;
};

// An object late-bound calls reach: the meta-object carries the members;
// a member that fails says so through Fail before it returns.
class DispatchTarget {
 public:
  virtual ~DispatchTarget() = default;
  virtual QObject* DispatchObject() = 0;
  virtual const DispatchTable& DispatchMembers() const = 0;

  // Called by a member that fails: the status and the error information
  // the caller receives.
  void Fail(HRESULT hr, ErrorInfo info);
  struct Failure {
    HRESULT hr;
    ErrorInfo info;
  };
  std::optional<Failure> TakeFailure();

 private:
  std::optional<Failure> failure_;
};

// A late-bound call's outcome: the status, the result, and on failure the
// error information (also set as the thread's).
struct InvokeResult {
  HRESULT hr = S_OK;
  QVariant value;
  ErrorInfo error;
};

HRESULT GetIDsOfNames(const DispatchTable& table, std::string_view name, int& dispid);
// args are passed by value, or by reference where the member's parameter
// is a reference: the member's changes are written back into args.
InvokeResult Invoke(DispatchTarget& target, int dispid, int flags, QVariantList& args);
InvokeResult Invoke(DispatchTarget& target, std::string_view name, int flags, QVariantList& args);
inline InvokeResult Invoke(DispatchTarget& target, std::string_view name, int flags, QVariantList&& args = {}) {
  return Invoke(target, name, flags, args);
}

// A sink as COM calls it: the event's DISPID and its arguments, by
// reference where the event's parameter is.
using EventSink = std::function<void(int dispid, QVariantList& args)>;

// A connection point that takes one sink.
class ConnectionPoint {
 public:
  // CONNECT_E_ADVISELIMIT when a sink is connected already.
  HRESULT Advise(EventSink sink, std::uint32_t& cookie);
  HRESULT Unadvise(std::uint32_t cookie);
  bool Connected() const { return bool(sink_); }
  // Calls the sink, when there is one, before returning.
  void Fire(int dispid, QVariantList& args);
  void Fire(int dispid) {
    QVariantList none;
    Fire(dispid, none);
  }

 private:
  EventSink sink_;
  std::uint32_t cookie_ = 0, next_ = 1;
};

// The factory a control library's plugin gives: instances of its classes.
// What a host lends the server libraries it loads: its message boxes and
// file dialogs, so a control's windows ask the way the host's own do.
struct HostServices {
  UiServices& (*ui)() = nullptr;
};

class ClassFactory {
 public:
  virtual ~ClassFactory() = default;
  // Called before each CreateInstance.
  virtual void SetHostServices(const HostServices& services) {}
  // The new instance (owned by the caller or by parent), or nothing with
  // the status.
  virtual QObject* CreateInstance(const std::string& clsid, QWidget* parent, HRESULT& hr) = 0;
  // Whether no instance is alive, so the library could be unloaded.
  virtual bool CanUnloadNow() const = 0;
};

// A control's stored properties as a property bag (name to value), loaded
// in the control's own order.
class PersistPropertyBag {
 public:
  virtual ~PersistPropertyBag() = default;
  virtual HRESULT LoadFromPropertyBag(const QVariantMap& bag) = 0;
  virtual QVariantMap SaveToPropertyBag() const = 0;
};

// Registers the server library at path by its own DllRegisterServer, as
// an installer does; the status.
HRESULT RegisterServerLibrary(const std::string& path);

// What registration writes for an in-process control.
struct ControlRegistration {
  std::string clsid;        // "{...}"
  std::string progId;       // "Library.Class"
  std::string description;  // the class's name for people
  std::string libraryPath;  // the server library
  std::string typeLibId;    // "{...}"
  std::string typeLibName;  // the library's help string
  std::string typeLibVersion = "1.0";
  std::vector<std::pair<std::string, std::string>> interfaces;  // IID, name
  std::string miscStatus = "0";
  std::string miscStatusContent;  // "MiscStatus\1"
  int toolboxBitmap = 1;
  std::string verb = "&Properties...,0,2";
};
// Writes every key and value at once (HKEY_CLASSES_ROOT of the settings
// registry); the status.
HRESULT RegisterControl(const ControlRegistration& r);
// Removes what RegisterControl wrote.
HRESULT UnregisterControl(const ControlRegistration& r);

// Creates an instance by ProgID: the registered class, its library loaded
// as a plugin, its factory asked. A Qt application must exist already: a
// library never makes one behind its host's back.
struct Created {
  HRESULT hr = S_OK;
  QObject* object = nullptr;
};
Created CreateObject(const std::string& progId, QWidget* parent = nullptr, const HostServices& host = {});

}  // namespace platform::com

#define PurlexClassFactory_iid "org.purlex.com.ClassFactory/1.0"
Q_DECLARE_INTERFACE(platform::com::ClassFactory, PurlexClassFactory_iid)
// A created object gives its late-bound face through qobject_cast.
#define PurlexDispatchTarget_iid "org.purlex.com.DispatchTarget/1.0"
Q_DECLARE_INTERFACE(platform::com::DispatchTarget, PurlexDispatchTarget_iid)
#define PurlexPersistPropertyBag_iid "org.purlex.com.PersistPropertyBag/1.0"
Q_DECLARE_INTERFACE(platform::com::PersistPropertyBag, PurlexPersistPropertyBag_iid)
