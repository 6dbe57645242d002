#include "snow/drifthandover.h"

namespace snow {

DriftDimensions DriftGeometry{};
float DriftLength = 0;
float DriftCoefficient = 0;
float DriftSpanRatio = 0;
float DriftSlope = 0;
std::int16_t DriftSide = 0;
LongitudinalReportRecord LongitudinalReport;
TransverseReportRecord TransverseReport;
std::vector<TransversePurlin> TransversePurlins(kTransverseRows + 1);

void ResetDriftHandOver() {
  DriftGeometry = {};
  DriftLength = 0;
  DriftCoefficient = 0;
  DriftSpanRatio = 0;
  DriftSlope = 0;
  DriftSide = 0;
  LongitudinalReport = {};
  TransverseReport = {};
  TransversePurlins.assign(kTransverseRows + 1, TransversePurlin{});
}

}  // namespace snow
