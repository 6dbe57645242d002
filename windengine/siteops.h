// The engine's operations on the current site: build it from the national
// data at a grid reference, browse the maps for a reference, run the site
// editor, the options dialog and the wizards on working copies, set the
// topography factor file and rerun the topography. The windows are handed
// in by the window library, so a build runs unattended without them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace windengine {

// The windows the operations show, each modal; an empty one is not shown
// (the editor, options and wizard then end as cancelled).
struct SiteWindows {
  std::function<int()> editor;   // the site editor over EditorSite: 1 adopted, 2 cancelled
  std::function<int()> options;  // the reporting options: 1 OK
  std::function<int()> wizard;   // the new-site wizard over WizardSite: 1, 2 or 3
  // The topography display after an analysis; waits tick ms when not interactive.
  std::function<void(bool interactive, int tick)> topography;
  // The square picker (1 OK, the square in Pickers().SquareChoice) and the
  // position picker of that square (1 OK, Pickers().PickedEast/North).
  std::function<int(std::uint8_t& square)> selectSquare;
  std::function<int(int square, int& easting, int& northing)> selectLocation;
  // The site selector over Pickers().SelectedNGR: 1 OK.
  std::function<int()> selectReference;
  // The report windows (calculated false: the calculation before them
  // failed) and the site control panel.
  std::function<int(bool calculated)> quickReport;
  std::function<int(bool calculated)> formattedReport;
  std::function<int()> panel;
};

void SetSiteWindows(SiteWindows windows);
const SiteWindows& CurrentSiteWindows();

// Builds the site at ref from the data files into CurrentSite (and its
// distances) and returns 1; 2 when the user cancelled the roughness
// analysis, 0 when a read or the topography failed, 10 on an error, and
// the roughness analysis's own failure code (11 to 81) when it failed.
// The current site changes only on 1: otherwise it keeps its data, its
// topography analysis and, when ref was put on it for this build, takes
// back its own reference.
int BuildGBSite(const std::string& ref, bool autoSite, std::uint16_t tick);
// A build of the current site's reference that did not complete: the site
// takes back the reference its data belong to, when another was put on it
// (PutSiteReference). True when it did.
bool TakeBackSiteReference(const std::string& built);
// The maps for a new reference: true with ref the chosen 8 characters;
// false (ref as it was) when either picker was cancelled.
bool BrowseSite(std::string& ref, int mapType);
// The site editor on a copy of the current site, adopted on 1.
int EditArx();
bool SetArxOptions();
// The new-site wizard on a copy, adopted on 1 and 3 (3 then opens the editor).
int ManualWizard();
// The automatic wizard; false only when it failed.
bool AutoWizard(bool showSummary);
// The topography factor file of the current site: "" none; at most 40
// characters and an existing file.
bool setArxSHF(const std::string& path);
// The topography again for the site range, applied to the current site;
// false when the held result is not the current site's own analysis.
bool RerunTopography();

}  // namespace windengine
