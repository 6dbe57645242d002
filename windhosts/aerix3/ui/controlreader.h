// The report's view of the hosted control: its members by name, late-bound
// through the dispatch interface.
#pragma once

#include "platform/com.h"
#include "windhosts/aerix3/aerix3report.h"

namespace aerix3 {

class DispatchReader : public ControlReader {
 public:
  explicit DispatchReader(platform::com::DispatchTarget& target) : target_(target) {}
  double Number(const std::string& member) override;
  double Number(const std::string& member, int i) override;
  std::string Text(const std::string& member) override;
  std::string Text(const std::string& member, int i) override;
  void Put(const std::string& member, double value) override;
  bool Calculate() override;

 private:
  QVariant Get(const std::string& member, QVariantList args);
  platform::com::DispatchTarget& target_;
};

}  // namespace aerix3
