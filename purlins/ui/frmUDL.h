// "UDL Calculator": turns a stepped load along a purlin or side rail into
// an equivalent uniform load for the end bay and the first inner bay, draws
// the load diagram and hands an adopted result back to the caller's box.
// Reads the hand-over block (udlhandover.h) when it is created.
#pragma once

#include <QDialog>
#include <string>
#include <array>
#include <cstdint>

#include "platform/drawsurface.h"

class QLabel;
namespace platform {
class SSCommand;
class SSFrame;
class SSPanel;
class TextBox;
}  // namespace platform

namespace purlins {

class frmUDL : public QDialog {
  Q_OBJECT
 public:
  explicit frmUDL(QWidget* parent = nullptr);

  // Reads the five entry boxes, draws the diagram and shows both results.
  void Calculate();

  // ---- Window state ----
  double Span = 0;
  double Centres = 0;
  std::int16_t System = 0;
  std::int16_t Mode = 1;  // the caller: 1 purlin window, 2 side rail
  std::array<platform::DrawColour, 3> LoadColours{};  // Load 1, 2, 3
  double MMEnd = 0;
  double MMInner = 0;
  double EndBayUdl = 0;
  double InnerBayUdl = 0;

  // ---- Controls, by their original names ----
  platform::SSFrame* SSFrame2 = nullptr;  // "Design Detail"
  platform::SSFrame* SSFrame1 = nullptr;  // "Loading (unfactored)"
  platform::TextBox* txtSystem = nullptr;
  std::array<platform::TextBox*, 9> Text1{};
  // Only the labels that change with the caller: 0 span, 1 centres,
  // 11 imposed load, 17 wind uplift.
  std::array<QLabel*, 18> Label2{};
  QLabel* lblSlope = nullptr;
  QLabel* lblSlopeUnit = nullptr;
  QLabel* lblStruts = nullptr;
  QLabel* lblDead = nullptr;
  QLabel* lblDeadUnit = nullptr;
  QLabel* lblService = nullptr;
  QLabel* lblServiceUnit = nullptr;
  platform::SSPanel* SSPanel1 = nullptr;
  platform::SSPanel* SSPanel2 = nullptr;
  std::array<platform::TextBox*, 4> txtLoad{};      // 1..3
  std::array<platform::TextBox*, 3> txtDistance{};  // 1..2
  platform::DrawSurface* VSDraw1 = nullptr;
  QLabel* lblEndBayUDL = nullptr;
  QLabel* lblInnerBayUDL = nullptr;
  std::array<platform::SSCommand*, 2> sscmdAdopt{};
  platform::SSCommand* sscmd = nullptr;  // "Close"

 // The message for an entry the calculator refuses (distance 0: a load; 1
  // or 2: that distance, given the span and the other distance); empty when
  // taken. Loads are 0 or more; Distance 1 lies on the end bay and the two
  // distances together on the two spans.
  static std::string EntryRefusal(int distance, const QString& text, double span, double other);

 private:
  void BuildDesignDetail();
  void BuildLoading();
  void BuildEntries();
  void BuildResults();
  void FillFromHandOver();
  // distance: 0 for a load box, 1 or 2 for Distance 1 or 2.
  void EntryLeft(platform::TextBox* box, int distance);
  void Adopt(int index);
};

}  // namespace purlins
