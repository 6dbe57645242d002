/*
 * Late-bound calls enter through Invoke, which finds the member in the target's DispatchTable,
 * checks the flags against its kind, then runs a method through CallMethod or reads or writes a
 * property through Qt's meta-object. Incoming values pass through Convert first, so a bad argument
 * stops the call before the member runs. A member reports its own failure with
 * DispatchTarget::Fail, and Invoke collects it afterwards with TakeFailure. The registration half
 * writes the keys that CreateObject later follows from ProgID to CLSID to library path to plugin
 * factory.
 */
#include "platform/com.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPluginLoader>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>

#include "platform/numtext.h"
#include "platform/registry.h"

namespace platform::com {

namespace {
thread_local std::optional<ErrorInfo> t_errorInfo;
}

void SetErrorInfo(std::optional<ErrorInfo> info) { t_errorInfo = std::move(info); }

std::optional<ErrorInfo> GetErrorInfo() {
  std::optional<ErrorInfo> info = std::move(t_errorInfo);
  // Moving out of an optional leaves it engaged, so without this reset a second read would return
  // a moved-from ErrorInfo instead of nothing.
  t_errorInfo.reset();
  return info;
}

// The first match in table order wins. The pointer refers into members_, so it is good only while
// the table lives.
const DispMember* DispatchTable::ByName(std::string_view name) const {
  for (const DispMember& m : members_)
    if (EqualsNoCase(m.name, name)) return &m;
  return nullptr;
}

const DispMember* DispatchTable::ById(int dispid) const {
  for (const DispMember& m : members_)
    if (m.dispid == dispid) return &m;
  return nullptr;
}

void DispatchTarget::Fail(HRESULT hr, ErrorInfo info) { failure_ = Failure{hr, std::move(info)}; }

std::optional<DispatchTarget::Failure> DispatchTarget::TakeFailure() {
  std::optional<Failure> f = std::move(failure_);
  failure_.reset();
  return f;
}

HRESULT GetIDsOfNames(const DispatchTable& table, std::string_view name, int& dispid) {
  const DispMember* m = table.ByName(name);
  if (!m) return DISP_E_UNKNOWNNAME;
  dispid = m->dispid;
  return S_OK;
}

namespace {

InvokeResult Failure(HRESULT hr, std::string description = {}) {
  InvokeResult r;
  r.hr = hr;
  r.error.description = std::move(description);
  return r;
}

template <typename T>
bool Fits(double v) {
  // Within the integer's range once rounded.
  return v >= double(std::numeric_limits<T>::min()) - 0.5 && v < double(std::numeric_limits<T>::max()) + 0.5;
}

// A late-bound value converted to a member's type as the dispatch rules
// convert: a number given for an integer must be finite and fit it, and a
// Boolean is not a whole number (Booleans themselves travel as 16-bit
// integers, so those take one). Nothing is converted on a failure.
HRESULT Convert(QVariant& value, QMetaType type) {
  const int to = type.id();
  const int from = value.typeId();
  const bool real = from == QMetaType::Double || from == QMetaType::Float;
  const bool whole = from == QMetaType::Int || from == QMetaType::UInt || from == QMetaType::LongLong ||
                     from == QMetaType::ULongLong || from == QMetaType::Long || from == QMetaType::ULong;
  // limit only carries the target type T; its value is not used. Sources outside the two lists
  // above, such as strings, are left to QVariant's own conversion.
  auto check = [&](auto limit) -> HRESULT {
    using T = decltype(limit);
    if (from == QMetaType::Bool && !std::is_same_v<T, short>) return DISP_E_TYPEMISMATCH;
    if (real) {
      const double v = value.toDouble();
      if (!std::isfinite(v)) return DISP_E_TYPEMISMATCH;
      if (!Fits<T>(v)) return DISP_E_OVERFLOW;
    } else if (whole) {
      // Unsigned sources are compared as unsigned, since a large ULongLong would turn negative in
      // toLongLong. Signed ones need both ends: an Int of -1 for a UInt fails against 0, and an
      // Int of 40000 for a Short fails against 32767.
      const bool fits = from == QMetaType::ULongLong || from == QMetaType::ULong || from == QMetaType::UInt
                            ? value.toULongLong() <= std::uint64_t(std::numeric_limits<T>::max())
                            : value.toLongLong() >= std::int64_t(std::numeric_limits<T>::min()) &&
                                  value.toLongLong() <= std::int64_t(std::numeric_limits<T>::max());
      if (!fits) return DISP_E_OVERFLOW;
    }
    return S_OK;
  };
  HRESULT hr = S_OK;
  switch (to) {
    case QMetaType::Short: hr = check(short{}); break;
    case QMetaType::UShort: hr = check((unsigned short){}); break;
    case QMetaType::Int: hr = check(int{}); break;
    case QMetaType::UInt: hr = check((unsigned int){}); break;
    case QMetaType::LongLong: hr = check((long long){}); break;
    default: break;
  }
  if (Failed(hr)) return hr;
  return value.convert(type) ? S_OK : DISP_E_TYPEMISMATCH;
}

const char* ConversionFailure(HRESULT hr) { return hr == DISP_E_OVERFLOW ? "Overflow" : "Type mismatch"; }

// Storage for one argument of a meta-call, converted to the parameter's type.
struct Slot {
  QMetaType type;
  void* data = nullptr;
  Slot() = default;
  // With a null copy, create default-constructs the value; CallMethod uses this to make room for a
  // return value.
  Slot(QMetaType t, const void* copy) : type(t), data(t.create(copy)) {}
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;
  ~Slot() {
    if (data) type.destroy(data);
  }
};

// Picks the first method or slot, inherited ones included, with this exact name and parameter
// count. Overloads with the same count are not told apart by type.
InvokeResult CallMethod(QObject* object, const QMetaObject* meta, const char* name, QVariantList& args) {
  int index = -1;
  for (int i = 0; i < meta->methodCount(); ++i) {
    const QMetaMethod m = meta->method(i);
    if (m.name() == name && m.parameterCount() == args.size() &&
        (m.methodType() == QMetaMethod::Method || m.methodType() == QMetaMethod::Slot)) {
      index = i;
      break;
    }
  }
  if (index < 0) {
    for (int i = 0; i < meta->methodCount(); ++i)
      if (meta->method(i).name() == name) return Failure(DISP_E_BADPARAMCOUNT, "Wrong number of arguments");
    return Failure(DISP_E_MEMBERNOTFOUND, std::string("Member not found: ") + name);
  }
  const QMetaMethod method = meta->method(index);
  // argv holds bare pointers to the slots' data, so the slots must outlive metacall. unique_ptr
  // lets the vector grow although a Slot cannot be copied or moved.
  std::vector<std::unique_ptr<Slot>> storage;
  // metacall expects the return value's address at index 0 and the arguments from index 1, so two
  // arguments make three entries. Entry 0 stays null for a void method.
  std::vector<void*> argv(std::size_t(args.size()) + 1, nullptr);
  const QMetaType returnType = method.returnMetaType();
  std::unique_ptr<Slot> result;
  if (returnType.isValid() && returnType.id() != QMetaType::Void) {
    result = std::make_unique<Slot>(returnType, nullptr);
    argv[0] = result->data;
  }
  for (int i = 0; i < args.size(); ++i) {
    const QMetaType type = method.parameterMetaType(i);
    QVariant value = args[i];
    if (const HRESULT hr = Convert(value, type); Failed(hr))
      return Failure(hr, std::string(ConversionFailure(hr)) + " in argument " + std::to_string(i + 1));
    storage.push_back(std::make_unique<Slot>(type, value.constData()));
    argv[std::size_t(i) + 1] = storage.back()->data;
  }
  QMetaObject::metacall(object, QMetaObject::InvokeMetaMethod, index, argv.data());
  // Arguments the member takes by reference come back changed.
  const QList<QByteArray> names = method.parameterTypes();
  // The value comes back in the parameter's type, so a Double passed for an int reference returns
  // as an Int.
  for (int i = 0; i < args.size(); ++i)
    if (names[i].endsWith('&')) args[i] = QVariant(storage[std::size_t(i)]->type, storage[std::size_t(i)]->data);
  InvokeResult r;
  if (result) r.value = QVariant(result->type, result->data);
  return r;
}

}  // namespace

// Flags and kind must agree: flags of 3 (method or get) work on a method and on a property alike.
// A put is tested before a get, so flags with both bits write.
InvokeResult Invoke(DispatchTarget& target, int dispid, int flags, QVariantList& args) {
  const DispMember* member = target.DispatchMembers().ById(dispid);
  if (!member) return Failure(DISP_E_MEMBERNOTFOUND, "Unknown DISPID " + std::to_string(dispid));
  QObject* object = target.DispatchObject();
  const QMetaObject* meta = object->metaObject();
  // Drops a failure left from before this call, which would otherwise be reported as this member's
  // own.
  target.TakeFailure();
  InvokeResult r;
  if (member->kind == DispMember::Method) {
    if (!(flags & DISPATCH_METHOD)) return Failure(DISP_E_MEMBERNOTFOUND, "Not a property");
    r = CallMethod(object, meta, member->name, args);
  } else {
    const int index = meta->indexOfProperty(member->name);
    if (index < 0) return Failure(DISP_E_MEMBERNOTFOUND, std::string("Member not found: ") + member->name);
    QMetaProperty property = meta->property(index);
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
      if (member->kind == DispMember::PropertyGetOnly) return Failure(DISP_E_MEMBERNOTFOUND, "Read-only property");
      if ((flags & DISPATCH_PROPERTYPUTREF) && member->kind != DispMember::PropertyWithPutRef)
        return Failure(DISP_E_MEMBERNOTFOUND, "No put by reference");
      if (args.size() != 1) return Failure(DISP_E_BADPARAMCOUNT, "A put takes one value");
      QVariant value = args[0];
      if (const HRESULT hr = Convert(value, property.metaType()); Failed(hr)) return Failure(hr, ConversionFailure(hr));
      property.write(object, value);
    } else if (flags & DISPATCH_PROPERTYGET) {
      if (!args.isEmpty()) return Failure(DISP_E_BADPARAMCOUNT, "A get takes no value");
      r.value = property.read(object);
    } else {
      return Failure(DISP_E_MEMBERNOTFOUND, "Not a method");
    }
  }
  // A member can return normally and still have called Fail. Its status then replaces S_OK, and
  // the value is cleared because it came from a failed member.
  if (r.hr == S_OK) {
    if (auto failure = target.TakeFailure()) {
      r.hr = failure->hr;
      r.error = failure->info;
      r.value = QVariant();
    }
  }
  if (Failed(r.hr)) SetErrorInfo(r.error);
  return r;
}

