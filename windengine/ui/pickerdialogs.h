// The map selection dialogs: "Select square" (a 100-km square on a map of
// Great Britain), "Select site location to nearest 100m" (a position on the
// square's 1-km map) and "Aerix Site Selector" (a grid reference typed, or a
// national easting and northing). Their state lives in the engine's
// PickerState; what a click or an entry means is in windengine/pickers.h.
#pragma once

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <cstdint>

#include "platform/controls.h"
#include "windengine/mapdata.h"
#include "windengine/ui/wholenumberbox.h"

namespace windengine {

class TGBSQ_dialog : public QDialog {
  Q_OBJECT
 public:
  explicit TGBSQ_dialog(QWidget* parent = nullptr);

  QLabel* Image1 = nullptr;
  QLabel* SqLbl = nullptr;
  platform::SSCommand* Acceptbtn = nullptr;
  platform::SSCommand* Cancelbtn = nullptr;

  // A press on the picture at (x, y).
  void PressAt(int x, int y);
  const QImage& Picture() const { return picture_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Choose(std::uint8_t square);
  void DrawPicture();
  QImage picture_;
  int cursorColumn_ = 5, cursorRow_ = 1;  // the keyboard's cell
};

class TCkmEN_dialog : public QDialog {
  Q_OBJECT
 public:
  explicit TCkmEN_dialog(QWidget* parent = nullptr);

  QLabel* Image1 = nullptr;
  QLabel* sqlbl = nullptr;
  QLabel* EastLbl = nullptr;
  QLabel* NorthLbl = nullptr;
  QToolButton* EWup = nullptr;  // the easting spin button's two halves
  QToolButton* EWdown = nullptr;
  QToolButton* NSup = nullptr;
  QToolButton* NSdown = nullptr;
  platform::SSCommand* Accept = nullptr;
  platform::SSCommand* Cancel = nullptr;

  void MoveTo(int x, int y);   // the mouse over the map
  void ClickAt(int x, int y);  // a click on the map: lock or unlock
  void Spin(bool east, bool up);
  bool MapRead() const { return mapRead_; }
  const QImage& Picture() const { return shown_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ShowPosition();
  void Redraw();
  void SetLocked(bool locked);
  QImage base_, shown_;
  bool mapRead_ = false;
};

class TArxSiteSelect2F : public QDialog {
  Q_OBJECT
 public:
  explicit TArxSiteSelect2F(QWidget* parent = nullptr);
  ~TArxSiteSelect2F() override;

  QTabWidget* PageControl1 = nullptr;
  QLineEdit* NGREd = nullptr;
  WholeNumberBox* EastEd = nullptr;
  WholeNumberBox* NorthEd = nullptr;
  platform::SSCommand* OKBtn = nullptr;
  platform::SSCommand* CancelBtn = nullptr;

  // The handlers of leaving each box and of OK; false when refused.
  bool NGRLeft();
  bool EastLeft();
  bool NorthLeft();
  bool OkClicked();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowMetres();
  // Refuses a whole number the reference cannot take: the box shows the
  // reference's value again.
  bool RefuseMetres(const char* message, WholeNumberBox* box);
  bool Refuse(const char* message, int page, QWidget* box);
  bool busy_ = false;  // a message box of ours takes the focus
};

// The launchers: each dialog for one use, its result read back.
// Modal result (1 Adopt, 2 Cancel) and the chosen square index.
int SelectSquare(std::uint8_t& square, QWidget* parent = nullptr);
// Modal result and the chosen easting and northing (100-m units).
int SelectLocation(int square, int& easting, int& northing, QWidget* parent = nullptr);
// Modal result; on 1 the engine's SelectedNGR holds the reference.
int SelectSiteReference(QWidget* parent = nullptr);

}  // namespace windengine
