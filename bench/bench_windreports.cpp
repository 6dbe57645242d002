// Times the wind wizard's two documents to PDF: the one-page wind loading
// report and the results tables, for a duopitch building and for a hipped
// building with parapets on every side (the most pictures and table rows).
// Run: build/bench/bench_windreports [runs] [folder to keep the PDFs in]
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/reportsurface.h"
#include "reports/modReports.h"
#include "shell/modMain.h"
#include "windresults/windplan.h"
#include "windresults/windreport.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

struct Building {
  windwizard::WindBuildingRecord b;
  windwizard::WindResults r;
  platform::Drawing plan;
};

// Plausible values for a 40 x 20 m shed; the timing does not depend on them.
Building Make(int roofType, bool parapets) {
  Building x;
  auto& b = x.b;
  auto& r = x.r;
  b.RoofType = std::int16_t(roofType);
  b.GridRef.Set("SE412468");
  b.Altitude = static_cast<double>(42.7f);
  b.BasicSpeed = static_cast<double>(22.5f);
  b.Length = 40, b.Span = 20, b.Pitch = 15, b.EavesHeight = 6, b.ApexHeight = 8.68, b.GableHeight = 8.68;
  b.DimARoof = 45, b.DimASide = 40, b.DimAGable = 21, b.DegreesToNorth = 30, b.CpiPos = 0.2, b.CpiNeg = -0.3;
  b.InternalVolume = 5880, b.SelectedFace = 3;
  b.SideParapets = b.GableParapets = parapets ? 1 : 0;
  b.SideParapetH = b.GableParapetH = 1;
  r.Form.L = 40, r.Form.S = 20, r.Form.H = 6, r.Form.ApexHeight = 8.68;
  r.InternalDimA = 168.7;
  for (std::size_t d = 0; d < 12; ++d) {
    r.QRoofDir[d] = 0.55 + 0.02 * double(d % 5);
    r.QEavesDir[d] = 0.50 + 0.02 * double(d % 4);
    r.QGableDir[d] = 0.52 + 0.02 * double(d % 3);
    r.QSideParapetDir[d] = 0.48, r.QGableParapetDir[d] = 0.47;
    r.CaeRoofDir[d] = r.CaeSideDir[d] = r.CaeGableDir[d] = 0.85;
    r.CaiRoofDir[d] = r.CaiEavesDir[d] = r.CaiGableDir[d] = 0.68;
  }
  for (std::size_t f = 1; f <= 4; ++f) {
    r.FaceSector[f][0] = double((90 * f + 225) % 360);
    r.QRoof[f] = r.QEaves[f] = r.QGable[f] = r.QWall[f] = 0.6;
    r.CaeRoof[f] = r.CaeSide[f] = r.CaeGable[f] = r.CaeWall[f] = 0.85;
    r.CaiRoof[f] = r.CaiEaves[f] = r.CaiGable[f] = r.CaiWall[f] = 0.68;
    r.CpeWindward[f] = 0.7, r.CpiWindward[f] = -0.3, r.PWindward[f] = 0.48;
    r.CpiLeeward[f] = 0.2, r.PLeeward[f] = -0.34;
    r.CpeSideA[f] = -1.3, r.CpeSideB[f] = -0.8, r.CpeSideC[f] = -0.5;
    r.PSideA[f] = -0.75, r.PSideB[f] = -0.49, r.PSideC[f] = -0.34;
    r.QSideParapet[f] = r.QGableParapet[f] = 0.48, r.CaSideParapet[f] = r.CaGableParapet[f] = 0.9;
    r.ParapetCpA[f] = -2.2, r.ParapetCpB[f] = -1.8, r.ParapetCpC[f] = -1.4, r.ParapetCpD[f] = -1.2;
    r.ParapetPA[f] = -0.95, r.ParapetPB[f] = -0.78, r.ParapetPC[f] = -0.6, r.ParapetPD[f] = -0.52;
    r.CpiRoof[f] = 0.2;
    for (std::size_t z = 0; z < windwizard::kZones; ++z) {
      r.RoofCpePos[z][f] = 0.2, r.RoofCpeNeg[z][f] = -0.4 - 0.1 * double(z);
      r.RoofPPos[z][f] = 0.1, r.RoofPNeg[z][f] = -0.3 - 0.05 * double(z);
    }
  }
  windresults::PlanDimensions dims;
  windresults::DrawDiagram(x.plan, b.SelectedFace, b, r, dims);
  return x;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  setenv("PURLEX_SETTINGS_FILE", (dir.path() + "/registry.ini").toLocal8Bit().constData(), 1);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const QString keep = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.path();
  modMain::Reset();
  modMain::CompanyName = "Northern Frames Ltd";
  modMain::CompanyDetails = "Unit 4, Mill Lane, Leeds";
  reports::SetHeaderBoxReader([](int i) {
    const char* boxes[] = {"", "J-1042", "03/12/2026", "Hallam Agri", "Grain store, Wetherby", "R. Pike"};
    return i >= 1 && i <= 5 ? std::string(boxes[i]) : std::string();
  });

  bool allWritten = true;
  for (const auto& [name, roofType, parapets] : {std::tuple{"duopitch", 0, false}, std::tuple{"hipped", 3, true}}) {
    Building x = Make(roofType, parapets);
    windresults::WindReportInputs in{&x.b, &x.r, &x.plan, "SE412468", 42.7, 22.5, "14/12/2026"};
    for (const auto& [document, build] :
         {std::pair{"report", &windresults::PreviewWindReport}, std::pair{"tables", &windresults::PreviewWindResults}}) {
      std::vector<double> times;
      int pages = 0;
      for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        platform::ReportSurface surface;
        build(surface, in);
        const QString pdf = keep + "/wind_" + name + "_" + document + ".pdf";
        allWritten &= platform::WritePdf(surface, pdf);
        times.push_back(Ms(t0, Clock::now()));
        pages = surface.PageTotal();
      }
      std::sort(times.begin(), times.end());
      std::printf("%-8s %-6s pages %d  median %6.1f ms  worst %6.1f ms (goal under 300 ms)\n", name, document, pages,
                  times[times.size() / 2], times.back());
    }
  }
  return allWritten ? 0 : 1;
}
