// The new-site wizard's working data and what it does to the working site:
// the analysis of WizardSite, the placements that rewrite its first fetch
// steps, and the automatic wizard with its summary. Shared by the wizard
// dialog and the automatic wizard operation.
#pragma once

#include <cstdint>
#include <string>

#include "windengine/records.h"

namespace windengine {

constexpr std::uint8_t kMixedCategories = 255;
constexpr std::uint8_t kNoQuestion = 255;

struct WizardState {
  std::uint8_t ShownStep = 0, NextStep = 0;
  std::uint8_t QuestionKind = kNoQuestion;
  std::uint8_t CommonCategory = kMixedCategories;  // shared first category, 255 when they differ
  float KmOffshore = 0;  // km of sea in front of the site when every sector starts with sea
  float MinToSea = 0, MinInTown = 0;
  float KmToTown = 0;
  bool SmallTown = false;
  bool UniformTopography = false;
  float StdHeight = 0, StdSpacing = 0;
  float Entry1 = 0, Entry2 = 0;
  bool ValuesAdopted = false;
  std::uint8_t ObstructionChoice = 0;
  float NewAltitude = 0, NewCrestX = 0;
};

WizardState& Wizard();

// All work on the engine's WizardSite and WizardDistances.
void AnalyseWizardSite();
float DistanceToTown();
// A new first step in sector s; the far-field step is kept.
void InsertFirstStep(int s, int category, float km);
void RemoveFirstStep(int s);
void PlaceOnSeafront();
void PlaceInland(float metres);
void PlaceOnTownBoundary();
void PlaceInTown(float limitMetres, float metres);
void SetFirstCategory(int category);
void SetStandardObstructions();

// The automatic wizard: analyses and adjusts the working site, shows the
// offshore warning or (when asked) the summary; always true.
bool RunAutoWizard(bool showSummary);
// The summary text of the working site, lines joined by line feeds.
std::string AutoWizardSummary();
// The place of line 1 of the summaries ("in Town", "on the coastline of
// country terrain." ...).
std::string SitePlaceText();
// "Site is x% up a Hm high hill/ridge." from sector 0's topography; empty
// when the crest height is 0 m (flat ground is no hill).
std::string HillText(const TSiteRecord& site);

// Shortest general decimal text with at most `digits` significant digits.
std::string GeneralText(double value, int digits);
// The nearest whole number, halves to even, as text.
std::string WholeText(double value);

}  // namespace windengine
