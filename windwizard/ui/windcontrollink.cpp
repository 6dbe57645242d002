/*
 * Sends each request to the control as one Invoke call and turns the returned HRESULT into a bool
 * or an empty optional, so a failed call reaches the caller as a value to test. Nothing is cached:
 * each get asks the control again. The target is held by reference and must outlive this object.
 */
#include "windwizard/ui/windcontrollink.h"

namespace windwizard {

using namespace platform::com;

bool DispatchWindControl::Put(int dispid, double value) {
  QVariant v;
  switch (dispid) {
    case kH:
    case kA: v = QVariant::fromValue(float(value)); break;  // singles, narrowed
    case kUKSd:
    case kAutoSite:
    case kAutoWizard:
    // Any nonzero value goes out as VARIANT_TRUE, which is -1, so 1 and -1 mean the same.
    case kObstructions: v = QVariant::fromValue(short(value != 0 ? VARIANT_TRUE : VARIANT_FALSE)); break;
    // The cast drops the fraction: 2.9 is sent as 2.
    default: v = QVariant::fromValue(int(value)); break;
  }
  QVariantList args{v};
  return !Failed(Invoke(target_, dispid, DISPATCH_PROPERTYPUT, args).hr);
}

bool DispatchWindControl::Calculate() {
  QVariantList none;
  const InvokeResult r = Invoke(target_, kCalculate, DISPATCH_METHOD, none);
  // A call that went through but returned 0 also counts as a failed calculation.
  return !Failed(r.hr) && r.value.toInt() != 0;
}

bool DispatchWindControl::Read(const std::string& name, int direction, double& value) {
  QVariantList args{QVariant::fromValue(short(direction))};
  const InvokeResult r = Invoke(target_, name, DISPATCH_METHOD, args);
  // On failure the caller's value stays untouched.
  if (Failed(r.hr)) return false;
  value = r.value.toDouble();
  return true;
}

bool DispatchWindControl::PutText(int dispid, const std::string& value) {
  QVariantList args{QString::fromStdString(value)};
  return !Failed(Invoke(target_, dispid, DISPATCH_PROPERTYPUT, args).hr);
}

std::optional<std::string> DispatchWindControl::GetText(int dispid) {
  QVariantList none;
  const InvokeResult r = Invoke(target_, dispid, DISPATCH_PROPERTYGET, none);
  if (Failed(r.hr)) return std::nullopt;
  return r.value.toString().toStdString();
}

std::optional<double> DispatchWindControl::GetNumber(int dispid) {
  QVariantList none;
  const InvokeResult r = Invoke(target_, dispid, DISPATCH_PROPERTYGET, none);
  if (Failed(r.hr)) return std::nullopt;
  return r.value.toDouble();
}

std::optional<int> DispatchWindControl::Call(int dispid) {
  QVariantList none;
  const InvokeResult r = Invoke(target_, dispid, DISPATCH_METHOD, none);
  if (Failed(r.hr)) return std::nullopt;
  // A successful call with no result gives 0; only a failed one gives an empty optional.
  return r.value.isValid() ? r.value.toInt() : 0;
}

}  // namespace windwizard
