// The quick report: a plain-text summary of the current site and of the
// last calculation, in fixed-pitch columns of twelve sectors. The engine's
// window and the flat library's differ only in the few texts of the dialect.
#pragma once

#include <string>
#include <vector>

namespace windengine {

// The quick report's height and diagonal (m), kept for the process.
struct QuickReportSettings {
  float QRHeight = 10;
  float QRDiagonal = 5;
};
QuickReportSettings& QuickReportState();

struct QuickReportDialect {
  // "Basic wind speeds:  BS Vb = ...,EN Vb = " (engine) or
  // "Basic wind speeds: BS Vb = ..., EN Vb = " (library).
  bool librarySpeedLine = false;
  // The library always names the topography file; the engine says where
  // the topography came from.
  bool alwaysTopographyFile = false;
  // The EN mean row of the pressure table.
  const char* enMeanPressureLabel = "EN Mean q";
  // The library's cells count a value between -1 and 0 as having a whole
  // part of 0 (three decimals); the engine's give every negative value none.
  bool truncatedNegatives = false;
};

// The report's lines from the engine's current state.
std::vector<std::string> QuickReportLines(const QuickReportDialect& dialect = {});

}  // namespace windengine
