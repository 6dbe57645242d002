// "Print Preview": draws the report that ReportKind names, pages through it,
// zooms it and prints it.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "platform/reportsurface.h"
#include "reports/modReports.h"
#include "reports/printer.h"

class QAction;
class QMenuBar;
class QSlider;
namespace platform {
class SSCommand;
class SSPanel;
}  // namespace platform

class frmPreview : public QDialog {
  Q_OBJECT
 public:
  // Builds a whole document on the surface (from a cleared one to the
  // ended one).
  using DocumentBuilder = std::function<reports::PrintOutcome(platform::ReportSurface&)>;

  // Without a builder the window draws the design report ReportKind names.
  explicit frmPreview(QWidget* parent = nullptr, DocumentBuilder builder = {});
  ~frmPreview() override;

  // The load handler: draws the whole document and shows its first page.
  void Load();

  void FirstPage();
  void LastPage();
  void NextPage();
  void PreviousPage();
  void PrintDocument();
  void UpdatePageStatus();
  // Page Up / Page Down, with Ctrl to the first or last page.
  void KeyDown(int key, Qt::KeyboardModifiers modifiers);

  // The printer members of the surface.
  int PrinterDialog(int);
  void SendToPrinter();
  std::string PrinterDevice();
  std::string PrinterPort();
  double PaperWidth();   // twips
  double PaperHeight();  // twips

  // ---- Controls, by their original names ----
  platform::SSPanel* SSPanel1 = nullptr;  // tool bar
  std::array<platform::SSCommand*, 2> SSCommandToolbar{};
  platform::ReportView* vsPrinter1 = nullptr;
  platform::SSPanel* SSPanel2 = nullptr;  // page bar
  std::array<platform::SSCommand*, 4> SSCommandPage{};
  std::array<platform::SSPanel*, 4> SSPanel3{};
  platform::SSPanel* SSPanel4 = nullptr;  // zoom bar
  QSlider* Slider1 = nullptr;
  platform::SSPanel* SSPanel5 = nullptr;
  std::array<platform::SSCommand*, 3> SSCommandZoom{};
  QMenuBar* MenuBar = nullptr;
  std::array<QAction*, 3> MenuFile{};

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Zoom(int index);
  void ShowZoom();
  void LayoutBars();

  DocumentBuilder builder_;
  std::unique_ptr<reports::PrinterAccess> printer_;
  bool busy_ = false;
  bool settingSlider_ = false;
  bool fitted_ = false;  // the first showing fits the page width
};

namespace reports {
// Lets the project window and the design windows open the preview.
void RegisterPreview();
}  // namespace reports
