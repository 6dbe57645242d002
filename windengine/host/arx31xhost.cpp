#include "windengine/host/arx31xhost.h"

#include <QWidget>
#include <filesystem>

#include "platform/apppath.h"
#include "platform/ui_services.h"

namespace windengine {

using namespace platform::com;

std::unique_ptr<QObject> CreateArx31X(QWidget* parent, const QVariantMap& stored, HRESULT* hr) {
  Created created = CreateObject(kArx31XProgId, parent, {&platform::Ui});
  if (created.hr == REGDB_E_CLASSNOTREG) {
    // The server library beside the program registers itself, as at install.
    const std::string library = platform::JoinPath(platform::AppPath(), "Arx31XControl1.so");
    std::error_code ec;
    if (std::filesystem::exists(library, ec) && !Failed(RegisterServerLibrary(library)))
      created = CreateObject(kArx31XProgId, parent, {&platform::Ui});
  }
  if (hr) *hr = created.hr;
  if (Failed(created.hr) || !created.object) return nullptr;
  if (auto* persist = qobject_cast<PersistPropertyBag*>(created.object)) persist->LoadFromPropertyBag(stored);
  return std::unique_ptr<QObject>(created.object);
}

Arx31X::Arx31X(QObject* control) : object_(control), i_(control ? qobject_cast<IArx31X*>(control) : nullptr) {
  if (!i_) throw ControlCallError("The object is not the wind engine control");
  i_->Advise(
      [this](int dispid, QVariantList&) {
        if (auto it = handlers_.find(dispid); it != handlers_.end() && it->second) it->second();
      },
      &cookie_);
}

Arx31X::~Arx31X() {
  if (i_ && cookie_) i_->Unadvise(cookie_);
}

QWidget* Arx31X::Widget() const { return qobject_cast<QWidget*>(object_); }

void Arx31X::On(Arx31XEventId event, std::function<void()> handler) { handlers_[int(event)] = std::move(handler); }

void Arx31X::Check(HRESULT hr, const char* member) {
  if (!Failed(hr)) return;
  const auto info = GetErrorInfo();
  throw ControlCallError(info && !info->description.empty() ? info->description
                                                            : std::string(member) + " failed");
}

#define ARX31X_D_M0(id, N, R)  \
  arx31x::R Arx31X::N() {      \
    arx31x::R r{};             \
    Check(i_->N(&r), #N);      \
    return r;                  \
  }
#define ARX31X_D_M1(id, N, R, T1, a1)               \
  arx31x::R Arx31X::N(arx31x::In<arx31x::T1> a1) { \
    arx31x::R r{};                                  \
    Check(i_->N(a1, &r), #N);                       \
    return r;                                       \
  }
#define ARX31X_D_M2(id, N, R, T1, a1, T2, a2)                                    \
  arx31x::R Arx31X::N(arx31x::In<arx31x::T1> a1, arx31x::In<arx31x::T2> a2) { \
    arx31x::R r{};                                                             \
    Check(i_->N(a1, a2, &r), #N);                                              \
    return r;                                                                  \
  }
#define ARX31X_D_V0(id, N) \
  void Arx31X::N() { Check(i_->N(), #N); }
#define ARX31X_D_V1(id, N, T1, a1) \
  void Arx31X::N(arx31x::In<arx31x::T1> a1) { Check(i_->N(a1), #N); }
#define ARX31X_D_V2(id, N, T1, a1, T2, a2) \
  void Arx31X::N(arx31x::In<arx31x::T1> a1, arx31x::In<arx31x::T2> a2) { Check(i_->N(a1, a2), #N); }
#define ARX31X_D_V3(id, N, T1, a1, T2, a2, T3, a3)                                                  \
  void Arx31X::N(arx31x::In<arx31x::T1> a1, arx31x::In<arx31x::T2> a2, arx31x::In<arx31x::T3> a3) { \
    Check(i_->N(a1, a2, a3), #N);                                                                   \
  }
#define ARX31X_D_P(id, N, T, hidden)                                               \
  arx31x::T Arx31X::get_##N() {                                                    \
    arx31x::T v{};                                                                 \
    Check(i_->get_##N(&v), #N);                                                    \
    return v;                                                                      \
  }                                                                                \
  void Arx31X::put_##N(arx31x::In<arx31x::T> value) { Check(i_->put_##N(value), #N); }
#define ARX31X_D_PG(id, N, T, hidden) \
  arx31x::T Arx31X::get_##N() {       \
    arx31x::T v{};                    \
    Check(i_->get_##N(&v), #N);       \
    return v;                         \
  }
#define ARX31X_D_PF(id, N)
ARX31X_MEMBERS(ARX31X_D_M0, ARX31X_D_M1, ARX31X_D_M2, ARX31X_D_V0, ARX31X_D_V1, ARX31X_D_V2, ARX31X_D_V3, ARX31X_D_P,
               ARX31X_D_PG, ARX31X_D_PF)

}  // namespace windengine
