// What every member design window shares: the numeric entry boxes, the
// design-run bookkeeping, the result grid with its verdicts and the chosen
// section, the bottom bar of buttons and the storing of the design into
// the project.
//
// A window derives from DesignWindow and, while FormLoading is -1, builds
// its panels (BuildSheetPanel, its own inputs, BuildSectionsPanel,
// BuildButtonBar, StackPanels), registers its numeric boxes with
// AddNumericBox, calls SetUpResultGrid, seeds its boxes with SetNumber,
// runs Recalculate once and calls EndOpening. It implements Recalculate
// (its calculation, its result cells, then WriteVerdicts, ApplyChoice and
// DesignRan) and AssignParameters (starting from NewRecord), and may
// follow a chosen section up in SectionChosen / NothingChosen. Handlers
// that change inputs call RequestRun, inside a RunBatch when they make
// several changes, so that each user action gives one run.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "shell/project.h"
#include "shell/sectiontables.h"
#include "shell/modMain.h"
#include "shell/settings.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace purlins {

struct UdlInputBlock;

// Shared by the result-grid selection handlers of the design windows (only
// one is ever open): -1 while a handler reshapes the selection itself, so
// that a selection event it raises is absorbed instead of handled.
inline std::int16_t GridSelGuard = 0;

// How a numeric box is re-formatted and held to its bounds when left.
struct NumericRule {
  std::string pattern;  // display pattern, e.g. "0.##0"
  double lower = 0;     // bounds, inclusive
  double upper = 0;
  std::function<void()> followUp;  // after the text is held, before the design run
};

// The text of a value in a pattern, held to the bounds: upper bound first,
// each tested on the re-formatted text, so a value that rounds onto a bound
// stays.
std::string BoundedText(double value, const std::string& pattern, double lower, double upper);

// What is said when a typed value was held to a bound: the box's own words
// (its tool tip, none when empty), then the value it was held to and the
// bounds it was held to.
std::string HeldValueMessage(std::string words, const std::string& name, const std::string& shown, double lower,
                             double upper);

// The number a text begins with (0 when none), as a Single.
float NumberIn(const QString& text);

// A result value in a pattern; a dash when it has no value.
QString ResultText(float value, const char* pattern);

// A caption, a control and an optional unit on one row of a grid layout
// (columns col, col + 1, col + 2). The caption becomes the control's
// accessible name and its buddy label.
QLabel* AddField(QGridLayout* grid, int row, const QString& caption, QWidget* control, const QString& unit = {},
                 int col = 0);

// A box for numbers: right-aligned, with a tool tip and its original name.
platform::TextBox* NewNumberBox(QWidget* parent, const QString& name, const QString& toolTip = {});

// Layout lengths: the original's twips, scaled up a quarter for the wider
// desktop fonts (as the project window does).
int X(int twips);

// A panel whose caption stands at its top left, above its contents.
platform::SSPanel* CaptionedPanel(QWidget* parent, const QString& caption, const QString& name);
// The top margin that keeps a captioned panel's contents below its caption.
int CaptionHeight(const platform::SSPanel* panel);
// A result value in a sunken box; `caption` describes it to screen readers.
QLabel* ValueBox(QWidget* parent, const QString& name, const QString& text, const QString& caption);
// Writes a cell only when its text changes, so a re-run repaints little.
void SetCell(platform::MSFlexGrid* grid, int row, int col, const QString& text);
// Keeps the place of a control that the window shows and hides, so that
// the window does not change its size.
void KeepPlaceWhenHidden(QWidget* control);
// A list index stored in a slot: its whole part plus `offset`, held to the
// list's `count` entries.
int StoredListIndex(float stored, int offset, int count);

class DesignWindow : public QDialog {
  Q_OBJECT
 public:
  ~DesignWindow() override;