// The name matches without regard to case, but the DISPID leads back to the table's own spelling,
// which the meta-object lookup needs exactly.
InvokeResult Invoke(DispatchTarget& target, std::string_view name, int flags, QVariantList& args) {
  int dispid = 0;
  if (const HRESULT hr = GetIDsOfNames(target.DispatchMembers(), name, dispid); Failed(hr))
    return Failure(hr, "Unknown name: " + std::string(name));
  return Invoke(target, dispid, flags, args);
}

HRESULT ConnectionPoint::Advise(EventSink sink, std::uint32_t& cookie) {
  if (sink_) return CONNECT_E_ADVISELIMIT;
  if (!sink) return E_POINTER;
  sink_ = std::move(sink);
  // Numbers go up with each connection: the first sink gets 1 and, after an Unadvise, the next
  // gets 2, so the stale cookie 1 cannot disconnect it.
  cookie = cookie_ = next_++;
  return S_OK;
}

HRESULT ConnectionPoint::Unadvise(std::uint32_t cookie) {
  if (!sink_ || cookie != cookie_) return CONNECT_E_NOCONNECTION;
  sink_ = nullptr;
  cookie_ = 0;
  return S_OK;
}

void ConnectionPoint::Fire(int dispid, QVariantList& args) {
  if (sink_) {
    // A sink that disconnects itself inside the call must not free the call.
    EventSink sink = sink_;
    sink(dispid, args);
  }
}

