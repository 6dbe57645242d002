// The new-site wizard as a controller: its steps, questions, answers and
// entry checks over WizardSite, with what each step shows kept in a page
// model. The wizard window only shows the page and passes clicks and typing
// back; tests step the controller without a window.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "windengine/records.h"

namespace windengine {

struct WizardPage {
  enum Sheet { Picture, Message, Title, Question, Altitude };
  Sheet sheet = Picture;
  std::string banner;
  // Message page: the nine lines; line 7 (index 6) may be a bold warning.
  std::array<std::string, 9> lines{};
  bool line7Bold = false;
  // Title page.
  std::string titlePrompt, titleText;
  bool titleVisible = false;
  // Question page: the situation, the choices, the chosen one (-1 none).
  std::string situation;
  std::vector<std::string> items;
  int selected = -1;
  bool choicesEnabled = true;
  std::array<bool, 2> boxVisible{};
  std::array<std::string, 2> boxCaption{" Distance (metres)", " Distance (metres)"};
  std::array<std::string, 2> boxText{};
  int focusBox = -1;  // the box to give the focus, -1 none
  // Altitude page: Label11 .. Label18; Label11 on the highlight colour.
  std::array<std::string, 8> altitude{};
  bool altitudeHighlight = false;
  bool spinVisible = false;
  double spinValue = 0;
  // Buttons.
  bool nextEnabled = true, finishEnabled = false;
  int finishResult = 1;
};

class NewSiteWizard {
 public:
  // enterValues: shows the directional data entry in a mode (1 to sea, 2 in
  // town, 3 obstructions) and says whether it was adopted. showTopography:
  // shows the topography display as an interactive run.
  NewSiteWizard(std::function<bool(int mode)> enterValues, std::function<void()> showTopography);

  // Analyses the working site and shows the first step (the picture).
  void Open();
  void Next();
  void Select(int item);  // a choice clicked
  void SetBox(int box, const std::string& text);
  void TitleLeft(const std::string& text);
  void SpinChanged(const std::string& text);
  void Restart();
  int Cancel();  // 2; the working copies go back to what they were at Open
  int Finish() const { return page_.finishResult; }

  const WizardPage& Page() const { return page_; }
  // The value box check: the number in target (0 for no number), a warning
  // outside min..max (inclusive) and false.
  bool ReadEntryBox(int box, float& target, double max, double min);

 private:
  void ShowWizardStep(int step);
  void Answer();
  bool Ask(int mode);
  void Stay();
  void Refuse();
  void AltitudeCheck();
  std::string Situation(double km, const char* where) const;

  // The new altitude places the site on the hill at a position a single
  // holds (a long slope under a low crest puts it beyond any).
  bool placeable_ = true;
  std::function<bool(int)> enterValues_;
  std::function<void()> showTopography_;
  WizardPage page_;
  TSiteRecord openedSite_{};
  TSectorDistances openedDistances_{};
};

}  // namespace windengine
