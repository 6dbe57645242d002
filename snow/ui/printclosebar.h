// The bottom bar of the two drift checks: "Print" (enabled when there is a
// preview to print through) and "Close".
#pragma once

#include <QDialog>
#include <array>
#include <functional>

namespace platform {
class SSCommand;
class SSPanel;
}  // namespace platform

namespace snow {

platform::SSPanel* BuildPrintCloseBar(QDialog* window, std::array<platform::SSCommand*, 2>& buttons,
                                      const std::function<void()>& print);

}  // namespace snow
