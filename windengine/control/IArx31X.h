// The wind engine control's C++ interface, IArx31X: every member returns a
// status, with its result in a last out parameter; texts are UTF-8,
// Booleans -1/0. Hosts get it from the created control with qobject_cast;
// the same members are reachable late-bound by DISPID or by name, and the
// events (IArx31XEvents) arrive as Qt signals or through one connected sink.
#pragma once

#include <QFont>
#include <QObject>
#include <cstdint>
#include <string>

#include "platform/com.h"
#include "windengine/control/arx31x_members.h"

namespace windengine {

// The fixed identities of the control, its interfaces and its library.
inline constexpr const char* kArx31XLibId = "{241B3D16-8B16-4308-AB87-F8EC4B8B3D07}";
inline constexpr const char* kIArx31XIid = "{C6DC0540-639E-4CD1-842C-43779A457BBE}";
inline constexpr const char* kIArx31XEventsIid = "{63D2A9DF-502B-4A58-8ED0-93E697AB1611}";
inline constexpr const char* kArx31XClsid = "{4334515D-6077-48E7-A79E-8F2F58E41E3E}";
inline constexpr const char* kArx31XProgId = "Arx31XControl1.Arx31X";

namespace arx31x {
using HRESULT = platform::com::HRESULT;
using Text = std::string;
using VBool = platform::com::VariantBool;
using Long = std::int32_t;
using Float = float;
using Short = short;
template <typename T>
struct InType {
  using type = T;
};
template <>
struct InType<std::string> {
  using type = const std::string&;
};
template <typename T>
using In = typename InType<T>::type;
}  // namespace arx31x

// The events of IArx31XEvents by DISPID; OnKeyPress carries its key
// (a short, by reference).
enum Arx31XEventId : int {
  kOnHchanged = 1,
  kOnAchanged = 2,
  kOnIDChanged = 3,
  kOnBrowsed = 4,
  kOnSelected = 5,
  kOnSiteLoaded = 6,
  kOnSiteSaved = 7,
  kOnEdited = 8,
  kOnCalculated = 9,
  kOnOptionsSet = 10,
  kOnSiteBuilt = 11,
  kOnWizardRun = 12,
  kOnIDUnknown = 13,
  kOnClick = 17,
  kOnKeyPress = 24,
};

class IArx31X {
 public:
  virtual ~IArx31X() = default;

#define ARX31X_I_M0(id, N, R) virtual arx31x::HRESULT N(arx31x::R* result) = 0;
#define ARX31X_I_M1(id, N, R, T1, a1) virtual arx31x::HRESULT N(arx31x::In<arx31x::T1> a1, arx31x::R* result) = 0;
#define ARX31X_I_M2(id, N, R, T1, a1, T2, a2) \
  virtual arx31x::HRESULT N(arx31x::In<arx31x::T1> a1, arx31x::In<arx31x::T2> a2, arx31x::R* result) = 0;
#define ARX31X_I_V0(id, N) virtual arx31x::HRESULT N() = 0;
#define ARX31X_I_V1(id, N, T1, a1) virtual arx31x::HRESULT N(arx31x::In<arx31x::T1> a1) = 0;
#define ARX31X_I_V2(id, N, T1, a1, T2, a2) \
  virtual arx31x::HRESULT N(arx31x::In<arx31x::T1> a1, arx31x::In<arx31x::T2> a2) = 0;
#define ARX31X_I_V3(id, N, T1, a1, T2, a2, T3, a3) \
  virtual arx31x::HRESULT N(arx31x::In<arx31x::T1> a1, arx31x::In<arx31x::T2> a2, arx31x::In<arx31x::T3> a3) = 0;
#define ARX31X_I_P(id, N, T, hidden)                          \
  virtual arx31x::HRESULT get_##N(arx31x::T* value) = 0; \
  virtual arx31x::HRESULT put_##N(arx31x::In<arx31x::T> value) = 0;
#define ARX31X_I_PG(id, N, T, hidden) virtual arx31x::HRESULT get_##N(arx31x::T* value) = 0;
#define ARX31X_I_PF(id, N)                                \
  virtual arx31x::HRESULT get_##N(QFont* value) = 0;     \
  virtual arx31x::HRESULT put_##N(const QFont& value) = 0; \
  virtual arx31x::HRESULT putref_##N(const QFont& value) = 0;
  ARX31X_MEMBERS(ARX31X_I_M0, ARX31X_I_M1, ARX31X_I_M2, ARX31X_I_V0, ARX31X_I_V1, ARX31X_I_V2, ARX31X_I_V3,
                 ARX31X_I_P, ARX31X_I_PG, ARX31X_I_PF)

  // The events' connection point: one sink at a time.
  virtual arx31x::HRESULT Advise(platform::com::EventSink sink, std::uint32_t* cookie) = 0;
  virtual arx31x::HRESULT Unadvise(std::uint32_t cookie) = 0;
};

}  // namespace windengine

#define IArx31X_iid "org.purlex.Arx31XControl1.IArx31X/1.0"
Q_DECLARE_INTERFACE(windengine::IArx31X, IArx31X_iid)
