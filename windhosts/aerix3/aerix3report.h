// The wind application's multi-method report: a provenance block, then a
// section for each method chosen, each evaluated by the wind engine control
// for every height and diagonal of the lists. Every value comes from the
// control; the report computes none itself.
#pragma once

#include <functional>
#include <string>

#include "platform/richtext.h"
#include "windhosts/aerix3/halists.h"

namespace aerix3 {

// The control as the report reads it, by member name: properties and
// methods without an argument, per-direction methods (0..11), texts, the
// two puts and the calculation.
class ControlReader {
 public:
  virtual ~ControlReader() = default;
  virtual double Number(const std::string& member) = 0;
  virtual double Number(const std::string& member, int i) = 0;
  virtual std::string Text(const std::string& member) = 0;
  virtual std::string Text(const std::string& member, int i) = 0;
  virtual void Put(const std::string& member, double value) = 0;  // "H", "A"
  virtual bool Calculate() = 0;
};

struct ReportChoices {
  bool standard = false, hybrid = false, directional = false, bsdg = false, enuk = false, endg = false;
  bool gust = false, mean = false, qa = false;
  int unitsItem = 0;  // the Units group's item: 0 speeds, 1 pressures, -1 none
  std::string fileVersion;  // the program's
  std::string now;          // date and time of the provenance line
  HaList heights, diagonals;
};

// Writes the whole report (from "Aerix3 :  An aid ..." to the last section)
// into doc; status hears "REPORTING: " and each section's title. False, with
// nothing written, when the control has no good site. The first calculation
// that fails ends the report after the rows of its height, which say
// "calculation failed", and a closing line; *stopped then says so.
bool BuildMultiMethodReport(platform::RichDocument& doc, ControlReader& control, const ReportChoices& choices,
                            const std::function<void(const std::string&)>& status = {}, bool* stopped = nullptr);

}  // namespace aerix3
