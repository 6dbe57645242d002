// The wind engine control as the wizard calls it: late-bound, by DISPID for
// the puts and the calculation and by name for the readers, through the
// dispatch layer.
#pragma once

#include "platform/com.h"
#include "windwizard/windpressures.h"

namespace windwizard {

class DispatchWindControl : public WizardControl {
 public:
  explicit DispatchWindControl(platform::com::DispatchTarget& target) : target_(target) {}
  bool Put(int dispid, double value) override;
  bool Calculate() override;
  bool Read(const std::string& name, int direction, double& value) override;
  bool PutText(int dispid, const std::string& value) override;
  std::optional<std::string> GetText(int dispid) override;
  std::optional<double> GetNumber(int dispid) override;
  std::optional<int> Call(int dispid) override;

 private:
  platform::com::DispatchTarget& target_;
};

}  // namespace windwizard
