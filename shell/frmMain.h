// The project window: the job header, the section list and every command of
// the design program.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QMenu;
namespace platform {
class MSFlexGrid;
class SSCommand;
class SSPanel;
class TextBox;
}  // namespace platform

class frmMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit frmMain(QWidget* parent = nullptr);
  ~frmMain() override;

  // The one project window of the run (header fields and the grid's current
  // row are read by the design windows and reports).
  static frmMain* Instance();

  // Design windows by section type (0 purlin up to 25 degrees, 1 steep
  // purlin, 2 eaves beam, 3 side rail, 4 floor beam), the preview and the
  // wind wizard register here as they are built; a command whose window is
  // not registered is disabled.
  using WindowOpener = std::function<void(QWidget* parent)>;
  static void RegisterDesignWindow(int type, WindowOpener open);
  static void RegisterPreview(WindowOpener open);
  static void RegisterWindWizard(WindowOpener open);
  // The preview opener, or an empty one while there is none (for the design
  // windows' Print buttons).
  static WindowOpener PreviewOpener();

  // ---- Project commands ----
  void NewProject();
  void ClearProject();
  bool SaveProject();
  bool SaveProjectAs();
  void OpenProjectDialog();
  void ProjectRecent(int n);
  bool OpenProject(const std::string& path);
  void DeleteProject();
  void PrintProject();
  void ExitProgram();
  void ShowHelp();
  void LoadWebSite();
  int ConfirmSaveChanges(const std::string& title);
  bool WriteProject(const std::string& path);
  void BuildRecent();

  // ---- Section list ----
  void DisplaySections();
  void SectionEdit();
  void SectionPrint();
  void SectionDelete();
  void SectionCopy();
  void RenumberSheet();
  void AddSection(int type);

  void CalcSiteSnow();

  // ---- Controls, by their original names ----
  std::array<platform::SSPanel*, 2> SSPanel1{};  // toolbar band, design band
  platform::SSPanel* SSPanel2 = nullptr;         // header band
  platform::SSPanel* SSPanel3 = nullptr;
  platform::SSPanel* SSPanel4 = nullptr;
  platform::SSPanel* SSPanel5 = nullptr;  // site details
  platform::SSPanel* SSPanel6 = nullptr;  // section band
  platform::SSPanel* SSPanel7 = nullptr;
  platform::SSPanel* SSPanel8 = nullptr;
  std::array<platform::SSCommand*, 8> SSCommand1{};  // toolbar
  std::array<platform::SSCommand*, 5> SSCommand2{};  // add section
  platform::SSCommand* sscmdWind = nullptr;
  platform::SSCommand* sscmdMap = nullptr;
  std::array<platform::TextBox*, 10> Text1{};
  platform::TextBox* Text2 = nullptr;  // inline sheet-number editor
  platform::MSFlexGrid* MSFlexGrid1 = nullptr;
  QLabel* ProductPicture = nullptr;  // shown while there are no sections

  std::array<QAction*, 15> mnuProject{};
  std::array<QAction*, 8> mnuSection{};
  std::array<QAction*, 5> mnuAdd{};
  std::array<QAction*, 5> mnuHelp{};
  std::array<QAction*, 6> mnuPopup1{};
  QMenu* mnuP = nullptr;
  QMenu* ProjectMenu = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolbarBand(QWidget* host);
  void BuildHeaderBand(QWidget* host);
  void BuildDesignBand(QWidget* host);
  void BuildSectionBand(QWidget* host);
  void LayoutBands();
  void LayoutSectionBand();
  void HeaderLostFocus(int index);
  // Every command that reads or writes the project first ends the entry in
  // progress, as leaving its box does; false when the box refused it, and
  // the command then does not go on.
  bool EndEntry();
  void CommitRenumber();
  void HideEditor();
  void SelectWholeRow();
  bool HasSelectedSection() const;
  bool IsUntitled() const;
  void StoreWindowState();
  void UpdateCommandStates();
  void ShowModal(QDialog& dialog);

  std::string dialogFileName_;  // the shared file dialog's last name
  bool closing_ = false;
  bool selecting_ = false;
};
