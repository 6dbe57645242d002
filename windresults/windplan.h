// The wind wizard's results drawings on the platform's vector drawing: the
// plan of the building for one wind face (wall and roof zones, letters,
// dimensions and net pressures), the compass, and the zone details of the
// pop-up. They read the wizard's building record and results and write
// nothing else; the recorded drawing shows on a window or a report page.
#pragma once

#include <string>

#include "platform/drawsurface.h"
#include "windwizard/windbuilding.h"
#include "windwizard/windpressures.h"

namespace windresults {

using windwizard::WindBuildingRecord;
using windwizard::WindResults;

// The plan's zone widths (m), kept between drawings: a branch writes only
// its own fields.
struct PlanDimensions {
  double WallZoneA = 0, WallZoneB = 0, WallZoneC = 0;
  bool WallZoneBShown = true;  // false: the wall is zone A alone
  double RoofDimL1 = 0, RoofDimL2 = 0, RoofDimL3 = 0, RoofDimL4 = 0;
  double RoofDimS1 = 0, RoofDimS2 = 0, RoofDimS3 = 0, RoofDimS4 = 0, RoofDimS5 = 0;
};

// The palette.
namespace colour {
constexpr platform::DrawColour Windward = platform::Rgb(200, 255, 255);
constexpr platform::DrawColour Leeward = platform::Rgb(255, 255, 200);
constexpr platform::DrawColour ZoneA = platform::Rgb(200, 255, 200);
constexpr platform::DrawColour ZoneB = platform::Rgb(255, 220, 200);
constexpr platform::DrawColour ZoneC = platform::Rgb(255, 200, 230);
constexpr platform::DrawColour ZoneDG = platform::Rgb(200, 200, 255);
constexpr platform::DrawColour ZoneE = platform::Rgb(100, 255, 255);
constexpr platform::DrawColour ZoneF = platform::Rgb(255, 255, 100);
constexpr platform::DrawColour ZoneAL = platform::Rgb(0, 255, 0);
constexpr platform::DrawColour ZoneAU = platform::Rgb(255, 255, 0);
constexpr platform::DrawColour Background = platform::Rgb(200, 200, 200);
constexpr platform::DrawColour CentreLine = platform::Rgb(0, 192, 0);
constexpr platform::DrawColour Red = platform::Rgb(255, 0, 0);
constexpr platform::DrawColour Black = platform::Rgb(0, 0, 0);
}  // namespace colour

// The widths of the plan for a face, from L, S and the form's heights.
void CalcDimensions(int face, const WindResults& r, PlanDimensions& d);

// The whole plan for wind face 1..4, drawn afresh.
void DrawDiagram(platform::Drawing& g, int face, const WindBuildingRecord& b, const WindResults& r, PlanDimensions& d);

// The parts, in DrawDiagram's order (exposed for the tests).
void DrawWallZones(platform::Drawing& g, int face);
void DrawRoofZones(platform::Drawing& g, int face, int roofType);
void DrawCentreLine(platform::Drawing& g, int roofType);
void DrawWallLettering(platform::Drawing& g, int face);
void DrawRoofLettering(platform::Drawing& g, int face, int roofType);
void DrawWallDims(platform::Drawing& g, int face, const WindResults& r, const PlanDimensions& d);
void DrawRoofDims(platform::Drawing& g, int face, const WindBuildingRecord& b, const PlanDimensions& d);
void DrawWallPressures(platform::Drawing& g, int face, const WindResults& r);
void DrawRoofPressures(platform::Drawing& g, int face, int roofType, const WindResults& r);

// The compass ring (drawn once when the wizard opens) and the building
// turned by the orientation.
void DrawCompassRing(platform::Drawing& g);
void DrawCompass(platform::Drawing& g, double degrees);

// The zone pop-up's drawing: "Roof" (the roof zone table) or "Parapet" (the
// parapet strips) for the selected face; its caption.
std::string DrawZoneDetails(platform::Drawing& g, const std::string& kind, const WindBuildingRecord& b,
                            const WindResults& r);

// A pressure or width as the plan writes it.
std::string Value3(double v);

}  // namespace windresults
