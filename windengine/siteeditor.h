// The site editor's rules: every entry of the editor and of the directional
// data entry form, checked and written into the working copies (the engine's
// EditorSite / EditorDistances, or WizardSite / WizardDistances), with the
// status-line message each check gives. The windows only show and type.
#pragma once

#include <optional>
#include <string>

#include "windengine/numbers.h"
#include "windengine/records.h"
#include "windengine/sitelimits.h"

namespace windengine {

enum class StatusStyle { Plain = 0, Hint = 1, Error = 2 };

// What a check says on the status line and whether the entry was taken.
struct EntryCheck {
  bool valid = true;
  std::string message;  // empty with Plain clears the line
  StatusStyle style = StatusStyle::Plain;
};

// ---- Site details

// BS or EN basic wind speed (0 to 999.9), risk (above 0, below 1), site
// altitude (0 to 99999.9): converted into target and shown again (the shown
// text), or the box's error, target unchanged and shown again.
struct BoxEntry {
  EntryCheck check;
  std::string shown;
};
BoxEntry EditBaseV(const std::string& text, float& target);
BoxEntry EditENukV(const std::string& text, float& target);
BoxEntry EditRisk(const std::string& text, float& target);
BoxEntry EditSiteAlt(const std::string& text, float& target);
// The reference box: "UNKNOWN!" for a text starting with "U" or equal to
// "SV000000" (the stored reference kept, a beep due); "Bad NGR String" when
// it does not parse; else the reference stored as FormatNGR writes it.
struct IdEntry {
  enum Kind { Unknown, Bad, Good } kind = Good;
  std::string shown;
};
IdEntry EditSiteId(const std::string& text, TSiteRecord& site);
// What the reference box shows for a stored reference.
std::string ShownSiteId(const TSiteRecord& site);

// The cells below (and the fetch box) take a value to the decimals they
// show it with, rounded halves away from zero before it is checked and
// stored: 2 for obstruction heights, distances and fetches, 1 for spacings
// and the topography rows. What a cell shows is then what is stored. A
// distance, obstruction height or spacing typed with a minus sign is
// refused with the cell's range, whatever it rounds to.

// ---- Obstruction grid (row 1 height 0 to 999.99 m, row 2 spacing above 0
// up to 9999.9 m) of sector s

EntryCheck CheckObstruction(int row, int s, const std::string& text, TSiteRecord& site);

// ---- Distance grid (row 1 to sea, row 2 in town) of sector s

EntryCheck CheckDistance(int row, int s, const std::string& text, TSectorDistances& dist);
// Rewrites sector s's steps from its distances and recomputes them.
void BringSectorInLine(TSiteRecord& site, TSectorDistances& dist, int s);

// ---- Fetch grid, fetch and category boxes (step j of sector s)

// "%6.2f@c" for every step up to the first far-field step; "" after.
std::string FetchCellText(const TSiteRecord& site, int s, int j);
bool FetchCellEmpty(const TSiteRecord& site, int s, int j);
EntryCheck CheckFetchCell(int s, int j, const std::string& text, TSiteRecord& site, TSectorDistances& dist);
EntryCheck CheckFetchBox(int s, int j, const std::string& text, TSiteRecord& site, TSectorDistances& dist);
EntryCheck CheckCategoryBox(int s, int j, const std::string& text, TSiteRecord& site, TSectorDistances& dist);
// Insert at step j (the step held twice); refused (false) when the last
// step holds the sector's far field, which would be lost.
bool InsertFetchStep(int s, int j, TSiteRecord& site, TSectorDistances& dist);
void RemoveFetchStep(int s, int j, TSiteRecord& site, TSectorDistances& dist);
// The message for leaving the fetch grid when a sector has no far field
// (or its edges are out of order); empty when the site keeps the rule.
std::string FetchGridRefusal(const TSiteRecord& site);

// ---- Topography grid (rows 1 crest height .. 5 base altitude)

EntryCheck CheckTopography(int row, int s, const std::string& text, TSiteRecord& site);
std::string TopographyCellText(const TSiteRecord& site, int row, int s);
// The site range button: the range the site's topography was computed
// with, "Site range = 100m", or that it is not known.
std::string SiteRangeButtonText(const TSiteRecord& site);

// ---- Topography factor file

struct ShFileChoice {
  EntryCheck check;
  std::string shown;  // "Using : <path>" or "Using internal data"
  bool enabled = false;
};
ShFileChoice ChooseShFile(const std::string& path, TSiteRecord& site);

// ---- Directional data entry (mode 1 to sea, 2 in town, 3 obstructions)

// Stores a cell typed in the form: a distance 0 to 200 km, an obstruction
// as in the editor's grid; refused with the editor's message otherwise.
EntryCheck StoreDirectionalValue(int mode, int row, int s, const std::string& text, TSiteRecord& site,
                           TSectorDistances& dist);
std::string DirectionalCellText(int mode, int row, int s, const TSiteRecord& site, const TSectorDistances& dist);

}  // namespace windengine
