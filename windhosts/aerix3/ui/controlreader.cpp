/*
 * Turns the report's reads, writes and calculation into late-bound calls on one control. Reads and
 * Calculate go through Get and writes through Put; on both paths a failed call becomes a
 * ControlCallError.
 */
#include "windhosts/aerix3/ui/controlreader.h"

#include "windengine/host/arx31xhost.h"

namespace aerix3 {

using namespace platform::com;

QVariant DispatchReader::Get(const std::string& member, QVariantList args) {
  // Both flags are passed, so a caller need not know whether the member is a method or a property.
  const InvokeResult r = Invoke(target_, member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args);
  if (Failed(r.hr))
    throw windengine::ControlCallError(r.error.description.empty() ? member + " failed" : r.error.description);
  return r.value;
}

double DispatchReader::Number(const std::string& member) { return Get(member, {}).toDouble(); }
double DispatchReader::Number(const std::string& member, int i) { return Get(member, {i}).toDouble(); }
std::string DispatchReader::Text(const std::string& member) { return Get(member, {}).toString().toStdString(); }
std::string DispatchReader::Text(const std::string& member, int i) { return Get(member, {i}).toString().toStdString(); }

void DispatchReader::Put(const std::string& member, double value) {
  // The value is narrowed to float first, so 0.1 goes out as about 0.10000000149.
  QVariantList args{QVariant::fromValue(float(value))};
  const InvokeResult r = Invoke(target_, member, DISPATCH_PROPERTYPUT, args);
  if (Failed(r.hr))
    throw windengine::ControlCallError(r.error.description.empty() ? member + " failed" : r.error.description);
}

// Any non-zero result counts as success, so COM's True of -1 does too.
bool DispatchReader::Calculate() { return Get("Calculate", {}).toInt() != 0; }

}  // namespace aerix3