  // Row of the section table (and of SectionResults) of the chosen section,
  // the one the "Selected Section" box names; 0 = none.
  std::int16_t SelectedRow = 0;
  // Lightest passing row of the last design run; 0 = none passes.
  std::int16_t OptimumRow = 0;
  // -1 while the window opens: handlers then run no design.
  std::int16_t FormLoading = 0;
  // -1 after the user changed a numeric box, 0 once its leave handling ran.
  std::int16_t EntryChanged = 0;
  // The window's copy of the current load factors.
  modMain::LoadFactorSet Factors;

  // The window's design run; it ends with WriteVerdicts and ApplyChoice.
  virtual void Recalculate() = 0;
  // Fills CurrentSection from a cleared record.
  virtual void AssignParameters() = 0;

  // The bottom bar by original index: 0 "Print", 1 "OK", 2 "Cancel",
  // 3 "Manual", 4 "Load Factors" (purlin windows); 5 belongs to the window.
  std::array<platform::SSCommand*, 6> SSCommand1{};
  // "WARNING Load factors modified", for windows with load factors.
  QLabel* lblLoadFact = nullptr;

 signals:
  // After every design run.
  void Recalculated();

 protected:
  // `product` is the section type text of the records the window stores.
  DesignWindow(QWidget* parent, std::string product);

  const std::string& Product() const { return product_; }

  // ---- Opening ----
  // Runs one step of the opening; a failure shows its description under
  // the error title ("Z Purlins" unless set) and the opening goes on.
  void OpeningStep(const std::function<void()>& step);
  void SetErrorTitle(std::string title) { errorTitle_ = std::move(title); }
  // Ends the opening: the design may run from now on.
  void EndOpening();
  // Centres the window on the screen at the given size (twips, scaled).
  void PlaceOnScreen(int widthTwips, int heightTwips);

  // ---- Numeric entry ----
  // Enter moves on, the text is selected on entry, a user change marks
  // EntryChanged and leaving a changed box applies the rule and re-runs.
  void AddNumericBox(platform::TextBox* box, NumericRule rule);
  // Program writes; they are not user changes. SetNumber writes the value
  // in the box's pattern, held to its bounds.
  void SetNumber(platform::TextBox* box, double value);
  void SetBoxText(QLineEdit* box, const QString& text);
  // The box's text held by its rule, its follow-up and one design run, as
  // when the user leaves it after a change.
  // False when the text was refused (the box then shows its last value).
  bool CommitBox(platform::TextBox* box);
  // The leave handling of the focused box, when it has a pending change;
  // buttons call it so that they never act on a half-entered value, and
  // do nothing when it refused the entry. A window whose own lists take
  // typed values ends their entry here too.
  virtual bool CommitEntry();
  // Enter in a list or check box moves on, as in the numeric boxes.
  void EnterMovesOn(QWidget* control);
  static float Number(const QLineEdit* box);

  // ---- Design runs ----
  // Runs the design now, or once at the end of the current batch; nothing
  // while the window opens.
  void RequestRun();
  // While one lives, run requests are collected and run once when the
  // outermost ends: each user action gives one run.
  class RunBatch {
   public:
    explicit RunBatch(DesignWindow& window);
    ~RunBatch();
    RunBatch(const RunBatch&) = delete;
    RunBatch& operator=(const RunBatch&) = delete;

   private:
    DesignWindow& window_;
  };
  // Recalculate calls this last.
  void DesignRan() { emit Recalculated(); }

  // ---- Result grid ----
  // The grid, the panel whose caption reports a design without a passing
  // section, the "Selected Section" box and the section table the grid
  // lists. Writes the headings, the names and weights ("0.#0").
  void SetUpResultGrid(platform::MSFlexGrid* grid, platform::SSPanel* panel, QLineEdit* selectedBox,
                       const modMain::SectionTable* table, const std::vector<int>& widths, const QStringList& headings);
  // The verdict column: OPTIMUM, PASS or FAIL with their colours; PASS and
  // FAIL cells are rewritten only when they change.
  void WriteVerdicts();
  // After a run: the lightest pass becomes the chosen section, or, when
  // nothing passes, the grid is hidden and nothing is chosen.
  void ApplyChoice();
  // The selection handling of a row, as when the user picks it: a passing
  // row becomes the chosen section, a failing one is refused.
  void ChooseRow(int row);
  bool RowPasses(int row) const;
  // Window follow-ups of a chosen section, and of a run without one.
  virtual void SectionChosen(std::int16_t row) {}
  virtual void NothingChosen() {}
  // Current row `row`, whole row selected, without raising the handler.
  static void SelectWholeRow(platform::MSFlexGrid* grid, int row);
  platform::MSFlexGrid* ResultGrid() const { return grid_; }

