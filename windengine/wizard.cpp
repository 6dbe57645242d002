/*
 * Reshapes the wizard's working site, whose sectors each hold a row of terrain categories and the
 * edges in km at which they end. AnalyseWizardSite turns those rows into the figures of
 * WizardState; the placements rewrite the first steps and analyse again, so the state matches the
 * site when they return. Some placements choose their steps from that state, so the site must have
 * been analysed before they are called. RunAutoWizard chains analysis, placements and
 * obstructions, and the text functions put the outcome into words.
 */
#include "windengine/wizard.h"

#include <algorithm>
#include <cmath>

#include "platform/ui_services.h"
#include "windengine/engine.h"
#include "windengine/numbers.h"

namespace windengine {

namespace {

TSiteRecord& Site() { return Engine().WizardSite; }
TSectorDistances& Dist() { return Engine().WizardDistances; }

// The nearest whole number, halves to even, for any value (a hill of 1e38 m
// has no int); never "-0".
double Whole(double v) { return std::nearbyint(v) + 0.0; }

// Standard obstructions of a category; a category outside the tables
// (never written by the wizard) takes none.
void StandardObstructions(int s, int category) {
  const EngineState& e = Engine();
  const bool known = category >= 0 && category <= 5;
  Site().ObsHt[std::size_t(s)] = known ? e.StdObsHeight[std::size_t(category)] : 0.0f;
  Site().ObsSep[std::size_t(s)] = known ? e.StdObsSeparation[std::size_t(category)] : 100.0f;
}

// Edges never fall behind the step before (a placement that shifts some
// steps and not others could otherwise cross them).
void KeepAscending(int s) {
  auto& F = Site().Fetches[std::size_t(s)];
  // A running maximum outwards from the site: edges 3, 1, 5 become 3, 3, 5.
  for (int j = 1; j < kSteps; ++j) F[std::size_t(j)] = std::max(F[std::size_t(j)], F[std::size_t(j - 1)]);
}

bool HasFarField(int s) {
  for (float f : Site().Fetches[std::size_t(s)])
    if (IsFarField(f)) return true;
  return false;
}

}  // namespace

WizardState& Wizard() { return Engine().Wizard; }

std::string GeneralText(double value, int digits) {
  return BoxText(("%." + std::to_string(digits) + "g").c_str(), value);
}

std::string WholeText(double value) { return BoxText("%.0f", Whole(value)); }

std::string HillText(const TSiteRecord& site) {
  if (Whole(site.CrestHt[0]) == 0) return "";
  // The crest's distance is taken as a share of the upwind length: 250 m of 1000 m gives (1 -
  // 0.25) * 100 = 75% up. A zero length gives 0% rather than a division by zero.
  const double up = site.UpwLen[0] != 0 ? (1 - double(site.CrestX[0]) / site.UpwLen[0]) * 100 : 0;
  return "Site is " + WholeText(up) + "% up a " + WholeText(site.CrestHt[0]) + "m high hill/ridge.";
}

void AnalyseWizardSite() {
  TSiteRecord& site = Site();
  TSectorDistances& dist = Dist();
  WizardState& w = Wizard();
  for (int s = 0; s < kSectors; ++s) SectorDistances(dist, site, s);
  w.CommonCategory = site.Categories[0][0];
  for (int s = 0; s < kSectors; ++s)
    if (site.Categories[std::size_t(s)][0] != w.CommonCategory) w.CommonCategory = kMixedCategories;
  w.MinToSea = *std::min_element(dist.ToSea.begin(), dist.ToSea.end());
  w.MinInTown = *std::min_element(dist.InTown.begin(), dist.InTown.end());
  w.KmOffshore = 200;
  // One sector that starts on land makes this 0, and the minimum then holds it there; otherwise it
  // is the shortest first stretch of sea, at most 200.
  for (int s = 0; s < kSectors; ++s) {
    if (site.Categories[std::size_t(s)][0] != 0) w.KmOffshore = 0;
    else w.KmOffshore = std::min(w.KmOffshore, site.Fetches[std::size_t(s)][0]);
  }
  w.SmallTown = true;
  for (float t : dist.InTown)
    if (t > 1.0f) w.SmallTown = false;
  w.UniformTopography = true;
  // Compared as whole numbers, so crests of 20.2 m and 20.4 m count as equal.
  for (int s = 0; s < kSectors; ++s) {
    const auto k = std::size_t(s);
    if (Whole(site.BaseAlt[k]) != Whole(site.BaseAlt[0]) || Whole(site.CrestHt[k]) != Whole(site.CrestHt[0]) ||
        Whole(site.CrestX[k]) != Whole(site.CrestX[0]) || Whole(site.UpwLen[k]) != Whole(site.UpwLen[0]) ||
        Whole(site.DnwLen[k]) != Whole(site.UpwLen[0]))
      w.UniformTopography = false;
  }
  w.KmToTown = DistanceToTown();
  // The 1 km limit alone would also let through a site with no town near; a distance above 0 means
  // that no sector starts in town.
  if (w.KmToTown > 0) w.SmallTown = false;
}

// A step begins where the one before it ends, so the distance to a town is the edge of the step
// ahead of it: categories 2, 4 with edges 3, 8 give 3 km. The nearest sector decides; 0 means that
// a sector starts in town, and 200 is the most returned.
float DistanceToTown() {
  const TSiteRecord& site = Site();
  float result = 200;
  for (int s = 0; s < kSectors; ++s) {
    const auto& C = site.Categories[std::size_t(s)];
    if (C[0] > 3) return 0;
    for (int j = 1; j < kSteps; ++j)
      if (C[std::size_t(j)] > 3) {
        result = std::min(result, site.Fetches[std::size_t(s)][std::size_t(j - 1)]);
        break;
      }
  }
  return result;
}

void InsertFirstStep(int s, int category, float km) {
  auto& C = Site().Categories[std::size_t(s)];
  auto& F = Site().Fetches[std::size_t(s)];
  // Kept before the shift overwrites them, in case they are the far field.
  const std::uint8_t lostCategory = C[kSteps - 1];
  const float lostEdge = F[kSteps - 1];
  // From the outer end inwards, so each step is copied before it is overwritten.
  for (int j = kSteps - 1; j > 0; --j) {
    C[std::size_t(j)] = C[std::size_t(j - 1)];
    F[std::size_t(j)] = F[std::size_t(j - 1)];
  }
  C[0] = std::uint8_t(category);
  F[0] = km;
  // The step pushed off the end was the far field: the last step takes it.
  if (!HasFarField(s)) {
    C[kSteps - 1] = lostCategory;
    F[kSteps - 1] = lostEdge;
  }
}

// The last step keeps its values and so stands twice afterwards: a row ending in edges 1, 5, 200
// would end in 5, 200, 200.
void RemoveFirstStep(int s) {
  auto& C = Site().Categories[std::size_t(s)];
  auto& F = Site().Fetches[std::size_t(s)];
  for (int j = 0; j < kSteps - 1; ++j) {
    C[std::size_t(j)] = C[std::size_t(j + 1)];
    F[std::size_t(j)] = F[std::size_t(j + 1)];
  }
}

void PlaceOnSeafront() {
  const TSiteRecord& site = Site();
  for (int s = 0; s < kSectors; ++s) {
    const auto& C = site.Categories[std::size_t(s)];
    // Only a first step shorter than 1 km is dropped, and only one per call: country to 0.6 km and
    // then sea leaves the sector starting with sea.
    if (site.Fetches[std::size_t(s)][0] < 1.0f && (C[0] == 0 || C[1] == 0)) RemoveFirstStep(s);
  }
  AnalyseWizardSite();
}

void PlaceOnTownBoundary() {
  const TSiteRecord& site = Site();
  for (int s = 0; s < kSectors; ++s) {
    const auto& C = site.Categories[std::size_t(s)];
    if (site.Fetches[std::size_t(s)][0] < 1.0f && (C[0] > 3 || C[1] > 3)) RemoveFirstStep(s);
  }
  // After the removals, since the obstructions follow each sector's first category.
  SetStandardObstructions();
  AnalyseWizardSite();
}

void SetFirstCategory(int category) {
  category = std::clamp(category, 0, 5);
  for (int s = 0; s < kSectors; ++s) {
    Site().Categories[std::size_t(s)][0] = std::uint8_t(category);
    StandardObstructions(s, category);
  }
  AnalyseWizardSite();
}

void SetStandardObstructions() {
  for (int s = 0; s < kSectors; ++s) StandardObstructions(s, Site().Categories[std::size_t(s)][0]);
}

void PlaceInland(float metres) {
  const float k = metres / 1000;
  // This also renews CommonCategory, which the sectors below may take as their own.
  if (Wizard().CommonCategory == 0) PlaceOnSeafront();
  TSiteRecord& site = Site();
  for (int s = 0; s < kSectors; ++s) {
    auto& C = site.Categories[std::size_t(s)];
    auto& F = site.Fetches[std::size_t(s)];
    if (C[0] == 0) {
      InsertFirstStep(s, 2, k);  // typical country between site and sea
    } else if (C[1] == 0) {
      if (F[0] < 2.0f) F[0] = k;
    } else if (C[2] == 0) {
      // Two steps lie before the sea here. With edges 0.5 and 1.5, a k of 1 moves the shore from
      // 1.5 to 1, while a k of 0.4 drops the first step and ends the second at 0.4.
      if (k > F[0]) {
        if (F[1] < 2.0f) F[1] = k;
      } else {
        // The re-made first step keeps the removed one's category when the
        // sectors start differently.
        const std::uint8_t removed = C[0];
        RemoveFirstStep(s);
        C[0] = Wizard().CommonCategory <= 5 ? Wizard().CommonCategory : removed;
        F[0] = k;
      }
    }
    KeepAscending(s);
  }
  AnalyseWizardSite();
}

void PlaceInTown(float limitMetres, float metres) {
  const float L = limitMetres / 1000, k = metres / 1000;
  if (Wizard().CommonCategory < 4) PlaceOnTownBoundary();
  TSiteRecord& site = Site();
  for (int s = 0; s < kSectors; ++s) {
    auto& C = site.Categories[std::size_t(s)];
    auto& F = site.Fetches[std::size_t(s)];
    if (C[0] < 4) {
      InsertFirstStep(s, 4, k);
      // The old steps move out by the new town's width, k, but edges too near 200 stay, so none is
      // pushed past it. With k = 1, 5 becomes 6 and 199.5 stays.
      for (int j = 1; j <= 18; ++j)
        if (F[std::size_t(j)] < 200 - k) F[std::size_t(j)] += k;
    } else if (L > F[0]) {
      const float d = k - F[0];
      F[0] = k;
      // The steps beyond keep their widths: a town edge moved from 0.4 to 1 takes an edge at 3 to
      // 3.6, while edges from 50 km on stay.
      for (int j = 1; j <= 18; ++j)
        if (F[std::size_t(j)] < 50) F[std::size_t(j)] += d;
    }
    // An edge moved from 49.8 to 50.4 would otherwise lie beyond an unmoved one at 50.1.
    KeepAscending(s);
  }
  AnalyseWizardSite();
}

std::string SitePlaceText() {
  const WizardState& w = Wizard();
  static const char* const places[6] = {"in Sea",  "in smooth Country", "in typical Country", "in rough Country",
                                        "in Town", "in Town (City)"};
  if (w.CommonCategory <= 5) return places[w.CommonCategory];
  const bool atTown = w.KmToTown == 0 && w.MinInTown == 0;
  if (w.MinToSea == 0) return atTown ? "on the seafront of a coastal town." : "on the coastline of country terrain.";
  return atTown ? "on the boundary of a town." : "IF YOU CAN READ THIS, SOMETHING IS WRONG! - C";
}

std::string AutoWizardSummary() {
  const WizardState& w = Wizard();
  const TSiteRecord& site = Site();
  std::string text = "Site is " + SitePlaceText();
  // Left out for mixed sectors, whose 255 is no category.
  if (w.CommonCategory < 6) text += " (Category " + std::to_string(w.CommonCategory) + " terrain.)";
  if (w.CommonCategory != 0) {
    text += "\nSite is " + GeneralText(w.MinToSea, 3) + " km inland from nearest coast.";
  } else {
    text += "\nSite is " + GeneralText(w.KmOffshore, 4) + " km offshore.";
    text += "\nWARNING: Aerix data are not intended for use offshore.";
  }
  if (w.CommonCategory < 4)
    text += "\nSite is " + GeneralText(w.KmToTown, 3) + " km outside the nearest significant Town.";
  else
    text += "\nSite is " + GeneralText(w.MinInTown, 3) + " km inside a Town.";
  if (w.CommonCategory == 3 || w.KmToTown == 0) text += "\nStandard obstructions.";
  text += "\nSite altitude is " + WholeText(site.SiteAlt) + "m above sea level.";
  if (w.UniformTopography) {
    if (const std::string hill = HillText(site); !hill.empty()) text += "\n" + hill;
  } else {
    text += "\nTopography information set from OS database or Site Editor.";
    // The automatic wizard reruns an analysed site for the largest range
    // first; any other range is named as it is, and none when not known.
    if (const std::optional<int> range = KnownSiteRange(site))
      text += *range == kMaxSiteRange ? "\n(Site range at maximum 500m)"
                                      : "\n(Site range " + std::to_string(*range) + "m)";
  }
  return text;
}

bool RunAutoWizard(bool showSummary) {
  WizardState& w = Wizard();
  AnalyseWizardSite();
  if (w.MinToSea == 0 && w.KmOffshore > 1.0f) {
    platform::MsgBox("SITE IS MORE THAN 1KM OFFSHORE\nAerix data are not intended for use offshore.",
                     platform::OKOnly | platform::Exclamation);
    return true;
  }
  if (w.KmOffshore < 1.0f || w.MinToSea < 1.0f) PlaceOnSeafront();
  AnalyseWizardSite();
  if (w.MinInTown < 1.0f) {
    // A small town is turned into category 3 in every sector; otherwise short first steps next to
    // a town are dropped.
    if (w.SmallTown) SetFirstCategory(3);
    else PlaceOnTownBoundary();
  } else if (w.MinInTown < 2.0f) {
    PlaceInTown(1000, 1000);
  }
  AnalyseWizardSite();
  // Last, because the placements may have changed the first categories.
  SetStandardObstructions();
  if (showSummary) platform::MsgBox(AutoWizardSummary(), platform::OKOnly | platform::Information);
  return true;
}

}  // namespace windengine
