// The formatted site report: a provenance block and the sections of the
// methods asked for, every line written through the report mark-up into a
// rich-text document. Used by the engine's report window and file, and by
// the flat library's, which differ only in the settings passed here.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "platform/richtext.h"

namespace windengine {

// What a report covers; kept between builds, as module data.
struct ReportSettings {
  float ReportH = 0;  // height above ground (m)
  float ReportA = 0;  // diagonal dimension (m)
  std::string ReportProvenance;  // the producer's version text
  bool ReportStandard = false;     // 1
  bool ReportHybrid = false;       // 2
  bool ReportDirectional = false;  // 4
  bool ReportBSDG = false;         // 8
  bool ReportFactors = false;      // 16
  bool ReportEN = false;           // 32
  bool ReportENDG = false;         // 64
  bool ReportDGmode = false;       // the Design Guide sections are enabled
};

ReportSettings& ReportState();
// The method switches from a mask of the values above; higher bits ignored.
void SetReportMethods(ReportSettings& settings, int mask);

// How a producer's reports differ.
struct ReportDialect {
  // The report's own recalculations (height, diagonal); the engine's
  // calculation when empty.
  std::function<bool(float H, float a)> calculate;
  // The time of the provenance line; the clock when empty.
  std::function<std::tm()> now;
  // The engine leaves the time out at exactly midnight; the library not.
  bool timeAtMidnight = false;
};

// The report's font size (points): its tab stops are laid out from it.
constexpr double kReportTextSize = 8;
constexpr double kReportTitleSize = 10;

// Clears the document and writes the report from the engine's current
// site, options and last calculation. calculated false: the calculation
// asked for before the report failed, and the report says so instead of
// showing results that belong to another calculation.
void BuildReport(platform::RichDocument& document, const ReportSettings& settings, const ReportDialect& dialect,
                 bool calculated = true);

// The name a report file is written under: the extension changed to
// ".RTF", or ".RTF" added when there is none.
std::string ReportFileName(const std::string& path);
// Builds the report without a window and writes it as RTF under
// ReportFileName(path). Throws platform::FileError when it cannot be written
// (the old file is then left as it was).
void RTFFile(const std::string& path, const ReportSettings& settings, const ReportDialect& dialect,
             bool calculated = true);

// The date and time as the provenance line writes them: "dd/mm/yyyy
// hh:mm:ss", the time left out at midnight unless asked for.
std::string ReportDateTime(const std::tm& when, bool timeAtMidnight);

}  // namespace windengine