  // The " Sections" panel holding an inset panel with the result grid.
  void BuildSectionsPanel(platform::SSPanel*& panel, platform::SSPanel*& inset, platform::MSFlexGrid*& grid);
  // The window's panels top to bottom; the sections take the spare height.
  void StackPanels(platform::SSPanel* sheet, platform::SSPanel* inputs, platform::SSPanel* sections,
                   platform::SSPanel* bar);

  // ---- Sheet details and buttons ----
  // The " Sheet Details" panel: sheet number, description and revision
  // date on the first line; the "Selected Section" box, the window's
  // `extra` captioned boxes and the load-factor warning (hidden) on the
  // second. The boxes become the ones the record takes its texts from.
  platform::SSPanel* BuildSheetPanel(platform::TextBox* sheetNo, platform::TextBox* description,
                                     platform::TextBox* revisionDate, platform::TextBox* selected,
                                     const std::vector<std::pair<QString, platform::TextBox*>>& extra = {});
  // "Print", "OK", "Cancel", "Manual" and, when asked, "Load Factors", left
  // to right on the bar.
  void BuildButtonBar(platform::SSPanel* bar, bool loadFactors);
  // Puts a stored record's sheet number, description, section name and
  // revision date back into the sheet boxes, trimmed.
  void RestoreSheetDetails(const modMain::SectionRecord& stored);
  // After the opening run of an edit: the stored section becomes the
  // chosen one again, as long as it still passes.
  void ChooseStoredSection(const std::string& name);
  // A record holding the sheet details, the product and slots 1 to 9 (span,
  // centres and the chosen row's dimensions); everything else cleared.
  modMain::SectionRecord NewRecord(float span, float centres) const;
  // The window's own test before OK stores (after the shared three).
  virtual bool MayStore() { return true; }
  // Page setting of the design manual for the current choice.
  virtual modMain::ManualPage ManualPageSetting() const = 0;

  // ---- Load factors ----
  // Reads the current factors into Factors.
  virtual void GetLoadFactors();

  // ---- The calculators ----
  // Fills the hand-over block, opens the calculator and, when it adopted a
  // value into `target`, holds that to the box's rule and re-runs.
  void OpenUdlCalculator(const UdlInputBlock& inputs, std::int16_t mode, platform::TextBox* target);
  void OpenSnowDrift();

  bool eventFilter(QObject* watched, QEvent* event) override;

  // Button handlers.
  void PrintClicked();
  void OkClicked();
  void ManualClicked();
  void LoadFactorsClicked();

 private:
  void BoxChanged();
  bool LeaveBox(platform::TextBox* box);
  // True when the value was held to a bound.
  bool ApplyRule(platform::TextBox* box);
  static QString BoxName(const QLineEdit* box);
  std::string HeldMessage(platform::TextBox* box) const;
  void ResultSelChange();
  void StoreSection();

  std::string product_;
  std::string errorTitle_ = "Z Purlins";
  std::map<platform::TextBox*, NumericRule> rules_;
  int writing_ = 0;
  int batchDepth_ = 0;
  bool runPending_ = false;
  bool running_ = false;

  platform::MSFlexGrid* grid_ = nullptr;
  platform::SSPanel* gridPanel_ = nullptr;
  QLineEdit* selectedBox_ = nullptr;
  const modMain::SectionTable* table_ = nullptr;
  QLineEdit* sheetBox_ = nullptr;
  QLineEdit* descriptionBox_ = nullptr;
  QLineEdit* revisionBox_ = nullptr;
};

}  // namespace purlins
