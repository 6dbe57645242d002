// What a program that hosts the wind engine control needs of it, knowing
// it only by its ProgID and interfaces: the control created from the
// server library (registering the library beside the program the first
// time, as an installer would), with its stored properties; and a wrapper
// that calls its dual interface with plain results, raising a failure as
// an exception, and hands its events to handlers.
#pragma once

#include <QObject>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "windengine/control/IArx31X.h"

class QWidget;

namespace windengine {

// The control by its ProgID, with the host's message boxes lent to it and
// the stored properties loaded; nothing when it cannot be created (status
// in hr).
std::unique_ptr<QObject> CreateArx31X(QWidget* parent, const QVariantMap& stored, platform::com::HRESULT* hr = nullptr);

// A member of the control that failed: its error information's text.
class ControlCallError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Arx31X {
 public:
  // control: the created control (not owned).
  explicit Arx31X(QObject* control);
  ~Arx31X();
  Arx31X(const Arx31X&) = delete;
  Arx31X& operator=(const Arx31X&) = delete;

  QObject* Object() const { return object_; }
  QWidget* Widget() const;

  // Calls handler for the event; one handler per event.
  void On(Arx31XEventId event, std::function<void()> handler);

#define ARX31X_W_M0(id, N, R) arx31x::R N();
#define ARX31X_W_M1(id, N, R, T1, a1) arx31x::R N(arx31x::In<arx31x::T1> a1);
#define ARX31X_W_M2(id, N, R, T1, a1, T2, a2) arx31x::R N(arx31x::In<arx31x::T1> a1, arx31x::In<arx31x::T2> a2);
#define ARX31X_W_V0(id, N) void N();
#define ARX31X_W_V1(id, N, T1, a1) void N(arx31x::In<arx31x::T1> a1);
#define ARX31X_W_V2(id, N, T1, a1, T2, a2) void N(arx31x::In<arx31x::T1> a1, arx31x::In<arx31x::T2> a2);
#define ARX31X_W_V3(id, N, T1, a1, T2, a2, T3, a3) \
  void N(arx31x::In<arx31x::T1> a1, arx31x::In<arx31x::T2> a2, arx31x::In<arx31x::T3> a3);
#define ARX31X_W_P(id, N, T, hidden) \
  arx31x::T get_##N();               \
  void put_##N(arx31x::In<arx31x::T> value);
#define ARX31X_W_PG(id, N, T, hidden) arx31x::T get_##N();
#define ARX31X_W_PF(id, N)
  ARX31X_MEMBERS(ARX31X_W_M0, ARX31X_W_M1, ARX31X_W_M2, ARX31X_W_V0, ARX31X_W_V1, ARX31X_W_V2, ARX31X_W_V3,
                 ARX31X_W_P, ARX31X_W_PG, ARX31X_W_PF)
#undef ARX31X_W_M0
#undef ARX31X_W_M1
#undef ARX31X_W_M2
#undef ARX31X_W_V0
#undef ARX31X_W_V1
#undef ARX31X_W_V2
#undef ARX31X_W_V3
#undef ARX31X_W_P
#undef ARX31X_W_PG
#undef ARX31X_W_PF

 private:
  void Check(platform::com::HRESULT hr, const char* member);
  QObject* object_;
  IArx31X* i_;
  std::uint32_t cookie_ = 0;
  std::map<int, std::function<void()>> handlers_;
};

}  // namespace windengine