namespace {

// CreateObject reads back the CLSID key under the ProgID and the InprocServer32 key under the
// class, so those paths must match there. With the default toolboxBitmap, the bitmap entry is the
// library path followed by ",1".
std::vector<registry::ValueWrite> RegistrationValues(const ControlRegistration& r) {
  const std::string cls = "CLSID\\" + r.clsid;
  std::vector<registry::ValueWrite> w = {
      {cls, "", r.description},
      {cls + "\\InprocServer32", "", r.libraryPath},
      {cls + "\\ProgID", "", r.progId},
      {cls + "\\Control", "", "", true},
      {cls + "\\Verb\\0", "", r.verb},
      {cls + "\\MiscStatus", "", r.miscStatus},
      {cls + "\\MiscStatus\\1", "", r.miscStatusContent},
      {cls + "\\ToolboxBitmap32", "", r.libraryPath + "," + std::to_string(r.toolboxBitmap)},
      {cls + "\\TypeLib", "", r.typeLibId},
      {cls + "\\Version", "", r.typeLibVersion},
      {r.progId, "", r.description},
      {r.progId + "\\CLSID", "", r.clsid},
      {"TypeLib\\" + r.typeLibId + "\\" + r.typeLibVersion, "", r.typeLibName},
      {"TypeLib\\" + r.typeLibId + "\\" + r.typeLibVersion + "\\0\\linux", "", r.libraryPath},
      {"TypeLib\\" + r.typeLibId + "\\" + r.typeLibVersion + "\\FLAGS", "", "2"},
      {"TypeLib\\" + r.typeLibId + "\\" + r.typeLibVersion + "\\HELPDIR", "", ""},
  };
  for (const auto& [iid, name] : r.interfaces) {
    w.push_back({"Interface\\" + iid, "", name});
    w.push_back({"Interface\\" + iid + "\\TypeLib", "", r.typeLibId});
    w.push_back({"Interface\\" + iid + "\\TypeLib", "Version", r.typeLibVersion});
  }
  return w;
}

}  // namespace

