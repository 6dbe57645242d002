/*
 * Steps a user through one site's questions and writes each answer into the engine's working copy,
 * WizardSite. Next drives it: Answer applies the choice on the page shown, the step moves to
 * NextStep, and ShowWizardStep fills the page model, picks the question kind and names the step
 * after it. The usual path is 8, 0, 2, 1, 3, 4, 5, 6, 7, with 5 left out where obstructions do not
 * apply. QuestionKind links the parts: Select and Answer read an item number by the kind
 * ShowWizardStep set, so the three must change together. Progress is held in the shared
 * WizardState, while texts and button states are in page_.
 */
#include "windengine/sitewizard.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/ui_services.h"
#include "windengine/engine.h"
#include "windengine/siteeditor.h"
#include "windengine/topography.h"
#include "windengine/wizard.h"

namespace windengine {

namespace {

// The working copy, not CurrentSite. Answers are written here as they are given, which is why Open
// keeps a copy for Cancel to put back.
TSiteRecord& Site() { return Engine().WizardSite; }
WizardState& W() { return Wizard(); }

const char* const kPreset12 = "The Wizard automatically adjusts the initial topography information";
const char* const kPreset13 = "for changes in Site Altitude by changing the distance from crest.";
const char* const kDoNotChange = "Do not change";
const char* const kDifferent = "Enter different values in each direction";

std::string G4(double v) { return GeneralText(v, 4); }

}  // namespace

// Either callback may be empty: Ask then counts the directional entry as not adopted, and the
// altitude step leaves out the topography display. The altitude texts set here are the ones
// AltitudeCheck puts back when the altitude equals the hill top.
NewSiteWizard::NewSiteWizard(std::function<bool(int)> enterValues, std::function<void()> showTopography)
    : enterValues_(std::move(enterValues)), showTopography_(std::move(showTopography)) {
  page_.altitude[0] = "INFORMATION";
  page_.altitude[1] = kPreset12;
  page_.altitude[2] = kPreset13;
}

void NewSiteWizard::Open() {
  // Both copies have to be taken before any step runs, since later answers change the working site
  // in place.
  openedSite_ = Engine().WizardSite;
  openedDistances_ = Engine().WizardDistances;
  AnalyseWizardSite();
  // Next moves to NextStep whatever was shown, so setting both to 8 makes the picture the first
  // page. With no question pending, Answer returns at once and nothing is written to the site.
  W().ShownStep = W().NextStep = 8;
  W().QuestionKind = kNoQuestion;
  Next();
}

std::string NewSiteWizard::Situation(double km, const char* where) const {
  // From 10 km upwards the distance is given in kilometres, below that in metres: 12 gives "12km",
  // 2.5 gives "2500m".
  if (km >= 10) return "Site is " + WholeText(km) + "km " + where;
  return "Site is " + WholeText(km * 1000) + "m " + where;
}

// The limits are tested on the number as typed, not on the single stored in target. Target is
// written before those tests, so after a false return it may hold a value out of range, and
// callers must use it only when the result is true.
bool NewSiteWizard::ReadEntryBox(int box, float& target, double max, double min) {
  const std::string text = page_.boxText[std::size_t(box - 1)];
  const auto v = BoxNumber(text);
  if (!v) {
    target = 0;
    platform::Ui().Beep();
    platform::MsgBox("BAD DATA ENTRY\n\"" + text + "\"\ndoes not parse", platform::OKOnly | platform::Exclamation);
    return false;
  }
  target = NearestSingle(*v);
  if (*v > max) {
    platform::MsgBox("BAD DATA ENTRY\nValue must be less than " + G4(max) + "\nUse site editor for larger adjustments\nTry again",
                     platform::OKOnly | platform::Exclamation);
    return false;
  }
  if (*v < min) {
    platform::MsgBox("BAD DATA ENTRY\nValue must be greater than " + G4(min) + "\nTry again",
                     platform::OKOnly | platform::Exclamation);
    return false;
  }
  return true;
}

bool NewSiteWizard::Ask(int mode) {
  // The entry window writes its values itself; only the verdict comes back here. Adopted values
  // lock the choices until Next, so another item cannot be picked on top of them. A refused entry
  // clears the selection, which makes Answer stay on the step.
  W().ValuesAdopted = enterValues_ ? enterValues_(mode) : false;
  if (W().ValuesAdopted) page_.choicesEnabled = false;
  else page_.selected = -1;
  return W().ValuesAdopted;
}

// Runs when a choice is clicked, before Next. It only opens what the choice needs, a value box or
// the directional entry; the distances typed in a box are read and applied later, in Answer.
void NewSiteWizard::Select(int item) {
  page_.selected = item;
  const int kind = W().QuestionKind;
  auto showBox1 = [this] {
    page_.boxVisible[0] = true;
    page_.focusBox = 0;
  };
  switch (kind) {
    case 0:
    case 1:
    case 2:
      // The same item number means different things by kind: the distance box belongs to item 3 in
      // the four-item list of kind 1, but to item 2 in the three-item list of kind 2. Kind 0 has
      // no such item.
      if (item == 1) Ask(1);
      else if (kind == 1 && item == 3) showBox1();
      else if (kind == 2 && item == 2) showBox1();
      break;
    case 3:
    case 5:
      if (item == 1) {
        if (Ask(2)) {
          // NextStep was chosen when the page was shown, before these values existed. The site is
          // analysed again so that a distance to town of 0 now leads to the obstruction step
          // instead of past it.
          AnalyseWizardSite();
          if (W().ShownStep == 4 && W().KmToTown == 0) W().NextStep = 5;
        }
      } else if (kind == 3 && item == 3) {
        showBox1();
      }
      break;
    case 4:
      if (item == 1) Ask(2);
      else if (item == 2) showBox1();
      break;
    case 6:
    case 7:
      if (item == 2) {
        Ask(3);
      } else if (kind == 6 && item == 3) {
        // Kind 6 is the one question that needs both boxes, so the captions change from distances
        // to height and separation. ShowWizardStep sets the distance captions again on the next
        // page.
        page_.boxCaption = {"Height (metres)", "Separation (metres)"};
        page_.boxVisible = {true, true};
        showBox1();
      }
      break;
    default:
      break;
  }
}

// Boxes are numbered from 1 here and in ReadEntryBox, but held from index 0, so box must be 1 or
// 2.
void NewSiteWizard::SetBox(int box, const std::string& text) { page_.boxText[std::size_t(box - 1)] = text; }

void NewSiteWizard::TitleLeft(const std::string& text) {
  // The title is stored only while the title step is on show; at other times the call merely
  // refreshes the text. The page reads it back from the record, so it shows what was really kept,
  // at most 255 characters.
  if (W().ShownStep == 2) Site().Title = text.substr(0, 255);
  page_.titleText = Site().Title.str();
}

// Pointing NextStep at the shown step makes Next build the same page again, with its default
// texts.
void NewSiteWizard::Stay() { W().NextStep = W().ShownStep; }

void NewSiteWizard::Refuse() {
  page_.selected = -1;
  Stay();
}

void NewSiteWizard::Answer() {
  WizardState& w = W();
  TSiteRecord& site = Site();
  const int kind = w.QuestionKind;
  const int item = page_.selected;
  if (kind == kNoQuestion) return;
  // Kind 8 is the altitude page, which has no list of choices. It must be handled before the test
  // for a missing selection below, because selected is -1 there and the altitude would never be
  // stored.
  if (kind == 8) {
    if (w.UniformTopography && !placeable_) {
      platform::MsgBox("BAD DATA ENTRY\nThe site cannot be placed on the hill at this altitude\n"
                       "Use site editor for larger adjustments\nTry again",
                       platform::OKOnly | platform::Exclamation);
      Stay();
      return;
    }
    site.SiteAlt = w.NewAltitude;
    // One position is written to every sector, which is right only for uniform topography. Where
    // sectors differ, their own crest distances are kept.
    if (w.UniformTopography) site.CrestX.fill(w.NewCrestX);
    return;
  }
  if (item < 0) {
    Stay();
    return;
  }
  // The values of item 1 were already written by the directional entry, so there is nothing to
  // apply here; only an entry that was not adopted has to hold the wizard on this step.
  auto adopted = [&] {
    if (!w.ValuesAdopted) Refuse();
  };
  switch (kind) {
    case 0:
    case 1:
      if (item == 0) {
        // A site left offshore (category 0) gets a notice, not a refusal: the answer stands and
        // the wizard goes on.
        if (w.CommonCategory == 0)
          platform::MsgBox("Aerix is not intended for use offshore.\nThis option is valid only for:\n"
                           "- bridges or viaducts across estuaries,\n- islands smaller than 100m across.",
                           platform::OKOnly | platform::Exclamation);
      } else if (item == 1) {
        adopted();
      } else if (kind == 1 && item == 2) {
        PlaceOnSeafront();
      } else if (kind == 1 && item == 3) {
        // The accepted limits match the label of the choice: 10 to 1000 m here and 500 to 2000 m
        // for kind 2. A refused number leaves the site untouched and shows the question again.
        if (ReadEntryBox(1, w.Entry1, 1000, 10)) PlaceInland(w.Entry1);
        else Refuse();
      }
      break;
    case 2:
      if (item == 1) adopted();
      else if (item == 2) {
        if (ReadEntryBox(1, w.Entry1, 2000, 500)) PlaceInland(w.Entry1);
        else Refuse();
      }
      break;
    case 3:
      if (item == 1) adopted();
      else if (item == 2) {
        // Must follow the label built in step 4, where the same SmallTown flag decides whether
        // this item reads as replacing the town with country or as placing the site on its
        // boundary.
        if (w.SmallTown) SetFirstCategory(3);
        else PlaceOnTownBoundary();
      } else if (item == 3) {
        // PlaceInTown is given the upper limit of the accepted range along with the distance: 1000
        // for this question, 2000 for kinds 4 and 5.
        if (ReadEntryBox(1, w.Entry1, 1000, 100)) PlaceInTown(1000, w.Entry1);
        else Refuse();
      }
      break;
    case 4:
    case 5:
      if (item == 1) adopted();
      else if (item == 2) {
        if (ReadEntryBox(1, w.Entry1, 2000, 500)) PlaceInTown(2000, w.Entry1);
        else Refuse();
      }
      break;
    case 6:
    case 7:
      if (item == 0) {
        // No obstructions is held as height 0 with a separation of 100 in every sector, so the
        // separation never becomes 0.
        site.ObsHt.fill(0);
        site.ObsSep.fill(100);
        // ObstructionChoice is the index of the sentence used in the closing summary: 0 none, 1
        // standard, 2 by direction, 3 the same everywhere.
        w.ObstructionChoice = 0;
      } else if (item == 1) {
        w.ObstructionChoice = 1;
        SetStandardObstructions();
      } else if (item == 2) {
        if (w.ValuesAdopted) w.ObstructionChoice = 2;
        else Refuse();
      } else if (kind == 6 && item == 3) {
        // The second box is read only if the first passes, so a double mistake brings up one
        // message at a time. The site is filled only when both hold, never with a height from one
        // attempt and a spacing from another.
        if (ReadEntryBox(1, w.Entry1, 100, 0.5) && ReadEntryBox(2, w.Entry2, 100, 1)) {
          site.ObsHt.fill(w.Entry1);
          site.ObsSep.fill(w.Entry2);
          w.ObstructionChoice = 3;
        } else {
          Refuse();
        }
      }
      break;
    default:
      break;
  }
}

void NewSiteWizard::Next() {
  page_.choicesEnabled = true;
  // Taken before the next page is shown, because ShowWizardStep sets a new kind. The altitude page
  // (kind 8) is left out: it has no selection, and its -1 must not count as a refusal.
  const bool hadQuestion = W().QuestionKind <= 7;
  Answer();
  // A refusal (or no choice) stays on the step with no choice selected.
  const bool refused = hadQuestion && page_.selected < 0;
  W().ShownStep = W().NextStep;
  ShowWizardStep(W().ShownStep);
  // Has to come after ShowWizardStep, which preselects a default. Without this a refused answer
  // would reappear with the default chosen, and a second Next would accept it unnoticed.
  if (refused) page_.selected = -1;
}

void NewSiteWizard::AltitudeCheck() {
  WizardState& w = W();
  const TSiteRecord& site = Site();
  w.NewCrestX = 0;
  placeable_ = true;
  // Sector 0 stands for all sectors: the altitude can be changed only where the topography was
  // found uniform.
  const double top = double(site.BaseAlt[0]) + site.CrestHt[0];
  if (site.CrestHt[0] > 0 && top > w.NewAltitude) {
    // The site slides along a straight upwind slope until it reaches the new altitude. With base
    // 50, crest height 100 and slope length 1000, an altitude of 120 gives (150 - 120) * 1000 /
    // 100 = 300 m from the crest. At or above the top the distance stays 0, the crest itself.
    const double x = (top - w.NewAltitude) * site.UpwLen[0] / site.CrestHt[0];
    placeable_ = FitsSingle(x);
    if (placeable_) w.NewCrestX = NearestSingle(x);
  }
  if (!placeable_) page_.altitude[7] = "The site cannot be placed on the hill at this altitude.";
  else if (w.NewCrestX != 0) page_.altitude[7] = "The site is " + BoxText("%.1f", w.NewCrestX) + "m from the hill crest.";
  else page_.altitude[7] = "The site is at the hill crest.";
  if (top != w.NewAltitude) {
    // These are warnings only. An altitude above the top or below the base is still accepted by
    // Answer, as long as the crest distance fits a single.
    if (top < w.NewAltitude) {
      page_.altitude[0] = "*** WARNING ***";
      page_.altitudeHighlight = true;
      page_.altitude[1] = "The new site altitude is above the 95% maximum altitude";
    } else if (w.NewAltitude >= site.BaseAlt[0]) {
      page_.altitude[0] = "";
      page_.altitude[1] = "";
      page_.altitudeHighlight = false;
    } else {
      page_.altitude[0] = "*** WARNING ***";
      page_.altitudeHighlight = true;
      page_.altitude[1] = "The new site altitude is below the 95% minimum altitude";
    }
    page_.altitude[2] = "";
  } else {
    page_.altitude[0] = "INFORMATION";
    page_.altitudeHighlight = false;
    page_.altitude[1] = kPreset12;
    page_.altitude[2] = kPreset13;
  }
  page_.altitude[3] = "";
}

void NewSiteWizard::SpinChanged(const std::string& text) {
  // A text beyond any single is no altitude the site can hold.
  const auto v = BoxNumber(text);
  // A text that is no number counts as altitude 0 as well. The spin value is read back from the
  // stored single, so the page shows the altitude that will be used.
  W().NewAltitude = v && FitsSingle(*v) ? float(*v) : 0.0f;
  page_.spinValue = W().NewAltitude;
  AltitudeCheck();
}

void NewSiteWizard::Restart() {
  EngineState& e = Engine();
  e.WizardSite = e.CurrentSite;
  // CurrentDistances is refreshed from CurrentSite sector by sector before it is copied, so the
  // working site and its distances belong together.
  for (int s = 0; s < kSectors; ++s) SectorDistances(e.CurrentDistances, e.CurrentSite, s);
  e.WizardDistances = e.CurrentDistances;
  AnalyseWizardSite();
  W().ShownStep = 0;
  // Shown directly and not through Next, so that a half-given answer is not applied to the fresh
  // copy. The copies kept by Open are left alone: Cancel after a restart still goes back to the
  // state at opening.
  ShowWizardStep(0);
}

int NewSiteWizard::Cancel() {
  // The working copies go back to what they were when the wizard opened.
  Engine().WizardSite = openedSite_;
  Engine().WizardDistances = openedDistances_;
  W().ShownStep = W().NextStep = 0;
  W().QuestionKind = kNoQuestion;
  page_.line7Bold = false;
  page_.choicesEnabled = true;
  return 2;
}

void NewSiteWizard::ShowWizardStep(int step) {
  WizardState& w = W();
  TSiteRecord& site = Site();
  page_.finishResult = 1;
  page_.titleVisible = false;
  page_.nextEnabled = true;
  page_.finishEnabled = false;
  page_.boxCaption = {" Distance (metres)", " Distance (metres)"};
  page_.boxVisible = {false, false};
  page_.focusBox = -1;
  page_.items.clear();
  page_.selected = -1;
  page_.lines = {};
  switch (step) {
    case 8:
      page_.sheet = WizardPage::Picture;
      w.NextStep = 0;
      break;
    case 0:
      page_.banner = "INTRODUCING THE NEW SITE WIZARD";
      w.QuestionKind = kNoQuestion;
      w.NextStep = 2;
      page_.sheet = WizardPage::Message;
      page_.lines = {"This Wizard will guide you through the process of entering the",
                     "local site information that the Aerix databases cannot provide.",
                     "This information includes: ",
                     "Distances to Sea and in Town when <2km.",
                     "Obstruction height and spacing in Town.",
                     "The site altitude within the expected range.",
                     "",
                     "NOTE: The Wizard preselects the worst case within 1km",
                     ""};
      break;
    case 2:
      page_.banner = "SITE TITLE";
      page_.titlePrompt = "Enter or edit the title for the project in the box below";
      page_.titleText = site.Title.str();
      page_.titleVisible = true;
      w.NextStep = 1;
      page_.sheet = WizardPage::Title;
      break;
    case 1:
      page_.banner = "ANALYSING SITE DATA";
      w.NextStep = 3;
      page_.sheet = WizardPage::Message;
      // Below 6 CommonCategory is a single terrain category and the wizard can go on. From 6
      // upwards Next is switched off and Finish returns 3 instead of 1, the result that goes with
      // the advice to use the main editor.
      if (w.CommonCategory < 6) {
        page_.lines = {"Analysis recommends use of this Wizard.",
                       "Follow all steps until Finish.",
                       "",
                       "Most changes made by the Wizard cannot be reversed.",
                       "If you make a mistake, press Cancel and start the Wizard again.",
                       "",
                       "",
                       "",
                       ""};
        page_.line7Bold = false;
        if (Engine().DGmode) {
          platform::Ui().Beep();
          page_.line7Bold = true;
          page_.lines[6] = "*** WARNING: Design Guide mode is selected ***";
          page_.lines[7] = "Some information on Design Guide categories 1 and 3 may be lost.";
          page_.lines[8] = "To avoid this, Cancel and use Main Site Editor.";
        }
      } else {
        page_.lines = {"Analysis indicates site data has already been adjusted",
                       "using the main Site Editor or this Wizard.",
                       "",
                       "These changes cannot be reversed by the Wizard.",
                       "",
                       "You should now Finish and start the Main Site Editor",
                       "",
                       "",
                       ""};
        page_.finishEnabled = true;
        page_.finishResult = 3;
        page_.nextEnabled = false;
      }
      break;
    case 3: {
      page_.line7Bold = false;
      page_.banner = "DISTANCE TO SEA";
      w.NextStep = 4;
      page_.sheet = WizardPage::Question;
      // Category 0 is a site in the sea, measured by KmOffshore; all others use MinToSea. Both are
      // in kilometres. The kind set in each branch fixes how many items the list has and what they
      // mean, so the order of items must not change alone.
      if (w.CommonCategory != 0) {
        const double d = w.MinToSea;
        if (d >= 2) {
          w.QuestionKind = 0;
          page_.situation = Situation(d, "inland");
          page_.boxText[0] = "";
          page_.items = {kDoNotChange, kDifferent};
          page_.selected = 0;
        } else if (d >= 1) {
          w.QuestionKind = 2;
          page_.situation = "Site is " + WholeText(d * 1000) + "m inland";
          page_.boxText[0] = "500";
          page_.items = {kDoNotChange, kDifferent, "Place site between 500m and 2000m inland by ...."};
          page_.selected = 0;
        } else {
          w.QuestionKind = 1;
          page_.situation = "Site is " + WholeText(d * 1000) + "m inland";
          page_.boxText[0] = "10";
          page_.items = {kDoNotChange, kDifferent, "Place site on seafront", "Place site between 10m and 1000m inland ...."};
          // Within 1 km of the coast the seafront is preselected, the worst case the introduction
          // announces. From 1 km on, the default is to change nothing: 1.5 km offers the 500 to
          // 2000 m box but selects the first item.
          page_.selected = 2;
        }
      } else {
        const double d = w.KmOffshore;
        if (d > 1) {
          w.QuestionKind = 0;
          page_.situation = Situation(d, "in Sea");
          page_.boxText[0] = "";
          page_.items = {kDoNotChange, kDifferent};
          page_.selected = 0;
        } else {
          w.QuestionKind = 1;
          page_.situation = "Site is " + WholeText(d * 1000) + "m in Sea";
          page_.boxText[0] = "0";
          page_.items = {kDoNotChange, kDifferent, "Place site on seafront", "Place site up to 1000m inland ...."};
          page_.selected = 2;
        }
      }
      break;
    }
    case 4: {
      page_.banner = "DISTANCE IN TOWN";
      page_.sheet = WizardPage::Question;
      w.KmToTown = DistanceToTown();
      // The tests below run from outside the town inwards: c is the distance outside the boundary
      // and d the depth inside it. Both at 0 is the last case, a coastal town's seafront.
      const double c = w.KmToTown, d = w.MinInTown;
      const std::string inside = "Site is " + WholeText(d * 1000) + "m inside Town boundary";
      if (c > 1) {
        w.QuestionKind = 5;
        page_.boxText[0] = "";
        page_.situation = "Site is not in Town";
        // From 100 km on no distance is given, only that the site is not in a town.
        if (c < 100)
          page_.situation += ", " + (c >= 10 ? WholeText(c) + "km" : WholeText(c * 1000) + "m") +
                             " from nearest significant Town";
        page_.items = {kDoNotChange};
        page_.selected = 0;
      } else if (d >= 2) {
        w.QuestionKind = 5;
        page_.situation = inside;
        page_.boxText[0] = "500";
        page_.items = {kDoNotChange, kDifferent};
        page_.selected = 0;
      } else if (d >= 1) {
        w.QuestionKind = 4;
        page_.situation = inside;
        page_.boxText[0] = "500";
        page_.items = {kDoNotChange, kDifferent, "Place site between 500m and 2000m inside Town by ...."};
        page_.selected = 0;
      } else if (d != 0 || c != 0) {
        w.QuestionKind = 3;
        page_.situation = d != 0 ? inside : "Site is " + WholeText(c * 1000) + "m outside Town boundary";
        page_.boxText[0] = "100";
        page_.items = {kDoNotChange, kDifferent,
                       w.SmallTown ? "Replace small Town with rough Country" : "Place site on Town boundary",
                       "Place site between 100m and 1000m inside Town by ...."};
        page_.selected = 2;
      } else {
        w.QuestionKind = 3;
        page_.situation = "Site is on seafront of coastal town";
        page_.items = {kDoNotChange, kDifferent};
        page_.selected = 0;
      }
      // Obstructions matter in a town or in category 3 country; other sites go straight to the
      // altitude step. The choice rests on the site as it was before this page is answered.
      w.NextStep = w.KmToTown == 0 || w.CommonCategory == 3 ? 5 : 6;
      break;
    }
    case 5: {
      page_.banner = "OBSTRUCTION HEIGHT AND SPACING";
      page_.sheet = WizardPage::Question;
      w.NextStep = 6;
      const int cc = w.CommonCategory;
      std::string place;
      if (cc == 3) place = "in rough Country";
      else if (cc == 4) place = "in Town";
      else if (cc == 5) place = "in Town (City)";
      else {
        const bool atTown = w.KmToTown == 0 && w.MinInTown == 0;
        if (w.MinToSea != 0) place = atTown ? "on the boundary of a town." : "IF YOU CAN READ THIS, SOMETHING IS WRONG! - B";
        else place = atTown ? "on the seafront of a coastal town." : "IF YOU CAN READ THIS, SOMETHING IS WRONG! - A";
      }
      page_.situation = "Site is " + place;
      // With one category for the whole site there is one pair of standard values to show, and one
      // pair can be entered for all directions. Otherwise kind 7 leaves that last item out.
      if (cc >= 3 && cc <= 5) {
        w.QuestionKind = 6;
        w.StdHeight = Engine().StdObsHeight[std::size_t(cc)];
        w.StdSpacing = Engine().StdObsSeparation[std::size_t(cc)];
        page_.boxText = {G4(w.Entry1), G4(w.Entry2)};
        page_.items = {"No obstructions",
                       "Use standard values, height " + G4(w.StdHeight) + "m, spacing " + G4(w.StdSpacing) + "m",
                       kDifferent, "Enter same values for all directions"};
      } else {
        w.QuestionKind = 7;
        page_.items = {"No obstructions in all sectors", "Use standard values appropriate to each roughness found",
                       kDifferent};
      }
      page_.selected = 1;
      break;
    }
    case 6: {
      page_.banner = "SITE ALTITUDE AND EQUIVALENT TOPOGRAPHY";
      page_.sheet = WizardPage::Altitude;
      w.NextStep = 7;
      w.QuestionKind = 8;
      // Read from the site at each showing, so an altitude that Answer refused is dropped and the
      // spin box returns to the last accepted one.
      w.NewAltitude = site.SiteAlt;
      w.NewCrestX = site.CrestX[0];
      placeable_ = true;
      const EngineState& e = Engine();
      // Three cases: one slope for all sectors, which the spin box can adjust; rows that no longer
      // match the held topography, which are left alone; and a held result, which is applied
      // below.
      if (!e.UDDRun && w.UniformTopography) {
        // A site altitude equal to the base altitude is read as topography not yet set. Otherwise
        // the slope is height over length: 100 over 1000 is shown as 0.100.
        page_.altitude[4] = w.NewAltitude != site.BaseAlt[0]
                                ? "The 95% highest slope is " +
                                      BoxText("%.3f", double(site.CrestHt[0]) / site.UpwLen[0])
                                : "Topography information is not defined.";
        page_.altitude[5] = "The 95% highest altitude is " + WholeText(double(site.CrestHt[0]) + site.BaseAlt[0]) + "m.";
        page_.altitude[6] = "The 95% lowest altitude is " + WholeText(site.BaseAlt[0]) + "m.";
        page_.spinVisible = true;
        page_.spinValue = w.NewAltitude;
        AltitudeCheck();
      } else if (!TopographyHeldFor(Site())) {
        page_.spinVisible = false;
        page_.altitude = {"*** WARNING ***",
                          "The Site Editor has been used to alter the topography information.",
                          "",
                          "The Wizard can no longer adjust equivalent topography",
                          "for changes in Site Altitude.",
                          "",
                          "Use the Site Editor to make any further changes.",
                          ""};
        page_.altitudeHighlight = true;
      } else {
        // Shown and applied for the engine's site range, whatever range the
        // held result was last evaluated for.
        RecomputeForSiteRange();
        if (showTopography_) showTopography_();
        try {
          ApplyTopography(site);
        } catch (...) {
          // An altitude outside 16 bits leaves the working site as it was.
        }
        // ApplyTopography leaves the highest altitude unrounded, so the whole-metre SiteHi
        // replaces it: 123.4 becomes 123. NewAltitude takes the same value, and Answer then writes
        // back what the site already holds.
        site.SiteAlt = site.SiteHi;
        w.NewAltitude = site.SiteHi;
        page_.altitude[1] = "";
        const std::optional<int> range = KnownSiteRange(site);
        page_.altitude[2] = range ? "Topography adjusted for " + std::to_string(*range) + "m range"
                                  : "Topography information set by Site Editor.";
        page_.altitude[3] = "around site location " + e.Topography.Record.SiteID.str();
        page_.altitude[4] = "";
        page_.altitude[5] = "";
        page_.altitude[6] = "Use the Site Editor to make any further changes.";
        page_.altitude[7] = "";
        page_.spinVisible = false;
      }
      break;
    }
    case 7: {
      page_.banner = "WIZARD HAS FINISHED";
      page_.sheet = WizardPage::Message;
      w.QuestionKind = kNoQuestion;
      w.NextStep = 8;
      {
        // The summary describes the site as the answers left it (values
        // entered by direction included); the topography's uniformity stays
        // as the altitude step found it.
        const bool uniform = w.UniformTopography;
        AnalyseWizardSite();
        w.UniformTopography = uniform;
      }
      const int cc = w.CommonCategory;
      auto& L = page_.lines;
      L[0] = "Site is " + SitePlaceText();
      if (cc < 6) L[0] += " (Category " + std::to_string(cc) + " terrain)";
      L[1] = cc != 0 ? "Site is " + GeneralText(w.MinToSea, 3) + " km inland from nearest coast"
                     : "Site is " + GeneralText(w.KmOffshore, 4) + " km offshore";
      L[2] = cc == 0 ? "WARNING: Aerix data are not intended for use offshore" : "";
      L[3] = cc < 4 ? "Site is " + GeneralText(w.KmToTown, 3) + " km outside the nearest significant Town"
                    : "Site is " + GeneralText(w.MinInTown, 3) + " km inside a Town";
      static const char* const choices[4] = {"No obstructions", "Standard obstructions set for each sector",
                                             "Different obstructions set in each sector",
                                             "Same obstructions set for all sectors"};
      // The same condition by which the distance step skips the obstruction step: if the question
      // was not asked, the summary says nothing about it.
      L[4] = cc != 3 && w.KmToTown != 0 ? "" : choices[std::min<int>(w.ObstructionChoice, 3)];
      // Sector 0 can speak for all here, because choice 3 filled every sector with the same pair.
      L[5] = w.ObstructionChoice == 3 && L[4] != ""
                 ? "Height " + G4(site.ObsHt[0]) + "m, Spacing " + G4(site.ObsSep[0]) + "m."
                 : "";
      L[6] = "";
      L[7] = "Site altitude is " + WholeText(site.SiteAlt) + "m above sea level.";
      // The range the working site's topography was computed with; rows
      // from anywhere else (the editor, a file) name none.
      const std::optional<int> range = KnownSiteRange(site);
      if (w.UniformTopography) {
        L[8] = HillText(site);
      } else if (!range) {
        L[8] = "Topography information set by Site Editor.";
      } else {
        L[8] = "Topography set from database for site range " + std::to_string(*range) + "m.";
      }
      page_.finishEnabled = true;
      page_.nextEnabled = false;
      break;
    }
    default:
      break;
  }
}

}  // namespace windengine
