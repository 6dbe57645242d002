#include "windwizard/ui/windcontrollink.h"

namespace windwizard {

using namespace platform::com;

bool DispatchWindControl::Put(int dispid, double value) {
  QVariant v;
  switch (dispid) {
    case kH:
    case kA: v = QVariant::fromValue(float(value)); break;  // singles, narrowed
    case kUKSd: v = QVariant::fromValue(short(value != 0 ? VARIANT_TRUE : VARIANT_FALSE)); break;
    default: v = QVariant::fromValue(int(value)); break;
  }
  QVariantList args{v};
  return !Failed(Invoke(target_, dispid, DISPATCH_PROPERTYPUT, args).hr);
}

bool DispatchWindControl::Calculate() {
  QVariantList none;
  const InvokeResult r = Invoke(target_, kCalculate, DISPATCH_METHOD, none);
  return !Failed(r.hr) && r.value.toInt() != 0;
}

bool DispatchWindControl::Read(const std::string& name, int direction, double& value) {
  QVariantList args{QVariant::fromValue(short(direction))};
  const InvokeResult r = Invoke(target_, name, DISPATCH_METHOD, args);
  if (Failed(r.hr)) return false;
  value = r.value.toDouble();
  return true;
}

}  // namespace windwizard