HRESULT RegisterControl(const ControlRegistration& r) {
  try {
    registry::WriteValues(registry::HKEY_CLASSES_ROOT, RegistrationValues(r));
    return S_OK;
  } catch (const registry::RegistryError&) {
    return SELFREG_E_CLASS;
  }
}

HRESULT UnregisterControl(const ControlRegistration& r) {
  // Lists only the top key of each branch that RegistrationValues fills. A new top-level key
  // written there must be added here as well, or it stays behind after unregistering.
  std::vector<std::string> keys = {"CLSID\\" + r.clsid, r.progId, "TypeLib\\" + r.typeLibId};
  for (const auto& [iid, name] : r.interfaces) keys.push_back("Interface\\" + iid);
  try {
    registry::DeleteTrees(registry::HKEY_CLASSES_ROOT, keys);
    return S_OK;
  } catch (const registry::RegistryError&) {
    return SELFREG_E_CLASS;
  }
}

HRESULT RegisterServerLibrary(const std::string& path) {
  void* library = dlopen(path.c_str(), RTLD_NOW);
  if (!library) {
    // dlerror describes the latest failure and is cleared by reading, so it is read once, before
    // any other dl call.
    SetErrorInfo(ErrorInfo{dlerror(), path, 0});
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  auto entry = reinterpret_cast<HRESULT (*)()>(dlsym(library, "DllRegisterServer"));
  // The library stays loaded, as a loaded server does.
  return entry ? entry() : E_NOTIMPL;
}

Created CreateObject(const std::string& progId, QWidget* parent, const HostServices& host) {
  Created c;
  if (!QCoreApplication::instance()) {
    c.hr = CO_E_NOTINITIALIZED;
    return c;
  }
  try {
    const auto clsid = registry::ReadValue(registry::HKEY_CLASSES_ROOT, progId + "\\CLSID", "");
    const auto path = clsid ? registry::ReadValue(registry::HKEY_CLASSES_ROOT, "CLSID\\" + *clsid + "\\InprocServer32", "")
                            : std::nullopt;
    if (!clsid || !path || path->empty()) {
      c.hr = REGDB_E_CLASSNOTREG;
      return c;
    }
    // The loader keeps the library loaded for the process, as COM does.
    QPluginLoader loader(QString::fromStdString(*path));
    // instance() loads the library and gives null if that fails, and qobject_cast passes null
    // through. One test thus covers a library that will not load and a plugin that is not a
    // ClassFactory.
    auto* factory = qobject_cast<ClassFactory*>(loader.instance());
    if (!factory) {
      c.hr = CLASS_E_CLASSNOTAVAILABLE;
      SetErrorInfo(ErrorInfo{loader.errorString().toStdString(), progId, 0});
      return c;
    }
    factory->SetHostServices(host);
    // The factory reports through c.hr by reference; if it does not write to it, the initial S_OK
    // stands.
    c.object = factory->CreateInstance(*clsid, parent, c.hr);
  } catch (const registry::RegistryError& e) {
    c.hr = REGDB_E_CLASSNOTREG;
    SetErrorInfo(ErrorInfo{e.what(), progId, 0});
  }
  return c;
}

}  // namespace platform::com
